// A scripted user for the program's message box: records each showing (title, text,
// captions) and clicks the button the test picks, as a user would.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "HeadlessDriver.h"
#include "common/FrmMessaggio.h"
#include "controls/PulsanteZel2001.h"
#include "platform/forms/MessageBox.h"

#include <stdexcept>

namespace vek::test {

struct MostraMessaggioVisto {
    std::string titolo;
    std::string testo;
    std::vector<std::string> pulsanti;
};

// Answers the plain box that tells of a missing picture; true when `modal` was that box.
inline bool RispondiAvvisoPlain(forms::Form& modal) {
    if (auto* plain = dynamic_cast<forms::MessageBoxForm*>(&modal)) {
        plain->Answer(forms::vbOK);
        return true;
    }
    return false;
}

// `scegli` answers the 1-based index of the button to click, or 0 to leave the box alone.
inline testsupport::HeadlessDriver::ScriptedUser CliccaPulsanteMessaggio(
    std::vector<MostraMessaggioVisto>& visti, std::function<int(const MostraMessaggioVisto&)> scegli) {
    return [&visti, scegli](testsupport::HeadlessDriver& driver, forms::Form& modal) {
        if (RispondiAvvisoPlain(modal)) return;
        auto* box = dynamic_cast<FrmMessaggio*>(&modal);
        if (box == nullptr) throw std::runtime_error("unexpected modal form " + modal.Name());
        MostraMessaggioVisto v;
        v.titolo = box->FinestraZEL().TitoloFinestra();
        v.testo = box->LblTestoAvviso().Caption();
        for (int i = 1; i <= box->ToolbarZel().NumPulsanti(); ++i) v.pulsanti.push_back(box->ToolbarZel().Pulsante(i)->Caption());
        visti.push_back(v);
        const int i = scegli(visti.back());
        if (i >= 1) driver.Click(*box->ToolbarZel().Pulsante(i));
    };
}

}  // namespace vek::test
