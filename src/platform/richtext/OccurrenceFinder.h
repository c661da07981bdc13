// Finds where search words occur in a text, for colouring the words of the last search:
// Reset, Search the words in a text, then FirstOffset and NextOffset deliver each
// occurrence (position and length in characters, counted as the engine counts them)
// in text order. Free releases them.
//
// Words are runs of letters and digits in the search text; the operators AND, OR, NOT
// and NEAR (any case) are not words. A word matches whole words of the text without
// regard to letter case or accents; a word ending in "*" matches every word it begins.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vek::richtext {

class OccurrenceFinder {
public:
    void Reset();
    // Answers false when there is nothing to search for (no words); `text` is UTF-8.
    bool Search(std::string_view words, std::string_view text);
    bool FirstOffset(int& position, int& length);
    bool NextOffset(int& position, int& length);
    void Free() { Reset(); }

private:
    std::vector<std::pair<int, int>> m_hits;
    std::size_t m_next = 0;
};

}  // namespace vek::richtext
