// The read calls the process makes on the files of chosen folders, as the system sees them:
// a program that links this support defines the process's own `read`, `pread` and `fstat`,
// so every call comes here, whether the program's code makes it or a library's (the standard
// streams, SQLite's pages), and goes on to the system. While a watch is up, each call on a
// watched file is counted under the file's path, and can first be slowed (a slow drive) or
// preceded by the test's own action (the file changed under the reader), or fail as a
// damaged drive's does; and the size `fstat` tells of a watched file can be another than
// the file's, as a drive's that tells a wrong size, and its reads short. One watch at a time.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vek::test {

class ReadCalls {
public:
    // Watches the files under `folders` (their real paths: links are followed) from now on.
    explicit ReadCalls(const std::vector<std::filesystem::path>& folders);
    // Ends the watch; a call under way on another thread finishes with what it holds.
    ~ReadCalls();
    ReadCalls(const ReadCalls&) = delete;
    ReadCalls& operator=(const ReadCalls&) = delete;

    // Each watched call waits so long before it reads.
    void SlowEachBy(std::chrono::milliseconds delay);
    // Runs on the reading thread before each watched call, told the file's real path.
    void BeforeEach(std::function<void(const std::string& path)> action);
    // Each watched call on a file `fails` names (told its real path) then fails with `error`
    // (an errno value), reading nothing.
    void FailWhere(std::function<bool(const std::string& path)> fails, int error);
    // Each `fstat` of a watched file `tells` names (told its real path) tells `size` bytes
    // (0: no size, as files of /proc tell), whatever the file holds; its reads read the file.
    void TellSizeWhere(std::function<bool(const std::string& path)> tells, std::int64_t size);
    // Each watched call gives `bytes` at most, whatever it asks for, as a drive that answers
    // in pieces does (a short read that is not the end).
    void GiveAtMostEachCall(std::size_t bytes);

    // What was read of one file: the calls, the reads (runs of calls from its first byte on,
    // through one descriptor) and the most calls one read took.
    struct Counted {
        int calls = 0;
        int reads = 0;
        int most_in_one_read = 0;
    };
    // By each watched file's real path, so far.
    std::map<std::string, Counted> PerFile() const;
    // The calls on every watched file so far.
    int Total() const;

    struct State;

private:
    std::shared_ptr<State> m;
};

}  // namespace vek::test
