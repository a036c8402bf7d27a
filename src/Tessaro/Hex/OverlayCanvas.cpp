/*
 * Fades a canvas group by real time. fade() starts play() on the overlay and then only polls it
 * frame by frame. playing_ links the two: it holds the running fade's id until play() zeroes it or
 * a newer fade replaces it.
 */
#include "Tessaro/Hex/OverlayCanvas.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace Tessaro::Hex {

void OverlayCanvas::Awake() {
    if (!group) group = gameObject()->GetComponent<engine::CanvasGroup>();
}

void OverlayCanvas::setAlpha(float alpha) {
    if (!group) return;
    group->alpha = alpha;
    group->blocksRaycasts = alpha > 0; // a clear cover lets the pointer through
}

engine::Sequence OverlayCanvas::fade(engine::Ref<OverlayCanvas> overlay, Timeline timeline) {
    if (!overlay) co_return;
    if (overlay->playing_) overlay->StopSequence(overlay->playing_); // the newer fade wins
    overlay->playing_ = 0;
    int id = overlay->StartSequence(overlay->play(timeline));
    if (id) overlay->playing_ = id;
    // A hidden overlay's sequences stop with it: the wait ends then too.
    while (id && overlay && overlay->playing_ == id && overlay->gameObject()->activeInHierarchy())
        co_await engine::NextFrame();
}

engine::Sequence OverlayCanvas::play(Timeline timeline) {
    double start = engine::Time::realtimeSinceStartup;
    setAlpha(timeline.fromAlpha);
    for (;;) {
        // A duration of 0 or less counts as finished at once, which also avoids the division; 0.15
        // s into a 0.3 s fade gives 0.5.
        double t = timeline.duration > 0 ? (engine::Time::realtimeSinceStartup - start) / timeline.duration : 1;
        if (t >= 1) break;
        setAlpha(engine::Lerp(timeline.fromAlpha, timeline.toAlpha, float(t)));
        co_await engine::NextFrame();
    }
    // Written outside the loop so the fade ends on exactly toAlpha, whatever the last frame's t
    // was.
    setAlpha(timeline.toAlpha);
    playing_ = 0;
}

} // namespace Tessaro::Hex
