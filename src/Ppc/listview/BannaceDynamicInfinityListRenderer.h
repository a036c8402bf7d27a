#pragma once
#include "Ppc/PpcCoinModel.h"
#include "Ppc/listview/InfinityItem.h"
#include "Ppc/listview/InfinityListRenderer.h"
#include "engine/Graphic.h"

// A row of the balance history; the component sits on the row's child "RawCube", which holds
// what the row shows.
class BannaceDynamicInfinityItem : public InfinityItem<BannaceDynamicInfinityItem> {};

// Shows one ledger line.
class BannaceItemRender : public BannaceDynamicInfinityItem {
public:
    engine::Ref<engine::Text> mTxtTime, mTxtFrom, mTxtValue;
    engine::Color creditColor, debitColor; // of the value: cash that came in, what went out
    engine::Color coinColor;               // coins that came in
    void OnRenderer() override;
};

class BannaceDynamicInfinityListRenderer : public InfinityListRenderer<BannaceDynamicInfinityItem> {
protected:
    BannaceDynamicInfinityItem* itemOf(engine::GameObject* copy) const override;
    engine::GameObject* rowOf(BannaceDynamicInfinityItem* item) const override { return item->gameObject()->parent(); }
};
