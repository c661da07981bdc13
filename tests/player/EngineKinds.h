// The four engines behind one face, for tests that do the same to each: an engine made
// over a drive, its open of a file, its close, what it shows once opened, and its
// OpenEnded counted; and a sample file each plays.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/player/FlashPlayer.h"
#include "platform/player/PanoramaPlayer.h"
#include "platform/player/SoundPlayer.h"
#include "platform/player/VideoPlayer.h"
#include "platform/player/detail/MediaRead.h"
#include "platform/player/video/detail/AvVideoEngine.h"
#include "player/SoundFixture.h"
#include "player/panorama/PanoramaFiles.h"
#include "player/video/VideoFixture.h"

namespace vek::player::test {

enum class Kind { Video, Sound, Flash, Panorama };
struct KindCase {
    Kind kind;
    const char* name;
};
inline constexpr KindCase kKinds[] = {
    {Kind::Video, "video"},
    {Kind::Sound, "sound"},
    {Kind::Flash, "Flash"},
    {Kind::Panorama, "panorama"},
};

// The sample edition's file of each kind (the panorama: the tests' own).
inline std::string SampleOf(Kind kind) {
    switch (kind) {
        case Kind::Video: return SampleVideo("30302.AVI");
        case Kind::Sound: return SampleTone().string();
        case Kind::Flash: return ShowcaseMovie().string();
        case Kind::Panorama: return PanoramaFiles::Get().with_hot_spots.string();
    }
    return {};
}

struct AnyEngine {
    std::shared_ptr<forms::Control> control;
    std::function<void(const std::string& path)> open;  // starts an open
    std::function<void()> close;
    std::function<bool()> opening;
    // What the open medium shows of itself: its length, frames or width; 0 for none.
    std::function<std::int64_t()> shown;
    std::shared_ptr<int> ends = std::make_shared<int>(0);  // OpenEnded raised
};

// The engine of `kind` reading every file through `drive` (null: the files themselves).
inline AnyEngine MakeEngine(Kind kind, detail::ReaderOpener drive) {
    AnyEngine e;
    switch (kind) {
        case Kind::Video: {
            auto video = detail::MakeVideoPlayerOver([drive](const std::string& path, detail::StopFlag stop) {
                // A file the drive cannot open is missing, as the engine's own opener says.
                auto reader = drive ? drive(path) : nullptr;
                if (!reader) return detail::AvVideoFile::Open(path, std::move(stop));
                return detail::AvVideoFile::Open(std::move(reader), path, std::move(stop));
            });
            VideoPlayer* raw = video.get();
            e.open = [raw](const std::string& path) {
                raw->SetFileName(path);
                raw->SetCommand(VideoPlayer::kOpen);
            };
            e.close = [raw] { raw->SetCommand(VideoPlayer::kClose); };
            e.opening = [raw] { return raw->Opening(); };
            e.shown = [raw] { return raw->Length(); };
            video->OpenEnded = [ends = e.ends] { ++*ends; };
            e.control = video;
            break;
        }
        case Kind::Sound: {
            auto sound = detail::MakeSoundPlayerOver(std::move(drive));
            SoundPlayer* raw = sound.get();
            e.open = [raw](const std::string& path) { raw->Open(path, ""); };
            e.close = [raw] { raw->Close(); };
            e.opening = [raw] { return raw->Opening(); };
            e.shown = [raw] { return std::int64_t{raw->Length()}; };
            sound->OpenEnded = [ends = e.ends](int) { ++*ends; };
            e.control = sound;
            break;
        }
        case Kind::Flash: {
            auto flash = detail::MakeFlashPlayerOver(std::move(drive));
            FlashPlayer* raw = flash.get();
            e.open = [raw](const std::string& path) { raw->SetMovie(path); };
            e.close = [raw] { raw->SetMovie(""); };
            e.opening = [raw] { return raw->Opening(); };
            e.shown = [raw] { return std::int64_t{raw->TotalFrames()}; };
            flash->OpenEnded = [ends = e.ends] { ++*ends; };
            e.control = flash;
            break;
        }
        case Kind::Panorama: {
            auto pano = detail::MakePanoramaPlayerOver(std::move(drive));
            PanoramaPlayer* raw = pano.get();
            e.open = [raw](const std::string& path) { raw->SetFile(path); };
            e.close = [raw] { raw->SetFile(""); };
            e.opening = [raw] { return raw->Opening(); };
            e.shown = [raw] { return std::int64_t{raw->MovieWidth()}; };
            pano->OpenEnded = [ends = e.ends] { ++*ends; };
            e.control = pano;
            break;
        }
    }
    return e;
}

}  // namespace vek::player::test
