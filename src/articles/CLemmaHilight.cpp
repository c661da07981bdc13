// The search words coloured in an article, and the scroll that brings a position to the top.
#include "articles/CLemma.h"
#include "articles/VekTextCtrl.h"
#include "common/CErrorHandler.h"
#include "common/FailureProtocol.h"
#include "platform/richtext/OccurrenceFinder.h"
#include "platform/richtext/RichTextEngine.h"

namespace vek {

namespace {

constexpr std::int32_t kCriticErroreHilight = 1;

// Releases the search however the colouring ends.
class RicercaAperta {
public:
    // Reset and Free are paired by this object's lifetime, so an early exit or an exception in
    // DoHilight still frees the search; copying is barred to keep one Free per Reset.
    RicercaAperta() { m_finder.Reset(); }
    ~RicercaAperta() { m_finder.Free(); }
    RicercaAperta(const RicercaAperta&) = delete;
    RicercaAperta& operator=(const RicercaAperta&) = delete;
    richtext::OccurrenceFinder& operator*() { return m_finder; }

private:
    richtext::OccurrenceFinder m_finder;
};

}  // namespace

// Empty search text leaves the view untouched. Otherwise the caller's selection and redraw mode
// come back at the end: after ParseLemma that is caret 0 and mode 0, and CaricaLemma then turns
// redrawing on itself.
void CLemma::DoHilight(richtext::RichTextEngine& ATX_Lemma, const std::string& sHiliteString) {
    if (sHiliteString.empty()) return;
    richtext::RichTextEngine& e = ATX_Lemma;
    RicercaAperta ricerca;
    // These stand in for the view's state if reading it fails and the steps go on.
    int modo = -1;
    int caret = 0;
    int lunghezza = 0;
    bool trovate = false;
    auto ripristina = [&] {
        e.SetSelLength(0);
        e.SetSelStart(caret);
        e.SetSelLength(lunghezza);
        e.SetRedrawMode(modo);
    };
    RunSteps("DoHilight", {
        [&] {
            modo = e.RedrawMode();
            caret = e.SelStart();
            lunghezza = e.SelLength();
        },
        [&] { e.SetRedrawMode(2); },
        [&] { trovate = (*ricerca).Search(sHiliteString, e.Text()); },
        [&] {
            if (trovate) return Flow::Next;
            std::int32_t n = kCriticErroreHilight;
            gErrorHandler.DisplayCritic(n);
            // Exit skips the last step, so the state is restored here too.
            ripristina();
            return Flow::Exit;
        },
        [&] {
            int posizione = 0;
            int n = 0;
            // Colouring leaves the text unchanged, so later offsets stay valid: a match at 40 of
            // length 5 colours characters 40 to 44.
            for (bool ancora = (*ricerca).FirstOffset(posizione, n); ancora;
                 ancora = (*ricerca).NextOffset(posizione, n)) {
                e.SetSelLength(0);
                e.SetSelStart(posizione);
                e.SetSelLength(n);
                e.SetSelColor(gfx::Rgb(255, 0, 0));
            }
        },
        [&] { ripristina(); },
    });
}

// Passing through the end of the text makes the move to NewOffset an upward one, which brings it
// to the top. The redraw mode ends at -1, whatever it was before.
void CLemma::ScrollAtxToOffset(VekTextCtrl& VekText, std::int32_t NewOffset) {
    richtext::RichTextEngine& e = VekText.alltext();
    RunSteps("ScrollAtxToOffset", {
        [&] { e.SetRedrawMode(2); },
        [&] { e.SetSelLength(0); },
        [&] { e.SetSelStart(e.TextLength()); },
        [&] { e.SetSelStart(NewOffset); },
        [&] { e.SetRedrawMode(-1); },
        [&] { VekText.Refresh(); },
    });
}

}  // namespace vek
