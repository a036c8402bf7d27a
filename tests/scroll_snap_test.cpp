// The scroll views' helpers, driven by a finger through the input queue: the snapping helper,
// and the recycling list under the adapters that read the ledger into it.
#include "support/TestWorld.h"

#include "Ppc/PpcManager.h"
#include "Ppc/listview/BannaceLoopList.h"
#include "Ppc/listview/LoopListBanance.h"
#include "Ppc/listview/ScrollRectCenterChild.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <fstream>
#include <stdexcept>

using namespace engine;
using testing_support::WorldFixture;

namespace {

// Each test calls build once, then slides the finger with dragUp and compares the content's
// position with the helper's index and target. Content y runs from 0 at the start to negative
// values further down the list.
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
        // With anchors and pivot at zero, anchoredPosition.y is the plain scroll offset: 0 shows
        // the first rows, and -400 the last ones, since 1000 of content less 600 of view leaves
        // 400 to scroll.
        content->anchorMin = content->anchorMax = {0, 0};
        content->pivot = {0, 0};
        content->sizeDelta = {400, 1000};
        for (int i = 0; i < 10; ++i) {
            GameObject* row = GameObject::Create("Row" + std::to_string(i), holder);
            // Heights shrink by one per row, 100 for row 0 and 97 for row 3, so a size query that
            // reads the wrong child gives a different number.
            RectTransform::Place(row, 200, 50 + 100.0f * float(i), 380, 100 - float(i));
        }
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        snap = view->AddComponent<ScrollRectCenterChild>();
        // Snap i is the content offset that brings the start of row i's 100-high slot to the top
        // of the view: -300 for row 3. Without snaps the list stays empty.
        if (withSnaps)
            for (int i = 0; i < 10; ++i) snap->childrenPos.push_back(-100.0f * float(i));
    }
    // A finger slides up by `by` in `steps` frames and lets go where it stopped.
    float dragUp(float by, int steps = 6) {
        // The view is centred on 640 and 600 high, so it spans 340 to 940, and the finger lands
        // inside it at 800. A frame runs after each pointer event so that the moves are handled
        // one by one.
        Vec2 from{360, 800};
        PointerDown(from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            PointerMove({from.x, from.y - by * float(i) / float(steps)});
            Frames(1);
        }
        // Read before the finger lifts, because the frame after the release may already move the
        // content towards its target.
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
    // The drags build on each other. If the content follows the finger exactly, 260 lets go at
    // -260 and rests at -300, 70 more lets go at -370 and rests at -400, and 120 back lets go at
    // -280 and rests at -300.
    for (float by : {260.0f, 70.0f, -120.0f}) {
        SCOPED_TRACE(by);
        float released = dragUp(by); // let go while moving: the list's own glide gives way
        // Offsets are negative, so the sign is flipped before rounding: -260 gives 2.6, hence snap
        // 3.
        int nearest = int(std::lround(-released / 100));
        EXPECT_EQ(snap->curCenterChildIndex, nearest);
        EXPECT_FLOAT_EQ(snap->targetPos, -100.0f * float(nearest));
        EXPECT_TRUE(snap->isCentering) << released << " " << content->anchoredPosition.y;
        Run(2);
        EXPECT_FALSE(snap->isCentering);
        // The float comparison allows only rounding error, so the glide has to end on the snap
        // itself and not merely come close.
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
    // dragUp returns one frame after the release, so the glide is still under way when the second
    // finger comes down.
    dragUp(260);
    ASSERT_TRUE(snap->isCentering);
    Vec2 from{360, 800};
    PointerDown(from);
    Frames(1);
    PointerMove({from.x, from.y - 40});
    Frames(1);
    EXPECT_FALSE(snap->isCentering);
    // An index of -1 means that no child is chosen, and the item lookup then has to give null, not
    // the child of the glide that was cut short.
    EXPECT_EQ(snap->curCenterChildIndex, -1);
    EXPECT_EQ(snap->CurCenterChildItem(), nullptr);
    float held = content->anchoredPosition.y;
    Frames(10);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, held) << "a held finger is not pulled to a snap";
    PointerUp({from.x, from.y - 40});
    Run(2);
    // The test accepts whichever snap wins. fmod keeps the sign, so -300 gives -0, which compares
    // equal to 0, while -299 would give -99 and fail.
    EXPECT_FLOAT_EQ(std::fmod(content->anchoredPosition.y, 100.0f), 0.0f);
}

TEST_F(ScrollSnap, WithoutSnapsEveryLetGoReturnsToTheStart) {
    build(false);
    for (float by : {120.0f, 330.0f}) {
        // Both drags stay within the 400 of scroll range, so the return to 0 is the helper's doing
        // and not the list springing back from an edge.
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
    // The finger moves only vertically, so x is still at its start. From 0, the snaps -50 and 50
    // are equally far and 80 is further; the tie has to go to index 0.
    snap->childrenPos = {-50, 50, 80};
    dragUp(200);
    // Taken one frame after the release, so the later comparison also shows that no leftover
    // scrolling speed carries y on.
    float y = content->anchoredPosition.y;
    EXPECT_EQ(snap->curCenterChildIndex, 0);
    Run(2);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -50);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, y) << "the scrolling axis is left alone";
}

TEST_F(ScrollSnap, AViewWithoutItsPartsSaysWhatIsMissing) {
    // Two incomplete setups: one object has the helper but no ScrollRect, the other has a
    // ScrollRect whose content was never set. The frames that follow give both helpers time to
    // report.
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<ScrollRectCenterChild>();
    GameObject* empty = GameObject::Create("Empty");
    empty->AddComponent<ScrollRect>();
    auto* lone = empty->AddComponent<ScrollRectCenterChild>();
    Frames(2);
    // Looks for the text anywhere in a logged error line, so anything logged around the message
    // does not matter. The wording itself has to match letter for letter.
    auto has = [&](const std::string& part) {
        return std::any_of(errorLines.begin(), errorLines.end(), [&](auto& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("ScrollRect is null."));
    EXPECT_TRUE(has("LayoutGroup comment is null."));
    EXPECT_EQ(lone->CurCenterChildItem(), nullptr);
    EXPECT_EQ(lone->GetChildItemWidth(0), 0);
}

// ---- the recycling list ----

// A 600-high view over 100-high rows of the ledger, one column, no spacing.
class RecyclingList : public WorldFixture {
protected:
    // Each line's value is its own index, so the text a row shows tells which ledger line it is
    // bound to. The folder is made first because ofstream does not create folders, and the stream
    // closes on return, so the file is complete before open(). Calling this again replaces the
    // ledger.
    void writeLedger(int lines) {
        std::filesystem::create_directories(dir->file("SaveFiles"));
        std::ofstream out(dir->file("SaveFiles/ppcRecord.txt"));
        for (int i = 0; i < lines; ++i) out << "2024/03/01 10:00:00|Daily|" << i << "\n";
    }
    // Shown through one adapter or the other; the rows take a tap.
    template <typename Adapter, typename Renderer, typename Row>
    void build(Row* (*makeRow)(GameObject*)) {
        GameObject* canvas = GameObject::Create("Canvas");
        RectTransform::Stretch(canvas);
        canvas->AddComponent<Canvas>();
        screen = GameObject::Create("Screen", canvas);
        RectTransform::Stretch(screen);
        // SetUp builds the screen before a test has written its ledger. Keeping it inactive until
        // open() lets the adapter start with the data in place.
        screen->SetActive(false);
        view = GameObject::Create("View", screen);
        RectTransform::Place(view, 360, 640, 400, 600);
        view->AddComponent<Image>()->color = Color(0, 0, 0, 0);
        view->AddComponent<RectMask2D>();
        GameObject* holder = GameObject::Create("Content", view);
        content = RectTransform::Of(holder);
        auto* scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        auto* list = holder->AddComponent<Renderer>();
        list->CellSize = {400, 100};
        // The function pointer is captured by value because the prefab keeps the lambda after
        // build has returned.
        list->RenderGO = Prefab{"Row", [makeRow](GameObject* o) { makeRow(o); }};
        // Kept as a plain Component because the renderer type differs by adapter; a derived
        // fixture that needs the real type casts it back.
        renderer = list;
        screen->AddComponent<Adapter>()->mDl = list;
    }
    void open() {
        screen->SetActive(true);
        Frames(2);
    }
    // The data index each row object shows, in creation order; -1 for a hidden row.
    std::vector<int> bound() const {
        std::vector<int> indices;
        for (auto& row : content->gameObject()->children()) indices.push_back(indexOf(row.get()));
        return indices;
    }
    // The two kinds of row keep their list item in different places, so each derived fixture says
    // how to find it. Implementations return -1 for an item without a data rectangle or for an
    // inactive row, which bound() relies on.
    virtual int indexOf(GameObject* row) const = 0;
    std::string valueOf(GameObject* row) const { return row->Find("Text_value")->GetComponent<Text>()->text; }
    // A finger drags the list up by `by` and lets go once at rest.
    void dragUp(float by) {
        Vec2 from{360, 800};
        PointerDown(from);
        Frames(1);
        for (int i = 1; i <= 10; ++i) {
            PointerMove({from.x, from.y - by * float(i) / 10});
            Frames(1);
        }
        Frames(20); // held still: the speed dies away
        PointerUp({from.x, from.y - by});
        Run(1);
    }
    GameObject* screen = nullptr;
    GameObject* view = nullptr;
    RectTransform* content = nullptr;
    Component* renderer = nullptr;
};

listview::ItemRenderBanance* ledgerRow(GameObject* o) {
    o->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    auto* row = o->AddComponent<listview::ItemRenderBanance>();
    row->mTxtPpcCoins = GameObject::Create("Text_value", o)->AddComponent<Text>();
    row->mTxtTime = GameObject::Create("Text_time", o)->AddComponent<Text>();
    // The click handler holds a Ref and tests it before calling Select, so a click does nothing
    // once the Ref is empty.
    Ref<listview::ItemRenderBanance> self(row);
    o->AddComponent<PointerClickRelay>()->onClick.Listen([self] {
        if (self) self->Select();
    });
    return row;
}

BannaceItemRender* balanceRow(GameObject* o) {
    // The item component sits on this child and not on the row itself, which is why the matching
    // indexOf goes through RawCube. The value text stays directly under the row, where valueOf
    // looks for it.
    GameObject* cube = GameObject::Create("RawCube", o);
    RectTransform::Stretch(cube);
    auto* row = cube->AddComponent<BannaceItemRender>();
    row->mTxtValue = GameObject::Create("Text_value", o)->AddComponent<Text>();
    return row;
}

class LedgerInTheList : public RecyclingList {
protected:
    void SetUp() override {
        // The base set-up has to come first, since build creates its objects in the world that the
        // fixture prepares.
        RecyclingList::SetUp();
        build<LoopListBanance, listview::DynamicInfinityListRenderer>(ledgerRow);
    }
    // The cast holds because SetUp built this fixture with exactly this renderer type.
    listview::DynamicInfinityListRenderer* list() const { return static_cast<listview::DynamicInfinityListRenderer*>(renderer); }
    int indexOf(GameObject* row) const override {
        auto* item = row->GetComponent<listview::DynamicInfinityItem>();
        return item->DRect() && row->activeSelf() ? item->DRect()->Index : -1;
    }
};

TEST_F(LedgerInTheList, AThousandLinesTakeSevenRowsAndALineDownRebindsTheTopRowBelow) {
    writeLedger(1000);
    open();
    // Six 100-high rows fill the 600-high view, and a seventh covers the moment when the first and
    // last are both cut by an edge.
    EXPECT_EQ(list()->mRendererCount, 7);
    EXPECT_EQ(content->gameObject()->children().size(), 7u);
    EXPECT_FLOAT_EQ(content->sizeDelta.y, 100000);
    EXPECT_EQ(bound(), (std::vector<int>{0, 1, 2, 3, 4, 5, -1})) << "six lines fill the view";
    GameObject* top = content->gameObject()->children()[0].get();
    EXPECT_EQ(valueOf(top), "0");

    dragUp(150); // a line and a half down the list
    EXPECT_NEAR(content->anchoredPosition.y, -150, 1);
    EXPECT_EQ(indexOf(top), 7) << "the top row went below, to the next line";
    EXPECT_EQ(valueOf(top), "7");
    auto rows = bound();
    // Creation order no longer matches line order after recycling, so the indices are compared as
    // a set. Seven distinct values from seven rows also prove that no line is shown twice.
    EXPECT_EQ(std::set<int>(rows.begin(), rows.end()), (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(content->gameObject()->children().size(), 7u) << "no row is made for it";
}

TEST_F(LedgerInTheList, AShortLedgerShowsItsLinesAndHidesTheOtherRows) {
    writeLedger(3);
    open();
    EXPECT_EQ(content->gameObject()->children().size(), 7u);
    EXPECT_EQ(bound(), (std::vector<int>{0, 1, 2, -1, -1, -1, -1}));
    EXPECT_FLOAT_EQ(content->sizeDelta.y, 300);
    dragUp(200);
    // Three lines make 300 of content in a 600-high view, so the list has to be back at 0 by the
    // time dragUp returns.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0) << "nothing to scroll";
}

TEST_F(LedgerInTheList, LocatingOutsideTheListFailsWithTheIndexAndInsideGlidesThere) {
    writeLedger(1000);
    open();
    // The nearest invalid index on either side of the valid range 0 to 999. A call that returns
    // normally is recorded as a failure.
    for (int index : {-1, 1000}) {
        try {
            list()->LocateRenderItemAtIndex(index, 0.5f);
            ADD_FAILURE() << index << " was located";
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), "Locate Index Error " + std::to_string(index));
        }
    }
    list()->LocateRenderItemAtIndex(40, 0.5f);
    Run(0.6);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, -4000);
    EXPECT_EQ(valueOf(content->gameObject()->children()[0].get()), "40") << "the first free row took it";
}

TEST_F(LedgerInTheList, ATapOnARowSaysWhichLineWasSelected) {
    PpcManager::Instance().isDebug = true; // a diagnostic line
    writeLedger(20);
    open();
    PointerDown({360, 640}); // the fourth row from the top of the view
    Frames(1);
    PointerUp({360, 640});
    Frames(2);
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](auto& l) {
        return l.find("on select 2024/03/01 10:00:00|Daily|3") != std::string::npos;
    }));
}

TEST_F(LedgerInTheList, LetGoTheRowNearestTheMiddleGlidesToIt) {
    writeLedger(1000);
    auto* snap = view->AddComponent<ScrollRectCenterChild>();
    snap->snapToChildren = true;
    open();
    dragUp(420); // the middle of the view falls on line 7, a little below its centre
    Run(2);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, -450) << "line 7's centre at the view's centre";
    ASSERT_NE(snap->CurCenterChildItem(), nullptr);
    EXPECT_EQ(valueOf(snap->CurCenterChildItem()), "7");
    dragUp(-600); // past the top: the first rows cannot come to the middle
    Run(2);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
}

class BalanceInTheList : public RecyclingList {
protected:
    void SetUp() override {
        RecyclingList::SetUp();
        build<BannaceLoopList, BannaceDynamicInfinityListRenderer>(balanceRow);
    }
    int indexOf(GameObject* row) const override {
        auto* item = row->Find("RawCube")->GetComponent<BannaceDynamicInfinityItem>();
        return item->DRect() && row->activeSelf() ? item->DRect()->Index : -1;
    }
};

TEST_F(BalanceInTheList, AnEmptyLedgerMakesNoRowsAndLinesAppendedLaterShowAtTheNextOpening) {
    open();
    EXPECT_TRUE(content->gameObject()->children().empty()) << "nothing happens";
    screen->SetActive(false);
    // The order matters: writeLedger overwrites the file, so it has to run before AddGems adds the
    // third line. The screen is closed meanwhile, and opening it again brings the new lines in.
    writeLedger(2);
    PpcManager::Instance().AddGems(25, PPCCoinFrom::GM);
    open();
    EXPECT_EQ(bound(), (std::vector<int>{0, 1, 2, -1, -1, -1, -1}));
    // The lines from writeLedger carry bare numbers, so the plus sign shows that this row displays
    // the entry made by AddGems.
    EXPECT_EQ(valueOf(content->gameObject()->children()[2].get()), "+25");
    auto* adapter = screen->GetComponent<BannaceLoopList>();
    EXPECT_EQ(adapter->models->Count(), 3);
}

} // namespace
