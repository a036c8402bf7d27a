#pragma once
#include "services/GameEvents.h"
#include "engine/Audio.h"

#include <map>
#include <vector>

namespace Tessaro::Hex::Events {

struct SFXDefinition {
    SFXEventType gameSound = SFXEventType::Select;
    engine::AudioClipPtr audioClip;
    SFXEventType GameSound() const { return gameSound; }
    const engine::AudioClipPtr& AudioClip() const { return audioClip; }
};

// The effect sounds by event; the first definition of an event wins.
class SFXDatabase {
public:
    std::vector<SFXDefinition> soundEffects;
    std::map<SFXEventType, engine::AudioClipPtr> sfxDictionary;

    // Rebuilds the lookup from the list (after the list is loaded or changed).
    void OnAfterDeserialize();
    bool TryGetSFX(SFXEventType gameSound, engine::AudioClipPtr& audioClip) const;
};

} // namespace Tessaro::Hex::Events
