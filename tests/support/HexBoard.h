#pragma once
#include "support/TestWorld.h"

#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/Selection.h"
#include "engine/Sequence.h"

#include <string>
#include <vector>

namespace testing_support {

// A 5 x 5 board of the game's tile, cell size 1, centred on the world origin, with a
// camera, the tile registry and a component to run sequences on.
class HexBoardFixture : public WorldFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the board from levels by column (row 0 first); every tile selectable unless `locked`.
    void Build(const std::vector<std::vector<int>>& columns, bool locked = false);
    Tessaro::Hex::GameTile* At(int x, int y) const;
    int LevelAt(int x, int y) const; // -1 for an empty cell
    // Levels of column x from row 0 up, -1 for empty cells.
    std::vector<int> Column(int x) const;
    // The bridge's hooks for the rest of the test: merges credit coins, icons come, payouts show.
    // Without them the puzzle plays alone.
    void WithCashHooks();
    // Starts a sequence and steps frames until it ends (at most `limit` seconds).
    void RunToEnd(engine::Sequence sequence, double limit = 10);

    Tessaro::Hex::GameBoard* board = nullptr;
    engine::Component* host = nullptr;
};

// Counts the events raised on the game's channels while alive.
struct EventLog {
    EventLog();
    int select = 0, pop = 0, merge = 0, win = 0, over = 0, start = 0;

private:
    engine::Subscription sfx_, ui_;
};

} // namespace testing_support
