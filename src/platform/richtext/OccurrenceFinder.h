// Finds where search words occur in a text, for colouring the words of the last search:
// Reset, Search the words in a text, then FirstOffset and NextOffset deliver each
// occurrence (position and length in characters, counted as the engine counts them)
// in text order. Free releases them.
//
// The words of the search text and of the text are those the full-text index sees
// (platform/fulltext/Words.h): the search text read as the engine reads it, with every
// word of its terms wanted, and the text cut as the index cuts a document. A word matches
// whole words of the text without regard to letter case or accents; the last word of a
// term ending in "*" matches every word it begins.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vek::richtext {

class OccurrenceFinder {
public:
    void Reset();
    // Answers false when there is nothing to search for (no words) or the words cannot be
    // read; `text` is UTF-8.
    bool Search(std::string_view words, std::string_view text);
    bool FirstOffset(int& position, int& length);
    bool NextOffset(int& position, int& length);
    void Free() { Reset(); }

private:
    std::vector<std::pair<int, int>> m_hits;
    std::size_t m_next = 0;
};

}  // namespace vek::richtext
