/*
 * Turns the arguments of the simulate command into a checked set of options, and goes the other
 * way to build the command line of a worker process. Parsing reads flag by flag with range checks,
 * then tests the combinations once everything is known, and stops at the first problem with a
 * message and no options. The worker's command line uses the same flags, so the two directions
 * have to change together. Each player's seed is computed from the run's seed and the player's
 * index alone, so it can be worked out again anywhere.
 */
#include "app/SimulateOptions.h"

#include <limits>
#include <sstream>
#include <stdexcept>

namespace {
// Decides whether Parse takes the next argument as the value. A new flag with a value has to be
// added here as well as to the chain in Parse; otherwise "--flag 5" leaves its value empty and 5
// is read as an option of its own. Switches such as --keep stay out, so they don't swallow what
// follows them.
bool needsValue(const std::string& flag) {
    return flag == "--stages" || flag == "--days" || flag == "--pace" || flag == "--players" || flag == "--jobs" ||
           flag == "--seed" || flag == "--config" || flag == "--compare" || flag == "--out" || flag == "--worker" ||
           flag == "--folder" || flag == "--stage-seconds" || flag == "--redeem-share" ||
           flag == "--revenue-per-video" || flag == "--study" || flag == "--shards" || flag == "--shard";
}

// A whole number in [lo, hi], or an error naming the flag.
bool wholeNumber(const std::string& flag, const std::string& value, long long lo, long long hi, long long& out,
                 std::string& error) {
    // std::stoll throws both for text without a number and for one too large for long long; either
    // way control falls through to the shared message below.
    try {
        size_t used = 0;
        out = std::stoll(value, &used);
        // Comparing the characters used with the length refuses trailing text: "12x" uses 2 of 3.
        // The number has been stored by then, so callers may rely on it only when the result is
        // true.
        if (used == value.size() && out >= lo && out <= hi) return true;
    } catch (...) {
    }
    error = flag + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not \"" +
            value + "\"";
    return false;
}

// Works as wholeNumber does, for fractions. "nan" is refused because it fails both comparisons,
// and "inf" because it exceeds the upper bound. Parse hands in the option fields directly, which
// is harmless on failure since it then drops the whole object.
bool decimal(const std::string& flag, const std::string& value, double lo, double hi, double& out, std::string& error) {
    try {
        size_t used = 0;
        out = std::stod(value, &used);
        if (used == value.size() && out >= lo && out <= hi) return true;
    } catch (...) {
    }
    // A stream prints the bounds briefly, "0 to 1", where std::to_string would write six decimals.
    std::ostringstream range;
    range << flag << " needs a number from " << lo << " to " << hi << ", not \"" << value << "\"";
    error = range.str();
    return false;
}
} // namespace

// Expects the arguments after the word simulate, which would itself be refused as an unknown
// option. A flag given twice keeps its last value. The combination checks wait until after the
// loop so that the order of the flags doesn't matter.
std::optional<SimulateOptions> SimulateOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    SimulateOptions o;
    size_t first = 0;
    // The mode word counts only in first place; anywhere later it is refused as an unknown option.
    if (!args.empty() && (args[0] == "plan" || args[0] == "worker" || args[0] == "merge")) o.mode = args[first++];
    for (size_t i = first; i < args.size(); ++i) {
        std::string flag = args[i], value;
        // Splits at the first equals sign, so the value may contain others. "--out=" gives an
        // empty value, which the check after the loop catches.
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        } else if (needsValue(flag)) {
            if (i + 1 >= args.size()) {
                error = flag + " needs a value";
                return std::nullopt;
            }
            // Takes the argument as it stands, leading dashes included, so "--shard -1" reaches
            // the range check and gets its message.
            value = args[++i];
        }
        // Whole numbers are read in the wide type and narrowed only after their range check; the
        // upper bounds below fit an int.
        long long n = 0;
        if (flag == "--stages") {
            if (!wholeNumber(flag, value, 1, 1000000, n, error)) return std::nullopt;
            o.stages = int(n);
        } else if (flag == "--days") {
            if (!wholeNumber(flag, value, 1, 10000, n, error)) return std::nullopt;
            o.days = int(n);
        } else if (flag == "--pace") {
            if (!wholeNumber(flag, value, 1, 1000, n, error)) return std::nullopt;
            o.pace = int(n);
        } else if (flag == "--players") {
            if (!wholeNumber(flag, value, 1, 10000, n, error)) return std::nullopt;
            o.players = int(n);
        } else if (flag == "--jobs") {
            if (!wholeNumber(flag, value, 1, 1024, n, error)) return std::nullopt;
            o.jobs = int(n);
        } else if (flag == "--worker") {
            if (!wholeNumber(flag, value, 0, 10000, n, error)) return std::nullopt;
            o.worker = int(n);
        } else if (flag == "--seed") {
            // The reader works with signed numbers, so the largest seed accepted is that of long
            // long, not of uint64_t.
            if (!wholeNumber(flag, value, 0, std::numeric_limits<long long>::max(), n, error)) return std::nullopt;
            o.seed = uint64_t(n);
        } else if (flag == "--stage-seconds") {
            if (!decimal(flag, value, 1, 3600, o.stageSeconds, error)) return std::nullopt;
        } else if (flag == "--redeem-share") {
            if (!decimal(flag, value, 0, 1, o.redeemShare, error)) return std::nullopt;
        } else if (flag == "--revenue-per-video") {
            if (!decimal(flag, value, 0, 1000, o.revenuePerVideo, error)) return std::nullopt;
        } else if (flag == "--shards") {
            if (!wholeNumber(flag, value, 1, 100000, n, error)) return std::nullopt;
            o.shards = int(n);
        } else if (flag == "--shard") {
            // Shards count from 0, so the highest index is one below the largest number --shards
            // accepts.
            if (!wholeNumber(flag, value, 0, 99999, n, error)) return std::nullopt;
            o.shard = int(n);
        } else if (flag == "--study") o.study = value;
        else if (flag == "--config") o.config = value;
        else if (flag == "--compare") o.compare = value;
        else if (flag == "--out") o.out = value;
        else if (flag == "--folder") o.folder = value;
        else if (flag == "--no-charts") o.noCharts = true;
        else if (flag == "--keep") o.keep = true;
        else if (flag == "--strict") o.strict = true;
        else {
            error = "unknown simulate option \"" + flag + "\" (see simulate --help)";
            return std::nullopt;
        }
    }
    if (o.out.empty()) {
        error = "--out needs a folder";
        return std::nullopt;
    }
    // Applies only when days are planned. With the 15 hours named in the message, 54000 seconds, a
    // pace of 1000 at 60 seconds a stage needs 60000 and is refused as 16.7 hours; the message
    // then offers 900. Rounding that offer down keeps it within the day.
    if (o.days > 0 && o.pace * o.stageSeconds > kPlaySecondsADay) {
        // The clock would run into the next morning: days would overlap and their figures with them.
        std::ostringstream why;
        why.setf(std::ios::fixed);
        why.precision(1);
        why << "--pace " << o.pace << " at --stage-seconds " << o.stageSeconds << " is " << o.pace * o.stageSeconds / 3600
            << " hours of play a day, but a day's play starts at 09:00 and ends by midnight (15 hours): at most "
            << int(kPlaySecondsADay / o.stageSeconds) << " stages a day at that pace";
        error = why.str();
        return std::nullopt;
    }
    // The plan, worker and merge modes all work on a study folder, so none of them can start
    // without one.
    if (!o.mode.empty() && o.study.empty()) {
        error = "simulate " + o.mode + " needs --study FOLDER";
        return std::nullopt;
    }
    // A negative shard can only mean that the flag was not given, because the range check refuses
    // negative input.
    if (o.mode == "worker" && o.shard < 0) {
        error = "simulate worker needs --shard I";
        return std::nullopt;
    }
    // Index 0 is a real worker, hence the test for zero or more rather than for a nonzero value.
    if (o.worker >= 0 && o.folder.empty()) {
        error = "--worker needs --folder";
        return std::nullopt;
    }
    return o;
}

// Builds arguments that Parse accepts once the leading "simulate" is removed. The run's own seed
// is passed, not the result of PlayerSeed, and the index goes beside it. Fractions travel with six
// decimals: 0.5 becomes "0.500000".
std::vector<std::string> SimulateOptions::WorkerArguments(int index, const std::string& document,
                                                          const std::string& dataFolder) const {
    std::vector<std::string> a = {"simulate", "--worker", std::to_string(index), "--folder", dataFolder,
                                  "--seed", std::to_string(seed), "--stages", std::to_string(stages),
                                  "--pace", std::to_string(pace), "--stage-seconds", std::to_string(stageSeconds),
                                  "--redeem-share", std::to_string(redeemShare)};
    // Left out when no days are planned, since Parse refuses 0 for this flag.
    if (days > 0) a.insert(a.end(), {"--days", std::to_string(days)});
    // Without a document the flag is omitted, so the worker's config option keeps its default.
    if (!document.empty()) a.insert(a.end(), {"--config", document});
    return a;
}

// The same seed and index give the same result in any process. Adding 1 to the index gives player
// 0 a term of its own too. The products wrap around at 64 bits, which is well defined for unsigned
// numbers.
uint64_t SimulateOptions::PlayerSeed(int index) const {
    // splitmix64: neighbouring run seeds and indices give unrelated players.
    uint64_t z = seed * 0x9E3779B97F4A7C15ull + uint64_t(index + 1) * 0xBF58476D1CE4E5B9ull;
    // Each shift folds high bits into the low ones and the odd multiplier spreads them again.
    // These steps can be undone, so different inputs stay different up to the final remainder.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // The remainder keeps the seed to at most 12 digits, well inside what --seed accepts. Two
    // players sharing a seed is thereby possible, though very unlikely.
    return (z ^ (z >> 31)) % 1000000000000ull;
}

// The defaults and limits quoted here are plain text, not taken from the fields, so a changed
// default or range has to be edited here too. The flags --worker and --folder, which
// WorkerArguments writes, are not listed.
std::string SimulateOptions::Usage() {
    return "usage: hexmerge simulate [options]\n"
           "  Plays the real game headless with the player bot and reports what it paid.\n"
           "  --stages N        stages per player (default 200)\n"
           "  --days D          play D days instead, --pace stages a day, each day from 09:00; without it\n"
           "                    the days pass as the stages take their game time\n"
           "  --pace K          stages a day with --days (default 20)\n"
           "  --players P       players, each with its own seed drawn from --seed (default 8)\n"
           "  --seed S          the run's seed (default 1); the same seed plays the same games\n"
           "  --config FILE     the reward document (default: the cached one of the data folder, or the\n"
           "                    built-in one)\n"
           "  --compare FILE    also play FILE with the same seeds and print the differences\n"
           "  --stage-seconds S game time a stage takes on average (default 60, as a person plays); the\n"
           "                    bot's pauses follow it, and with them every bonus that waits on the clock\n"
           "  --redeem-share R  the chance (0 to 1, default 0.5) that a player requests a cash tier when\n"
           "                    its balance first covers it, through the catalogue and the e-mail popup\n"
           "  --revenue-per-video D  what a watched video earns, in dollars: the summary adds the margin\n"
           "  --jobs J          players played at once (default: one per core)\n"
           "  --out DIR         where stages.csv, summary.json and the charts go (default ./simulation)\n"
           "  --keep            keep each player's data folder (store, ledger, plugin record) in DIR/players\n"
           "  --no-charts       write no PNG charts\n"
           "  --strict          a warning of the document check stops the run before play, as an error does\n"
           "  plan --study S [--shards N] [options above]   writes the study: documents, hashes, seeds, shards\n"
           "  worker --study S --shard I [--jobs J]          plays shard I's players (player p is shard p % N),\n"
           "                    each written as it finishes; stopped by SIGTERM, the same command goes on\n"
           "  merge --study S --out DIR                      writes what a whole run writes, from the finished shards\n"
           "  A player stuck for two minutes of game time is reported, its folder kept in DIR/players with\n"
           "  a picture of its screen (stall.png); the others' figures are still written. Exit status: 0\n"
           "  when every player finished, 3 when some did not, 2 for a wrong command line, 1 otherwise.\n";
}
