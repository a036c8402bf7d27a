#pragma once
#include "engine/Event.h"
#include "Tessaro/Hex/Events/SFXDatabase.h"
#include "engine/Audio.h"
#include "engine/Component.h"

namespace Tessaro::Hex {

// Turns sound events into one-shots that overlap each other.
class SFXPlayer : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;
    Events::SFXDatabase database;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerSFX(Events::SFXEventType gameSound);

private:
    engine::Subscription heard_; // while enabled
};

} // namespace Tessaro::Hex
