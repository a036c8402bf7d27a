/*
 * Plays the named sounds and the music through one AudioSource per TypeAudio, and keeps the
 * player's two settings in PlayerPrefs. Start builds the sources, applies the stored sound setting
 * and starts the music a frame later; after that, calls reach the sources through Source and
 * audioDict. Starting the music depends on MusicOn, starting the other named sounds on isMute.
 */
#include "services/MainAudio.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/ProcessReset.h"

using engine::AudioSource;

void MainAudio::Start() {
    for (auto& entry : listInputAudio) {
        // Sources are keyed by type, so a second entry for one type is logged and dropped, and the
        // first keeps its place.
        if (audioDict.count(entry.type)) {
            engine::Log::Error("MainAudio two sounds for TypeAudio " + std::to_string(int(entry.type)) +
                               "; keep one entry per type");
            continue;
        }
        auto* source = gameObject()->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = entry.audioClip;
        sound.push_back(source);
        audioDict[entry.type] = source;
    }
    main = this;
    // isMute itself is not stored, so the saved setting has to be put into it at each start.
    applySoundOn(SoundOn());
    StartSequence(startMusic());
}

void MainAudio::OnDestroy() {
    // Another MainAudio may have taken over main since; its pointer must then stay.
    if (main == this) main = nullptr;
}

engine::Sequence MainAudio::startMusic() {
    co_await engine::NextFrame();
    if (AudioSource* bg = Source(TypeAudio::SoundBG)) {
        // Set even with the music switched off, so that a later SetMusicOn(true) only has to play
        // this source.
        bg->SetVolume(0.5f);
        bg->loop = true;
    }
    PlaySound(TypeAudio::SoundBG);
}

AudioSource* MainAudio::Source(TypeAudio type) const {
    auto it = audioDict.find(type);
    if (it != audioDict.end()) return it->second;
    engine::Log::Error("MainAudio no sound is set up for TypeAudio " + std::to_string(int(type)));
    return nullptr;
}

void MainAudio::PlaySound(TypeAudio type) {
    // The music has a switch of its own; isMute is the other sounds' (the global mute silences both).
    if (type == TypeAudio::SoundBG ? !MusicOn() : isMute) return;
    if (AudioSource* s = Source(type)) s->Play();
}

void MainAudio::PlayButtonSound() {
    if (isMute) return;
    if (AudioSource* s = Source(TypeAudio::SoundClick)) {
        s->Play();
        s->SetVolume(0.4f);
    }
}

void MainAudio::PlaySoundBonusSpin() {
    if (isMute) return;
    if (AudioSource* s = Source(TypeAudio::SoundBonusSpin)) {
        s->Play();
        s->SetVolume(0.8f);
    }
}

void MainAudio::StopSoundBonusSpin() {
    if (isMute) return;
    if (AudioSource* s = Source(TypeAudio::SoundBonusSpin)) s->Stop();
}

void MainAudio::StopBGSound() {
    if (AudioSource* s = Source(TypeAudio::SoundBG)) s->Stop();
}

void MainAudio::PauseBGSound() {
    if (AudioSource* s = Source(TypeAudio::SoundBG)) s->Pause();
}

void MainAudio::MuteSound(bool bol) {
    isMute = !bol;
    engine::Audio::SetVolume(bol ? 1.0f : 0.0f);
}

// A missing key reads as 1, so both settings are on until turned off; a stored number other than 1
// counts as off.
bool MainAudio::MusicOn() { return engine::PlayerPrefs::GetInt(KEY_MUSIC_ON, 1) == 1; }
bool MainAudio::SoundOn() { return engine::PlayerPrefs::GetInt(KEY_SOUND_ON, 1) == 1; }

void MainAudio::SetMusicOn(bool on) {
    // Must be stored before PlaySound below, which asks MusicOn again and would return at once on
    // the old 0.
    engine::PlayerPrefs::SetInt(KEY_MUSIC_ON, on ? 1 : 0);
    engine::PlayerPrefs::Save();
    if (on) {
        AudioSource* bg = Source(TypeAudio::SoundBG);
        if (bg && !bg->isPlaying()) PlaySound(TypeAudio::SoundBG);
    } else {
        StopBGSound();
    }
}

void MainAudio::SetSoundOn(bool on) {
    engine::PlayerPrefs::SetInt(KEY_SOUND_ON, on ? 1 : 0);
    engine::PlayerPrefs::Save();
    applySoundOn(on);
}

// The named sounds ask isMute; the puzzle's effects play on the sources of the child objects.
void MainAudio::applySoundOn(bool on) {
    isMute = !on;
    // The sources made in Start sit on this object and not on a child, so the loop leaves their
    // volumes alone, the music's 0.5 among them.
    for (auto& child : gameObject()->children())
        for (AudioSource* s : child->GetComponentsInChildren<AudioSource>(true)) s->SetVolume(on ? 1.0f : 0.0f);
}

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kRegistrations, [] {
    MainAudio::main = nullptr;
});
} // namespace
