#pragma once
#include "support/BridgeFixture.h"

#include "Ppc/MainControll.h"
#include "engine/GameObject.h"

#include <string>
#include <vector>

class PpcPop;
class CoinsPop;

namespace testing_support {

// The real "Game" screen on a headless world with the desktop plugin, for the reward popups:
// taps land where a player's would, ads are the plugin's overlay, the balances are the store's.
class RewardScreenFixture : public BridgeFixture {
protected:
    void SetUp() override;
    // A player who signed in today unless `calendarDue`: then the sign-in calendar opens by itself
    // (the player is then past the lessons, which it waits for).
    void load(bool calendarDue = false);
    MainControll* main() const { return MainControll::MainControl(); }
    PpcPop* cashPopup() const;
    CoinsPop* coinPopup() const;

    // Pointer down and up over the centre of `o`.
    void tap(engine::GameObject* o);
    // Until the plugin's full-screen ad is gone and the popups have settled.
    void settle();
    bool adShowing() const;
    void tapAd(); // a click on the ad overlay

    void setBalance(float dollars);
    void setCoins(int coins);
    void setCashVideos(int count);
    std::vector<std::string> ledger() const;
    std::vector<std::string> events() const; // logEvent names, in order
    size_t calls(const std::string& method) const;
    static std::string text(const engine::Ref<engine::Text>& t);
    static bool shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
};

} // namespace testing_support
