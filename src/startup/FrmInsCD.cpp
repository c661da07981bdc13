// The insert-disc window.
#include "startup/FrmInsCD.h"

#include <cmath>

#include "common/CodaUnload.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/ModDoEvents.h"
#include "common/PathHelpers.h"
#include "controls/PulsanteZel2001.h"
#include "platform/forms/Application.h"
#include "platform/forms/AppObject.h"
#include "shell/FrmPrincipale.h"
#include "startup/AvvioProgramma.h"
#include "startup/BitmapDaFile.h"
#include "startup/CCDRom.h"
#include "startup/CambioCD.h"
#include "startup/EsciDalProgramma.h"
#include "startup/StartupGlobals.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/PreamboloFinestra.h"
#include "platform/forms/DefaultInstance.h"
#include "windows/TipiFinestra.h"

namespace vek {

std::vector<std::int32_t> GmDestCD;

namespace {

constexpr int kLarghezzaPx = 208;
constexpr int kAltezzaPx = 221;
constexpr int kAltezzaPulsantePx = 17;
constexpr int kLarghezzaPulsantePx = 70;
constexpr int kLatoIconaPx = 19;
constexpr int kAltezzaIconaPx = 18;
constexpr int kTopIconePx = 145;
constexpr int kCentroIconePx = 90;
constexpr int kTastoF1 = 112;

int Tpp() { return forms::Application::Get().TwipsPerPixel(); }

const TipoColoriCD& ColoriCorrenti() {
    const int n = gNumeroCDCorrente >= 0 && gNumeroCDCorrente <= 9 ? gNumeroCDCorrente : 0;
    return gColoriCD[static_cast<std::size_t>(n)];
}

// Whether any disc of the list is in a drive, from the first element on (99: any disc).
bool UnoPresente(const std::vector<std::int32_t>& lista) {
    for (std::int32_t cd : lista) {
        if (cd == kCDCorrenteRichiesto) cd = gNumeroCDCorrente;
        if (cd == kQualsiasiCD) {
            if (std::make_shared<CCDRom>()->CDCorrente() != 0) return true;
        } else if (cd > 0 && IsCDInserito(cd)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::int32_t LeftIconaCD(std::size_t indice, std::size_t limite_superiore, int twips_per_pixel) {
    const double inizio = kCentroIconePx * twips_per_pixel -
                          static_cast<double>(limite_superiore) * kLatoIconaPx * twips_per_pixel / 2.0;
    return static_cast<std::int32_t>(std::nearbyint(inizio)) +
           static_cast<std::int32_t>(indice) * kLatoIconaPx * twips_per_pixel;
}

FrmInsCD::FrmInsCD() : forms::Form("FrmInsCD") { SetName("FrmInsCD"); }

FrmInsCD& FrmInsCD::Instance() { return forms::DefaultInstance<FrmInsCD>::Get(); }

bool FrmInsCD::HasInstance() { return forms::DefaultInstance<FrmInsCD>::Exists(); }

void FrmInsCD::SetmDestCD(std::vector<std::int32_t> cd_voluti) {
    RunStep("mDestCD", [&] { GmDestCD = std::move(cd_voluti); });
}

void FrmInsCD::Design() {
    m_frame = ApplicaPreamboloFinestra(*this, {.control_box = false, .key_preview = true, .caption = "AVVISO"});
    // The reader's deferred actions below (a link's timer, the quick search's, posted work, a
    // medium's end raised to the program) would run inside the wait with the old disc's data
    // closed: they wait for the window to go, as under a question (every modal form holds
    // them). What the wait needs runs all the same: its own look at the drives and its rests
    // between two looks (this window's own code), its button, the screen's painting, a
    // medium's presentation and the media threads' hand-overs, and the deferred-unload
    // queue's timer (let through at load).
    m_sfondo = m_frame->Add<forms::Shape>("ShpSfondo");
    m_sfondo->SetBorderStyle(0);
    m_sfondo->SetBackStyle(forms::vbOpaque);
    m_sfondo->SetBackColor(gfx::Rgb(255, 128, 128));
    m_pic_originale = m_frame->Add<forms::PictureBox>("PicOriginal");
    m_pic_originale->SetAutoSize(true);
    m_pic_originale->SetBorderStyle(0);
    m_pic_originale->SetBackColor(forms::vbWindowBackground);
    m_pic_da_inserire = m_frame->Add<forms::PictureBox>("PicCdDaInserire");
    m_pic_da_inserire->SetAutoSize(true);
    m_pic_da_inserire->SetBorderStyle(0);
    m_pic_da_inserire->SetBackColor(gfx::Rgb(0, 0, 0));
    m_pulsante = m_frame->Add<controls::PulsanteZel2001>("PulsanteZelAnnulla");
}

void FrmInsCD::Wire() {
    OnLoad = [this] { Form_Load(); };
    Resize = [this] { Form_Resize(); };
    Activate = [this] { Form_Activate(); };
    KeyDown = [this](int& key_code, int) { Form_KeyDown(key_code); };
    OnUnload = [this](int&) { Form_Unload(); };
    m_frame->ClickPulsante = [this](std::int16_t&) {
        RunStep("FinestraZEL_ClickPulsante", [this] { PulsanteZelAnnulla_Click(); });
    };
    m_pulsante->MouseDown = [this](int button, int, double, double) {
        if (button == forms::vbLeftButton) {
            RunStep("PulsanteZelAnnulla_MouseDown", [this] { PulsanteZelAnnulla_Click(); });
        }
    };
}

void FrmInsCD::Form_Load() {
    const int tpp = Tpp();
    RunSteps("Form_Load", {
        [&] {
            m_annullato = false;
            m_cd_trovato = false;
            m_cd_originale_ritrovato = false;
            m_attesa_avviata = false;
        },
        // The pictures keep what is drawn on them (the disc icons).
        [&] {
            if (gNumeroCDCorrente != 0) {
                m_pic_originale->SetPicture(
                    RitornaBitmapDaFile("0_Inser_CD" + std::to_string(gNumeroCDCorrente) + ".bmp"));
            } else {
                // While the start-up still looks for a disc the window wears disc 1's colours.
                gNumeroCDCorrente = 1;
            }
            m_pic_originale->SetAutoRedraw(true);
        },
        [&] {
            const bool qualsiasi = !GmDestCD.empty() && GmDestCD.front() == kQualsiasiCD;
            m_pic_da_inserire->SetPicture(
                RitornaBitmapDaFile(qualsiasi ? "0_Inser_CD99.bmp" : "0_Inser_CD_Generica.bmp"));
            m_pic_da_inserire->SetAutoRedraw(true);
            if (!qualsiasi) DisegnaIconeCD();
        },
        // The deferred-unload queue's timer lives on the main window: it unloads this window
        // once its wait has ended (it holds the queue back while the window waits).
        [&] {
            forms::Timer* coda = nullptr;
            if (FrmPrincipale::HasInstance() && FrmPrincipale::Instance().IsLoaded()) {
                coda = FrmPrincipale::Instance().TmrUnloadPerBacoSP4();
            }
            LetUnloadQueueThrough(UnloadQueuePass{}, coda);
        },
        [&] {
            forms::Form* attiva = forms::Application::Get().ActiveForm();
            m_attiva_precedente = attiva && attiva != this ? attiva->weak_from_this() : std::weak_ptr<forms::Control>();
        },
        [&] {
            const TipoColoriCD& colori = ColoriCorrenti();
            ImpostaColoriOggettoConColoriCD(*m_frame, colori, false);
            m_frame->SetTitoloFinestra("AVVISO");
            m_frame->SetTipoFinestra(kFinestraAvviso);
            m_frame->SetTitoloBacchettone("");
            m_pulsante->SetAutoRefresh(false);
            m_pulsante->SetAltezzaInPixel(kAltezzaPulsantePx);
            m_pulsante->SetLarghezzaInPixel(kLarghezzaPulsantePx);
            ImpostaColoriOggettoConColoriCD(*m_pulsante, colori, false);
            m_pulsante->SetTipoPulsante(0);
            m_pulsante->SetModo3D(true);
            m_pulsante->SetLarghezzaBordoInPixel(3);
            m_pulsante->SetCaption(kCaptionAnnulla);
            m_pulsante->SetGestioneDirettaMouse(false);
            m_pulsante->SetAutoRefresh(true);
            m_pulsante->Refresh();
        },
        [&] {
            Move(0, 0, kLarghezzaPx * tpp, kAltezzaPx * tpp);
            Centrami(*this);
        },
    });
}

void FrmInsCD::DisegnaIconeCD() {
    // The main window's disc-icon strip: disc n's icon is the cell of 19 x 18 pixels at
    // (n - 1) x 19. Before the main window is loaded the shared bitmap is read directly.
    forms::Picture strip;
    if (FrmPrincipale::HasInstance() && FrmPrincipale::Instance().IsLoaded()) {
        if (forms::PictureBox* icone = FrmPrincipale::Instance().PicIconeCD()) strip = icone->GetPicture();
    }
    if (!strip) strip = RitornaBitmapDaFile("0_IconeCD.bmp");
    if (!strip) return;
    const int tpp = Tpp();
    const std::size_t limite = GmDestCD.empty() ? 0 : GmDestCD.size() - 1;
    for (std::size_t i = 0; i < GmDestCD.size(); ++i) {
        const std::int32_t cd = GmDestCD[i];
        if (cd == kQualsiasiCD || cd < 1 || cd > 9) continue;
        m_pic_da_inserire->PaintPicture(strip, LeftIconaCD(i, limite, tpp), kTopIconePx * tpp,
                                        kLatoIconaPx * tpp, kAltezzaIconaPx * tpp, (cd - 1) * kLatoIconaPx * tpp, 1,
                                        kLatoIconaPx * tpp, kAltezzaIconaPx * tpp);
    }
}

void FrmInsCD::Form_Resize() {
    const int tpp = Tpp();
    RunSteps("Form_Resize", {
        [&] { m_frame->Move(0, 0, ScaleWidth(), ScaleHeight()); },
        [&] {
            const double sopra = m_frame->ScaleTop() +
                                 std::trunc((m_frame->ScaleHeight() - m_pic_da_inserire->Height() -
                                             kAltezzaPulsantePx * tpp) / 2.0);
            IgnoraErrori([&] {
                m_pic_da_inserire->Move(m_frame->ScaleLeft() + std::trunc((m_frame->ScaleWidth() -
                                                                           m_pic_da_inserire->Width()) / 2.0),
                                        sopra);
            });
            m_pic_originale->Move(m_pic_da_inserire->Left(), m_pic_da_inserire->Top());
        },
        [&] {
            m_pulsante->Move(m_frame->ScaleLeft(), m_frame->ScaleTop() + m_frame->ScaleHeight() - m_pulsante->Height());
        },
        [&] {
            m_sfondo->Move(m_frame->ScaleLeft() + tpp, m_frame->ScaleTop() - tpp, m_frame->ScaleWidth(),
                           m_frame->ScaleHeight());
        },
        [&] { m_pulsante->SetLarghezzaInPixel(m_frame->ScaleWidth() / tpp); },
    });
}

void FrmInsCD::Form_Activate() {
    // One wait per modal showing: re-activations while it runs (a message box closing, the
    // user coming back from another window) find it already running. Shown without waiting
    // (modeless), the window only stands on the screen.
    if (m_attesa_avviata || !IsModal()) return;
    m_attesa_avviata = true;
    RunSteps("Form_Activate", {
        [&] { forms::Screen().SetMousePointer(forms::vbDefault); },
        [&] { SetTopMost(true); },
        [&] {
            if (auto precedente = m_attiva_precedente.lock()) precedente->ZOrder();
            ZOrder();
        },
        [&] { m_cd_rom = std::make_shared<CCDRom>(); },
        [&] { return RichiediCD(pOriginalPath, GmDestCD); },
        [&] { m_cd_originale_ritrovato = false; },
        [&] {
            if (!IsLoaded()) return;
            if (FrmPrincipale::HasInstance() && IsFinestraLoaded(&FrmPrincipale::Instance())) {
                UnloadFormPerBacoSP4(*this);
            } else {
                Unload();
            }
        },
    });
}

Avanti FrmInsCD::RichiediCD(const std::string& path, const std::vector<std::int32_t>& lista) {
    Avanti avanti = true;
    RunSteps("RichiediCD", {
        [&] {
            if (!m_cd_rom) m_cd_rom = std::make_shared<CCDRom>();
            // The finder may be replaced by a nested wait; this wait keeps its own.
            const std::shared_ptr<CCDRom> cercatore = m_cd_rom;
            cercatore->SetPathCd(path);
            // A cancel goes on to the look below; the program's end touches nothing more.
            avanti = cercatore->InserisciCD(lista) != EsitoInserisciCD::Interrotto;
            return Prosegue(avanti);
        },
        [&] {
            bool letto = false;
            IgnoraErrori([&] {
                m_cd_rom->CDCorrente();
                letto = true;
            });
            m_cd_trovato = false;
            if (!letto) return Flow::Exit;
            const bool trovato = UnoPresente(lista);
            if (trovato || m_cd_originale_ritrovato) {
                m_cd_trovato = true;
                if (m_cd_originale_ritrovato) {
                    m_cd_originale_ritrovato = false;
                } else if (m_annullato) {
                    m_cd_originale_ritrovato = true;
                }
            } else {
                m_pulsante->Setstato(2);
                avanti = Annulla();
            }
            return Prosegue(avanti);
        },
    });
    return avanti;
}

void FrmInsCD::PulsanteZelAnnulla_Click() {
    if (!Annulla()) return;
}

Avanti FrmInsCD::Annulla() {
    // The program is run from the disc itself: nothing to give up.
    bool dal_disco = false;
    IgnoraErrori([&] { dal_disco = IsFile(EliminaSlash(pOriginalPath) + "\\Ico\\" + NomeFilePerControlloCDCorrente()); });
    if (dal_disco && !pOriginalPath.empty()) return true;
    if (!m_cd_trovato && bEsciSubitoSuAnnulla) EsciDalProgramma(true, false);
    m_cd_trovato = false;
    IgnoraErrori([&] {
        if (IsCDInserito(gNumeroCDCorrente)) {
            Hide();
        } else {
            m_pic_da_inserire->SetVisible(false);
            if (m_pulsante->Caption() == kCaptionTermina) EsciDalProgramma(true, false);
            m_pulsante->SetCaption(kCaptionTermina);
        }
    });
    m_annullato = true;
    const std::shared_ptr<CCDRom> esterno = m_cd_rom;
    Avanti avanti = true;
    IgnoraErrori([&] {
        m_cd_rom = std::make_shared<CCDRom>();
        avanti = RichiediCD(pOriginalPath, {gNumeroCDCorrente});
    });
    // The program is ending: the outer wait ends on its own, nothing here is touched more.
    if (!avanti) return false;
    IgnoraErrori([&] {
        if (esterno) esterno->Annulla();
        m_cd_rom = esterno;
    });
    return true;
}

void FrmInsCD::Form_KeyDown(int& key_code) {
    RunStep("Form_KeyDown", [&] {
        if (key_code == kTastoF1) {
            // Help has nothing to show for this window.
        } else if (key_code == forms::vbKeyEscape) {
            if (!m_annullato && !bEsciSubitoSuAnnulla && m_pulsante->Caption() == kCaptionAnnulla) {
                // The program is ending: nothing here is touched more.
                if (!Annulla()) return;
            }
        }
        key_code = 0;
    });
}

void FrmInsCD::Form_Unload() {
    RunStep("Form_Unload", [&] {
        m_attiva_precedente.reset();
        SetTopMost(false);
    });
}

void InstallaFinestraInserisciCD() {
    SetFinestraInserisciCD([] {
        FrmInsCD& finestra = FrmInsCD::Instance();
        finestra.SetmDestCD(kQualsiasiCD);
        finestra.pOriginalPath.clear();
        finestra.bEsciSubitoSuAnnulla = true;
        return MostraModale(finestra);
    });
    SetRichiestaInserimentoCD([](const std::vector<std::int32_t>& cd_voluti) {
        FrmInsCD& finestra = FrmInsCD::Instance();
        finestra.SetmDestCD(cd_voluti);
        finestra.pOriginalPath.clear();
        finestra.bEsciSubitoSuAnnulla = false;
        return MostraModale(finestra);
    });
}

}  // namespace vek
