// A movie's timeline in motion, without a window: the frame shown, playing or halted,
// looping, the frame actions (stop, play, go-tos) and the display list kept in step.
#pragma once

#include <memory>

#include "platform/player/SwfDisplayList.h"

namespace vek::player {

class SwfPlayback {
public:
    // Shows the first frame and runs its actions; a loaded movie starts playing.
    void Load(std::shared_ptr<const SwfMovie> movie);
    void Unload();

    const SwfMovie* Movie() const { return m_movie.get(); }
    int TotalFrames() const { return m_movie ? static_cast<int>(m_movie->frames.size()) : 0; }
    int Frame() const { return m_frame; }
    const SwfDisplayList& List() const { return m_list; }
    bool Playing() const { return m_playing; }
    void SetPlaying(bool playing) { m_playing = playing && TotalFrames() > 0; }
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }

    // Shows `frame` (counted from 0; past the end the last one, below 0 the first) and
    // runs its actions. The playing state is kept unless an action changes it.
    void Goto(int frame);
    // One tick of the frame rate: the next frame while playing; after the last one the
    // first again when looping, else the movie halts on the last.
    void Advance();
    // Runs actions, as a button's release does.
    void Run(const std::vector<SwfAction>& actions);
    // The frames entered since the last call, in order (a go-to enters only its target),
    // for the sounds that start with them.
    std::vector<int> TakeEntered();

private:
    void Enter(int frame, int depth);
    void RunAt(const std::vector<SwfAction>& actions, int depth);

    std::shared_ptr<const SwfMovie> m_movie;
    SwfDisplayList m_list;
    int m_frame = 0;
    std::vector<int> m_entered;
    bool m_playing = false;
    bool m_loop = true;
};

}  // namespace vek::player
