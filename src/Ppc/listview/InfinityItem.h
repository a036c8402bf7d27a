#pragma once
#include "Ppc/listview/DynamicRect.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

#include <any>
#include <functional>
#include <optional>

// A row of a recycling list: bound to one slot while it is in view, rebound when it scrolls out.
template <typename Self>
class InfinityItem : public engine::Component {
public:
    std::function<void(Self*)> OnSelectHandler;
    std::function<void(Self*)> OnUpdateDataHandler;
    std::optional<DynamicRect> mDRect;
    std::any mData;

    // Row kinds fill their texts from the bound data.
    virtual void OnRenderer() {}

    const std::optional<DynamicRect>& DRect() const { return mDRect; }
    // A slot shows the row; none hides it.
    void SetDRect(std::optional<DynamicRect> rect) {
        mDRect = rect;
        gameObject()->SetActive(rect.has_value());
    }
    // An empty value is ignored.
    void SetData(std::any data) {
        if (!data.has_value()) return;
        mData = std::move(data);
        if (OnUpdateDataHandler) OnUpdateDataHandler(static_cast<Self*>(this));
        OnRenderer();
    }
    const std::any& GetData() const { return mData; }
    // A tap on the row: its list's select callback hears of it.
    void Select() {
        if (OnSelectHandler) OnSelectHandler(static_cast<Self*>(this));
    }
    // Throws std::bad_any_cast when the data is of another type.
    template <typename T>
    const T& GetData() const {
        if (auto* kept = std::any_cast<const T*>(&mData)) return **kept;
        return std::any_cast<const T&>(mData);
    }
};
