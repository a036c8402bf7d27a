// The bonus wheel on the real "Game" screen, opened and spun through taps: its labels, one spin
// per press, the cell standing highest paid through the coin or the cash popup, the day's count.
#include "support/RewardScreenFixture.h"

#include "Ppc/PpcManager.h"
#include "Ppc/file/FileManager.h"
#include "Ppc/file/PpcProperties.h"
#include "Ppc/ui/BonusSpin/BonusSpin.h"
#include "Ppc/ui/BonusSpin/BonusSpinButton.h"
#include "Ppc/ui/BonusSpin/WheelFace.h"
#include "Ppc/ui/BonusSpin/WheelPointer.h"
#include "Ppc/ui/CoinsPop.h"
#include "Ppc/ui/PpcPop.h"
#include "engine/Button.h"
#include "engine/DateTime.h"
#include "engine/Http.h"
#include "engine/World.h"
#include "engine/Physics2D.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Settings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

using namespace engine;
using Wheel = Ppc::ui::BonusSpin; // the configuration's record has the name too
using Ppc::ui::RewardWheel;
using testing_support::RewardScreenFixture;

namespace {

class BonusSpinTest : public RewardScreenFixture {
protected:
    void SetUp() override {
        RewardScreenFixture::SetUp();
        World::AddService(Http::Poll); // the server-time reply, as the program's frame loop polls it
        PpcManager::Instance().saveNoviceGuide(100, false); // no guide mask over the buttons
    }
    GameObject* opener() const { return GameObject::FindAnywhere("ShellCanvas/MainControll/Out_Panel/BonusButtons/BonusSpinButton"); }
    GameObject* popup() const { return opener()->GetComponent<Ppc::ui::BonusSpinButton>()->spin.get(); }
    Wheel* wheel() const {
        GameObject* p = popup();
        return p ? p->GetComponent<Wheel>() : nullptr;
    }
    void openWheel() {
        tap(opener());
        Frames(3); // the server-time reply
        ASSERT_NE(wheel(), nullptr);
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (auto& cell : wheel()->boosts) out.push_back(cell->label()->text);
        return out;
    }
    void pressSpin() { tap(wheel()->btnOk.get()); }
    // Stops the wheel where `turned` degrees of rotation leave it, once the drive is over.
    void stopAt(float turned) {
        Run(5.1); // the longest drive
        ASSERT_TRUE(wheel()->stopspin);
        wheel()->wheel->transform.localRotation = turned;
        wheel()->rb->angularVelocity = 0;
    }
    static std::string withoutTime(const std::string& line) { return line.substr(line.find('|')); }
    size_t spinLines() const {
        auto lines = ledger();
        return size_t(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.find("|BonusSpin|") != std::string::npos; }));
    }
    // Collects whichever popup the wheel opened; true for cash.
    bool collect() {
        bool cash = shown(main()->ppcPop);
        if (cash) {
            tap(cashPopup()->btnGetbonus.get());
        } else {
            EXPECT_TRUE(shown(main()->coinsPop));
            Run(2.1);
            tap(coinPopup()->btnCollect.get());
        }
        settle();
        return cash;
    }
};

TEST_F(BonusSpinTest, TheCellsShowTheConfiguredAmountsWithTheBuiltInOrAnEmptyDocument) {
    struct Case {
        const char* document; // none: the built-in one
        std::vector<std::string> labels;
    } cases[] = {
        {nullptr, {"2000", "$6.6", "$5.1", "1500", "$8.7", "$10.2", "2500", "$2.1"}},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config version=\"3\"></config>",
         {"2000", "$6.2", "$3.5", "1500", "$8.7", "$10.3", "2500", "$2.1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document ? "empty document" : "built-in document");
        std::string cached = PpcProperties::Instance().getConfigPath();
        std::filesystem::remove(cached);
        if (c.document) std::ofstream(cached) << c.document;
        PpcProperties::Instance() = PpcProperties();
        load();
        openWheel();
        EXPECT_EQ(labels(), c.labels);
        EXPECT_EQ(main()->panels.Count(), 1);
        tap(wheel()->closeButton.get());
        Run(0.5);
        EXPECT_FALSE(popup()->activeSelf());
        EXPECT_EQ(main()->panels.Count(), 0);
    }
}

TEST_F(BonusSpinTest, TwoQuickPressesStartOneSpinAndTheCloseButtonWaitsForTheResult) {
    load();
    openWheel();
    pressSpin();
    pressSpin();
    EXPECT_EQ(PlayerPrefs::GetInt("SpinnedSelf"), 1);
    EXPECT_TRUE(wheel()->spin);
    EXPECT_LT(wheel()->rb->angularVelocity, -2000.f) << "driven clockwise";
    tap(wheel()->closeButton.get());
    Run(1);
    EXPECT_TRUE(popup()->activeSelf()) << "no closing in the middle of a spin";
    Run(12); // drive, coast and result
    EXPECT_FALSE(wheel()->spin || wheel()->stopspin);
    EXPECT_GT(wheel()->rb->angularVelocity, -5.f) << "the wheel has nearly come to rest";
    EXPECT_EQ(PlayerPrefs::GetInt("SpinTimes"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("SpinnedSelf"), 1);
    EXPECT_TRUE(shown(main()->ppcPop) || shown(main()->coinsPop));
}

TEST_F(BonusSpinTest, TheCellStandingHighestPaysAndOfTwoAtOneHeightTheOneFurtherRight) {
    struct Case {
        const char* name;
        float turned;     // rotation of the wheel when it stops
        bool coins;
        float amount;
    } cases[] = {
        {"cell 4 on top pays its coins", 135, true, 1500},
        {"cell 6 on top opens the cash popup", 225, false, 10.2f},
        {"cells 1 and 2 level: the right one", 22.5f, false, 6.6f},
        {"cells 7 and 8 level: the right one", 292.5f, false, 2.1f},
    };
    load();
    float coinsBefore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBalance(0); // below the video line: no video and no extra
        openWheel();
        pressSpin();
        stopAt(c.turned);
        Run(4); // the result comes 3.5 s after the drive
        coinsBefore = float(PpcManager::Instance().GetTotalGems());
        float cashBefore = PpcManager::Instance().getPPC();
        if (c.coins) {
            ASSERT_TRUE(shown(main()->coinsPop));
            EXPECT_EQ(coinPopup()->mCoins, int(c.amount));
        } else {
            ASSERT_TRUE(shown(main()->ppcPop));
            EXPECT_FLOAT_EQ(cashPopup()->mPpc, c.amount);
        }
        EXPECT_EQ(collect(), !c.coins);
        if (c.coins) EXPECT_EQ(float(PpcManager::Instance().GetTotalGems()) - coinsBefore, c.amount);
        else EXPECT_FLOAT_EQ(PpcManager::Instance().getPPC() - cashBefore, c.amount);
        tap(wheel()->closeButton.get());
        Run(0.5);
        EXPECT_EQ(main()->panels.Count(), 0);
    }
    EXPECT_EQ(spinLines(), 4u);
}

// The wedges and the labels turn with the cells: wherever the wheel stops, the cell it pays has
// its label under the marker, turned upright, on its own wedge; the marker ticked on the way.
TEST_F(BonusSpinTest, ThePaidCellsWedgeAndLabelStopUnderTheMarker) {
    struct Case {
        float turned;
        int paid; // the cell standing highest
    } cases[] = {{0, 1}, {135, 4}, {200, 5}, {-100, 7}, {310, 8}};
    ASSERT_TRUE(Renderer::Open({.headless = true}));
    load();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stopped at " << c.turned);
        setBalance(0);
        openWheel();
        auto* marker = wheel()->gameObject()->Find("Panel/Pointer")->GetComponent<Ppc::ui::WheelPointer>();
        pressSpin();
        Run(0.5); // stopAt waits out the longest drive after this, and stops before the payout
        EXPECT_GT(marker->knocks(), 10) << "wedge edges passed under the marker";
        stopAt(c.turned);
        Run(0.5);
        RewardWheel* paid = wheel()->winner();
        ASSERT_EQ(paid->index, c.paid);
        EXPECT_FLOAT_EQ(marker->transform().localRotation, 0) << "the marker is back at rest";

        // The label: within half a wedge of the marker, turned as far as it stands from it.
        const Rect label = RectTransform::Of(paid->label()->gameObject())->rect();
        const Rect disc = RectTransform::Of(wheel()->wheel.get())->rect();
        const Vec2 c0 = disc.Center(), d = label.Center() - c0;
        const float at = std::atan2(d.x, -d.y) * 180 / 3.14159265f; // clockwise from the top
        EXPECT_LE(std::fabs(at), 22.5f);
        EXPECT_NEAR(at, std::remainder(paid->angle - c.turned, 360.0f), 0.5f);
        EXPECT_NEAR(std::remainder(paid->label()->gameObject()->transform.localRotation, 360.0f), -at, 0.5f)
            << "reads outwards from the hub";

        // The wedge under the marker, beside its point and between the label and the rim, has the
        // paid cell's colour.
        Renderer::Render();
        const Bitmap frame = Renderer::Capture();
        const uint32_t under = frame.at(int(c0.x) + (d.x < 0 ? -12 : 12), int(c0.y - 235));
        const Color want = wheel()->wheel->GetComponent<Ppc::ui::WheelFace>()->wedges[size_t(paid->index - 1)];
        EXPECT_NEAR(int((under >> 16) & 255), int(std::lround(want.r * 255)), 2);
        EXPECT_NEAR(int((under >> 8) & 255), int(std::lround(want.g * 255)), 2);
        EXPECT_NEAR(int(under & 255), int(std::lround(want.b * 255)), 2);

        Run(3.5); // the payout
        collect();
        tap(wheel()->closeButton.get());
        Run(0.5);
    }
}

// A turning wheel is drawn again only where it changed, and there not under the card that
// covers it: frame after frame, the picture is the one a whole drawing makes.
TEST_F(BonusSpinTest, ATurningWheelDrawnInPartsIsTheWholePicture) {
    ASSERT_TRUE(Renderer::Open({.headless = true}));
    World::SetRenderer(Renderer::Render);
    load();
    openWheel();
    Run(0.5);
    pressSpin();
    const uint64_t partly = Renderer::PartlyDrawnFrames();
    // Speeding up, at full speed, then slowing down: a new turn of each label at nearly every
    // frame, then turns asked again as it comes to rest.
    for (double seconds : {0.3, 1.0, 4.5, 1.5}) {
        SCOPED_TRACE(testing::Message() << seconds << " s more of the spin");
        Run(seconds);
        const Bitmap pieced = Renderer::Capture();
        Renderer::Invalidate();
        Renderer::Render();
        const Bitmap whole = Renderer::Capture();
        ASSERT_EQ(pieced.width, whole.width);
        size_t differ = 0;
        for (size_t i = 0; i < whole.pixels.size(); ++i) differ += pieced.pixels[i] != whole.pixels[i];
        EXPECT_EQ(differ, 0u) << "pixels that differ";
    }
    EXPECT_GT(Renderer::PartlyDrawnFrames() - partly, 50u);
}

TEST_F(BonusSpinTest, TheDaysSpinCountIsKeptWithinADayOfTheLastOpeningAndClearedAfter) {
    struct Case {
        double hoursAgo;
        int spinTimes;
    } cases[] = {{23, 5}, {25, 0}, {0.5, 5}};
    load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hoursAgo);
        PlayerPrefs::SetInt("SpinTimes", 5);
        PlayerPrefs::SetString("SpinSelf", Clock::Now().AddSeconds(-c.hoursAgo * 3600).ToString());
        PlayerPrefs::Save();
        openWheel();
        EXPECT_EQ(PpcManager::Instance().GetBonusSpinDayTimes(), c.spinTimes);
        EXPECT_EQ(PlayerPrefs::GetString("SpinSelf"), Clock::Now().ToString()) << "dated afresh";
        tap(wheel()->closeButton.get());
        Run(0.5);
    }
    // An unreadable date leaves the count and the date alone.
    PlayerPrefs::SetString("SpinSelf", "soon");
    PlayerPrefs::Save();
    openWheel();
    EXPECT_EQ(PpcManager::Instance().GetBonusSpinDayTimes(), 5);
    EXPECT_EQ(PlayerPrefs::GetString("SpinSelf"), "soon");
    EXPECT_TRUE(std::any_of(errorLines.begin(), errorLines.end(), [](auto& l) { return l.find("BonusSpin err:") != std::string::npos; }));
    errorLines.clear();
}

// Without the cash layer every cell shows coins (a dollar cell takes a coin cell's prize, no two
// neighbours alike) and a spin that stops on it pays exactly that through the coin popup.
TEST_F(BonusSpinTest, WithTheCashLayerOffEachCellPaysTheCoinsItShows) {
    Settings::Set("plugin.switch", "false");
    load();
    openWheel();
    const std::vector<std::string> shownLabels = labels();
    EXPECT_EQ(shownLabels, (std::vector<std::string>{"2000", "2500", "2000", "1500", "2500", "2000", "2500", "1500"}));
    tap(wheel()->closeButton.get());
    Run(0.5);
    for (int cell = 0; cell < 8; ++cell) {
        SCOPED_TRACE("cell " + std::to_string(cell + 1));
        openWheel();
        EXPECT_EQ(labels(), shownLabels);
        pressSpin();
        stopAt(float(cell) * 45);
        Run(4);
        EXPECT_FALSE(shown(main()->ppcPop));
        ASSERT_TRUE(shown(main()->coinsPop));
        EXPECT_EQ(std::to_string(coinPopup()->mCoins), shownLabels[size_t(cell)]);
        int before = PpcManager::Instance().GetTotalGems();
        EXPECT_FALSE(collect());
        EXPECT_EQ(std::to_string(PpcManager::Instance().GetTotalGems() - before), shownLabels[size_t(cell)]);
        tap(wheel()->closeButton.get());
        Run(0.5);
        EXPECT_EQ(main()->panels.Count(), 0);
    }
    EXPECT_EQ(PpcManager::Instance().getPPC(), 0.f);
    for (const std::string& line : ledger()) EXPECT_EQ(line.find('$'), std::string::npos) << line;
    EXPECT_EQ(spinLines(), 8u);
}

// Spins are free and unlimited, so the wheel offers no video to buy more: with either switch.
TEST_F(BonusSpinTest, TheWheelOffersNoVideoItWouldGiveNothingFor) {
    for (const char* cash : {"true", "false"}) {
        SCOPED_TRACE(cash);
        Settings::Set("plugin.switch", cash);
        load();
        openWheel();
        std::vector<std::string> buttons;
        for (auto& child : popup()->Find("Panel")->children())
            if (child->GetComponent<Button>()) buttons.push_back(child->name);
        EXPECT_EQ(buttons, (std::vector<std::string>{"btnOk", "closeButton"}));
        size_t videos = calls("showRewardedVideoAd");
        pressSpin();
        Run(9.2);
        collect();
        EXPECT_EQ(calls("showRewardedVideoAd"), videos);
    }
}

TEST_F(BonusSpinTest, ElevenSpinsInADayAllPayWhateverTheDailyAllowanceSays) {
    load();
    ASSERT_LT(PpcManager::Instance().GetBonusSpinMaxTimes(), 11);
    openWheel();
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        pressSpin();
        Run(9.2);
        collect();
    }
    EXPECT_EQ(PlayerPrefs::GetInt("SpinTimes"), 11);
    EXPECT_EQ(spinLines(), 11u);
}

// The drive, the coast and the result run on the fixed step and the seeded random source: the
// real program spun twice with one seed stops on the same cell and pays the same.
TEST_F(BonusSpinTest, EveryFrameOfASpinMovesTheWheelAndTheDriveTurnsItEvenly) {
    load();
    Run(1);
    openWheel();
    pressSpin();
    Frames(1);
    ASSERT_TRUE(wheel()->spin);
    std::vector<float> drawn, speeds;
    for (int i = 0; i < 60 * 12 && (wheel()->spin || wheel()->stopspin); ++i) {
        Frames(1);
        drawn.push_back(wheel()->wheel->transform.localRotation);
        speeds.push_back(wheel()->rb->angularVelocity);
    }
    ASSERT_GT(drawn.size(), 60u * 6) << "a drive and its coast";
    int still = 0, uneven = 0;
    for (size_t i = 1; i < drawn.size(); ++i) {
        const float moved = std::remainder(drawn[i] - drawn[i - 1], 360.0f);
        if (speeds[i] != 0 && speeds[i - 1] != 0 && moved == 0) ++still;
        // At full speed, 3000 degrees a second: 50 a frame, every frame.
        if (speeds[i] == wheel()->velocity && speeds[i - 1] == wheel()->velocity && std::fabs(moved + 50) > 0.01f) ++uneven;
    }
    EXPECT_EQ(still, 0) << "no frame repeats the last while the wheel turns";
    EXPECT_EQ(uneven, 0);
}

// The cell a seed's spin stops on, as the wheel drawn at its physics steps stopped it.
TEST(BonusSpinRun, EachSeedStopsOnItsCell) {
    testing_support::TempDir dir;
    std::string script = dir.file("spin.txt");
    std::ofstream(script) << "at 1 press close\n"
                             "at 2 press BonusSpinButton\n"
                             "at 3 press btnOk\n"
                             "at 12.5 press btnGetbonus\n"
                             "at 14.5 press btnCollect\n"
                             "at 17 quit\n";
    const std::pair<int, const char*> cases[] = {{21, "|BonusSpin|$8.7"}, {5, "|BonusSpin|$6.6"}, {13, "|BonusSpin|$10.2"}};
    for (auto [seed, paid] : cases) {
        SCOPED_TRACE(seed);
        std::string data = dir.file("data" + std::to_string(seed)), out;
        int status = testing_support::RunCommand(std::string(HEXMERGE_BINARY) + " --headless --seed " + std::to_string(seed) +
                                                     " --now \"2026/03/01 12:00:00\" --data-dir " + data + " --script " + script + " 2>&1",
                                                 out);
        ASSERT_EQ(status, 0) << out;
        std::vector<std::string> spins;
        for (auto& line : testing_support::ReadLines(data + "/SaveFiles/ppcRecord.txt"))
            if (line.find("|BonusSpin|") != std::string::npos) spins.push_back(line.substr(line.find('|')));
        EXPECT_EQ(spins, std::vector<std::string>{paid});
    }
}

TEST(BonusSpinRun, TheSameSeedStopsOnTheSameCell) {
    testing_support::TempDir dir;
    std::string script = dir.file("spin.txt");
    std::ofstream(script) << "at 1 press close\n"   // the sign-in calendar of a first launch
                             "at 2 press BonusSpinButton\n"
                             "at 3 press btnOk\n"
                             "at 6 shot " << dir.file("spin.png") << "\n"
                             "at 12.5 press btnGetbonus\n"
                             "at 14.5 press btnCollect\n"
                             "at 17 quit\n";
    std::vector<std::string> paid;
    for (int run = 0; run < 2; ++run) {
        std::string data = dir.file("data" + std::to_string(run));
        std::string out;
        int status = testing_support::RunCommand(std::string(HEXMERGE_BINARY) + " --headless --seed 21 --now \"2026/03/01 12:00:00\" --data-dir " +
                                                     data + " --script " + script + " 2>&1",
                                                 out);
        ASSERT_EQ(status, 0) << out;
        for (auto& line : testing_support::ReadLines(data + "/SaveFiles/ppcRecord.txt"))
            if (line.find("|BonusSpin|") != std::string::npos) paid.push_back(line.substr(line.find('|')));
    }
    ASSERT_EQ(paid.size(), 2u) << "each run paid its spin";
    EXPECT_EQ(paid[0], paid[1]);
    EXPECT_TRUE(std::filesystem::exists(dir.file("spin.png")));
}

} // namespace
