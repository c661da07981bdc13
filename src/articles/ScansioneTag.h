// One pass over an article's plain text that finds its in-text tags: "@", any character,
// a digit type, the content, then "@-" and the same digit. The pass only reads the text it
// was given; the caller edits the view and maps the positions through its own shift.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vek {

// One stop of the scan at an "@".
struct TagTrovato {
    std::int32_t posizione = 0;  // the "@"
    std::string tipo;            // the third character (UTF-8), empty at the end of the text
    std::int32_t offset1 = 0;    // where the content starts; 0 when no tag opens here
    std::int32_t offset2 = 0;    // where the closing mark starts; 0 when no tag opens here
};

class ScansioneTag {
public:
    // `testo` is the text as the engine holds it, one character per position. The scan
    // keeps its own copy: the caller may edit the view while it goes on.
    explicit ScansioneTag(std::u32string_view testo);

    enum class Esito { Fermata, Fine, ChiusuraMancante };
    // The next "@" from where the scan stands. A tag moves the scan past its closing mark;
    // an "@" that opens no tag moves it two characters on, so the scan always advances.
    // ChiusuraMancante fills the tag's type and offset1 and ends the scan.
    Esito Prossimo(TagTrovato& trovato);

private:
    std::u32string m_testo;
    std::size_t m_pos = 0;
};

}  // namespace vek
