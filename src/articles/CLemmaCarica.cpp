// Loading an article into a view: the wait window and the hidden view round the parse,
// the search words coloured, the whole text justified, wrapped and shown from the top.
#include "articles/CLemma.h"
#include "articles/VekTextCtrl.h"
#include "common/FailureProtocol.h"
#include "common/FrmAttendere.h"
#include "common/FrmSafeDoEvents.h"
#include "common/MessagePresenter.h"
#include "common/Mod2000.h"
#include "platform/richtext/RichTextEngine.h"
#include "startup/StartupGlobals.h"

namespace vek {

namespace {
bool AttesaAperta() { return FrmAttendere::HasInstance() && FrmAttendere::Instance().IsLoaded(); }
}  // namespace

void CLemma::CaricaLemma(VekTextCtrl& VekText, const std::string&, const std::string& sNomeFileLemma,
                         const std::string& sHiliteString, const std::string&, bool bMergeConFilePrecedente) {
    richtext::RichTextEngine& e = VekText.alltext();
    std::int16_t puntatore = vbDefault;
    const bool attesa_gia_aperta = AttesaAperta();
    RunSteps("CaricaLemma", {
        [&] {
            puntatore = Presenter().MousePointer();
            Presenter().SetMousePointer(vbHourglass);
        },
        [&] {
            FrmSafeDoEvents& pompa = FrmSafeDoEvents::Instance();
            if (pompa.IsLoaded()) pompa.Unload();
        },
        [&] { m_cd = gNumeroCDCorrente; },
        [&] {
            if (!m_genitore) return;
            Attendere(true, m_genitore, 0, false);
            FrmAttendere::Instance().Refresh();
        },
        [&] { VekText.SetVisible(false); },
        // A missing file or a tag without its end are reported by the parse itself.
        [&] { ParseLemma(VekText, sNomeFileLemma, bMergeConFilePrecedente); },
        [&] { DoHilight(e, sHiliteString); },
        [&] {
            e.SetRedrawMode(-1);
            e.SetSelStart(0);
            e.SetSelLength(e.TextLength());
            e.SetSelAlignment(richtext::Alignment::Justify);
            e.SetWordWrap(true);
            e.SetSelStart(0);
            e.SetSelLength(0);
        },
        [&] { VekText.Refresh(); },
        [&] { VekText.ForzaResize(); },
        [&] { VekText.SetVisible(true); },
        [&] {
            // The wait window goes when this load put it up: over the owner, or for the
            // progress bar of a long article loaded without an owner.
            if (m_genitore || (!attesa_gia_aperta && AttesaAperta())) Attendere(false, m_genitore);
        },
        [&] { Presenter().SetMousePointer(puntatore); },
    });
}

}  // namespace vek
