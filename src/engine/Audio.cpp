/*
 * Plays clips through the SDL mixer, and keeps sources counting time when no device is open. A
 * source's Play goes through a shared helper that turns the clip into a mixer chunk, starts it on
 * a free channel and records the source as that channel's owner. Sources later check this owner
 * table before touching a channel, because the mixer reuses channels once their sound ends. Awake
 * registers a source and its destructor removes it, so that volume changes and closing the device
 * can reach the registered ones.
 */
#include "engine/Audio.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MixerLibrary.h"
#include "engine/ProcessReset.h"
#include "engine/Time.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
bool gDevice = false;
const MixerLibrary* gMix = nullptr; // loaded with the first device
float gVolume = 1;
std::vector<AudioSource*> gSources;
std::vector<AudioSource*> gChannelOwner; // channel -> source that last played on it

// The chunk is made on the first play with a device and then kept in the clip. QuickLoad_RAW
// points at the samples instead of copying them, so the vector must not be resized or refilled
// while the chunk exists. Null means no device, an empty clip or a mixer failure.
Mix_Chunk* chunkOf(const AudioClip& clip) {
    if (!gDevice || clip.length() <= 0) return nullptr;
    if (!clip.chunk) {
        const std::vector<int16_t>& samples = clip.samples();
        Mix_Chunk* c = gMix->QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples.data())),
                                         Uint32(samples.size() * sizeof(int16_t)));
        if (!c) return nullptr;
        clip.chunk = std::shared_ptr<void>(c, [](void* p) {
            gMix->FreeChunk(static_cast<Mix_Chunk*>(p)); // safe with the device closed too
        });
    }
    return static_cast<Mix_Chunk*>(clip.chunk.get());
}

// The product is clamped before scaling: a source at 0.5 under a global volume of 0.5 gives 0.25,
// which is 32 of the mixer's 128.
int mixVolume(float v) { return int(std::lround(std::clamp(v * gVolume, 0.f, 1.f) * MIX_MAX_VOLUME)); }

int play(AudioSource* owner, const AudioClip& clip, bool loop, float v) {
    Mix_Chunk* c = chunkOf(clip);
    if (!c) return -1;
    // Channel -1 lets the mixer pick a free one; a loop count of -1 repeats for ever and 0 plays
    // once. When none is free the sound is dropped and the caller gets -1.
    int ch = gMix->PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0) return -1;
    gMix->Volume(ch, mixVolume(v));
    if (size_t(ch) >= gChannelOwner.size()) gChannelOwner.resize(size_t(ch) + 1, nullptr);
    gChannelOwner[size_t(ch)] = owner;
    return ch;
}
} // namespace

AudioClip::AudioClip(std::string clipName, std::vector<int16_t> samples)
    : name(std::move(clipName)), sampleCount_(samples.size()), samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string clipName, size_t sampleCount, std::function<std::vector<int16_t>()> make)
    : name(std::move(clipName)), sampleCount_(sampleCount), make_(std::move(make)) {}

const std::vector<int16_t>& AudioClip::samples() const {
    // A set make_ means the samples are still to be made. Clearing it afterwards keeps later calls
    // on the same vector and frees what the function captured.
    if (make_) {
        samples_ = make_();
        samples_.resize(sampleCount_); // its length was told before it was made
        make_ = nullptr;
    }
    return samples_;
}

std::shared_ptr<AudioClip> AudioClip::Tones(const std::string& name, const std::vector<float>& notes, float seconds,
                                            float gain, bool square) {
    // Samples per note: 0.5 seconds gives 22050, so three notes make 66150 samples and a length of
    // 1.5 seconds, known before any is computed.
    const int per = int(seconds * kRate);
    return std::make_shared<AudioClip>(name, size_t(per) * notes.size(), [=] {
        std::vector<int16_t> samples;
        samples.reserve(size_t(per) * notes.size());
        const double pi = 3.14159265358979;
        for (float f : notes)
            for (int i = 0; i < per; ++i) {
                double t = double(i) / kRate;
                // A linear rise over the first 5 ms avoids a click at the start of each note, and
                // the decay brings it down to about 5% (e^-3) by its end, so notes join softly.
                double env = std::min(1.0, i / (0.005 * kRate)) * std::exp(-3.0 * i / per);
                double wave = f <= 0 ? 0 : std::sin(2 * pi * f * t);
                // The test on f keeps rests silent: their wave is 0, which would otherwise become
                // a constant 0.6.
                if (square && f > 0) wave = wave >= 0 ? 0.6 : -0.6;
                samples.push_back(int16_t(std::lround(wave * env * gain * 32767)));
            }
        return samples;
    });
}

AudioSource::~AudioSource() {
    Stop();
    gSources.erase(std::remove(gSources.begin(), gSources.end(), this), gSources.end());
}

void AudioSource::Awake() {
    gSources.push_back(this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
    Stop();
    if (!clip) return;
    ++playCount;
    startedAt_ = Time::realtimeSinceStartup;
    channel_ = play(this, *clip, loop, volume);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) return;
    ++oneShotCount;
    lastOneShot = oneShot;
    // With a null owner the sound belongs to no source, so Stop and Pause leave it playing to its
    // end.
    play(nullptr, *oneShot, false, volume * volumeScale); // overlaps whatever plays
}

void AudioSource::Stop() {
    // The channel may have passed to another sound since this one ended; without the owner check,
    // stopping here would cut that sound off.
    if (gDevice && channel_ >= 0 && size_t(channel_) < gChannelOwner.size() && gChannelOwner[size_t(channel_)] == this) {
        gMix->HaltChannel(channel_);
        gChannelOwner[size_t(channel_)] = nullptr;
    }
    channel_ = -1;
    startedAt_ = -1;
    paused_ = false;
}

void AudioSource::Pause() {
    if (!isPlaying()) return;
    paused_ = true;
    if (gDevice && channel_ >= 0) gMix->Pause(channel_);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (gDevice && channel_ >= 0) gMix->Resume(channel_);
}

bool AudioSource::isPlaying() const {
    if (paused_ || startedAt_ < 0 || !clip) return false;
    // With a device the mixer decides. Without one the clock does: a 2 second clip started at 10
    // counts as playing until 12, and a looping one until it is stopped.
    if (gDevice) return channel_ >= 0 && gMix->Playing(channel_) && gChannelOwner[size_t(channel_)] == this;
    return loop || Time::realtimeSinceStartup - startedAt_ < clip->length();
}

void AudioSource::SetVolume(float v) {
    volume = v;
    applyVolume();
}

void AudioSource::applyVolume() {
    if (gDevice && channel_ >= 0 && gChannelOwner[size_t(channel_)] == this) gMix->Volume(channel_, mixVolume(volume));
}

bool Audio::Open(bool enabled) {
    if (!enabled) return false;
    std::string unloaded;
    if (!gMix) gMix = MixerLibrary::Get(unloaded);
    if (!gMix) {
        Log::Warning("Audio playing silently: " + unloaded);
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || gMix->OpenAudio(AudioClip::kRate, AUDIO_S16SYS, 1, 1024) != 0) {
        Log::Warning(std::string("Audio no sound device, playing silently: ") + SDL_GetError());
        return false;
    }
    // Up to 24 sounds can play at once, one-shots included.
    gMix->AllocateChannels(24);
    gDevice = true;
    return true;
}

void Audio::Close() {
    if (!gDevice) return;
    // Sources forget their channels before the owner table is cleared, so none is left with an
    // index into the emptied table.
    for (AudioSource* s : gSources) s->channel_ = -1;
    gChannelOwner.clear();
    gMix->HaltChannel(-1);
    gDevice = false; // chunks still referenced by clips go with their clips
    gMix->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO); // as Open started it
}

bool Audio::HasDevice() { return gDevice; }
float Audio::volume() { return gVolume; }

void Audio::Reset() {
    // Closing first leaves no channel for the volume change to touch.
    Close();
    SetVolume(1);
}

void Audio::SetVolume(float v) {
    gVolume = std::clamp(v, 0.f, 1.f);
    for (AudioSource* s : gSources) s->applyVolume();
    if (gDevice) // one-shots have no owner; scale every channel that has none
        for (size_t ch = 0; ch < gChannelOwner.size(); ++ch)
            if (!gChannelOwner[ch]) gMix->Volume(int(ch), mixVolume(1));
}

} // namespace engine

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kObjects + 3, [] {
    engine::Audio::Reset();
});
} // namespace
