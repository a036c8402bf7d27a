// The snapping helper of scroll views, driven by a finger through the input queue.
#include "support/TestWorld.h"

#include "Ppc/listview/ScrollRectCenterChild.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

using namespace engine;
using testing_support::WorldFixture;

namespace {

class ScrollSnap : public WorldFixture {
protected:
    // A 600-high view over ten 100-high rows.
    void build(bool withSnaps) {
        GameObject* canvas = GameObject::Create("Canvas");
        RectTransform::Stretch(canvas);
        canvas->AddComponent<Canvas>();
        GameObject* view = GameObject::Create("View", canvas);
        RectTransform::Place(view, 360, 640, 400, 600);
        view->AddComponent<Image>()->color = Color(0, 0, 0, 0);
        view->AddComponent<RectMask2D>();
        GameObject* holder = GameObject::Create("Content", view);
        content = RectTransform::Of(holder);
        content->anchorMin = content->anchorMax = {0, 0};
        content->pivot = {0, 0};
        content->sizeDelta = {400, 1000};
        for (int i = 0; i < 10; ++i) {
            GameObject* row = GameObject::Create("Row" + std::to_string(i), holder);
            RectTransform::Place(row, 200, 50 + 100.0f * float(i), 380, 100 - float(i));
        }
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        snap = view->AddComponent<ScrollRectCenterChild>();
        if (withSnaps)
            for (int i = 0; i < 10; ++i) snap->childrenPos.push_back(-100.0f * float(i));
    }
    // A finger slides up by `by` in `steps` frames and lets go where it stopped.
    float dragUp(float by, int steps = 6) {
        Vec2 from{360, 800};
        PointerDown(from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            PointerMove({from.x, from.y - by * float(i) / float(steps)});
            Frames(1);
        }
        float released = content->anchoredPosition.y;
        PointerUp({from.x, from.y - by});
        Frames(1);
        return released;
    }
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    ScrollRectCenterChild* snap = nullptr;
};

TEST_F(ScrollSnap, LetGoTheContentGlidesToTheNearestSnapAndStaysThere) {
    build(true);
    for (float by : {260.0f, 70.0f, -120.0f}) {
        SCOPED_TRACE(by);
        float released = dragUp(by); // let go while moving: the list's own glide gives way
        int nearest = int(std::lround(-released / 100));
        EXPECT_EQ(snap->curCenterChildIndex, nearest);
        EXPECT_FLOAT_EQ(snap->targetPos, -100.0f * float(nearest));
        EXPECT_TRUE(snap->isCentering) << released << " " << content->anchoredPosition.y;
        Run(2);
        EXPECT_FALSE(snap->isCentering);
        EXPECT_FLOAT_EQ(content->anchoredPosition.y, -100.0f * float(nearest));
        EXPECT_EQ(snap->CurCenterChildItem(), content->gameObject()->Find("Row" + std::to_string(nearest)));
        Run(0.5);
        EXPECT_FLOAT_EQ(content->anchoredPosition.y, -100.0f * float(nearest)) << "at rest once there";
    }
    EXPECT_FLOAT_EQ(snap->GetChildItemHeight(3), 97);
    EXPECT_FLOAT_EQ(snap->GetChildItemWidth(3), 380);
    EXPECT_EQ(snap->GetChildItemHeight(10), 0) << "no such child";
}

TEST_F(ScrollSnap, ANewDragTakesOverFromTheGlide) {
    build(true);
    dragUp(260);
    ASSERT_TRUE(snap->isCentering);
    Vec2 from{360, 800};
    PointerDown(from);
    Frames(1);
    PointerMove({from.x, from.y - 40});
    Frames(1);
    EXPECT_FALSE(snap->isCentering);
    EXPECT_EQ(snap->curCenterChildIndex, -1);
    EXPECT_EQ(snap->CurCenterChildItem(), nullptr);
    float held = content->anchoredPosition.y;
    Frames(10);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, held) << "a held finger is not pulled to a snap";
    PointerUp({from.x, from.y - 40});
    Run(2);
    EXPECT_FLOAT_EQ(std::fmod(content->anchoredPosition.y, 100.0f), 0.0f);
}

TEST_F(ScrollSnap, WithoutSnapsEveryLetGoReturnsToTheStart) {
    build(false);
    for (float by : {120.0f, 330.0f}) {
        dragUp(by);
        EXPECT_EQ(snap->curCenterChildIndex, -1);
        Run(2);
        EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
        EXPECT_FALSE(snap->isCentering);
        EXPECT_EQ(snap->CurCenterChildItem(), nullptr);
    }
}

TEST_F(ScrollSnap, TheOtherAxisSnapsAloneAndATieTakesTheFirst) {
    build(false);
    snap->Dir = ScrollDir::Horizontal;
    snap->childrenPos = {-50, 50, 80};
    dragUp(200);
    float y = content->anchoredPosition.y;
    EXPECT_EQ(snap->curCenterChildIndex, 0);
    Run(2);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -50);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, y) << "the scrolling axis is left alone";
}

TEST_F(ScrollSnap, AViewWithoutItsPartsSaysWhatIsMissing) {
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<ScrollRectCenterChild>();
    GameObject* empty = GameObject::Create("Empty");
    empty->AddComponent<ScrollRect>();
    auto* lone = empty->AddComponent<ScrollRectCenterChild>();
    Frames(2);
    auto has = [&](const std::string& part) {
        return std::any_of(errorLines.begin(), errorLines.end(), [&](auto& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("ScrollRect is null."));
    EXPECT_TRUE(has("LayoutGroup comment is null."));
    EXPECT_EQ(lone->CurCenterChildItem(), nullptr);
    EXPECT_EQ(lone->GetChildItemWidth(0), 0);
}

} // namespace
