// Breaking text into lines for the labels and message boxes: at CR LF, and between words
// when a line would pass the width. A word longer than the width (a path, say) goes on a
// line of its own and is broken after a path separator ("\\" or "/") or, failing that,
// between characters, so nothing of it is cut off.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::forms::detail {

using MeasureFn = std::function<int(std::string_view)>;

// `width` < 0 breaks only at line ends.
std::vector<std::string> WrapText(std::string_view text, int width, const MeasureFn& measure);
// "&&" becomes "&" and a lone "&" (the access-key mark) is dropped.
std::string StripMnemonic(std::string_view text);
// Bytes of the first `chars` UTF-8 characters, and the number of characters.
std::size_t Utf8Offset(std::string_view text, std::size_t chars);
std::size_t Utf8Length(std::string_view text);
std::string Utf8Encode(char32_t cp);

}  // namespace vek::forms::detail
