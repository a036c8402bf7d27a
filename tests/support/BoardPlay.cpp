// Playing the board of the real "Game" screen the way a finger does.
#include "support/TestWorld.h"

#include "Tessaro/Hex/GameBoard.h"
#include "content/Scenes.h"
#include "engine/World.h"

namespace testing_support {

// The finger goes down on the first cell, rests two frames on each later one and lifts on the
// last. The list needs at least one cell, since front() and back() are read.
void WorldFixture::DragCells(const std::vector<std::pair<int, int>>& cells) {
    auto at = [](std::pair<int, int> c) { return *content::CellScreenPosition(c.first, c.second); };
    PointerDown(at(cells.front()));
    Frames(2);
    for (size_t i = 1; i < cells.size(); ++i) {
        PointerMove(at(cells[i]));
        Frames(2);
    }
    PointerUp(at(cells.back()));
    Run(1.5);
}

void WorldFixture::RebuildBoard(const std::vector<std::vector<int>>& columns) {
    auto* board = engine::FindObjectOfType<Tessaro::Hex::GameBoard>();
    ASSERT_NE(board, nullptr);
    board->ClearAllGameTiles();
    Run(1.2);
    // Every cell gets 1, which means selectable. The height comes from the first column, so the
    // columns must be of equal length and there must be one.
    std::vector<std::vector<int>> open(columns.size(), std::vector<int>(columns[0].size(), 1));
    board->Spawn(columns, open);
    Frames(2);
}

void WorldFixture::RebuildWinningBoard() {
    std::vector<std::vector<int>> columns(5, std::vector<int>(5));
    // Even columns alternate 0 and 1, odd ones 2 and 3, so no cell matches a neighbour above,
    // below or in the next column. The two 9s in row 4 are the one matching pair.
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) columns[size_t(c)][size_t(r)] = 2 * (c % 2) + r % 2;
    columns[0][4] = columns[1][4] = 9;
    RebuildBoard(columns);
    Tessaro::Hex::GameBoard::MinReachedLevel = 5;
    Tessaro::Hex::GameBoard::MaxReachedLevel = 6;
}

} // namespace testing_support
