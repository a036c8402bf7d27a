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
    engine::Sequence FadeIn() { return play(fadeInTimeline); }
    engine::Sequence FadeOut() { return play(fadeOutTimeline); }

private:
    engine::Sequence play(Timeline timeline);
    void setAlpha(float alpha);
};

} // namespace Tessaro::Hex
