// Inflate through zlib's uncompress.
#include "common/DecompressString.h"

#include <new>
#include <zlib.h>

namespace vek {

std::int32_t DecompressString(std::string& testo, std::int32_t lunghezza) {
    if (lunghezza < 0) return kZBufError;
    if (lunghezza > kMassimaLunghezzaDecompressa) return kZMemError;
    std::string buffer;
    try {
        buffer.assign(static_cast<std::size_t>(lunghezza) + 1, '\0');
    } catch (const std::bad_alloc&) {
        return kZMemError;
    }
    uLongf prodotti = static_cast<uLongf>(buffer.size());
    const int esito = uncompress(reinterpret_cast<Bytef*>(buffer.data()), &prodotti,
                                 reinterpret_cast<const Bytef*>(testo.data()),
                                 static_cast<uLong>(testo.size()));
    if (esito == Z_OK) {
        buffer.resize(prodotti);
        testo = std::move(buffer);
    }
    return esito;
}

}  // namespace vek
