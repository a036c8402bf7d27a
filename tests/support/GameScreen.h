#pragma once
#include "support/ShellFixture.h"

#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/HexGameMode.h"

#include <utility>
#include <vector>

namespace testing_support {

// The real "Game" screen on a headless world, with stand-ins on the two reward popups so that
// a test sees what the controller asked them to show.
class GameScreenFixture : public BridgeFixture {
protected:
    // Loads the screen at stage `stage` and lets the plugin report the switch.
    void load(int stage = 1);
    Tessaro::Hex::GameTile* tile(int column, int row) const;
    void tap(engine::GameObject* o);

    MainControll* main = nullptr;
    Tessaro::Hex::HexGameMode* mode = nullptr;
    Tessaro::Hex::GameBoard* board = nullptr;
    CashPopupStandIn* cashPopup = nullptr;
    CoinPopupStandIn* coinPopup = nullptr;
};

} // namespace testing_support
