// The player bot: it touches only what a finger could reach, and the command line runs it.
#include "support/TestWorld.h"

#include "app/PlayerBot.h"
#include "Ppc/MainControll.h"
#include "content/Scenes.h"
#include "engine/Application.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <nlohmann/json.hpp>

using testing_support::RunCommand;
using testing_support::TempDir;
using testing_support::WorldFixture;

namespace {

class PlayerBotTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Settings::Set("plugin.switch", "false");
        content::RegisterScenes();
        engine::World::LoadScene("Game");
        play(3); // the board fills and unlocks
    }
    void play(double seconds) {
        for (double end = engine::Time::time + seconds; engine::Time::time < end;) {
            // The bonus buttons stay out of this, on every screen loaded: the popups they open
            // would be counted too.
            if (auto* bonuses = engine::GameObject::FindAnywhere("ShellCanvas/MainControll/Out_Panel/BonusButtons"))
                bonuses->SetActive(false);
            bot.Update(engine::Time::time);
            Frames(1);
        }
    }
    int popupTaps() const {
        int n = 0;
        for (const char* name : {"btnDouble", "btnNoVideo", "btnCollect", "btnClose"}) n += bot.Taps(name);
        return n;
    }
    PlayerBot bot{7};
};

// A full-screen sheet over a coin popup and the board: nothing under it is touched, and the bot
// names the sheet as what covers the screen. Once it goes, the popup is answered.
TEST_F(PlayerBotTest, WhatIsCoveredIsNeverTouched) {
    int dragsBefore = bot.Drags();
    EXPECT_GT(dragsBefore, 0) << "the open board is played";
    play(3);
    MainControll::MainControl()->showCoins(PPCCoinFrom::Daily, 100, nullptr);
    engine::GameObject* sheet = engine::GameObject::Create("Sheet");
    engine::RectTransform::Stretch(sheet);
    sheet->AddComponent<engine::Canvas>()->sortingOrder = PanelRegistry::kFadeOrder + 1; // over every floor
    sheet->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.5f);

    int drags = bot.Drags(), taps = popupTaps();
    play(4); // within its patience: the back key comes only after a popup has waited 5 s
    EXPECT_EQ(bot.Taps("back"), 0);
    EXPECT_EQ(popupTaps(), taps);
    EXPECT_EQ(bot.Drags(), drags);
    EXPECT_EQ(MainControll::MainControl()->panels.Count(), 1);
    EXPECT_EQ(bot.OnTop(), "Sheet 100%");

    engine::GameObject::Destroy(sheet);
    play(10);
    EXPECT_GT(popupTaps(), taps);
    EXPECT_FALSE(MainControll::MainControl()->coinsPop->activeSelf()) << "the popup was answered through the screen";
    EXPECT_EQ(bot.OnTop().find("CoinsPop"), std::string::npos) << bot.OnTop();
}

// A panel the bot cannot answer is left by the back key after five seconds, as a player would;
// with nothing open the bot never presses it (it would quit).
TEST_F(PlayerBotTest, APanelLeftUnansweredOnTopIsClosedByTheBackKey) {
    play(6);
    // The bot browses the screens itself now and then: the panel is opened when none is (a
    // stage won meanwhile loads the screen again, and a new controller with it).
    auto anyOpen = [] { return MainControll::MainControl()->panels.TopModal() != nullptr; };
    for (double until = engine::Time::time + 10; anyOpen() && engine::Time::time < until;) play(0.1);
    ASSERT_FALSE(anyOpen());
    MainControll* main = MainControll::MainControl();
    EXPECT_EQ(bot.Taps("back"), 0) << "nothing was open";
    main->showSettingPanel();
    main->settingPanel->AddComponent<engine::CanvasGroup>()->interactable = false; // nothing on it answers
    double opened = engine::Time::time;
    while (main->settingPanel->activeInHierarchy() && engine::Time::time < opened + 10) play(0.1);
    EXPECT_FALSE(main->settingPanel->activeInHierarchy());
    EXPECT_GE(engine::Time::time - opened, 5) << "after its patience";
    EXPECT_EQ(bot.Taps("back"), 1);
    EXPECT_FALSE(engine::Application::QuitRequested());
}

// A screen that the back key leaves standing gets the key once, never again while it stays.
TEST_F(PlayerBotTest, TheBackKeyIsPressedOnceForAScreenThatIgnoresIt) {
    MainControll* main = MainControll::MainControl();
    engine::GameObject* sheet = engine::GameObject::Create("Stubborn");
    engine::RectTransform::Stretch(sheet);
    sheet->AddComponent<engine::Canvas>();
    sheet->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.5f);
    main->panels.Register({"Stubborn", engine::Ref<engine::GameObject>(sheet), ScreenLayer::Popup, false, [] {}});
    play(20);
    EXPECT_TRUE(sheet->activeInHierarchy());
    EXPECT_EQ(bot.Taps("back"), 1);
    EXPECT_FALSE(engine::Application::QuitRequested());
}

// The back key is queued for a screen; if that screen closes before the key lands, the key is
// dropped: it would close what stood below, or with nothing open quit the game.
TEST_F(PlayerBotTest, ABackKeyWhoseScreenClosedBeforeItLandedIsDropped) {
    MainControll* main = MainControll::MainControl();
    main->showSettingPanel();
    main->settingPanel->AddComponent<engine::CanvasGroup>()->interactable = false;
    for (double end = engine::Time::time + 10; bot.Taps("back") == 0 && engine::Time::time < end;) {
        bot.Update(engine::Time::time);
        Frames(1);
    }
    ASSERT_EQ(bot.Taps("back"), 1) << "the key was queued";
    main->closeSettingPanel(); // the screen goes by another route before the key is delivered
    const PanelEntry* under = main->panels.TopModal(); // nothing, or what stood below it
    bot.Update(engine::Time::time);
    Frames(2);
    EXPECT_FALSE(engine::Application::QuitRequested());
    EXPECT_EQ(main->panels.TopModal(), under) << "the key was not spent on what stood below";
    EXPECT_EQ(bot.Taps("back"), 1);
}

// Every panel and popup of the screen, put on top of a playing board, is left again by the bot:
// answered through its buttons, or by the back key once; the game never quits.
TEST_F(PlayerBotTest, EveryScreenOfTheGameIsLeftAgain) {
    std::vector<std::string> names;
    for (const PanelEntry& e : MainControll::MainControl()->panels.Entries())
        if (e.layer != ScreenLayer::Toast && e.layer != ScreenLayer::EndScreen && e.name != "GameGM") names.push_back(e.name);
    ASSERT_GT(names.size(), 15u);
    for (const std::string& name : names) {
        bool left = false;
        // A stage that ends meanwhile loads the screen again: the panel goes with it, unanswered; tried again.
        for (int attempt = 0; attempt < 3 && !left; ++attempt) {
            MainControll* main = MainControll::MainControl();
            const PanelEntry* entry = main ? main->panels.Named(name) : nullptr;
            ASSERT_TRUE(entry) << name;
            engine::Ref<engine::GameObject> object = entry->object;
            for (engine::GameObject* o = object.get(); o; o = o->parent()) o->SetActive(true);
            const double opened = engine::Time::time;
            while (object && object->activeInHierarchy() && engine::Time::time < opened + 40) play(0.25);
            if (!object) continue;
            EXPECT_FALSE(object->activeInHierarchy()) << name << " still stands; on top: " << bot.OnTop();
            left = true;
            object->SetActive(false);
        }
        EXPECT_TRUE(left) << name;
        EXPECT_FALSE(engine::Application::QuitRequested()) << name;
        play(1);
    }
}

// Left to play, the bot looks into each screen the home screen and the settings lead to, now and
// then, and leaves each again by its own button (the cash tiers are not there: the cash layer is off).
TEST_F(PlayerBotTest, LooksIntoEveryScreenNowAndThenAndLeavesItByItsButton) {
    const std::pair<const char*, const char*> screens[] = {
        {"showExchangePanel", "closeExchangePanel"},
        {"showExchangeRecordPanel", "closeExchangeRecordPanel"},
        {"showBanaceRecordPanel", "closeBanacePanelRecordPanel"},
        {"showSettingPanel", "closeSettingPanel"},
        {"showCoinHistory", "closeCoinHistory"},
    };
    play(600);
    for (const auto& [open, close] : screens) {
        EXPECT_GT(bot.Taps(open), 0) << open;
        EXPECT_GT(bot.Taps(close), 0) << close;
    }
    EXPECT_EQ(bot.Taps("showExchangeNew1"), 0);
}

// What the hook at the end of a session runs: exit 0, the bot's lines, then the stored prefs.
TEST(PlayerBotCommandLine, PlaysHeadlessAndPrintsThePrefsLast) {
    TempDir dir;
    std::string out;
    int status = RunCommand(std::string(HEXMERGE_BINARY) + " --headless --bot --seed 11 --data-dir " + dir.file("d") +
                                " --frames 1800 --dump-prefs 2>/dev/null",
                            out);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("bot: stage 1 at "), std::string::npos) << out;
    EXPECT_NE(out.find("bot: 30.00 s played, "), std::string::npos) << out;
    ASSERT_NE(out.find('{'), std::string::npos) << out;
    auto prefs = nlohmann::json::parse(out.substr(out.find('{')));
    EXPECT_GE(prefs.value("TotelLevel", 0), 2) << "half a minute gets past the first teaching board";
    size_t last = out.rfind("bot: stage ");
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(prefs.value("TotelLevel", 0), std::stoi(out.substr(last + 11))) << "the last stage line is the stage reached";
}

} // namespace
