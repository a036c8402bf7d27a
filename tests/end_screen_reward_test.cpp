// The end screen's reward on the real "Game" screen: cash while the cash layer is on, coins
// otherwise, collected through its bonus handler; "btnContinue" still leads to the next stage.
#include "support/RewardScreenFixture.h"

#include "Ppc/PpcManager.h"
#include "Ppc/ui/CoinsPop.h"
#include "Ppc/ui/PpcPop.h"
#include "bridge/GameOverBunosVideo.h"
#include "content/Scenes.h"
#include "Tessaro/Hex/GameOverUI.h"
#include "engine/CanvasGroup.h"
#include "engine/Format.h"
#include "engine/Settings.h"
#include "engine/World.h"

using namespace engine;
using testing_support::RewardScreenFixture;
using Tessaro::Hex::GameOverUI;

namespace {

// Plays the end of a stage on the loaded scene and checks what the player gets from it. Tests set
// the switch, balance or guide step, call load(), bring the end screen up through showEnd(), then
// tap a button and let the screen settle. Results are read back from the shared PpcManager, the
// ledger, the main screen's popup count and the panels themselves. Settings that the scene should
// see go in before load(), and the end screen is looked up only after it.
class EndScreenRewardTest : public RewardScreenFixture {
protected:
    PpcManager& ppc = PpcManager::Instance();
    // Walks from the root "Canvas" down to the end screen on each call instead of keeping a
    // pointer, because loading a stage replaces the component. Gives null if either object is
    // absent.
    GameOverUI* endScreen() {
        GameObject* canvas = World::FindRoot("Canvas");
        GameObject* o = canvas ? canvas->Find("GameOverUI") : nullptr;
        return o ? o->GetComponent<GameOverUI>() : nullptr;
    }
    // What the stage end does: the end screen on, then its rewards.
    GameOverUI* showEnd() {
        GameOverUI* ui = endScreen();
        EXPECT_NE(ui, nullptr);
        // Activation comes first because a freshly loaded scene keeps this object inactive.
        ui->gameObject()->SetActive(true);
        ui->showGameOver();
        Frames(1);
        return ui;
    }
};

TEST_F(EndScreenRewardTest, TheCashSwitchChoosesCashOrCoinsAndTheBonusButtonCollects) {
    struct Case {
        const char* plugin;
        bool cash;
    } cases[] = {{"true", true}, {"false", false}};
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.plugin);
        Settings::Set("plugin.switch", tc.plugin);
        setBalance(1);
        load();
        size_t lines = ledger().size();
        int coinsBefore = ppc.GetTotalGems();
        main()->bShowGameEnd = true;
        GameOverUI* ui = showEnd();
        EXPECT_FALSE(main()->bShowGameEnd);
        EXPECT_EQ(shown(ui->PpcOverUI), tc.cash);
        EXPECT_EQ(shown(ui->CoinOverUI), !tc.cash);
        EXPECT_EQ(main()->panels.Count(), 0) << "the end screen's popup is not counted";

        if (tc.cash) {
            auto* popup = ui->PpcOverUI->GetComponent<PpcPop>();
            float amount = popup->getPpC(); // a draw of the ladder rule; below $5 no extra
            EXPECT_GT(amount, 0);
            EXPECT_FALSE(shown(popup->btnAd));
            EXPECT_EQ(text(popup->txtCoins), "Get <color=#EBFF00>$" + Format::Shortest(amount) + "</color>");
            EXPECT_NE(ui->PpcOverUI->Find("Panel/GameObject"), nullptr) << "the guide's target";
            tap(popup->btnGetbonus.get());
            settle();
            EXPECT_FLOAT_EQ(ppc.getPPC(), Format::RoundToCents(1 + amount));
            EXPECT_NE(ledger().back().find("|RewardContinuousConsumption|$" + Format::Shortest(amount)),
                      std::string::npos);
            EXPECT_EQ(ppc.GetTotalGems(), coinsBefore);
        } else {
            auto* popup = ui->CoinOverUI->GetComponent<CoinsPop>();
            int coins = popup->mCoins;
            EXPECT_GE(coins, 100);
            EXPECT_LE(coins, 998);
            EXPECT_EQ(text(popup->txtCoins), "+" + std::to_string(coins));
            EXPECT_TRUE(shown(popup->btnCollect));
            tap(popup->btnCollect.get());
            settle();
            EXPECT_EQ(ppc.GetTotalGems(), coinsBefore + coins);
            EXPECT_FLOAT_EQ(ppc.getPPC(), 1);
        }
        EXPECT_EQ(ledger().size(), lines + 1);
        EXPECT_FALSE(shown(ui->PpcOverUI));
        EXPECT_FALSE(shown(ui->CoinOverUI));
        EXPECT_EQ(main()->panels.Count(), 0);
        // The way on is still there.
        GameObject* next = ui->gameObject()->Find("Card/btnContinue");
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(next->activeInHierarchy());
    }
}

// Without the cash layer the end screen's "Collect x2" plays its video and pays twice the coins;
// with no video ready it is not offered, and the single collect still pays.
TEST_F(EndScreenRewardTest, CollectX2DoublesTheCoinsWithTheCashLayerOff) {
    struct Case {
        const char* video;
        bool doubled;
    } cases[] = {{"on", true}, {"off", false}};
    for (auto& tc : cases) {
        SCOPED_TRACE(std::string("video ") + tc.video);
        Settings::Set("plugin.switch", "false");
        Settings::Set("plugin.video", tc.video);
        setCoins(5000); // past the line below which doubling needs no video
        load();
        GameOverUI* ui = showEnd();
        auto* popup = ui->CoinOverUI->GetComponent<CoinsPop>();
        int coins = popup->mCoins;
        size_t videos = calls("showRewardedVideoAd");
        EXPECT_EQ(shown(popup->btnDouble), tc.doubled);
        tap((tc.doubled ? popup->btnDouble : popup->btnNoVideo).get());
        settle();
        EXPECT_EQ(calls("showRewardedVideoAd") - videos, tc.doubled ? 1u : 0u);
        EXPECT_EQ(ppc.GetTotalGems(), 5000 + (tc.doubled ? 2 : 1) * coins);
        EXPECT_FALSE(shown(ui->CoinOverUI));
        EXPECT_NE(ledger().back().find("|RewardContinuousConsumption|" + std::to_string((tc.doubled ? 2 : 1) * coins)),
                  std::string::npos)
            << ledger().back();
    }
}

TEST_F(EndScreenRewardTest, TheEndScreensPayoutLeavesAnOpenMainPopupCounted) {
    setBalance(1);
    load();
    main()->showCoins(PPCCoinFrom::Daily, 10, nullptr);
    ASSERT_EQ(main()->panels.Count(), 1);
    GameOverUI* ui = showEnd();
    tap(ui->PpcOverUI->GetComponent<PpcPop>()->btnGetbonus.get());
    settle();
    EXPECT_EQ(main()->panels.Count(), 1);
    EXPECT_TRUE(shown(main()->Fader));
}

TEST_F(EndScreenRewardTest, CoinDrawsStayWithinTheirBounds) {
    Settings::Set("plugin.switch", "false");
    load();
    GameOverUI* ui = endScreen();
    // Both start outside the range on the far side, so the first draw replaces them.
    int low = 1000, high = 0;
    for (int i = 0; i < 400; ++i) {
        ui->gameObject()->SetActive(true);
        // Every call draws again without the previous reward being collected.
        ui->showGameOver();
        int coins = ui->CoinOverUI->GetComponent<CoinsPop>()->mCoins;
        low = std::min(low, coins);
        high = std::max(high, coins);
    }
    EXPECT_GE(low, GameOverUI::kCoinsMin);
    EXPECT_LE(high, GameOverUI::kCoinsMax);
    // The bounds alone would pass for a constant draw. These two ask that 400 draws also come near
    // both ends of the range.
    EXPECT_LT(low, 110);
    EXPECT_GT(high, 988);
}

TEST_F(EndScreenRewardTest, TheWinFlowsIntoOneEndCardAndContinueFollowsTheAnsweredReward) {
    ppc.saveNoviceGuide(100, false); // past the guide
    load();
    auto alphaOf = [](const char* root) {
        GameObject* o = World::FindRoot(root);
        auto* group = o ? o->GetComponent<CanvasGroup>() : nullptr;
        return group ? group->alpha : -1.0f;
    };
    ASSERT_EQ(alphaOf("OverlayCanvas"), 0.f) << "the scene's own cover has faded out";
    // The four level-8 tiles of the first stage, dragged as a finger does, watched frame by frame.
    const std::vector<std::pair<int, int>> fourEights = {{2, 3}, {3, 2}, {3, 1}, {3, 0}};
    auto at = [](std::pair<int, int> c) { return *content::CellScreenPosition(c.first, c.second); };
    PointerDown(at(fourEights.front()));
    Frames(2);
    for (size_t i = 1; i < fourEights.size(); ++i) {
        PointerMove(at(fourEights[i]));
        Frames(2);
    }
    PointerUp(at(fourEights.back()));
    GameOverUI* ui = endScreen();
    float cover = 0, veil = 0;
    for (int i = 0; i < 600 && !(shown(ui->gameObject()) && alphaOf("EndVeil") == 0); ++i) {
        Frames(1);
        cover = std::max(cover, alphaOf("OverlayCanvas"));
        veil = std::max(veil, alphaOf("EndVeil"));
    }
    ASSERT_TRUE(shown(ui->gameObject()));
    EXPECT_EQ(cover, 0.f) << "no dip to black between the win and the end card";
    EXPECT_GT(veil, 0.f) << "a light veil comes and goes";
    EXPECT_LE(veil, 0.35f);

    GameObject* stepBack = ui->gameObject()->Find("Card/StepBack");
    GameObject* next = ui->gameObject()->Find("Card/btnContinue");
    ASSERT_TRUE(shown(ui->PpcOverUI));
    EXPECT_TRUE(shown(stepBack)) << "the stage card steps back under the reward: one card leads";
    EXPECT_FALSE(shown(next)) << "Continue waits for the reward's answer";

    tap(ui->PpcOverUI->GetComponent<PpcPop>()->btnClose.get()); // turned down
    Run(1);
    EXPECT_FALSE(shown(ui->PpcOverUI));
    EXPECT_FALSE(shown(stepBack));
    ASSERT_TRUE(shown(next));
    tap(next);
    Run(3);
    EXPECT_NE(endScreen(), ui) << "Continue loads the next stage";
    EXPECT_EQ(ppc.getTotelLevel(), 2);
}

TEST_F(EndScreenRewardTest, ContinueLoadsTheNextStageAndCloseHidesTheCashPanel) {
    PpcManager::Instance().saveNoviceGuide(100, false); // past the guide, which would hold the player on the payout
    load();
    GameOverUI* ui = showEnd();
    ASSERT_TRUE(shown(ui->PpcOverUI));
    // Leaves the cash panel without tapping its bonus button.
    ui->Close();
    EXPECT_FALSE(shown(ui->PpcOverUI));
    Frames(1); // the way on shows once the reward has gone
    tap(ui->gameObject()->Find("Card/btnContinue"));
    Run(3);
    // Looked up again because the old pointer belongs to the replaced scene. From here on ui
    // serves only as an address to compare with.
    GameOverUI* fresh = endScreen();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, ui) << "the scene was loaded again";
    EXPECT_FALSE(fresh->gameObject()->activeSelf());
}

} // namespace

namespace {

TEST_F(EndScreenRewardTest, TheGuidesCashStepPointsAtTheEndScreensCollect) {
    load(); // a fresh install: the puzzle has moved the guide to its cash step, not yet shown
    ASSERT_EQ(ppc.getNoviceGuide(), 2);
    ASSERT_FALSE(ppc.getNoviceGuideState());
    GameOverUI* ui = showEnd();
    engine::GameObject* target = ui->PpcOverUI->Find("Panel");
    ASSERT_NE(target, nullptr);
    auto* lift = target->GetComponent<engine::Canvas>();
    ASSERT_NE(lift, nullptr) << "the whole card, its amount with it, is lifted above the guide's mask";
    EXPECT_GT(lift->sortingOrder, PanelRegistry::kGuideOrder);
    EXPECT_TRUE(shown(main()->NoviceGuideMask));
    tap(ui->PpcOverUI->GetComponent<PpcPop>()->btnGetbonus.get());
    settle();
    EXPECT_EQ(ppc.getNoviceGuide(), 3) << "collecting ends the guide's cash step";
    EXPECT_EQ(target->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_GT(ppc.getPPC(), 0.f);

    // Once the step was shown, a later end screen leaves the guide alone.
    ppc.saveNoviceGuide(2, true);
    ui = showEnd();
    EXPECT_EQ(ui->PpcOverUI->Find("Panel")->GetComponent<engine::Canvas>(), nullptr);
}

} // namespace
