#pragma once
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
} // namespace engine

enum class ScrollDir { Horizontal = 0, Vertical = 1 };

// Snaps a scroll view: let go, its content glides to the nearest of `childrenPos` on the `Dir`
// axis (to 0 when there are none). A new drag takes over at once.
class ScrollRectCenterChild : public engine::Component {
public:
    ScrollDir Dir = ScrollDir::Vertical;
    float MoveToCenterSpeed = 10;
    std::vector<float> childrenPos; // content positions on the axis, one per child
    // Let go, `childrenPos` is first worked out from the content's children as they stand: the
    // content position that brings each child's centre to the view's centre, kept inside the
    // scroll range; a hidden child gets none (a recycling list's rows move between slots, so
    // the positions are taken anew at every let-go).
    bool snapToChildren = false;
    float targetPos = 0;
    int curCenterChildIndex = -1;
    bool isCentering = false;

    void Awake() override;
    void Update() override;

    // The content child the content last snapped to; none while dragging or without snaps.
    engine::GameObject* CurCenterChildItem() const;
    float GetChildItemWidth(int index) const;
    float GetChildItemHeight(int index) const;

    void OnBeginDrag();
    void OnEndDrag();
    void FillChildrenPos();

private:
    float axisPos() const;
    engine::RectTransform* child(int index) const;

    engine::Ref<engine::ScrollRect> scrollView_;
    engine::Ref<engine::RectTransform> content_;
    engine::Subscription beginDrag_, endDrag_;
};
