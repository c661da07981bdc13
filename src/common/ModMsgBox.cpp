// Message box wrappers.
#include "common/ModMsgBox.h"

#include "common/FailureProtocol.h"
#include "common/MessagePresenter.h"

namespace vek {

// The result starts at 0 and is written only inside the step, so a failure there gives the same 0
// as a box closed without a button. Callers should compare with vbYes, not test for non-zero.
std::int32_t MSGBOX_RichiestaConferma(std::string_view testo, std::string_view titolo) {
    std::int32_t risultato = 0;
    RunStep("MSGBOX_RichiestaConferma", [&] {
        RichiestaMessaggio r;
        r.titolo = titolo;
        r.messaggio = testo;
        r.tipo_msg_box = 4;
        risultato = Presenter().MostraMessaggio(r).value_or(0);
    });
    return risultato;
}

void MSGBOX_Avviso(std::string_view testo) {
    RunStep("MSGBOX_Avviso", [&] {
        RichiestaMessaggio r;
        r.titolo = "AVVISO";
        r.messaggio = testo;
        r.tipo_msg_box = 0;
        Presenter().MostraMessaggio(r);
    });
}

}  // namespace vek
