// report.html opened in a real browser (headless Chromium): the page loads from the file alone
// and every chart in it is decoded to a picture of its full size.
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

using testing_support::RunCommand;
using testing_support::TempDir;

namespace {

std::string browser() {
    for (const char* name : {"chromium", "chromium-browser"}) {
        std::string out;
        if (RunCommand(std::string("command -v ") + name + " 2>/dev/null", out) == 0 && !out.empty())
            return out.substr(0, out.find('\n'));
    }
    return "";
}

TEST(SimulationReport, OpensInAHeadlessBrowserWithItsChartsDrawn) {
    const std::string chromium = browser();
    if (chromium.empty()) GTEST_SKIP() << "no chromium (scripts/deps.sh installs it)";
    TempDir dir;
    std::string out;
    ASSERT_EQ(RunCommand(std::string(HEXMERGE_BINARY) + " simulate --stages 12 --players 2 --seed 4 --out " + dir.file("run") + " 2>&1",
                         out),
              0)
        << out;
    // Moved away from the charts' files: the page must need nothing beside it.
    ASSERT_EQ(RunCommand("mv " + dir.file("run/report.html") + " " + dir.file("report.html") + " && rm -r " + dir.file("run"), out), 0);
    // The sandbox cannot run as root; anyone else keeps it.
    const std::string sandbox = geteuid() == 0 ? " --no-sandbox" : "";
    std::string dom;
    ASSERT_EQ(RunCommand(chromium + " --headless" + sandbox + " --disable-gpu --user-data-dir=" + dir.file("profile") +
                             " --dump-dom file://" + dir.file("report.html") + " 2>/dev/null",
                         dom),
              0);
    EXPECT_NE(dom.find("<h1>hexmerge simulate, seed 4</h1>"), std::string::npos) << dom.substr(0, 2000);
    EXPECT_NE(dom.find("cash-out"), std::string::npos);
    // Each chart marks its canvas data-drawn="<width>x<height>" once drawn. Searched by hand:
    // GCC 12 warns inside std::regex in the sanitizer build.
    const std::string mark = "data-drawn=\"";
    auto digits = [](const std::string& t) {
        return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    int charts = 0;
    for (size_t at = dom.find(mark); at != std::string::npos; at = dom.find(mark, at + 1)) {
        size_t from = at + mark.size(), x = dom.find('x', from), end = dom.find('"', from);
        if (x == std::string::npos || end == std::string::npos || x > end) continue;
        std::string width = dom.substr(from, x - from), height = dom.substr(x + 1, end - x - 1);
        if (!digits(width) || !digits(height)) continue;
        ++charts;
        EXPECT_EQ(width, "1100") << "decoded at its full width";
    }
    EXPECT_EQ(charts, 3) << dom.substr(0, 3000);
}

} // namespace
