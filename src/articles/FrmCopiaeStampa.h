// The hidden window of copy and print: it holds the staging engine "testo" in which a copy
// or a printout is composed, the caption engine "dida" and the picture control
// FXImagePerStampa, and draws the page furniture (page number, page heading, footer line)
// on the printer at the end of every page "testo" prints. It is loaded on first use, never
// shown, and left loaded; the engines keep their last document and page texts between
// requests (they are members of the window, not controls, so an unload keeps them too).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "articles/FXImagePerStampa.h"
#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"
#include "platform/richtext/RichTextEngine.h"

namespace vek {

// The footer line at the foot of every printed page and of every copied text.
inline constexpr const char* kRigaPiePagina =
    "Rozuvodazire Quendar Moravent 2002 - \xC2\xA9 2002 Quendar New Media. Tutti i diritti riservati";

class FrmCopiaeStampa : public forms::Form {
public:
    FrmCopiaeStampa();

    // The one instance of the program (created on first use, not loaded).
    static FrmCopiaeStampa& Instance();
    // Loads it when it is not loaded, and answers it.
    static FrmCopiaeStampa& Caricata();

    richtext::RichTextEngine& testo() { return m_testo; }
    richtext::RichTextEngine& dida() { return m_dida; }
    // Null while the window is not loaded.
    FXImagePerStampa* FXImage() const { return m_fx_image.get(); }
    // A timer the print service uses to run a request it had to put off.
    forms::Timer* TmrStampaRinviata() const { return m_tmr_rinvio.get(); }

    // The page furniture of the page "testo" has just filled, on the program's printer:
    // "Pagina " and `page` + 1 near the top right, the page heading (testo's header text)
    // centred below it, the footer line centred at the foot. The printer's font comes back
    // as it was; a text wider than the page starts at the printable area's left edge.
    void testo_PrintEndPage(std::int16_t page);
    void Testo_PrintThisPage() {}

protected:
    void Design() override;
    void Wire() override;

private:
    richtext::RichTextEngine m_testo;
    richtext::RichTextEngine m_dida;
    std::shared_ptr<FXImagePerStampa> m_fx_image;
    std::shared_ptr<forms::Timer> m_tmr_rinvio;
};

}  // namespace vek
