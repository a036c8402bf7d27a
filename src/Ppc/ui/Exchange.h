#pragma once
#include "Ppc/listview/ExchangeItemView.h"
#include "Ppc/listview/ExchangeToast.h"
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

#include <string>

namespace ui {

// A gift card of the all-cards page: its texts, picture, number and channel come with the page.
class ExchangeItem : public engine::Component {
public:
    engine::Ref<engine::Text> mTxtBalace, mTxtCoins;
    engine::Ref<engine::Image> mBg;
    int index = 0; // the channel's 1-based number
    std::string type;

    ExchangeItemView view() const;
};

// The gift cards on one page, no list behind it. It lies over the gift-card catalogue and goes
// with it: a closed catalogue opens on its list again.
class Exchange : public engine::Component {
public:
    engine::Ref<engine::Text> txtToast;
    engine::Ref<engine::GameObject> exchangePop;

    void showExchange();
    void closeExchange();
    // Too few coins shows the toast; else the request popup takes the card and the catalogue closes.
    void doExchange(ExchangeItem* item);

    void OnDisable() override;

private:
    ExchangeToast toast_;
};

} // namespace ui
