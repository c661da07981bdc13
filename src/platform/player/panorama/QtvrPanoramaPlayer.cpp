// The real panorama engine: our QTVR reader and the perspective view behind the
// PanoramaPlayer control. The view is redrawn only when its angles or size change. A
// movie's file is read and decoded on a thread of its own, which posts the open's end
// (platform/player/detail/MediaRead.h).
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/base/VbError.h"
#include "platform/forms/Application.h"
#include "platform/player/PanoramaPlayer.h"
#include "platform/player/detail/EngineOpen.h"
#include "platform/player/detail/MediaRead.h"
#include "platform/player/panorama/PanoramaView.h"
#include "platform/player/panorama/QtvrPanorama.h"

namespace vek::player {

namespace {

constexpr int kDragThreshold = 3;  // pixels the pointer moves before a press is a drag

class QtvrPanoramaPlayer : public PanoramaPlayer {
public:
    explicit QtvrPanoramaPlayer(detail::ReaderOpener open) : m_open(std::move(open)) {}

    int Status() const override { return 0; }
    std::string File() const override { return m_path; }
    void SetFile(const std::string& path) override {
        m_path = path;
        GiveUpOpen();  // a movie still being read is given up
        m_open_error.reset();
        m_pano.reset();
        m_view.reset();
        m_hot = 0;
        m_press.reset();
        Redraw();
        if (path.empty()) return;
        m_opening = std::make_unique<detail::EngineOpen>();
        m_reading = ReadMovie(path, m_opening->Poster(), m_opening->Number());
    }
    bool Opening() const override { return m_opening != nullptr; }
    void RaiseOpenError() override { detail::RaiseOnce(m_open_error); }
    float FieldOfView() const override { return static_cast<float>(m_angles.fov); }
    void SetFieldOfView(float degrees) override { Turn({m_angles.pan, m_angles.tilt, degrees}); }
    float Pan() const override { return static_cast<float>(m_angles.pan); }
    void SetPan(float degrees) override { Turn({degrees, m_angles.tilt, m_angles.fov}); }
    float Tilt() const override { return static_cast<float>(m_angles.tilt); }
    void SetTilt(float degrees) override { Turn({m_angles.pan, degrees, m_angles.fov}); }
    float Scale() const override { return m_scale; }
    void SetScale(float scale) override {
        if (!std::isfinite(scale) || scale <= 0) return;
        m_scale = scale;
        // The view's shape may change with its size in whole pixels.
        if (m_pano) m_angles = Kept(m_angles);
        Redraw();
    }
    int MovieWidth() const override { return m_pano ? m_pano->display_width : 0; }
    int MovieHeight() const override { return m_pano ? m_pano->display_height : 0; }
    void SetDisplaySwitch(DisplaySwitch, bool) override {}
    // A quick second press is another press (a drag or a click), not a double-click.
    bool WantsDoubleClicks() const override { return false; }
    void CloseMovie() override {}
    void ReleaseMovie() override {}

    void PaintEvent(gfx::Dc& dc) override {
        dc.FillRect({0, 0, Bounds().Width(), Bounds().Height()}, BackColor());
        const gfx::Size size = ViewSize();
        if (!m_view || size.cx <= 0 || size.cy <= 0) return;
        if (m_dirty || m_cache.Width() != size.cx || m_cache.Height() != size.cy) {
            if (m_cache.Width() != size.cx || m_cache.Height() != size.cy) m_cache = gfx::Bitmap(size.cx, size.cy);
            m_view->Draw(m_cache, m_angles, BackColor());
            m_dirty = false;
        }
        dc.BitBlt(0, 0, size.cx, size.cy, m_cache, 0, 0);
    }

protected:
    void MouseDownEvent(forms::ControlEvent& e) override {
        if (e.button & forms::vbLeftButton) m_press = Press{e.pos, e.pos, false};
        PanoramaPlayer::MouseDownEvent(e);
    }
    void MouseMoveEvent(forms::ControlEvent& e) override {
        if (m_press && (e.button & forms::vbLeftButton)) {
            if (std::abs(e.pos.x - m_press->start.x) > kDragThreshold ||
                std::abs(e.pos.y - m_press->start.y) > kDragThreshold)
                m_press->dragged = true;
            if (m_press->dragged) Drag(e.pos);
        } else {
            Point(e.pos);
        }
        PanoramaPlayer::MouseMoveEvent(e);
    }
    void MouseUpEvent(forms::ControlEvent& e) override {
        const auto press = m_press;
        m_press.reset();
        if (press && !press->dragged) Raise(kClick, HotSpotAt(e.pos));
        PanoramaPlayer::MouseUpEvent(e);
    }
    void HoverEvent(forms::ControlEvent& e) override {
        if (e.type == forms::ControlEvent::Type::MouseLeave) Point({-1, -1});
        PanoramaPlayer::HoverEvent(e);
    }

private:
    struct Loaded {
        std::optional<QtvrPanorama> pano;
        bool missing = false;
        std::string why;  // what kept the movie from showing
    };

    // Reads and decodes the movie on a thread of the read's, and posts the result as the
    // open's end (`number`).
    std::unique_ptr<detail::MediaRead> ReadMovie(const std::string& path, detail::EngineOpen::Post post,
                                                 std::uint64_t number) {
        return detail::ReadWholeThen<Loaded>(
            m_open, path, kQtvrMaxFileBytes,
            [](const std::uint8_t* data, std::size_t filled, detail::MediaRead::State state) {
                Loaded loaded;
                loaded.missing = state == detail::MediaRead::State::Missing;
                if (state == detail::MediaRead::State::Whole) loaded.pano = ReadQtvr({data, filled}, &loaded.why);
                else loaded.why = UnreadFile(state);
                return loaded;
            },
            std::move(post),
            [self = weak_from_this(), number](Loaded&& loaded) {
                if (auto me = std::static_pointer_cast<QtvrPanoramaPlayer>(self.lock())) me->EndOpen(number, std::move(loaded));
            });
    }

    // The movie of open `number` is read: it shows, or what kept it from showing waits
    // for RaiseOpenError; then the open's end is told.
    void EndOpen(std::uint64_t number, Loaded loaded) {
        if (!m_opening || m_opening->Number() != number) return;
        if (detail::ProgramEnding()) return GiveUpOpen();
        // Held until the end has been told; an open the handler makes is its own.
        const std::unique_ptr<detail::EngineOpen> open = std::move(m_opening);
        m_reading.reset();
        m_pano = std::move(loaded.pano);
        if (m_pano) {
            m_view.emplace(*m_pano);
            m_angles = Kept({m_pano->default_pan, m_pano->default_tilt, m_pano->default_fov});
        }
        Redraw();
        m_open_error = OpenError(loaded);
        forms::Application::Get().RaiseFor(*this, [this] { if (OpenEnded) OpenEnded(); });
    }

    // What the open of m_path ended with: nothing when the movie shows whole.
    std::optional<VbError> OpenError(const Loaded& loaded) const {
        if (m_pano && !m_pano->hot_spots_problem.empty()) {
            // The picture shows; the hot spots it should have are said to be lost.
            return VbError(kBadMovie, "SkyLight",
                           "Invalid file format: " + m_path + " (hot spots: " + m_pano->hot_spots_problem + ")");
        }
        if (m_pano) return std::nullopt;
        if (loaded.missing) return VbError(vberr::kFileNotFound, "SkyLight", "File not found: " + m_path);
        return VbError(kBadMovie, "SkyLight", "Invalid file format: " + m_path + " (" + loaded.why + ")");
    }

    // An open under way is given up at once: its read stops, and nothing of it arrives.
    void GiveUpOpen() {
        m_opening.reset();
        m_reading.reset();
    }

    static std::string UnreadFile(detail::MediaRead::State state) {
        using State = detail::MediaRead::State;
        switch (state) {
            case State::Empty: return "an empty file";
            case State::TooLarge: return "a file over 64 MB";
            case State::Failed: return "a file that cannot be read";
            default: return "a file that cannot be opened";
        }
    }

    struct Press {
        gfx::Point start, last;
        bool dragged = false;
    };

    gfx::Size ViewSize() const {
        if (!m_pano) return {};
        return {static_cast<int>(std::lround(m_pano->display_width * double{m_scale})),
                static_cast<int>(std::lround(m_pano->display_height * double{m_scale}))};
    }

    // Grab and drag: the picture follows the pointer.
    void Drag(gfx::Point pos) {
        const gfx::Size size = ViewSize();
        if (size.cy > 0) {
            const double per_pixel = m_angles.fov / size.cy;
            Turn({m_angles.pan + (pos.x - m_press->last.x) * per_pixel,
                  m_angles.tilt + (pos.y - m_press->last.y) * per_pixel, m_angles.fov});
        }
        m_press->last = pos;
    }

    void Point(gfx::Point pos) {
        const int id = HotSpotAt(pos);
        if (id == m_hot) return;
        m_hot = id;
        Raise(kPointerOver, id);
    }

    int HotSpotAt(gfx::Point pos) const {
        const gfx::Size size = ViewSize();
        if (!m_view || pos.x < 0 || pos.y < 0 || pos.x >= size.cx || pos.y >= size.cy) return 0;
        return m_view->HotSpotAt(pos.x, pos.y, size.cx, size.cy, m_angles);
    }

    void Raise(int type, int id) {
        if (OnQtvrEvent) OnQtvrEvent(type, id == 0 ? kNoHotSpot : id, 0, 0.0f);
    }

    void Turn(PanoramaAngles a) {
        m_angles = m_pano ? Kept(a) : a;
        Redraw();
    }

    // The angles kept within the movie's limits for the view as it is drawn.
    PanoramaAngles Kept(const PanoramaAngles& a) const {
        const gfx::Size size = ViewSize();
        const double aspect = size.cx > 0 && size.cy > 0 ? double(size.cx) / size.cy
                                                         : double(m_pano->display_width) / m_pano->display_height;
        return KeepInRange(*m_pano, a, aspect);
    }

    void Redraw() {
        m_dirty = true;
        Invalidate();
    }

    detail::ReaderOpener m_open;
    std::unique_ptr<detail::EngineOpen> m_opening;  // the open under way, if any
    std::unique_ptr<detail::MediaRead> m_reading;   // its read
    std::optional<VbError> m_open_error;            // what the last open ended with, until raised
    std::string m_path;
    std::optional<QtvrPanorama> m_pano;
    std::optional<PanoramaView> m_view;
    PanoramaAngles m_angles;
    float m_scale = 1.0f;
    int m_hot = 0;
    std::optional<Press> m_press;
    gfx::Bitmap m_cache;
    bool m_dirty = true;
};

}  // namespace

std::shared_ptr<PanoramaPlayer> MakePanoramaPlayer() { return std::make_shared<QtvrPanoramaPlayer>(nullptr); }

namespace detail {
std::shared_ptr<PanoramaPlayer> MakePanoramaPlayerOver(ReaderOpener open) {
    return std::make_shared<QtvrPanoramaPlayer>(std::move(open));
}
}  // namespace detail

}  // namespace vek::player
