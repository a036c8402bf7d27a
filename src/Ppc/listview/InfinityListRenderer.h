/*
 * Keeps a small pool of row objects and moves them over the slots that the scroll window touches.
 * InitRendererList must come first, since it finds the viewport and creates the pool;
 * SetDataProvider then sizes the content and releases every row. From there each Update calls
 * UpdateRender, which frees the rows that left the window and gives them to slots that entered it,
 * reading the data only at that moment. Slot positions come from index arithmetic, so the cost of
 * a frame depends on the window and the pool, not on the length of the list.
 */
#pragma once
#include "Ppc/listview/DynamicRect.h"
#include "Ppc/listview/InfinityDataList.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/ScrollRect.h"
#include "engine/Sequence.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A scrolling grid that shows a long list with only as many row objects as fit in its viewport
// plus one line. It sits on the scrolling content; its parent is the viewport with the scroll
// view. Content coordinates run down from the content's top (rows at growing y).
// `Item` is the row component; the two renderers differ in where a copy carries it and how a
// row is placed.
template <typename Item>
class InfinityListRenderer : public engine::Component {
public:
    using OnSelect = std::function<void(Item*)>;
    using OnUpdateData = std::function<void(Item*)>;

    engine::Vec2 CellSize{600, 100};
    engine::Vec2 SpacingSize{0, 0};
    int ColumnCount = 1;
    engine::Prefab RenderGO;

    // Size of the pool, fixed when the rows are created; a later change of cell or viewport size
    // does not adapt it.
    int mRendererCount = 0;
    engine::Vec2 mMaskSize;
    // The viewport as a window in content coordinates: y moves with the scroll, the size stays
    // that of the viewport.
    engine::Rect mRectMask;
    engine::Ref<engine::ScrollRect> mScrollRect;
    engine::Ref<engine::RectTransform> mRectTransformContainer;
    std::vector<engine::Ref<Item>> mList_items;
    int mSlotCount = 0; // slots 0..count - 1, one per data index, each worked out when asked for
    std::shared_ptr<const InfinityDataList> mDataProviders;
    bool mHasInited = false;
    int m_Coroutine = 0;

    float GetBlockSizeX() const { return CellSize.x + SpacingSize.x; }
    float GetBlockSizeY() const { return CellSize.y + SpacingSize.y; }

    virtual void InitRendererList(OnSelect onSelect, OnUpdateData onUpdate) {
        // While the flag is set, a repeated call is ignored along with its callbacks, so the first
        // ones stay in force.
        if (mHasInited) return;
        if (!mList_items.empty()) { // made before (a choice cleared the flag): they serve again
            for (auto& item : mList_items)
                if (item) {
                    item->OnSelectHandler = onSelect;
                    item->OnUpdateDataHandler = onUpdate;
                }
            mHasInited = true;
            return;
        }
        engine::GameObject* parent = gameObject()->parent();
        mRectTransformContainer = engine::RectTransform::Of(gameObject());
        auto* viewport = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
        mMaskSize = viewport ? viewport->size() : engine::Vec2{};
        mScrollRect = parent ? parent->GetComponent<engine::ScrollRect>() : nullptr;
        mRendererCount = ColumnCount * (int(std::ceil(mMaskSize.y / GetBlockSizeY())) + 1);
        UpdateDynmicRects(mRendererCount);
        for (int k = 0; k < mRendererCount; ++k) {
            engine::GameObject* copy = RenderGO.Instantiate(gameObject());
            copy->layer = gameObject()->layer;
            copy->transform.localScale = {1, 1, 1};
            copy->transform.localRotation = 0;
            Item* item = itemOf(copy);
            if (!item) {
                engine::Log::Error("Render must extend DynamicInfinityItem");
                engine::GameObject::Destroy(copy);
                continue;
            }
            // Rows start out on slots without any data. SetDataProvider releases them again, and
            // that is what makes UpdateRender bind them with data.
            item->SetDRect(Slot(k));
            item->OnSelectHandler = onSelect;
            item->OnUpdateDataHandler = onUpdate;
            copy->SetActive(true);
            UpdateChildTransformPos(copy, k);
            mList_items.emplace_back(item);
        }
        SetListRenderSize(mRendererCount);
        mHasInited = true;
    }

    void SetDataProvider(std::shared_ptr<const InfinityDataList> datas) {
        mDataProviders = std::move(datas);
        rebind();
    }
    const std::shared_ptr<const InfinityDataList>& GetDataProvider() const { return mDataProviders; }
    void RefreshDataProvider() {
        if (!mDataProviders) throw std::logic_error("dataProviders 为空！请先使用SetDataProvider ");
        rebind();
    }
    int dataCount() const { return mDataProviders ? mDataProviders->Count() : 0; }

    // Scrolls so that `index` comes to the top (or as far as the list lets it) in `delay` seconds.
    virtual void LocateRenderItemAtIndex(int index, float delay) {
        int count = dataCount();
        if (index < 0 || index > count - 1) throw std::out_of_range("Locate Index Error " + std::to_string(index));
        // Near the end the index is held back, and a list shorter than the pool gives 0. With 20
        // entries, 6 rows, one column and blocks of 100, index 5 leads to y = -500, while index 18
        // is held to 16 and leads to -1600.
        int a = std::max(0, std::min(index, count - mRendererCount + 2));
        engine::Vec2 target{mRectTransformContainer->anchoredPosition.x, -GetBlockSizeY() * float(a / ColumnCount)};
        // Two running tweens would both write the position each frame, so the earlier one has to
        // stop.
        if (m_Coroutine) StopSequence(m_Coroutine);
        m_Coroutine = StartSequence(tweenTo(target, delay));
    }
    template <typename T>
    void LocateRenderItemAtTarget(const T* target, float delay) {
        for (int i = 0; i < dataCount(); ++i) {
            // Matches only lists that hand out pointers to kept elements; an element handed out by
            // value fails the cast and is passed over.
            const std::any element = mDataProviders->At(i);
            if (auto* p = std::any_cast<const T*>(&element); p && *p == target) return LocateRenderItemAtIndex(i, delay);
        }
    }

    void UpdateRender() {
        if (!mRectTransformContainer) return;
        mRectMask.y = -mRectTransformContainer->anchoredPosition.y; // the window follows the scroll
        int lines = (mSlotCount + ColumnCount - 1) / ColumnCount;
        float by = GetBlockSizeY();
        int first = std::max(0, int(std::floor(mRectMask.y / by)) - 1);
        int last = std::min(lines - 1, int(std::floor((mRectMask.y + mRectMask.h) / by)) + 1);
        std::vector<int> visible;
        for (int line = first; line <= last; ++line)
            for (int c = 0; c < ColumnCount; ++c) {
                int i = line * ColumnCount + c;
                if (i < mSlotCount && Slot(i).Overlaps(mRectMask)) visible.push_back(i);
            }
        // Releasing comes before binding, because the rows freed here are the ones the new slots
        // need. `visible` was filled in ascending order, which binary_search relies on.
        for (auto& item : mList_items)
            if (item && item->mDRect &&
                !std::binary_search(visible.begin(), visible.end(), item->mDRect->Index))
                item->SetDRect(std::nullopt);
        for (int index : visible) {
            bool bound = std::any_of(mList_items.begin(), mList_items.end(),
                                     [index](auto& it) { return it && it->mDRect && it->mDRect->Index == index; });
            // A row that keeps its slot is not given its data again, so changed data shows only
            // after a rebind.
            if (bound) continue;
            Item* free = nullptr;
            for (auto& it : mList_items)
                if (it && !it->mDRect) {
                    free = it.get();
                    break;
                }
            // The slots still unbound stay empty for this frame and are tried again at the next
            // Update.
            if (!free) {
                engine::Log::Error("Error");
                return;
            }
            free->SetDRect(Slot(index));
            UpdateChildTransformPos(rowOf(free), index);
            // Before a provider is set the slots exist but dataCount() is 0, so rows are placed
            // without data.
            if (index < dataCount()) free->SetData(mDataProviders->At(index));
        }
    }

    void Update() override {
        if (mHasInited) UpdateRender();
    }

protected:
    // The row component of a fresh copy of the template; none when it has none.
    virtual Item* itemOf(engine::GameObject* copy) const = 0;
    // The row object an item belongs to.
    virtual engine::GameObject* rowOf(Item* item) const = 0;
    virtual void placeRow(engine::RectTransform* row, engine::Vec2 topLeft) const { row->anchoredPosition = topLeft; }

    // The slots are a pure function of their index: a million lines cost nothing until shown.
    void UpdateDynmicRects(int count) { mSlotCount = std::max(count, 0); }
    DynamicRect Slot(int i) const {
        int c = i % ColumnCount, r = i / ColumnCount;
        return {GetBlockSizeX() * float(c), GetBlockSizeY() * float(r), CellSize.x, CellSize.y, i};
    }

    void UpdateChildTransformPos(engine::GameObject* row, int index) {
        auto* rt = engine::RectTransform::Of(row);
        // Anchors and pivot are reset to the same corner as the content's, so that the position is
        // a plain offset within it.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->sizeDelta = CellSize;
        int c = index % ColumnCount, r = index / ColumnCount;
        placeRow(rt, {GetBlockSizeX() * float(c), GetBlockSizeY() * float(r)});
    }

    void SetListRenderSize(int count) {
        auto* content = mRectTransformContainer.get();
        content->anchorMin = content->anchorMax = {0, 0};
        content->pivot = {0, 0};
        // A partly filled line takes full height: 7 entries in 3 columns need 3 lines, or 300 with
        // blocks of 100.
        content->sizeDelta = {mMaskSize.x, GetBlockSizeY() * std::ceil(float(count) / float(ColumnCount))};
        mRectMask = {0, -content->anchoredPosition.y, mMaskSize.x, mMaskSize.y};
        // A list that fits its viewport cannot be scrolled vertically.
        if (mScrollRect) mScrollRect->vertical = content->sizeDelta.y > mMaskSize.y;
    }

private:
    // Every row is released, even one whose slot remains visible, since UpdateRender reads data
    // only for a newly bound row. The scroll offset is not reset here.
    void rebind() {
        int count = dataCount();
        UpdateDynmicRects(count);
        SetListRenderSize(count);
        for (auto& item : mList_items)
            if (item) item->SetDRect(std::nullopt);
    }

    engine::Sequence tweenTo(engine::Vec2 target, float delay) {
        engine::Vec2 start = mRectTransformContainer->anchoredPosition;
        float passed = 0;
        while (true) {
            co_await engine::EndOfFrame();
            passed += engine::Time::deltaTime;
            // Tested before the division, so a delay of 0 jumps to the target in the first frame
            // instead of dividing by zero.
            if (passed >= delay) {
                mRectTransformContainer->anchoredPosition = target;
                break;
            }
            float t = passed / delay;
            mRectTransformContainer->anchoredPosition = {engine::Lerp(start.x, target.x, t), engine::Lerp(start.y, target.y, t)};
        }
        // Marks the tween as finished, so the next locate call has nothing to stop.
        m_Coroutine = 0;
    }
};
