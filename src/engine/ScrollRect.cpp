/*
 * Turns pointer and wheel input into movement of `content`. Update handles press, drag, release or
 * glide, and wheel in that order, and moves the content through SetContentPosition, which clamps
 * the target and fires onValueChanged only when the position really changes. A drag leaves its
 * smoothed speed in velocity_, which the glide spends once the press has ended.
 */
#include "engine/ScrollRect.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/UITree.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool isWithin(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}
} // namespace

bool ScrollRect::ownsPress() const {
    Graphic* hit = EventSystem::RaycastUI(Input::mousePosition());
    return hit && isWithin(hit->gameObject(), gameObject());
}

Vec2 ScrollRect::scrollRange() const {
    auto* view = gameObject()->GetComponent<RectTransform>();
    if (!content || !view) return {};
    Vec2 c = content->size(), v = view->size();
    return {std::max(0.0f, c.x - v.x), std::max(0.0f, c.y - v.y)};
}

// Content 2000 high in a viewport 1200 high has a range of 800, so y stays between -800 and 0;
// content that fits has a range of 0 and is pinned at 0. A disabled axis keeps its current
// position.
Vec2 ScrollRect::clamp(Vec2 p) const {
    Vec2 range = scrollRange();
    return {horizontal ? std::clamp(p.x, -range.x, 0.0f) : content->anchoredPosition.x,
            vertical ? std::clamp(p.y, -range.y, 0.0f) : content->anchoredPosition.y};
}

void ScrollRect::SetContentPosition(Vec2 position) {
    if (!content) return;
    Vec2 next = clamp(position);
    if (next.x == content->anchoredPosition.x && next.y == content->anchoredPosition.y) return;
    content->anchoredPosition = next;
    onValueChanged.Invoke(next);
}

void ScrollRect::Update() {
    if (!content) return;
    // The floor keeps the division by dt further down finite when no time has passed.
    float dt = std::max(float(Time::unscaledDeltaTime), 1e-4f);
    Vec2 pointer = Input::mousePosition();

    if (Input::GetMouseButtonDown(0) && ownsPress()) {
        pressed_ = true;
        dragging_ = false;
        pressAt_ = last_ = pointer;
        velocity_ = {};
    }
    // The release frame is included so that the pointer's last movement still reaches the content.
    if (pressed_ && (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0))) {
        Vec2 moved = pointer - pressAt_;
        // Only enabled axes count, so sideways movement over a vertical list adds nothing towards
        // the threshold.
        if (!dragging_ && (vertical ? std::abs(moved.y) : 0) + (horizontal ? std::abs(moved.x) : 0) > dragThreshold) {
            dragging_ = true;
            EventSystem::CancelPress(); // a drag over a row's button is not a tap on it
            onBeginDrag.Invoke();
        }
        if (dragging_) {
            Vec2 delta = pointer - last_;
            if (!horizontal) delta.x = 0;
            if (!vertical) delta.y = 0;
            SetContentPosition(content->anchoredPosition + delta);
            // The speed of the last moments, smoothed so one jittery frame does not fling the list.
            velocity_ = velocity_ * 0.5f + delta * (0.5f / dt);
        }
        last_ = pointer;
    }
    if (pressed_ && !Input::GetMouseButton(0)) {
        pressed_ = false;
        if (dragging_) {
            dragging_ = false;
            if (!inertia) velocity_ = {};
            onEndDrag.Invoke();
        }
    } else if (!pressed_ && (velocity_.x != 0 || velocity_.y != 0)) {
        Vec2 before = content->anchoredPosition;
        SetContentPosition(before + velocity_ * dt);
        Vec2 after = content->anchoredPosition;
        // Raising the rate to the power dt makes the slowdown independent of the frame rate: two
        // half-second steps leave the same share of speed as one full second.
        velocity_ = velocity_ * std::pow(decelerationRate, dt);
        if (after.x == before.x) velocity_.x = 0; // at a bound, or slowed to nothing
        if (after.y == before.y) velocity_.y = 0;
        if (std::abs(velocity_.x) < 1) velocity_.x = 0;
        if (std::abs(velocity_.y) < 1) velocity_.y = 0;
    }

    float wheel = Input::mouseScrollDelta();
    if (wheel != 0 && !pressed_ && ownsPress()) {
        velocity_ = {};
        // Turned away from the user, the wheel brings back what is above.
        Vec2 step = vertical ? Vec2{0, wheel * scrollSensitivity} : Vec2{wheel * scrollSensitivity, 0};
        SetContentPosition(content->anchoredPosition + step);
    }
}

// Without this, a view disabled in mid-drag would still hold its press or glide at its next
// Update. onEndDrag is not fired here.
void ScrollRect::OnDisable() {
    pressed_ = dragging_ = false;
    velocity_ = {};
}

} // namespace engine
