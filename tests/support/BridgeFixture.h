#pragma once
#include "support/PluginRecord.h"
#include "support/TestWorld.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace testing_support {

// A headless world with the plugin bridge in its start state: desktop plugin settings at
// their defaults, no listeners, empty client data, the cash switch off and not forced.
class BridgeFixture : public WorldFixture {
protected:
    void SetUp() override;

    std::vector<nlohmann::json> record() const { return ReadPluginRecord(dir->path()); }
    // A player who has already collected today's sign-in reward: the calendar does not open
    // by itself over what a test plays.
    static void SignedInToday();
};

} // namespace testing_support
