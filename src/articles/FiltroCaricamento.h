// The load filter of the text views: while an RTF text streams into a view it scales
// every font size to the reader's text size and shows small-capital runs as capitals one
// size smaller. The filter reads the RTF by tokens and keeps its state across buffers, so
// the result does not depend on where the buffers are cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vek {

class FiltroCaricamento {
public:
    // Starts a new text at text size `dimensione`; the first `salta` bytes (the article
    // header) pass unchanged.
    void Azzera(std::int32_t dimensione, std::size_t salta);
    // One buffer in; answers what can be given out now (the rest is held for the next).
    std::string Filtra(std::string_view buffer);
    // The end of the text: answers what is still held.
    std::string Fine();

private:
    std::string m_trattenuto;
    std::int32_t m_dimensione = 20;
    std::size_t m_salta = 0;
};

// The whole text through the filter at once.
std::string FiltraTestoRTF(std::string_view rtf, std::int32_t dimensione, std::size_t salta);

}  // namespace vek
