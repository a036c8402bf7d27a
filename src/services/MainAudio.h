#pragma once
#include "services/TypeAudio.h"
#include "engine/Audio.h"
#include "engine/Component.h"

#include <map>
#include <vector>

struct InputAudio {
    TypeAudio type = TypeAudio::SoundTrue;
    engine::AudioClipPtr audioClip;
};

// The app-wide sound player: background music, the named sounds and the global mute.
class MainAudio : public engine::Component {
public:
    static inline MainAudio* main = nullptr;
    static MainAudio* Main() { return main; }

    std::vector<InputAudio> listInputAudio;
    std::vector<engine::AudioSource*> sound;
    std::map<TypeAudio, engine::AudioSource*> audioDict;
    bool isMute = false;
    int bgIndex = 0;

    void Start() override;
    void OnDestroy() override;

    void PlaySound(TypeAudio type);
    void PlayButtonSound();
    void PlaySoundBonusSpin();
    void StopSoundBonusSpin();
    void StopBGSound();
    void PauseBGSound();
    // `bol` = sound on.
    void MuteSound(bool bol);

    // The player's settings, stored and applied at once: the music alone, and every other sound.
    static inline const char* KEY_MUSIC_ON = "K_setting_music";
    static inline const char* KEY_SOUND_ON = "K_setting_sound";
    static bool MusicOn();
    static bool SoundOn();
    void SetMusicOn(bool on);
    void SetSoundOn(bool on);

    // The source of a sound; none (and an error line) when the sound was never set up.
    engine::AudioSource* Source(TypeAudio type) const;

private:
    engine::Sequence startMusic();
    void applySoundOn(bool on);
};
