// Layout written: headers in the first 0x200 bytes, ".text" at RVA 0x1000, ".rsrc" at
// RVA 0x2000 (resource directory type 16 / id 1 / language, then VS_VERSIONINFO).
#include "pe/PeWriter.h"

#include <cstdio>
#include <fstream>

#include "platform/base/VbError.h"

namespace vek::pe {
namespace {

// Builds a minimal Windows executable in memory and writes it to disk. The version block is a tree
// of nodes appended to a growing little-endian buffer, and each node patches its own length when
// it goes out of scope. That block is wrapped in a three-level resource directory, whose finished
// size is needed before the headers can be written. The headers, code and resources are then
// appended strictly in file order, with padding bringing each part to the offset the headers
// announce. The offsets are fixed constants, so any change in the size of a part must be checked
// against them.
constexpr std::uint32_t kFileAlignment = 0x200;
constexpr std::uint32_t kSectionAlignment = 0x1000;
// The DOS header (64 bytes), the stub (14) and its message (43) end at 0x79, so they fit below
// this offset. A longer message would push the PE signature away from the place the DOS header
// points to.
constexpr std::uint32_t kPeOffset = 0x80;
constexpr std::uint32_t kTextRva = 0x1000;
// One section alignment after the code, so the code section may occupy at most 0x1000 bytes in
// memory.
constexpr std::uint32_t kRsrcRva = 0x2000;
constexpr std::uint16_t kRtVersion = 16;

class Bytes {
public:
    void U8(std::uint8_t v) { m_data.push_back(v); }
    // Low byte first, as the PE format requires: 0x8664 is stored as 64 86. U32 builds on the same
    // order.
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void Raw(const void* p, std::size_t n) {
        auto b = static_cast<const std::uint8_t*>(p);
        m_data.insert(m_data.end(), b, b + n);
    }
    // Only grows the buffer. If the content is already longer, nothing happens and whatever
    // follows lands after the intended offset, so callers must make sure the part fits.
    void PadTo(std::size_t size) {
        if (m_data.size() < size) m_data.resize(size, 0);
    }
    // Rounds the size up to a multiple of a: 70 with a = 4 gives 73 / 4 * 4 = 72, and 72 stays 72.
    void Align(std::size_t a) { PadTo((m_data.size() + a - 1) / a * a); }
    // Overwrites bytes that already exist and does not extend the buffer, so at + 1 must be below
    // the current size.
    void Put16(std::size_t at, std::uint16_t v) {
        m_data[at] = static_cast<std::uint8_t>(v);
        m_data[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    void Put32(std::size_t at, std::uint32_t v) {
        Put16(at, static_cast<std::uint16_t>(v));
        Put16(at + 2, static_cast<std::uint16_t>(v >> 16));
    }
    std::size_t Size() const { return m_data.size(); }
    // Gives mutable access so that the builders can move the finished vector out instead of
    // copying it.
    std::vector<std::uint8_t>& Data() { return m_data; }

private:
    std::vector<std::uint8_t> m_data;
};

// Zero stays zero, and 0x201 with alignment 0x200 becomes 0x400.
std::uint32_t AlignUp(std::uint32_t v, std::uint32_t a) { return (v + a - 1) / a * a; }

// UTF-8 to UTF-16 code units; a malformed byte becomes U+FFFD.
std::u16string Utf16(const std::string& s) {
    // The lead byte selects the sequence length, and its payload bits are joined with six bits
    // from each following byte. For example C3 A8 gives (3 << 6) | 0x28 = 0xE8, the letter è.
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // These defaults hold when no branch matches, including a sequence cut off by the end of
        // the string. One byte is then consumed, so the loop always advances.
        std::uint32_t cp = 0xFFFD;
        int len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            len = 2;
        } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
            len = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
            cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
            len = 4;
        }
        i += len;
        if (cp >= 0x10000) {
            // Code points above 0xFFFF need a surrogate pair. U+1F600 becomes 0xF600 after the
            // subtraction, whose upper part 0x3D gives D83D and whose lower part 0x200 gives DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// One node of a version block: wLength, wValueLength, wType, key, padding, value,
// padding, children. The length is patched once the children are written. Offsets
// are relative to the block's start, which is itself 4-aligned.
class VersionNode {
public:
    // Aligns before recording the start, so padding between siblings is counted in the parent's
    // length and not in this node's. Both length fields start as 0; a node that gets no value
    // keeps 0 in the second one.
    VersionNode(Bytes& out, const std::string& key, std::uint16_t type) : m_out(out) {
        m_out.Align(4);
        m_start = m_out.Size();
        m_out.U16(0);
        m_out.U16(0);
        m_out.U16(type);
        for (char16_t ch : Utf16(key)) m_out.U16(ch);
        m_out.U16(0);
        m_out.Align(4);
    }
    // Must be called before any child is created, because the value follows the key directly. The
    // length is passed in by the caller, here in bytes.
    void Value(const std::vector<std::uint8_t>& bytes, std::uint16_t value_length) {
        m_out.Raw(bytes.data(), bytes.size());
        m_out.Put16(m_start + 2, value_length);
    }
    // Unlike the binary value, a text's length counts UTF-16 units including the terminator, so
    // "1.0" is recorded as 4.
    void Text(const std::string& text) {
        std::u16string w = Utf16(text);
        for (char16_t ch : w) m_out.U16(ch);
        m_out.U16(0);
        m_out.Put16(m_start + 2, static_cast<std::uint16_t>(w.size() + 1));
    }
    // Children are declared after their parent and so are destroyed first; by the time a parent
    // measures itself, everything below it has been written. The field has 16 bits, so a node must
    // stay below 65536 bytes.
    ~VersionNode() { m_out.Put16(m_start, static_cast<std::uint16_t>(m_out.Size() - m_start)); }

private:
    // Not owned: the buffer must outlive the node, because the destructor still writes into it.
    Bytes& m_out;
    std::size_t m_start;
};

std::vector<std::uint8_t> VersionBlock(const ProgramFile& p) {
    Bytes out;
    {
        // The nodes live in an inner scope so that all lengths are patched before the buffer is
        // moved out by the return. Without it the destructors would run after the move.
        VersionNode root(out, "VS_VERSION_INFO", 0);
        Bytes fixed;
        fixed.U32(0xFEEF04BD);
        fixed.U32(0x00010000);
        fixed.U32((std::uint32_t{p.file_version.major} << 16) | p.file_version.minor);
        fixed.U32((std::uint32_t{p.file_version.build} << 16) | p.file_version.revision);
        fixed.U32((std::uint32_t{p.product_version.major} << 16) | p.product_version.minor);
        fixed.U32((std::uint32_t{p.product_version.build} << 16) | p.product_version.revision);
        fixed.U32(0x3F);     // file flags mask
        fixed.U32(0);        // file flags
        fixed.U32(0x40004);  // VOS_NT_WINDOWS32
        fixed.U32(1);        // VFT_APP
        fixed.U32(0);
        fixed.U32(0);
        fixed.U32(0);
        // The fixed part is thirteen 32-bit words, 52 bytes.
        root.Value(fixed.Data(), static_cast<std::uint16_t>(fixed.Size()));
        if (!p.strings.empty()) {
            out.Align(4);
            VersionNode string_info(out, "StringFileInfo", 1);
            char table_key[16];
            // The table key is language and code page as eight hex digits: 0x0410 and 1252 give
            // "041004E4". The same pair is written under "Translation", where readers look up
            // which table to open, so the two must agree.
            std::snprintf(table_key, sizeof table_key, "%04X%04X", p.language, p.code_page);
            out.Align(4);
            VersionNode table(out, table_key, 1);
            for (const auto& [name, value] : p.strings) {
                out.Align(4);
                // Closed at the end of each pass, so the entries become siblings inside the table
                // and keep the order of p.strings.
                VersionNode entry(out, name, 1);
                entry.Text(value);
            }
        }
        out.Align(4);
        VersionNode var_info(out, "VarFileInfo", 1);
        out.Align(4);
        VersionNode translation(out, "Translation", 0);
        Bytes t;
        t.U16(p.language);
        t.U16(p.code_page);
        translation.Value(t.Data(), 4);
    }
    // Every node has been destroyed by now, so the lengths are final.
    return std::move(out.Data());
}

std::vector<std::uint8_t> ResourceSection(const ProgramFile& p) {
    Bytes out;
    // Writes one directory with a single id entry, 16 + 8 = 24 bytes. Three in a row therefore
    // start at 0, 0x18 and 0x30, and the data entry follows at 0x48.
    auto directory = [&](std::uint32_t id, std::uint32_t target) {
        out.U32(0);  // characteristics
        out.U32(0);  // time stamp
        out.U16(0);
        out.U16(0);
        out.U16(0);  // named entries
        out.U16(1);  // id entries
        out.U32(id);
        out.U32(target);
    };
    // The high bit marks the target as another directory. The language level below omits it
    // because its target is the data entry.
    directory(kRtVersion, 0x80000000u | 0x18);
    directory(1, 0x80000000u | 0x30);
    directory(p.language, 0x48);
    std::vector<std::uint8_t> block = VersionBlock(p);
    // The data entry takes an RVA, whereas the directory targets above are offsets from the
    // section start. The 16 bytes of this entry end at 0x58, where the block begins; that is a
    // multiple of 4, so the alignment done inside the block still holds.
    out.U32(kRsrcRva + 0x58);
    out.U32(static_cast<std::uint32_t>(block.size()));
    out.U32(0);
    out.U32(0);
    out.PadTo(0x58);
    out.Raw(block.data(), block.size());
    return std::move(out.Data());
}

}  // namespace

std::vector<std::uint8_t> BuildProgramFile(const ProgramFile& program) {
    // xor eax, eax; ret: the entry point returns 0.
    static const std::uint8_t kCode[] = {0x31, 0xC0, 0xC3};
    static const std::uint8_t kDosStub[] = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09,
                                            0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
    static const char kDosText[] = "This program cannot be run in DOS mode.\r\r\n$";

    std::vector<std::uint8_t> rsrc;
    // Built first because its size goes into the headers, which precede it in the file.
    if (program.with_version) rsrc = ResourceSection(program);
    const std::uint16_t sections = program.with_version ? 2 : 1;
    const std::uint32_t rsrc_raw = AlignUp(static_cast<std::uint32_t>(rsrc.size()), kFileAlignment);
    // The image ends at a section boundary: a 0x300-byte resource section gives 0x2000 + 0x1000 =
    // 0x3000, and a file without one ends at 0x2000.
    const std::uint32_t image_size =
        program.with_version
            ? kRsrcRva + AlignUp(static_cast<std::uint32_t>(rsrc.size()), kSectionAlignment)
            : kTextRva + kSectionAlignment;

    Bytes out;
    // DOS header.
    out.Raw("MZ", 2);
    out.U16(0x90);  // bytes on last page
    out.U16(3);     // pages
    out.U16(0);     // relocations
    out.U16(4);     // header paragraphs
    out.U16(0);
    out.U16(0xFFFF);
    out.U16(0);
    out.U16(0xB8);  // initial sp
    out.PadTo(0x18);
    out.U16(0x40);  // relocation table offset
    out.PadTo(0x3C);
    // Stored at 0x3C, this is how a loader finds the PE signature. It also ends the 64-byte DOS
    // header, so the stub starts at 0x40.
    out.U32(kPeOffset);
    out.Raw(kDosStub, sizeof kDosStub);
    out.Raw(kDosText, sizeof kDosText - 1);
    out.PadTo(kPeOffset);

    // PE signature and COFF header.
    const bool wide = program.pe32_plus;
    out.Raw("PE\0\0", 4);
    out.U16(wide ? 0x8664 : 0x14C);  // x86-64 or i386
    out.U16(sections);
    out.U32(0);      // time stamp: none, so the file is reproducible
    out.U32(0);
    out.U32(0);
    // Must equal the bytes written from the magic number to the last data directory: 96 + 128 for
    // PE32, 112 + 128 for PE32+. Adding or removing a field below means changing this value.
    out.U16(wide ? 0xF0 : 0xE0);            // size of the optional header
    // Executable, relocations stripped (the image loads at its base); large-address
    // aware or 32-bit machine.
    out.U16(wide ? 0x0023 : 0x0103);

    // Optional header (PE32 or PE32+).
    out.U16(wide ? 0x20B : 0x10B);
    out.U8(6);
    out.U8(0);
    out.U32(kFileAlignment);  // size of code
    out.U32(rsrc_raw);        // size of initialised data
    out.U32(0);
    out.U32(kTextRva);  // entry point
    out.U32(kTextRva);  // base of code
    if (wide) {
        // Low half first, so the two words together give the base 0x100400000.
        out.U32(0x400000);  // image base, 64 bits
        out.U32(0x1);
    } else {
        out.U32(kRsrcRva);  // base of data
        out.U32(0x400000);  // image base
    }
    out.U32(kSectionAlignment);
    out.U32(kFileAlignment);
    out.U16(wide ? 6 : 4);
    out.U16(0);  // OS version
    out.U16(0);
    out.U16(0);  // image version
    out.U16(wide ? 6 : 4);
    out.U16(0);  // subsystem version
    out.U32(0);
    out.U32(image_size);
    // All headers must fit in 0x200 bytes. The larger case needs 128 + 24 + 240 + 2 * 40 = 472.
    out.U32(kFileAlignment);  // size of headers
    out.U32(0);               // checksum
    out.U16(2);               // Windows GUI
    out.U16(0);
    // These four sizes are 64 bits wide in PE32+, and the values fit in the low half.
    auto size_field = [&](std::uint32_t v) {
        out.U32(v);
        if (wide) out.U32(0);
    };
    size_field(0x100000);  // stack reserve
    size_field(0x1000);    // stack commit
    size_field(0x100000);  // heap reserve
    size_field(0x1000);    // heap commit
    out.U32(0);
    out.U32(16);  // data directories
    for (int i = 0; i < 16; ++i) {
        // Directory 2 is the resource table. It takes the real size of the data, not the size
        // padded to the file alignment.
        if (i == 2 && program.with_version) {
            out.U32(kRsrcRva);
            out.U32(static_cast<std::uint32_t>(rsrc.size()));
        } else {
            out.U32(0);
            out.U32(0);
        }
    }

    // Section table.
    auto section = [&](const char* name, std::uint32_t virtual_size, std::uint32_t rva,
                       std::uint32_t raw_size, std::uint32_t raw_at, std::uint32_t flags) {
        // The name field is exactly eight bytes, filled with zeros; a name of eight characters has
        // no terminator.
        char n[8] = {};
        for (int i = 0; i < 8 && name[i]; ++i) n[i] = name[i];
        out.Raw(n, 8);
        out.U32(virtual_size);
        out.U32(rva);
        out.U32(raw_size);
        out.U32(raw_at);
        out.U32(0);
        out.U32(0);
        out.U16(0);
        out.U16(0);
        out.U32(flags);
    };
    // Three bytes of code in memory, but a full 0x200 block on disk starting at 0x200. The flags
    // mean code, executable and readable.
    section(".text", sizeof kCode, kTextRva, kFileAlignment, kFileAlignment, 0x60000020);
    if (program.with_version)
        section(".rsrc", static_cast<std::uint32_t>(rsrc.size()), kRsrcRva, rsrc_raw,
                2 * kFileAlignment, 0x40000040);
    out.PadTo(kFileAlignment);

    // From here on the bytes must land at the raw offsets given in the section table: code at
    // 0x200, resources at 0x400.
    out.Raw(kCode, sizeof kCode);
    out.PadTo(2 * kFileAlignment);
    if (program.with_version) {
        out.Raw(rsrc.data(), rsrc.size());
        // Fills the last block so that the file really contains the rsrc_raw bytes announced in
        // the headers.
        out.PadTo(2 * kFileAlignment + rsrc_raw);
    }
    return std::move(out.Data());
}

void WriteProgramFile(const std::filesystem::path& path, const ProgramFile& program) {
    // Done before the file is opened, so an exception while building leaves an existing file
    // untouched.
    std::vector<std::uint8_t> bytes = BuildProgramFile(program);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (f) f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing explicitly flushes the buffered data while the stream state can still be tested; an
    // error during the destructor's close would go unnoticed. One check below then covers opening,
    // writing and closing.
    if (f) f.close();
    if (!f) throw VbError(vberr::kPathFileAccessError, "WriteProgramFile", "Cannot write the program file " + path.string());
}

}  // namespace vek::pe
