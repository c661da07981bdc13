// The list controls' members by name.
#include "lists/MembriPerNome.h"

#include <memory>

#include "lists/ListaZEL2001.h"
#include "lists/TlistZEL2001.h"
#include "platform/base/VbError.h"

namespace vek::lists {
namespace {

using forms::Variant;

// Publishes the properties and methods of the two list controls under string names, so a caller
// holding only a name and a Variant can read, write or call them. Each RegistraMembri overload
// first runs the template Comuni for the shared names and then adds the rest for its own control.
// Every entry is a lambda that holds the control by reference and forwards to the typed accessor,
// so a write by name has the same effects as a direct one, repaint included. The entries are
// therefore valid only while that control lives at the same address.
std::shared_ptr<forms::PictureBox> Striscia(const Variant& v) {
    if (forms::IsEmpty(v)) return nullptr;
    // An object of another class comes out of the cast as null, so the setter receives no picture
    // box, just as for Empty.
    return std::dynamic_pointer_cast<forms::PictureBox>(forms::CObj(v));
}

// A null picture box reads as a default Variant, so a caller sees "no strip" as an empty value and
// not as an object.
Variant Oggetto(const std::shared_ptr<forms::PictureBox>& p) {
    if (!p) return Variant{};
    return Variant(std::static_pointer_cast<forms::Control>(p));
}

// The members both controls share, by the same names.
template <class C>
void Comuni(C& c) {
    // TipoControllo and hwnd are registered with a getter alone, so no setter stands behind these
    // names.
    c.RegisterProperty("TipoControllo", [&c] { return Variant(c.TipoControllo()); });
    c.RegisterProperty("hwnd", [&c] { return Variant(std::int64_t{c.hWnd()}); });
    c.RegisterProperty(
        "AutoRefresh", [&c] { return Variant(c.AutoRefresh()); },
        [&c](const Variant& v) { c.SetAutoRefresh(forms::CBool(v)); });
    c.RegisterProperty(
        "AbilitaHilightSuMouseMove", [&c] { return Variant(c.AbilitaHilightSuMouseMove()); },
        [&c](const Variant& v) { c.SetAbilitaHilightSuMouseMove(forms::CBool(v)); });
    c.RegisterProperty(
        "MultiSelect", [&c] { return Variant(c.MultiSelect()); },
        [&c](const Variant& v) { c.SetMultiSelect(forms::CBool(v)); });
    // nome, get and set are parameters of this call, so the entries copy the two pointers; c
    // outlives the call and is held by reference.
    auto colore = [&c](const char* nome, std::int32_t (C::*get)() const, void (C::*set)(std::int32_t)) {
        c.RegisterProperty(
            nome, [&c, get] { return Variant(std::int64_t{(c.*get)()}); },
            [&c, set](const Variant& v) { (c.*set)(static_cast<std::int32_t>(forms::CLng(v))); });
    };
    // With AutoRefresh on, each of these writes repaints by itself. A caller that sets several
    // colours in a row can turn AutoRefresh off first and call Refresh once at the end.
    colore("ColoreSfondo", &C::ColoreSfondo, &C::SetColoreSfondo);
    colore("ColoreSfondoPremuto", &C::ColoreSfondoPremuto, &C::SetColoreSfondoPremuto);
    colore("ColoreSfondoHighlight", &C::ColoreSfondoHighlight, &C::SetColoreSfondoHighlight);
    colore("ColoreEvidenziazioneHighLight", &C::ColoreEvidenziazioneHighLight, &C::SetColoreEvidenziazioneHighLight);
    colore("ColoreTesto", &C::ColoreTesto, &C::SetColoreTesto);
    colore("ColoreTestoPremuto", &C::ColoreTestoPremuto, &C::SetColoreTestoPremuto);
    colore("ColoreTestoHighlight", &C::ColoreTestoHighlight, &C::SetColoreTestoHighlight);
    // The cell height and width are not colours; they pass through colore because their accessors
    // have the same std::int32_t signatures.
    colore("AltezzaPulsantiInPixel", &C::AltezzaPulsantiInPixel, &C::SetAltezzaPulsantiInPixel);
    colore("LarghezzaPulsantiInPixel", &C::LarghezzaPulsantiInPixel, &C::SetLarghezzaPulsantiInPixel);
    // Same pattern as colore for the bool accessors, with CBool converting the written value.
    auto flag = [&c](const char* nome, bool (C::*get)() const, void (C::*set)(bool)) {
        c.RegisterProperty(
            nome, [&c, get] { return Variant((c.*get)()); },
            [&c, set](const Variant& v) { (c.*set)(forms::CBool(v)); });
    };
    flag("FontBoldSuTesto", &C::FontBoldSuTesto, &C::SetFontBoldSuTesto);
    flag("FontBoldSuTestoHighlight", &C::FontBoldSuTestoHighlight, &C::SetFontBoldSuTestoHighlight);
    flag("FontBoldSuTestoPremuto", &C::FontBoldSuTestoPremuto, &C::SetFontBoldSuTestoPremuto);
    // Writing Empty hands null to the setter, which detaches the strip.
    c.RegisterProperty(
        "PictureBoxContenentePulsanti", [&c] { return Oggetto(c.PictureBoxContenentePulsanti()); },
        [&c](const Variant& v) { c.SetPictureBoxContenentePulsanti(Striscia(v)); });
    c.RegisterProperty("NumItem", [&c] { return Variant(std::int64_t{c.NumItem()}); },
                       [&c](const Variant& v) { c.SetNumItem(static_cast<std::int32_t>(forms::CLng(v))); });
    c.RegisterMethod("Refresh", [&c](forms::VariantList&) {
        c.Refresh();
        return Variant{};
    });
    c.RegisterMethod("Clear", [&c](forms::VariantList&) {
        c.Clear();
        return Variant{};
    });
}

}  // namespace

void RegistraMembri(ListaZEL2001& c) {
    Comuni(c);
    c.RegisterProperty(
        "PictureBoxContenenteIconeAggiuntive", [&c] { return Oggetto(c.PictureBoxContenenteIconeAggiuntive()); },
        [&c](const Variant& v) { c.SetPictureBoxContenenteIconeAggiuntive(Striscia(v)); });
    c.RegisterProperty(
        "PermettiClickSuStatoDisabilitato", [&c] { return Variant(c.PermettiClickSuStatoDisabilitato()); },
        [&c](const Variant& v) { c.SetPermettiClickSuStatoDisabilitato(forms::CBool(v)); });
    c.RegisterProperty(
        "VirtualMode", [&c] { return Variant(c.VirtualMode()); },
        [&c](const Variant& v) { c.SetVirtualMode(forms::CBool(v)); });
    c.RegisterProperty("ItemCorrente", [&c] { return Variant(std::int64_t{c.ItemCorrente()}); });
}

// The TlistZEL2001 constructor calls this last, with itself as c, so registration happens once for
// each control.
void RegistraMembri(TlistZEL2001& c) {
    Comuni(c);
    c.RegisterProperty(
        "PictureBoxContenentePulsantiScrollbar", [&c] { return Oggetto(c.PictureBoxContenentePulsantiScrollbar()); },
        [&c](const Variant& v) { c.SetPictureBoxContenentePulsantiScrollbar(Striscia(v)); });
    auto posizione = [&c](const char* nome, std::int32_t (TlistZEL2001::*get)() const,
                          void (TlistZEL2001::*set)(std::int32_t)) {
        c.RegisterProperty(
            nome, [&c, get] { return Variant(std::int64_t{(c.*get)()}); },
            [&c, set](const Variant& v) { (c.*set)(static_cast<std::int32_t>(forms::CLng(v))); });
    };
    posizione("PosizioneIconaStatoSottomenuChiuso", &TlistZEL2001::PosizioneIconaStatoSottomenuChiuso,
              &TlistZEL2001::SetPosizioneIconaStatoSottomenuChiuso);
    posizione("PosizioneIconaStatoSottomenuAperto", &TlistZEL2001::PosizioneIconaStatoSottomenuAperto,
              &TlistZEL2001::SetPosizioneIconaStatoSottomenuAperto);
    posizione("PosizioneIconaStatoSottomenuNonEsistente", &TlistZEL2001::PosizioneIconaStatoSottomenuNonEsistente,
              &TlistZEL2001::SetPosizioneIconaStatoSottomenuNonEsistente);
    c.RegisterProperty(
        "ApriOggettoCollegatoAnchePerItemDeiPadri", [&c] { return Variant(c.ApriOggettoCollegatoAnchePerItemDeiPadri()); },
        [&c](const Variant& v) { c.SetApriOggettoCollegatoAnchePerItemDeiPadri(forms::CBool(v)); });
    // No setter here: by name, the selection is moved through the two methods registered below.
    c.RegisterProperty("ItemCorrente", [&c] { return Variant(std::int64_t{c.ItemCorrente()}); });
    // The environments select an atlas's map in the atlases' index by name.
    c.RegisterMethod("SelezionaItemDaItemDataNumerico", [&c](forms::VariantList& args) {
        // This test has to come before args[0] is read; error 450 tells the caller that the
        // argument count is wrong.
        if (args.empty()) throw VbError(450, "TlistZEL2001", "Numero di argomenti errato");
        // The second argument is optional: a call with 42 alone becomes (42, -1), while a call
        // with 0 and 7 passes 7 as the direct index.
        const std::int32_t diretto = args.size() > 1 ? forms::CLng(args[1]) : -1;
        c.SelezionaItemDaItemDataNumerico(forms::CLng(args[0]), diretto);
        return Variant{};
    });
    c.RegisterMethod("SelezionaItemDaItemDataStringa", [&c](forms::VariantList& args) {
        // One argument is required and any further ones are ignored.
        if (args.empty()) throw VbError(450, "TlistZEL2001", "Numero di argomenti errato");
        c.SelezionaItemDaItemDataStringa(forms::CStr(args[0]));
        return Variant{};
    });
}

}  // namespace vek::lists
