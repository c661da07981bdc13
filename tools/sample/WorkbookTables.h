// The table media of the sample edition: each ".ZEL" file by its medium code. Most are
// Excel 97 workbooks (a title row, headers, dates, decimals, formulas with their results,
// set widths; small, wide and tall tables; two sheets); one is a text file and one a
// workbook cut short, as damaged discs hold them.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vek::sample {

// The codes and captions of the table media besides "40408" (which an article shows).
const std::vector<std::pair<std::string, std::string>>& TableMedia();

// Writes the table of medium `code` to `out`.
void MakeTableFile(const std::string& code, const std::filesystem::path& out);

}  // namespace vek::sample
