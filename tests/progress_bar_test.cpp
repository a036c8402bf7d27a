// The simulator's progress when its output is a file or a pipe: plain lines, a message on a
// line of its own, the time taken and the time left.
#include "app/ProgressBar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string contents(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += char(c);
    return text;
}

TEST(ProgressBar, OffATerminalItWritesPlainLinesAndMessagesOfTheirOwn) {
    std::FILE* f = std::tmpfile();
    ASSERT_TRUE(f);
    {
        ProgressBar progress(10, f);
        progress.Set(4); // within the first ten seconds: no line yet
        progress.Message("player 2 stalled: stuck");
        progress.Set(10); // the end is always shown
        progress.Finish(); // and not twice
    }
    const std::string text = contents(f);
    std::fclose(f);
    EXPECT_EQ(text.find('\r'), std::string::npos) << text;
    EXPECT_EQ(text.find("\033["), std::string::npos) << "no terminal codes in a file";
    ASSERT_EQ(text.rfind("player 2 stalled: stuck\n10/10 stages, ", 0), 0u) << text;
    EXPECT_EQ(text.find('\n'), text.find("stuck") + 5);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    EXPECT_EQ(text.find(" left"), std::string::npos) << "nothing is left at the end: " << text;
}

TEST(ProgressBar, DurationsReadAsAPersonSaysThem) {
    const std::pair<double, const char*> cases[] = {
        {0, "0 s"}, {12.4, "12 s"}, {59.6, "1 min 00 s"}, {185, "3 min 05 s"}, {3720, "1 h 02 min"}, {-3, "0 s"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(ProgressBar::Duration(seconds), text) << seconds;
}

} // namespace
