#pragma once
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class RectTransform;

// A scroll view: its object is the viewport, `content` a child placed by its top-left corner
// (anchors and pivot at 0, 0). A press inside the viewport that slides past a few points becomes
// a drag that moves the content and clicks nothing; let go, the content glides on and slows down.
// The wheel scrolls it while the pointer is over the viewport. The content never leaves its
// bounds: its top stays at or above the viewport's top, its bottom at or below the bottom.
class ScrollRect : public Component {
public:
    Ref<RectTransform> content;
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    float decelerationRate = 0.135f; // share of the speed left after one second of gliding
    float scrollSensitivity = 80;    // design points per wheel notch
    float dragThreshold = 12;        // design points a press slides before it becomes a drag

    Event<Vec2> onValueChanged;      // the content's new anchored position
    Event<> onBeginDrag;
    Event<> onEndDrag;

    bool dragging() const { return dragging_; }
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    // How far the content can move from its rest position on each axis (never negative).
    Vec2 scrollRange() const;
    // Moves the content to `position`, kept inside its bounds.
    void SetContentPosition(Vec2 position);

    void Update() override;
    void OnDisable() override;

private:
    bool ownsPress() const;
    Vec2 clamp(Vec2 p) const;
    bool pressed_ = false;
    bool dragging_ = false;
    Vec2 pressAt_, last_;
    Vec2 velocity_;
};

} // namespace engine
