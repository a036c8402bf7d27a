#pragma once
#include "Ppc/PanelContracts.h"
#include "Ppc/listview/ExchangeItemNew.h"
#include "Ppc/listview/ExchangeToast.h"
#include "Ppc/listview/GridBuilder.h"
#include "engine/Sprite.h"

#include <array>

class AddExchangeItemNew : public GridBuilder<ExchangeItemNew> {};

// The cash catalogue: the five tiers, each offered once the balance covers it and followed by
// its status once requested.
class ExchangeScriptNew : public engine::Component, public IExchangeList {
public:
    engine::Ref<AddExchangeItemNew> addScript;
    std::vector<engine::Ref<ExchangeItemNew>> listUnit;
    engine::Ref<engine::RectTransform> rec;
    std::array<engine::SpritePtr, 3> cards; // state pictures: Processing, Pending, Succeed
    engine::Ref<engine::Text> txtToast;
    engine::Ref<engine::GameObject> exchangePop;

    void SetActive(bool isActive) override;
    engine::GameObject* firstItem() const override;
    void doExchange(ExchangeItemNew* item);
    void redeemExchange(ExchangeItemNew* item);
    void getSpriteByIndex(engine::Image* image, int index) const;

private:
    ExchangeToast toast_;
};
