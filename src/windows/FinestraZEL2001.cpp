// The window frame control.
#include "windows/FinestraZEL2001.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/ModDoEvents.h"
#include "common/TextHelpers.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/WindowApi.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek {
namespace {

// Builds and drives the frame around a window: title bar with toolbar, sub-title strip, bottom bar
// and three resize grips. Setters store values and hand texts and colours to the parts; Layout
// measures the parts, lets CalcolaLayout work out the places and moves them there, and Area gives
// the room left inside. A move is spread over separate mouse events that share fields, whereas a
// resize is one modal loop inside the press. Activate and DeActivate pick one of two colour sets,
// remembered in m_attiva. Maximising and the work after a move are left to callbacks.
constexpr int kSizeNWSE = 8;  // the diagonal size pointer
constexpr const char* kFontTitoli = "VEK";
constexpr double kFontTitoliPunti = 11.25;

// Both axes share one scale, 15 twips to the pixel at 96 dpi. Form positions and sizes are in
// twips, while the pointer and the border settings are in pixels.
double Tx() { return forms::Application::Get().TwipsPerPixel(); }
double Ty() { return forms::Application::Get().TwipsPerPixel(); }
// The screen size arrives in pixels and leaves in twips, so 1920 pixels at 15 twips each give
// 28800, comparable with a form's Left and Width.
double LarghezzaSchermo() { return forms::Application::Get().ScreenSize().cx * Tx(); }
double AltezzaSchermo() { return forms::Application::Get().ScreenSize().cy * Ty(); }

// The colour properties are held as doubles and are converted here when a part is given its
// colour.
gfx::Color Colore(double c) { return static_cast<gfx::Color>(ArrotondaPari(c)); }

// The title bar: it tells the frame when its toolbar moves, grows or shows, since that
// changes the room left to the title.
class BarraFinestra : public forms::PictureBox {
public:
    // Empty until the frame's constructor sets it, hence the test before the call.
    std::function<void(forms::Control&)> FiglioCambiato;

protected:
    void ChildLayoutChanged(forms::Control& child) override {
        if (FiglioCambiato) FiglioCambiato(child);
    }
};

}  // namespace

// Creates the parts, sets the values that hold until stored properties are read, then wires the
// events. The places given here are provisional, because Layout does nothing before the frame has
// a parent.
FinestraZEL2001::FinestraZEL2001() : forms::UserControl("FinestraZEL2001") {
    SetAutoRedraw(true);
    SetBackColor(forms::vbWindowBackground);
    SetCanGetFocus(false);

    auto barra = Add<BarraFinestra>("PicBarraFinestra");
    barra->FiglioCambiato = [this](forms::Control& figlio) { ChildLayoutChanged(figlio); };
    m_pic_barra = barra;
    m_pic_barra->SetBorderStyle(0);
    m_shp_titolo = m_pic_barra->Add<forms::Shape>("ShpTitoloFinestra");
    m_shp_titolo->SetFillStyle(forms::vbFSSolid);
    m_shp_titolo->SetBorderStyle(0);
    m_lbl_titolo = m_pic_barra->Add<forms::Label>("LblTitoloFinestra");
    m_lbl_titolo->SetFontName(kFontTitoli);
    m_lbl_titolo->SetFontSize(kFontTitoliPunti);
    m_lbl_titolo->SetForeColor(gfx::Rgb(255, 255, 255));
    m_lbl_titolo->SetAutoSize(true);
    m_toolbar = m_pic_barra->Add<controls::ToolbarZel2001>("ToolbarPrincipale");
    // Hidden until DatiToolbar has given it buttons and a place.
    m_toolbar->SetVisible(false);

    m_shp_barra_sotto = Add<forms::Shape>("ShpBarraSotto");
    m_shp_barra_sotto->SetFillStyle(forms::vbFSSolid);
    m_shp_barra_sotto->SetBorderStyle(0);
    m_shp_barra_sotto->Move(0, 0, 1500, 435);
    // Stays hidden and serves as a ruler: it carries the bottom bar's text without wrapping and
    // sizes itself to it, so Layout can read the text's natural width and height. The visible
    // label wraps and could not tell.
    m_lbl_test = Add<forms::Label>("lblTest");
    m_lbl_test->SetVisible(false);
    m_lbl_test->SetAutoSize(true);
    m_lbl_barra_sotto = Add<forms::Label>("LblBarraSotto");
    m_lbl_barra_sotto->SetAlignment(forms::vbCenter);
    m_lbl_barra_sotto->SetWordWrap(true);
    m_lbl_barra_sotto->SetBackStyle(forms::vbTransparent);
    m_lbl_barra_sotto->SetForeColor(gfx::Rgb(255, 255, 255));
    m_shp_sottotitolo = Add<forms::Shape>("ShpBarraSottotitolo");
    m_shp_sottotitolo->SetFillStyle(forms::vbFSSolid);
    m_shp_sottotitolo->SetBorderStyle(0);
    m_lbl_sottotitolo = Add<forms::Label>("LblBarraSottotitolo");
    m_lbl_sottotitolo->SetFontName(kFontTitoli);
    m_lbl_sottotitolo->SetFontSize(kFontTitoliPunti);
    m_lbl_sottotitolo->Move(0, 0, 1500, 240);
    m_grip_h = Add<forms::Label>("lblHBordo");
    m_grip_h->SetMousePointer(forms::vbSizeNS);
    m_grip_v = Add<forms::Label>("LblVBordo");
    m_grip_v->SetMousePointer(forms::vbSizeWE);
    m_grip_angolo = Add<forms::Label>("LblAngoloBordo");
    m_grip_angolo->SetMousePointer(kSizeNWSE);

    // Creation.
    m_resize = true;
    m_spostamento = true;
    // 300 pixels in twips, that is 4500 at 15 twips per pixel. The resize rules may replace this
    // value during a drag.
    m_dimensione_minima = ArrotondaPari(300 * Tx());
    for (auto* grip : {m_grip_h.get(), m_grip_v.get(), m_grip_angolo.get()}) {
        grip->SetBackStyle(forms::vbTransparent);
    }

    // Events of the parts.
    m_pic_barra->MouseDown = [this](int b, int, double, double) { Barra_MouseDown(b); };
    m_pic_barra->MouseMove = [this](int b, int, double, double) { Barra_MouseMove(b); };
    m_pic_barra->MouseUp = [this](int b, int, double, double) { Barra_MouseUp(b); };
    m_pic_barra->DblClick = [this] { Barra_DblClick(); };
    // The title label lies on the bar and receives the mouse where it covers it, so it gets the
    // same four handlers. Without them a press on the title text would not move the window, nor a
    // double click maximise it.
    m_lbl_titolo->MouseDown = [this](int b, int, double, double) { Barra_MouseDown(b); };
    m_lbl_titolo->MouseMove = [this](int b, int, double, double) { Barra_MouseMove(b); };
    m_lbl_titolo->MouseUp = [this](int b, int, double, double) { Barra_MouseUp(b); };
    m_lbl_titolo->DblClick = [this] { Barra_DblClick(); };
    // The number names the edge held: 2 the right one, 3 the bottom one, 4 the corner.
    // Resize_MouseDown returns only when the whole drag is over.
    m_grip_v->MouseDown = [this](int b, int, double, double) {
        RunStep("LblVBordo_MouseDown", [&] { if (b & 1) Resize_MouseDown(b, 2); });
    };
    m_grip_h->MouseDown = [this](int b, int, double, double) {
        RunStep("lblHBordo_MouseDown", [&] { if (b & 1) Resize_MouseDown(b, 3); });
    };
    m_grip_angolo->MouseDown = [this](int b, int, double, double) {
        RunStep("LblAngoloBordo_MouseDown", [&] { if (b & 1) Resize_MouseDown(b, 4); });
    };
    // The frame passes the button's index on without interpreting it; what a button does is
    // decided by whoever set ClickPulsante.
    m_toolbar->ButtonClick = [this](int index) {
        RunStep("ToolbarPrincipale_ButtonClick", [&] {
            std::int16_t i = static_cast<std::int16_t>(index);
            if (ClickPulsante) ClickPulsante(i);
        });
    };
    // With the pointer on the bare frame, a tooltip still showing for a toolbar button no longer
    // applies.
    MouseMove = [](int, int, double, double) { HideToolTip(); };

    // Makes these properties reachable by name. TipoControllo has a getter alone; the others go
    // through the typed setters, so side effects such as AbilitaResize or the restoring of the
    // host's rectangle happen on this road too.
    RegisterProperty("TipoControllo", [] { return forms::Variant(std::string(kTipoControllo)); });
    RegisterProperty(
        "TipoFinestra", [this] { return forms::Variant(std::int64_t{m_tipo}); },
        [this](const forms::Variant& v) { SetTipoFinestra(static_cast<std::int32_t>(forms::CLng(v))); });
    RegisterProperty(
        "SottoTipoFinestra", [this] { return forms::Variant(std::int64_t{m_sottotipo}); },
        [this](const forms::Variant& v) { SetSottoTipoFinestra(static_cast<std::int32_t>(forms::CLng(v))); });
    RegisterProperty(
        "StatoFinestra", [this] { return forms::Variant(std::int64_t{m_stato}); },
        [this](const forms::Variant& v) { SetStatoFinestra(static_cast<std::int32_t>(forms::CLng(v))); });
    RegisterProperty(
        "TitoloFinestra", [this] { return forms::Variant(TitoloFinestra()); },
        [this](const forms::Variant& v) { SetTitoloFinestra(forms::CStr(v)); });
}

// Null while the frame has no parent, so a caller must test the result before using it.
forms::Form* FinestraZEL2001::Host() const {
    forms::Control* p = Parent();
    return p ? p->ParentForm() : nullptr;
}

// ---- Properties ----------------------------------------------------------------------

void FinestraZEL2001::SetDimensioneOrizzontaleMinimaInPixel(std::int32_t px) {
    // The argument is in pixels but the field in twips: 200 becomes 3000 at 15 twips per pixel.
    // The border setters below keep pixels instead.
    m_dimensione_minima = ArrotondaPari(px * Tx());
}

// The three border setters store pixels and move nothing themselves. Layout and Area read the
// fields when they next run and pass them on together with the scale.
void FinestraZEL2001::SetSpessoreBordoInPixel(std::int32_t v) {
    m_bordo = v;
    PropertyChanged("SpessoreBordoInPixel");
}
void FinestraZEL2001::SetSpessoreBordoAggiuntivoDestroInPixel(std::int32_t v) {
    m_bordo_destro = v;
    PropertyChanged("SpessoreBordoAggiuntivoDestroInPixel");
}
void FinestraZEL2001::SetSpessoreBordoAggiuntivoSinistroInPixel(std::int32_t v) {
    m_bordo_sinistro = v;
    PropertyChanged("SpessoreBordoAggiuntivoSinistroInPixel");
}
// Stores the wish only; the next Layout shows or hides the bar and its text accordingly.
void FinestraZEL2001::SetMostraBarraSotto(bool on) {
    m_mostra_barra_sotto = on;
    PropertyChanged("MostraBarraSotto");
}
void FinestraZEL2001::SetMostraBarraFinestra(bool on) {
    m_mostra_barra_finestra = on;
    PropertyChanged("MostraBarraFinestra");
}

std::string FinestraZEL2001::FontName() const { return m_lbl_titolo->Font().name; }

void FinestraZEL2001::SetFontName(const std::string& name) {
    m_lbl_titolo->SetFontName(name);
    m_lbl_sottotitolo->SetFontName(name);
    m_lbl_barra_sotto->SetFontName(name);
}

void FinestraZEL2001::SetFontSizeHeader(double points) {
    m_lbl_titolo->SetFontSize(points);
    m_lbl_sottotitolo->SetFontSize(points);
}

void FinestraZEL2001::SetFontSizeFooter(double points) { m_lbl_barra_sotto->SetFontSize(points); }

// AbilitaResize does nothing while m_resize is false, so the flag is raised first and takes its
// real value last. Going from off to on, a direct AbilitaResize(true) would find the flag still
// false and leave the grips dead.
void FinestraZEL2001::SetAbilitazioneResize(bool on) {
    RunSteps("AbilitazioneResize", {
        [&] { m_resize = true; },
        [&] { AbilitaResize(on); },
        [&] { m_resize = on; },
    });
}

void FinestraZEL2001::AbilitaResize(bool on) {
    // Once SetAbilitazioneResize has withdrawn resizing, a change of state or type cannot bring
    // the grips back: SetStatoFinestra(0) after a maximise calls AbilitaResize(true), which stops
    // here.
    if (!m_resize) return;
    m_grip_angolo->SetEnabled(on);
    m_grip_h->SetEnabled(on);
    m_grip_v->SetEnabled(on);
}

// Heavier than the other colour setters: CambioCD recolours every part and runs Layout again,
// while the others only reapply the colours of the current focus state.
void FinestraZEL2001::SetColoreSfondo(double c) {
    RunSteps("ColoreSfondo", {
        [&] { m_colore_sfondo = c; },
        [&] { CambioCD(); },
        [&] { PropertyChanged("ColoreSfondo"); },
    });
}

// ApplicaFocus uses the set now in force. A focus colour given to an inactive frame is therefore
// stored and shows at the next Activate. The same holds, the other way round, for the NoFocus
// setters.
void FinestraZEL2001::SetColoreTestoBacchettoneFocus(double c) {
    m_colore_bacchettone_focus = c;
    ApplicaFocus();
    PropertyChanged("ColoreTestoBacchettoneFocus");
}
void FinestraZEL2001::SetColoreTestoBacchettoneNoFocus(double c) {
    m_colore_bacchettone_nofocus = c;
    ApplicaFocus();
    PropertyChanged("ColoreTestoBacchettoneNoFocus");
}
void FinestraZEL2001::SetColoreTestataFocus(double c) {
    m_colore_testata_focus = c;
    // The bottom bar follows the focused header colour alone; DeActivate does not touch it, so it
    // looks the same with and without focus.
    m_shp_barra_sotto->SetFillColor(Colore(c));
    ApplicaFocus();
    PropertyChanged("ColoreTestataFocus");
}
void FinestraZEL2001::SetColoreTestataNoFocus(double c) {
    m_colore_testata_nofocus = c;
    ApplicaFocus();
    PropertyChanged("ColoreTestataNoFocus");
}

void FinestraZEL2001::SetTipoFinestra(std::int32_t tipo) {
    m_tipo = tipo;
    // A window of type kFinestraAvviso cannot be resized by its edges. Any other type gets its
    // grips enabled, provided m_resize is still true.
    AbilitaResize(tipo != kFinestraAvviso);
    PropertyChanged("TipoFinestra");
}
void FinestraZEL2001::SetSottoTipoFinestra(std::int32_t v) {
    m_sottotipo = v;
    PropertyChanged("SottoTipoFinestra");
}

void FinestraZEL2001::SetTitoloFinestra(const std::string& text) {
    // The full text is kept apart from the label's caption, because AdattaTitolo then fits the
    // label to the room the toolbar leaves.
    m_titolo = text;
    m_lbl_titolo->SetVisible(!text.empty());
    m_lbl_titolo->SetCaption(text);
    AdattaTitolo();
    PropertyChanged("TitoloFinestra");
}

void FinestraZEL2001::SetTitoloBacchettone(const std::string& text) {
    // An empty text hides the label and the strip behind it together. Layout and Area test the
    // same caption, so they too treat the strip as absent. A single space counts as text and keeps
    // a blank strip in place.
    m_lbl_sottotitolo->SetVisible(!text.empty());
    m_shp_sottotitolo->SetVisible(m_lbl_sottotitolo->Visible());
    m_lbl_sottotitolo->SetCaption(text);
    PropertyChanged("TitoloBacchettone");
}

void FinestraZEL2001::SetTitoloBarraSotto(const std::string& text) {
    m_lbl_barra_sotto->SetCaption(text);
    // The hidden ruler label must carry the same text, or Layout would size the bottom bar for the
    // former one.
    m_lbl_test->SetCaption(text);
    PropertyChanged("TitoloBarraSotto");
}

// Handed to the rules of both the move and the resize, whereas the top margin set below goes to
// the move alone. Both are in pixels.
void FinestraZEL2001::SetNumPixelDaLasciareLiberiSotto(std::int32_t v) {
    m_liberi_sotto = v;
    PropertyChanged("NumPixelDaLasciareLiberiSotto");
}
void FinestraZEL2001::SetNumPixelDaLasciareLiberiSopra(std::int32_t v) {
    m_liberi_sopra = v;
    PropertyChanged("NumPixelDaLasciareLiberiSopra");
}

// ---- Window state and client area ------------------------------------------------------

void FinestraZEL2001::SetStatoFinestra(std::int32_t v) {
    // State 0 is the normal one, 2 the maximised one and 1 the minimised one. The host's rectangle
    // is saved only on leaving 0, so the sequence 0, 1, 2, 0 gives back the rectangle of the first
    // 0 and not one in between. On the way to 1 or 2 the host is not resized here; the caller does
    // that, and must set the state before resizing, or the wrong rectangle is saved.
    forms::Form* host = Host();
    RunSteps("StatoFinestra", {
        [&] {
            if ((v == 1 || v == 2) && m_stato == 0) {
                // Without a host there is no rectangle to read. 91 is Visual Basic's number for an
                // object variable that is not set.
                if (!host) throw VbError(91, "FinestraZEL2001", "Variabile oggetto non impostata");
                m_posizione_prima.top = host->Top();
                m_posizione_prima.left = host->Left();
                m_posizione_prima.width = host->Width();
                m_posizione_prima.height = host->Height();
                AbilitaResize(false);
            } else if (v == 0 && m_stato != 0) {
                if (!host) throw VbError(91, "FinestraZEL2001", "Variabile oggetto non impostata");
                host->Move(m_posizione_prima.left, m_posizione_prima.top, m_posizione_prima.width,
                           m_posizione_prima.height);
                AbilitaResize(true);
            }
        },
        [&] {
            // The state is written only after the step above, which compares the new value with
            // the old one. Minimising a maximised window records 2 here, minimising a normal one
            // records 0.
            if (v == 1) m_stato_prima_minimizzare = m_stato;
            m_stato = v;
        },
    });
}

void FinestraZEL2001::RecuperaArrayPosizionePrimaDelMinimize(std::int32_t& left, std::int32_t& top,
                                                              std::int32_t& width, std::int32_t& height) const {
    // Filled by SetStatoFinestra when the window leaves state 0, for a maximise as well as a
    // minimise. Before that the fields hold only their initial values.
    left = m_posizione_prima.left;
    top = m_posizione_prima.top;
    width = m_posizione_prima.width;
    height = m_posizione_prima.height;
}

// Gathers the same measures as Layout with one difference: the bottom bar counts when its shape is
// visible now, not when m_mostra_barra_sotto asks for it. After SetMostraBarraSotto the answer
// therefore changes only once Layout has run.
AreaClient FinestraZEL2001::Area() const {
    MisureCornice m;
    m.larghezza = Width();
    m.altezza = Height();
    m.bordo_px = m_bordo;
    m.bordo_sinistro_px = m_bordo_sinistro;
    m.bordo_destro_px = m_bordo_destro;
    m.tx = Tx();
    m.ty = Ty();
    m.mostra_barra_finestra = m_mostra_barra_finestra;
    m.altezza_barra_finestra = m_pic_barra->Height();
    m.bacchettone_con_testo = !m_lbl_sottotitolo->Caption().empty();
    m.altezza_bacchettone = m_shp_sottotitolo->Height();
    m.barra_sotto_visibile = m_shp_barra_sotto->Visible();
    m.altezza_barra_sotto = m_shp_barra_sotto->Height();
    return CalcolaAreaClient(m);
}

// ---- Layout ----------------------------------------------------------------------------

void FinestraZEL2001::RaiseResize() {
    // The parts are placed before the base class handles the resize, so whatever that sets off
    // finds them where they belong.
    Layout();
    forms::UserControl::RaiseResize();
}

// Reads every measure first and moves the parts afterwards. The order matters, because a move
// changes the very widths and heights the calculation takes in. The arithmetic is left to
// CalcolaLayout, and this method only applies its result.
void FinestraZEL2001::Layout() {
    if (!Parent()) return;  // not sited yet
    forms::Form* host = Host();
    // The limit is in twips: at 15 per pixel, a host under 10 pixels in either direction is left
    // alone and the parts keep their last places.
    if (!host || host->Width() < 150 || host->Height() < 150) return;
    // Counts only the layouts that got past the guards above.
    ++m_layouts;
    InputLayout in;
    // The title is fitted once, when everything stands where the layout puts it.
    m_layout_in_corso = true;
    RunSteps("UserControl_Resize", {
        [&] {
            in.misure.larghezza = Width();
            in.misure.altezza = Height();
            in.misure.bordo_px = m_bordo;
            in.misure.bordo_sinistro_px = m_bordo_sinistro;
            in.misure.bordo_destro_px = m_bordo_destro;
            in.misure.tx = Tx();
            in.misure.ty = Ty();
            in.misure.mostra_barra_finestra = m_mostra_barra_finestra;
            in.misure.altezza_barra_finestra = m_pic_barra->Height();
            in.misure.bacchettone_con_testo = !m_lbl_sottotitolo->Caption().empty();
            in.misure.altezza_bacchettone = m_shp_sottotitolo->Height();
            // The wish is used here, not the shape's present visibility, since this very layout is
            // what brings the two into line.
            in.misure.barra_sotto_visibile = m_mostra_barra_sotto;
            in.misure.altezza_barra_sotto = m_shp_barra_sotto->Height();
            in.toolbar_larghezza = m_toolbar->Width();
            in.toolbar_altezza = m_toolbar->Height();
            in.titolo_altezza = m_lbl_titolo->Height();
            in.sottotitolo_altezza = m_lbl_sottotitolo->Height();
            in.test_larghezza = m_lbl_test->Width();
            in.test_altezza = m_lbl_test->Height();
            in.barra_finestra = {static_cast<double>(m_pic_barra->Left()), static_cast<double>(m_pic_barra->Top()),
                                 static_cast<double>(m_pic_barra->Width()),
                                 static_cast<double>(m_pic_barra->Height())};
        },
        [&] {
            // The vek:: is needed, because inside the class plain Layout names this method.
            const vek::Layout l = CalcolaLayout(in);
            const auto& b = l.barra_finestra;
            if (l.barra_finestra_visibile) {
                m_pic_barra->Move(b.left, b.top, b.width, b.height);
                m_pic_barra->SetVisible(true);
            } else {
                // A hidden bar takes only its new top. Its height is left as it was and is read
                // again as an input of the next layout.
                m_pic_barra->SetVisible(false);
                m_pic_barra->SetTop(b.top);
            }
            m_grip_h->Move(l.grip_basso.left, l.grip_basso.top, l.grip_basso.width, l.grip_basso.height);
            m_grip_v->Move(l.grip_destro.left, l.grip_destro.top, l.grip_destro.width, l.grip_destro.height);
            m_grip_angolo->Move(l.grip_angolo.left, l.grip_angolo.top, l.grip_angolo.width, l.grip_angolo.height);
            m_shp_sottotitolo->Move(l.bacchettone.left, l.bacchettone.top, l.bacchettone.width, l.bacchettone.height);
            m_lbl_sottotitolo->Move(l.testo_bacchettone.left, l.testo_bacchettone.top, l.testo_bacchettone.width,
                                    l.testo_bacchettone.height);
            // Moved without a size, since its width and height were inputs of the calculation. The
            // title label below is treated the same way and sizes itself to its text.
            m_toolbar->Move(l.toolbar_left, l.toolbar_top);
            m_shp_titolo->Move(l.fill_titolo.left, l.fill_titolo.top, l.fill_titolo.width, l.fill_titolo.height);
            m_lbl_titolo->Move(l.titolo_left, l.titolo_top);
            if (l.barra_sotto_visibile) {
                m_shp_barra_sotto->SetVisible(true);
                m_lbl_barra_sotto->SetVisible(true);
                m_shp_barra_sotto->Move(l.barra_sotto.left, l.barra_sotto.top, l.barra_sotto.width,
                                        l.barra_sotto.height);
                m_lbl_barra_sotto->Move(l.testo_barra_sotto.left, l.testo_barra_sotto.top,
                                        l.testo_barra_sotto.width, l.testo_barra_sotto.height);
            } else {
                m_shp_barra_sotto->SetVisible(false);
                m_lbl_barra_sotto->SetVisible(false);
            }
        },
        [&] {
            // The control keeps its drawing (AutoRedraw), so the lines of the former size must be
            // wiped before the border is drawn at the new one.
            if (m_bordo > 0) {
                Cls();
                DisegnaBordo();
            }
        },
        [&] {
            // The sub-title must stand above the filled shape behind it. The corner grip goes to
            // the front last, so that where it meets the edge grips a press resizes in both
            // directions.
            m_lbl_sottotitolo->ZOrder(forms::vbBringToFront);
            m_grip_angolo->ZOrder(forms::vbBringToFront);
        },
    });
    m_layout_in_corso = false;
    AdattaTitolo();
}

// Draws two nested rectangles one pixel apart with their shades swapped: the outer is light at the
// top and left and dark at the bottom and right, the inner the reverse, which gives a raised rim.
// With a width of 6000 and 15 twips per pixel, the outer right line stands at 5985, the last pixel
// column, and the inner one at 5970.
void FinestraZEL2001::DisegnaBordo() {
    RunStep("DisegnaBordo", [&] {
        const double tx = ArrotondaPari(Tx()), ty = ArrotondaPari(Ty());
        const double r = Width() - tx, b = Height() - ty;
        const gfx::Color chiaro = gfx::Rgb(221, 221, 221), scuro = gfx::Rgb(85, 85, 85);
        Line(0, 0, r, 0, chiaro);
        Line(tx, ty, r - tx, ty, scuro);
        Line(0, 0, 0, b, chiaro);
        Line(tx, ty, tx, b - ty, scuro);
        Line(0, b, r, b, scuro);
        Line(tx, b - ty, r - tx, b - ty, chiaro);
        Line(r, 0, r, b, scuro);
        Line(r - tx, ty, r - tx, b - ty, chiaro);
    });
}

// ---- Focus, repaint and disc colours ---------------------------------------------------

void FinestraZEL2001::ApplicaFocus() {
    // Runs the method for the state already in force, so m_attiva keeps its value and only the
    // colours are applied again.
    if (m_attiva) {
        Activate();
    } else {
        DeActivate();
    }
}

// Changes colours and m_attiva only; it does not give the window the focus. Whoever follows the
// focus calls this method or DeActivate.
void FinestraZEL2001::Activate() {
    RunSteps("Activate", {
        [&] { m_lbl_sottotitolo->SetForeColor(Colore(m_colore_bacchettone_focus)); },
        [&] { m_lbl_titolo->SetBackColor(Colore(m_colore_testata_focus)); },
        [&] { m_shp_titolo->SetFillColor(Colore(m_colore_testata_focus)); },
        [&] { m_attiva = true; },
        [&] { RicoloraToolbar(); },
    });
}

void FinestraZEL2001::DeActivate() {
    RunSteps("DeActivate", {
        [&] { m_lbl_sottotitolo->SetForeColor(Colore(m_colore_bacchettone_nofocus)); },
        [&] { m_lbl_titolo->SetBackColor(Colore(m_colore_testata_nofocus)); },
        [&] { m_shp_titolo->SetFillColor(Colore(m_colore_testata_nofocus)); },
        [&] { m_attiva = false; },
        [&] { RicoloraToolbar(); },
    });
}

// Repaints the toolbar only if its automatic refresh was on. Within Ricolora it is off, so the
// call that arrives through ApplicaFocus finds false and paints nothing, and the toolbar is
// painted once by Ricolora's last step.
void FinestraZEL2001::RicoloraToolbar() {
    RunStep("RicoloraToolbar", [&] {
        const bool era = m_toolbar->AutoRefresh();
        m_toolbar->SetAutoRefresh(false);
        m_toolbar->SetAutoRefresh(era);
        if (era) m_toolbar->Refresh();
    });
}

// Gives the background colour to all the parts that share it, then reapplies the focus colours and
// the layout. The toolbar's refresh is off from the first step to the last, so the changes in
// between do not each repaint it.
void FinestraZEL2001::Ricolora() {
    const gfx::Color c = Colore(m_colore_sfondo);
    RunSteps("CambioCD", {
        [&] { m_toolbar->SetAutoRefresh(false); },
        [&] { m_toolbar->SetBackColor(c); },
        [&] { m_pic_barra->SetBackColor(c); },
        [&] {
            m_grip_h->SetBackColor(c);
            m_grip_v->SetBackColor(c);
            m_grip_angolo->SetBackColor(c);
        },
        [&] { SetBackColor(c); },
        [&] {
            m_lbl_sottotitolo->SetBackColor(c);
            m_shp_sottotitolo->SetFillColor(c);
        },
        [&] { ApplicaFocus(); },
        [&] { Layout(); },
        [&] {
            // Refresh is left on, whatever it was before the call.
            m_toolbar->SetAutoRefresh(true);
            m_toolbar->Refresh();
        },
    });
}

void FinestraZEL2001::CambioCD() { Ricolora(); }

void FinestraZEL2001::Refresh() {
    // Nothing while the host cannot be reached (being created or destroyed).
    if (!Host()) return;
    Ricolora();
    forms::UserControl::Refresh();
}

// ---- Title-bar toolbar and moving ------------------------------------------------------

void FinestraZEL2001::DatiToolbar(const std::shared_ptr<forms::PictureBox>& strip, FrmTooltip* form_per_tooltip,
                                  std::int32_t larghezza_px, std::int32_t altezza_px, std::int32_t distanza_px,
                                  const std::vector<DefinizionePulsanteToolbar>& pulsanti) {
    // Fills the title bar's toolbar and shows it. Sizes and distance are in pixels. Automatic
    // refresh is off while the settings and buttons go in, so the toolbar is painted once,
    // complete.
    RunSteps("DatiToolbar", {
        [&] { m_toolbar->SetAutoRefresh(false); },
        [&] {
            m_toolbar->SetPictureBoxContenentePulsanti(strip);
            m_toolbar->SetFormPerToolTip(form_per_tooltip);
        },
        [&] {
            if (strip) {
                // With a picture strip the sizes given are those of one picture, and the button is
                // 6 pixels larger each way: a 16 by 16 picture gets a 22 by 22 button. Without a
                // strip they are the size of the button itself.
                m_toolbar->SetAltezzaBitmapPulsanteInPixel(altezza_px);
                m_toolbar->SetAltezzaPulsantiInPixel(altezza_px + 6);
                m_toolbar->SetLarghezzaBitmapPulsanteInPixel(larghezza_px);
                m_toolbar->SetLarghezzaPulsantiInPixel(larghezza_px + 6);
            } else {
                m_toolbar->SetAltezzaPulsantiInPixel(altezza_px);
                m_toolbar->SetLarghezzaPulsantiInPixel(larghezza_px);
            }
        },
        [&] {
            m_toolbar->SetDistanzaTraIPulsantiInPixel(distanza_px);
            m_toolbar->SetPosizioneToolTipPulsanti(1);
            m_toolbar->SetBackColor(Colore(m_colore_sfondo));
        },
        [&] {
            // The order of the list matters, because clicks are reported by index and
            // RegolaPulsanti names the close and maximise buttons the same way.
            for (const DefinizionePulsanteToolbar& p : pulsanti) {
                m_toolbar->AddButton(p.NumPulsanteInBitmapDaDestra, p.NumStatiPulsante, p.TipoPulsante,
                                     static_cast<std::int16_t>(p.CodiceGruppo), p.ToolTip);
            }
        },
        [&] {
            m_toolbar->SetAutoRefresh(true);
            m_toolbar->Refresh();
        },
        [&] { m_toolbar->Move(ScaleWidth() - m_toolbar->Width() - 30 * Tx(), 1 * Ty()); },
        [&] { m_toolbar->SetVisible(true); },
    });
}

void FinestraZEL2001::Barra_MouseDown(int button) {
    forms::Form* host = Host();
    RunStep("PicBarraFinestra_MouseDown", [&] {
        // A maximised window does not move, whether the frame's own state or the form's
        // WindowState says so.
        if (!m_spostamento || m_stato == 2 || !host || host->WindowState() == 2) return;
        if (button != forms::vbLeftButton || m_trascinamento) return;
        const gfx::Point p = forms::win::GetCursorPos();
        m_trascinamento = true;
        // Keeps the distance in twips from the window's corner to the pointer, so the window does
        // not jump under it. A pointer at 400 pixels over a window at 4500 gives 400 * 15 - 4500 =
        // 1500.
        m_scostamento_x = ArrotondaPari(p.x * Tx() - host->Left());
        m_scostamento_y = ArrotondaPari(p.y * Ty() - host->Top());
    });
}

void FinestraZEL2001::Barra_MouseMove(int button) {
    forms::Form* host = Host();
    RunStep("PicBarraFinestra_MouseMove", [&] {
        // The comparison is with the left button alone, so a move with no button, or with a second
        // one held too, ends the drag. This also clears a drag whose release never reached the
        // bar.
        if (button != forms::vbLeftButton) {
            m_trascinamento = false;
            return;
        }
        const gfx::Point p = forms::win::GetCursorPos();
        if (!m_trascinamento || !host) return;
        // Moving the window under a still pointer can raise another mouse move; stopping at an
        // unchanged position keeps the handler from feeding itself.
        if (p.x == m_ultima_x && p.y == m_ultima_y) return;
        // The vertical limits are passed in, namely screen height, window height and the two free
        // margins, but no screen width.
        const PosizioneTrascinamento pos =
            CalcolaSpostamento(p.x, p.y, m_scostamento_x, m_scostamento_y, Tx(), Ty(), AltezzaSchermo(),
                               host->Height(), m_liberi_sopra, m_liberi_sotto);
        host->Move(pos.left, pos.top);
        m_ultima_x = p.x;
        m_ultima_y = p.y;
    });
}

void FinestraZEL2001::Barra_MouseUp(int button) {
    RunStep("PicBarraFinestra_MouseUp", [&] {
        if (!(button & 1)) return;
        // The flag is cleared before the callback runs, so ForzaResize finds no drag in progress.
        // A press and release without movement counts as a drag too and also calls it.
        const bool era = m_trascinamento;
        m_trascinamento = false;
        if (era && ForzaResize) ForzaResize();
    });
}

void FinestraZEL2001::Barra_DblClick() {
    RunStep("PicBarraFinestra_DblClick", [&] {
        // A window that cannot be resized does not answer a double click, and neither does one in
        // state 1. The frame only asks through the callbacks; it does not change m_stato here.
        if (!m_resize) return;
        if (m_stato == 2) {
            if (NormalizzaFinestra) NormalizzaFinestra();
        } else if (m_stato == 0) {
            if (MassimizzaFinestra) MassimizzaFinestra();
        }
    });
}

// ---- Border resizing -------------------------------------------------------------------

void FinestraZEL2001::Resize_MouseDown(int button, std::int32_t tipo_bordo) {
    // Runs the whole edge drag inside the mouse press. Each pass reads the pointer, lets
    // RegoleRidimensiona limit the change and redraws an outline; the host itself is resized once,
    // after the release. The loop pumps messages, so the host may be unloaded or destroyed
    // meanwhile, and it is checked again after each pump.
    if (!(button & 1)) return;
    std::weak_ptr<forms::Control> host_ref;
    forms::Form* host = Host();
    if (!host) return;
    // A weak reference shows whether the host still exists without keeping it alive; the plain
    // pointer may be used only after this has been tested.
    host_ref = host->weak_from_this();
    auto& app = forms::Application::Get();
    const int tppx = ArrotondaPari(Tx());

    // The other controls and the hover highlighting go off before the loop, since its message pump
    // would otherwise let them react to the pointer.
    AbilitaODisabilitaOggettiSullaForm(false);
    AbilitaoDisabilitaTuttiGliHilightSuMouseMove(false);

    const gfx::Point start = forms::win::GetCursorPos();
    bool disegnato = false;
    gfx::Rect outline;
    std::int32_t lx = -1, ly = -1;
    // The outline is drawn in pixels, so the host's rectangle is converted from twips once: a Left
    // of 3000 at 15 twips per pixel gives 200. These values stay fixed for the whole drag.
    const std::int32_t l = DivisioneIntera(host->Left(), tppx);
    const std::int32_t t = DivisioneIntera(host->Top(), tppx);
    const std::int32_t w = DivisioneIntera(host->Width(), tppx);
    const std::int32_t h = DivisioneIntera(host->Height(), tppx);
    std::int32_t dx = 0, dy = 0;
    bool abbandonato = false;

    // Every way out of the loop takes the outline away and gives the host its controls back.
    auto chiudi = [&] {
        // Drawing a focus rectangle a second time in the same place erases it, so an outline still
        // on screen is drawn once more. The controls are restored only on a host that still exists
        // and is loaded, while the highlighting of all the forms comes back in any case.
        if (disegnato) app.DrawFocusRect(outline);
        disegnato = false;
        if (!host_ref.expired() && host->IsLoaded()) AbilitaODisabilitaOggettiSullaForm(true);
        AbilitaoDisabilitaTuttiGliHilightSuMouseMove(true);
    };

    try {
        // If the button is already up, the loop does not run, dx and dy stay 0 and the host keeps
        // its size.
        bool giu = TastoSinistroGiu();
        while (giu) {
            // Comes before the pointer is read, so that a position set by the hook counts in this
            // same pass.
            EseguiPassoTrascinamento();
            if (host_ref.expired() || !host->IsLoaded()) {
                abbandonato = true;  // the host went away while the drag pumped
                break;
            }
            const gfx::Point p = forms::win::GetCursorPos();
            std::int32_t cx, cy;
            if (tipo_bordo == 2) {
                // The axis that the held edge does not control is pinned to the starting point, so
                // its difference is 0.
                cx = p.x;
                cy = start.y;
            } else if (tipo_bordo == 3) {
                cx = start.x;
                cy = p.y;
            } else if (tipo_bordo == 4) {
                cx = p.x;
                cy = p.y;
            } else {
                break;
            }
            // Nothing is redrawn while the pointer stands still. The old outline must go before
            // the new one is computed, because erasing needs its exact rectangle.
            if (cx != lx || cy != ly) {
                if (disegnato) app.DrawFocusRect(outline);
                disegnato = false;
                lx = cx;
                ly = cy;
                InputRidimensiona in;
                in.larghezza_px = w;
                in.altezza_px = h;
                in.dx = cx - start.x;
                in.dy = cy - start.y;
                // The whole title, as the label would be with room for it.
                in.larghezza_titolo = LarghezzaTitoloIntero();
                // The title's and toolbar's widths are read again at each change, since messages
                // handled during the loop may alter them.
                in.larghezza_toolbar = m_toolbar->Width();
                in.bordo_px = m_bordo;
                in.dimensione_minima = m_dimensione_minima;
                in.tx = Tx();
                in.ty = Ty();
                in.larghezza_schermo = LarghezzaSchermo();
                in.altezza_schermo = AltezzaSchermo();
                in.top_finestra = host->Top();
                in.liberi_sotto_px = m_liberi_sotto;
                const EsitoRidimensiona e = RegoleRidimensiona(in);
                // The minimum returned replaces the field, so it holds for the passes that follow
                // and for later drags too.
                m_dimensione_minima = e.dimensione_minima;
                // The limited differences, not the pointer's raw ones, are kept for the outline
                // and for the final resize, so the window ends at the size last drawn.
                dx = e.dx;
                dy = e.dy;
                // Always measured from the size at the start: a window 400 pixels wide with dx at
                // 25 gives an outline of 425, however many passes came before.
                outline = gfx::Rect::FromXYWH(l, t, w + dx, h + dy);
                app.DrawFocusRect(outline);
                disegnato = true;
            }
            // The button is read before the messages are pumped, and the host is checked after,
            // since the pump is where it may be unloaded. When the pump reports the end, the drag
            // is given up as well.
            giu = TastoSinistroGiu();
            if (!PassaggioDelLoop() || host_ref.expired() || !host->IsLoaded()) {
                abbandonato = true;
                break;
            }
        }
    } catch (const VbError& err) {
        // The outline and the disabled controls are dealt with first. The error is then raised
        // again inside a step under this class's name, and the size is left unchanged.
        chiudi();
        std::int32_t numero = err.number;
        std::string descrizione = err.description;
        RunStep("Resize_MouseDown", [&] { throw VbError(numero, "FinestraZEL2001", descrizione); });
        return;
    }
    chiudi();
    // The host may be gone, so its pointer must not be used past this point.
    if (abbandonato) return;
    RunSteps("Resize_MouseDown", {
        [&] {
            // The differences are in pixels and the form's size in twips: a dx of 10 at 15 twips
            // per pixel adds 150 to the width. The top left corner stays put.
            host->Move(host->Left(), host->Top(), host->Width() + static_cast<double>(dx) * tppx,
                       host->Height() + static_cast<double>(dy) * tppx);
        },
        [&] {
            if (dx != 0 && dy != 0) {
                if (ForzaResize) ForzaResize();
                Layout();
            }
        },
    });
}

void FinestraZEL2001::AbilitaODisabilitaOggettiSullaForm(bool abilita) {
    // The frame passes itself as the running control and so stays enabled. The record lives in
    // m_disabilitati between the two calls, so a call with true gives back what the last call with
    // false found.
    forms::Form* host = Host();
    if (!host) return;
    if (abilita) {
        m_disabilitati.Ripristina(*host, *this);
    } else {
        m_disabilitati.Disabilita(*host, *this);
    }
}

// ---- Stored properties -----------------------------------------------------------------

void FinestraZEL2001::InitProperties() {
    // An empty bag makes each read fall back to its default, so a new control and one stored
    // without values start alike.
    forms::PropertyBag vuota;
    ReadProperties(vuota);
}

void FinestraZEL2001::ReadProperties(forms::PropertyBag& bag) {
    using forms::CBool;
    using forms::CDbl;
    using forms::CLng;
    using forms::CStr;
    auto rd = [&](const char* key, const forms::Variant& def) { return bag.ReadProperty(key, def); };
    // The background goes through its setter and recolours the frame at once. The other four
    // colours are put straight into their fields and reach the parts at the next ApplicaFocus.
    // Texts use their setters, because label visibility depends on them.
    RunSteps("UserControl_ReadProperties", {
        [&] { SetColoreSfondo(CDbl(rd("ColoreSfondo", RGB(128, 0, 255)))); },
        [&] { m_colore_bacchettone_focus = CDbl(rd("ColoreTestoBacchettoneFocus", RGB(178, 180, 166))); },
        [&] { m_colore_bacchettone_nofocus = CDbl(rd("ColoreTestoBacchettoneNoFocus", RGB(178, 180, 166))); },
        [&] { m_colore_testata_focus = CDbl(rd("ColoreTestataFocus", RGB(0, 0, 78))); },
        [&] { m_colore_testata_nofocus = CDbl(rd("ColoreTestataNoFocus", RGB(0, 0, 78))); },
        [&] { m_tipo = static_cast<std::int32_t>(CLng(rd("TipoFinestra", std::int64_t{0}))); },
        [&] { m_sottotipo = static_cast<std::int32_t>(CLng(rd("SottoTipoFinestra", std::int64_t{0}))); },
        [&] { m_liberi_sotto = static_cast<std::int32_t>(CLng(rd("NumPixelDaLasciareLiberiSotto", std::int64_t{0}))); },
        [&] { m_liberi_sopra = static_cast<std::int32_t>(CLng(rd("NumPixelDaLasciareLiberiSopra", std::int64_t{0}))); },
        [&] { SetTitoloFinestra(CStr(rd("TitoloFinestra", std::string(kTitoloPredefinito)))); },
        [&] { SetTitoloBacchettone(CStr(rd("TitoloBacchettone", std::string(" ")))); },
        [&] { SetTitoloBarraSotto(CStr(rd("TitoloBarraSotto", std::string(kBarraSottoPredefinita)))); },
        [&] {
            // The name read is held in m_font_salvato for WriteProperties; the title label keeps
            // the font it has.
            const std::string nome = CStr(rd("Font", FontName()));
            m_font_salvato = m_lbl_titolo->Font();
            m_font_salvato.name = nome;
            m_font_letto = true;
        },
        [&] { SetMostraBarraSotto(CBool(rd("MostraBarraSotto", false))); },
        [&] { SetMostraBarraFinestra(CBool(rd("MostraBarraFinestra", true))); },
        [&] { m_bordo = static_cast<std::int32_t>(CLng(rd("SpessoreBordoInPixel", std::int64_t{3}))); },
        [&] {
            m_bordo_destro =
                static_cast<std::int32_t>(CLng(rd("SpessoreBordoAggiuntivoDestroInPixel", std::int64_t{0})));
        },
        [&] {
            m_bordo_sinistro =
                static_cast<std::int32_t>(CLng(rd("SpessoreBordoAggiuntivoSinistroInPixel", std::int64_t{0})));
        },
    });
}

void FinestraZEL2001::WriteProperties(forms::PropertyBag& bag) {
    // Each property is written as a step of its own. The defaults given here must match those in
    // ReadProperties, for instance 3 for the border: if one changes alone, a value left out as
    // default would read back as another.
    auto wr = [&](const char* key, const forms::Variant& value, const forms::Variant& def) {
        RunStep("UserControl_WriteProperties", [&] { bag.WriteProperty(key, value, def); });
    };
    wr("ColoreSfondo", m_colore_sfondo, RGB(128, 0, 255));
    // The two sub-title colours are always written: their read default differs from any
    // write default, and a colour must read back as it was written.
    wr("ColoreTestoBacchettoneFocus", m_colore_bacchettone_focus, forms::Variant());
    wr("ColoreTestoBacchettoneNoFocus", m_colore_bacchettone_nofocus, forms::Variant());
    wr("ColoreTestataFocus", m_colore_testata_focus, RGB(0, 0, 78));
    wr("ColoreTestataNoFocus", m_colore_testata_nofocus, RGB(0, 0, 78));
    wr("TipoFinestra", std::int64_t{m_tipo}, std::int64_t{0});
    wr("SottoTipoFinestra", std::int64_t{m_sottotipo}, std::int64_t{0});
    wr("NumPixelDaLasciareLiberiSotto", std::int64_t{m_liberi_sotto}, std::int64_t{0});
    wr("NumPixelDaLasciareLiberiSopra", std::int64_t{m_liberi_sopra}, std::int64_t{0});
    wr("TitoloFinestra", TitoloFinestra(), std::string(kTitoloPredefinito));
    wr("TitoloBacchettone", TitoloBacchettone(), std::string(" "));
    wr("TitoloBarraSotto", TitoloBarraSotto(), std::string(kBarraSottoPredefinita));
    // A font name that was read is written back as read; if none was, the label's own name is
    // used, which is also the default.
    const std::string font = m_font_letto ? m_font_salvato.name : FontName();
    wr("Font", font, FontName());
    wr("MostraBarraSotto", m_mostra_barra_sotto, false);
    wr("MostraBarraFinestra", m_mostra_barra_finestra, true);
    wr("SpessoreBordoInPixel", std::int64_t{m_bordo}, std::int64_t{3});
    wr("SpessoreBordoAggiuntivoDestroInPixel", std::int64_t{m_bordo_destro}, std::int64_t{0});
    wr("SpessoreBordoAggiuntivoSinistroInPixel", std::int64_t{m_bordo_sinistro}, std::int64_t{0});
}

void FinestraZEL2001::ImpostaColoriCornice(const TipoColoriCD& c) {
    SetColoreTestoBacchettoneFocus(c.ColoreTesto2);
    SetColoreTestoBacchettoneNoFocus(c.ColoreTesto2);
    SetColoreTestataFocus(c.ColorePrincipale);
    SetColoreTestataNoFocus(c.ColorePrincipaleNoFocus);
    // Set last, because this setter recolours and lays out the whole frame and by then finds the
    // other four colours in place.
    SetColoreSfondo(c.ColoreNeutroFinestre);
}

void FinestraZEL2001::ImpostaColoriCD(const TipoColoriCD& c, bool) {
    // The frame goes before the toolbar: SetColoreSfondo also sets the toolbar's background and
    // could overwrite colours given to it earlier.
    RunStep(kRoutineColoriCD, [&] { ImpostaColoriCornice(c); });
    ImpostaColoriOggettoConColoriCD(ToolbarPrincipale(), c, false);
}

}  // namespace vek
