#pragma once
#include "engine/Component.h"

// The app-wide host of timed sequences for work that belongs to no screen (downloads): it lives
// on a hidden object kept across scene loads, created on first use.
class UICoroutine : public engine::Component {
public:
    static inline UICoroutine* mInstance = nullptr;
    // The live host; none only when its object cannot be made.
    static UICoroutine* uiCoroutine();

    void Awake() override;
    void OnDestroy() override;
};
