#pragma once

namespace testing_support {

// Puts every process-wide object of the engine and the game back as a fresh process has
// it: the world, settings, preferences, clock, random source, log, input, the economy
// store, the reward configuration, the ads facade, the plugin bridge's statics, the
// board's statics, score and event channels. Test programs run many tests in one process,
// so each test starts and ends with this (fixtures in SetUp and TearDown, and the test
// program's main around every test).
void ResetProcessState();

// The seed every test starts the random source with.
constexpr unsigned kRandomSeed = 12345;

} // namespace testing_support
