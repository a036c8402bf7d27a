#include "app/SimulatedPlayer.h"

#include "app/CashOutDriver.h"
#include "app/FileTail.h"
#include "app/PlayerBot.h"
#include "app/StallWatch.h"
#include "content/Scenes.h"
#include "Ppc/ExchangeTimeline.h"
#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "Ppc/file/FileManager.h"
#include "Ppc/file/PpcProperties.h"
#include "VelarixNS/PluginJournal.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/DateTime.h"
#include "engine/Format.h"
#include "engine/Http.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/UITree.h"
#include "engine/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <set>
#include <fstream>
#include <map>

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60;
// The bot's pauses at 0.05 make a stage of about 14 s; the scale is then steered, stage by
// stage, towards the stage time asked for.
constexpr double kSecondsAtBaseScale = 14 / 0.05;
// A board of long chains is won in two or three moves: the pauses before them carry the stage.
constexpr double kMinPauseScale = 0.002, kMaxPauseScale = 1000;

// Adds one ledger entry to the record. An amount of "$0.25" adds 0.25 to the cash of its source,
// "$-5" adds 5 to cashRedeemed, and "-300" adds 300 to coinsRedeemed; a minus sign comes after the
// dollar sign. Lines with fewer than two bars are ignored.
void addLedgerLine(StageRecord& r, const std::string& line) {
    // time|source|amount, "$" before cash
    auto last = line.rfind('|');
    auto first = line.find('|');
    if (last == std::string::npos || first == last) return;
    std::string source = line.substr(first + 1, last - first - 1), amount = line.substr(last + 1);
    for (int s = 0; s < StageRecord::kSources; ++s) {
        if (ToString(PPCCoinFrom(s)) != source) continue;
        const bool dollars = !amount.empty() && amount[0] == '$';
        const double value = std::stod(amount.substr(dollars ? 1 : 0));
        // A debit is a redemption, not a payout.
        if (dollars) (value < 0 ? r.cashRedeemed : r.cash[s]) += std::abs(value);
        else if (value < 0) r.coinsRedeemed += std::lround(-value);
        else r.coins[s] += std::lround(value);
        return;
    }
    Log::Warning("SimulatedPlayer ledger line of an unknown source: " + line);
}

void addJournalLine(StageRecord& r, const std::string& line) {
    // With exceptions turned off, a line that is not JSON comes back as discarded and is skipped.
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded()) return;
    std::string method = j.value("method", "");
    if (method == "showRewardedVideoAd") ++r.videosAsked;
    else if (method == "onReward") ++r.videosWatched;
}

// The tiers as the catalogue would show them now: the status by the days since the request,
// the video bar by the game's own sharing of the videos among the requested tiers.
void readTiers(StageRecord& r) {
    auto& ppc = PpcManager::Instance();
    for (const ExchangeNew& tier : PpcProperties::Instance().exchangeNews) {
        if (tier.index < 0 || tier.index >= StageRecord::kTiers) continue;
        const std::string stamped = ppc.getExchangeNewsTime(tier);
        if (stamped.empty()) continue;
        auto status = ExchangeTimeline::Evaluate(stamped);
        r.tierStatus[size_t(tier.index)] = status ? status->status : 0;
        r.tierBar[size_t(tier.index)] = ppc.getProgressVideoTimesTotal(tier);
    }
}

} // namespace

// Deletes whatever the folder held, so that no balance or level of an earlier run carries over.
// The folder must therefore be one that can be lost.
bool SimulatedPlayer::prepareFolder(std::string& error) {
    std::error_code ec;
    fs::remove_all(setup_.folder, ec);
    fs::create_directories(fs::path(setup_.folder) / "SaveFiles", ec);
    if (ec) {
        error = "cannot create the data folder \"" + setup_.folder + "\": " + ec.message();
        return false;
    }
    if (!setup_.document.empty()) {
        // Played as the cached download it would be on a phone.
        fs::copy_file(setup_.document, fs::path(setup_.folder) / "SaveFiles" / (PpcProperties::Instance().CONFIG_FILE + ".xml"),
                      fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot read the reward document \"" + setup_.document + "\": " + ec.message();
            return false;
        }
    }
    return true;
}

// Must run while the stuck scene is still loaded, as the picture is rendered from it. The
// screenshot path is set only if the file was saved.
void SimulatedPlayer::recordStall(const std::string& where, const std::string& onTop) {
    Stall s;
    s.stage = PpcManager::Instance().getTotelLevel();
    s.where = where;
    s.onTop = onTop.empty() ? "nothing" : onTop;
    // Players play undrawn; the moment is drawn once, on a headless surface opened for it.
    Renderer::Options ro;
    ro.headless = true;
    const std::string png = setup_.folder + "/stall.png";
    if (Renderer::IsOpen() || Renderer::Open(ro)) {
        Renderer::Invalidate();
        Renderer::Render();
        if (Renderer::SaveScreenshot(png)) s.screenshot = png;
        Renderer::Close();
    }
    stall_ = s;
}

bool SimulatedPlayer::Run(const std::function<void(const StageRecord&)>& onStage, std::string& error) {
    if (!prepareFolder(error)) return false;
    Settings::Set("data.dir", setup_.folder);
    Settings::Set("network", "on");
    Settings::Set("plugin.switch", "true");
    Settings::Set("plugin.video", "on");
    Settings::Set("plugin.interstitial", "on");
    Settings::Set("plugin.adSeconds", "0");
    Settings::Set("seed", std::to_string(setup_.seed));
    Application::SetPersistentDataPath(setup_.folder);
    Application::SetTemporaryCachePath(setup_.folder + "/cache");
    Application::headless = true;
    Log::SetStderr(false);
    Log::SetFile(setup_.folder + "/hexmerge.log");
    PlayerPrefs::Open(setup_.folder + "/prefs.sqlite");
    Random::Seed(setup_.seed);
    DateTime morning = *DateTime::Parse(kDayStart);
    Clock::Set(morning);
    Audio::Open(false);
    World::SetInputUpdate([] {
        Input::Update();
        EventSystem::Update();
    });
    World::SetPhysicsStep(Physics2D::Simulate);
    World::AddService(Http::Poll);
    content::RegisterScenes();
    World::LoadScene("Game");

    double pauseScale = std::clamp(setup_.stageSeconds / kSecondsAtBaseScale, kMinPauseScale, kMaxPauseScale);
    PlayerBot bot(setup_.seed, pauseScale);
    std::mt19937_64 redeemDice(setup_.seed ^ 0x5EED0CA5Full); // apart from the game's and the bot's draws
    std::set<int> tiersSeen, tiersWanted; // opened; to be requested
    std::optional<CashOutDriver> cashOut;
    const std::string email = "player" + std::to_string(setup_.index + 1) + "@example.com";
    double stageStartedAt = 0;
    StallWatch watch(StallSeconds(setup_.stageSeconds));
    FileTail ledger(FileManager::Instance().getFileLocalPath());
    FileTail journal(VelarixNS::PluginJournal::Path());
    Ref<MainControll> screen;
    int day = 1, stageOfDay = 0, playing = 0; // the day the stage being played falls on
    bool ok = true;
    while (int(records_.size()) < setup_.stages) {
        if (cashOut) {
            if (!cashOut->Update(Time::time)) {
                Log::Info("SimulatedPlayer cash-out of tier " + std::to_string(cashOut->Tier()) +
                          (cashOut->Submitted() ? " submitted" : " given up: " + cashOut->GaveUpAt()));
                if (cashOut->Submitted()) tiersWanted.erase(cashOut->Tier());
                cashOut.reset();
            }
        } else if (setup_.holdAt <= 0 || playing < setup_.holdAt) {
            bot.Update(Time::time);
        }
        Clock::Advance(kDt);
        World::Frame(kDt, kDt);
        if (watch.Update(Time::time)) {
            recordStall(watch.Describe(), bot.OnTop());
            error = "stuck for " + std::to_string(int(StallSeconds(setup_.stageSeconds))) + " s at " + stall_->where + "; on top: " + stall_->onTop;
            ok = false;
            break;
        }
        if (screen || !MainControll::mainControll) continue;
        // A new screen is up: the last one's stage has been left.
        screen = MainControll::mainControll;
        auto& ppc = PpcManager::Instance();
        if (playing > 0) {
            StageRecord r;
            r.player = setup_.index + 1; // as its folder is numbered
            r.stage = playing;
            r.day = day;
            for (const std::string& line : ledger.NewLines()) addLedgerLine(r, line);
            for (const std::string& line : journal.NewLines()) addJournalLine(r, line);
            r.cashBalance = ppc.getPPC();
            r.coinBalance = ppc.GetTotalGems();
            r.gameSeconds = Time::time - stageStartedAt;
            readTiers(r);
            records_.push_back(r);
            onStage(r);
            if (r.gameSeconds > 0) {
                pauseScale = std::clamp(pauseScale * std::clamp(std::sqrt(setup_.stageSeconds / r.gameSeconds), 0.5, 2.0),
                                        kMinPauseScale, kMaxPauseScale);
                bot.SetPauseScale(pauseScale);
            }
            // A tier that has just opened is requested, by some players, before the next stage.
            // A request that could not be made (a popup in the way) is tried again after the next stage.
            for (const ExchangeNew& tier : PpcProperties::Instance().exchangeNews) {
                if (ppc.getPPC() < tier.dollor || !ppc.getExchangeNewsTime(tier).empty()) continue;
                if (tiersSeen.insert(tier.index).second &&
                    std::uniform_real_distribution<double>(0, 1)(redeemDice) < setup_.redeemShare)
                    tiersWanted.insert(tier.index);
                if (!cashOut && tiersWanted.count(tier.index)) cashOut.emplace(tier.index, tier.dollor, email, Time::time);
            }
            if (setup_.pace > 0 && ++stageOfDay == setup_.pace) {
                // The day's play is over: the next session starts the next morning (never an
                // earlier one, whatever the day's stages took).
                stageOfDay = 0;
                DateTime next = Clock::Now().Date().AddDays(1).AddSeconds(double(morning.Milliseconds() - morning.Date().Milliseconds()) / 1000);
                Clock::Advance(double(next.Milliseconds() - Clock::Now().Milliseconds()) / 1000);
            }
            // The day of play is the calendar's: without a pace, days pass as the stages take their time.
            day = int(Clock::Now().DayNumber() - morning.DayNumber()) + 1;
        }
        playing = ppc.getTotelLevel();
        stageStartedAt = Time::time;
    }

    Http::CancelAll();
    World::Reset();
    PpcProperties::Instance() = PpcProperties();
    Audio::Close();
    PlayerPrefs::Close();
    Clock::UseSystem();
    return ok;
}
