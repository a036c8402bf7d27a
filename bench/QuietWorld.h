#pragma once
#include "engine/Application.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Settings.h"
#include "engine/World.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

// A fresh world over the data folder `dir`: no log on the terminal, no network, a fixed clock
// and seed, the store open, so that runs of a benchmark draw the same boards.
inline void QuietWorld(const std::string& dir) {
    engine::World::Reset();
    engine::Log::SetStderr(false);
    engine::Settings::Set("network", "off");
    engine::Application::SetPersistentDataPath(dir);
    engine::Clock::Set(engine::DateTime::FromCivil(2026, 3, 1, 12));
    engine::Random::Seed(99);
    engine::PlayerPrefs::Open(dir + "/prefs.sqlite");
}

// Headless drawing at the output size HEXMERGE_BENCH_SIZE names ("1080x1920"; unset: the design size).
inline engine::Renderer::Options HeadlessOutput() {
    engine::Renderer::Options options;
    options.headless = true;
    if (const char* size = std::getenv("HEXMERGE_BENCH_SIZE"))
        if (std::sscanf(size, "%dx%d", &options.surfaceWidth, &options.surfaceHeight) != 2)
            options.surfaceWidth = options.surfaceHeight = 0;
    return options;
}

} // namespace bench
