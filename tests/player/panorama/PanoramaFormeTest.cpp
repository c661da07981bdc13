// The panorama forms the reader takes (QuickTime VR 1 and 2, compressed headers, tiles in
// each codec, several nodes, cubes), the forms it leaves out and says so, and the view's
// limits: whatever pan, tilt and field of view are asked, no pixel of the view looks
// beyond the picture, and at the limits the view reaches the picture's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "HeadlessDriver.h"
#include "PanoramaForms.h"
#include "player/OpenWait.h"
#include "platform/base/VbError.h"
#include "platform/forms/Forms.h"
#include "platform/player/PanoramaPlayer.h"
#include "platform/player/panorama/PanoramaView.h"
#include "platform/player/panorama/QtvrPanorama.h"

namespace vek::player::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr gfx::Color kBack = gfx::Rgb(255, 0, 255);  // no colour of any test picture
constexpr double kRad = std::numbers::pi / 180;

// Each channel is held to the tolerance on its own, so one badly wrong channel fails even when the
// other two match. A tolerance is needed because lossy codecs do not return the exact colours.
bool Near(gfx::Color a, gfx::Color b, int tolerance) {
    return std::abs(gfx::RedOf(a) - gfx::RedOf(b)) <= tolerance &&
           std::abs(gfx::GreenOf(a) - gfx::GreenOf(b)) <= tolerance &&
           std::abs(gfx::BlueOf(a) - gfx::BlueOf(b)) <= tolerance;
}

// `bytes` with every `from` replaced by `to` (of the same length).
Bytes Replaced(Bytes bytes, const std::string& from, const std::string& to) {
    // The copy writes as many bytes as `to` has, in place. Equal lengths keep every later byte at
    // its offset, so sizes and offsets stored in the movie still hold; a longer `to` would
    // overwrite what follows, or run past the end.
    for (std::size_t i = 0; i + from.size() <= bytes.size(); ++i)
        if (std::equal(from.begin(), from.end(), bytes.begin() + std::ptrdiff_t(i))) std::copy(to.begin(), to.end(), bytes.begin() + std::ptrdiff_t(i));
    return bytes;
}

// The written forms are shared through PanoramaForms::Get(), while the driver, form and player are
// new for each test. Layout() hands out const references, so a test that alters a layout works on
// a copy of its own.
class PanoramaFormeTest : public ::testing::Test {
protected:
    static PanoramaForms& Forms() { return PanoramaForms::Get(); }
    static const sample::QtvrLayout& Layout(const std::string& name) { return Forms().Layout(name); }

    // Counts the view pixels that show the background.
    static int BackgroundPixels(const QtvrPanorama& pano, int w, int h, const PanoramaAngles& a) {
        // The view is drawn with kBack wherever it finds no picture, and the count compares
        // exactly. A result of 0 therefore means that each pixel of the view met the picture.
        gfx::Bitmap out(w, h);
        PanoramaView(pano).Draw(out, a, kBack);
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) n += out.GetPixel(x, y) == kBack ? 1 : 0;
        return n;
    }

    // The engine on a headless form, 320 x 240 pixels.
    void OpenEngine() {
        // Sizes are in twips, 15 to the pixel. The form is 640 x 480 pixels, larger than the
        // player's 320 x 240.
        form->Move(0, 0, 640 * 15, 480 * 15);
        form->Show();
        player->SetBackColor(kBack);
        form->AddChild(player);
        player->Move(0, 0, 320 * 15, 240 * 15);
        driver.Pump();
    }
    // Counts in the w x h pixels from the player's top left corner as they stand on the screen, so
    // the caller pumps the driver first to have the latest view painted.
    int EngineBackgroundPixels(int w, int h) {
        const auto o = player->ScreenOrigin();
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) n += driver.PixelAt(o.x + x, o.y + y) == kBack ? 1 : 0;
        return n;
    }

    // Members are built in this order and destroyed in reverse, so the driver exists before the
    // form and the player and outlives them both.
    testsupport::HeadlessDriver driver;
    std::shared_ptr<forms::Form> form = std::make_shared<forms::Form>("FormePanorama");
    std::shared_ptr<PanoramaPlayer> player = MakePanoramaPlayer();
};

// ---- The forms --------------------------------------------------------------------------

TEST_F(PanoramaFormeTest, EveryFormShowsItsPictureAndItsHotSpots) {
    auto untyped = Layout("mjpeg");
    untyped.type = "";  // no type named: the flag tells a cylinder stored as it is
    untyped.flags = 1;
    struct Case {
        const char* form;
        std::function<Bytes()> bytes;
        int tolerance;
        bool hot_spots;
    };
    // Each form is written only when its turn comes, inside its own trace. The untyped case holds
    // a reference to the local layout, which must live until the loop ends. Hot spots are expected
    // only from the forms made of the "jpeg" layout; the two codecs with the wider tolerance of 60
    // are Cinepak and Sorenson Video.
    const Case cases[] = {
        {"JPEG tiles, stored turned", [] { return sample::WriteQtvr(Layout("jpeg")); }, 40, true},
        {"the header compressed", [] { return sample::CompressHeader(sample::WriteQtvr(Layout("jpeg"))); }, 40, true},
        {"Cinepak tiles", [] { return sample::WriteQtvr(Layout("cinepak")); }, 60, false},
        {"Motion JPEG tiles, stored as it is", [] { return sample::WriteQtvr(Layout("mjpeg")); }, 40, false},
        {"Sorenson Video tiles", [] { return sample::WriteQtvr(Layout("svq1")); }, 60, false},
        {"Apple Video tiles", [] { return sample::WriteQtvr(Layout("rpza")); }, 40, false},
        {"no type named", [&] { return sample::WriteQtvr(untyped); }, 40, false},
        {"QuickTime VR 1", [] { return sample::WriteQtvr1(Layout("jpeg")); }, 40, true},
        {"QuickTime VR 1, the header compressed", [] { return sample::CompressHeader(sample::WriteQtvr1(Layout("jpeg"))); }, 40, true},
    };
    // One upright picture serves as the reference for all the cases: however the tiles were
    // stored, the reader has to give back the same image.
    const gfx::Bitmap expected = sample::SamplePanorama(kFormWidth, kFormHeight, false, false).image;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        std::string why;
        const auto pano = ReadQtvr(c.bytes(), &why);
        // The checks below read through `pano`, so a failed read must end the test here; `why`
        // then gives the reader's own reason.
        ASSERT_TRUE(pano) << why;
        EXPECT_EQ(pano->shape, PanoramaShape::Cylinder);
        EXPECT_EQ(pano->display_width, 160);
        EXPECT_EQ(pano->display_height, 120);
        ASSERT_EQ(pano->image.Width(), kFormWidth);
        ASSERT_EQ(pano->image.Height(), kFormHeight);
        EXPECT_FLOAT_EQ(pano->min_tilt, -30);
        EXPECT_FLOAT_EQ(pano->max_tilt, 30);
        EXPECT_FLOAT_EQ(pano->default_pan, 180);
        // The middle of every band, high and low: a turned or mirrored picture fails.
        for (int band = 0; band < 12; ++band)
            for (int y : {32, 96}) {
                // Twelve bands over 384 columns are 32 pixels each, and 16 more lands in the
                // middle, away from the edges where a codec blends neighbours: band 5 is sampled
                // at column 176.
                const int x = band * 32 + 16;
                EXPECT_TRUE(Near(pano->image.GetPixel(x, y), expected.GetPixel(x, y), c.tolerance)) << band << "," << y;
            }
        const PanoramaView view(*pano);
        // The view's centre pixel looks along the pan itself. Pan 315 is 45 degrees from column 0,
        // which is column 48, the middle of band 1, where hot spot 1 lies. Pan 285 falls in band
        // 2, between two hot spots, and must give 0.
        for (const auto& [pan, id] : {std::pair{315.0, 1}, {255.0, 2}, {195.0, 3}, {285.0, 0}})
            EXPECT_EQ(view.HotSpotAt(80, 60, 160, 120, {pan, 0, 40}), c.hot_spots ? id : 0) << pan;
    }
}

// The two nodes differ in picture, default pan and hot spots, so a reader that mixed parts of one
// node with parts of the other would fail at least one check.
TEST_F(PanoramaFormeTest, AMovieOfSeveralNodesShowsItsDefaultNode) {
    auto first = Layout("jpeg");
    auto second = Layout("node2");
    second.node_id = 2;
    struct Case {
        std::uint32_t default_node;
        bool compressed;
        int shown;
    };
    // A default node the movie does not hold: its first node.
    for (const Case c : {Case{2, false, 2}, Case{1, false, 1}, Case{2, true, 2}, Case{7, false, 1}}) {
        SCOPED_TRACE(::testing::Message() << "default " << c.default_node << (c.compressed ? ", compressed" : ""));
        // Both nodes are always written, in the same order; only the default changes. Asking for
        // 7, which neither node has, must end at the first one, the same result as asking for 1.
        Bytes bytes = sample::WriteQtvrNodes({first, second}, c.default_node);
        if (c.compressed) bytes = sample::CompressHeader(bytes);
        std::string why;
        const auto pano = ReadQtvr(bytes, &why);
        ASSERT_TRUE(pano) << why;
        const gfx::Bitmap expected = (c.shown == 1 ? PanoramaForms::Cylinder(false, false) : SecondNode()).image;
        for (int band : {0, 5, 11})
            EXPECT_TRUE(Near(pano->image.GetPixel(band * 32 + 16, 32), expected.GetPixel(band * 32 + 16, 32), 40)) << band;
        EXPECT_FLOAT_EQ(pano->default_pan, c.shown == 1 ? 180 : 90);
        // Each node its own hot spots.
        const PanoramaView view(*pano);
        // Pan 345 looks at the middle of band 0, where only the second node has a spot, number 9.
        // Pan 315 looks at band 1, where only the first has one. Asking both shows that the other
        // node's spots are absent as well as that the right ones are there.
        EXPECT_EQ(view.HotSpotAt(80, 60, 160, 120, {345, 0, 40}), c.shown == 1 ? 0 : 9);
        EXPECT_EQ(view.HotSpotAt(80, 60, 160, 120, {315, 0, 40}), c.shown == 1 ? 1 : 0);
    }
}

// Directions are checked twice, through Look(), which gives the picture position, and through
// Draw(), which gives the colour, so that hit testing and painting cannot disagree about where a
// face lies.
TEST_F(PanoramaFormeTest, ACubeShowsEachFaceWhereItLies) {
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        Bytes bytes = sample::WriteQtvr(Layout("cube"));
        if (compressed) bytes = sample::CompressHeader(bytes);
        std::string why;
        const auto pano = ReadQtvr(bytes, &why);
        ASSERT_TRUE(pano) << why;
        ASSERT_EQ(pano->shape, PanoramaShape::Cube);
        // The six faces stand side by side in one image, which is why x / kCubeSide below gives
        // the face and x % kCubeSide the column within it.
        ASSERT_EQ(pano->image.Width(), 6 * kCubeSide);
        ASSERT_EQ(pano->image.Height(), kCubeSide);
        const PanoramaView view(*pano);
        struct Case {
            double pan, tilt;
            int face;
            int col_half, row_half;  // the half of the face the view's centre meets; -1 its middle
        };
        // Pan grows to the left: the right face lies at -90; the top face stands on the
        // front face's top edge, the bottom face hangs from its bottom edge.
        const Case cases[] = {
            {0, 0, 0, -1, -1},   {-90, 0, 1, -1, -1}, {270, 0, 1, -1, -1}, {180, 0, 2, -1, -1},
            {90, 0, 3, -1, -1},  {0, 90, 4, -1, -1},  {0, -90, 5, -1, -1}, {0, 30, 0, -1, 0},
            {0, 60, 4, -1, 1},   {0, -60, 5, -1, 0},  {180, 60, 4, -1, 0}, {-30, 0, 0, 1, -1},
            {-60, 0, 1, 0, -1},  {30, 0, 0, 0, -1},   {60, 0, 3, 1, -1},   {-90, 60, 4, 1, -1},
        };
        // At tilt 30 the centre meets the front face tan 30 = 0.58 of the way from its middle to
        // its top edge, so in the upper half. At tilt 60 it has passed the edge, at 45 degrees,
        // and meets the top face in its lower half, the one that joins the front.
        for (const Case& c : cases) {
            const auto at = view.Look(80, 60, 160, 120, {c.pan, c.tilt, 60});
            ASSERT_TRUE(at) << c.pan << "," << c.tilt;
            EXPECT_EQ(at->x / kCubeSide, c.face) << c.pan << "," << c.tilt;
            const int col = at->x % kCubeSide, row = at->y;
            // A half is checked only where the direction is clearly off the middle. With -1 the
            // centre falls on the line between the halves, and rounding may put it on either side.
            if (c.col_half >= 0) {
                EXPECT_EQ(col >= kCubeSide / 2, c.col_half == 1) << c.pan << "," << c.tilt;
            }
            if (c.row_half >= 0) {
                EXPECT_EQ(row >= kCubeSide / 2, c.row_half == 1) << c.pan << "," << c.tilt;
            }
            gfx::Bitmap out(160, 120);
            view.Draw(out, {c.pan, c.tilt, 60}, kBack);
            EXPECT_TRUE(Near(out.GetPixel(80, 60), sample::kCubeColours[c.face], 40)) << c.pan << "," << c.tilt;
        }
        // Looking straight up, down or anywhere: nothing but faces.
        for (const PanoramaAngles a : {PanoramaAngles{0, 90, 100}, {45, -90, 100}, {135, 45, 100}, {300, -20, 10}})
            EXPECT_EQ(BackgroundPixels(*pano, 320, 240, a), 0) << a.pan << "," << a.tilt;
        // The front and right faces carry hot spots 1 and 2, and the back face none, so a spot
        // image laid out in another face order than the picture would show here.
        EXPECT_EQ(view.HotSpotAt(80, 60, 160, 120, {0, 0, 40}), 1);
        EXPECT_EQ(view.HotSpotAt(80, 60, 160, 120, {-90, 0, 40}), 2);
        EXPECT_EQ(view.HotSpotAt(80, 60, 160, 120, {180, 0, 40}), 0);
        // The cube's own view holds: up and down all the way, the movie's fields of view.
        EXPECT_DOUBLE_EQ(KeepInRange(*pano, {0, 120, 60}, 4.0 / 3).tilt, 90);
        EXPECT_DOUBLE_EQ(KeepInRange(*pano, {0, 0, 150}, 4.0 / 3).fov, 100);
    }
    // A face table that describes the standard cube is the same cube.
    auto standard = Layout("cube");
    // The table has eight numbers for each of the six faces, 48 in all, in the order front, right,
    // back, left, top, bottom that the picture uses.
    standard.atoms.emplace_back("cufa", sample::Floats({1, 0, 0, 0, 0, 0, 1, 0, .5f, 0, -.5f, 0, 0, 0, 1, 0,
                                                        0, 0, 1, 0, 0, 0, 1, 0, -.5f, 0, -.5f, 0, 0, 0, 1, 0,
                                                        .5f, .5f, 0, 0, 0, 0, 1, 0, .5f, -.5f, 0, 0, 0, 0, 1, 0}));
    // Only acceptance is checked: the table must not make the reader refuse the cube it has just
    // read without one.
    EXPECT_TRUE(ReadQtvr(sample::WriteQtvr(standard)));
}

TEST_F(PanoramaFormeTest, FormsLeftOutAreRefusedSayingWhy) {
    // The movie's default node is this second one, so the reader has to refuse it by its type even
    // though the first node is a panorama it could show.
    auto object_node = Layout("node2");
    object_node.node_id = 2;
    object_node.node_type = "obje";
    auto odd_cube = Layout("cube");
    // This table differs from the standard one in its seventh number, 1.5 in place of 1, and stops
    // after a single face.
    odd_cube.atoms.emplace_back("cufa", sample::Floats({1, 0, 0, 0, 0, 0, 1.5f, 0}));
    auto unknown_codec = Layout("jpeg");
    unknown_codec.image.codec = "zzzz";
    const Bytes compressed = sample::CompressHeader(sample::WriteQtvr(Layout("jpeg")));
    Bytes damaged_header = compressed;
    // Changing the last 40 bytes damages the packed header, as the expected message shows. XOR
    // with a value other than zero changes every byte it touches, whatever it held. The start
    // index is unsigned, so the file has to be at least 40 bytes long.
    for (std::size_t i = damaged_header.size() - 40; i < damaged_header.size(); ++i) damaged_header[i] ^= 0x5A;
    struct Case {
        const char* form;
        Bytes bytes;
        const char* why;
    };
    // Each altered movie swaps a marker for another of the same length, such as "dcomzlib" for
    // "dcomlzss", so the rest of the file stays well formed and the reader gets as far as the
    // check being tested.
    const Case cases[] = {
        {"an object node", sample::WriteQtvrNodes({Layout("jpeg"), object_node}, 2), "object node"},
        {"an object movie", Replaced(sample::WriteQtvr1(Layout("jpeg")), "ctypSTpn", "ctypstna"), "object movie"},
        {"a cube of other faces", sample::WriteQtvr(odd_cube), "cube of other than six square faces"},
        {"tiles in a codec libavcodec lacks", sample::WriteQtvr(unknown_codec), "codec 'zzzz'"},
        {"a header compressed another way", Replaced(compressed, "dcomzlib", "dcomlzss"), "compressed with 'lzss'"},
        {"a damaged compressed header", damaged_header, "damaged compressed movie header"},
        {"a movie that is no panorama", Replaced(sample::WriteQtvr(Layout("jpeg")), "mhlrqtvr", "mhlrvide"),
         "not a QuickTime VR movie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        std::string why;
        // The reason is tested for a part of its text only, which leaves its wording around that
        // part free to change.
        EXPECT_FALSE(ReadQtvr(c.bytes, &why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        // The engine shows nothing and says why, once.
        const auto path = Forms().Save("left-out.mov", c.bytes);
        // Counting the errors matters because the checks in the handler do not run at all when
        // nothing is raised; without the count, a movie opened by mistake would pass.
        int raised = 0;
        try {
            OpenPanorama(driver, *player, path.string());
        } catch (const VbError& e) {
            ++raised;
            // The error has to name both the file and the reader's own reason, so the text a user
            // sees tells which movie failed and why.
            EXPECT_EQ(e.number, PanoramaPlayer::kBadMovie);
            EXPECT_NE(e.description.find(path.string()), std::string::npos) << e.description;
            EXPECT_NE(e.description.find(c.why), std::string::npos) << e.description;
        }
        EXPECT_EQ(raised, 1);
        // After a refusal no movie size is left, but the file name that was asked for can still be
        // read back.
        EXPECT_EQ(player->MovieWidth(), 0);
        EXPECT_EQ(player->File(), path.string());
    }
    try {
        // Saving an empty file is just a way to learn the folder's path; "missing.mov" beside it
        // is not written by this test.
        OpenPanorama(driver, *player, (Forms().Save("x.mov", {}).parent_path() / "missing.mov").string());
        ADD_FAILURE() << "a missing movie is reported";
    } catch (const VbError& e) {
        // A file that is not there has an error number of its own, apart from kBadMovie for one
        // that is there but cannot be shown.
        EXPECT_EQ(e.number, vberr::kFileNotFound);
    }
    // An empty name asks for no movie and is not an error, even straight after a failed open.
    EXPECT_NO_THROW(player->SetFile(""));
}

TEST_F(PanoramaFormeTest, LimitsTheMovieLeavesComeFromThePicture) {
    auto layout = Layout("jpeg");
    struct Case {
        const char* what;
        std::function<void(sample::QtvrLayout&)> change;
        float min_tilt, max_tilt, min_fov, max_fov;
    };
    // 384 pixels round: a 128-pixel high cylinder covers 46.3 degrees up and down.
    const double covered = std::atan(64 / (kFormWidth / (2 * std::numbers::pi))) / kRad;
    // Entries 2 and 3 of `ranges` are the tilts, 4 and 5 the fields of view. A missing widest
    // field becomes the whole tilt range, and a missing least one a twentieth of the widest: tilts
    // of -30 to 30 give 60 and 3, and a widest field of 90 gives 4.5. With nothing given, the
    // covered 46.3 degrees each way give 92.6 and 4.63.
    const Case cases[] = {
        {"as given", [](sample::QtvrLayout&) {}, -30, 30, 10, 90},
        {"no tilt", [](sample::QtvrLayout& l) { l.ranges[2] = l.ranges[3] = 0; }, float(-covered), float(covered), 10, 90},
        {"no field of view", [](sample::QtvrLayout& l) { l.ranges[4] = l.ranges[5] = 0; }, -30, 30, 3, 60},
        {"no least field of view", [](sample::QtvrLayout& l) { l.ranges[4] = 0; }, -30, 30, 4.5f, 90},
        {"nothing", [](sample::QtvrLayout& l) { l.ranges = {0, 0, 0, 0, 0, 0, 180, 0, 0}; }, float(-covered),
         float(covered), float(covered * 2 * 0.05), float(covered * 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes a fresh copy, so no zeroed range carries over into the next case or
        // into the narrower limits tested after the loop.
        auto l = layout;
        c.change(l);
        std::string why;
        const auto pano = ReadQtvr(sample::WriteQtvr(l), &why);
        ASSERT_TRUE(pano) << why;
        EXPECT_NEAR(pano->min_tilt, c.min_tilt, 1e-3);
        EXPECT_NEAR(pano->max_tilt, c.max_tilt, 1e-3);
        EXPECT_NEAR(pano->min_fov, c.min_fov, 1e-3);
        EXPECT_NEAR(pano->max_fov, c.max_fov, 1e-3);
        // This holds for the last case too, where both pans are zero: an empty pan range is read
        // as the whole turn.
        EXPECT_TRUE(pano->FullCircle());
    }
    // Narrower limits of its own: kept within what the picture covers.
    layout.atoms = {{"tcon", sample::Floats({-10, 50})}, {"pcon", sample::Floats({100, 200})},
                    {"fcon", sample::Floats({20, 40})}};
    const auto pano = ReadQtvr(sample::WriteQtvr(layout));
    ASSERT_TRUE(pano);
    // The movie asks for tilts of -10 to 50 over a picture that ends at 30, so the upper limit
    // becomes 30 while the lower one stays. The pans and fields of view already lie inside the
    // picture's own ranges and are taken unchanged.
    EXPECT_FLOAT_EQ(pano->limit_min_tilt, -10);
    EXPECT_FLOAT_EQ(pano->limit_max_tilt, 30);
    EXPECT_FLOAT_EQ(pano->limit_min_pan, 100);
    EXPECT_FLOAT_EQ(pano->limit_max_pan, 200);
    EXPECT_FLOAT_EQ(pano->min_fov, 20);
    EXPECT_FLOAT_EQ(pano->max_fov, 40);
}

// ---- The view's limits ------------------------------------------------------------------

// An even picture over the given ranges: any background pixel is a look beyond it.
QtvrPanorama EvenPicture(float min_pan, float max_pan, float min_tilt, float max_tilt) {
    // The picture is one flat colour unlike kBack, so what is counted as background depends on
    // geometry alone, with no blending or codec in the way. The narrower limits keep their
    // defaults; a test that needs them sets them afterwards.
    QtvrPanorama p;
    p.image = gfx::Bitmap(720, 240);
    std::fill(p.image.Data(), p.image.Data() + 720 * 240, 0x208040u);
    p.min_pan = min_pan, p.max_pan = max_pan, p.min_tilt = min_tilt, p.max_tilt = max_tilt;
    p.min_fov = 5, p.max_fov = 120;
    p.default_pan = (min_pan + max_pan) / 2;
    return p;
}

// The picture rows and columns of a view's border pixels, at their extremes.
struct Reach {
    // The starting values lie outside any picture, so the first position seen replaces them. If no
    // pixel meets the picture they remain, and the checks for a reached edge fail.
    int top = 1 << 30, bottom = -1, left = 1 << 30, right = -1;
};
// Walking the border is enough, as the rows and columns seen inside a view lie between those seen
// along its edge. On a full circle a view across the seam sees both the first and last columns, so
// left and right are telling only for a partial cylinder.
Reach ReachOf(const QtvrPanorama& p, int w, int h, const PanoramaAngles& a) {
    const PanoramaView view(p);
    Reach r;
    auto see = [&](int x, int y) {
        if (const auto at = view.Look(x, y, w, h, a)) {
            r.top = std::min(r.top, at->y), r.bottom = std::max(r.bottom, at->y);
            r.left = std::min(r.left, at->x), r.right = std::max(r.right, at->x);
        }
    };
    for (int x = 0; x < w; ++x) see(x, 0), see(x, h - 1);
    for (int y = 0; y < h; ++y) see(0, y), see(w - 1, y);
    return r;
}

TEST_F(PanoramaFormeTest, NoPixelOfTheViewLooksBeyondThePicture) {
    struct Picture {
        const char* what;
        QtvrPanorama pano;
    };
    std::vector<Picture> pictures = {
        {"a full circle", EvenPicture(0, 360, -30, 30)},
        {"a partial cylinder", EvenPicture(100, 200, -25, 25)},
        {"a full circle looking mostly up", EvenPicture(0, 360, -10, 50)},
        {"a full circle with its own tilt limits", EvenPicture(0, 360, -40, 40)},
        {"a partial cylinder with its own pan limits", EvenPicture(100, 200, -25, 25)},
    };
    // These two pictures are found by their place in the list above, so their order there matters.
    pictures[3].pano.limit_min_tilt = -10, pictures[3].pano.limit_max_tilt = 20;
    pictures[4].pano.limit_min_pan = 120, pictures[4].pano.limit_max_pan = 170;
    // Which edges the view reaches once kept. Where a partial cylinder's pan range is what
    // holds the view back, it reaches both its ends instead of the top or bottom.
    enum Touch { kNone = 0, kTop = 1, kBottom = 2, kFill = 4, kLeft = 8, kRight = 16 };
    struct Ask {
        double pan, tilt, fov;  // pan: as an offset from the picture's middle
        int touches;
    };
    // Pan grows to the left, so an offset of -400 must stop at the right end. The asks also go
    // below the least field of view (1 against 5), above the widest (200 against 120) and to NAN,
    // which must still give a view within the picture.
    const Ask asks[] = {
        {0, 0, 60, kNone},     {0, 90, 30, kTop},    {0, -90, 30, kBottom},          {0, 0, 200, kFill},
        {0, 90, 200, kTop},    {0, 28, 62, kTop},    {0, 0, 1, kNone},               {0, NAN, NAN, kNone},
        {-400, 0, 30, kRight}, {400, 0, 30, kLeft},  {-400, 90, 90, kRight | kTop}, {400, -90, 90, kLeft | kBottom},
    };
    // A usual, a wide and a tall view: the wide one tends to be held back by the pan range, the
    // tall one by the tilt range.
    const std::pair<int, int> views[] = {{320, 240}, {400, 150}, {150, 300}};
    for (const Picture& pic : pictures) {
        const QtvrPanorama& p = pic.pano;
        // The middle is taken from the range left after the picture's own limits: pans of 100 to
        // 200 limited to 120 to 170 give 145, not 150.
        const double mid = (std::max(p.min_pan, p.limit_min_pan) + std::min(p.max_pan, p.limit_max_pan)) / 2;
        // Rows are evenly spaced in the tangent of the tilt, not in the angle. For tilts of -40 to
        // 40 over 240 rows that is 143 rows per unit, so limits of 20 and -10 leave rows 67 to 144
        // to be seen.
        const double top_tan = std::tan(p.max_tilt * kRad), rows_per_tan = p.image.Height() / (top_tan - std::tan(p.min_tilt * kRad));
        const int top = int((top_tan - std::tan(std::min(p.max_tilt, p.limit_max_tilt) * kRad)) * rows_per_tan);
        const int bottom = int((top_tan - std::tan(std::max(p.min_tilt, p.limit_min_tilt) * kRad)) * rows_per_tan) - 1;
        // Columns run against the pan. For a picture from pan 100 to 200, limited to 120 to 170,
        // the left end is 30 / 100 * 720 = column 216 and the right end column 575.
        const auto column = [&](double pan) { return int((p.max_pan - pan) / (p.max_pan - p.min_pan) * p.image.Width()); };
        const int left = column(std::min(p.max_pan, p.limit_max_pan)), right = column(std::max(p.min_pan, p.limit_min_pan)) - 1;
        for (const auto& [w, h] : views)
            for (const Ask& ask : asks) {
                SCOPED_TRACE(::testing::Message() << pic.what << ", view " << w << "x" << h << ", pan " << mid + ask.pan
                                                  << " tilt " << ask.tilt << " fov " << ask.fov);
                // The cast keeps the view's shape: in whole numbers 400 / 150 would be 2 and 150 /
                // 300 would be 0.
                const PanoramaAngles a = KeepInRange(p, {mid + ask.pan, ask.tilt, ask.fov}, double(w) / h);
                EXPECT_EQ(BackgroundPixels(p, w, h, a), 0) << "kept at " << a.pan << ", " << a.tilt << ", " << a.fov;
                EXPECT_GE(a.fov, 0.1);
                // An ask of 5 or more may be narrowed but not widened. For an ask of 1, which has
                // to be raised, and for NAN, which fails the comparison, only the upper limit of
                // 120 applies.
                EXPECT_LE(a.fov, ask.fov >= 5 ? std::min(ask.fov, 120.0) : 120.0);
                const Reach r = ReachOf(p, w, h, a);
                // The two pixels of slack allow for rounding and for border pixels that look from
                // their centres; stopping further short than that means the view was held back too
                // soon.
                const bool at_top = r.top <= top + 2, at_bottom = r.bottom >= bottom - 2;
                const bool at_left = r.left <= left + 2, at_right = r.right >= right - 2;
                const bool fills_width = !p.FullCircle() && at_left && at_right;
                if (ask.touches & kTop) {
                    EXPECT_TRUE(at_top || fills_width) << r.top << " for " << top;
                }
                if (ask.touches & kBottom) {
                    EXPECT_TRUE(at_bottom || fills_width) << r.bottom << " for " << bottom;
                }
                if (ask.touches & kFill) {
                    EXPECT_TRUE((at_top && at_bottom) || fills_width);
                }
                if (!p.FullCircle() && (ask.touches & kLeft)) {
                    EXPECT_TRUE(at_left) << r.left << " for " << left;
                }
                if (!p.FullCircle() && (ask.touches & kRight)) {
                    EXPECT_TRUE(at_right) << r.right << " for " << right;
                }
                // These hold for every ask, whichever edge it aims at. They catch a view that
                // passes a limit narrower than the picture, which shows no background and so
                // escapes the count above.
                EXPECT_GE(r.top, top);
                EXPECT_LE(r.bottom, bottom + 1);
            }
    }
}

TEST_F(PanoramaFormeTest, PanLimitsAcrossTheSeamTakeThePanAskedAtItsNearestTurn) {
    auto seam = EvenPicture(0, 360, -30, 30);
    // The limits run from -40 to 40, across pan 0, while the kept pan is expected between 0 and
    // 360.
    seam.limit_min_pan = -40, seam.limit_max_pan = 40;
    // A 4:3 view 30 degrees high reaches 19.66 degrees to either side.
    const struct {
        double asked, kept;
    } cases[] = {{370, 10}, {-350, 10}, {300, 360 - 40 + 19.66}, {90, 40 - 19.66}, {0, 0}};
    // An ask of 300 is the same as -60, nearest to the limit at -40. The view's half width moves
    // it on to -20.34, reported as 339.66. An ask of 90 stops at 40 - 19.66 = 20.34, and 370 and
    // -350 are both plain 10.
    for (const auto& c : cases) {
        const PanoramaAngles a = KeepInRange(seam, {c.asked, 0, 30}, 4.0 / 3);
        EXPECT_NEAR(a.pan, c.kept, 0.01) << c.asked;
        EXPECT_EQ(BackgroundPixels(seam, 320, 240, a), 0) << c.asked;
    }
}

TEST_F(PanoramaFormeTest, TheEngineNeverShowsBeyondThePicture) {
    OpenEngine();
    const auto path = Forms().Save("cylinder.mov", sample::WriteQtvr(Layout("jpeg")));
    OpenPanorama(driver, *player, path.string());
    struct Step {
        const char* what;
        std::function<void(PanoramaPlayer&)> act;
    };
    // The steps run in order on one player, each starting from the pan, tilt, field of view and
    // scale the last one left. Zooming out at the top, for one, tests what it says only because
    // the step before went there.
    const Step steps[] = {
        {"the default view", [](PanoramaPlayer&) {}},
        {"the window's opening field of view", [](PanoramaPlayer& p) { p.SetFieldOfView(62); }},
        {"zoomed out step by step", [](PanoramaPlayer& p) {
             // Each turn starts from the value the player kept, so once the limit is reached the
             // remaining turns go on pushing against it.
             for (int i = 0; i < 20; ++i) p.SetFieldOfView(p.FieldOfView() + 2);
         }},
        {"zoomed in, then up to the top", [](PanoramaPlayer& p) {
             p.SetFieldOfView(20);
             // Thirty turns ask for up to 60 degrees in all, enough to reach the upper limit of 30
             // from any tilt at or above -30.
             for (int i = 0; i < 30; ++i) p.SetTilt(p.Tilt() + 2);
         }},
        {"zoomed out at the top", [](PanoramaPlayer& p) { p.SetFieldOfView(90); }},
        {"down to the bottom", [](PanoramaPlayer& p) { p.SetTilt(-90); }},
        {"forty zooms in", [](PanoramaPlayer& p) {
             // Forty turns of 2 degrees span the 80 degrees between the movie's widest field of
             // view, 90, and its least, 10.
             for (int i = 0; i < 40; ++i) p.SetFieldOfView(p.FieldOfView() - 2);
         }},
        {"round the seam", [](PanoramaPlayer& p) { p.SetPan(2); }},
        {"scaled to twice the movie", [](PanoramaPlayer& p) { p.SetScale(2); }},
        {"a wide view scaled", [](PanoramaPlayer& p) {
             p.SetScale(1.5f);
             p.SetFieldOfView(90);
             p.SetTilt(30);
         }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(*player);
        // The new view has to be painted before the screen's pixels are read.
        driver.Pump();
        // Only the area the movie covers is counted: 160 x 120 at scale 1, 240 x 180 at 1.5. The
        // minimum below keeps the count within the player's 320 x 240 pixels, which a scale of 2
        // just fills.
        const int w = int(std::lround(160 * player->Scale())), h = int(std::lround(120 * player->Scale()));
        EXPECT_EQ(EngineBackgroundPixels(std::min(w, 320), std::min(h, 240)), 0)
            << "at " << player->Pan() << ", " << player->Tilt() << ", " << player->FieldOfView();
    }
}

}  // namespace
}  // namespace vek::player::test
