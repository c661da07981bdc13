// The panorama's tiles decoded by libavcodec, one decoder per track (the codecs may
// refer to the previous tile), laid out row by row on the stored picture. The codec is
// the one QuickTime movies name by the description's four-character code.
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "platform/player/panorama/QtvrPanorama.h"

namespace vek::player::detail {

namespace {

// The sample description's video fields end here; atoms that extend it follow.
constexpr std::size_t kVideoDescriptionSize = 86;

const AVCodec* DecoderFor(std::uint32_t fourcc) {
    // QuickTime's table keys its codes as they lie in memory, first character lowest.
    const unsigned tag = __builtin_bswap32(fourcc);
    const AVCodecTag* const tables[] = {avformat_get_mov_video_tags(), nullptr};
    const AVCodecID id = av_codec_get_id(tables, tag);
    return id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_decoder(id);
}

struct ContextFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

// Decodes each tile and hands the frame to `put(tile_index, frame)`; false on failure.
template <class Put>
bool DecodeTiles(const QtvrTileTrack& track, const QtvrGrid& grid, Put put) {
    const AVCodec* codec = DecoderFor(track.codec);
    if (!codec) return false;
    std::unique_ptr<AVCodecContext, ContextFree> ctx(avcodec_alloc_context3(codec));
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    if (!ctx || !frame || !packet) return false;
    const int tw = grid.width / grid.cols, th = grid.height / grid.rows;
    ctx->width = tw;
    ctx->height = th;
    ctx->bits_per_coded_sample = track.depth;
    ctx->thread_count = 1;
    ctx->max_pixels = std::int64_t(kQtvrMaxSide) * kQtvrMaxSide;
    // Sorenson Video 3 finds its sequence header among the atoms after the video fields.
    if (codec->id == AV_CODEC_ID_SVQ3 && track.description.size() > kVideoDescriptionSize) {
        const auto extra = track.description.subspan(kVideoDescriptionSize);
        ctx->extradata = static_cast<std::uint8_t*>(av_mallocz(extra.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!ctx->extradata) return false;
        std::memcpy(ctx->extradata, extra.data(), extra.size());
        ctx->extradata_size = static_cast<int>(extra.size());
    }
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0) return false;
    const int tiles = grid.cols * grid.rows;
    for (int i = 0; i < tiles; ++i) {
        const auto& s = track.samples[i];
        if (s.empty() || s.size() > INT32_MAX - AV_INPUT_BUFFER_PADDING_SIZE) return false;
        if (av_new_packet(packet.get(), static_cast<int>(s.size())) < 0) return false;
        std::memcpy(packet->data, s.data(), s.size());
        packet->flags = AV_PKT_FLAG_KEY;
        if (!track.palette.empty()) {
            auto* pal = av_packet_new_side_data(packet.get(), AV_PKT_DATA_PALETTE, AVPALETTE_SIZE);
            if (pal) {
                std::memset(pal, 0, AVPALETTE_SIZE);
                std::memcpy(pal, track.palette.data(), track.palette.size() * 4);
            }
        }
        const int sent = avcodec_send_packet(ctx.get(), packet.get());
        av_packet_unref(packet.get());
        if (sent < 0 || avcodec_receive_frame(ctx.get(), frame.get()) < 0) return false;
        const bool ok = frame->width == tw && frame->height == th && put(i, *frame);
        av_frame_unref(frame.get());
        if (!ok) return false;
    }
    return true;
}

}  // namespace

bool CanDecodeTiles(std::uint32_t codec) { return DecoderFor(codec) != nullptr; }

// The full-range ("J") YUV formats, named as the plain ones with the range told apart.
static AVPixelFormat PlainFormat(AVPixelFormat f, bool& full_range) {
    static constexpr std::pair<AVPixelFormat, AVPixelFormat> kFull[] = {
        {AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUV420P},
        {AV_PIX_FMT_YUVJ422P, AV_PIX_FMT_YUV422P},
        {AV_PIX_FMT_YUVJ444P, AV_PIX_FMT_YUV444P},
        {AV_PIX_FMT_YUVJ440P, AV_PIX_FMT_YUV440P},
    };
    for (const auto& [j, plain] : kFull)
        if (f == j) {
            full_range = true;
            return plain;
        }
    return f;
}

std::optional<gfx::Bitmap> DecodeTileImage(const QtvrTileTrack& track, const QtvrGrid& grid) {
    gfx::Bitmap out(grid.width, grid.height);
    const int tw = grid.width / grid.cols, th = grid.height / grid.rows;
    // Converted into a padded buffer of its own: the scaler may write past a row's end.
    const int stride = (tw * 4 + 63) & ~63;
    std::vector<std::uint8_t> tile(std::size_t(stride) * th + 64);
    SwsContext* sws = nullptr;
    const bool ok = DecodeTiles(track, grid, [&](int i, const AVFrame& f) {
        bool full = f.color_range == AVCOL_RANGE_JPEG;
        const AVPixelFormat format = PlainFormat(static_cast<AVPixelFormat>(f.format), full);
        sws = sws_getCachedContext(sws, tw, th, format, tw, th, AV_PIX_FMT_BGR0, SWS_POINT, nullptr, nullptr, nullptr);
        if (!sws) return false;
        const int* coefficients = sws_getCoefficients(SWS_CS_ITU601);
        sws_setColorspaceDetails(sws, coefficients, full ? 1 : 0, coefficients, 1, 0, 1 << 16, 1 << 16);
        std::uint8_t* dst[4] = {tile.data()};
        int strides[4] = {stride};
        if (sws_scale(sws, f.data, f.linesize, 0, th, dst, strides) != th) return false;
        for (int y = 0; y < th; ++y)
            std::memcpy(out.Row((i / grid.cols) * th + y) + (i % grid.cols) * tw, tile.data() + std::size_t(y) * stride,
                        std::size_t(tw) * 4);
        return true;
    });
    sws_freeContext(sws);
    if (!ok) return std::nullopt;
    return out;
}

std::optional<std::vector<std::uint8_t>> DecodeTileIndices(const QtvrTileTrack& track, const QtvrGrid& grid) {
    std::vector<std::uint8_t> out(std::size_t(grid.width) * grid.height);
    const int tw = grid.width / grid.cols, th = grid.height / grid.rows;
    const bool ok = DecodeTiles(track, grid, [&](int i, const AVFrame& f) {
        if (f.format != AV_PIX_FMT_PAL8 && f.format != AV_PIX_FMT_GRAY8) return false;
        for (int y = 0; y < th; ++y)
            std::memcpy(out.data() + std::size_t((i / grid.cols) * th + y) * grid.width + (i % grid.cols) * tw,
                        f.data[0] + std::size_t(y) * f.linesize[0], tw);
        return true;
    });
    if (!ok) return std::nullopt;
    return out;
}

}  // namespace vek::player::detail
