// The novice guide on the real "Game" screen: steps, the lift above the mask, the switch.
#include "support/GameScreen.h"

#include "Ppc/NoviceGuideManage.h"
#include "Ppc/PpcManager.h"
#include "content/Widgets.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Settings.h"
#include "engine/UITree.h"

using namespace engine;
using testing_support::GameScreenFixture;

namespace {

// Runs the guide on the loaded game screen, mostly with a short list of its own so that the steps
// do not depend on the screen's real buttons. A test stores a step in PpcManager, shows or closes
// it through the guide, and then checks the stored step, the mask, the hint and the screen's
// current guide object. The stored step runs one ahead of the list index: step 4 belongs to entry
// 3. The list can only be replaced after load(), because the guide object comes with the screen.
class NoviceGuideTest : public GameScreenFixture {
protected:
    // An eight-step list of buttons of its own, each counting its presses.
    void eightSteps() {
        guide = NoviceGuideManage::MainControl();
        ASSERT_NE(guide, nullptr);
        guide->guideList.clear();
        for (int i = 0; i < 8; ++i) {
            std::string n = std::to_string(i);
            Button* b = content::MakeButton("Step" + n, main->gameObject(), 360, 700, 300, 90, n, Color::Rgb(0x43A047));
            b->onClick.Listen([this] { ++presses; });
            GameObject* hint = content::Panel("Hint" + n, guide->gameObject(), 360, 600, 200, 60, Color::Rgb(0));
            hint->SetActive(false);
            // The third value decides whether the mask button shows with the entry: even entries
            // show it, odd ones hide it. The tests below rely on this for entries 3 and 4.
            guide->guideList.emplace_back(b->gameObject(), hint, i % 2 == 0);
        }
    }
    GameObject* mask() const { return main->gameObject()->Find("NoviceGuideMask"); }
    NoviceGuideManage* guide = nullptr;
    int presses = 0;
};

TEST_F(NoviceGuideTest, ALiftedElementTakesTouchesThroughTheMaskAndClosingItShowsTheNextStepLater) {
    load(5);
    eightSteps();
    auto& ppc = PpcManager::Instance();
    ppc.saveNoviceGuide(4, false);
    guide->showNext(3);
    GameObject* lifted = guide->guideList[3].go.get();
    ASSERT_TRUE(mask()->activeSelf());
    EXPECT_TRUE(guide->guideList[3].noviceGuideGo->activeSelf());
    EXPECT_FALSE(mask()->Find("NoviceGuideMaskBtn")->activeSelf()) << "entry 3 keeps the mask button hidden";
    EXPECT_EQ(main->curNoviceGuideGo.get(), lifted);
    Vec2 centre = RectTransform::Of(lifted)->rect().Center();
    // All eight buttons lie on the same spot, so the ray can only meet entry 3 if it was really
    // raised above the mask and the others stayed below.
    EXPECT_EQ(EventSystem::RaycastUI(centre)->gameObject(), lifted);
    EXPECT_EQ(EventSystem::RaycastUI({360, 1000})->gameObject(), mask()) << "everything else is behind the mask";

    // One tap does two jobs: it runs the button's own action and closes the step, which moves the
    // stored step from 4 to 5.
    tap(lifted);
    EXPECT_EQ(presses, 1) << "the element's own action runs too";
    EXPECT_EQ(ppc.getNoviceGuide(), 5);
    EXPECT_FALSE(ppc.getNoviceGuideState());
    EXPECT_EQ(main->curNoviceGuideGo.get(), nullptr);
    EXPECT_FALSE(guide->guideList[3].noviceGuideGo->activeSelf());
    // The Canvas that lifts the button is gone only after some frames, so the test waits before
    // looking for it.
    Frames(2);
    EXPECT_EQ(lifted->GetComponent<Canvas>(), nullptr) << "the lift is taken off";
    tap(lifted);
    EXPECT_EQ(ppc.getNoviceGuide(), 5) << "no longer a guide step";

    Run(0.6);
    EXPECT_TRUE(guide->guideList[4].noviceGuideGo->activeSelf()) << "the next step half a second later";
    EXPECT_EQ(main->curNoviceGuideGo.get(), guide->guideList[4].go.get());
    EXPECT_TRUE(mask()->Find("NoviceGuideMaskBtn")->activeSelf());
}

TEST_F(NoviceGuideTest, ClosingTheLastStepRunsTheCallbackWithTheStageAndEndsTheGuide) {
    load(7);
    eightSteps();
    auto& ppc = PpcManager::Instance();
    ppc.saveNoviceGuide(8, false);
    std::vector<int> heard;
    guide->SetCallBack([&heard](int stage) { heard.push_back(stage); });
    guide->showNext(7);
    ASSERT_TRUE(mask()->activeSelf());
    guide->CloseNoviceGuide();
    EXPECT_EQ(heard, std::vector<int>{7});
    EXPECT_EQ(ppc.getNoviceGuide(), 9);
    EXPECT_FALSE(guide->HasNoviceGuide());
    EXPECT_FALSE(mask()->activeSelf());
    // The first close moved the step from 8 to 9, past the last entry. With no guide left, a
    // second close must neither advance the step nor repeat the callback.
    guide->CloseNoviceGuide();
    EXPECT_EQ(heard.size(), 1u) << "once";
    EXPECT_EQ(ppc.getNoviceGuide(), 9);
}

TEST_F(NoviceGuideTest, EarlierStepsDoNotRunTheCallback) {
    load(7);
    eightSteps();
    PpcManager::Instance().saveNoviceGuide(3, false);
    int calls = 0;
    guide->callback = [&calls](int) { ++calls; };
    // Step 3 is not the last of eight, so closing it only advances to 4.
    guide->CloseNoviceGuide();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(PpcManager::Instance().getNoviceGuide(), 4);
}

TEST_F(NoviceGuideTest, WithTheSwitchOffOrNoNetworkEveryGuideOperationChangesNothing) {
    struct Case {
        const char* name;
        const char* plugin;
        const char* network;
    } cases[] = {{"switch off", "false", "on"}, {"no network", "true", "off"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::Set("plugin.switch", c.plugin);
        // The screen loads with the network on in both cases; the second loses it only afterwards,
        // so what is tested is the guide's operations and not the loading.
        Settings::Set("network", "on");
        load(7);
        eightSteps();
        Settings::Set("network", c.network);
        auto& ppc = PpcManager::Instance();
        // The last step with its state set is the most telling start: a close that slipped through
        // would move to 9, clear the state and run the callback.
        ppc.saveNoviceGuide(8, true);
        int calls = 0;
        guide->callback = [&calls](int) { ++calls; };
        EXPECT_FALSE(guide->HasNoviceGuide());
        guide->showNext(7);
        guide->CloseNoviceGuide();
        main->CloseNoviceGuide();
        // Longer than the half-second delay before a next step, so a step scheduled by mistake
        // would have appeared by now.
        Run(1);
        EXPECT_EQ(ppc.getNoviceGuide(), 8);
        EXPECT_TRUE(ppc.getNoviceGuideState());
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(mask()->activeSelf());
        EXPECT_FALSE(guide->guideList[7].noviceGuideGo->activeSelf());
        EXPECT_EQ(main->curNoviceGuideGo.get(), nullptr);
    }
}

TEST_F(NoviceGuideTest, ReturningToThePuzzleAfterTheFirstStepsEndsTheGuideExceptOnStageFour) {
    struct Case {
        int stage, stepBefore, stepAfter;
    } cases[] = {{2, 3, 100}, {2, 2, 100}, {4, 3, 3}, {6, 1, 2}};
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stage " << c.stage << ", step " << c.stepBefore);
        // Stored before load(), because loading the screen is what ends or advances the guide.
        PpcManager::Instance().saveNoviceGuide(c.stepBefore, true);
        load(c.stage);
        // On stage 2 both steps jump to 100, which ends the guide. Stage 4 keeps step 3, and on
        // stage 6 step 1 only moves on to 2.
        EXPECT_EQ(PpcManager::Instance().getNoviceGuide(), c.stepAfter);
    }
}

} // namespace
