#pragma once
#include "Ppc/PpcCoinModel.h"
#include "Ppc/file/RewardRecords.h"
#include "Ppc/listview/ExchangeItemView.h"
#include "Ppc/listview/InfinityItem.h"
#include "Ppc/listview/ExchangeToast.h"
#include "Ppc/listview/InfinityListRenderer.h"
#include "engine/Graphic.h"

#include <string>

namespace listview {

// A row of the general recycling list; the component sits on the row itself.
class DynamicInfinityItem : public InfinityItem<DynamicInfinityItem> {};

// A ledger line; a missing field shows empty.
class ItemRenderBanance : public DynamicInfinityItem {
public:
    engine::Ref<engine::Text> mTxtTime, mTxtFrom, mTxtPpcCoins;
    engine::Color creditColor, debitColor; // of the value: cash that came in, what went out
    engine::Color coinColor;               // coins that came in
    void OnRenderer() override;
};

// A gift card of the catalogue.
class ItemRender : public DynamicInfinityItem {
public:
    engine::Ref<engine::Text> mTxtBalace, mTxtCoins;
    engine::Ref<engine::Image> mBg;
    std::string type;
    void OnRenderer() override;
    ExchangeItemView view() const;
};

class DynamicInfinityListRenderer : public InfinityListRenderer<DynamicInfinityItem> {
public:
    float offx = 0, offy = 0;
    engine::Ref<engine::Text> txtToast;
    engine::Ref<engine::GameObject> exchangePop;

    // The gift-card choice: too few coins shows the toast; else the request popup takes it.
    void doExchange(ItemRender* item);

protected:
    DynamicInfinityItem* itemOf(engine::GameObject* copy) const override { return copy->GetComponent<DynamicInfinityItem>(); }
    engine::GameObject* rowOf(DynamicInfinityItem* item) const override { return item->gameObject(); }
    void placeRow(engine::RectTransform* row, engine::Vec2 topLeft) const override {
        row->anchoredPosition = {topLeft.x - offx, topLeft.y + offy};
    }

private:
    ExchangeToast toast_;
};

} // namespace listview
