#include "app/SimulationCharts.h"

#include "app/Chart.h"
#include "app/SimulationSummary.h"
#include "Ppc/file/PpcProperties.h"
#include "engine/PngFile.h"

#include <algorithm>
#include <cmath>
#include <map>

using engine::Color;

namespace {
constexpr int kWidth = 1100, kHeight = 560;
constexpr int kMaxBars = 100;

// Means per stage over the players, in bins of whole stages that widen as the stages go on, so
// that on the log axis every bar has about the same room: one stage a bar at first, hundreds
// at the end.
struct Bins {
    std::vector<int> first; // the first stage of each bin, and one past the last stage at the end
    std::vector<int> samples;
    int count = 0;
    Bins(const std::vector<StageRecord>& records) {
        int last = 1;
        for (const StageRecord& r : records) last = std::max(last, r.stage);
        const double grow = std::pow(double(last), 1.0 / kMaxBars);
        for (double edge = 1; int(edge) <= last; edge = std::max(edge * grow, std::floor(edge) + 1))
            if (first.empty() || int(edge) != first.back()) first.push_back(int(edge));
        first.push_back(last + 1);
        count = int(first.size()) - 1;
        samples.assign(count, 0);
        for (const StageRecord& r : records) ++samples[index(r)];
    }
    int index(const StageRecord& r) const {
        return std::clamp(int(std::upper_bound(first.begin(), first.end(), r.stage) - first.begin()) - 1, 0, count - 1);
    }
    double x0(int bin) const { return first[size_t(bin)] - 0.5; }
    double x1(int bin) const { return first[size_t(bin) + 1] - 0.5; }
    double gap(int bin) const { return (x1(bin) - x0(bin)) * 0.1; }
    bool Log() const { return first.back() > 60; }
};

// The balance on a scale where the cash tiers ($200 to $600) are read: up to $1,000, a balance
// above it drawn along the top edge (the title says so).
constexpr double kBalanceTop = 1000;

bool cashBalance(const std::vector<StageRecord>& records, const std::string& path) {
    std::map<int, std::vector<Chart::Point>> byPlayer;
    for (const StageRecord& r : records) {
        auto& line = byPlayer[r.player];
        line.push_back({double(line.size() + 1), r.cashBalance});
    }
    size_t longest = 0;
    double top = 700;
    for (auto& [p, line] : byPlayer) {
        longest = std::max(longest, line.size());
        for (auto& pt : line) top = std::max(top, pt.y);
    }
    std::vector<Chart::Point> median;
    for (size_t i = 0; i < longest; ++i) {
        std::vector<double> at;
        for (auto& [p, line] : byPlayer)
            if (i < line.size()) at.push_back(line[i].y);
        median.push_back({double(i + 1), Percentile(at, 0.5)});
    }
    const bool pinned = top > kBalanceTop;
    top = std::min(top, kBalanceTop);
    auto pin = [&](std::vector<Chart::Point> line) {
        for (auto& pt : line) pt.y = std::min(pt.y, top);
        return line;
    };
    const bool log = longest > 60;
    Chart chart(kWidth, kHeight, pinned ? "Cash balance by stage (above $1000 drawn at the top edge)" : "Cash balance by stage",
                log ? "stages played (log scale)" : "stages played", "cash ($)");
    chart.SetLogX(log);
    chart.SetRange(log ? 1 : 0, double(std::max<size_t>(longest, 2)), 0, top);
    int k = 0;
    for (auto& [p, line] : byPlayer) chart.Line(pin(line), SeriesColor(k++, 0.45f), 1.5f);
    PpcProperties offer;
    offer.createExchangeNew();
    for (const ExchangeNew& tier : offer.exchangeNews)
        chart.Line({{log ? 1.0 : 0.0, tier.dollor}, {double(longest), tier.dollor}}, {0.84f, 0.15f, 0.16f, 0.45f}, 1.5f);
    chart.Line(pin(median), {0.1f, 0.1f, 0.12f, 1}, 4);
    chart.AddLegend("each player", SeriesColor(0));
    chart.AddLegend("median", {0.1f, 0.1f, 0.12f, 1});
    chart.AddLegend("cash tiers $200 to $600", {0.84f, 0.15f, 0.16f, 1});
    return chart.Save(path);
}

// Stacked bars of the mean payout per stage by source, cash above and coins below.
bool payoutsBySource(const std::vector<StageRecord>& records, const std::string& path) {
    Bins bins(records);
    std::vector<std::vector<double>> cash(bins.count, std::vector<double>(StageRecord::kSources)),
        coins(bins.count, std::vector<double>(StageRecord::kSources));
    std::vector<bool> cashUsed(StageRecord::kSources), coinsUsed(StageRecord::kSources);
    for (const StageRecord& r : records) {
        int b = bins.index(r);
        for (int s = 0; s < StageRecord::kSources; ++s) {
            cash[b][s] += r.cash[s] / bins.samples[b];
            coins[b][s] += double(r.coins[s]) / bins.samples[b];
            cashUsed[s] = cashUsed[s] || r.cash[s] != 0;
            coinsUsed[s] = coinsUsed[s] || r.coins[s] != 0;
        }
    }
    auto panel = [&](const std::vector<std::vector<double>>& values, const std::vector<bool>& used,
                     const std::string& title, const std::string& unit) {
        double top = 0;
        for (auto& row : values) {
            double sum = 0;
            for (double v : row) sum += v;
            top = std::max(top, sum);
        }
        Chart chart(kWidth, kHeight, title, bins.Log() ? "stage (log scale)" : "stage", unit);
        chart.SetLogX(bins.Log());
        chart.SetRange(0.5, bins.x1(bins.count - 1), 0, top * 1.05);
        for (int b = 0; b < bins.count; ++b) {
            double base = 0;
            for (int s = 0; s < StageRecord::kSources; ++s) {
                if (values[b][s] <= 0) continue;
                chart.Bar(bins.x0(b) + bins.gap(b), bins.x1(b) - bins.gap(b), base, base + values[b][s], SeriesColor(s));
                base += values[b][s];
            }
        }
        for (int s = 0; s < StageRecord::kSources; ++s)
            if (used[s]) chart.AddLegend(SourceLabel(s), SeriesColor(s));
        return chart;
    };
    Chart top = panel(cash, cashUsed, "Cash paid per stage, by source (mean over players)", "cash ($)");
    Chart bottom = panel(coins, coinsUsed, "Coins paid per stage, by source (mean over players)", "coins");
    engine::Bitmap both(kWidth, 2 * kHeight);
    both.Draw(top.Draw(), 0, 0);
    both.Draw(bottom.Draw(), 0, kHeight);
    return engine::PngFile::Save(both, path);
}

bool videosPerStage(const std::vector<StageRecord>& records, const std::string& path) {
    Bins bins(records);
    std::vector<double> asked(bins.count), watched(bins.count);
    for (const StageRecord& r : records) {
        int b = bins.index(r);
        asked[b] += double(r.videosAsked) / bins.samples[b];
        watched[b] += double(r.videosWatched) / bins.samples[b];
    }
    double top = 1;
    for (double v : asked) top = std::max(top, v);
    Chart chart(kWidth, kHeight, "Rewarded videos per stage (mean over players)", bins.Log() ? "stage (log scale)" : "stage",
                "videos");
    chart.SetLogX(bins.Log());
    chart.SetRange(0.5, bins.x1(bins.count - 1), 0, top * 1.05);
    const Color askedColor{0.62f, 0.78f, 0.9f, 1}, watchedColor = SeriesColor(0);
    for (int b = 0; b < bins.count; ++b) {
        chart.Bar(bins.x0(b) + bins.gap(b), bins.x1(b) - bins.gap(b), 0, asked[b], askedColor);
        chart.Bar(bins.x0(b) + bins.gap(b), bins.x1(b) - bins.gap(b), 0, watched[b], watchedColor);
    }
    chart.AddLegend("asked for", askedColor);
    chart.AddLegend("watched", watchedColor);
    return chart.Save(path);
}
} // namespace

bool DrawSimulationCharts(const std::vector<StageRecord>& records, const std::string& folder, std::string& error) {
    if (records.empty()) {
        error = "no stages to draw";
        return false;
    }
    bool ok = cashBalance(records, folder + "/" + kChartFiles[0]) &&
              payoutsBySource(records, folder + "/" + kChartFiles[1]) &&
              videosPerStage(records, folder + "/" + kChartFiles[2]);
    if (!ok) error = "cannot write the charts in \"" + folder + "\" (see the log)";
    return ok;
}
