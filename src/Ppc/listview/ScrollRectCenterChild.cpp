/*
 * Makes a scroll view settle with one child in the centre once a drag ends. Awake finds the
 * content and subscribes to the drag events. The end of a drag works out the content position that
 * centres each child, picks the nearest and sets isCentering; Update then glides there frame by
 * frame. A new drag cancels the glide and the choice.
 */
#include "Ppc/listview/ScrollRectCenterChild.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

void ScrollRectCenterChild::Awake() {
    auto* scroll = gameObject()->GetComponent<engine::ScrollRect>();
    if (!scroll) {
        engine::Log::Error("ScrollRect is null.");
        return;
    }
    scrollView_ = scroll;
    if (!scroll->content) {
        engine::Log::Error("LayoutGroup comment is null.");
        return;
    }
    content_ = scroll->content.get();
    beginDrag_ = scroll->onBeginDrag.Subscribe([this] { OnBeginDrag(); });
    endDrag_ = scroll->onEndDrag.Subscribe([this] { OnEndDrag(); });
}

float ScrollRectCenterChild::axisPos() const {
    engine::Vec2 p = content_->anchoredPosition;
    return Dir == ScrollDir::Horizontal ? p.x : p.y;
}

void ScrollRectCenterChild::OnBeginDrag() {
    // Update would otherwise keep pulling the content while it is being dragged.
    isCentering = false;
    curCenterChildIndex = -1;
}

void ScrollRectCenterChild::FillChildrenPos() {
    childrenPos.clear();
    if (!content_ || !scrollView_) return;
    const bool horizontal = Dir == ScrollDir::Horizontal;
    engine::Rect content = content_->rect();
    engine::Rect view = engine::RectTransform::Of(scrollView_->gameObject())->rect();
    float viewSize = horizontal ? view.w : view.h;
    // How far the content can move: 0 when it fits the view, so that all positions clamp to 0.
    float range = std::max(0.0f, (horizontal ? content.w : content.h) - viewSize);
    for (auto& child : content_->gameObject()->children()) {
        auto* rt = child->GetComponent<engine::RectTransform>();
        if (!rt || !child->activeSelf()) {
            // The placeholder keeps childrenPos in step with the children, as the chosen index is
            // later used to look up the child.
            childrenPos.push_back(std::numeric_limits<float>::infinity()); // never the nearest
            continue;
        }
        engine::Vec2 centre = rt->rect().Center();
        float offset = horizontal ? centre.x - content.x : centre.y - content.y;
        // With a view of 600 and content of 1500 the range is 900. A child centred at 750 gives
        // 300 - 750 = -450; one at 150 would give 150 and is held to 0, one at 1350 would give
        // -1050 and is held to -900.
        childrenPos.push_back(std::clamp(viewSize / 2 - offset, -range, 0.0f));
    }
}

void ScrollRectCenterChild::OnEndDrag() {
    if (!content_) return;
    if (snapToChildren) FillChildrenPos();
    float at = axisPos();
    int best = -1;
    // On a tie the earlier child wins, since only a smaller distance replaces it.
    for (size_t i = 0; i < childrenPos.size(); ++i)
        if (std::isfinite(childrenPos[i]) &&
            (best < 0 || std::abs(childrenPos[i] - at) < std::abs(childrenPos[size_t(best)] - at)))
            best = int(i);
    // Without a usable child the content glides back to 0 and the chosen index stays unchanged.
    targetPos = best < 0 ? 0 : childrenPos[size_t(best)];
    if (best >= 0) curCenterChildIndex = best;
    // The glide is ours now: the list's own inertia would carry it past the snap.
    if (scrollView_) scrollView_->StopMovement();
    isCentering = true;
}

void ScrollRectCenterChild::Update() {
    if (!isCentering || !content_) return;
    // The step is a share of the remaining way, capped at 1 so it cannot overshoot. At speed 10
    // and a frame of 0.02 s, t is 0.2: from -400 towards -450 the next position is -410.
    float t = std::clamp(MoveToCenterSpeed * engine::Time::deltaTime, 0.0f, 1.0f);
    float next = engine::Lerp(axisPos(), targetPos, t);
    // Shrinking steps would only creep up on the target, so the last hundredth is taken at once
    // and the glide ends.
    if (std::abs(next - targetPos) < 0.01f) {
        next = targetPos;
        isCentering = false;
    }
    engine::Vec2 p = content_->anchoredPosition;
    (Dir == ScrollDir::Horizontal ? p.x : p.y) = next;
    content_->anchoredPosition = p;
    // The position was written directly, so listeners are told of it here.
    if (scrollView_) scrollView_->onValueChanged.Invoke(p);
}

engine::RectTransform* ScrollRectCenterChild::child(int index) const {
    // During a drag the chosen index is -1, so CurCenterChildItem returns null.
    if (!content_ || index < 0) return nullptr;
    const auto& children = content_->gameObject()->children();
    if (size_t(index) >= children.size()) return nullptr;
    return children[size_t(index)]->GetComponent<engine::RectTransform>();
}

engine::GameObject* ScrollRectCenterChild::CurCenterChildItem() const {
    engine::RectTransform* c = child(curCenterChildIndex);
    return c ? c->gameObject() : nullptr;
}

float ScrollRectCenterChild::GetChildItemWidth(int index) const {
    engine::RectTransform* c = child(index);
    return c ? c->size().x : 0;
}

float ScrollRectCenterChild::GetChildItemHeight(int index) const {
    engine::RectTransform* c = child(index);
    return c ? c->size().y : 0;
}
