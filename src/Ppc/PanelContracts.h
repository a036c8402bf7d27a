#pragma once
#include "Ppc/PPCCoinFrom.h"
#include "Ppc/anim/ICollectListener.h"
#include "Ppc/file/RewardRecords.h"
#include "Ppc/listview/ExchangeItemView.h"

namespace engine {
class GameObject;
}

// What the main controller asks of the panels and popups it opens. A panel object that carries
// none of these is only shown and hidden; an operation that needs one does nothing without it.

// The cash reward popup.
class ICashRewardPopup {
public:
    virtual ~ICashRewardPopup() = default;
    virtual void setPpcs(float ppc, PPCCoinFrom from) = 0;
    virtual float getPpc() const = 0; // the amount offered after set-up, extras included
    virtual void setCollectListener(CollectListenerPtr listener) = 0;
    virtual void close() = 0; // dismissed: nothing is paid
};

// The coin reward popup.
class ICoinRewardPopup {
public:
    virtual ~ICoinRewardPopup() = default;
    virtual void setCollectListener(CollectListenerPtr listener) = 0;
    virtual void setCoins(int coins, PPCCoinFrom from) = 0;
    virtual void close() = 0;
};

// The list behind a redemption catalogue ("ScrollView" of the catalogue panel).
class IExchangeList {
public:
    virtual ~IExchangeList() = default;
    virtual void SetActive(bool active) = 0;
    // The first redemption shown, which the guide points at; none before the list is built.
    virtual engine::GameObject* firstItem() const { return nullptr; }
};

// The redemption request popup.
class IExchangePop {
public:
    virtual ~IExchangePop() = default;
    virtual void initPaypalExchangeItem(const ExchangeNew& exchangeNew) = 0;
    // A gift card: its channel, picture and texts (every kind of gift-card item hands these).
    virtual void setExchangeItem(const ExchangeItemView& item) = 0;
};

// The countdown popup of a requested redemption; it shows itself when rendered.
class IExchangeCountdownPop {
public:
    virtual ~IExchangeCountdownPop() = default;
    virtual void onRender(const ExchangeNew& exchangeNew) = 0;
    virtual void close() = 0;
};

// The novice guide's root.
class INoviceGuide {
public:
    virtual ~INoviceGuide() = default;
    virtual void showGuidePlay() = 0;
};
