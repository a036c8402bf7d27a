/*
 * Runs an endless coroutine, started on enable, that alternates two timed scale tweens.
 */
#include "Ppc/anim/ScaleInOut.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

using namespace engine;

void ScaleInOut::Awake() {
    // Taken once, so a pulse restarted by OnEnable begins at the rest size even if the object was
    // hidden half grown.
    from = transform().localScale;
    to = from * f;
}

void ScaleInOut::OnEnable() { StartSequence(pulse()); }

void ScaleInOut::SetActive(bool active) { gameObject()->SetActive(active); }

bool ScaleInOut::iSActive() const { return gameObject()->activeSelf(); }

Sequence ScaleInOut::tween(Vec3 a, Vec3 b) {
    float timer = 0;
    // The body runs at least once: a duration of 0 goes straight to `b` and still yields a frame.
    while (timer <= duration) {
        timer += Time::deltaTime;
        // The last step lands past the end: hold it at `b` rather than overshoot.
        float t = duration > 0 ? Clamp01(timer / duration) : 1;
        transform().localScale = Vec3::Lerp(a, b, t);
        co_await NextFrame();
    }
}

Sequence ScaleInOut::pulse() {
    for (;;) {
        Sequence grow = tween(from, to);
        co_await grow;
        co_await NextFrame();
        Sequence shrink = tween(to, from);
        co_await shrink;
    }
}
