#pragma once
#include "engine/Event.h"
#include "Tessaro/Hex/Events/SFXDatabase.h"
#include "engine/Audio.h"
#include "engine/Component.h"

#include <vector>

namespace Tessaro::Hex {

// Turns sound events into one-shots that overlap each other. A chain's tone rises as it grows
// and a merge sounds bigger the higher the level it made, when those notes are given.
class SFXPlayer : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;
    Events::SFXDatabase database;
    std::vector<engine::AudioClipPtr> chainNotes;  // the 2nd, 3rd, ... tile joining; the last repeats
    std::vector<engine::AudioClipPtr> madeSounds;  // by the level a merge made; the last repeats

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerSFX(Events::SFXEventType gameSound);

private:
    void onChainSound(Events::ChainSound sound);
    engine::Subscription heard_, chain_; // while enabled
};

} // namespace Tessaro::Hex
