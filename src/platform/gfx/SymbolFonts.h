// The symbol fonts Wingdings and Symbol (any letter case): their character codes stand for
// pictures, not letters. Text drawn in them falls back to the Unicode character a code
// shows where the stand-in face lacks the glyph; a copy's plain text carries it. And the
// program's own picture fonts, whose characters a copy's plain text leaves out.
#pragma once

#include <string_view>

namespace vek::gfx {

bool IsSymbolFont(std::string_view face);
// The Unicode character that `code` (0x20 to 0xFF, or the same at U+F020 to U+F0FF) shows
// in a symbol font; `code` itself in any other font or where there is no equivalent.
char32_t SymbolFontToUnicode(std::string_view face, char32_t code);

// A program's own font whose characters are pictures with no text of their own (icons that
// stand for kinds of things): the program names it once; a copy's plain text leaves its
// characters out, as they would read as stray letters. Any letter case; thread-safe.
void RegisterPictureFont(std::string_view face);
bool IsPictureFont(std::string_view face);

}  // namespace vek::gfx
