/*
 * Plays named sounds through one AudioSource per TypeAudio. Start makes the sources from
 * listInputAudio and files them in audioDict, where the play, stop and pause methods find them
 * through Source; a type without a source is logged and skipped. isMute holds back new plays, and
 * MuteSound sets the global volume along with it.
 */
#include "game/MainAudio.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

using engine::AudioSource;

void MainAudio::Start() {
    for (auto& entry : listInputAudio) {
        // The first entry of a type wins; a second one is logged and gets no source.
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
    StartSequence(startMusic());
}

void MainAudio::OnDestroy() {
    // A later MainAudio may have put itself into main in its own Start; its pointer must then
    // stay.
    if (main == this) main = nullptr;
}

engine::Sequence MainAudio::startMusic() {
    co_await engine::NextFrame();
    // Volume and looping are set even while muted, since only PlaySound below asks isMute.
    if (AudioSource* bg = Source(TypeAudio::SoundBG)) {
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
    if (isMute) return;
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
    // The flag is the reverse of the argument: MuteSound(false) gives isMute true and volume 0.
    isMute = !bol;
    engine::Audio::SetVolume(bol ? 1.0f : 0.0f);
}
