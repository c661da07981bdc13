// The program's own button.
#include "controls/PulsanteZel2001.h"

#include <cmath>
#include <limits>

#include "common/FailureProtocol.h"
#include "common/SollevaEvento.h"
#include "platform/forms/Application.h"
#include "platform/forms/WindowApi.h"
#include "windows/ModFinestre.h"

namespace vek::controls {
namespace {

using forms::Variant;

// The defaults of the stored colours, given to both ReadProperties and WriteProperties; the field
// initialisers in the class repeat the same numbers and have to stay equal to them. Red is the low
// byte, so 0x808040 is red 0x40 = 64, green 128, blue 128.
constexpr double kBianco = 0xFFFFFF;          // RGB(255, 255, 255)
constexpr double kVerdeAcqua = 0x808040;      // RGB(64, 128, 128)
constexpr double kGrigio = 0xC0C0C0;          // RGB(192, 192, 192)
constexpr double kViola = 0xFF0080;           // RGB(128, 0, 255)

int TwipsPerPixel() { return forms::Application::Get().TwipsPerPixel(); }

// Lets through -32768 to 32767 and throws error 6 for the rest: 32767 passes, 32768 throws.
// Callers check before they assign, so a refused value leaves the field as it was.
void Controlla16Bit(std::int32_t v, const char* routine) {
    if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max()) {
        throw VbError(6, routine, "Overflow");
    }
}

}  // namespace

// The bitmap is built on the first call and kept in a static, so later calls hand back the same
// picture.
forms::Picture ManinaPointer() {
    // A white hand with the index finger raised, outlined in black; magenta is transparent.
    static const char* const kRighe[] = {
        "    XX          ",
        "   X..X         ",
        "   X..X         ",
        "   X..X         ",
        "   X..X         ",
        "   X..XXX       ",
        "   X..X..XXX    ",
        "   X..X..X..XX  ",
        "XXXX..X..X..X.X ",
        "X..X........X..X",
        "X..X...........X",
        " X.............X",
        " X.............X",
        "  X............X",
        "  X...........X ",
        "   X..........X ",
        "   X.........X  ",
        "    X........X  ",
        "    X........X  ",
        "    XXXXXXXXXX  ",
    };
    static const forms::Picture kPicture = [] {
        // The whole square starts out magenta; the blanks of the rows and the area beyond them are
        // never painted, so they stay transparent.
        gfx::Bitmap bmp(32, 32, gfx::Rgb(255, 0, 255));
        for (int y = 0; y < static_cast<int>(std::size(kRighe)); ++y) {
            // Each row ends at its terminating zero. The drawing is shifted one pixel right: the
            // fingertip's X at index 4 of the first row lands on pixel 5, which is where
            // kManinaHotspot {5, 0} points.
            for (int x = 0; kRighe[y][x]; ++x) {
                if (kRighe[y][x] == 'X') bmp.SetPixel(x + 1, y, gfx::Rgb(0, 0, 0));
                if (kRighe[y][x] == '.') bmp.SetPixel(x + 1, y, gfx::Rgb(255, 255, 255));
            }
        }
        return forms::MakePicture(std::move(bmp));
    }();
    return kPicture;
}

PulsanteZel2001::PulsanteZel2001() : forms::UserControl("PulsanteZel2001") {
    SetAutoRedraw(true);
    SetBackColor(forms::vbWindowBackground);
    SetFontName("Arial");
    forms::Control::SetFontSize(9);
    // The custom pointer shows this icon. AggiornaPointer later switches only between vbCustom and
    // vbDefault, so the icon is set once, here.
    SetMouseIcon(ManinaPointer(), kManinaHotspot);
    SetMousePointer(forms::vbCustom);
    SetCanGetFocus(false);
    // Has a getter and no setter, so it can only be read by name.
    RegisterProperty("TipoControllo", [this] { return Variant{TipoControllo()}; });
    // Writes by name convert the Variant and then go through the ordinary setters, so they notify
    // and repaint just as a direct call does.
    RegisterProperty("stato", [this] { return Variant{std::int64_t{m_stato}}; },
                     [this](const Variant& v) { Setstato(static_cast<std::int32_t>(forms::CLng(v))); });
    RegisterProperty("Value", [this] { return Variant{Value()}; }, [this](const Variant& v) { SetValue(forms::CBool(v)); });
    RegisterProperty("Caption", [this] { return Variant{m_caption}; }, [this](const Variant& v) { SetCaption(forms::CStr(v)); });
    RegisterProperty("ToolTip", [this] { return Variant{m_tooltip}; }, [this](const Variant& v) { SetToolTip(forms::CStr(v)); });
    RegisterProperty("AutoRefresh", [this] { return Variant{m_auto_refresh}; },
                     [this](const Variant& v) { SetAutoRefresh(forms::CBool(v)); });
    RegisterMethod("Refresh", [this](forms::VariantList&) { Refresh(); return Variant{}; });
}

PulsanteZel2001::~PulsanteZel2001() {
    // A hover that was showing this button's tooltip takes it down with the button.
    m_in_terminazione = true;
    // The application may already be gone when the last controls are destroyed, so that is asked
    // first. An exception leaving a destructor would end the program, hence IgnoraErrori.
    if (m_tooltip_mostrato && forms::Application::IsInitialized()) IgnoraErrori([] { HideToolTip(); });
    m_strip.reset();
}

// Halves go to the even number in the default rounding mode: 2.5 gives 2 and 3.5 gives 4. The
// value has to fit a signed 32-bit integer, so a system colour is passed as its negative value:
// 0x80000005 as -2147483643.
std::int32_t PulsanteZel2001::Arrotonda(double c) { return static_cast<std::int32_t>(std::nearbyint(c)); }

// The state is rewritten whatever it was, so enabling a pressed button also lets it up. The
// pointer comes last because AggiornaPointer chooses it from the new state.
void PulsanteZel2001::SetEnabled(bool enabled) {
    RunSteps("Enabled", {
        [&] { forms::UserControl::SetEnabled(enabled); },
        [&] { Setstato(enabled ? 0 : 3); },
        [&] { AggiornaPointer(); },
    });
}

// Turning it on paints nothing by itself: changes made while it was off show at the next repaint.
void PulsanteZel2001::SetAutoRefresh(bool on) {
    m_auto_refresh = on;
    PropertyChanged("AutoRefresh");
}

void PulsanteZel2001::SetGestioneDirettaMouse(bool on) {
    m_gestione_diretta = on;
    PropertyChanged("GestioneDirettaMouse");
}

// Common path of the colour setters. The field is stored first because the repaint reads it back
// through Aspetto; it keeps the unrounded double, and rounding happens on each read.
void PulsanteZel2001::SetColore(double& field, double c, const char* stored_name) {
    field = c;
    PropertyChanged(stored_name);
    Ridisegna();
}

void PulsanteZel2001::SetColoreBordo(double c) { SetColore(m_colore_bordo, c, "ColoreBordo"); }
void PulsanteZel2001::SetColoreTesto(double c) { SetColore(m_colore_testo, c, "ColoreTesto"); }
void PulsanteZel2001::SetColoreTestoPremuto(double c) { SetColore(m_colore_testo_premuto, c, "ColoreTestoPremuto"); }
void PulsanteZel2001::SetColoreTestoHighlight(double c) {
    // The stored name has a capital L in "HighLight", unlike the method's name; ReadProperties and
    // WriteProperties use the same spelling, and changing it would lose saved colours.
    SetColore(m_colore_testo_highlight, c, "ColoreTestoHighLight");
}
void PulsanteZel2001::SetColoreTestoDisabilitato(double c) {
    SetColore(m_colore_testo_disabilitato, c, "ColoreTestoDisabilitato");
}
void PulsanteZel2001::SetColoreSfondo(double c) {
    // The normal background also becomes the control's own BackColor, and does so before SetColore
    // repaints. The backgrounds of the other states leave BackColor alone.
    SetBackColor(static_cast<gfx::Color>(Arrotonda(c)));
    SetColore(m_colore_sfondo, c, "ColoreSfondo");
}
void PulsanteZel2001::SetColoreSfondoPremuto(double c) { SetColore(m_colore_sfondo_premuto, c, "ColoreSfondoPremuto"); }
void PulsanteZel2001::SetColoreSfondoHighlight(double c) {
    SetColore(m_colore_sfondo_highlight, c, "ColoreSfondoHighLight");
}
void PulsanteZel2001::SetColoreSfondoDisabilitato(double c) {
    SetColore(m_colore_sfondo_disabilitato, c, "ColoreSfondoDisabilitato");
}
void PulsanteZel2001::SetColoreGradienteSfondoIniziale(double c) {
    SetColore(m_gradiente_iniziale, c, "ColoreGradienteSfondoIniziale");
}
void PulsanteZel2001::SetColoreGradienteSfondoFinale(double c) {
    SetColore(m_gradiente_finale, c, "ColoreGradienteSfondoFinale");
}

void PulsanteZel2001::SetCaption(const std::string& caption) {
    RunSteps("Caption", {
        [&] {
            m_caption = caption;
            PropertyChanged("Caption");
        },
        [&] {
            // TextWidth answers twips; the whole pixels of it, plus 2 on each side.
            const auto twips = static_cast<std::int32_t>(std::nearbyint(TextWidth(m_caption)));
            // With 15 twips to the pixel, a text of 500 twips gives 500 / 15 = 33, plus 4 = 37: a
            // button 30 wide grows to 37, one 40 wide stays as it is.
            const std::int32_t w = twips / TwipsPerPixel() + 4;
            // Written to the field and not through SetLarghezzaInPixel, so the caption and the new
            // width appear in a single repaint, made by the next step.
            if (m_larghezza < w) m_larghezza = w;
        },
        [&] { Ridisegna(); },
    });
}

// A null pointer takes the strip away: Repaint then leaves the strip of the AspettoPulsante null
// and the coloured face is drawn. There is no PropertyChanged because the strip is not one of the
// stored properties.
void PulsanteZel2001::SetPictureBoxContenentePulsanti(const std::shared_ptr<forms::PictureBox>& strip) {
    m_strip = strip;
    Ridisegna();
}

// This is the height of one cell in the strip, separate from the button's own height in m_altezza.
void PulsanteZel2001::SetAltezzaBitmapPulsanteInPixel(std::int32_t v) {
    m_altezza_bitmap = v;
    PropertyChanged("AltezzaBitmapPulsanteInPixel");
    Ridisegna();
}
void PulsanteZel2001::SetLarghezzaBitmapPulsanteInPixel(std::int32_t v) {
    m_larghezza_bitmap = v;
    PropertyChanged("LarghezzaBitmapPulsanteInPixel");
    Ridisegna();
}
// Any value is stored. Repaint decides what can be drawn: it paints nothing below 1, except that a
// button with a caption has a height of 0 replaced by 18.
void PulsanteZel2001::SetAltezzaInPixel(std::int32_t v) {
    m_altezza = v;
    PropertyChanged("AltezzaInPixel");
    Ridisegna();
}
void PulsanteZel2001::SetLarghezzaInPixel(std::int32_t v) {
    m_larghezza = v;
    PropertyChanged("LarghezzaInPixel");
    Ridisegna();
}
void PulsanteZel2001::SetNumPulsanteInBitmapDaDestra(std::int32_t v) {
    // Only 0 is replaced here. A negative column is stored and read back as given, and CellFor
    // takes it as 1 when the cell is worked out.
    m_colonna = v == 0 ? 1 : v;
    PropertyChanged("NumPulsanteInBitmapDaDestra");
    Ridisegna();
}
// No repaint follows because Aspetto does not use the number of states.
void PulsanteZel2001::SetNumStatiPulsante(std::int32_t v) {
    RunSteps("NumStatiPulsante", {[&] {
        Controlla16Bit(v, "NumStatiPulsante");
        m_num_stati = v;
        PropertyChanged("NumStatiPulsante");
    }});
}
// The type changes how a stand-alone button answers the mouse, not its face, so nothing is
// repainted. Once pressed, a push or repeating button comes up on release and a toggle on the next
// press; a latching one stays down until its state is set by other code.
void PulsanteZel2001::SetTipoPulsante(std::int32_t v) {
    m_tipo = v;
    PropertyChanged("TipoPulsante");
}
void PulsanteZel2001::SetCodiceGruppo(std::int32_t v) {
    RunSteps("CodiceGruppo", {[&] {
        Controlla16Bit(v, "CodiceGruppo");
        m_gruppo = v;
        PropertyChanged("CodiceGruppo");
    }});
}
void PulsanteZel2001::SetToolTip(const std::string& text) {
    m_tooltip = text;
    PropertyChanged("Tooltip");
}

void PulsanteZel2001::Setstato(std::int32_t v) {
    // Lets the mouse handlers ask for a state freely without extra repaints or notifications. Any
    // number is accepted, and the painter draws those outside 0 to 3 as 0. The pointer is not
    // updated here: SetEnabled and the next mouse move do that.
    if (v == m_stato) return;
    m_stato = v;
    PropertyChanged("Stato");
    Ridisegna();
}

void PulsanteZel2001::SetModo3D(bool on) {
    m_modo3d = on;
    PropertyChanged("3D");
    Ridisegna();
}
void PulsanteZel2001::SetLarghezzaBordoInPixel(std::int32_t v) {
    RunSteps("LarghezzaBordoInPixel", {[&] {
        Controlla16Bit(v, "LarghezzaBordoInPixel");
        m_bordo = v;
        PropertyChanged("GiLarghezzaBordoInPixel");
        Ridisegna();
    }});
}
void PulsanteZel2001::SetAntiAliasing(bool on) {
    m_antialiasing = on;
    PropertyChanged("AntiAliasing");
    Ridisegna();
}
void PulsanteZel2001::SetUsoGradiente(bool on) {
    m_gradiente = on;
    PropertyChanged("Gradiente");
    Ridisegna();
}
// Rounded for reading only, so 8.25 reads as 8; WriteProperties saves the exact size from Font().
int PulsanteZel2001::FontSize() const { return static_cast<int>(std::nearbyint(Font().size)); }
void PulsanteZel2001::SetFontSize(double points) {
    // The base setter does not go through Ridisegna, which is why the constructor and
    // ReadProperties call it directly when they want the size without this repaint.
    forms::Control::SetFontSize(points);
    Ridisegna();
}

void PulsanteZel2001::Refresh() {
    RunSteps("Refresh", {[&] { Repaint(); }});
}

// Copies the fields into one value, so the painter needs nothing from the control. The strip is
// left null here and filled in by Repaint, which also keeps the picture alive while it is drawn.
AspettoPulsante PulsanteZel2001::Aspetto() const {
    AspettoPulsante a;
    a.larghezza = m_larghezza;
    a.altezza = m_altezza;
    a.stato = m_stato;
    a.modo3d = m_modo3d;
    a.bordo = m_bordo;
    a.gradiente = m_gradiente;
    a.antialiasing = m_antialiasing;
    a.colore_bordo = Arrotonda(m_colore_bordo);
    // The index is the state number: 0 normal, 1 pointer over, 2 pressed, 3 disabled. The painter
    // picks by it, so the order must not change.
    a.colore_sfondo[0] = Arrotonda(m_colore_sfondo);
    a.colore_sfondo[1] = Arrotonda(m_colore_sfondo_highlight);
    a.colore_sfondo[2] = Arrotonda(m_colore_sfondo_premuto);
    a.colore_sfondo[3] = Arrotonda(m_colore_sfondo_disabilitato);
    a.colore_testo[0] = Arrotonda(m_colore_testo);
    a.colore_testo[1] = Arrotonda(m_colore_testo_highlight);
    a.colore_testo[2] = Arrotonda(m_colore_testo_premuto);
    a.colore_testo[3] = Arrotonda(m_colore_testo_disabilitato);
    a.gradiente_iniziale = Arrotonda(m_gradiente_iniziale);
    a.gradiente_finale = Arrotonda(m_gradiente_finale);
    a.caption = m_caption;
    a.font = Font();
    a.cella_larghezza = m_larghezza_bitmap;
    a.cella_altezza = m_altezza_bitmap;
    a.colonna = m_colonna;
    return a;
}

// Fixes up the size, applies it to the control, takes a snapshot of the look, draws it and asks
// for it to be shown. It ignores AutoRefresh; callers that must respect it use Ridisegna.
void PulsanteZel2001::Repaint() {
    // Stands in for the picture of a strip box that holds none. The strip pointer is then still
    // set, so the button keeps its strip face and does not fall back to the coloured one.
    static const gfx::Bitmap kNessunaImmagine;
    if (m_in_terminazione) return;
    // A caption has to show even on a button sized 0, so each zero side gets a value. Without a
    // caption a zero side makes the method return below.
    if (!m_caption.empty()) {
        if (m_larghezza == 0) m_larghezza = 1;
        if (m_altezza == 0) m_altezza = 18;
    }
    if (m_larghezza < 1 || m_altezza < 1) return;
    // Resizing raises Resize, which must not paint again while this paint runs.
    m_in_repaint = true;
    // Only the size is imposed; the position the host gave the control is kept.
    const gfx::Rect b = Bounds();
    SetBounds(gfx::Rect::FromXYWH(b.left, b.top, m_larghezza, m_altezza));
    m_in_repaint = false;
    AspettoPulsante a = Aspetto();
    // Declared outside the if so that the picture lives until DrawWith has finished, as the strip
    // pointer refers to its bitmap.
    forms::Picture strip_picture;
    if (m_strip) {
        strip_picture = m_strip->GetPicture();
        a.strip = strip_picture ? strip_picture.get() : &kNessunaImmagine;
    }
    DrawWith([&](gfx::Dc& dc) { DisegnaPulsante(dc, a); });
    // Counts finished paints only; the early returns above do not reach it.
    ++m_repaints;
    Invalidate();
}

// A resize from outside repaints, and with AutoRefresh on that puts the size back to m_larghezza x
// m_altezza. The resize made by Repaint itself ends at the first line, so it neither paints again
// nor reaches the base class.
void PulsanteZel2001::RaiseResize() {
    if (m_in_repaint) return;
    RunSteps("UserControl_Resize", {[&] { Ridisegna(); }});
    forms::UserControl::RaiseResize();
}

// ---- Stored properties -------------------------------------------------------------

void PulsanteZel2001::ReadProperties(forms::PropertyBag& bag) {
    const auto rd = [&](const char* name, const Variant& def) { return bag.ReadProperty(name, def); };
    const auto dbl = [&](const char* name, double def) { return forms::CDbl(rd(name, def)); };
    const auto lng = [&](const char* name, std::int32_t def) {
        return static_cast<std::int32_t>(forms::CLng(rd(name, std::int64_t{def})));
    };
    // Throws before the assignment in the calling step, so a stored 40000 leaves the field's
    // earlier value in place.
    const auto int16 = [&](const char* name, std::int32_t def) {
        const std::int32_t v = lng(name, def);
        Controlla16Bit(v, "UserControl_ReadProperties");
        return v;
    };
    // Each entry is its own step: a bad one leaves its property as it was and the next
    // entry is read.
    const char* r = "UserControl_ReadProperties";
    // The steps write the fields directly and not through the setters, so nothing is painted or
    // notified until the caption at the end. An empty bag, as InitProperties passes, gives every
    // property its default.
    RunStep(r, [&] { m_auto_refresh = forms::CBool(rd("AutoRefresh", true)); });
    RunStep(r, [&] { m_gestione_diretta = forms::CBool(rd("GestioneDirettaMouse", false)); });
    RunStep(r, [&] { m_colore_bordo = dbl("ColoreBordo", kBianco); });
    RunStep(r, [&] { m_colore_testo = dbl("ColoreTesto", kBianco); });
    RunStep(r, [&] { m_colore_testo_premuto = dbl("ColoreTestoPremuto", kBianco); });
    RunStep(r, [&] { m_colore_testo_highlight = dbl("ColoreTestoHighLight", kVerdeAcqua); });
    RunStep(r, [&] { m_colore_testo_disabilitato = dbl("ColoreTestoDisabilitato", kGrigio); });
    RunStep(r, [&] { m_colore_sfondo = dbl("ColoreSfondo", kViola); });
    RunStep(r, [&] { m_colore_sfondo_premuto = dbl("ColoreSfondoPremuto", kViola); });
    RunStep(r, [&] { m_colore_sfondo_disabilitato = dbl("ColoreSfondoDisabilitato", kViola); });
    RunStep(r, [&] { m_colore_sfondo_highlight = dbl("ColoreSfondoHighLight", kViola); });
    RunStep(r, [&] { m_gradiente_finale = dbl("ColoreGradienteSfondoFinale", kViola); });
    RunStep(r, [&] { m_gradiente_iniziale = dbl("ColoreGradienteSfondoIniziale", kViola); });
    RunStep(r, [&] { m_gradiente = forms::CBool(rd("UsaGradiente", false)); });
    RunStep(r, [&] { m_altezza = lng("AltezzaInPixel", 17); });
    RunStep(r, [&] { m_larghezza = lng("LarghezzaInPixel", 40); });
    RunStep(r, [&] { m_altezza_bitmap = lng("AltezzaBitmapPulsanteInPixel", 15); });
    RunStep(r, [&] { m_larghezza_bitmap = lng("LarghezzaBitmapPulsanteInPixel", 15); });
    RunStep(r, [&] { m_colonna = lng("NumPulsanteInBitmapDaDestra", 1); });
    RunStep(r, [&] { m_num_stati = int16("NumStatiPulsante", 4); });
    RunStep(r, [&] { m_tipo = lng("TipoPulsante", 0); });
    RunStep(r, [&] { m_gruppo = int16("CodiceGruppo", 0); });
    RunStep(r, [&] { m_tooltip = forms::CStr(rd("Tooltip", std::string())); });
    RunStep(r, [&] { m_stato = lng("Stato", 0); });
    RunStep(r, [&] { m_modo3d = forms::CBool(rd("3D", true)); });
    RunStep(r, [&] { m_bordo = int16("LarghezzaBordoInPixel", 3); });
    RunStep(r, [&] { forms::Control::SetFontSize(forms::CDbl(rd("FontSize", 9.0))); });
    RunStep(r, [&] { m_antialiasing = forms::CBool(rd("AntiAliasing", false)); });
    // Last, through its setter: the width fits the caption in the final font, and this is
    // the first paint of a button made by the program.
    RunStep(r, [&] { SetCaption(forms::CStr(rd("Caption", std::string()))); });
    // SetCaption has just reported a change; clearing it keeps a freshly loaded button from
    // counting as modified.
    ClearChangedProperties();
}

void PulsanteZel2001::WriteProperties(forms::PropertyBag& bag) {
    const char* r = "UserControl_WriteProperties";
    // Unlike reading, all the writes share one step, so an entry that throws also stops those
    // after it.
    RunStep(r, [&] {
        // The last argument is the default and must equal the one ReadProperties uses for the same
        // name, otherwise a value left out of the bag would come back different.
        bag.WriteProperty("AutoRefresh", m_auto_refresh, true);
        bag.WriteProperty("GestioneDirettaMouse", m_gestione_diretta, false);
        bag.WriteProperty("ColoreBordo", m_colore_bordo, kBianco);
        bag.WriteProperty("ColoreTesto", m_colore_testo, kBianco);
        bag.WriteProperty("ColoreTestoPremuto", m_colore_testo_premuto, kBianco);
        // Written with the default it is read with, so every colour comes back as saved.
        bag.WriteProperty("ColoreTestoHighLight", m_colore_testo_highlight, kVerdeAcqua);
        bag.WriteProperty("ColoreTestoDisabilitato", m_colore_testo_disabilitato, kGrigio);
        bag.WriteProperty("ColoreSfondo", m_colore_sfondo, kViola);
        bag.WriteProperty("ColoreSfondoPremuto", m_colore_sfondo_premuto, kViola);
        bag.WriteProperty("ColoreSfondoDisabilitato", m_colore_sfondo_disabilitato, kViola);
        bag.WriteProperty("ColoreSfondoHighLight", m_colore_sfondo_highlight, kViola);
        bag.WriteProperty("ColoreGradienteSfondoFinale", m_gradiente_finale, kViola);
        bag.WriteProperty("ColoreGradienteSfondoIniziale", m_gradiente_iniziale, kViola);
        bag.WriteProperty("UsaGradiente", m_gradiente, false);
        bag.WriteProperty("AltezzaInPixel", std::int64_t{m_altezza}, std::int64_t{17});
        bag.WriteProperty("LarghezzaInPixel", std::int64_t{m_larghezza}, std::int64_t{40});
        bag.WriteProperty("AltezzaBitmapPulsanteInPixel", std::int64_t{m_altezza_bitmap}, std::int64_t{15});
        bag.WriteProperty("LarghezzaBitmapPulsanteInPixel", std::int64_t{m_larghezza_bitmap}, std::int64_t{15});
        bag.WriteProperty("NumPulsanteInBitmapDaDestra", std::int64_t{m_colonna}, std::int64_t{1});
        bag.WriteProperty("NumStatiPulsante", std::int64_t{m_num_stati}, std::int64_t{4});
        bag.WriteProperty("TipoPulsante", std::int64_t{m_tipo}, std::int64_t{0});
        bag.WriteProperty("CodiceGruppo", std::int64_t{m_gruppo}, std::int64_t{0});
        bag.WriteProperty("Tooltip", m_tooltip, std::string());
        bag.WriteProperty("Stato", std::int64_t{m_stato}, std::int64_t{0});
        bag.WriteProperty("3D", m_modo3d, true);
        bag.WriteProperty("LarghezzaBordoInPixel", std::int64_t{m_bordo}, std::int64_t{3});
        // The exact size is saved; FontSize() would round it.
        bag.WriteProperty("FontSize", Font().size, 9.0);
        bag.WriteProperty("AntiAliasing", m_antialiasing, false);
        bag.WriteProperty("Caption", m_caption, std::string());
    });
}

// ---- Pointer -------------------------------------------------------------------------

void PulsanteZel2001::AggiornaPointer() {
    const int wanted = m_stato == 3 ? forms::vbDefault : forms::vbCustom;
    // This runs on every mouse move, so the pointer is set only when it differs.
    if (MousePointer() != wanted) SetMousePointer(wanted);
}

bool PulsanteZel2001::TastoPrimarioGiu() const {
    // The physical button that acts as the left one.
    const int key = forms::win::GetSystemMetrics(forms::win::SM_SWAPBUTTON) ? 2 : 1;
    // The high bit means the button is down now; the other bits are ignored.
    return (forms::win::GetAsyncKeyState(key) & 0x8000) != 0;
}

void PulsanteZel2001::MouseDownEvent(forms::ControlEvent& e) {
    forms::UserControl::MouseDownEvent(e);  // MouseDown first, on every press
    if (m_in_terminazione || !m_gestione_diretta) return;
    RunSteps("UserControl_MouseDown", {
        [&] {
            // A disabled button and the other mouse buttons stop here, after MouseDown has been
            // raised.
            if (m_stato == 3 || e.button != forms::vbLeftButton) return Flow::Exit;
            std::int32_t nuovo;
            // A toggle that is down goes to 1 and not 0, because the pointer is still over it.
            // From 0 or 1 every type goes to 2.
            if (m_stato == 2 && m_tipo == kPulsanteToggle) {
                nuovo = 1;
            } else if (m_stato == 0 || m_stato == 1) {
                nuovo = 2;
            } else {
                return Flow::Exit;  // already pressed: nothing changes, no Click
            }
            // The state changes before Click, so a handler that reads Value sees the new one. It
            // also precedes FineHover, which would otherwise find state 1 and reset it to 0.
            Setstato(nuovo);
            // The pressed button's hover ends here; the next move starts a new one.
            if (nuovo == 2 && m_hover && !FineHover()) return Flow::Exit;
            // AvviaRipetizione raises the first Click itself, so this path must not reach the
            // Click below.
            if (nuovo == 2 && m_tipo == kPulsanteRepeat) return Prosegue(AvviaRipetizione());
            if (Click) Click();
            return Flow::Next;
        },
        [&] { AlzaSeIlRilascioNonArriva(); },
    });
}

bool PulsanteZel2001::RilascioInArrivo() const {
    return TastoPrimarioGiu() && forms::Application::Get().Capture() == this;
}

// Does the work of MouseUpEvent when a Click has swallowed the release. If the release is still to
// come it does nothing and leaves the job to that event. Toggle and latching buttons keep their
// state, since a release would not change it either.
void PulsanteZel2001::AlzaSeIlRilascioNonArriva() {
    if (m_in_terminazione || Released() || RilascioInArrivo()) return;
    if (m_ripetizione) m_ripetizione->SetEnabled(false);
    if (m_stato == 2 && (m_tipo == kPulsantePush || m_tipo == kPulsanteRepeat)) Setstato(0);
}

Avanti PulsanteZel2001::AvviaRipetizione() {
    // Answering true lets the press go on to its last step, where AlzaSeIlRilascioNonArriva finds
    // the mouse button up and sets the state back to 0.
    if (!TastoPrimarioGiu()) return true;  // released already: no click at all
    // The timer is made at the first repeat and reused, so buttons of the other types never have
    // one.
    if (!m_ripetizione) {
        m_ripetizione = Add<forms::Timer>("TmrRipetizione");
        m_ripetizione->Tick = [this] { Ripetizione_Timer(); };
    }
    m_prima_ripetizione = true;
    // Stopped before the interval changes, so a timer left running starts a full 200 ms again.
    // With short handlers the clicks come at about 0, 200, 300 and 400 ms.
    m_ripetizione->SetEnabled(false);
    m_ripetizione->SetInterval(kPrimaRipetizioneMs);
    m_ripetizione->SetEnabled(true);
    Avanti avanti = true;
    // The timer already runs during this Click. Raising it inside m_tenuta lets PuoAgire hold back
    // the ticks that arrive before the handler returns.
    m_tenuta.Agisci([&] { avanti = SollevaEvento(*this, Click); });
    return avanti;
}

void PulsanteZel2001::Ripetizione_Timer() {
    RunSteps("INT_CiclaSuClick", {
        [&] {
            // The repeat ends as soon as the button is no longer pressed or its release can no
            // longer reach it; the latter also lets it up.
            if (m_in_terminazione || m_stato != 2 || !RilascioInArrivo()) {
                m_ripetizione->SetEnabled(false);
                AlzaSeIlRilascioNonArriva();
                return Flow::Exit;
            }
            // A tick refused here is dropped, not saved up, and the timer keeps running. The
            // first-repeat flag is untouched, so the interval stays at 200 ms until a tick gets
            // through.
            if (!m_tenuta.PuoAgire(*this)) return Flow::Exit;
            if (m_prima_ripetizione) {
                m_prima_ripetizione = false;
                m_ripetizione->SetInterval(kRipetizioneMs);
            }
            return Flow::Next;
        },
        [&] {
            m_tenuta.Agisci([&] {
                if (Click) Click();
            });
        },
        [&] { AlzaSeIlRilascioNonArriva(); },
    });
}

void PulsanteZel2001::MouseUpEvent(forms::ControlEvent& e) {
    forms::UserControl::MouseUpEvent(e);  // MouseUp first, on every release
    if (m_in_terminazione) return;
    RunSteps("UserControl_MouseUp", {
        [&] {
            // Stops the repeat on any release of the left button, before the state is looked at,
            // so no tick can click after it.
            if (m_ripetizione && e.button == forms::vbLeftButton) m_ripetizione->SetEnabled(false);
            // Toggle and latching buttons stay down past the release, and an owned button leaves
            // its state to its owner.
            if (m_gestione_diretta && e.button == forms::vbLeftButton && m_stato == 2 &&
                (m_tipo == kPulsantePush || m_tipo == kPulsanteRepeat)) {
                // Normal, not highlighted: the next pointer move highlights it again.
                Setstato(0);
            }
        },
    });
}

// MouseMove is raised from here and not by the base class, because a stand-alone button repeats
// the values that began the hover instead of the current ones.
void PulsanteZel2001::MouseMoveEvent(forms::ControlEvent& e) {
    if (m_in_terminazione) return;
    AggiornaPointer();
    const double x = ToUnitsX(e.pos.x);
    const double y = ToUnitsY(e.pos.y);
    if (!m_gestione_diretta) {
        if (MouseMove) MouseMove(e.button, e.shift, x, y);
        return;
    }
    RunSteps("UserControl_MouseMove", {
        [&] {
            if (m_hover) {
                // The pointer still rests on the button: it stays highlighted, and the owner
                // hears of it with the move that began the hover.
                if (m_stato == 0) Setstato(1);
                if (MouseMove) IgnoraErrori([&] { MouseMove(m_hover_button, m_hover_shift, m_hover_x, m_hover_y); });
                return;
            }
            if (m_stato == 2 || m_stato == 3) {
                // A pressed or disabled button shows no highlight and no tooltip.
                if (MouseMove && IsEnabledInTree()) IgnoraErrori([&] { MouseMove(e.button, e.shift, x, y); });
                return;
            }
            // The values of this first move are kept: later moves of the same hover and FineHover
            // raise MouseMove with them.
            m_hover = true;
            m_hover_button = e.button;
            m_hover_shift = e.shift;
            m_hover_x = x;
            m_hover_y = y;
            if (m_stato == 0) Setstato(1);
            if (!m_tooltip.empty() && !m_tooltip_mostrato) {
                // Set before the call, so that anything run inside MostraToolTip already sees it:
                // a second move does not show the tooltip again, and the destructor knows to hide
                // it.
                m_tooltip_mostrato = true;
                if (!MostraToolTip(m_tooltip)) return;
            }
            if (MouseMove) IgnoraErrori([&] { MouseMove(e.button, e.shift, x, y); });
        },
    });
}

Avanti PulsanteZel2001::FineHover() {
    // Cleared before the handler runs, so a pointer event arriving meanwhile does not end the same
    // hover twice.
    m_hover = false;
    // Only the highlight is undone. On a press the state is already 2 and stays so.
    if (m_stato == 1) Setstato(0);
    if (MouseMove && IsEnabledInTree() && !m_in_terminazione) {
        Avanti avanti = true;
        // The hover's last MouseMove carries its first values, and an error in the handler does
        // not stop the tooltip from being hidden. When the answer is false the method returns
        // without touching the button again.
        IgnoraErrori([&] { avanti = SollevaEvento(*this, MouseMove, m_hover_button, m_hover_shift, m_hover_x, m_hover_y); });
        if (!avanti) return false;
    }
    if (m_tooltip_mostrato) {
        m_tooltip_mostrato = false;
        if (!m_tooltip.empty()) HideToolTip();
    }
    return true;
}

void PulsanteZel2001::HoverEvent(forms::ControlEvent& e) {
    // A leave counts only while a hover runs. A press has already ended it, so leaving a pressed
    // button raises no second MouseMove.
    if (e.type == forms::ControlEvent::Type::MouseLeave && m_hover && !m_in_terminazione) {
        if (RunSteps("UserControl_MouseMove", {[&] { return FineHover(); }}) == Flow::Exit) return;
    }
    forms::UserControl::HoverEvent(e);
}

// The click of a stand-alone button comes with the press; the layer's click after the
// release is not this control's event.
void PulsanteZel2001::ClickEvent(forms::ControlEvent&) {}

// The window layer turns a quick second press into a double click, which this control
// has no use for: the button acts on the first press alone, so a double click on a
// toggle flips it once and a command button runs its action once.
void PulsanteZel2001::DblClickEvent(forms::ControlEvent&) {}

// The flag argument is not used, and the disabled text and gradient colours keep their values.
// Each colour setter repaints while AutoRefresh is on. The font size comes last because its setter
// repaints too, by then with the new font name and weight in place.
void PulsanteZel2001::ImpostaColoriCD(const TipoColoriCD& c, bool) {
    RunSteps(kRoutineColoriCD, {
        [&] { SetColoreSfondo(c.ColorePrincipale); },
        [&] { SetColoreSfondoHighlight(c.ColorePrincipale); },
        [&] { SetColoreSfondoPremuto(c.ColoreSecondario); },
        [&] { SetColoreSfondoDisabilitato(c.ColorePrincipale); },
        [&] { SetColoreTesto(c.ColoreTesto2); },
        [&] { SetColoreTestoHighlight(c.ColoreSecondario); },
        [&] { SetColoreTestoPremuto(c.ColoreTesto2); },
        [&] { SetColoreBordo(c.ColorePrincipale); },
        [&] { SetFontName("VEK"); },  // one of the private fonts
        [&] { SetFontBold(false); },
        [&] { SetFontSize(10); },
    });
}

}  // namespace vek::controls
