#pragma once
#include "engine/CanvasGroup.h"
#include "engine/Component.h"

namespace Tessaro::Hex {

// A full-screen cover that fades in before a scene change and out after it.
class OverlayCanvas : public engine::Component {
public:
    struct Timeline {
        float duration = 0.3f; // real seconds
        float fromAlpha = 0, toAlpha = 1;
    };
    Timeline fadeInTimeline{0.3f, 0, 1};
    Timeline fadeOutTimeline{0.3f, 1, 0};
    engine::Ref<engine::CanvasGroup> group;

    void Awake() override;
    // Each plays on the overlay itself; the returned sequence only waits for it, so whoever
    // awaits it never runs the overlay's code, and a destroyed overlay simply ends the wait.
    engine::Sequence FadeIn() { return fade(this, fadeInTimeline); }
    engine::Sequence FadeOut() { return fade(this, fadeOutTimeline); }

private:
    static engine::Sequence fade(engine::Ref<OverlayCanvas> overlay, Timeline timeline);
    engine::Sequence play(Timeline timeline);
    void setAlpha(float alpha);
    int playing_ = 0; // the fade running now, 0 when none
};

} // namespace Tessaro::Hex
