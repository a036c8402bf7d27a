#pragma once
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

// A phone game stops when the player switches away: while the window has lost focus or is
// minimised, game time stands still and the sounds of this object and its children pause;
// they go on where they were when the player comes back.
class FocusPause : public engine::Component {
public:
    void OnApplicationPause(bool paused) override;
    bool paused() const { return paused_; }

private:
    bool paused_ = false;
    float timeScale_ = 1;
    std::vector<engine::Ref<engine::AudioSource>> held_;
};
