// The ppc marker travels with its tile's body: it drops in with a refilled tile, hops as it
// lands and pops with a merge, on the real "Game" screen through the input queue.
#include "support/RewardScreenFixture.h"

#include "Ppc/PpcManager.h"
#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/GameTileManager.h"
#include "Tessaro/Hex/TileRenderer.h"
#include "content/Scenes.h"
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "engine/World.h"

#include <cmath>
#include <map>

using namespace engine;
using Tessaro::Hex::GameBoard;
using Tessaro::Hex::GameTile;

namespace {

class MarkerMotionTest : public testing_support::RewardScreenFixture {};

// Where the marker stands from its body's centre, in world units.
Vec3 offsetFromBody(GameTile* tile) {
    GameObject* body = tile->gameObject()->Find("Body");
    GameObject* icon = body ? body->Find("Icon") : nullptr;
    return icon ? icon->transform.position() - body->transform.position() : Vec3(99, 99, 99);
}

TEST_F(MarkerMotionTest, ARefilledMarkerDropsAndLandsWithItsTile) {
    Settings::Set("plugin.switch", "true"); // markers come with the cash layer
    PpcManager::Instance().testTotelLevel(6);
    load();
    Run(1);
    RebuildBoard({{5, 5, 1, 2, 3}, {0, 1, 0, 1, 0}, {1, 2, 3, 4, 0}, {2, 3, 4, 0, 1}, {3, 4, 0, 1, 2}});
    auto* board = FindObjectOfType<GameBoard>();
    // The first merge of a stage: every refilled tile carries the marker, up to five.
    std::vector<GameTile*> before = board->GameTiles();
    PointerDown(*content::CellScreenPosition(0, 0));
    Frames(2);
    PointerMove(*content::CellScreenPosition(0, 1));
    Frames(2);
    PointerUp(*content::CellScreenPosition(0, 1));

    std::map<GameTile*, std::vector<float>> bodyHeights; // per refilled marker tile, frame by frame
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        for (GameTile* tile : board->GameTiles()) {
            if (std::find(before.begin(), before.end(), tile) != before.end() || !tile->bshowPpcIcon()) continue;
            const Vec3 offset = offsetFromBody(tile);
            ASSERT_NEAR(offset.x, 0.3f * std::fabs(tile->transform().lossyScale().x), 1e-3) << "frame " << frame;
            ASSERT_NEAR(offset.y, 0.27f * std::fabs(tile->transform().lossyScale().y), 1e-3) << "frame " << frame;
            bodyHeights[tile].push_back(tile->gameObject()->Find("Body")->transform.position().y - tile->transform().position().y);
        }
    }
    ASSERT_FALSE(bodyHeights.empty()) << "no refilled tile carried the marker";
    for (auto& [tile, heights] : bodyHeights) {
        EXPECT_GT(heights.front(), 0.5f) << "it comes in from above";
        EXPECT_NEAR(heights.back(), 0, 1e-4f) << "and comes to rest in its cell";
    }
}

} // namespace
