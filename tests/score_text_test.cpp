// The SCORE under the board on the real "Game" screen: a stage starts on its score as it is, and
// only what the stage's merges add counts up.
#include "support/RewardScreenFixture.h"

#include "Ppc/PpcManager.h"
#include "content/Scenes.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/World.h"

#include <set>

using namespace engine;

namespace {

// Loads the "Game" scene with 5000 coins stored and reads the score text after each frame, first
// while the stage starts, then after one merge. Both runs gather values in ordered sets, so the
// first element is the lowest number seen and the last the highest. The balance has to be set
// before the scene loads.
class ScoreTextTest : public testing_support::RewardScreenFixture {
protected:
    static int shown() {
        GameObject* o = GameObject::FindAnywhere("Canvas/GameUI/Score");
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        // A lookup that finds no text gives -1, which neither set check accepts.
        return t ? std::stoi(t->text) : -1;
    }
};

TEST_F(ScoreTextTest, AStageStartsOnItsScoreAndOnlyWhatAMergeAddsCountsUp) {
    setCoins(5000);
    PpcManager::Instance().testTotelLevel(6);
    SignedInToday();
    content::RegisterScenes();
    World::LoadScene("Game");
    std::set<int> atStart;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        if (GameObject* o = GameObject::FindAnywhere("Canvas/GameUI"); o && o->activeInHierarchy()) atStart.insert(shown());
    }
    EXPECT_EQ(atStart, (std::set<int>{5000})) << "no count from 0 up to the balance brought in";

    RebuildBoard({{7, 7, 1, 2, 3}, {0, 1, 0, 1, 0}, {1, 2, 3, 4, 0}, {2, 3, 4, 0, 1}, {3, 4, 0, 1, 2}});
    PointerDown(*content::CellScreenPosition(0, 0));
    Frames(2);
    PointerMove(*content::CellScreenPosition(0, 1));
    Frames(2);
    PointerUp(*content::CellScreenPosition(0, 1));
    std::set<int> counted;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        // More than three distinct values prove steps in between; the highest, 5000 + 256 = 5256,
        // proves no overshoot.
        counted.insert(shown());
    }
    EXPECT_EQ(*counted.rbegin(), 5256);
    EXPECT_GT(counted.size(), 3u) << "the merge's 256 counts up";
    EXPECT_GE(*counted.begin(), 5000);
}

} // namespace
