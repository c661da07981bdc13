// A file the program shows read whole on a thread of its own, as the engines read their
// media (detail/MediaRead.h): a picture, a table. The read starts at once and the call
// returns, running no loop. What the reading thread makes of the bytes (a decoded
// picture, a read sheet) comes back to the UI thread as the read's end, posted, and is
// handed over there only while the FileRead is still held, as an event of the control that
// asked for it (forms::Application::RaiseFor): while a question waits over that control's
// window, the end waits for the answer. Letting it go gives the read up at once: the thread
// reads no more and makes nothing, and nothing of it arrives, even an end that waits. From
// its start until its end has come back (or it was given up) it counts as an open under way
// (OpensUnderWay.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vek::forms {
class Control;
}  // namespace vek::forms

namespace vek::player {

class FileRead {
public:
    // How the read of the file ended.
    enum class Outcome {
        Whole,       // every byte is read
        Missing,     // no such file
        Unopenable,  // there, but it cannot be opened for reading (no right to)
        Empty,
        TooLarge,    // over the cap the caller gave
        Failed,      // a read failed on the way, or no regular file is there (a FIFO, a device)
    };
    // On the reading thread, once: the bytes when the outcome is Whole (null and 0
    // otherwise). It may run after the FileRead is gone, so it touches only what it holds.
    // The bytes are the call's alone: once what it made is handed over they go back, on
    // the reading thread, so what it makes never points into them.
    using Make = std::function<std::shared_ptr<void>(const std::uint8_t* data, std::size_t size, Outcome outcome)>;
    // On the UI thread, once, with what Make made; the FileRead may be let go inside it.
    using Arrive = std::function<void(std::shared_ptr<void> made)>;

    // UI thread. Starts reading `path` (a local path), `max_bytes` at most, for `asker` (the
    // control whose end it is; one that is gone gets nothing).
    FileRead(const forms::Control& asker, const std::string& path, std::size_t max_bytes, Make make, Arrive arrive);
    // Gives the read up, waiting for nothing.
    ~FileRead();
    FileRead(const FileRead&) = delete;
    FileRead& operator=(const FileRead&) = delete;

    // The same with a value of type T made on the reading thread and handed to `arrive`.
    template <class T>
    static std::unique_ptr<FileRead> Then(const forms::Control& asker, const std::string& path, std::size_t max_bytes,
                                          std::function<T(const std::uint8_t*, std::size_t, Outcome)> make,
                                          std::function<void(T&&)> arrive) {
        return std::make_unique<FileRead>(
            asker, path, max_bytes,
            [make = std::move(make)](const std::uint8_t* data, std::size_t size, Outcome outcome) -> std::shared_ptr<void> {
                return std::make_shared<T>(make(data, size, outcome));
            },
            [arrive = std::move(arrive)](std::shared_ptr<void> made) {
                arrive(std::move(*std::static_pointer_cast<T>(made)));
            });
    }

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace vek::player
