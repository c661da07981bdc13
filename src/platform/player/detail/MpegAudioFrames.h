// MPEG audio frames found in bytes as they arrive: a frame's header, and an index that
// takes the frames of a file read a piece at a time and finds exactly the frames it
// finds when the file is there whole (it waits for the bytes a decision needs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/player/detail/SoundDecoder.h"

namespace vek::player::detail {

struct MpegHeader {
    int version = 0;  // 1, 2, or 25 for MPEG 2.5
    int layer = 0;
    int rate = 0;
    int channels = 0;
    int kbps = 0;
    int length = 0;   // bytes
    int samples = 0;  // per frame
};

std::optional<MpegHeader> ReadMpegHeader(const std::uint8_t* p, std::size_t left);
bool SameStream(const MpegHeader& a, const MpegHeader& b);

class MpegFrameIndex {
public:
    // Frames are looked for from `begin` on; an ID3v2 tag there is skipped.
    explicit MpegFrameIndex(std::size_t begin = 0) : m_pos(begin) {}

    // Appends to `packets` the frames of data[.., filled) not taken before, up to `most`
    // packets in all; `whole` says that nothing follows `filled`. A frame is taken only
    // when the next one follows it with the same version, layer and rate (or it ends the
    // data); anything else is skipped.
    void Take(const std::uint8_t* data, std::size_t filled, bool whole, std::vector<SoundSource::Packet>& packets,
              std::size_t most);

    // The first frame taken, where it stands, and the most channels of any frame.
    const std::optional<MpegHeader>& First() const { return m_first; }
    std::size_t FirstOffset() const { return m_first_offset; }
    int Channels() const { return m_channels; }

private:
    std::size_t m_pos;
    bool m_tag_passed = false;
    std::optional<MpegHeader> m_first;
    std::size_t m_first_offset = 0;
    int m_channels = 0;
};

// A source of MPEG audio frames like `first`, with `channels` (its packets and bytes
// still to be given).
SoundSource MpegSourceOf(const MpegHeader& first, int channels);

// The frames a file of `file_size` bytes holds, as its first frame (at `offset`, with
// `header`) says: the count a Xing, Info or VBRI header states when it has one, else
// what its bit rate gives for the bytes from that frame to the end.
std::size_t EstimatedMpegFrames(const std::uint8_t* data, std::size_t filled, std::size_t offset,
                                const MpegHeader& header, std::size_t file_size);

}  // namespace vek::player::detail
