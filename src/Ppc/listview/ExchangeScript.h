#pragma once
#include "Ppc/PanelContracts.h"
#include "Ppc/file/RewardRecords.h"
#include "Ppc/listview/ExchangeItemNew.h"
#include "Ppc/listview/ExchangeItemView.h"
#include "Ppc/listview/ExchangeToast.h"
#include "Ppc/listview/GridBuilder.h"
#include "engine/Graphic.h"
#include "engine/Sprite.h"

#include <string>
#include <vector>

namespace listview {

// A gift card of the catalogue grid.
class ExchangeItem : public ExchangeItemBase {
public:
    engine::Ref<engine::Text> mTxtBalace, mTxtCoins;
    engine::Ref<engine::Image> mBg;
    std::string type;
    Exchange data;

    void OnRenderer(const Exchange& card, engine::SpritePtr picture);
    void OnRenderer(const Exchange& card); // the picture of the channel table
    ExchangeItemView view() const;
};

} // namespace listview

class AddExchangeItem : public GridBuilder<listview::ExchangeItem> {};

// The gift-card catalogue: one card per configured gift card, each for 295500 coins.
class ExchangeScript : public engine::Component, public IExchangeList {
public:
    engine::Ref<AddExchangeItem> addScript;
    std::vector<engine::Ref<listview::ExchangeItem>> listUnit;
    engine::Ref<engine::RectTransform> rec;
    std::vector<engine::SpritePtr> cards; // a picture per card, in list order
    engine::Ref<engine::Text> txtToast;
    engine::Ref<engine::GameObject> exchangePop;

    void SetActive(bool isActive) override;
    engine::GameObject* firstItem() const override;
    void doExchange(listview::ExchangeItem* item);

private:
    ExchangeToast toast_;
};
