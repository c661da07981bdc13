// Reading a 100,000-cell workbook (10,000 rows by 10 columns, texts and numbers) against
// libgsf reading the same stream alone, and a full-screen paint of that grid against
// drawing the same texts and lines straight through gfx. The loaded grid's memory is
// reported as a counter (heap kilobytes the loaded grid holds). Last, the changes that leave
// a long table's sizes alone.
#include <benchmark/benchmark.h>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-utils.h>

#include <malloc.h>
#include <string>

#include "grid/BiffWriter.h"
#include "grid/LongTable.h"
#include "platform/grid/Grid.h"

namespace {

using namespace vek::grid;
namespace w = vek::grid::testing;

const w::Bytes& Workbook100k() {
    static const w::Bytes bytes = [] {
        w::Book book;
        std::vector<w::Rec> records;
        for (int row = 0; row < 10000; ++row) {
            for (int col = 0; col < 10; ++col) {
                if (col % 2 == 0) {
                    records.push_back(w::Label(row, col, u"voce " + std::u16string(1, static_cast<char16_t>(u'a' + row % 26))));
                } else {
                    records.push_back(w::Number(row, col, 15, row * 1.5 + col));
                }
            }
        }
        book.sheets.push_back(w::Sheet(std::move(records)));
        return w::Compound(w::Stream(book));
    }();
    return bytes;
}

void BM_ReadWorkbook(benchmark::State& state) {
    const auto& bytes = Workbook100k();
    for (auto _ : state) {
        vek::NullReporter reporter;
        auto book = ReadWorkbookBytes(bytes, reporter);
        benchmark::DoNotOptimize(book.sheet.cells.size());
    }
}
BENCHMARK(BM_ReadWorkbook)->Unit(benchmark::kMillisecond);

// The floor: libgsf opening the compound file and reading the workbook stream.
void BM_GsfStreamFloor(benchmark::State& state) {
    const auto& bytes = Workbook100k();
    gsf_init();
    for (auto _ : state) {
        GsfInput* input = gsf_input_memory_new(bytes.data(), static_cast<gsf_off_t>(bytes.size()), FALSE);
        GsfInfile* file = gsf_infile_msole_new(input, nullptr);
        GsfInput* stream = gsf_infile_child_by_name(file, "Workbook");
        std::vector<unsigned char> out(static_cast<std::size_t>(gsf_input_size(stream)));
        gsf_input_read(stream, out.size(), out.data());
        benchmark::DoNotOptimize(out.data());
        g_object_unref(stream);
        g_object_unref(file);
        g_object_unref(input);
    }
}
BENCHMARK(BM_GsfStreamFloor)->Unit(benchmark::kMillisecond);

// Heap in use, in kilobytes.
long HeapKilobytes() { return static_cast<long>(mallinfo2().uordblks / 1024); }

std::shared_ptr<Grid> LoadedGrid(long* added_kb = nullptr) {
    vek::NullReporter reporter;
    const long before = HeapKilobytes();
    auto grid = MakeGrid();
    {
        const auto book = ReadWorkbookBytes(Workbook100k(), reporter);
        grid->Load(book.sheet);
    }
    grid->Change([](GridModel& m) {
        m.ColHeadersShown = false;
        m.RowHeadersShown = false;
    });
    grid->SetBounds(vek::gfx::Rect::FromXYWH(0, 0, 1024, 768));
    if (added_kb != nullptr) *added_kb = HeapKilobytes() - before;
    return grid;
}

void BM_PaintGrid(benchmark::State& state) {
    long added_kb = 0;
    auto grid = LoadedGrid(&added_kb);
    vek::gfx::Bitmap screen(1024, 768);
    vek::gfx::Dc dc(screen);
    for (auto _ : state) {
        dc.SetClip({0, 0, 1024, 768});
        grid->PaintEvent(dc);
    }
    state.counters["loaded_kb"] = static_cast<double>(added_kb);
}
BENCHMARK(BM_PaintGrid)->Unit(benchmark::kMillisecond);

// The floor: the same visible texts and lines drawn straight through gfx.
void BM_PaintFloor(benchmark::State& state) {
    auto grid = LoadedGrid();
    const auto& layout = grid->Layout();
    const auto& model = grid->Model();
    vek::gfx::Bitmap screen(1024, 768);
    vek::gfx::Dc dc(screen);
    vek::gfx::Font font;
    font.size = 8;
    dc.SetFont(font);
    // ColAt and RowAt answer 0 past the last column or row: the screen then shows them all.
    const int last_col = layout.ColAt(1023) == 0 ? model.MaxCols() : layout.ColAt(1023);
    const int last_row = layout.RowAt(767) == 0 ? model.MaxRows() : layout.RowAt(767);
    for (auto _ : state) {
        dc.FillRect({0, 0, 1024, 768}, 0xFFFFFF);
        for (int row = 1; row <= last_row; ++row) {
            for (int col = 1; col <= last_col; ++col) {
                dc.TextOut(layout.ColLeft(col) + 2, layout.RowTop(row) + 1, model.TextAt(col, row), 0);
            }
            dc.Line(0, layout.RowTop(row + 1) - 1, 1024, layout.RowTop(row + 1) - 1, 0xC0C0C0);
        }
        for (int col = 1; col <= last_col; ++col) dc.Line(layout.ColLeft(col + 1) - 1, 0, layout.ColLeft(col + 1) - 1, 768, 0xC0C0C0);
    }
}
BENCHMARK(BM_PaintFloor)->Unit(benchmark::kMillisecond);

// The changes a table view makes to a long table shown, none of which touches its sizes (the
// auto-size turned on and off, the active cell set, a block selected), on 60,000 rows whose
// every height is set: the time tests/grid counts the work of.
void BM_ChangesThatLeaveTheSizesAlone(benchmark::State& state) {
    constexpr int kRows = 60000;
    auto grid = MakeGrid();
    grid->Load(w::LongSheet(kRows));
    grid->SetBounds(vek::gfx::Rect::FromXYWH(0, 0, 400, 300));
    benchmark::DoNotOptimize(grid->Layout().ContentHeight());
    for (auto _ : state) w::ChangesThatLeaveTheSizesAlone(*grid, kRows, kRows);
}
BENCHMARK(BM_ChangesThatLeaveTheSizesAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
