#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <vector>

// Holds back some buttons for a moment after the popup shows, so a hurried tap misses them.
class activeShow : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> cubes;    // shown after the delay
    std::vector<engine::Ref<engine::GameObject>> NoShowUI; // hidden after the delay
    float m_timer1 = 2;
    float mtimer = 0;
    float maxtimer = 0;

    void OnEnable() override;
    void Update() override;
};
