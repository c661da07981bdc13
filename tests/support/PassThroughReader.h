// A reader that hands every call on to the file under it and keeps the place of its next
// byte: what a test's drive (slow, stalling, held at a gate) derives from, doing its own
// part in Read before or after the file's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/player/detail/AvByteReader.h"

namespace vek::test {

class PassThroughReader : public player::detail::ByteReader {
public:
    explicit PassThroughReader(std::unique_ptr<player::detail::ByteReader> file) : m_file(std::move(file)) {}

    long Read(std::uint8_t* into, std::size_t size) override {
        const long n = m_file->Read(into, size);
        if (n > 0) m_at += n;
        return n;
    }
    bool SeekTo(std::int64_t offset) override {
        if (!m_file->SeekTo(offset)) return false;
        m_at = offset;
        return true;
    }
    std::int64_t Size() const override { return m_file->Size(); }

protected:
    // Where the next byte read comes from.
    std::int64_t At() const { return m_at; }
    // Whether the last byte of the file has been read.
    bool ReadToTheEnd() const { return m_at >= m_file->Size(); }

private:
    std::unique_ptr<player::detail::ByteReader> m_file;
    std::int64_t m_at = 0;
};

}  // namespace vek::test
