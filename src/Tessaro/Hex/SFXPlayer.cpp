/*
 * Plays sounds for two kinds of event while the component is enabled. Plain sound events look
 * their clip up in the database; chain events pick one from a list by chain length or merged
 * level. Both share one audio source, and without it they stay silent.
 */
#include "Tessaro/Hex/SFXPlayer.h"

#include "engine/GameObject.h"

#include <algorithm>

namespace Tessaro::Hex {

void SFXPlayer::Awake() {
    if (!audioSource) audioSource = gameObject()->GetComponentInChildren<engine::AudioSource>(true);
}

void SFXPlayer::OnEnable() {
    heard_ = Events::GameEvents<Events::SFXEventType>::OnTrigger.Subscribe(
        [this](Events::SFXEventType t) { OnTriggerSFX(t); });
    chain_ = Events::GameEvents<Events::ChainSound>::OnTrigger.Subscribe([this](Events::ChainSound s) { onChainSound(s); });
}

void SFXPlayer::OnDisable() {
    // Both callbacks capture this component, so neither may stay subscribed once it is disabled.
    heard_.reset();
    chain_.reset();
}

void SFXPlayer::OnTriggerSFX(Events::SFXEventType gameSound) {
    // The chain's rising note stands for the plain select sound.
    if (gameSound == Events::SFXEventType::Select && !chainNotes.empty()) return;
    engine::AudioClipPtr clip;
    if (audioSource && database.TryGetSFX(gameSound, clip)) audioSource->PlayOneShot(clip, 1.0f);
}

} // namespace Tessaro::Hex

namespace Tessaro::Hex {

void SFXPlayer::onChainSound(Events::ChainSound sound) {
    const bool joined = sound.kind == Events::ChainSound::Kind::Joined;
    const std::vector<engine::AudioClipPtr>& clips = joined ? chainNotes : madeSounds;
    // An empty list would give the clamp below an upper bound of -1.
    if (!audioSource || clips.empty()) return;
    // Joining starts at length 2, which takes note 0; with five notes, length 9 gives 7, clamped
    // to 4.
    const int index = joined ? sound.value - 2 : sound.value;
    audioSource->PlayOneShot(clips[size_t(std::clamp(index, 0, int(clips.size()) - 1))], 1.0f);
}

} // namespace Tessaro::Hex
