#pragma once
#include "Ppc/PanelContracts.h"
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

#include <optional>
#include <string>

// The request popup a catalogue hands a chosen item to. For now it shows what was chosen and
// closes; the address entry and the submission come with it later.
class ExchangePop : public engine::Component, public IExchangePop {
public:
    engine::Ref<engine::Image> imgBg;
    engine::Ref<engine::Image> imgPaypalBg;
    engine::Ref<engine::Text> txtPpc;
    engine::Ref<engine::Text> txtCoins;
    std::string type;
    std::optional<ExchangeNew> exchangeNew;
    bool isSubmit = false;

    void initPaypalExchangeItem(const ExchangeNew& tier) override;
    void setExchangeItem(const ExchangeItemView& item) override;
    void init(bool showCoinActive);
    void closePop() { close(); }
    void close();
};
