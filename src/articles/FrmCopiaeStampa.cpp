// The hidden copy-and-print window and its page furniture.
#include "articles/FrmCopiaeStampa.h"

#include <cmath>
#include <string>

#include "common/FailureProtocol.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/Printer.h"

namespace vek {

namespace {

// Hosts the engines and the picture control used to copy and print, and draws the fixed texts
// around each printed page. The constructor ties the page events to the window, so they work from
// creation on and Wire has nothing to add. The picture control and the timer come from Design,
// which is why callers that need them go through Caricata. At the end of a page the handler saves
// the printer's font, draws number, heading and footer, and puts the font back.
constexpr int kDesignWidthTwips = 4755;
constexpr int kDesignHeightTwips = 3900;

constexpr double kTopNumeroPagina = 100;
constexpr double kScostamentoNumeroPagina = 3000;
constexpr double kTopIntestazione = 400;
constexpr double kScostamentoIntestazione = 500;
constexpr double kMargineInferiorePiePagina = 1000;

// The printer's whole font, kept across the furniture of a page.
struct StatoFont {
    std::string name;
    double size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    static StatoFont Di(forms::Printer& p) {
        return {p.FontName(), p.FontSize(), p.FontBold(), p.FontItalic(), p.FontUnderline()};
    }
    void RipristinaIn(forms::Printer& p) const {
        p.SetFontName(name);
        p.SetFontSize(size);
        p.SetFontBold(bold);
        p.SetFontItalic(italic);
        p.SetFontUnderline(underline);
    }
};

// Name and underline are left alone, so the furniture keeps the typeface the printer has at that
// moment.
void ImpostaFont(forms::Printer& p, double size, bool bold, bool italic) {
    p.SetFontSize(size);
    p.SetFontBold(bold);
    p.SetFontItalic(italic);
}

}  // namespace

FrmCopiaeStampa::FrmCopiaeStampa() : forms::Form("FrmCopiaeStampa") {
    SetName("FrmCopiaeStampa");
    m_testo.PrintEndPage = [this](int page) { testo_PrintEndPage(static_cast<std::int16_t>(page)); };
    m_testo.PrintThisPage = [this] { Testo_PrintThisPage(); };
}

FrmCopiaeStampa& FrmCopiaeStampa::Instance() { return forms::DefaultInstance<FrmCopiaeStampa>::Get(); }

FrmCopiaeStampa& FrmCopiaeStampa::Caricata() {
    FrmCopiaeStampa& form = Instance();
    if (!form.IsLoaded()) form.Load();
    return form;
}

void FrmCopiaeStampa::Design() {
    SetBorderStyle(0);
    SetVisible(false);
    SetShowInTaskbar(false);
    Move(Left(), Top(), kDesignWidthTwips, kDesignHeightTwips);
    m_fx_image = Add<FXImagePerStampa>("FXImagePerStampa");
    m_tmr_rinvio = Add<forms::Timer>("TmrStampaRinviata");
    m_tmr_rinvio->SetEnabled(false);
}

void FrmCopiaeStampa::Wire() {}

void FrmCopiaeStampa::testo_PrintEndPage(std::int16_t page) {
    forms::Printer& p = forms::GetPrinter();
    StatoFont prima;
    const std::string intestazione = m_testo.HeaderText(0);
    RunSteps("testo_PrintEndPage", {
        [&] { prima = StatoFont::Di(p); },
        [&] {
            ImpostaFont(p, 8, false, false);
            p.Print("");
        },
        [&] {
            p.SetCurrentY(kTopNumeroPagina);
            // On a page 11000 wide this is 5500 + 3000 = 8500; page 0 is printed as "Pagina 1".
            p.SetCurrentX(p.Width() / 2 + kScostamentoNumeroPagina);
            p.Print("Pagina " + std::to_string(static_cast<int>(page) + 1));
        },
        [&] {
            ImpostaFont(p, 10, true, false);
            p.SetCurrentY(kTopIntestazione);
            // TextWidth measures in the current font, so the font is set first. With a width of
            // 11000, a heading of 3000 starts at 4000 - 500 = 3500; one of 10500 would start at
            // -250 and is held at 0.
            p.SetCurrentX(std::max(0.0, (p.Width() - p.TextWidth(intestazione)) / 2 - kScostamentoIntestazione));
            p.Print(intestazione);
        },
        [&] {
            ImpostaFont(p, 8, true, true);
            p.SetCurrentX(std::max(0.0, (p.Width() - p.TextWidth(kRigaPiePagina)) / 2));
            // A height of 16000 and a line of 200 put the footer at 14800.
            p.SetCurrentY(p.Height() - p.TextHeight(kRigaPiePagina) - kMargineInferiorePiePagina);
            p.Print(kRigaPiePagina);
        },
        [&] { prima.RipristinaIn(p); },
    });
}

}  // namespace vek
