// The article store of one disc: the library file "<n>_Lib.lib" (independent zlib
// streams of RTF bodies, no header) and the rows of its index table "Lemmario"
// (1-based start offset, compressed and decompressed lengths).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vek::sample {

struct LibraryEntry {
    std::string prefix;
    std::string code;
    std::int32_t start_offset = 0;  // 1-based
    std::int32_t compressed_length = 0;
    std::int32_t decompressed_length = 0;
};

class ArticleLibrary {
public:
    // Appends one body (Windows-1252 RTF without header) as its own zlib stream.
    void Add(const std::string& prefix, const std::string& code, const std::string& body);
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    const std::vector<LibraryEntry>& Entries() const { return m_entries; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::vector<LibraryEntry> m_entries;
};

}  // namespace vek::sample
