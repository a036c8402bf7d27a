#pragma once
#include "engine/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/Ref.h"

// A halo that breathes in and out; the screen can switch it off.
class MoonFlash : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> moonCanvasGroup; // its own group when unset
    float flashSpeed = 0.5f; // alpha per second
    float maxAlpha = 1;
    float minAlpha = 0.35f;
    bool isOn = true;        // true while brightening
    bool isRunAnim = true;

    void Awake() override;
    void Update() override;
    // Shows and runs the halo, or stops, hides and clears it.
    void controllMoonHalo(bool on);
};
