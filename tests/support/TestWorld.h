#pragma once
#include "engine/Math.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

// A fresh temporary folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A headless world on a temporary data folder with a fake clock (2026/03/01 12:00:00)
// and a seeded random source. Frames are stepped by hand.
class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs frames of `dt` seconds until `seconds` of game time have passed.
    void Run(double seconds, double dt = 1.0 / 60);
    void Frames(int count, double dt = 1.0 / 60);
    // Pointer input in design space, applied on the next frame.
    void PointerDown(engine::Vec2 p);
    void PointerMove(engine::Vec2 p);
    void PointerUp(engine::Vec2 p);
    // A finger over board cells (column, row) of the running game, then the turn plays out.
    void DragCells(const std::vector<std::pair<int, int>>& cells);
    // Replaces the running game's tiles: levels by column, row 0 first, every tile selectable.
    void RebuildBoard(const std::vector<std::vector<int>>& columns);
    // No two touching tiles are equal but the two nines on top of columns 0 and 1, whose merge
    // makes the stage's top tile, and the refill can make no pair.
    void RebuildWinningBoard();

    std::unique_ptr<TempDir> dir;
    std::vector<std::string> logLines;
    std::vector<std::string> errorLines; // the Error-level lines among them
    int logToken = 0;
};

// The lines of a text file; empty when it does not exist.
std::vector<std::string> ReadLines(const std::string& path);
// Runs a command, returning its exit status; stdout goes to `out`.
int RunCommand(const std::string& command, std::string& out);

} // namespace testing_support
