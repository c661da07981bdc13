// Finding the panorama node a movie shows and what its version of the format says of it.
#include "platform/player/panorama/detail/QtvrNode.h"

#include <algorithm>

namespace vek::player::detail {

namespace {

constexpr std::uint32_t kObjectNode = FourCc("obje");
constexpr std::uint32_t kFlagHorizontal = 1;  // a stored-as-it-is cylinder, where no type is given
constexpr std::size_t kPdatSize = 84;
constexpr std::size_t kVersion1DescriptionSize = 152;
// The VR world follows the QTVR track's sample description header.
constexpr std::size_t kWorldAt = 16;

// A cube's faces as QuickTime VR stores a standard cube: front, right, back, left, top,
// bottom; orientation quaternion (w, x, y, z), centre (x, y), aspect, skew.
constexpr float kStandardFaces[6][8] = {
    {1, 0, 0, 0, 0, 0, 1, 0},     {.5f, 0, -.5f, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 0, 1, 0},
    {.5f, 0, .5f, 0, 0, 0, 1, 0}, {.5f, .5f, 0, 0, 0, 0, 1, 0},  {.5f, -.5f, 0, 0, 0, 0, 1, 0},
};

// Whether a face table describes the standard cube (a quaternion and its negative turn
// alike).
bool StandardCube(ByteSpan cufa) {
    const Bytes in{cufa};
    if (cufa.size() != sizeof(kStandardFaces)) return false;
    for (int f = 0; f < 6; ++f) {
        float v[8];
        for (int i = 0; i < 8; ++i) v[i] = *in.F32(std::size_t(f * 8 + i) * 4);
        double dot = 0, norm = 0, standard = 0;
        for (int i = 0; i < 4; ++i) {
            dot += double(v[i]) * kStandardFaces[f][i];
            norm += double(v[i]) * v[i];
            standard += double(kStandardFaces[f][i]) * kStandardFaces[f][i];
        }
        if (!(norm > 0) || std::abs(dot) / std::sqrt(norm * standard) < 0.999) return false;
        for (int i = 4; i < 8; ++i)
            if (!(std::abs(v[i] - kStandardFaces[f][i]) < 1e-3f)) return false;
    }
    return true;
}

// A (minimum, maximum) pair of floats.
std::optional<std::array<double, 2>> Range(ByteSpan body) {
    const Bytes in{body};
    const auto lo = in.F32(0), hi = in.F32(4);
    if (!lo || !hi) return std::nullopt;
    return std::array<double, 2>{*lo, *hi};
}

// The panorama track's reference `ref` of `kind` (1-based into its tref list).
const QtvrTrack* Referenced(const QtvrMovie& movie, const QtvrTrack& pano, std::uint32_t kind, std::uint32_t ref) {
    const auto it = pano.refs.find(kind);
    if (it == pano.refs.end() || ref == 0 || ref > it->second.size()) return nullptr;
    return movie.ById(it->second[ref - 1]);
}

// The time a node's sample covers: from its start to the next node's (the last node's
// has no end).
std::pair<std::uint64_t, std::uint64_t> NodeTime(const QtvrTrack& track, std::size_t k) {
    return {track.times[k], k + 1 < track.times.size() ? track.times[k + 1] : kNoEnd};
}

std::optional<QtvrNode> NodeOfVersion2(const QtvrMovie& movie, const QtvrTrack& qtvr, std::string& why) {
    if (qtvr.samples.empty()) {
        why = "a QTVR track without nodes";
        return std::nullopt;
    }
    std::optional<std::uint32_t> default_id;
    if (qtvr.description.entry.size() > kWorldAt)
        if (auto vrsc = QtFind(qtvr.description.entry.subspan(kWorldAt), FourCc("vrsc")))
            default_id = Bytes{vrsc->body}.U32(8);
    // The default node's sample; the first when the movie names none it holds.
    std::size_t k = 0;
    std::uint32_t type = 0;
    for (std::size_t i = 0; i < qtvr.samples.size(); ++i) {
        const auto ndhd = QtFind(qtvr.samples[i], FourCc("ndhd"));
        if (!ndhd) continue;
        const Bytes header{ndhd->body};
        if (i == 0) type = header.U32(4).value_or(0);
        if (default_id && header.U32(8) == default_id) {
            k = i;
            type = header.U32(4).value_or(0);
            break;
        }
    }
    if (type == kObjectNode) {
        why = "an object node, not a panorama";
        return std::nullopt;
    }
    const QtvrTrack* pano = movie.ByHandler(FourCc("pano"));
    if (!pano || pano->samples.empty()) {
        why = "no panorama track";
        return std::nullopt;
    }
    const auto [start, end] = NodeTime(qtvr, k);
    const auto records = SamplesWithin(*pano, start, end, qtvr.timescale);
    const ByteSpan record = records.empty() ? pano->samples[std::min(k, pano->samples.size() - 1)] : records.front();
    const auto pdat = QtFind(record, FourCc("pdat"));
    if (!pdat || pdat->body.size() < kPdatSize) {
        why = "no panorama record";
        return std::nullopt;
    }
    const Bytes p{pdat->body};
    QtvrNode node;
    const std::uint32_t pano_type = *p.U32(76);
    if (pano_type == FourCc("vcyl")) {
        node.storage = QtvrNode::Storage::Turned;
    } else if (pano_type == FourCc("hcyl")) {
        node.storage = QtvrNode::Storage::AsItIs;
    } else if (pano_type == FourCc("cube")) {
        node.storage = QtvrNode::Storage::Cube;
    } else if (pano_type == 0) {
        node.storage = (*p.U32(72) & kFlagHorizontal) ? QtvrNode::Storage::AsItIs : QtvrNode::Storage::Turned;
    } else {
        why = "a panorama of type '" + FourCcText(pano_type) + "'";
        return std::nullopt;
    }
    if (node.storage == QtvrNode::Storage::Cube) {
        if (auto cufa = QtFind(record, FourCc("cufa")); cufa && !StandardCube(cufa->body)) {
            why = "a cube of other than six square faces";
            return std::nullopt;
        }
        if (auto cuvw = QtFind(record, FourCc("cuvw")); cuvw && cuvw->body.size() >= 36) {
            std::array<double, 9> v{};
            for (int i = 0; i < 9; ++i) v[i] = *Bytes{cuvw->body}.F32(std::size_t(i) * 4);
            node.cube_view = v;
        }
    }
    node.min_pan = *p.F32(12), node.max_pan = *p.F32(16);
    node.min_tilt = *p.F32(20), node.max_tilt = *p.F32(24);
    node.min_fov = *p.F32(28), node.max_fov = *p.F32(32);
    node.default_pan = *p.F32(36), node.default_tilt = *p.F32(40), node.default_fov = *p.F32(44);
    auto grid = [&](std::size_t at) {
        return QtvrGrid{static_cast<int>(std::min<std::uint32_t>(*p.U32(at), 1u << 20)),
                        static_cast<int>(std::min<std::uint32_t>(*p.U32(at + 4), 1u << 20)), *p.U16(at + 8),
                        *p.U16(at + 10)};
    };
    node.image = grid(48);
    node.hot = grid(60);
    if (auto a = QtFind(record, FourCc("pcon"))) node.pan_limit = Range(a->body);
    if (auto a = QtFind(record, FourCc("tcon"))) node.tilt_limit = Range(a->body);
    if (auto a = QtFind(record, FourCc("fcon"))) node.fov_limit = Range(a->body);
    node.image_track = Referenced(movie, *pano, FourCc("imgt"), *p.U32(4));
    if (node.image_track) node.image_samples = SamplesWithin(*node.image_track, start, end, qtvr.timescale);
    if (const std::uint32_t hot_ref = *p.U32(8); hot_ref != 0) {
        node.hot_named = true;
        node.hot_track = Referenced(movie, *pano, FourCc("hott"), hot_ref);
        if (node.hot_track) node.hot_samples = SamplesWithin(*node.hot_track, start, end, qtvr.timescale);
    }
    node.display_width = static_cast<int>(std::lround(qtvr.width));
    node.display_height = static_cast<int>(std::lround(qtvr.height));
    return node;
}

// QuickTime VR 1: the panorama track's description holds the panorama; each sample is a
// node, whose header gives its default view and its own limits. The first node is shown.
std::optional<QtvrNode> NodeOfVersion1(const QtvrMovie& movie, const QtvrTrack& pano, std::string& why) {
    const Bytes d{pano.description.entry};
    if (pano.description.format != FourCc("pano") || !d.Has(0, kVersion1DescriptionSize) || pano.samples.empty()) {
        why = "a damaged panorama description";
        return std::nullopt;
    }
    QtvrNode node;
    node.storage = QtvrNode::Storage::Turned;
    node.min_pan = *d.Fixed(92), node.max_pan = *d.Fixed(96);
    node.max_tilt = *d.Fixed(100), node.min_tilt = *d.Fixed(104);
    node.min_fov = *d.Fixed(108), node.max_fov = *d.Fixed(112);
    node.image = {static_cast<int>(std::min<std::uint32_t>(*d.U32(116), 1u << 20)),
                  static_cast<int>(std::min<std::uint32_t>(*d.U32(120), 1u << 20)), *d.U16(130), *d.U16(132)};
    node.hot = {static_cast<int>(std::min<std::uint32_t>(*d.U32(136), 1u << 20)),
                static_cast<int>(std::min<std::uint32_t>(*d.U32(140), 1u << 20)), *d.U16(146), *d.U16(148)};
    // The node header: id, default pan, tilt and field of view, then the minimum and
    // maximum of each, all zero where the node sets none.
    if (auto header = Child(pano.samples.front(), FourCc("pHdr"))) {
        const Bytes h{*header};
        if (h.Has(0, 40)) {
            node.default_pan = *h.Fixed(4), node.default_tilt = *h.Fixed(8), node.default_fov = *h.Fixed(12);
            auto limit = [&](std::size_t at) -> std::optional<std::array<double, 2>> {
                const double lo = *h.Fixed(at), hi = *h.Fixed(at + 12);
                if (lo == 0 && hi == 0) return std::nullopt;
                return std::array<double, 2>{lo, hi};
            };
            node.pan_limit = limit(16);
            node.tilt_limit = limit(20);
            node.fov_limit = limit(24);
        }
    }
    const auto [start, end] = NodeTime(pano, 0);
    node.image_track = movie.ById(*d.U32(20));
    if (node.image_track) node.image_samples = SamplesWithin(*node.image_track, start, end, pano.timescale);
    node.hot_named = *d.U32(52) != 0;
    node.hot_track = movie.ById(*d.U32(52));
    if (node.hot_track) node.hot_samples = SamplesWithin(*node.hot_track, start, end, pano.timescale);
    node.display_width = static_cast<int>(std::lround(pano.width));
    node.display_height = static_cast<int>(std::lround(pano.height));
    return node;
}

}  // namespace

std::optional<QtvrNode> ReadNode(const QtvrMovie& movie, std::string& why) {
    if (movie.object_navigation || movie.controller == FourCc("stna")) {
        why = "an object movie, not a panorama";
        return std::nullopt;
    }
    if (const QtvrTrack* qtvr = movie.ByHandler(FourCc("qtvr"))) return NodeOfVersion2(movie, *qtvr, why);
    if (const QtvrTrack* pano = movie.ByHandler(FourCc("STpn"))) return NodeOfVersion1(movie, *pano, why);
    why = "not a QuickTime VR movie";
    return std::nullopt;
}

}  // namespace vek::player::detail
