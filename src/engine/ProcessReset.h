#pragma once
#include <functional>

namespace engine {

// State that lives as long as the process (singletons, registrations, statics) says where it is
// defined how it goes back to what it was at program start, by one of these at namespace scope.
// ResetAll() runs them lowest order first: objects go before the stores they talk to on their
// way out. The tests run it around each test; their shuffled run finds a state left out.
class ProcessReset {
public:
    enum Order : int { kObjects = 0, kRegistrations = 100, kEngine = 200, kLog = 300, kStore = 400, kPuzzle = 500 };
    ProcessReset(int order, std::function<void()> reset);
    ProcessReset(const ProcessReset&) = delete;
    ProcessReset& operator=(const ProcessReset&) = delete;

    static void ResetAll();
};

} // namespace engine
