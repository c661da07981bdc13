// Sound out: the streams' queues, the mixer, the SDL device and the null sink.
#include "platform/player/SoundOut.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/forms/Application.h"

namespace vek::player {

namespace {

constexpr std::size_t kMinCapacity = 2048;   // frames
constexpr std::size_t kNullChunk = 1024;     // frames the null sink mixes at a time

// The SDL audio device: float stereo at 44100 Hz, converted by SDL to what the hardware
// takes.
class SdlSoundDevice : public SoundDevice {
public:
    ~SdlSoundDevice() override {
        Close();
        if (m_audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(Fill fill) override {
        if (!m_audio && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        m_audio = true;
        m_fill = std::move(fill);
        SDL_AudioSpec want{}, have{};
        want.freq = kSoundRate;
        want.format = AUDIO_F32SYS;
        want.channels = kSoundChannels;
        want.samples = 1024;
        want.callback = &SdlSoundDevice::Callback;
        want.userdata = this;
        m_id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (m_id == 0) return false;
        SDL_PauseAudioDevice(m_id, 0);
        return true;
    }
    void Close() override {
        if (m_id != 0) SDL_CloseAudioDevice(m_id);  // waits for a callback under way
        m_id = 0;
    }

private:
    static void Callback(void* self, Uint8* stream, int len) {
        std::memset(stream, 0, static_cast<std::size_t>(len));
        auto* me = static_cast<SdlSoundDevice*>(self);
        me->m_fill(reinterpret_cast<float*>(stream),
                   static_cast<std::size_t>(len) / (sizeof(float) * kSoundChannels));
    }

    Fill m_fill;
    SDL_AudioDeviceID m_id = 0;
    bool m_audio = false;  // the audio subsystem taken (SDL counts its users)
};

// Whether SDL has a sound driver here; asked once.
bool SdlAudioPresent() {
    static const bool present = [] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        return SDL_GetNumAudioDevices(0) != 0;  // -1: unknown, a default device may still open
    }();
    return present;
}

}  // namespace

std::shared_ptr<SoundDevice> MakeSdlSoundDevice() { return std::make_shared<SdlSoundDevice>(); }

// ---- SoundStream

SoundStream::SoundStream(std::size_t capacity_frames)
    : m_capacity(std::max(capacity_frames, kMinCapacity)) {
    m_ring.assign(m_capacity * kSoundChannels, 0.0f);
    m_paused = true;
}

bool SoundStream::Write(const float* samples, std::size_t frames) {
    std::unique_lock lock(m_mutex);
    while (frames > 0) {
        m_space.wait(lock, [&] { return m_aborted || m_count < m_capacity; });
        if (m_aborted) return false;
        std::size_t n = std::min(frames, m_capacity - m_count);
        while (n > 0) {
            const std::size_t at = (m_read + m_count) % m_capacity;
            const std::size_t run = std::min(n, m_capacity - at);
            std::memcpy(&m_ring[at * kSoundChannels], samples, run * kSoundChannels * sizeof(float));
            samples += run * kSoundChannels;
            m_count += run;
            frames -= run;
            n -= run;
        }
        m_data.notify_all();
    }
    return true;
}

void SoundStream::EndOfData() {
    std::lock_guard lock(m_mutex);
    m_ended = true;
    m_data.notify_all();
}

bool SoundStream::Aborted() const {
    std::lock_guard lock(m_mutex);
    return m_aborted;
}

void SoundStream::SetPaused(bool paused) {
    SoundOut::Get().CatchUp();
    std::lock_guard lock(m_mutex);
    m_paused = paused;
}

bool SoundStream::Paused() const {
    std::lock_guard lock(m_mutex);
    return m_paused;
}

void SoundStream::Flush() {
    SoundOut::Get().CatchUp();
    std::lock_guard lock(m_mutex);
    m_read = m_count = 0;
    m_consumed = 0;
    m_ended = false;
    m_failed = false;
    m_space.notify_all();
}

void SoundStream::Abort() {
    std::lock_guard lock(m_mutex);
    m_aborted = true;
    m_space.notify_all();
    m_data.notify_all();
}

void SoundStream::Reopen() {
    std::lock_guard lock(m_mutex);
    m_aborted = false;
}

std::int64_t SoundStream::Consumed() const {
    SoundOut::Get().CatchUp();
    std::lock_guard lock(m_mutex);
    return m_consumed;
}

std::size_t SoundStream::Queued() const {
    std::lock_guard lock(m_mutex);
    return m_count;
}

bool SoundStream::Drained() const {
    auto& out = SoundOut::Get();
    out.CatchUp();
    bool null_virtual = false;
    {
        // The device's lock is never taken while holding the stream's (the mixer takes them
        // the other way round).
        std::lock_guard device(out.m_mutex);
        null_virtual = out.m_null_virtual && out.m_sink != SoundOut::Sink::Device;
    }
    std::unique_lock lock(m_mutex);
    if (m_count == 0 && !m_ended && !m_aborted && !m_paused && !m_failed && null_virtual) {
        // Whether the worker has more to say decides this run: wait for it to say so.
        lock.unlock();
        const_cast<SoundStream*>(this)->WaitFor(1, SoundOut::kLateWorkerMs);
        lock.lock();
    }
    return m_ended && m_count == 0;
}

bool SoundStream::Failed() const {
    std::lock_guard lock(m_mutex);
    return m_failed;
}

void SoundStream::SetGain(float ll, float lr, float rl, float rr) {
    std::lock_guard lock(m_mutex);
    m_gain[0] = ll;
    m_gain[1] = lr;
    m_gain[2] = rl;
    m_gain[3] = rr;
}

std::size_t SoundStream::MixInto(float* out, std::size_t frames) {
    std::lock_guard lock(m_mutex);
    if (m_paused || m_failed) return 0;
    const std::size_t n = std::min(frames, m_count);
    std::size_t left = n;
    while (left > 0) {
        const std::size_t run = std::min(left, m_capacity - m_read);
        const float* from = &m_ring[m_read * kSoundChannels];
        if (m_gain[0] == 1 && m_gain[1] == 0 && m_gain[2] == 0 && m_gain[3] == 1) {
            for (std::size_t i = 0; i < run * kSoundChannels; ++i) out[i] += from[i];
        } else {
            for (std::size_t i = 0; i < run * kSoundChannels; i += 2) {
                out[i] += m_gain[0] * from[i] + m_gain[1] * from[i + 1];
                out[i + 1] += m_gain[2] * from[i] + m_gain[3] * from[i + 1];
            }
        }
        out += run * kSoundChannels;
        m_read = (m_read + run) % m_capacity;
        m_count -= run;
        left -= run;
    }
    m_consumed += static_cast<std::int64_t>(n);
    if (n > 0) m_space.notify_all();
    return n;
}

bool SoundStream::WaitFor(std::size_t frames, int wait_ms) {
    std::unique_lock lock(m_mutex);
    frames = std::min(frames, m_capacity);
    const bool ready = m_data.wait_for(lock, std::chrono::milliseconds(wait_ms), [&] {
        return m_count >= frames || m_ended || m_aborted || m_paused || m_failed;
    });
    if (!ready) m_failed = true;
    return ready;
}

std::size_t SoundStream::Available() const { return m_count; }

// ---- SoundOut

SoundOut& SoundOut::Get() {
    static SoundOut* out = new SoundOut;  // lives as long as the process: devices call into it
    return *out;
}

bool SoundOut::EnsureSink() {
    auto& app = forms::Application::Get();
    if (m_sink != Sink::None && m_streams.empty() && (m_app != &app || m_sink == Sink::Null)) {
        // Nothing plays: the null sink starts again from the clock's now (a new
        // application, in tests, has a new clock); a device is kept for its application.
        if (m_device) m_device->Close();
        m_device.reset();
        m_sink = Sink::None;
    }
    m_app = &app;
    if (m_sink != Sink::None) return true;
    std::shared_ptr<SoundDevice> device = m_test_device;
    if (!device && !app.Backend().IsHeadless() && SdlAudioPresent()) device = std::make_shared<SdlSoundDevice>();
    if (device) {
        if (!device->Open([this](float* out, std::size_t frames) { Mix(out, frames); })) return false;
        m_device = std::move(device);
        m_sink = Sink::Device;
        return true;
    }
    m_sink = Sink::Null;
    m_null_virtual = app.GetClock().IsVirtual();
    m_null_at = m_null_origin = app.NowMs();
    m_null_frames = 0;
    m_last.assign(static_cast<std::size_t>(kSoundRate) * kSoundChannels, 0.0f);
    m_last_at = 0;
    return true;
}

std::shared_ptr<SoundStream> SoundOut::Open(std::size_t capacity_frames) {
    std::unique_lock lock(m_mutex);
    // With nothing playing the null sink starts again from now (below), so there is
    // nothing to catch up: a clock far ahead of the last one is never mixed through.
    if (m_sink == Sink::Null && !m_streams.empty()) CatchUpLocked(lock);
    if (!EnsureSink()) return nullptr;
    auto stream = std::make_shared<SoundStream>(capacity_frames);
    m_streams.push_back(stream);
    std::lock_guard mix(m_mix_mutex);
    m_mixing = m_streams;
    return stream;
}

void SoundOut::Close(const std::shared_ptr<SoundStream>& stream) {
    if (!stream) return;
    std::unique_lock lock(m_mutex);
    if (m_sink == Sink::Null) CatchUpLocked(lock);
    m_streams.erase(std::remove(m_streams.begin(), m_streams.end(), stream), m_streams.end());
    {
        std::lock_guard mix(m_mix_mutex);
        m_mixing = m_streams;
    }
    stream->Abort();
}

bool SoundOut::IsNullSink() const {
    std::lock_guard lock(m_mutex);
    return m_sink != Sink::Device;
}

void SoundOut::Mix(float* out, std::size_t frames) {
    std::lock_guard mix(m_mix_mutex);
    for (const auto& s : m_mixing) s->MixInto(out, frames);
    for (std::size_t i = 0; i < frames * kSoundChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void SoundOut::CatchUp() {
    std::unique_lock lock(m_mutex);
    CatchUpLocked(lock);
}

void SoundOut::CatchUpLocked(std::unique_lock<std::mutex>&) {
    if (m_sink != Sink::Null || !forms::Application::IsInitialized()) return;
    auto& app = forms::Application::Get();
    const std::int64_t now = app.NowMs();
    if (&app != m_app || now < m_null_at) {
        // Another application, or its clock set back (a new test): what was heard is gone,
        // and counting starts again from here.
        if (!m_streams.empty() && &app != m_app) return;
        m_app = &app;
        m_null_at = m_null_origin = now;
        m_null_frames = 0;
        std::fill(m_last.begin(), m_last.end(), 0.0f);
    }
    m_null_at = now;
    const std::int64_t target = (now - m_null_origin) * kSoundRate / 1000;
    std::vector<float> mixed(kNullChunk * kSoundChannels);
    while (m_null_frames < target) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(target - m_null_frames, kNullChunk));
        std::fill(mixed.begin(), mixed.end(), 0.0f);
        for (const auto& s : m_streams) {
            if (m_null_virtual) s->WaitFor(n, kLateWorkerMs);
            s->MixInto(mixed.data(), n);
        }
        for (std::size_t i = 0; i < n * kSoundChannels; ++i) mixed[i] = std::clamp(mixed[i], -1.0f, 1.0f);
        Keep(mixed.data(), n);
        m_null_frames += static_cast<std::int64_t>(n);
    }
}

void SoundOut::Keep(const float* mixed, std::size_t frames) {
    const std::size_t size = m_last.size();
    for (std::size_t i = 0; i < frames * kSoundChannels; ++i) {
        m_last[m_last_at] = mixed[i];
        m_last_at = (m_last_at + 1) % size;
    }
}

std::vector<float> SoundOut::LastSecond() {
    std::unique_lock lock(m_mutex);
    CatchUpLocked(lock);
    std::vector<float> out(m_last.size());
    for (std::size_t i = 0; i < m_last.size(); ++i) out[i] = m_last[(m_last_at + i) % m_last.size()];
    return out;
}

void SoundOut::UseDevice(std::shared_ptr<SoundDevice> device) {
    std::lock_guard lock(m_mutex);
    m_test_device = std::move(device);
    if (m_streams.empty()) {
        if (m_device) m_device->Close();
        m_device.reset();
        m_sink = Sink::None;
    }
}

}  // namespace vek::player
