// The hidden credits window.
#include "update/FrmFinestraCreditsNascosti.h"

#include <cmath>

#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/ModDoEvents.h"
#include "common/PathHelpers.h"
#include "platform/base/VbError.h"
#include "platform/base/VbFunctions.h"
#include "platform/forms/Application.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/system/Drives.h"
#include "shell/FrmPrincipale.h"
#include "startup/ModGloMoravent.h"
#include "windows/ModFinestre.h"

namespace vek {
namespace {

// Plays a sequence of phrases as moving letters over pictures. Form_Load copies the phrase and
// picture tables, builds the letters of phrase 0 and calls CaricaSfondo, whose last step starts
// the timer. Each tick draws one frame on the hidden box and swaps the boxes; once the last letter
// has left on the left, the tick moves the phrase index on, rebuilds the letters and loads the
// next background. The phrase index, the visible box and the animation kind are shared by these
// steps. Clicks and keys end in MnuEsci_Click, which stops the timer before unloading.
constexpr std::string_view kSfondoComune = "0_spl_bkg.bmp";

// The characters of a UTF-8 text, one sequence each.
std::vector<std::string> Caratteri(const std::string& testo) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < testo.size();) {
        unsigned char c = static_cast<unsigned char>(testo[i]);
        // The lead byte gives the length: "è" is C3 A8, and C3 >> 5 is 6, so both bytes form one
        // entry. A byte that fits no pattern counts as one, so the loop still moves forward.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut short by the end of the text is kept with the bytes it has, and i then
        // lands exactly on the size.
        if (i + n > testo.size()) n = testo.size() - i;
        out.push_back(testo.substr(i, n));
        i += n;
    }
    return out;
}

// With 15 twips to the pixel, Prodotto(-20, 15) gives -300 twips.
std::int32_t Prodotto(double a, double b) { return vb::CLng(a * b); }

}  // namespace

FrmFinestraCreditsNascosti::FrmFinestraCreditsNascosti() : forms::QuestionForm("FrmFinestraCreditsNascosti") {}

FrmFinestraCreditsNascosti& FrmFinestraCreditsNascosti::Instance() {
    return forms::DefaultInstance<FrmFinestraCreditsNascosti>::Get();
}

bool FrmFinestraCreditsNascosti::HasInstance() { return forms::DefaultInstance<FrmFinestraCreditsNascosti>::Exists(); }

// Entry i goes with entry i of Sfondi(). A new phrase needs kNumeroFrasi raised and both tables
// extended, since a table that is too short still compiles and ends in empty strings.
const std::array<std::string, FrmFinestraCreditsNascosti::kNumeroFrasi>& FrmFinestraCreditsNascosti::Frasi() {
    static const std::array<std::string, kNumeroFrasi> frasi = {
        "Se questa enciclopedia vi piace quanto piace a noi,",
        " pensate a tutti i week-end, le sere e le notti",
        " che abbiamo passato in ufficio, lavorando.",
        " Questo programma è dedicato a chi ci ha aspettato a casa:",
        "-=> Anna e Bruno <=-",
        "-=> Carla <=-",
        "-=> Dario <=-",
        "-=> Elena <=-",
        "-=> Fabio <=-",
        " ...ed eccoci qui, in ordine alfabetico:",
        "-=> Giulia <=-",
        "-=> Luca <=-",
        "-=> Marta <=-",
        "-=> Nicola <=-",
        "-=> Paola <=-",
        "-=> Sergio <=-",
        "... arrivederci all'anno prossimo !",
        "... e ora ricominciamo ...",
    };
    return frasi;
}

const std::array<std::string, FrmFinestraCreditsNascosti::kNumeroFrasi>& FrmFinestraCreditsNascosti::Sfondi() {
    // Seven pictures serve eighteen phrases. 11983.jpg stands at 0, 7, 8 and 15, so phrases 7 and
    // 8 follow each other on the same picture.
    static const std::array<std::string, kNumeroFrasi> sfondi = {
        "11983.jpg", "12052.jpg", "12986.jpg", "13859.jpg", "14252.jpg", "16894.jpg", "22965.jpg",
        "11983.jpg",
        "11983.jpg", "12052.jpg", "12986.jpg", "13859.jpg", "14252.jpg", "16894.jpg", "22965.jpg",
        "11983.jpg", "12052.jpg", "12986.jpg",
    };
    return sfondi;
}

void FrmFinestraCreditsNascosti::Design() {
    m_controlli_pronti = false;
    SetBorderStyle(0);
    SetShowInTaskbar(false);
    SetBackColor(forms::vbWindowBackground);
    Move(0, 0, 7860, 4800);
    auto pic0 = m_pic.Design(*this, "Pic");
    pic0->Move(0, 0, 2415, 2115);
    pic0->SetBorderStyle(0);
    // A frame is drawn while its box is hidden, so the box has to keep the drawing until it is
    // shown.
    pic0->SetAutoRedraw(true);
    pic0->SetBackColor(forms::vbWindowBackground);
    pic0->SetFontName("Arial");
    pic0->SetFontSize(8.25);
    // Element 0 is set up first because, as in a VB control array, a loaded element starts from
    // the properties of the existing one.
    m_pic.Load(1);
    m_pic.Load(2);
    // The letter targets are made once, one per box; a tick only points the letters at another of
    // them.
    for (int i = 0; i < 3; ++i) {
        m_bersagli[i] = BersaglioSuCanvas(std::static_pointer_cast<forms::Canvas>(m_pic.Item(i)));
    }
    m_timer1 = Add<forms::Timer>("Timer1");
    m_timer1->SetInterval(100);
    // The timer stays off until the window is activated or CaricaSfondo reaches its last step, as
    // a tick needs letters and a background.
    m_timer1->SetEnabled(false);
    m_controlli_pronti = true;
}

void FrmFinestraCreditsNascosti::Wire() {
    OnLoad = [this] { Form_Load(); };
    Resize = [this] { Form_Resize(); };
    Activate = [this] { RunStep("Form_Activate", [&] { m_timer1->SetEnabled(true); }); };
    Click = [this] { Chiudi("Form_Click"); };
    m_timer1->Tick = [this] { Timer1_Timer(); };
    // The boxes cover the form, so they need handlers of their own. One click can raise MouseDown,
    // MouseUp and Click in turn; the guard in MnuEsci_Click makes the later calls harmless once
    // unloading has begun.
    m_pic.SetWiring([this](forms::PictureBox& pic, int) {
        pic.Click = [this] { Chiudi("Pic_Click"); };
        pic.KeyPress = [this](int&) { Chiudi("Pic_KeyPress"); };
        pic.MouseDown = [this](int, int, double, double) { Chiudi("Pic_MouseDown"); };
        pic.MouseUp = [this](int, int, double, double) { Chiudi("Pic_MouseUp"); };
    });
}

double FrmFinestraCreditsNascosti::ColoreBase(std::int16_t IndiceColore) {
    double colore = 0;
    RunStep("ColoreBase", [&] {
        // Letters pass 0 to 6 here and so take discs 1 to 7; disc 0 is reached only with -1.
        int disco = IndiceColore + 1;
        if (disco < 0 || disco >= static_cast<int>(gColoriCD.size())) {
            throw VbError(vberr::kSubscriptOutOfRange, "ColoreBase", "Subscript out of range");
        }
        colore = gColoriCD[disco].ColorePrincipale;
    });
    return colore;
}

void FrmFinestraCreditsNascosti::Form_Load() {
    RunSteps("Form_Load", {
        [&] {
            m_frasi = Frasi();
            m_ultima_frase = kNumeroFrasi - 1;
        },
        [&] { m_sfondi = Sfondi(); },
        [&] {
            m_pic_corrente = 0;
            m_pic[0].SetVisible(true);
            m_pic[1].SetVisible(false);
            m_pic[2].SetVisible(false);
            m_indice_frase = 0;
            // InizializzaFrase switches the animation before using it, so starting from 0 gives
            // the first phrase kInEOut, not kRimbalzo.
            m_tipo_animazione = 0;
        },
        [&] { InizializzaFrase(); },
        [&] { return CaricaSfondo(); },
    });
}

void FrmFinestraCreditsNascosti::InizializzaFrase() {
    RunSteps("InizializzaFrase", {
        [&] {
            // This comes first because LunghezzaFrase() is the size of m_caratteri, and the loops
            // over the letters depend on it.
            m_caratteri = Caratteri(m_frasi[m_indice_frase]);
            const int n = LunghezzaFrase();
            // The loop runs one past the text and gives that slot an empty letter: "-=> Carla <=-"
            // has 13 characters and fills slots 0 to 13. With 81 slots a phrase may have at most
            // 80 characters; beyond that, at() throws.
            for (int i = 0; i <= n; ++i) {
                // Letter objects are reused from phrase to phrase. After a long phrase the higher
                // slots keep old letters, so loops must stop at LunghezzaFrase() and not at the
                // first null.
                if (!m_lettere.at(i)) m_lettere[i] = std::make_shared<ClsLettera>();
                ClsLettera& l = *m_lettere[i];
                l.SetLettera(i < n ? m_caratteri[i] : std::string());
                l.SetOggettoSuCuiDisegnare(m_bersagli[m_pic_corrente]);
                l.SetForeColor(ColoreBase(static_cast<std::int16_t>(i % 7)));
            }
        },
        [&] { m_tipo_animazione = m_tipo_animazione == 1 ? 0 : m_tipo_animazione + 1; },
        [&] { Form_Resize(); },
    });
}

void FrmFinestraCreditsNascosti::Form_Resize() {
    // The design's own sizing comes before the picture boxes exist.
    if (!m_controlli_pronti) return;
    RunSteps("Form_Resize", {
        [&] {
            // The starting places are worked out from the window's size, so the boxes are
            // stretched and then the letters are placed again: a resize restarts the current
            // phrase.
            for (int i = 0; i < 3; ++i) m_pic[i].Move(0, 0, Width(), Height());
        },
        [&] { InizializzaPosizioniLettere(); },
    });
}

void FrmFinestraCreditsNascosti::InizializzaPosizioniLettere() {
    RunStep("InizializzaPosizioniLettere", [&] {
        if (m_tipo_animazione == kRimbalzo) {
            InizializzaPosizioniPerRimbalzo();
        } else if (m_tipo_animazione == kInEOut) {
            InizializzaPosizioniPerInEOut();
        }
    });
}

void FrmFinestraCreditsNascosti::InizializzaPosizioniPerRimbalzo() {
    RunStep("InizializzaPosizioniPerRimbalzo", [&] {
        const double w = ScaleWidth(), h = ScaleHeight();
        const int px_x = forms::Application::Get().TwipsPerPixel();
        const int px_y = px_x;
        // The null test covers a resize before the first phrase, when the length is 0 and slot 0
        // is still empty.
        for (int i = 0; i <= LunghezzaFrase() && m_lettere[i]; ++i) {
            ClsLettera& l = *m_lettere[i];
            // Letters queue beyond the right edge, an eighth of the width apart. With w = 8000,
            // letter 0 starts at 8500 and letter 1 at 9500.
            l.SetPosXCenter(vb::CLng(w + std::floor(w / 8 * (i + 0.5))));
            l.SetMaxPosX(l.PosXCenter());
            // The left limit must lie beyond the -10 at which Timer1_Timer ends the phrase; at 15
            // twips to the pixel it is -1500.
            l.SetMinPosX(Prodotto(-100, px_x));
            l.SetPosYCenter(0);
            // The floor lies 80 pixels above the bottom edge: with h = 7200 and 15 twips to the
            // pixel, 6000.
            l.SetMaxPosY(vb::CLng(h - 80.0 * px_y));
            l.SetMinPosY(Prodotto(-30, px_y));
            l.SetVelocitaX(Prodotto(-20, px_x));
            l.SetVelocitaY(0);
            // The fall takes the horizontal factor.
            l.SetIncrementoVelocitaY(Prodotto(15, px_x));
            l.SetIndiceFontSize(4);
            l.SetIncrementoFontSize(0);
        }
    });
}

void FrmFinestraCreditsNascosti::InizializzaPosizioniPerInEOut() {
    RunStep("InizializzaPosizioniPerInEOut", [&] {
        const double w = ScaleWidth(), h = ScaleHeight();
        const int px_x = forms::Application::Get().TwipsPerPixel();
        for (int i = 0; i <= LunghezzaFrase() && m_lettere[i]; ++i) {
            ClsLettera& l = *m_lettere[i];
            l.SetPosXCenter(vb::CLng(w + std::floor(w / 8 * (i + 0.5))));
            l.SetMaxPosX(l.PosXCenter());
            l.SetMinPosX(Prodotto(-100, px_x));
            l.SetMaxPosY(vb::CLng(h));
            l.SetMinPosY(0);
            // The letters keep to the middle line, since both the vertical speed and its increment
            // are 0. The division is between integers, so an odd height loses its half.
            l.SetPosYCenter(vb::CLng(h) / 2);
            l.SetVelocitaX(Prodotto(-20, px_x));
            l.SetVelocitaY(0);
            l.SetIncrementoVelocitaY(0);
            // The starting size index runs from 0 to 7 and repeats, so neighbours are at different
            // stages of growth; letter 9 starts at 1.
            l.SetIndiceFontSize(i % 8);
            l.SetIncrementoFontSize(1);
        }
    });
}

Avanti FrmFinestraCreditsNascosti::CaricaSfondo() {
    Avanti avanti = true;
    std::int32_t dw = 0, dh = 0;
    // The background box keeps its picture's size, as an AutoSize box does whatever its
    // owner asks of it: the window is fitted to that size.
    double larghezza_sfondo = 0, altezza_sfondo = 0;
    RunSteps("CaricaSfondo", {
        [&] { m_timer1->SetEnabled(false); },
        [&] {
            // The phrase's own picture, or the shared bitmap when the edition lacks it.
            m_percorso_sfondo = RitornaPathNameCompletoDaNomeFile(m_sfondi[m_indice_frase]);
            if (m_percorso_sfondo.empty() || !IsFile(m_percorso_sfondo)) {
                m_percorso_sfondo = RitornaPathNameCompletoDaNomeFile(kSfondoComune);
            }
        },
        [&] {
            // The difference between window and box is taken before the new picture resizes the
            // box. If both are 7860 wide, dw is 0 and a picture 9600 wide makes the window 9600.
            dw = vb::CLng(static_cast<double>(Width()) - m_pic[2].Width());
            dh = vb::CLng(static_cast<double>(Height()) - m_pic[2].Height());
        },
        [&] {
            m_pic[2].SetAutoSize(true);
            m_pic[2].SetPicture(forms::LoadPicture(system::ResolvePath(m_percorso_sfondo).string()));
        },
        [&] {
            // Both sizes are read before the window changes, because SetWidth can lead to
            // Form_Resize, which moves this box too.
            larghezza_sfondo = m_pic[2].Width();
            altezza_sfondo = m_pic[2].Height();
            SetWidth(vb::CLng(larghezza_sfondo + dw));
            SetHeight(vb::CLng(altezza_sfondo + dh));
        },
        [&] {
            const auto& app = forms::Application::Get();
            // The screen size is in pixels and the window's in twips. A 1024-pixel screen at 15 is
            // 15360 twips, so a window 9600 wide gets a left edge of 2880.
            const double schermo_w = static_cast<double>(app.ScreenSize().cx) * app.TwipsPerPixel();
            const double schermo_h = static_cast<double>(app.ScreenSize().cy) * app.TwipsPerPixel();
            Move(vb::CLng(schermo_w - Width()) / 2, vb::CLng(schermo_h - Height()) / 2);
        },
        [&] {
            // If the answer is no, the steps end here: the timer is not started again, and the
            // caller receives the same answer.
            avanti = PassaggioDelLoop(*this);
            return Prosegue(avanti);
        },
        [&] { m_timer1->SetEnabled(true); },
    });
    return avanti;
}

void FrmFinestraCreditsNascosti::Timer1_Timer() {
    RunSteps("Timer1_Timer", {
        [&] {
            // Only boxes 0 and 1 alternate; b is the one now hidden.
            const std::int16_t b = m_pic_corrente == 0 ? 1 : 0;
            // The clean background, handed over whole rather than repainted.
            m_pic[b].SetPicture(m_pic[2].GetPicture());
            const double w = ScaleWidth();
            const bool disegna = true;
            for (int i = 0; i <= LunghezzaFrase(); ++i) {
                ClsLettera& l = *m_lettere[i];
                l.SetOggettoSuCuiDisegnare(m_bersagli[b]);
                l.Animate(disegna);
                if (m_tipo_animazione == kRimbalzo) {
                    // A letter is held at its upper limit with no speed until its centre enters
                    // the window, so each one begins its own fall as it arrives.
                    if (w < l.PosXCenter()) {
                        // Still right of the window: it waits above the top edge.
                        l.SetPosYCenter(l.MinPosY());
                        l.SetVelocitaY(0);
                    }
                    // Only a letter exactly on the floor and still moving down is turned; without
                    // the speed test, one already going up could be turned back.
                    if (l.PosYCenter() == l.MaxPosY() && l.VelocitaY() > 0) {
                        // The rebound keeps three quarters of the speed, rounded down: 900 becomes
                        // -675, and a later 675 becomes -506.
                        l.SetVelocitaY(-static_cast<std::int32_t>(std::floor(l.VelocitaY() / 4.0 * 3)));
                    }
                }
            }
            // The new frame is shown before the old one is hidden, so one box is visible
            // throughout. The index changes last, because the line that hides the old box still
            // needs it.
            m_pic[b].SetVisible(true);
            m_pic[m_pic_corrente].SetVisible(false);
            m_pic_corrente = b;
        },
        [&] {
            const int n = LunghezzaFrase();
            // The last real letter, n - 1, decides the end, not the empty one after it. The test
            // for n < 1 keeps the index from going negative.
            if (n < 1 || m_lettere[n - 1]->PosXCenter() >= -10) return Flow::Next;
            // After phrase 17 comes phrase 0. As the number of phrases is even, each meets the
            // same animation on every round.
            m_indice_frase = m_indice_frase >= m_ultima_frase ? 0 : static_cast<std::int16_t>(m_indice_frase + 1);
            // The index must already be the new one, because both this call and CaricaSfondo read
            // it.
            InizializzaFrase();
            return Prosegue(CaricaSfondo());
        },
    });
}

void FrmFinestraCreditsNascosti::Chiudi(std::string_view routine) {
    RunStep(routine, [&] { MnuEsci_Click(); });
}

void FrmFinestraCreditsNascosti::MnuEsci_Click() {
    // Several events can ask for the close, even during unloading; only a loaded window that is
    // not yet unloading goes on.
    if (!IsLoaded() || IsUnloading()) return;
    RunSteps("MnuEsci_Click", {
        [&] { SetEnabled(false); },
        [&] { m_timer1->SetEnabled(false); },
        [&] { Unload(); },
        [&] {
            // The focus is handed over after the unload, and only to a main window that already
            // exists.
            if (FrmPrincipale::HasInstance()) SettaIlFocus(FrmPrincipale::Instance());
        },
    });
}

}  // namespace vek
