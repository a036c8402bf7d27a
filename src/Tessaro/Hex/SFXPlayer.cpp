/*
 * Plays a one-shot per sound event while enabled: OnEnable stores the subscription in heard_, and
 * OnDisable resets it to stop the calls.
 */
#include "Tessaro/Hex/SFXPlayer.h"

#include "engine/GameObject.h"

namespace Tessaro::Hex {

void SFXPlayer::Awake() {
    if (!audioSource) audioSource = gameObject()->GetComponentInChildren<engine::AudioSource>(true);
}

void SFXPlayer::OnEnable() {
    heard_ = Events::GameEvents<Events::SFXEventType>::OnTrigger.Subscribe(
        [this](Events::SFXEventType t) { OnTriggerSFX(t); });
}

void SFXPlayer::OnDisable() { heard_.reset(); }

void SFXPlayer::OnTriggerSFX(Events::SFXEventType gameSound) {
    engine::AudioClipPtr clip;
    // No source, or no clip for the event, simply means silence.
    if (audioSource && database.TryGetSFX(gameSound, clip)) audioSource->PlayOneShot(clip, 1.0f);
}

} // namespace Tessaro::Hex
