// What the windows with a list of a table's rows above a text pane share (the dictionary and
// the chronology): the list, the drag bar and the text pane as the designer places them; the
// table, read from its database at the window's first activation and shown in the list in
// virtual mode, closed when the window unloads; and the drop of the drag bar, which gives the
// text pane its new height.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "common/FailureProtocol.h"
#include "platform/forms/Form.h"
#include "windows/GeometriaFinestra.h"

namespace vek {

namespace forms {
class TextBox;
}
namespace lists {
class ListaZEL2001;
}
namespace jet {
class Database;
class Recordset;
}  // namespace jet

class FinestraZEL2001;
class SplitterZEL2001;
class VekTextCtrl;

// The list, the horizontal drag bar and the text pane, added to the frame one under the other
// as the designer placed them: the list at `lista`, the bar 20 twips under it and 30 high,
// the text pane `altezza_testo` high right under the bar, all as wide as the list.
struct ControlliListaETesto {
    std::shared_ptr<lists::ListaZEL2001> lista;
    std::shared_ptr<SplitterZEL2001> splitter;
    std::shared_ptr<VekTextCtrl> testo;
};
ControlliListaETesto AggiungiListaETesto(FinestraZEL2001& cornice, const RettangoloTwips& lista,
                                         std::int32_t altezza_testo);

class TabellaDellaLista {
public:
    using ApriTabella = std::function<std::unique_ptr<jet::Recordset>(jet::Database&)>;

    TabellaDellaLista();
    ~TabellaDellaLista();

    // The table's rows, while the table is open (null otherwise).
    jet::Recordset* Righe() const { return m_rs.get(); }

    // Opens `nome_file`, read only, and its table with `apri`, and shows the table in the
    // list from its first row, which shows that row's text. A missing or damaged file is told
    // to the user by the opening; the table is then asked of no database and that fails under
    // `routine`. When `apri` gives no table the list is left as it is. `casella`, when given,
    // is the box the list writes the chosen row into. Showing the first row's text runs the
    // loop: the answer says whether the caller may go on.
    Avanti Apri(std::string_view routine, std::string_view nome_file, const ApriTabella& apri,
                lists::ListaZEL2001& lista, const std::shared_ptr<forms::TextBox>& casella = nullptr);
    // Closes the table and its database, the list out of virtual mode first. Closing what
    // never opened, or is closed already, is no failure.
    void Chiudi(lists::ListaZEL2001* lista);

private:
    std::unique_ptr<jet::Database> m_db;
    std::unique_ptr<jet::Recordset> m_rs;
};

// The window's activation: it becomes the active window; at its first activation only
// `alla_prima` runs, `aperta` set first (the table is opened then: the wait window, the
// message pump and an error report activate the window again meanwhile, and a failed opening
// asked again at each of them would never end); then its frame, if any, shows the focus.
// The window clears `aperta` when it unloads.
void AttivaListaETesto(forms::Form& form, bool& aperta, std::initializer_list<Step> alla_prima,
                       const std::function<FinestraZEL2001*()>& cornice);

// The drag bar dropped at `NewPosY` (twips from the window's top): the text pane takes its
// new height and `ridisponi` lays the window out again, as steps of the window.
void SpostaSplitterListaETesto(const forms::Form& form, forms::Control& testo, std::int32_t NewPosY,
                               const std::function<void()>& ridisponi);

}  // namespace vek
