/*
 * Drives the real "Game" scene for tests of the reward popups. A test puts balances and counters
 * straight into the preferences, loads the scene, then taps objects through queued pointer events
 * and lets frames run until ads and popups are done. What happened is read back from the ledger
 * file and from the plugin's record.
 */
#include "support/RewardScreenFixture.h"

#include "Ppc/PpcManager.h"
#include "Ppc/file/FileManager.h"
#include "Ppc/ui/CoinsPop.h"
#include "Ppc/ui/PpcPop.h"
#include "content/Scenes.h"
#include "engine/Graphic.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/Settings.h"
#include "engine/World.h"

using namespace engine;

namespace testing_support {

void RewardScreenFixture::SetUp() {
    BridgeFixture::SetUp();
    Settings::Set("plugin.adSeconds", "1");
}

void RewardScreenFixture::load(bool calendarDue) {
    // The stored stage is only ever raised, to one past the last scripted one; a player already
    // beyond that keeps theirs.
    if (!calendarDue) SignedInToday();
    // The calendar waits out the lessons: a player it opens for is on a random board.
    else if (PpcManager::Instance().getTotelLevel() <= MainControll::kLastScriptedStage)
        PlayerPrefs::SetInt(PpcManager::KEY_TOTEL_LEVEL, MainControll::kLastScriptedStage + 1);
    content::RegisterScenes();
    World::LoadScene("Game");
    Run(2); // the scene's cover fades out

}

PpcPop* RewardScreenFixture::cashPopup() const { return main()->ppcPop->GetComponent<PpcPop>(); }
CoinsPop* RewardScreenFixture::coinPopup() const { return main()->coinsPop->GetComponent<CoinsPop>(); }

void RewardScreenFixture::tap(GameObject* o) {
    // A fatal assertion leaves only this function, so after a null object the calling test goes on
    // without a tap.
    ASSERT_NE(o, nullptr);
    Vec2 p = RectTransform::Of(o)->rect().Center();
    PointerDown(p);
    // Down and up each get a frame of their own, so the press is processed before the release
    // arrives.
    Frames(1);
    PointerUp(p);
    Frames(1);
}

bool RewardScreenFixture::adShowing() const { return World::FindRoot("VelarixDesktopAd") != nullptr; }

void RewardScreenFixture::tapAd() {
    ASSERT_TRUE(adShowing());
    tap(World::FindRoot("VelarixDesktopAd"));
}

void RewardScreenFixture::settle() {
    // Waits at most 20 x 0.5 = 10 seconds of game time; an ad still up after that is not reported
    // here.
    for (int i = 0; i < 20 && adShowing(); ++i) Run(0.5);
    Run(2); // flight, counter roll, the popup's own close
}

void RewardScreenFixture::setBalance(float dollars) {
    // Written directly to the preferences, so no ledger line accounts for this amount.
    PlayerPrefs::SetFloat("bm_PPC", dollars);
    PlayerPrefs::Save();
}

void RewardScreenFixture::setCoins(int coins) {
    PlayerPrefs::SetInt("totCore", coins);
    PlayerPrefs::Save();
}

void RewardScreenFixture::setCashVideos(int count) {
    PlayerPrefs::SetInt("k_pc_vide_tims", count);
    PlayerPrefs::Save();
}

std::vector<std::string> RewardScreenFixture::ledger() const {
    return ReadLines(FileManager::Instance().getFileLocalPath());
}

std::vector<std::string> RewardScreenFixture::events() const {
    std::vector<std::string> names;
    for (auto& e : Entries(record(), "call", "logEvent")) names.push_back(e["arguments"][0]);
    return names;
}

size_t RewardScreenFixture::calls(const std::string& method) const { return Entries(record(), "call", method).size(); }

std::string RewardScreenFixture::text(const Ref<Text>& t) { return t ? t->text : std::string("<no text>"); }

} // namespace testing_support
