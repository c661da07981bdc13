// The program's own modal message box: a window of 400 x 300 pixels in a frame with a
// title, a background picture, the text in the middle and a row of drawn buttons along the
// bottom, all in the current disc's colours. Callers set the title, the text and the button
// set, show it modally and read the code of the button pressed, in the codes of the system
// message box (vbOK ... vbNo). One shared instance; it unloads itself 250 ms after a press,
// so each showing builds the window afresh from the stored properties.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "controls/ToolbarZel2001.h"
#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/Shape.h"
#include "platform/forms/Timer.h"
#include "windows/FinestraZEL2001.h"

namespace vek {

class FrmMessaggio final : public forms::QuestionForm {
public:
    FrmMessaggio();

    // The one instance of the program (created on first use, not loaded).
    static FrmMessaggio& Instance();

    // Captions for the next showing only, in place of the set's own.
    void TestoPulsanti(const std::string& testo1, const std::string& testo2, const std::string& testo3);
    // The code of the button pressed in the last showing; 0 when that showing was closed
    // without a press.
    std::int32_t Result() const { return m_result; }
    // An empty text stores the standard error text; an empty title the product title.
    void SetMessaggio(const std::string& text);
    const std::string& Messaggio() const { return m_messaggio; }
    void SetTitolo(const std::string& text);
    const std::string& Titolo() const { return m_titolo; }
    // The button set, 0 to 4 (see the table in the .cpp); any other value shows the "Ok" set.
    void SetTipoMsgBox(std::int32_t tipo) { m_tipo = tipo; }
    std::int32_t TipoMsgBox() const { return m_tipo; }
    // Once set, every later showing is made topmost.
    void SetSempreInPrimoPiano(bool on) { m_sempre_in_primo_piano = on; }

    // Shows the box modally with no owner; the code of the button pressed, or nothing when
    // the box was closed without one.
    std::optional<std::int32_t> Mostra();

    std::int16_t NumeroPulsanti() const { return m_numero_pulsanti; }
    const std::array<std::string, 3>& TestiPulsanti() const { return m_testi; }
    const std::array<std::int32_t, 3>& RisultatiPulsanti() const { return m_risultati; }

    FinestraZEL2001& FinestraZEL() { return *m_frame; }
    controls::ToolbarZel2001& ToolbarZel() { return *m_toolbar; }
    forms::Label& LblTestoAvviso() { return *m_label; }
    forms::Image& ImgPicSfondo() { return *m_picture; }
    forms::Timer& TmrControlloPerUnloadAvvenuto() { return *m_timer; }

    // The press of button `index` (1 to 3), as the toolbar raises it.
    void ToolbarZel_ButtonClick(int index);

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();
    void Form_Resize();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Unload();
    void TmrControlloPerUnloadAvvenuto_Timer();
    void FinestraZEL_ClickPulsante();

    std::string m_messaggio;
    std::string m_titolo;
    std::int32_t m_tipo = 0;
    bool m_sempre_in_primo_piano = false;
    std::int32_t m_result = 0;
    std::int16_t m_numero_pulsanti = 0;
    std::array<std::string, 3> m_testi;
    std::array<std::int32_t, 3> m_risultati{};
    bool m_testi_impostati = false;

    std::shared_ptr<FinestraZEL2001> m_frame;
    std::shared_ptr<forms::Shape> m_shape;
    std::shared_ptr<forms::Image> m_picture;
    std::shared_ptr<forms::Label> m_label;
    std::shared_ptr<controls::ToolbarZel2001> m_toolbar;
    std::shared_ptr<forms::Timer> m_timer;
};

}  // namespace vek
