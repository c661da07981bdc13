// A video file opened through FFmpeg for decoding: the demuxer, the video decoder and the
// conversion of every frame into a 32-bit picture of the video's own size; the sound
// track's packets go to its feed from the same reading. Read through a ByteReader (the
// file itself, by default); AVI and QuickTime, told apart by their content, in every
// codec libavcodec decodes.
//
// The open reads the headers and what the first frame needs, never the whole file; the
// rest is read as the pictures and the sound ask for it, by the decoding worker. A slow
// reader is waited for however long it takes: only a stop asked by the caller or a
// failed read ends the open early.
//
// A QuickTime movie lasts as its header says (the longest of its tracks), and its
// tracks' edit lists place the pictures and the sound on the movie's time line; an AVI
// file lasts as its pictures. A packet that came short of its bytes (a file cut or a
// failed read) is never decoded, so no picture is shown half decoded. An 8-bit AVI file
// shows every frame in the palette in force at it, also after a seek (see AviPalettes.h).
// An AVI file whose index does not list every picture (cut short, or written without
// one) is sought from a frame that paints its whole picture, or from its first, and
// decoded forward: a seek never shows an inter frame drawn over another picture.
//
// Limits: at most kMaxStreams streams, pictures within kMaxPictureSide on each side.
// Not thread-safe: one thread at a time uses a file (the worker, after the thread that
// opened it). FFmpeg stays in the .cpp file.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Gfx.h"
#include "platform/player/detail/AvByteReader.h"

namespace vek::player::detail {

class AvSoundFeed;

inline constexpr int kMaxPictureSide = 8192;
inline constexpr int kMaxStreams = 32;

struct AvVideoInfo {
    int width = 0;               // pixels
    int height = 0;
    std::int64_t length_ms = 0;  // the video's length (0 when unknown)
    bool has_sound = false;
};

// The decoder's own picture (planes of its pixel format), opaque outside the .cpp file.
struct DecodedPicture;

struct VideoFrame {
    std::int64_t pts_ms = 0;  // from the start of the video
    std::shared_ptr<const gfx::Bitmap> picture;
    // What `picture` was converted from, when it came from a decoder: a picture of
    // another size is made from it in one pass, faster than from `picture`.
    std::shared_ptr<const DecodedPicture> decoded;
};

// What a decoding worker reads frames from: a video file, or a stand-in in tests.
class VideoSource {
public:
    virtual ~VideoSource() = default;
    virtual const AvVideoInfo& Info() const = 0;
    // The next frame in presentation order; nothing at the end.
    virtual std::optional<VideoFrame> NextFrame() = 0;
    // The next frame becomes the one shown at `ms`.
    virtual void Seek(std::int64_t ms) = 0;
    // The video's own sound as it is read, when it has sound.
    virtual std::shared_ptr<AvSoundFeed> SoundFeed() const { return nullptr; }
    // Whether the sound wants packets read ahead of the pictures (the worker's queue of
    // pictures is full, the sound's is short); ReadForSound reads one more.
    virtual bool WantsReading() const { return false; }
    virtual void ReadForSound() {}
    // The next frame when the source already holds it decoded (a file its first, from
    // the open), handed over at no cost; nothing otherwise, and NextFrame decodes it.
    virtual std::optional<VideoFrame> TakeDecodedFrame() { return std::nullopt; }
    // Where the data of a cut file runs out (milliseconds), once the reading has found
    // that it ends before the length the file states; nothing otherwise.
    virtual std::optional<std::int64_t> DataEndsAt() const { return std::nullopt; }
    // Whether the source has something to read ahead while the worker has nothing else to
    // do: what a later seek or frame would otherwise wait for (an 8-bit AVI file's palette
    // changes). LookAhead reads one short step of it.
    virtual bool WantsLookingAhead() const { return false; }
    virtual void LookAhead() {}
};

// Turns true when whoever opens a video stops the open; shared, so that the file can
// keep watching it for as long as it lives.
using StopFlag = std::shared_ptr<const std::atomic<bool>>;

class AvVideoFile : public VideoSource {
public:
    // Opens `path`, its first video stream and its first sound track. Raises VbError 53 for
    // a missing file and kBadVideo for one that is not a playable video: not a video,
    // damaged before its first frame, or with a picture or a sound in a codec that does
    // not decode; a read that fails raises kBadVideo saying so. `stop` (may be null) ends
    // the open, or a read in progress, when it turns true: an open so stopped raises
    // kBadVideo too, which the one who stopped it ignores.
    static std::unique_ptr<AvVideoFile> Open(const std::string& path, StopFlag stop = nullptr);
    // The same over `reader`; `name` names the file in errors.
    static std::unique_ptr<AvVideoFile> Open(std::unique_ptr<ByteReader> reader, const std::string& name,
                                             StopFlag stop = nullptr);
    ~AvVideoFile() override;
    AvVideoFile(const AvVideoFile&) = delete;
    AvVideoFile& operator=(const AvVideoFile&) = delete;

    const AvVideoInfo& Info() const override { return m_info; }
    // The next frame in presentation order, converted; nothing at the end of the video
    // (or where damage stops it, or after an abort).
    std::optional<VideoFrame> NextFrame() override;
    // Positions the decoder so that the next frame is the one shown at `ms` (the last
    // one starting at or before it).
    void Seek(std::int64_t ms) override;
    // The first sound track's feed; null without one.
    std::shared_ptr<AvSoundFeed> SoundFeed() const override;
    bool WantsReading() const override;
    void ReadForSound() override;
    // The first frame, decoded by the open, until NextFrame or Seek has moved on.
    std::optional<VideoFrame> TakeDecodedFrame() override;
    std::optional<std::int64_t> DataEndsAt() const override;
    // An 8-bit AVI file finds its palette changes ahead of the frames: what a frame given
    // to the decoder would otherwise wait for.
    bool WantsLookingAhead() const override;
    void LookAhead() override;

    static constexpr int kBadVideo = 321;  // "Invalid file format"

private:
    struct Impl;
    explicit AvVideoFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m;
    AvVideoInfo m_info;
};

// Scales a picture smoothly (bilinear) onto another of any size. One per user; the UI
// thread keeps its own. A decoded picture is scaled in horizontal slices on `threads`
// threads of the scaler's own, which are done before Scale returns; the pixels are the
// same for any number of threads.
class AvScaler {
public:
    static constexpr int kDefaultThreads = 4;
    explicit AvScaler(int threads = kDefaultThreads);
    ~AvScaler();
    AvScaler(const AvScaler&) = delete;
    AvScaler& operator=(const AvScaler&) = delete;
    // Fills `dst` (already of the wanted size) from `src`.
    void Scale(const gfx::Bitmap& src, gfx::Bitmap& dst);
    // Fills `dst` from the frame: straight from its decoded picture when it has one,
    // else from its 32-bit picture.
    void Scale(const VideoFrame& frame, gfx::Bitmap& dst);
    // The same onto `into` of `target` (a rectangle inside it), leaving every other pixel
    // of `target` alone; a rectangle reaching out of `target` is left unscaled.
    void Scale(const VideoFrame& frame, gfx::Bitmap& target, const gfx::Rect& into);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace vek::player::detail
