// The program's log: one quoted record per line, appended and closed again at every write,
// so every record is on disc when the call returns. The file is "Vek2002.LOG" in the program
// folder when that folder is known and writable, otherwise (and before the settings are read)
// in $XDG_STATE_HOME/vek2002/ (~/.local/state/vek2002/ when the variable is unset). Writes
// may come from any thread.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vek {

// The program's own name without extension (the old App.EXEName) and its log file's name.
inline constexpr std::string_view kNomeEseguibile = "Vek2002";
inline constexpr std::string_view kNomeFileLog = "Vek2002.LOG";

// ScriviLogFile's answer when the record was written (the old True).
inline constexpr std::int16_t kLogScritto = -1;

// Appends `"- dd-mm-yyyy hh:mm:ss <testo>"` + CR LF to the file (the default log when none
// is given). Quotation marks inside the text are written as they are. Answers kLogScritto,
// or the error number that stopped the write (the record is then lost). Never throws, never
// shows anything.
std::int16_t ScriviLogFile(std::string_view testo,
                           const std::optional<std::filesystem::path>& file = std::nullopt);

// Writes the trace line only while the "DEBUG" switch is on.
void ScriviLogDebug(std::string_view testo);

// The program folder on this machine, known once the settings are read; an empty path
// forgets it.
void ImpostaCartellaProgrammaPerLog(std::filesystem::path folder);

// Where a default record goes when the program folder is unknown or not writable.
std::filesystem::path CartellaLogDiRiserva();

// The record exactly as it is written, CR LF included.
std::string RecordDiLog(const std::tm& local_time, std::string_view testo);

// The local time the records carry; tests replace it. An empty function restores the
// system clock.
void SetLogClock(std::function<std::tm()> clock);

}  // namespace vek
