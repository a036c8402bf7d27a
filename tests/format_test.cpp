// Number texts: cents rounding of a float's exact value and the shortest float text.
#include "engine/Format.h"

#include <gtest/gtest.h>

#include <cstring>

using engine::Format::RoundToCents;
using engine::Format::Shortest;
using engine::Format::TwoDecimals;

TEST(Format, TwoDecimalsRoundsTheExactValueHalvesAwayFromZero) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.125f, "0.13"},   // an exact half goes up, where printf("%.2f") gives 0.12
        {-0.125f, "-0.13"},
        {0.375f, "0.38"},
        {1.234f, "1.23"},
        {1.236f, "1.24"},
        {1.232f, "1.23"},
        {1.005f, "1.00"},   // the float is 1.00499999…: below the half
        {2.675f, "2.67"},
        {9.995f, "9.99"},   // 9.99499988…
        {9.996f, "10.00"},
        {-0.001f, "0.00"},  // no negative zero
        {0.0f, "0.00"},
        {295500.0f, "295500.00"},
        {-0.2f, "-0.20"},
    };
    for (auto& c : cases) EXPECT_EQ(TwoDecimals(c.value), c.text) << c.value;
}

TEST(Format, RoundToCentsIsTheNearestFloatOfTheText) {
    EXPECT_EQ(RoundToCents(1.234f), 1.23f);
    EXPECT_EQ(RoundToCents(0.125f), 0.13f);
    // The input is the float right next to -0.2f, so the exact comparison shows that rounding
    // lands on the nearest float itself.
    EXPECT_EQ(RoundToCents(-0.20000002f), -0.2f);
}

TEST(Format, ShortestReadsBackAsTheSameFloat) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{0.5f, "0.5"},   {12.0f, "12"},      {3.25f, "3.25"},        {1.232f, "1.232"},
                 {-0.5f, "-0.5"}, {1024.0f, "1024"},  {295500.0f, "295500"}, {0.0f, "0"},
                 {-0.0f, "0"},    {1e-7f, "1E-07"},   {0.3f, "0.3"},          {15.0f, "15"}};
    for (auto& c : cases) EXPECT_EQ(Shortest(c.value), c.text);
    for (float v : {0.1f + 0.2f, 1.0f / 3, 123456.78f, -7.0001f}) {
        float back = std::strtof(Shortest(v).c_str(), nullptr);
        // Compares bits, which is stricter than ==. Negative zero is left out of this loop because
        // its text is "0" and would lose the sign.
        EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << Shortest(v);
    }
}
