// Builds the stored RTF body of an article from the content markup: Windows-1252 text
// without the document header and without the closing brace, with the program's
// in-text tags for the article itself, its headings, links, media and formulas.
//
// Markup, one paragraph per line:
//   "== text" chapter heading, "=== text" sub-chapter, "==== text" paragraph heading;
//   {L:n|text} link to article n;  {A:PREFIX:code|text} link to an atlas page;
//   {L:n:c.s.p|text} link to chapter c, sub-chapter s, paragraph p of article n;
//   {M:code} media icon (its caption comes from the media table);
//   {M:code|caption} media icon with its own caption (the medium may be missing from the table);
//   {H2:text}, {H3:text}, {H4:text} a heading inside the paragraph;
//   {R:word} the raw control word \word ("fs28", "scaps", "scaps0"); {(} and {)} raw group braces;
//   a line "{E}" an empty paragraph;
//   {F:F1:code|text} formula shown as italic text, with its (dormant) formula tag;
//   *text* italic.
#pragma once

#include <functional>
#include <string>

namespace vek::sample {

// UTF-8 to Windows-1252 bytes; characters outside it become "?".
std::string ToWindows1252(const std::string& utf8);
// UTF-8 text to RTF text: backslash, braces escaped; non-ASCII written as \'xx.
std::string RtfText(const std::string& utf8);

// Returns the caption of a medium by code (empty when unknown).
using CaptionLookup = std::function<std::string(const std::string& code)>;

// `prefix` and `code` name the object itself (its own tag); `title` goes in that tag.
std::string BuildRtfBody(const std::string& prefix, const std::string& code, const std::string& title,
                         const std::string& markup, const CaptionLookup& caption);

}  // namespace vek::sample
