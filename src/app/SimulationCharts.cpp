/*
 * Turns the stages played by simulated players into PNG charts. Players are added one at a time,
 * each adding to shared totals per stage and to a count of balances per step of play; drawing then
 * reads those totals without changing them, so every player has to be added before it. The payout
 * and video charts group stages through Bins, which also fixes their bar edges and axis type. A
 * separate entry point draws the comparison of two runs straight from its tables and uses none of
 * those totals.
 */
#include "app/SimulationCharts.h"

#include "app/Chart.h"
#include "app/SimulationCompare.h"
#include "app/SimulationSummary.h"
#include "Ppc/file/PpcProperties.h"
#include "engine/PngFile.h"

#include <algorithm>
#include <cmath>
#include <map>

using engine::Color;

namespace {
constexpr int kWidth = 1100, kHeight = 560;
// The number of equal growth steps between stage 1 and the last stage. Short runs get fewer bars,
// since a bin is at least one whole stage wide.
constexpr int kMaxBars = 100;

// Means per stage over the players, in bins of whole stages that widen as the stages go on, so
// that on the log axis every bar has about the same room: one stage a bar at first, hundreds
// at the end.
struct Bins {
    // Has count + 1 entries, so bin b covers the stages from first[b] up to but not including
    // first[b + 1].
    std::vector<int> first; // the first stage of each bin, and one past the last stage at the end
    // Stage records that fell in each bin, added up over players; the divisor that turns a bin's
    // sums into means.
    std::vector<int> samples;
    int count = 0;
    template <typename Stages>
    explicit Bins(const Stages& stages) {
        // The map is ordered by stage, so its last key is the highest stage. With no stages this
        // still gives one bin, for stage 1.
        int last = stages.empty() ? 1 : std::max(1, stages.rbegin()->first);
        const double grow = std::pow(double(last), 1.0 / kMaxBars);
        // Each edge moves on by the growth factor or to the next whole stage, whichever is
        // further, so no bin is empty. With last = 1000 the factor is about 1.07: stages up to 18
        // get a bin each, and the next bin holds 19 and 20.
        for (double edge = 1; int(edge) <= last; edge = std::max(edge * grow, std::floor(edge) + 1))
            if (first.empty() || int(edge) != first.back()) first.push_back(int(edge));
        first.push_back(last + 1);
        // Must be set before the samples are added up, because index() clamps to it.
        count = int(first.size()) - 1;
        samples.assign(size_t(count), 0);
        for (auto& [stage, s] : stages) samples[size_t(index(stage))] += s.samples;
    }
    int index(int stage) const {
        // The first edge beyond the stage, less one, is the bin holding it: with first = {1, 2, 3,
        // 4}, stage 2 finds the edge 3 at position 2 and gives bin 1. The clamp puts a stage
        // outside the range into the nearest end bin.
        return std::clamp(int(std::upper_bound(first.begin(), first.end(), stage) - first.begin()) - 1, 0, count - 1);
    }
    // Half a stage to the left, so the bar of a single stage is centred on its number: stage 1
    // spans 0.5 to 1.5, which also keeps a log axis above zero.
    double x0(int bin) const { return first[size_t(bin)] - 0.5; }
    double x1(int bin) const { return first[size_t(bin) + 1] - 0.5; }
    double gap(int bin) const { return (x1(bin) - x0(bin)) * 0.1; }
    bool Log() const { return first.back() > 60; }
};

} // namespace

// Takes all the rows of one player, in order of play. Balances are kept by position in the rows,
// while payouts and videos are kept by the stage number in the row, so a stage recorded twice
// counts as two samples.
void SimulationCharts::AddPlayer(const std::vector<StageRecord>& rows) {
    std::vector<std::pair<double, double>> line;
    for (size_t i = 0; i < rows.size(); ++i) {
        const StageRecord& r = rows[i];
        if (balances_.size() <= i) balances_.emplace_back(size_t(kBalanceTop) + 2, 0);
        // One bucket per whole dollar from 0 to kBalanceTop, and a last one for everything above.
        // 37.80 goes to bucket 37, and a negative balance to bucket 0.
        ++balances_[i][size_t(std::clamp(std::floor(r.cashBalance), 0.0, double(kBalanceTop) + 1))];
        highest_ = std::max(highest_, r.cashBalance);
        if (int(lines_.size()) < kPlayerLines) line.emplace_back(double(i + 1), r.cashBalance);
        Stage& s = stages_[r.stage];
        for (int k = 0; k < StageRecord::kSources; ++k) {
            s.cash[size_t(k)] += r.cash[size_t(k)];
            s.coins[size_t(k)] += double(r.coins[size_t(k)]);
        }
        s.asked += r.videosAsked;
        s.watched += r.videosWatched;
        ++s.samples;
    }
    // The same test as in the loop; lines_ must not grow before this point, or the two could
    // disagree.
    if (int(lines_.size()) < kPlayerLines) lines_.push_back(std::move(line));
}

namespace {

// The balance on a scale where the cash tiers ($200 to $600) are read: up to $1,000, a balance
// above it drawn along the top edge (the title says so).
bool cashBalance(const std::vector<std::vector<std::pair<double, double>>>& lines, const std::vector<std::vector<int>>& balances,
                 double highest, const std::string& path) {
    const size_t longest = balances.size();
    const bool pinned = highest > SimulationCharts::kBalanceTop;
    // At least 700, so that the tier lines fit even when nobody gets near them: a highest balance
    // of 350 gives 700, 820 gives 820, and 1500 gives kBalanceTop.
    const double top = std::clamp(highest, 700.0, double(SimulationCharts::kBalanceTop));
    auto pin = [&](const std::vector<std::pair<double, double>>& line) {
        std::vector<Chart::Point> out;
        for (auto& [x, y] : line) out.push_back({x, std::min(y, top)});
        return out;
    };
    // The median to the dollar, from how many players stood at each whole dollar.
    std::vector<std::pair<double, double>> median;
    // Walks up the dollar buckets until half the players are counted. Balances of 10, 20, 30 and
    // 40 stop at 20, where 2 * 2 >= 4, and are drawn at 20.5, the middle of that dollar. Players
    // who stopped earlier are not in n, so the later part rests on those still playing.
    for (size_t i = 0; i < longest; ++i) {
        long n = 0, seen = 0;
        for (int c : balances[i]) n += c;
        for (size_t d = 0; d < balances[i].size(); ++d)
            if ((seen += balances[i][d]) * 2 >= n) {
                median.emplace_back(double(i + 1), double(d) + 0.5);
                break;
            }
    }
    const bool log = longest > 60;
    Chart chart(kWidth, kHeight, pinned ? "Cash balance by stage (above $1000 drawn at the top edge)" : "Cash balance by stage",
                log ? "stages played (log scale)" : "stages played", "cash ($)");
    chart.SetLogX(log);
    // A log axis cannot start at 0, so it starts at 1. The far end is at least 2, which leaves
    // room on the axis after a single stage.
    chart.SetRange(log ? 1 : 0, double(std::max<size_t>(longest, 2)), 0, top);
    int k = 0;
    for (auto& line : lines) chart.Line(pin(line), SeriesColor(k++, 0.45f), 1.5f);
    PpcProperties offer;
    // Fills exchangeNews, which the loop below reads. The legend's amounts are fixed text and have
    // to be kept in step with these tiers by hand.
    offer.createExchangeNew();
    for (const ExchangeNew& tier : offer.exchangeNews)
        chart.Line({{log ? 1.0 : 0.0, tier.dollor}, {double(longest), tier.dollor}}, {0.84f, 0.15f, 0.16f, 0.45f}, 1.5f);
    chart.Line(pin(median), {0.1f, 0.1f, 0.12f, 1}, 4);
    chart.AddLegend(lines.size() < size_t(SimulationCharts::kPlayerLines) ? "each player" : "the first 100 players", SeriesColor(0));
    chart.AddLegend("median", {0.1f, 0.1f, 0.12f, 1});
    chart.AddLegend("cash tiers $200 to $600", {0.84f, 0.15f, 0.16f, 1});
    return chart.Save(path);
}

// Stacked bars of the mean payout per stage by source, cash above and coins below.
template <typename Stages>
bool payoutsBySource(const Stages& stages, const std::string& path) {
    Bins bins(stages);
    std::vector<std::vector<double>> cash(size_t(bins.count), std::vector<double>(StageRecord::kSources)),
        coins(size_t(bins.count), std::vector<double>(StageRecord::kSources));
    std::vector<bool> cashUsed(StageRecord::kSources), coinsUsed(StageRecord::kSources);
    for (auto& [stage, st] : stages) {
        const size_t b = size_t(bins.index(stage));
        for (size_t s = 0; s < size_t(StageRecord::kSources); ++s) {
            // Divides each stage's sum by the samples of the whole bin, so stages weigh by how
            // often they were played. Sums of 6 from 3 samples and 2 from 1 sample give 6/4 + 2/4
            // = 2 per stage played.
            cash[b][s] += st.cash[s] / bins.samples[b];
            coins[b][s] += st.coins[s] / bins.samples[b];
            cashUsed[s] = cashUsed[s] || st.cash[s] != 0;
            coinsUsed[s] = coinsUsed[s] || st.coins[s] != 0;
        }
    }
    // Draws one panel in two passes: the tallest stack sets the scale, then each source's bar
    // starts where the previous one ended. A source keeps its colour in both panels, and those
    // that never paid are left out of the legend.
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
                if (values[size_t(b)][size_t(s)] <= 0) continue;
                chart.Bar(bins.x0(b) + bins.gap(b), bins.x1(b) - bins.gap(b), base, base + values[size_t(b)][size_t(s)], SeriesColor(s));
                base += values[size_t(b)][size_t(s)];
            }
        }
        for (int s = 0; s < StageRecord::kSources; ++s)
            if (used[size_t(s)]) chart.AddLegend(SourceLabel(s), SeriesColor(s));
        return chart;
    };
    Chart top = panel(cash, cashUsed, "Cash paid per stage, by source (mean over players)", "cash ($)");
    Chart bottom = panel(coins, coinsUsed, "Coins paid per stage, by source (mean over players)", "coins");
    engine::Bitmap both(kWidth, 2 * kHeight);
    both.Draw(top.Draw(), 0, 0);
    both.Draw(bottom.Draw(), 0, kHeight);
    return engine::PngFile::Save(both, path);
}

// The watched bar has the same edges as the asked bar and also starts at zero, so the pale part
// left showing is the videos asked for but not watched. The scale comes from the asked means alone
// and relies on watched not exceeding them.
template <typename Stages>
bool videosPerStage(const Stages& stages, const std::string& path) {
    Bins bins(stages);
    std::vector<double> asked(size_t(bins.count)), watched(size_t(bins.count));
    for (auto& [stage, st] : stages) {
        const size_t b = size_t(bins.index(stage));
        asked[b] += st.asked / bins.samples[b];
        watched[b] += st.watched / bins.samples[b];
    }
    // Starts at 1 so the axis has a height even when no video was asked for.
    double top = 1;
    for (double v : asked) top = std::max(top, v);
    Chart chart(kWidth, kHeight, "Rewarded videos per stage (mean over players)", bins.Log() ? "stage (log scale)" : "stage",
                "videos");
    chart.SetLogX(bins.Log());
    chart.SetRange(0.5, bins.x1(bins.count - 1), 0, top * 1.05);
    const Color askedColor{0.62f, 0.78f, 0.9f, 1}, watchedColor = SeriesColor(0);
    for (int b = 0; b < bins.count; ++b) {
        chart.Bar(bins.x0(b) + bins.gap(b), bins.x1(b) - bins.gap(b), 0, asked[size_t(b)], askedColor);
        chart.Bar(bins.x0(b) + bins.gap(b), bins.x1(b) - bins.gap(b), 0, watched[size_t(b)], watchedColor);
    }
    chart.AddLegend("asked for", askedColor);
    chart.AddLegend("watched", watchedColor);
    return chart.Save(path);
}
} // namespace

// Stops at the first chart that fails; those saved before it stay in the folder. The positions in
// kChartFiles tie each file name to its chart.
bool SimulationCharts::Draw(const std::string& folder, std::string& error) const {
    if (stages_.empty()) {
        error = "no stages to draw";
        return false;
    }
    bool ok = cashBalance(lines_, balances_, highest_, folder + "/" + kChartFiles[0]) &&
              payoutsBySource(stages_, folder + "/" + kChartFiles[1]) && videosPerStage(stages_, folder + "/" + kChartFiles[2]);
    if (!ok) error = "cannot write the charts in \"" + folder + "\" (see the log)";
    return ok;
}

// Expects each player's records to stand together and in order of play: a change of player number
// ends a player, so interleaved records would count as several short ones. The last player has no
// change after it and is added after the loop.
bool DrawSimulationCharts(const std::vector<StageRecord>& records, const std::string& folder, std::string& error) {
    SimulationCharts charts;
    std::vector<StageRecord> player;
    for (const StageRecord& r : records) {
        if (!player.empty() && player.back().player != r.player) {
            charts.AddPlayer(player);
            player.clear();
        }
        player.push_back(r);
    }
    if (!player.empty()) charts.AddPlayer(player);
    return charts.Draw(folder, error);
}

// Returns true without writing a file when either table is absent or both are empty, so success
// does not mean the image exists.
bool DrawCompareChart(const SimulationCompare& compare, const std::string& folder, std::string& error) {
    const SimulationCompare::Table *bySource = nullptr, *byDay = nullptr;
    for (const auto& t : compare.tables) {
        if (t.title == "cash by source") bySource = &t;
        if (t.title == "cash by day") byDay = &t;
    }
    if (!bySource || !byDay || (bySource->rows.empty() && byDay->rows.empty())) return true; // nothing paid cash
    // Both start at 0, so the zero line is always in range, and both panels share them so that
    // their bars can be compared by height.
    double low = 0, high = 0;
    for (const auto* t : {bySource, byDay})
        for (const auto& r : t->rows) low = std::min(low, r.Change() - r.band), high = std::max(high, r.Change() + r.band);
    // Keeps the span above zero for the logarithm below.
    if (high - low < 1) high = low + 1;
    // Outward to whole steps, so the ticks fall on round amounts.
    double unit = std::pow(10.0, std::floor(std::log10(high - low)));
    // Halves the step when the span holds fewer than three: from -7 to 18 the span is 25, the step
    // drops from 10 to 5, and the axis runs from -10 to 20.
    if ((high - low) / unit < 3) unit /= 2;
    low = std::floor(low / unit) * unit;
    high = std::ceil(high / unit) * unit;
    auto panel = [&](const SimulationCompare::Table& t, const std::string& title, const std::string& xLabel, bool bySourceColour) {
        Chart chart(kWidth, kHeight, title, xLabel, "change ($ a player)");
        chart.SetRange(0.5, double(t.rows.size()) + 0.5, low, high);
        for (size_t i = 0; i < t.rows.size(); ++i) {
            const auto& r = t.rows[i];
            const double x = double(i + 1);
            // By source, the colour follows the row's position in the table; by day, it tells
            // changes above the noise from the pale ones within it.
            const Color colour = bySourceColour ? SeriesColor(int(i)) : (r.AboveNoise() ? SeriesColor(0) : Color{0.62f, 0.78f, 0.9f, 1});
            // Runs between zero and the change whichever is larger, so a loss hangs below the zero
            // line.
            chart.Bar(x - 0.35, x + 0.35, std::min(0.0, r.Change()), std::max(0.0, r.Change()), colour);
            chart.Line({{x, r.Change() - r.band}, {x, r.Change() + r.band}}, {0.1f, 0.1f, 0.12f, 1}, 2);
            if (bySourceColour) chart.AddLegend(r.what, colour);
        }
        chart.Line({{0.5, 0}, {double(t.rows.size()) + 0.5, 0}}, {0.1f, 0.1f, 0.12f, 0.6f}, 1);
        return chart;
    };
    Chart top = panel(*bySource, "Change of a player's cash by source (the line: its noise band)", "source", true);
    Chart bottom = panel(*byDay, "Change of a player's cash by day (pale: within noise)", "day of play", false);
    engine::Bitmap both(kWidth, 2 * kHeight);
    both.Draw(top.Draw(), 0, 0);
    both.Draw(bottom.Draw(), 0, kHeight);
    if (engine::PngFile::Save(both, folder + "/" + kChartFiles[3])) return true;
    error = "cannot write \"" + folder + "/" + kChartFiles[3] + "\"";
    return false;
}
