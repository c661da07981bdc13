// zlib streams as zlib's compress writes them, at the highest level (deterministic).
#include "ArticleLibrary.h"

#include <stdexcept>

#include <zlib.h>

namespace vek::sample {

// Compresses one body and appends it to the library bytes together with its index row. Both are
// changed only after compression has succeeded, so a failure leaves the library as it was.
void ArticleLibrary::Add(const std::string& prefix, const std::string& code, const std::string& body) {
    // Worst-case size going in; compress2 replaces it with the real length.
    uLongf size = compressBound(static_cast<uLong>(body.size()));
    std::vector<std::uint8_t> packed(size);
    if (compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(body.data()),
                  static_cast<uLong>(body.size()), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("cannot compress the text of " + prefix + " " + code);
    }
    LibraryEntry e;
    e.prefix = prefix;
    e.code = code;
    // Taken before the append: after a first stream of 300 bytes the second starts at 301.
    e.start_offset = static_cast<std::int32_t>(m_bytes.size()) + 1;
    e.compressed_length = static_cast<std::int32_t>(size);
    e.decompressed_length = static_cast<std::int32_t>(body.size());
    // Copies only the bytes used, not the spare room at the end of the buffer.
    m_bytes.insert(m_bytes.end(), packed.begin(), packed.begin() + size);
    m_entries.push_back(std::move(e));
}

}  // namespace vek::sample
