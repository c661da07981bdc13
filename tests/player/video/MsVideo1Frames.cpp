// Microsoft Video 1's blocks, from the bottom row of blocks up: two colours and the
// flags that pick between them, or a count of blocks skipped.
#include "player/video/MsVideo1Frames.h"

#include <cstdint>
#include <string>

namespace vek::player::test {

namespace {

constexpr int kBlocksAcross = kMsVideo1Width / 4;
constexpr int kBlocksDown = kMsVideo1Height / 4;
constexpr int kKeyEvery = 20;
constexpr std::uint16_t kGround = 0x001F, kBox = 0x7C00;  // blue, red: five bits each
constexpr int kSkipCode = 0x84;

bool InBox(int bx, int by, int frame) { return bx == frame % kBlocksAcross && by >= 4 && by < 8; }

void PutLe16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// A block of one colour, given as two: flags that pick the first for every pixel.
void PutBlock(std::string& out, std::uint16_t colour) {
    PutLe16(out, 0x00FF);
    PutLe16(out, colour);
    PutLe16(out, colour);
}

void PutSkip(std::string& out, int blocks) {
    out.push_back(static_cast<char>(blocks & 0xFF));
    out.push_back(static_cast<char>(kSkipCode + (blocks >> 8)));
}

std::string Frame(int frame, bool key) {
    std::string out;
    int skipped = 0;
    for (int by = kBlocksDown - 1; by >= 0; --by) {
        for (int bx = 0; bx < kBlocksAcross; ++bx) {
            const bool box = InBox(bx, by, frame);
            if (!key && box == InBox(bx, by, frame - 1)) {
                ++skipped;
                continue;
            }
            if (skipped > 0) PutSkip(out, skipped);
            skipped = 0;
            PutBlock(out, box ? kBox : kGround);
        }
    }
    if (skipped > 0) PutSkip(out, skipped);
    return out;
}

}  // namespace

CodedVideo MsVideo1MovingBox() {
    CodedVideo video{"CRAM", 16, kMsVideo1Width, kMsVideo1Height, {}};
    for (int f = 0; f < kMsVideo1Frames; ++f) {
        const bool key = f % kKeyEvery == 0;
        video.frames.push_back({Frame(f, key), key});
    }
    return video;
}

}  // namespace vek::player::test
