// The timeline logic of the Flash engine.
#include "platform/player/SwfPlayback.h"

#include <algorithm>
#include <utility>

namespace vek::player {

namespace {

// Go-tos that frame actions chain into one another stop here, so two frames that jump
// to each other cannot hang the program.
constexpr int kMaxActionChain = 8;
constexpr std::size_t kRebuildBudget = std::size_t{1} << 26;

}  // namespace

void SwfPlayback::Load(std::shared_ptr<const SwfMovie> movie) {
    m_movie = std::move(movie);
    m_list.clear();
    m_entered.clear();
    m_frame = 0;
    m_playing = TotalFrames() > 0;
    if (TotalFrames() > 0) Enter(0, 0);
}

void SwfPlayback::Unload() {
    m_movie.reset();
    m_list.clear();
    m_entered.clear();
    m_frame = 0;
    m_playing = false;
}

void SwfPlayback::Goto(int frame) {
    if (TotalFrames() == 0) return;
    Enter(std::clamp(frame, 0, TotalFrames() - 1), 0);
}

void SwfPlayback::Advance() {
    if (!m_playing || TotalFrames() == 0) return;
    if (m_frame + 1 < TotalFrames()) {
        Enter(m_frame + 1, 0);
    } else if (m_loop && TotalFrames() > 1) {
        Enter(0, 0);
    } else {
        m_playing = false;
    }
}

void SwfPlayback::Run(const std::vector<SwfAction>& actions) { RunAt(actions, 0); }

std::vector<int> SwfPlayback::TakeEntered() { return std::exchange(m_entered, {}); }

void SwfPlayback::Enter(int frame, int depth) {
    const auto& frames = m_movie->frames;
    if (frame == m_frame + 1 && frame > 0) {
        ApplyFrame(m_list, frames[static_cast<std::size_t>(frame)], frame);
    } else {
        std::size_t budget = kRebuildBudget;
        m_list = BuildDisplayList(frames, frame, budget);
    }
    m_frame = frame;
    if (m_entered.size() < 1024) m_entered.push_back(frame);
    RunAt(frames[static_cast<std::size_t>(frame)].actions, depth);
}

void SwfPlayback::RunAt(const std::vector<SwfAction>& actions, int depth) {
    if (!m_movie || depth > kMaxActionChain) return;
    const int last = TotalFrames() - 1;
    for (const SwfAction& a : actions) {
        switch (a.kind) {
        case SwfActionKind::Stop: m_playing = false; break;
        case SwfActionKind::Play: m_playing = true; break;
        case SwfActionKind::GotoFrame: Enter(std::clamp(a.frame, 0, last), depth + 1); break;
        case SwfActionKind::GotoLabel:
            for (int f = 0; f <= last; ++f) {
                if (m_movie->frames[static_cast<std::size_t>(f)].label == a.label) {
                    Enter(f, depth + 1);
                    break;
                }
            }
            break;
        case SwfActionKind::NextFrame:
            m_playing = false;
            if (m_frame < last) Enter(m_frame + 1, depth + 1);
            break;
        case SwfActionKind::PreviousFrame:
            m_playing = false;
            if (m_frame > 0) Enter(m_frame - 1, depth + 1);
            break;
        }
    }
}

}  // namespace vek::player
