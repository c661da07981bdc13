/*
 * Checks the settings-file reader and the writer of single value lines against literal texts.
 * Damaged input has to raise a VbError that names the file, the line and the trouble, while
 * loosely formatted but sound input has to come back as one entry per line, each value carrying
 * its section. The writer is tested on its own, with the escapes it uses matching what the reader
 * demands.
 */
#include "platform/registry/detail/SettingsText.h"

#include <gtest/gtest.h>

#include "platform/base/VbError.h"
#include "platform/registry/Registry.h"

namespace vek::registry::detail {
namespace {

struct CorruptCase {
    const char* text;
    int line;
    const char* says;
};

TEST(SettingsText, EachKindOfDamageNamesItsLine) {
    const CorruptCase cases[] = {
        {"A=1\n", 1, "before the first [section]"},
        {"[Settings]\njust words\n", 2, "name=value"},
        {"[Settings\n", 1, "must end with ']'"},
        {"[ ]\n", 1, "without a name"},
        {"[HKEY_CLASSES_ROOT\\x]\n", 1, "unknown registry root"},
        {"[Some\\Thing]\n", 1, "must start with HKEY_"},
        {"[Settings]\n=1\n", 2, "without a name"},
        {"[Settings]\nA=\"open\n", 2, "no closing quote"},
        {"[Settings]\nA=\"x\" y\n", 2, "after the closing quote"},
        {"[Settings]\nA=\"\\q\"\n", 2, "unknown escape"},
        {"[Settings]\nA=\"\\x4\"\n", 2, "two hexadecimal digits"},
        {"[Settings]\nA=1\n\na=2\n", 4, "already set at line 2"},
        {"[Settings]\nA=\xC3\x28\n", 2, "not UTF-8"},
        {"[Settings]\nA=\xED\xA0\x80\n", 2, "not UTF-8"},  // a surrogate
        {"[Settings]\nN:dword=x\n", 2, "dword"},
        {"[Settings]\nN:dword=4294967296\n", 2, "dword"},
    };
    for (const auto& c : cases) {
        try {
            ParseSettings(c.text, "f.ini");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, kInvalidFileFormat);
            EXPECT_NE(e.description.find("f.ini"), std::string::npos);
            EXPECT_NE(e.description.find("line " + std::to_string(c.line)), std::string::npos)
                << c.text << " -> " << e.description;
            EXPECT_NE(e.description.find(c.says), std::string::npos) << c.text << " -> " << e.description;
        }
    }
}

TEST(SettingsText, AcceptsWhatEditorsWrite) {
    // A byte-order mark, CR LF line ends, blanks around names and '=' and indented comments.
    auto lines = ParseSettings("\xEF\xBB\xBF[Settings]\r\n  Name  =  a value  \r\n   ; note\r\nSame=\"\"\r\n"
                               "[settings]\nOther=2\n[HKLM\\Software\\X\\]\nA=1\n",
                               "f.ini");
    // Headers and comments get entries as well: three headers, four values and one comment make 8,
    // and the final line end adds none.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[1].name, "Name");
    EXPECT_EQ(lines[1].value, "a value");
    EXPECT_EQ(lines[2].kind, Line::Kind::Other);
    EXPECT_EQ(lines[3].value, "");
    EXPECT_EQ(lines[5].section, "settings");  // a section may appear twice
    // The short root is expanded, the path lower-cased and the closing backslash dropped, so
    // different spellings of a key meet in one section.
    EXPECT_EQ(lines[7].section, "hkey_local_machine\\software\\x");
}

TEST(SettingsText, ValueLinesQuoteOnlyWhenNeeded) {
    // Backslashes alone don't call for quotes, but inside quotes they are doubled. C3 A8 is valid
    // UTF-8 and passes through; a lone E8 is not, so it becomes an escape, since the reader
    // refuses such bytes.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Vek2002\\", "N=C:\\Vek2002\\"},
        {"", "N="},
        {" x", "N=\" x\""},
        {"a\nb", "N=\"a\\nb\""},
        {"\"q\" \\", "N=\"\\\"q\\\" \\\\\""},
        {"\x01", "N=\"\\x01\""},
        {"caff\xC3\xA8", "N=caff\xC3\xA8"},
        {"\xE8", "N=\"\\xE8\""},
    };
    for (auto [value, line] : cases) EXPECT_EQ(FormatValueLine("N", value), line) << value;
    // The empty name is written as @, because a line starting with '=' is refused on reading.
    EXPECT_EQ(FormatValueLine("", "d"), "@=d");
}

}  // namespace
}  // namespace vek::registry::detail
