// The text form of the settings file: parsing into lines that remember what they hold,
// and the writing of a value line. Registry.h documents the format.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vek::registry::detail {

struct Line {
    enum class Kind { Other, Section, Value };
    Kind kind = Kind::Other;
    std::string text;     // the line as written, without its line break
    std::string section;  // folded name of the section the line belongs to
    std::string name;     // value lines: the name as written ("" for '@')
    std::string value;    // value lines: the decoded text
    bool is_string = true;
    int number = 0;       // 1-based line number
};

// Case folding used for section and value names (ASCII letters only, as the registry).
std::string Fold(std::string_view s);

// The folded section key of a header's inner text: registry roots are spelled out
// ("hkey_local_machine\\software\\..."), backslashes around the path dropped. Returns
// false with `error` set for a header that names an unknown root.
bool SectionKey(std::string_view header, std::string& key, std::string& error);

// Parses the whole file. Throws VbError 321 naming `file_name` and the line.
std::vector<Line> ParseSettings(std::string_view text, const std::string& file_name);

// The line "name=value" for a string value, quoted and escaped when the text needs it.
std::string FormatValueLine(std::string_view name, std::string_view value);

// Whether a value name can be written (no '=', no control characters, ...).
bool IsWritableName(std::string_view name);

}  // namespace vek::registry::detail
