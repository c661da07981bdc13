// Occurrences of search words in a text.
#include "platform/richtext/OccurrenceFinder.h"

#include "platform/fulltext/Words.h"
#include "platform/richtext/detail/Codepage.h"

namespace vek::richtext {

namespace {

// One folded word to look for, matched whole or, with prefix set, against the beginning of a word
// in the text.
struct Wanted {
    std::string folded;
    bool prefix = false;
};

}  // namespace

void OccurrenceFinder::Reset() {
    m_hits.clear();
    m_next = 0;
}

// Earlier hits are dropped first, so a failed search leaves none. True means that the search could
// be run, not that anything was found.
bool OccurrenceFinder::Search(std::string_view words, std::string_view text) {
    Reset();
    const std::optional<fulltext::SearchText> search = fulltext::ReadSearchText(words);
    if (!search) return false;
    std::vector<Wanted> wanted;
    for (const fulltext::SearchTerm& term : search->terms) {
        // A term can fold into several words, and only the last of them may match as a prefix.
        for (std::size_t k = 0; k < term.folded.size(); ++k)
            wanted.push_back({term.folded[k], term.prefix && k + 1 == term.folded.size()});
    }
    if (wanted.empty()) return false;
    const std::optional<std::vector<fulltext::Word>> found = fulltext::WordsOf(detail::Utf8ToU32(text));
    if (!found) return false;
    for (const fulltext::Word& word : *found) {
        for (const Wanted& w : wanted) {
            if (w.prefix ? word.folded.starts_with(w.folded) : word.folded == w.folded) {
                m_hits.emplace_back(static_cast<int>(word.begin), static_cast<int>(word.end - word.begin));
                // One hit per word of the text, even when several wanted words match it.
                break;
            }
        }
    }
    return true;
}

bool OccurrenceFinder::FirstOffset(int& position, int& length) {
    m_next = 0;
    return NextOffset(position, length);
}

// At the end it returns false and leaves both outputs untouched; FirstOffset starts again from the
// first hit.
bool OccurrenceFinder::NextOffset(int& position, int& length) {
    if (m_next >= m_hits.size()) return false;
    position = m_hits[m_next].first;
    length = m_hits[m_next].second;
    ++m_next;
    return true;
}

}  // namespace vek::richtext
