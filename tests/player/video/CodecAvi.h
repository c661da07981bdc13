// Our writer of AVI files of one compressed video stream, ten frames a second, from frames
// its caller codes: the frames in their order, each listed in the index with its key
// flag, as the writers of the time left them.
#pragma once

#include <string>
#include <vector>

namespace vek::player::test {

struct CodedFrame {
    std::string bytes;
    bool key;
};
struct CodedVideo {
    const char* fourcc;  // the compression, four letters: "cvid", "CRAM"
    int bits;            // a pixel's, as the stream's format says
    int width, height;
    std::vector<CodedFrame> frames;
};
std::string CodecAvi(const CodedVideo& video);

}  // namespace vek::player::test
