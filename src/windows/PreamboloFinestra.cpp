/*
 * Applies a window's settings in two steps, the form's own properties and then a newly added
 * frame, calling the setter of an optional field only when it holds a value.
 */
#include "windows/PreamboloFinestra.h"

#include "platform/forms/Form.h"

namespace vek {

void ImpostaFormDellaFinestra(forms::Form& form, const PreamboloFinestra& p) {
    form.SetBorderStyle(0);
    form.SetShowInTaskbar(false);
    if (p.control_box) form.SetControlBox(*p.control_box);
    if (p.key_preview) form.SetKeyPreview(*p.key_preview);
    if (p.caption) form.SetCaption(*p.caption);
    if (p.back_color) form.SetBackColor(*p.back_color);
    if (p.enabled) form.SetEnabled(*p.enabled);
    if (p.form) {
        const RettangoloForm& r = *p.form;
        // A missing coordinate falls back to the form's current one: with left empty and top 300,
        // only the vertical place changes. Width and height have no such fallback, so a 0 left in
        // them is passed on.
        form.Move(r.left.value_or(form.Left()), r.top.value_or(form.Top()), r.width, r.height);
    }
}

std::shared_ptr<FinestraZEL2001> AggiungiCornice(forms::Form& form, const PreamboloFinestra& p) {
    auto finestra = form.Add<FinestraZEL2001>("FinestraZEL");
    if (p.cornice) finestra->Move(p.cornice->left, p.cornice->top, p.cornice->width, p.cornice->height);
    if (p.tipo) finestra->SetTipoFinestra(*p.tipo);
    if (p.sottotipo) finestra->SetSottoTipoFinestra(*p.sottotipo);
    if (p.titolo) finestra->SetTitoloFinestra(*p.titolo);
    if (p.titolo_bacchettone) finestra->SetTitoloBacchettone(*p.titolo_bacchettone);
    if (p.colore_testo_bacchettone) {
        finestra->SetColoreTestoBacchettoneFocus(*p.colore_testo_bacchettone);
        finestra->SetColoreTestoBacchettoneNoFocus(*p.colore_testo_bacchettone);
    }
    return finestra;
}

std::shared_ptr<FinestraZEL2001> ApplicaPreamboloFinestra(forms::Form& form, const PreamboloFinestra& p) {
    // The form goes first, so its rectangle and settings are already applied when the frame is
    // added to it.
    ImpostaFormDellaFinestra(form, p);
    return AggiungiCornice(form, p);
}

}  // namespace vek
