/*
 * Flips the music and sound switches through the audio service and redraws the toggles from that
 * service's state.
 */
#include "Ppc/ui/SettingPanel.h"

#include "Ppc/ui/GM.h"
#include "services/MainAudio.h"

void SettingPanel::OnEnable() { refresh(); }

void SettingPanel::show() { gameObject()->SetActive(true); }

void SettingPanel::refresh() {
    GM::showToggle(ImageMusic.get(), MainAudio::MusicOn());
    GM::showToggle(ImageSound.get(), MainAudio::SoundOn());
}

void SettingPanel::switchMusic() {
    if (MainAudio* audio = MainAudio::Main()) audio->SetMusicOn(!MainAudio::MusicOn());
    // Redrawn from MusicOn rather than from the requested value, so without an audio instance the
    // toggle still shows the real state.
    refresh();
}

void SettingPanel::switchSound() {
    if (MainAudio* audio = MainAudio::Main()) audio->SetSoundOn(!MainAudio::SoundOn());
    refresh();
}
