#pragma once
#include "engine/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Mono 16-bit samples at 44.1 kHz.
class AudioClip {
public:
    static constexpr int kRate = 44100;
    std::string name;
    explicit AudioClip(std::string name, std::vector<int16_t> samples);
    // Made when first played: a run without a sound device makes none.
    AudioClip(std::string name, size_t sampleCount, std::function<std::vector<int16_t>()> make);
    const std::vector<int16_t>& samples() const;
    float length() const { return float(sampleCount_) / kRate; }
    mutable std::shared_ptr<void> chunk; // the mixer's copy

    // A short synthesised sound: notes of `seconds` each (Hz; 0 = rest), with a soft envelope.
    static std::shared_ptr<AudioClip> Tones(const std::string& name, const std::vector<float>& notes, float seconds,
                                            float gain = 0.35f, bool square = false);

private:
    size_t sampleCount_;
    mutable std::vector<int16_t> samples_;
    mutable std::function<std::vector<int16_t>()> make_;
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Plays one clip, or one-shots over it. Silent (but still keeping time) when there is no device.
class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;

    ~AudioSource() override;
    void Awake() override;
    void OnDisable() override;

    void Play();   // from the start, also when already playing
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    void SetVolume(float v);

    int playCount = 0;      // Play() calls that started the clip
    int oneShotCount = 0;
    AudioClipPtr lastOneShot; // what the last one-shot played

private:
    friend class Audio;
    int channel_ = -1;
    double startedAt_ = -1;
    bool paused_ = false;
    void applyVolume();
};

// The output device and the global volume.
class Audio {
public:
    // Opens the sound device; false (and silence) when there is none or `enabled` is false.
    static bool Open(bool enabled);
    static void Close();
    static bool HasDevice();
    static float volume();           // the global output volume, 0..1
    static void SetVolume(float v);
    // No device and full volume, as at program start (tests).
    static void Reset();
};

} // namespace engine
