#include "app/ConfigCheck.h"
#include "app/InputScript.h"
#include "app/Options.h"
#include "app/PackagedSettings.h"
#include "app/PlayerBot.h"
#include "app/Simulation.h"
#include "app/StallWatch.h"
#include "app/TestBuild.h"
#include "content/Scenes.h"
#include "content/StoreNotice.h"
#include "Ppc/DeskAnswer.h"
#include "Ppc/InstallIdentity.h"
#include "Ppc/PpcManager.h"
#include "Ppc/download/DownManager.h"
#include "Ppc/system/ServerTime.h"
#include "Ppc/file/PpcProperties.h"
#include "Ppc/file/FileManager.h"
#include "VelarixNS/VelarixDesktop.h"
#include "engine/AndroidPlatform.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Haptics.h"
#include "engine/DataFolderLock.h"
#include "engine/DateTime.h"
#include "engine/Format.h"
#include "engine/Graphic.h"
#include "engine/FramePacer.h"
#include "engine/Http.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Settings.h"
#include "engine/StartFailure.h"
#include "engine/TextLayout.h"
#include "engine/Time.h"
#include "engine/UITree.h"
#include "engine/World.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

using namespace engine;

namespace {

// The longest frame step of a window: more than a quiet loop ever rests.
constexpr double kLongestStep = 0.25;

// hexmerge.log: a few files of a few MB, the oldest dropped.
constexpr long kLogFileBytes = 4 << 20;
constexpr int kLogFiles = 3;

// A data folder the system refuses to look at (no permission, a name too long, a loop of links)
// stops the start with a message instead of an exception. A folder not there yet is fine.
bool checkDataFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    auto status = std::filesystem::status(folder, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        error = "cannot use the data folder \"" + folder + "\": " + ec.message();
        return false;
    }
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
        error = "the data folder \"" + folder + "\" is not a folder";
        return false;
    }
    return true;
}

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/hexmerge";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/hexmerge";
    return "./hexmerge-data";
}

void setDefaults(bool android) {
    Settings::SetDefault("data.dir", android ? AndroidPlatform::DataFolder() : defaultDataDir());
    Settings::SetDefault("network", "auto");
    Settings::SetDefault("window.width", "0"); // 0: fitted to the display's work area
    Settings::SetDefault("window.height", "0");
    Settings::SetDefault("mute", "off");
    Settings::SetDefault("debug", "off");
    Settings::SetDefault("motion", "on");
    Settings::SetDefault(Text::kSizeSetting, "100");
    Settings::SetDefault("resources", HEXMERGE_RESOURCE_DIR);
    VelarixNS::VelarixDesktop::SetDefaultSettings();
    // The endpoints: the packaged endpoints.conf gives them (PackagedSettings); empty: no server.
    Settings::SetDefault(ServerTime::kEndpointSetting, "");              // host of /gettime.php
    Settings::SetDefault(PpcManager::kFeedbackEndpointSetting, "");      // host of /api/feedback
    Settings::SetDefault(DownManager::kAppConfigEndpointSetting, "");    // host of /zelts/findLast.json
    Settings::SetDefault(DownManager::kLoopbackHttpSetting, "off");
    Settings::SetDefault(DeskAnswer::kKeySetting, "");
    Settings::SetDefault(PpcManager::kFeedbackMobileSetting, PpcManager::kFeedbackMobileDefault);
    Settings::SetDefault(PpcManager::kStoreHostSetting, PpcManager::kStoreHostDefault);
}

void dumpPrefs() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (auto& e : PlayerPrefs::Entries()) {
        if (e.key == InstallIdentity::KEY_SECRET) continue; // the install's private key stays in the store
        if (auto* i = std::get_if<int>(&e.value)) out[e.key] = *i;
        else if (auto* f = std::get_if<float>(&e.value)) out[e.key] = std::stod(Format::Shortest(*f));
        else out[e.key] = std::get<std::string>(e.value);
    }
    // A stored text need not be valid UTF-8: bad bytes print as U+FFFD instead of aborting.
    std::cout << out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << std::endl;
}

// What the bot prints: the stages it reaches, and what covers the screen when play is stuck.
class BotReport {
public:
    void AfterFrame(const PlayerBot& bot, StallWatch& watch, double now) {
        int stage = PpcManager::Instance().getTotelLevel();
        if (stage != stage_) {
            stage_ = stage;
            std::cout << "bot: stage " << stage << " at " << Format::TwoDecimals(float(now)) << " s; "
                      << watch.Describe() << "\n";
        }
        if (watch.Update(now))
            std::cout << "bot: stuck for " << int(kStallSeconds) << " s at " << watch.Describe()
                      << "; on top: " << bot.OnTop() << "\n";
    }
    static constexpr double kStallSeconds = 60;

private:
    int stage_ = -1;
};

// A picture that could not be written is said on stderr, and the run ends with status 1.
bool screenshot(bool headless, const std::string& path) {
    if (headless) Renderer::Render();
    if (Renderer::SaveScreenshot(path)) return true;
    std::cerr << "hexmerge: cannot save the screenshot \"" << path << "\" (see the log)\n";
    return false;
}

// A simulation plays on throwaway folders: the player's own settings and data stay out of it,
// except a downloaded reward document, which is what a run without --config plays.
int simulate(const SimulateOptions& options) {
    if (options.worker >= 0) return Simulation::RunWorker(options, std::cout, std::cerr);
    std::string cached = Settings::Get("data.dir") + "/SaveFiles/" + PpcProperties::Instance().CONFIG_FILE + ".xml";
    if (std::error_code ec; !std::filesystem::is_regular_file(cached, ec)) cached.clear();
    Simulation simulation(options, cached);
    if (options.mode == "plan") return simulation.Plan(std::cout, std::cerr);
    if (options.mode == "worker") return simulation.RunShard(std::cerr);
    if (options.mode == "merge") return simulation.Merge(std::cout, std::cerr);
    return simulation.Run(std::cout, std::cerr);
}

int run(int argc, char** argv) {
    // Before anything starts SDL: the phone's Java VM, activity and back key.
    const bool android = AndroidPlatform::Start();
    std::string error;
    auto options = Options::Parse(argc, argv, error);
    if (!options) {
        std::cerr << "hexmerge: " << error << "\n";
        return 2;
    }
    if (options->help) {
        std::cout << (options->simulate ? SimulateOptions::Usage() : Options::Usage());
        return 0;
    }
    if (!options->checkConfig.empty()) {
        Log::SetStderr(false); // the check reports the error itself, once
        return RunConfigCheck(options->checkConfig, std::cout, std::cerr, options->strict);
    }
    if (!options->exportConfig.empty()) return ExportConfig(options->exportConfig, std::cerr);
    setDefaults(android);
    if (options->simulate) return simulate(*options->simulate);
    // From the program's own resources, never the "resources" setting: the player may move that.
    const std::string resourceDir = HEXMERGE_RESOURCE_DIR;
    PackagedSettings packaged(PlayerMayMoveEndpoints());
    if (std::string err = packaged.Load(resourceDir.empty() ? PackagedSettings::kFileName
                                                            : resourceDir + "/" + PackagedSettings::kFileName);
        !err.empty()) {
        std::cerr << "hexmerge: " << err << "\n";
        return 2;
    }
    for (auto& [key, value] : options->settings)
        if (key == "data.dir") Settings::Set(key, value); // the data folder decides where the settings file is
    std::string settingsFile = options->settingsFile;
    if (std::string folderError; !checkDataFolder(Settings::Get("data.dir"), folderError)) {
        ReportStartFailure(folderError, !options->headless);
        return 1;
    }
    if (std::error_code ec;
        settingsFile.empty() && std::filesystem::exists(Settings::Get("data.dir") + "/settings.conf", ec))
        settingsFile = Settings::Get("data.dir") + "/settings.conf";
    if (!settingsFile.empty()) {
        Settings::Entries entries;
        std::string err = Settings::ReadFile(settingsFile, entries);
        if (!err.empty()) {
            std::cerr << "hexmerge: " << err << "\n";
            return 2;
        }
        for (auto& [key, value] : entries) packaged.SetFromPlayer(key, value, settingsFile);
    }
    for (auto& [key, value] : options->settings) packaged.SetFromPlayer(key, value, "--set");

    std::optional<InputScript> script;
    if (!options->script.empty()) {
        script = InputScript::Load(options->script, error);
        if (!script) {
            std::cerr << "hexmerge: " << error << "\n";
            return 2;
        }
    }
    if (options->now) {
        auto start = DateTime::Parse(*options->now);
        if (!start) {
            std::cerr << "hexmerge: --now needs \"yyyy/MM/dd HH:mm:ss\", not \"" << *options->now << "\"\n";
            return 2;
        }
        Clock::Set(*start);
    }

    const std::string dataDir = Settings::Get("data.dir");
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        ReportStartFailure("cannot create the data folder \"" + dataDir + "\": " + ec.message(), !options->headless);
        return 1;
    }
    if (std::string lockError; !DataFolderLock::Acquire(dataDir, lockError)) {
        ReportStartFailure(lockError, !options->headless);
        return 1;
    }
    Application::SetPersistentDataPath(dataDir);
    Application::SetTemporaryCachePath(dataDir + "/cache");
    Application::SetStreamingAssetsPath(Settings::Get("resources"));
    Application::headless = options->headless;
    Log::SetFile(dataDir + "/hexmerge.log", kLogFileBytes, kLogFiles);
    for (auto& notice : packaged.Notices()) Log::Warning(notice);
    PpcManager::declareBalances();
    // A store that cannot be opened stops the start: playing on would show stage 1 and save nothing.
    if (!PlayerPrefs::Open(dataDir + "/prefs.sqlite")) {
        ReportStartFailure(PlayerPrefs::OpenError() + "; your progress is kept and the file is left as it is",
                           !options->headless);
        return 1;
    }
    // A store set aside takes its ledger with it: the old payouts belong to the old balance.
    std::string setAsideNotice;
    if (const auto& aside = PlayerPrefs::SetAside(); !aside.path.empty()) {
        std::string ledger = FileManager::Instance().setLedgerAside(aside.stamp);
        setAsideNotice = "Your progress could not be read (" + aside.reason + "). The old files are kept as " +
                         aside.path + (ledger.empty() ? "" : " and " + ledger) + "; the game starts anew.";
        Log::Error("Application " + setAsideNotice);
    }
    FileManager::Instance().attachLedger(); // ledger lines a kill kept from the file go in now
    if (std::string unmatched = FileManager::Instance().checkLedgerAgainstStore(); !unmatched.empty()) {
        Log::Error("Application " + unmatched);
        setAsideNotice += (setAsideNotice.empty() ? "" : " ") + unmatched;
    }
    std::string seed = Settings::Get("seed", "");
    const uint64_t seedValue = seed.empty() ? uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())
                                            : uint64_t(std::strtoull(seed.c_str(), nullptr, 10));
    Random::Seed(seedValue);
    PpcManager::Instance().isDebug = Settings::GetBool("debug", false);

    Renderer::Options ro;
    ro.headless = options->headless;
    ro.width = Settings::GetInt("window.width", 0);
    ro.height = Settings::GetInt("window.height", 0);
    if (options->headless) { // the picture a window of that size would show: screenshots at 1.5x
        ro.surfaceWidth = ro.width;
        ro.surfaceHeight = ro.height;
    }
    if (!Renderer::Open(ro)) return 1;
    Audio::Open(!options->headless && !Settings::GetBool("mute", false));
    Haptics::Open(!options->headless);

    World::SetInputUpdate([] {
        Input::Update();
        EventSystem::Update();
    });
    World::SetPhysicsStep(Physics2D::Simulate);
    World::AddService(Http::Poll);
    if (!options->headless) World::SetRenderer(Renderer::Render);
    content::RegisterScenes();
    // What the screens store while they are built and first started goes to the disk in one
    // commit at the end of the first frame, not in one wait each.
    std::optional<PlayerPrefs::SaveBatch> starting(std::in_place);
    World::LoadScene("Game");
    if (!setAsideNotice.empty()) content::ShowStoreNotice(setAsideNotice);

    InputScript::Hooks hooks;
    hooks.cellToScreen = content::CellScreenPosition;
    bool shotsSaved = true;
    hooks.screenshot = [&](const std::string& path) { shotsSaved &= screenshot(options->headless, path); };
    // Headless runs stop on their own: after --frames, or a moment after the script ends.
    long frameLimit = options->frames >= 0 ? options->frames : (options->headless && !script ? 600 : -1);
    double scriptDoneAt = -1;
    std::optional<PlayerBot> bot;
    StallWatch watch(BotReport::kStallSeconds);
    BotReport report;
    if (options->bot) bot.emplace(seedValue);

    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    FramePacer pacer;
    for (long frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
        const bool hadInput = Renderer::PollEvents();
        const uint64_t drawnBefore = Renderer::DrawnFrames();
        double dt = 1.0 / 60;
        if (!options->headless) {
            // Game time follows the clock; a stall (a dragged window, a debugger) is not replayed.
            auto t = clock::now();
            dt = std::min(kLongestStep, std::chrono::duration<double>(t - last).count());
            last = t;
        }
        if (script) {
            script->Run(Time::time, hooks);
            if (script->Finished() && scriptDoneAt < 0) scriptDoneAt = Time::time;
        }
        if (bot) bot->Update(Time::time);
        if (Clock::IsFake()) Clock::Advance(dt);
        World::Frame(dt, dt);
        starting.reset();
        if (bot) report.AfterFrame(*bot, watch, Time::time);
        if (PlayerPrefs::LockLost() || PlayerPrefs::WritesFailing() || PlayerPrefs::StoreGone()) {
            // Playing on would save nothing: stop the way a start on a locked store stops.
            const char* advice =
                PlayerPrefs::StoreGone() ? "; the progress saved until then is in the folder that was moved, if it "
                                           "was moved: put it back and start the game again"
                : PlayerPrefs::LockLost() ? "; close it and start the game again. Your progress up to the last save is "
                                            "kept"
                                          : "; free some space on the disk or make the folder writable, then start the "
                                            "game again. Your progress up to the last save is kept";
            ReportPlayStopped(PlayerPrefs::OpenError() + advice, !options->headless);
            return 1;
        }
        if (Application::QuitRequested()) break;
        if (options->headless && options->frames < 0 && scriptDoneAt >= 0 && Time::time - scriptDoneAt > 2) break;
        if (!options->headless && Application::targetFrameRate > 0) {
            // An unchanged screen rests until input or the next timed wait instead of ticking.
            const bool busy = hadInput || Renderer::DrawnFrames() != drawnBefore || Http::Pending() > 0 || bot ||
                              (script && !script->Finished());
            bool waitForInput = false;
            const double rest =
                pacer.RestAfter(busy, World::SecondsToNextDue(), Application::targetFrameRate, waitForInput);
            auto next = last + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(rest));
            if (waitForInput) Renderer::WaitEvents(std::chrono::duration<double>(next - clock::now()).count());
            else std::this_thread::sleep_until(next);
        }
    }
    starting.reset();
    if (!options->screenshot.empty()) shotsSaved &= screenshot(options->headless, options->screenshot);
    if (!options->screenshot.empty() && !options->headless) Renderer::Render();
    if (bot)
        std::cout << "bot: " << Format::TwoDecimals(float(Time::time)) << " s played, " << bot->Drags() << " drags; "
                  << watch.Describe() << "\n";
    // A request on its way (a redemption's notice, say) gets a moment to arrive before the end,
    // and what its answer stores is part of the run's end: frames that take no time let the
    // sequences waiting on it go on.
    for (auto until = clock::now() + std::chrono::seconds(3); Http::Pending() > 0 && clock::now() < until;) {
        World::Frame(0, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    World::Frame(0, 0);
    if (options->dumpPrefs) dumpPrefs();
    Http::CancelAll();
    World::Reset();
    Audio::Close();
    Haptics::Close();
    TextLayout::Shutdown();
    if (!options->headless) // what an idle window costs comes down to this (headless draws only screenshots)
        Log::Info("Renderer drew " + std::to_string(Renderer::DrawnFrames()) + " frames, " +
                  std::to_string(Renderer::PartlyDrawnFrames()) + " of them only where they changed");
    Renderer::Close();
    Renderer::Shutdown();
    PlayerPrefs::Close();
    return shotsSaved ? 0 : 1;
}

// A file system fault not foreseen ends with a message, not an abort.
int guardedRun(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        ReportStartFailure(e.what(), false);
        return 1;
    }
}

} // namespace

#if defined(__ANDROID__)
// SDL's activity loads libmain.so and starts the program by this name.
extern "C" __attribute__((visibility("default"))) int SDL_main(int argc, char* argv[]) { return guardedRun(argc, argv); }
#else
int main(int argc, char** argv) { return guardedRun(argc, argv); }
#endif
