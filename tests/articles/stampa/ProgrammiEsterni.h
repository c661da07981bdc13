// Running the outside readers the printouts and copies are checked with (pdftotext,
// pdftoppm, unrtf): without a shell, their standard output captured.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace vek::test {

// The program's standard output, or nothing when it could not run or failed.
inline std::optional<std::string> Esegui(std::vector<std::string> args) {
    TempDir dir;
    const std::string out = (dir / "out").string();
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return std::nullopt;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return ReadText(out);
}

// The text of a PDF, pages separated by form feeds.
inline std::optional<std::string> TestoPdf(const std::filesystem::path& pdf) {
    return Esegui({"pdftotext", "-layout", pdf.string(), "-"});
}

// Page `page` of a PDF as a PNG at 96 dpi (one pixel per page pixel) at `png`.
inline bool PaginaPdfInPng(const std::filesystem::path& pdf, int page, const std::filesystem::path& png) {
    std::filesystem::create_directories(png.parent_path());
    std::string prefix = png.string();
    if (prefix.size() > 4 && prefix.substr(prefix.size() - 4) == ".png") prefix.resize(prefix.size() - 4);
    return Esegui({"pdftoppm", "-r", "96", "-png", "-f", std::to_string(page), "-l", std::to_string(page),
                   "-singlefile", pdf.string(), prefix})
        .has_value();
}

// The plain text unrtf reads in an RTF document.
inline std::optional<std::string> TestoUnrtf(const std::string& rtf) {
    TempDir dir;
    WriteText(dir / "copia.rtf", rtf);
    return Esegui({"unrtf", "--text", (dir / "copia.rtf").string()});
}

}  // namespace vek::test
