// A saved board with numbers outside their types is no board (and no undefined conversion).
#include "services/Savestate.h"

#include <gtest/gtest.h>

namespace {

// Feeds Savestate::FromJson small boards in which only the level and one tile's x vary. A state
// must come back exactly for the rows marked ok, and the others must leave an error text.
TEST(SavestateFaults, NumbersOutsideTheirTypesAreRefused) {
    // Both arguments go in as raw JSON text, so a row can hold 5222222222222222222222, which no
    // 64-bit integer could carry.
    auto board = [](const std::string& level, const std::string& x) {
        return "{\"maxReachedLevel\":" + level + ",\"score\":1,\"tiles\":[{\"Value\":2,\"Position\":{\"x\":" + x +
               ",\"y\":0,\"z\":0}}]}";
    };
    struct Case {
        std::string level, x;
        bool ok;
    } cases[] = {
        {"5", "1.5", true},       {"5.0", "1.5", true},     {"5222222222222222222222", "1", false},
        {"1e300", "1", false},    {"-3000000000", "1", false}, {"2.5", "1", false},
        {"5", "1e300", false},    {"5", "-1e39", false},    {"18446744073709551615", "1", false},
    };
    for (auto& c : cases) {
        std::string error;
        auto state = Savestate::FromJson(board(c.level, c.x), error);
        EXPECT_EQ(state.has_value(), c.ok) << c.level << " " << c.x;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
        }
    }
}

} // namespace
