/*
 * Gives each test a fresh headless world with its own folder, preferences file and fixed clock.
 * SetUp wires input, physics and log capture into the engine; after that time moves only when the
 * test runs frames, and pointer events wait in a queue until then. The file and command helpers at
 * the end stand apart from the world.
 */
#include "support/TestWorld.h"

#include "support/ProcessState.h"

#include "engine/Application.h"
#include "engine/DateTime.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/UITree.h"
#include "engine/World.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace testing_support {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hexmerge-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy of the
    // pattern.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = buf.data();
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void WorldFixture::SetUp() {
    // The reset comes first because it would undo the settings made below.
    ResetProcessState();
    dir = std::make_unique<TempDir>();
    engine::Settings::Set("network", "on");
    engine::Application::SetPersistentDataPath(dir->path());
    engine::Application::SetTemporaryCachePath(dir->path() + "/cache");
    engine::Application::headless = true;
    engine::Clock::Set(engine::DateTime::FromCivil(2026, 3, 1, 12, 0, 0));
    engine::Random::Seed(kRandomSeed);
    engine::PlayerPrefs::Open(dir->file("prefs.sqlite"));
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    engine::World::SetInputUpdate([] {
        engine::Input::Update();
        engine::EventSystem::Update();
    });
    engine::World::SetPhysicsStep(engine::Physics2D::Simulate);
    logToken = engine::Log::Subscribe([this](engine::LogLevel level, const std::string& line) {
        logLines.push_back(line);
        if (level == engine::LogLevel::Error) errorLines.push_back(line);
    });
}

void WorldFixture::TearDown() {
    ResetProcessState(); // the log subscription and the preferences go with it
    // The folder goes last, after the reset has let go of the preferences file inside it.
    dir.reset();
}

void WorldFixture::Frames(int count, double dt) {
    for (int i = 0; i < count; ++i) {
        // The clock moves before the frame, so code run in the frame reads the new time.
        engine::Clock::Advance(dt);
        engine::World::Frame(dt, dt);
    }
}

void WorldFixture::Run(double seconds, double dt) {
    // Adding 0.5 rounds to the nearest frame count: 1 second at 0.3 gives int(3.83) = 3 frames. At
    // least one frame runs, even for zero seconds.
    int n = int(seconds / dt + 0.5);
    Frames(n < 1 ? 1 : n, dt);
}

void WorldFixture::PointerDown(engine::Vec2 p) { engine::Input::Queue(engine::Input::EventKind::PointerDown, p); }
void WorldFixture::PointerMove(engine::Vec2 p) { engine::Input::Queue(engine::Input::EventKind::PointerMove, p); }
void WorldFixture::PointerUp(engine::Vec2 p) { engine::Input::Queue(engine::Input::EventKind::PointerUp, p); }

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    // A file that cannot be opened yields an empty list, the same as an empty file.
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int RunCommand(const std::string& command, std::string& out) {
    out.clear();
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    // Gives -1 when the shell did not exit normally, as when popen fails.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace testing_support
