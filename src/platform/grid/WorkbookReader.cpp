// Opens the OLE2 compound file with libgsf and hands the workbook stream to the BIFF
// reader.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

#include "platform/grid/Workbook.h"
#include "platform/grid/detail/BiffReader.h"

namespace vek::grid {

namespace {

constexpr std::array<unsigned char, 8> kCompoundSignature{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Owns one GObject reference.
template <typename T>
struct Owned {
    // May be null after a failed open or lookup; whoever fills it later hands over the reference.
    T* p = nullptr;
    explicit Owned(T* object) : p(object) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() {
        if (p != nullptr) g_object_unref(p);
    }
};

Workbook NotAWorkbook(Numbering numbering) {
    Workbook book{ReadResult::NotAWorkbook, {}};
    book.sheet.numbering = numbering;
    return book;
}

// Both entry points end here. The input must pass the signature, container, stream and size checks
// in turn before the BIFF reader sees a byte; the numbering is set first, so even a failed result
// carries it.
Workbook ReadFromInput(GsfInput* input, Reporter& reporter, Numbering numbering) {
    Workbook book;
    book.sheet.numbering = numbering;
    std::array<unsigned char, 8> head{};
    // The size is checked first, so an input shorter than eight bytes is turned away without a
    // read.
    if (gsf_input_size(input) < static_cast<gsf_off_t>(head.size()) ||
        gsf_input_read(input, head.size(), head.data()) == nullptr || head != kCompoundSignature) {
        book.result = ReadResult::NotAWorkbook;
        return book;
    }
    // The signature check moved the position on by eight bytes.
    gsf_input_seek(input, 0, G_SEEK_SET);
    GError* error = nullptr;
    Owned<GsfInfile> container(gsf_infile_msole_new(input, &error));
    if (container.p == nullptr) {
        if (error != nullptr) g_error_free(error);
        reporter.Corruption(0, "the compound file cannot be opened");
        book.result = ReadResult::Unreadable;
        return book;
    }
    // The BIFF8 name is tried first, so a file holding both streams is read from "Workbook".
    Owned<GsfInput> stream(gsf_infile_child_by_name(container.p, "Workbook"));
    if (stream.p == nullptr) stream.p = gsf_infile_child_by_name(container.p, "Book");
    // A compound file of another kind, such as a Word document, ends here and nothing is reported.
    if (stream.p == nullptr) {
        book.result = ReadResult::NotAWorkbook;
        return book;
    }
    const gsf_off_t size = gsf_input_size(stream.p);
    // Checked before the allocation, so a huge stated size costs no memory.
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxStreamBytes) {
        reporter.Corruption(0, "the workbook stream is too large");
        book.result = ReadResult::Unreadable;
        return book;
    }
    // Every byte is written by the read, so the buffer is not cleared first.
    const auto length = static_cast<std::size_t>(size);
    const auto bytes = std::make_unique_for_overwrite<unsigned char[]>(std::max<std::size_t>(length, 1));
    // An empty stream skips the read and reaches the BIFF reader as an empty span.
    if (length > 0 && gsf_input_read(stream.p, length, bytes.get()) == nullptr) {
        reporter.Corruption(0, "the workbook stream cannot be read");
        book.result = ReadResult::Unreadable;
        return book;
    }
    book.result = detail::ReadBiffStream({bytes.get(), length}, book.sheet, reporter);
    return book;
}

void InitOnce() {
    static std::once_flag once;
    // Threads arriving together wait here until the one running gsf_init has finished.
    std::call_once(once, [] { gsf_init(); });
}

}  // namespace

Workbook ReadWorkbookBytes(std::span<const unsigned char> bytes, Reporter& reporter, Numbering numbering) {
    InitOnce();
    // Turns away other bytes before any libgsf object is made; ReadFromInput checks again because
    // the file route arrives there unchecked.
    if (bytes.size() < kCompoundSignature.size() ||
        !std::equal(kCompoundSignature.begin(), kCompoundSignature.end(), bytes.begin())) {
        return NotAWorkbook(numbering);
    }
    // FALSE leaves the bytes with the caller: libgsf reads them in place and does not free them,
    // so they must stay alive for the whole call.
    Owned<GsfInput> input(gsf_input_memory_new(bytes.data(), static_cast<gsf_off_t>(bytes.size()), FALSE));
    return ReadFromInput(input.p, reporter, numbering);
}

Workbook ReadWorkbookFile(const std::string& path, Reporter& reporter, Numbering numbering) {
    InitOnce();
    GError* error = nullptr;
    Owned<GsfInput> input(gsf_input_stdio_new(path.c_str(), &error));
    // A path that cannot be opened answers NotAWorkbook, not Unreadable, and the reporter hears
    // nothing.
    if (input.p == nullptr) {
        if (error != nullptr) g_error_free(error);
        return NotAWorkbook(numbering);
    }
    return ReadFromInput(input.p, reporter, numbering);
}

}  // namespace vek::grid
