// Load, lay out and paint one screen of a 200 KB article body.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/gfx/Gfx.h"
#include "platform/richtext/RichTextEngine.h"

namespace {

using vek::richtext::RichTextEngine;

// Engine units per pixel: positions, sizes and widths handed to the engine are pixels times this,
// so 640 pixels become 9600, while the bitmap is sized in plain pixels.
constexpr int kTpp = 15;

// An article body as the discs hold them: a header, tags as text, bold and italic runs,
// accented letters as \'hh, links' colour runs, paragraphs of a few hundred characters.
const std::string& ArticleBody() {
    // Built on the first call and shared after that, so no benchmark that has already fetched the
    // body pays for building it again.
    static const std::string body = [] {
        std::string rtf =
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}{\\f2\\froman Symbol;}"
            "{\\f5\\fnil Wingdings;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\plain\\fs24 {\\f0 \\i0 ";
        int n = 0;
        // The size is tested before each paragraph is added, so the body ends slightly above
        // 204,800 bytes and on a whole paragraph.
        while (rtf.size() < 200 * 1024) {
            if (n % 12 == 0)
                rtf += "@1x000123" + std::to_string(100000 + n) + "000#a#b#c#Capitolo " + std::to_string(n) + "@-1\\par ";
            rtf += "\\pard\\qj Nel {\\b Rinascimento} la citt\\'e0 di {\\i Firenze} divenne il centro di una vita "
                   "culturale senza eguali: pittori, scultori e architetti lavorarono per le grandi famiglie "
                   "(@x2L#301456000000000#Medici@-2) e per la Chiesa, e le botteghe formarono generazioni di "
                   "allievi. La prospettiva diede alla pittura una profondit\\'e0 nuova, e l'antichit\\'e0 "
                   "classica fu studiata come modello di armonia {\\cf2 e di misura} \\endash  n. " +
                   std::to_string(n) + ".\\par ";
            ++n;
        }
        // Closes the two groups still open from the header: the one started before \f0 and the
        // document itself.
        return rtf + "}}";
    }();
    return body;
}

constexpr int kScreenW = 640, kScreenH = 480;

// The engine is reused between calls, so the old document is cleared first. The text wraps at 620
// pixels (9300 units), 20 less than the box.
void LoadLayoutPaint(RichTextEngine& e, vek::gfx::Dc& dc) {
    e.Clear();
    e.SetFText(ArticleBody());
    e.Move(0, 0, kScreenW * kTpp, kScreenH * kTpp);
    e.SetFormattingWidth((kScreenW - 20) * kTpp);
    e.SetWordWrap(true);
    e.ApplyFormattingWidth();
    e.Paint(dc);
}

void BM_Load(benchmark::State& state) {
    RichTextEngine e;
    for (auto _ : state) {
        e.Clear();
        e.SetFText(ArticleBody());
        benchmark::DoNotOptimize(e.TextLength());
    }
    // Read after the loop, so the figure describes the document left by the last load.
    state.counters["doc_MB"] = e.MemoryBytes() / 1e6;
    state.counters["chars"] = e.TextLength();
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_Layout(benchmark::State& state) {
    RichTextEngine e;
    e.SetFText(ArticleBody());
    e.Move(0, 0, kScreenW * kTpp, kScreenH * kTpp);
    int width = kScreenW - 20;
    for (auto _ : state) {
        // Starting from 620, the passes alternate between 619 and 620 pixels (9285 and 9300
        // units), so none repeats the width of the pass before it.
        width = width == kScreenW - 20 ? kScreenW - 21 : kScreenW - 20;  // a new width each time
        e.SetFormattingWidth(width * kTpp);
        e.ApplyFormattingWidth();
        benchmark::DoNotOptimize(e.DocumentHeight());
    }
    state.counters["height_px"] = e.DocumentHeight() / kTpp;
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond);

void BM_PaintScreen(benchmark::State& state) {
    RichTextEngine e;
    e.SetFText(ArticleBody());
    e.Move(0, 0, kScreenW * kTpp, kScreenH * kTpp);
    e.SetFormattingWidth((kScreenW - 20) * kTpp);
    vek::gfx::Bitmap screen(kScreenW, kScreenH);
    vek::gfx::Dc dc(screen);
    // Scrolled to the middle of the document once, outside the loop, so that only the painting is
    // timed.
    e.SetScrollTop(e.DocumentHeight() / 2);
    for (auto _ : state) e.Paint(dc);
}
BENCHMARK(BM_PaintScreen)->Unit(benchmark::kMillisecond);

void BM_LoadLayoutPaint(benchmark::State& state) {
    RichTextEngine e;
    vek::gfx::Bitmap screen(kScreenW, kScreenH);
    vek::gfx::Dc dc(screen);
    LoadLayoutPaint(e, dc);  // warms the font caches, as a running program has them
    for (auto _ : state) LoadLayoutPaint(e, dc);
    state.counters["doc_MB"] = e.MemoryBytes() / 1e6;
}
BENCHMARK(BM_LoadLayoutPaint)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The tag interpreter's walk over a loaded body: find each tag, delete it, write its text
// and format it, as a whole article parse does.
void BM_TagWalk(benchmark::State& state) {
    int tags = 0;
    for (auto _ : state) {
        // The walk rewrites the document, so each iteration needs a fresh engine and body; that
        // load is part of the measured time.
        RichTextEngine e;
        e.SetFText(ArticleBody());
        e.SetSelStart(0);
        tags = 0;
        for (int p; (p = e.find_phrase("@")) >= 0;) {
            e.SetSelStart(p + 2);
            e.SetSelLength(1);
            std::string type = e.SelText();
            if (type != "1" && type != "2") continue;
            int close = e.find_phrase("@-" + type);
            if (close < 0) break;
            e.SetSelStart(p);
            // The text between the markers plus three characters for the opening and three for the
            // closing one. For @x2L#301456000000000#Medici@-2 with p at 0, close is 27 and the
            // length 24 + 6 = 30, the whole tag.
            e.SetSelLength(close - (p + 3) + 6);
            e.SetSelText("");
            e.SetSelText("Link");
            // Keeps the link number within 1 to 999: 998 gives 999, and 999 wraps to 1.
            e.SetSelLink(e.NextFreeLink() % 999 + 1);
            e.SetSelColor(vek::gfx::Rgb(0, 0, 255));
            e.SetSelUnderline(1);
            // Steps over the four letters of "Link", so the walk goes on after the replacement.
            e.SetSelStart(p + 4);
            ++tags;
        }
    }
    state.counters["tags"] = tags;
}
BENCHMARK(BM_TagWalk)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
