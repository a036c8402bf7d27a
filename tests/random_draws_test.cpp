// Seeded draws of cash amounts give the same cents on every processor. The cases are draws whose
// product and sum, each rounded to a float, land beside a half cent: a fused multiply-add (ARM's
// default where contraction is allowed) rounds once and moves the cent.
#include "engine/Format.h"
#include "engine/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(RandomDraws, CashDrawsRoundToTheSameCentsOnEveryProcessor) {
    struct Case {
        uint64_t seed;
        int draw; // the first is 1
        float min, max;
        float raw;   // min + (max - min) * Value(), each step rounded to a float
        float cents; // 2.13, 4.14, 0.12 and 0.35 when fused
    } cases[] = {
        {39911, 3, 0.5f, 6.0f, 2.13500023f, 2.14f},  // a treasure box's cash
        {26156, 20, 0.5f, 6.0f, 4.14500046f, 4.15f},
        {743, 15, 0.01f, 0.5f, 0.125000015f, 0.13f}, // a star's cash
        {65843, 3, 0.01f, 0.5f, 0.344999999f, 0.34f},
    };
    for (const Case& c : cases) {
        engine::Random::Seed(c.seed);
        float drawn = 0;
        for (int i = 0; i < c.draw; ++i) drawn = engine::Random::Range(c.min, c.max);
        EXPECT_EQ(drawn, c.raw) << "seed " << c.seed;
        EXPECT_EQ(engine::Format::RoundToCents(drawn), c.cents) << "seed " << c.seed;
    }
}

} // namespace
