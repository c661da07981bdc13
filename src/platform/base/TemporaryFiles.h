// The files of the process's own that must not outlive it: a document being written before it
// is sent on, a copy or a settings file written under a temporary name before the rename.
// Whoever makes such a file names it here and forgets it once it is removed or renamed; an end
// of the process that runs no destructor (a termination signal's end without the loop) removes
// whatever is still named.
#pragma once

#include <string>
#include <utility>

namespace vek {

// Any thread. A file named after RemoveTemporaryFiles ran is removed at once: the process is
// ending.
void RegisterTemporaryFile(const std::string& path);
void ForgetTemporaryFile(const std::string& path);

// Removes every file named and not forgotten. Any thread; the process is expected to end
// right after.
void RemoveTemporaryFiles();

// Names a file just made for the scope's life: the scope removes or renames it before it ends.
class TemporaryFileName {
public:
    explicit TemporaryFileName(std::string path) : m_path(std::move(path)) { RegisterTemporaryFile(m_path); }
    ~TemporaryFileName() { ForgetTemporaryFile(m_path); }
    TemporaryFileName(const TemporaryFileName&) = delete;
    TemporaryFileName& operator=(const TemporaryFileName&) = delete;

private:
    std::string m_path;
};

}  // namespace vek
