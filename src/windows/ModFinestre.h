// The window manager: opens a content window by window type and configures its frame
// (titles, title-bar buttons, bars, rights, margins, geometry), dispatches the frame's
// close and maximise buttons, maximises and restores windows under the main window's menu
// bar, remembers where the article and media windows were left, and offers the small
// services every window uses: the loaded-window test, centring, safe focus, the standard
// set-up of list, tree, text and media controls, and the one shared tooltip.
//
// Every content window is a borderless form holding a FinestraZEL2001 named
// "FinestraZEL"; inner controls (VekText, TlistZEL, MediaZEL, PulsanteZelVaiAlLemma...)
// are reached by name, so a missing one is reported as a failure of the operation.
// Geometry in twips. One thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/Avanti.h"
#include "common/ColoriCD.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "windows/GeometriaFinestra.h"
#include "windows/GeometriaListaETesto.h"

namespace vek {

class FinestraZEL2001;
class SplitterZEL2001;

// ---- Default rectangles and the atlases' structure window ----------------------------

extern PosizioneFinestra gPosizioneFinestraLemma;
extern PosizioneFinestra gPosizioneFinestraStrutturaLemma;
extern PosizioneFinestra gPosizioneFinestraMedia;
// The structure window's last rectangle (recorded, read by nobody yet).
extern PosizioneFinestra gPosizioneFinestraStruttura;
// The second structure window, used by the atlases; made by FINESTRE_InizializzaFinestreePosizioni.
extern std::shared_ptr<forms::Form> gFrmStrutturaAtlanti;

// The windows a window opened for itself close with it: the windows it owns (an atlas's
// index, search, map's text card and media, legend) and the windows those own in turn (the
// text card's media). Left on the screen they would offer what works only with their window
// behind them. An article of its own (not a text card) opened from the window stays. The
// atlas windows call it whenever they close, however they close.
void ChiudiFinestreProprie(const forms::Form& finestra);

// ---- Services the window manager needs from other parts of the program ---------------

// Paints a control in a disc's colours (the flag picks the text controls' background): a
// frame by the frame rule and then its toolbar, any other control by the program's
// painter. SetPittoreColori replaces both (null restores them).
using PittoreColori = std::function<void(forms::Control&, const TipoColoriCD&, bool)>;
void SetPittoreColori(PittoreColori painter);
void ImpostaColoriControllo(forms::Control& control, const TipoColoriCD& colori, bool flag);

// Queues a window for unloading after the current event. Until the program's queue is
// installed the window is disabled and unloaded from the event queue.
using CodaScaricamento = std::function<void(forms::Form&)>;
void SetCodaScaricamento(CodaScaricamento queue);

// The window frame of a content window; VbError 438 when it has none.
FinestraZEL2001& CorniceDi(forms::Form& form);

// ---- Opening a window by window type --------------------------------------------------

// Opens `frm` as a window of `tipo` and `sottotipo`. `controllo` must be -1; any other
// value is reported through the failure protocol and nothing is opened. A null
// `proprietaria` becomes the main window. `contenitore` is the frame hosting a structure
// window (types 5 and 6), or null. -1 in the rectangle asks for the type's default.
// Answers whether the caller may go on: false when the window, shown (`mostra`), is gone
// again, closed by its first activation or by the pass of the loop that shows the
// consultation windows (types 13, 19, 20, 24) after their pending messages, or when that
// pass began the program's end. The caller then returns at once and touches nothing of the
// window.
Avanti ApriFinestra(forms::Form& frm, std::int32_t tipo, double controllo, forms::Form*& proprietaria,
                    FinestraZEL2001* contenitore, std::int32_t sottotipo, bool mostra, std::int32_t left,
                    std::int32_t top, std::int32_t width, std::int32_t height);

// The first loaded window whose frame has this type and, unless `sottotipo` is 1, this
// sub-type; null when none.
forms::Form* FormApertaDaTipoFinestra(std::int32_t tipo, std::int32_t sottotipo);

// Nothing when Left or Top is -1; a move keeping the size when Width or Height is -1.
void DimensionaFinestra(forms::Form& form, std::int32_t left, std::int32_t top, std::int32_t width,
                        std::int32_t height);

// ---- Window rules -----------------------------------------------------------------------

void FINESTRE_InizializzaFinestreePosizioni();
std::int32_t DaTipoFinestraATipoAmbiente(std::int32_t tipo);
// A press of a title-bar button: its close or maximise rule, then the window's rectangle
// remembered. A close may run a pass of the loop (the medium's stop): false when what it ran
// unloaded the window or began the program's end; the caller then touches nothing of it.
Avanti PremutoPulsanteInFinestra(forms::Form& form, std::int32_t tipo, std::int32_t sottotipo, std::int16_t index);
// The same for a press on the form's own frame, by that frame's type and sub-type.
Avanti PremutoPulsanteDellaCornice(forms::Form& form, std::int16_t index);
void MassimizzaFinestra(forms::Form& form, std::int32_t tipo, std::int32_t sottotipo);
void NormalizzaFinestra(forms::Form& form, std::int32_t tipo, std::int32_t sottotipo);
void SalvaUltimaPosizioneeDimensioneDellaFinestra(forms::Form& form, std::int32_t tipo, std::int32_t sottotipo);
// The frame's maximise and restore go to the window rules above, as steps of the window.
void CollegaMassimizzaENormalizza(forms::Form& form, FinestraZEL2001& cornice);
// Wires a content window to its frame the standard way: the frame fills the window, its
// buttons, maximise and restore go to the window rules above, and it shows the window's
// activation. `cornice` answers the frame while the window holds one (null otherwise).
void CollegaCorniceFinestra(forms::Form& form, std::function<FinestraZEL2001*()> cornice);
// Places a list above a text pane and the drag bar between them as `l` says: a window too
// small for them lays out what it can (a failed move of the list or the text is passed
// over); the bar goes in the gap above the text pane, visible, within its limits.
void DisponiListaETesto(forms::Control& lista, forms::Control& testo, SplitterZEL2001& splitter,
                        const LayoutListaETesto& l, std::int32_t pixel);
// A content window's deactivation: its frame is drawn as not active, unless another program
// took the focus (no window of ours is active) or the message pump's own window did.
void DisattivaCornice(FinestraZEL2001* cornice);

// ---- Form services ----------------------------------------------------------------------

// Members are set by name on the given controls (lists, tree lists, text and media views).
void InizializzaListaZEL2002(forms::Control& lista, bool permetti_click_su_disabilitato);
void InizializzaTlistZel2002(forms::Control& tlist, std::int32_t tipo_finestra);
void InizializzaText(forms::Control& text, bool sfondo);
void InizializzaMedia(forms::Control& media);

// Whether that very form is among the loaded forms; never loads it.
bool IsFinestraLoaded(const forms::Form* form);
// Centres the form on the screen, size unchanged.
void Centrami(forms::Form& form);
void CentraControlInControl(forms::Control& container, forms::Control& control);
// Gives the focus; every failure is ignored.
void SettaIlFocus(forms::Control& control);
void SettaIlFocusSullaStruttura(std::int32_t tipo_finestra);
// Linux has no portable way to find another program's top-level window: always 0, so
// callers must not wait for one without a limit.
std::int32_t InstanceToWnd(std::int32_t process_id);

// Shows the shared tooltip window with `text` (trimmed) in the normal colours, its left at
// the pointer (moved left to end at the screen's right edge) and its top 25 pixels below
// it, without taking the activation. The same text already on screen is only brought up
// again, without moving.
// The tip is painted by a pass of the loop: the answer says whether the caller may go on.
Avanti MostraToolTip(const std::string& text);
// Hides the shared tooltip window (it stays loaded).
void HideToolTip();

}  // namespace vek
