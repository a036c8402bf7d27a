/*
 * Plays a crowd of simulated players in child processes and turns their rows into figures, charts
 * and a report. Work passes through a study folder: plan() checks the documents and copies them
 * in, playShard() spawns a worker for each player and document and writes its rows and outcome
 * there, and merge() reads them back for writeResults(). Run chains the three in a scratch folder,
 * while Plan, RunShard and Merge take one step each. RunWorker is the child's end and talks to
 * playShard() through its standard output. A player counts as finished once its .json exists, so
 * that file is written last.
 */
#include "app/Simulation.h"

#include "Ppc/file/Config.h"
#include "configcheck/ConfigCheck.h"
#include "app/ProgressBar.h"
#include "app/SimulatedPlayer.h"
#include "app/SimulationCharts.h"
#include "app/SimulationCompare.h"
#include "app/SimulationReport.h"
#include "app/SimulationSummary.h"
#include "app/StageRecord.h"
#include "engine/Log.h"
#include "engine/Signing.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

// Handed to posix_spawn, so a worker inherits the run's environment; that is how
// HEXMERGE_TEST_STALL reaches heldStage in the child.
extern char** environ;
namespace fs = std::filesystem;

namespace {

// One document played by every player.
struct PlaySet {
    // While playing, the file the workers load; while merging, the path that names the side in the
    // output and whose sections are compared.
    std::string document; // empty: the built-in one
    bool builtIn = false; // `document` is the built-in one, written out
    // The study's players/SIDE folder while playing; when merging, the output folder, or its
    // "compare" subfolder for the second side.
    std::string folder;   // where its results go
    // The throwaway data folders while playing. loadPlayers sets it to the study's players/SIDE
    // folder instead, so keepFolder and the CSV reads of writeResults take their input from
    // finished results.
    std::string scratch;  // where its players play
    // Filled by drain during play and emptied by finish once a player's CSV is written. The merge
    // leaves it empty and reads the rows from disk, a player at a time.
    std::vector<std::vector<StageRecord>> byPlayer;
    std::vector<std::string> trouble; // by player: why it did not finish; empty when it did
    std::vector<nlohmann::ordered_json> stalls; // by player: the stall's details, when it stalled
    std::vector<std::string> warnings; // the document check's findings
    std::string sha256;
};

// One player's process, from its place in the queue until it is reaped. playShard points to these
// from `running`, and each points to a PlaySet, so neither vector may grow once the pointers are
// taken.
struct Worker {
    PlaySet* set = nullptr;
    int index = 0;
    // Back to -1 once the process has been waited for; playShard drops such workers from `running`
    // after its pass over the descriptors.
    pid_t pid = -1;
    // The read end of the pipe on the worker's standard output; playShard closes it, not the
    // Worker.
    int fd = -1;
    std::string pending; // output not yet ended by a newline
    std::optional<std::string> stall; // the worker's stall line, after its mark
};

// The protocol between RunWorker, which writes this mark, and drain, which looks for it at the
// start of a line. Both sides must change together.
constexpr const char* kStallLine = "stalled\t";
// The exit status of a stalled worker, and of a whole run in which some player did not finish. It
// stays apart from 1 for a failed run and 2 for a refused document or study.
constexpr int kStalledStatus = 3;

// The workers are this same executable, found through the kernel's link and not through argv[0],
// which need not be a usable path. If the link cannot be read, the link itself is still something
// to execute.
std::string selfPath() {
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("/proc/self/exe") : p.string();
}

// Index 0 gives "p001" and index 999 gives "p1000": three digits are a minimum width, so larger
// runs still get distinct names. Scratch, study and output folders all use this name, which is how
// one step finds another's files.
std::string playerName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "p%03d", index + 1);
    return name;
}

// The store commits every write durably: on a disk that is a wait per payout, so the players
// play in memory when the machine has a memory file system.
std::string scratchRoot(const std::string& out) {
    // The process id in the name keeps two runs on one machine apart. A folder that exists but
    // cannot be written falls through to the one under `out`.
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0)
        return "/dev/shm/hexmerge-simulate-" + std::to_string(getpid());
    return out + "/players-scratch";
}

// Keeps a player's folder in OUT/players (copied: the scratch may be another file system).
bool keepFolder(const PlaySet& set, int player, std::string& error) {
    std::error_code ec;
    if (!fs::exists(fs::path(set.scratch) / playerName(player), ec)) return true; // never played: nothing to keep
    fs::path to = fs::path(set.folder) / "players" / playerName(player);
    // An error here is not looked at by itself: the copy resets `ec` and fails in turn when the
    // parent folder is missing.
    fs::create_directories(to.parent_path(), ec);
    fs::copy(fs::path(set.scratch) / playerName(player), to, fs::copy_options::recursive, ec);
    if (ec) {
        error = "cannot keep the folder of player " + std::to_string(player + 1) + " in \"" + to.string() + "\": " + ec.message();
        return false;
    }
    return true;
}

bool start(Worker& w, const SimulateOptions& options, std::string& error) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    std::vector<std::string> args = {"hexmerge"};
    for (auto& a : options.WorkerArguments(w.index, w.set->document, w.set->scratch + "/" + playerName(w.index))) args.push_back(a);
    // These point into the strings of `args`, so that vector must be complete first: a later
    // push_back could move the strings and leave the pointers dangling. The closing null is what
    // ends the list for the child.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The file actions run in the child in the order they are added: the pipe has to be put on
    // standard output before its original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::string exe = selfPath();
    // posix_spawn returns the error number and need not set errno, so the message below is made
    // from `rc`.
    int rc = posix_spawn(&w.pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to let go of the write end, or read would not report the end of output when
    // the worker exits. Doing it before the next start also keeps later workers from inheriting it
    // and holding the pipe open.
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        error = "cannot start \"" + exe + "\": " + std::strerror(rc);
        return false;
    }
    w.fd = pipeFds[0];
    return true;
}

// Reads what the worker wrote; false once its output has ended.
bool drain(Worker& w, long& stagesDone) {
    // One read for each time poll reports the descriptor, so a talkative worker cannot hold up the
    // others. A read error is taken as the end of output, just like zero bytes.
    char buf[65536];
    ssize_t n = read(w.fd, buf, sizeof buf);
    if (n <= 0) return false;
    w.pending.append(buf, size_t(n));
    size_t begin = 0;
    for (size_t nl; (nl = w.pending.find('\n', begin)) != std::string::npos; begin = nl + 1) {
        std::string line = w.pending.substr(begin, nl - begin);
        // Lines that are neither a stall nor a row that parses are passed over, so other text on
        // the worker's standard output does not count as a stage.
        if (line.rfind(kStallLine, 0) == 0) w.stall = line.substr(std::strlen(kStallLine));
        else if (auto r = StageRecord::FromCsv(line)) {
            w.set->byPlayer[w.index].push_back(*r);
            // One counter shared by the workers of the shard; it drives the progress bar.
            ++stagesDone;
        }
    }
    // A read may end in the middle of a line. From "a\nb\nc" two lines are taken, `begin` stands
    // at 4, and "c" waits here for the rest of its line.
    w.pending.erase(0, begin);
    return true;
}

// Reads the bytes unchanged, as plan hashes and copies them. A path that cannot be opened gives an
// empty string and no error, so callers that must tell the two apart check the file first.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every "<name ...>...</name>" of a document, one after the other, or empty.
std::string sectionText(const std::string& text, const std::string& name) {
    std::string all;
    for (size_t from = 0; (from = text.find("<" + name, from)) != std::string::npos;) {
        // The character after the name decides whether the tag really is this one: a search for
        // "reward" also meets "<rewardX", where it is 'X' and the search moves on. At the end of
        // the text it is 0, which matches none of the accepted ones.
        const char next = from + name.size() + 1 < text.size() ? text[from + name.size() + 1] : 0;
        if (next != '>' && next != ' ' && next != '/') { // another element whose name starts so
            from += name.size() + 1;
            continue;
        }
        // The text is taken up to the closing tag, without it, and includes the opening tag, so a
        // changed attribute counts as a difference. A section with no closing tag ends the search
        // with what was gathered before it.
        size_t to = text.find("</" + name + ">", from);
        if (to == std::string::npos) break;
        all += text.substr(from, to - from);
        from = to;
    }
    return all;
}

// A line for each section or field of either document that feeds nothing the game reads: a
// change there moves nothing.
std::vector<std::string> unreadSectionLines(const std::string& a, const std::string& b) {
    const std::string textA = fileText(a), textB = fileText(b);
    // The key joins the findings of both documents: one that occurs in both gives a single line,
    // with the words found in the first document, and the lines come out sorted by key.
    std::map<std::string, ConfigFinding> found; // "section" or "section/field"
    for (const std::string* text : {&textA, &textB})
        for (const ConfigFinding& f : UnreadSections(*text))
            if (f.text.rfind("this <", 0) != 0) found.emplace(f.field.empty() ? f.section : f.section + "/" + f.field, f);
    std::vector<std::string> lines;
    for (auto& [key, f] : found) {
        // Whether the section changed is told only for findings on a whole section; one on a field
        // says just that it feeds nothing.
        const bool same = sectionText(textA, f.section) == sectionText(textB, f.section);
        if (f.field.empty())
            lines.push_back("<" + f.section + "> " + (same ? "the same in both" : "changed") + ", and it moves nothing: " +
                            f.text.substr(f.text.find(": ") + 2));
        else
            lines.push_back("<" + f.field + "> of <" + f.section + "> feeds nothing: " + f.text.substr(f.text.find(": ") + 2));
    }
    return lines;
}

// The sections whose text differs between two documents, as "<daily>, <bonus>".
std::string differingSections(const std::string& a, const std::string& b) {
    // Compares a fixed list of sections by their raw text, so a change of spacing counts as a
    // difference while a change outside the listed sections does not show. Empty means that the
    // listed ones are equal.
    const std::string textA = fileText(a), textB = fileText(b);
    std::string out;
    for (const char* name : {"whiteBag", "chestBoxGapTime", "exchangeBoxGapTime", "reward", "bonus", "treasureBox", "stars",
                             "daily", "exchange", "ladderRule"})
        if (sectionText(textA, name) != sectionText(textB, name)) out += std::string(out.empty() ? "" : ", ") + "<" + name + ">";
    return out;
}

std::string documentName(const PlaySet& set) {
    // A built-in document written out for a compare has a path too, but that path lies inside the
    // study and would tell the user nothing, so the flag is looked at as well.
    return set.document.empty() || set.builtIn ? "the built-in document" : "\"" + set.document + "\"";
}

bool writeCsv(const std::vector<StageRecord>& records, const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    out << StageRecord::CsvHeader() << "\n";
    for (const StageRecord& r : records) out << r.CsvLine() << "\n";
    return bool(out);
}

// The processor time the finished workers took, theirs alone (a busy machine does not count).
double workerSeconds() {
    // Covers only children that have been waited for, and adds up over the life of the process.
    // playShard therefore takes a reading before and after and uses the difference. User and
    // system time are summed: 3.5 s and 1.25 s give 4.75.
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A test hook, read by the worker alone: HEXMERGE_TEST_STALL="P:S" makes player P (numbered
// as its folder) hold still from stage S on, so that a run with a stuck player can be tried;
// "P:S:NAME" only while it plays the document of that file name (one side of a compare).
int heldStage(int player, const std::string& document) {
    const char* hook = std::getenv("HEXMERGE_TEST_STALL");
    int p = 0, stage = 0;
    char name[256] = "";
    // "3:50" holds the player of index 2 from stage 50 on, in every document. Fewer than two
    // numbers, or another player, gives 0, which means not held. The width 255 leaves room in
    // `name` for the closing zero.
    if (!hook || std::sscanf(hook, "%d:%d:%255s", &p, &stage, name) < 2 || p != player + 1) return 0;
    if (*name && fs::path(document).filename() != name) return 0;
    return stage;
}

} // namespace

// Plays one player in this process and reports on `out`: a CSV row per stage, then a marked line
// if play got stuck. Returns 0, kStalledStatus for a stall, or 1 for another failure, with its
// words on `err`.
int Simulation::RunWorker(const SimulateOptions& options, std::ostream& out, std::ostream& err) {
    SimulatedPlayer::Setup setup;
    setup.index = options.worker;
    setup.seed = options.PlayerSeed(options.worker);
    setup.stages = options.StagesPerPlayer();
    // `pace` has a default even when no days are given. Passing it on then would jump the clock to
    // the next morning after every 20 stages, where 0 lets it run on.
    setup.pace = options.days > 0 ? options.pace : 0;
    setup.folder = options.folder;
    setup.document = options.config;
    setup.holdAt = heldStage(options.worker, options.config);
    setup.stageSeconds = options.stageSeconds;
    setup.redeemShare = options.redeemShare;
    SimulatedPlayer player(setup);
    std::string error;
    // endl flushes each row at once: the pipe would otherwise be buffered, the progress would move
    // in jumps, and a worker that died would take its last rows with it.
    bool ok = player.Run([&](const StageRecord& r) { out << r.CsvLine() << std::endl; }, error);
    // Looked at before `ok`, since a stall makes Run return false as well and would otherwise be
    // reported as an ordinary failure.
    if (auto& stall = player.Stalled()) {
        // One line the run reads back: stage, screenshot, then the words.
        out << kStallLine << stall->stage << '\t' << stall->screenshot << '\t' << error << std::endl;
        return kStalledStatus;
    }
    if (!ok) err << "hexmerge simulate: " << error << "\n";
    return ok ? 0 : 1;
}


namespace {

// A study on disk: what to play (study.json and its documents), and each player's result once
// it has finished (players/SIDE/pNNN.csv, its .json and, when kept, its folder).
struct Side {
    // readStudy fills this struct by position, so the order of the fields here must match the
    // order of its initialiser.
    std::string key;      // "run" or "compare": the folder of its results
    std::string shown;    // the document as the run names it: its own path, or empty for the built-in one
    bool builtIn = false; // the built-in document written out, so both sides of a compare load alike
    // Empty only when the built-in document is played alone. With a compare there is a file on
    // both sides, inside the study's documents folder.
    std::string played;   // the file the players load; empty: the game's built-in document
    std::string sha256;
    std::vector<std::string> warnings; // the document check's findings
};
struct Study {
    std::string folder;
    SimulateOptions options;
    // Fixed when the study is planned: playing and merging both deal players by index modulo this
    // number and must agree on it.
    int shards = 1;
    std::vector<Side> sides;
};

// `seconds` is wall time and `coreSeconds` the processor time of the workers, so the latter can
// exceed the former when several play at once.
struct Timing {
    double seconds = 0, coreSeconds = 0;
};

// Removes a scratch folder when it goes, however the run ends.
struct ScratchCleanup {
    // Uses the overload with an error code because a destructor must not throw; a folder that was
    // never made is no error either.
    std::string path;
    ~ScratchCleanup() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The type a signal handler may write to; the handler does nothing else. playShard looks at it in
// its loop, and it is not reset, so a stop holds for the rest of the process.
volatile sig_atomic_t gStopRequested = 0;
void onTerm(int) { gStopRequested = 1; }

std::string sideFolder(const Study& study, const Side& side) { return study.folder + "/players/" + side.key; }

// The names here are the ones readStudy asks for, and must change with them. The number of jobs is
// not stored: it belongs to the machine that plays a shard, not to the study.
bool writeStudy(const Study& study, std::string& error) {
    const SimulateOptions& o = study.options;
    nlohmann::ordered_json j;
    j["seed"] = o.seed;
    j["players"] = o.players;
    j["stages"] = o.stages;
    j["days"] = o.days;
    j["pace"] = o.pace;
    j["stageSeconds"] = o.stageSeconds;
    j["redeemShare"] = o.redeemShare;
    j["revenuePerVideo"] = o.revenuePerVideo;
    j["keep"] = o.keep;
    j["noCharts"] = o.noCharts;
    j["shards"] = study.shards;
    nlohmann::ordered_json sides = nlohmann::ordered_json::array();
    for (const Side& s : study.sides)
        sides.push_back({{"key", s.key}, {"document", s.shown}, {"builtIn", s.builtIn}, {"played", s.played},
                         {"sha256", s.sha256}, {"warnings", s.warnings}});
    j["sides"] = sides;
    nlohmann::ordered_json seeds = nlohmann::ordered_json::array();
    // For people who read the file: readStudy does not load these, and a worker draws its seed
    // again from the run's seed and its index.
    for (int i = 0; i < o.players; ++i) seeds.push_back(o.PlayerSeed(i));
    j["playerSeeds"] = seeds;
    std::ofstream out(study.folder + "/study.json", std::ios::trunc);
    out << j.dump(2) << "\n";
    if (!out) error = "cannot write \"" + study.folder + "/study.json\"";
    return bool(out);
}

std::optional<Study> readStudy(const std::string& folder, std::string& error) {
    std::ifstream in(folder + "/study.json");
    auto j = nlohmann::json::parse(in, nullptr, false);
    // Parsing is told not to throw, so a missing file and broken JSON both end here; a value that
    // is valid JSON but no object is refused too.
    if (!in.is_open() || j.is_discarded() || !j.is_object()) {
        error = "no study in \"" + folder + "\" (simulate plan writes study.json there)";
        return std::nullopt;
    }
    Study study;
    study.folder = folder;
    SimulateOptions& o = study.options;
    // at() throws for a missing key and the conversions throw for a wrong type, so a file that
    // lacks a setting is refused instead of being played with a default.
    try {
        o.seed = j.at("seed").get<uint64_t>();
        o.players = j.at("players");
        o.stages = j.at("stages");
        o.days = j.at("days");
        o.pace = j.at("pace");
        o.stageSeconds = j.at("stageSeconds");
        o.redeemShare = j.at("redeemShare");
        o.revenuePerVideo = j.at("revenuePerVideo");
        o.keep = j.at("keep");
        o.noCharts = j.at("noCharts");
        study.shards = j.at("shards");
        for (const auto& s : j.at("sides"))
            study.sides.push_back({s.at("key"), s.at("document"), s.at("builtIn"), s.at("played"), s.at("sha256"),
                                   s.at("warnings").get<std::vector<std::string>>()});
    } catch (const std::exception& e) {
        error = "\"" + folder + "/study.json\" is not a study: " + e.what();
        return std::nullopt;
    }
    return study;
}

// The documents checked (a broken one refused with the words of --check-config), copied into
// the study and named by their hash.
int plan(const SimulateOptions& o, const std::string& cachedDocument, const std::string& folder, int shards, Study& study,
         std::ostream& err) {
    study.folder = folder;
    study.options = o;
    study.shards = shards;
    std::error_code ec;
    fs::create_directories(folder + "/documents", ec);
    if (ec) {
        err << "hexmerge simulate: cannot create \"" << folder << "\": " << ec.message() << "\n";
        return 1;
    }
    // "run" must come first: the later steps take side 0 as the main one, whose results fill the
    // output folder, and side 1 as what it is compared with. A given document wins over the cached
    // one, and empty means the built-in one.
    std::vector<std::pair<std::string, std::string>> wanted = {{"run", !o.config.empty() ? o.config : cachedDocument}};
    if (!o.compare.empty()) wanted.emplace_back("compare", o.compare);
    for (auto& [key, document] : wanted) {
        Side side;
        side.key = key;
        std::string text;
        // Compared documents load the same way: a built-in one is written out and read back as the
        // other is, or the moment each is ready would differ and with it every timed bonus after.
        if (document.empty()) {
            text = Config::XML;
            side.builtIn = wanted.size() > 1;
            if (side.builtIn) side.played = folder + "/documents/run/built-in.xml";
        } else {
            if (!fs::is_regular_file(document, ec)) {
                err << "hexmerge simulate: no reward document \"" << document << "\"\n";
                return 2;
            }
            // Made absolute because the study keeps this path, and a later merge may start in
            // another working directory.
            side.shown = fs::absolute(document, ec).string();
            engine::Log::SetStderr(false); // the findings say it, once
            std::string error;
            auto found = CheckConfigFile(side.shown, error);
            if (!found) {
                err << "hexmerge simulate: " << error << "\n";
                return 2;
            }
            bool broken = false;
            for (const ConfigFinding& f : *found) {
                err << "hexmerge simulate: " << f.Line(side.shown) << "\n";
                // Under --strict each finding counts as an error. The loop does not stop at the
                // first one, so the user sees the whole list before the document is refused.
                broken |= f.error || o.strict;
                side.warnings.push_back(f.Line(side.shown));
            }
            if (broken) {
                if (o.strict) err << "hexmerge simulate: --strict: the document's warnings stop the run\n";
                return 2;
            }
            text = fileText(side.shown);
            // The same name as the original: what a player plays is that file's copy.
            side.played = folder + "/documents/" + key + "/" + fs::path(side.shown).filename().string();
        }
        // Taken from the same text that is written to `played`, so it identifies what the players
        // load even if the original is edited later.
        side.sha256 = engine::Signing::Sha256Hex(text);
        if (!side.played.empty()) {
            fs::create_directories(fs::path(side.played).parent_path(), ec);
            std::ofstream(side.played, std::ios::binary | std::ios::trunc) << text;
        }
        // playShard writes its results here without making the folder itself.
        fs::create_directories(sideFolder(study, side), ec);
        study.sides.push_back(side);
    }
    std::string error;
    // study.json comes last, and Plan refuses a folder only when that file exists. A plan that
    // failed earlier can therefore be run again on the same folder.
    if (!writeStudy(study, error)) {
        err << "hexmerge simulate: " << error << "\n";
        return 1;
    }
    return 0;
}

// Plays the players of one shard that have not finished yet (a stopped shard goes on where it
// was), a core each. Each player's rows and result are written when it finishes and its scratch
// goes at once. SIGTERM stops it: the players playing then are dropped and their scratch with
// them, what has finished stays.
int playShard(const Study& study, int shard, int jobsWanted, bool kept, Timing& timing, std::ostream& err) {
    const SimulateOptions& o = study.options;
    const std::string scratch = scratchRoot(study.folder);
    const ScratchCleanup cleanup{scratch};
    // Sized once, before the queue takes addresses of its elements.
    std::vector<PlaySet> sets(study.sides.size());
    std::vector<Worker> queue;
    for (size_t k = 0; k < study.sides.size(); ++k) {
        sets[k].document = study.sides[k].played;
        sets[k].scratch = scratch + "/" + study.sides[k].key;
        sets[k].folder = sideFolder(study, study.sides[k]);
        sets[k].byPlayer.resize(o.players);
        sets[k].trouble.resize(o.players);
        sets[k].stalls.resize(o.players);
        // Shard 1 of 3 with 8 players takes the indexes 1, 4 and 7. The shards' lists do not
        // overlap and together cover every player, so they can be played without talking to each
        // other.
        for (int i = shard; i < o.players; i += study.shards) {
            std::error_code ec;
            if (fs::exists(sets[k].folder + "/" + playerName(i) + ".json", ec)) continue; // finished before
            Worker w;
            w.set = &sets[k];
            w.index = i;
            queue.push_back(w);
        }
    }
    struct sigaction term{}, was{};
    term.sa_handler = onTerm;
    sigaction(SIGTERM, &term, &was);
    // hardware_concurrency may return 0 when the number of cores is unknown; at least one job
    // keeps the loop going.
    const size_t jobs = jobsWanted > 0 ? size_t(jobsWanted) : std::max(1u, std::thread::hardware_concurrency());
    ProgressBar progress(long(queue.size()) * o.StagesPerPlayer(), stderr);
    long done = 0;
    size_t next = 0;
    std::vector<Worker*> running;
    std::string startError;
    const auto started = std::chrono::steady_clock::now();
    const double coreBefore = workerSeconds();
    // Turns a reaped worker into files: works out whether it finished, saves its folder if wanted,
    // then writes the rows and the outcome. The scratch copy goes at once, so the memory in use
    // follows the number of running players and not the size of the study.
    auto finish = [&](Worker& w, int status) {
        const int stages = int(w.set->byPlayer[w.index].size());
        std::string& trouble = w.set->trouble[w.index];
        nlohmann::ordered_json result;
        if (w.stall) {
            // stage \t screenshot \t words
            std::istringstream fields(*w.stall);
            std::string stage, picture, words;
            std::getline(fields, stage, '\t');
            std::getline(fields, picture, '\t');
            std::getline(fields, words);
            trouble = "stalled: " + words;
            // `folder` is null and the screenshot a bare file name because the final place is not
            // known yet; writeResults fills in both paths once the output folder is.
            result["stall"] = {{"player", w.index + 1}, {"stage", std::atoi(stage.c_str())}, {"stagesPlayed", stages},
                               {"what", words}, {"folder", nullptr},
                               {"screenshot", picture.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json("stall.png")}};
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || stages != o.StagesPerPlayer()) {
            // A clean exit is not enough: 150 rows where 200 were due gives "stopped after 150
            // stages (exit status 0)". A worker killed by a signal is named by its number instead.
            trouble = "stopped after " + std::to_string(stages) + " stages (" +
                      (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                         : "signal " + std::to_string(WTERMSIG(status))) + ")";
        }
        if (!trouble.empty()) progress.Message("player " + std::to_string(w.index + 1) + " " + trouble);
        result["trouble"] = trouble;
        const std::string base = w.set->folder + "/" + playerName(w.index);
        std::error_code ec;
        if (!trouble.empty() || o.keep) {
            // An interrupted attempt may have left a copy without its .json. fs::copy does not
            // overwrite existing files unless told to, so the old folder goes first.
            fs::remove_all(base, ec);
            fs::copy(w.set->scratch + "/" + playerName(w.index), base, fs::copy_options::recursive, ec);
        }
        fs::remove_all(w.set->scratch + "/" + playerName(w.index), ec);
        // Written under another name and then renamed within the same folder, so a reader meets
        // either no file or a whole one, even if the run dies in between.
        writeCsv(w.set->byPlayer[w.index], base + ".csv.part");
        fs::rename(base + ".csv.part", base + ".csv", ec);
        std::ofstream(base + ".json.part", std::ios::trunc) << result.dump() << "\n";
        fs::rename(base + ".json.part", base + ".json", ec); // last: the player counts as finished from here
        w.set->byPlayer[w.index] = {};                       // written: the memory goes too
    };
    while ((next < queue.size() || !running.empty()) && !gStopRequested) {
        // Tops up to the number of jobs. Once a start has failed no more are tried, but the
        // workers already playing are let finish and their results kept; the loop ends when none
        // is left.
        while (running.size() < jobs && next < queue.size() && startError.empty()) {
            if (!start(queue[next], o, startError)) break;
            running.push_back(&queue[next++]);
        }
        if (running.empty()) break;
        std::vector<pollfd> fds;
        for (Worker* w : running) fds.push_back({w->fd, POLLIN, 0});
        // The half second bounds how long a stop request can go unnoticed. When a signal
        // interrupts the wait, `revents` is still 0 in each entry, so the pass below does nothing
        // and the loop condition decides.
        if (poll(fds.data(), fds.size(), 500) < 0 && errno != EINTR) break;
        for (size_t i = 0; i < fds.size(); ++i) {
            // A worker that has closed its output may raise POLLHUP without POLLIN, so that has to
            // lead to a read as well; the read of zero bytes is what tells of the end.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker* w = running[i];
            if (drain(*w, done)) continue;
            close(w->fd);
            int status = 0;
            waitpid(w->pid, &status, 0);
            // Only marked here: erasing now would shift `running` against `fds`, and the next
            // index would pair a descriptor with the wrong worker.
            w->pid = -1;
            // After a stop request an ended output may mean that the worker was stopped too, so
            // nothing is recorded and the player is played again next time.
            if (!gStopRequested) finish(*w, status);
        }
        running.erase(std::remove_if(running.begin(), running.end(), [](Worker* w) { return w->pid < 0; }), running.end());
        progress.Set(done);
    }
    for (Worker* w : running) { // stopped: those playing are dropped, to be played again
        kill(w->pid, SIGTERM);
        close(w->fd);
        // Waiting here makes sure that no worker still writes into the scratch when the cleanup
        // removes it, and brings its processor time into the reading below.
        waitpid(w->pid, nullptr, 0);
    }
    progress.Finish();
    sigaction(SIGTERM, &was, nullptr);
    timing.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    timing.coreSeconds += workerSeconds() - coreBefore;
    // A failed start returns before the shard's timing file is written, but players that finished
    // keep their results and are skipped next time.
    if (!startError.empty()) {
        err << "hexmerge simulate: " << startError << "\n";
        return 1;
    }
    if (gStopRequested) {
        if (kept)
            err << "hexmerge simulate: stopped by SIGTERM; " << (next - running.size()) << " of " << queue.size()
                << " players of this shard finished and are kept: the same command goes on from there\n";
        else // a whole run's study is its scratch: it goes
            err << "hexmerge simulate: stopped by SIGTERM; nothing written (plan, worker and merge can be stopped and resumed)\n";
        // The shell's convention for a process ended by a signal: 128 + 15 = 143.
        return 128 + SIGTERM;
    }
    // What the shard took, for the merge's account of the run.
    std::ofstream(study.folder + "/shard" + std::to_string(shard) + ".json", std::ios::trunc)
        << nlohmann::ordered_json{{"seconds", timing.seconds}, {"coreSeconds", timing.coreSeconds}}.dump() << "\n";
    return 0;
}

int writeResults(const Study& study, std::vector<PlaySet>& sets, const Timing& timing, std::ostream& out, std::ostream& err);

// Reads the finished players of every shard into `sets`; a player with no result yet counts as
// not finished ("not played").
void loadPlayers(const Study& study, const std::string& outFolder, std::vector<PlaySet>& sets) {
    const SimulateOptions& o = study.options;
    sets.assign(study.sides.size(), PlaySet{});
    for (size_t k = 0; k < study.sides.size(); ++k) {
        const Side& side = study.sides[k];
        PlaySet& set = sets[k];
        set.document = side.builtIn ? side.played : side.shown;
        set.builtIn = side.builtIn;
        set.sha256 = side.sha256;
        set.warnings = side.warnings;
        // The main side fills the output folder itself and the second its own subfolder, so a run
        // without a compare has no extra level.
        set.folder = k == 0 ? outFolder : outFolder + "/" + side.key;
        set.scratch = sideFolder(study, side);
        set.trouble.resize(o.players);
        set.stalls.resize(o.players);
        for (int i = 0; i < o.players; ++i) {
            const std::string base = set.scratch + "/" + playerName(i);
            std::ifstream in(base + ".json");
            auto j = nlohmann::ordered_json::parse(in, nullptr, false);
            // A missing file and one that does not parse both count as not finished, so a merge
            // works while shards are still out. The shard named is the one playShard's dealing
            // gives the player.
            if (!in.is_open() || j.is_discarded()) {
                set.trouble[i] = "not played: its shard (" + std::to_string(i % study.shards) + ") has not finished it";
                continue;
            }
            // An empty text is what marks a finished player in everything that follows.
            set.trouble[i] = j.value("trouble", "");
            if (j.contains("stall")) set.stalls[i] = j["stall"];
        }
    }
}

int merge(const Study& study, const std::string& outFolder, Timing timing, std::ostream& out, std::ostream& err) {
    std::vector<PlaySet> sets;
    loadPlayers(study, outFolder, sets);
    for (PlaySet& set : sets) {
        std::error_code ec;
        // The folders of an earlier merge go first: keepFolder copies without overwriting, and a
        // player that has finished since should not leave its old failure behind.
        fs::remove_all(set.folder + "/players", ec);
        fs::create_directories(set.folder, ec);
        if (ec) {
            err << "hexmerge simulate: cannot create \"" << set.folder << "\": " << ec.message() << "\n";
            return 1;
        }
    }
    return writeResults(study, sets, timing, out, err);
}

int writeResults(const Study& study, std::vector<PlaySet>& sets, const Timing& timing, std::ostream& out, std::ostream& err) {
    const SimulateOptions& o = study.options;
    // A player that did not finish keeps its folder, its own rows and its picture; the others'
    // figures are still worth the run.
    std::vector<std::string> unfinished;
    // Unfinished players are kept even without `keep`. A folder that cannot be copied ends the
    // merge here, before any figures are made.
    for (PlaySet& set : sets)
        for (int i = 0; i < o.players; ++i) {
            const bool failed = !set.trouble[i].empty();
            if (!failed && !o.keep) continue;
            std::string error;
            if (!keepFolder(set, i, error)) {
                err << "hexmerge simulate: " << error << "\n";
                return 1;
            }
            if (!failed) continue;
            if (!set.stalls[i].is_null()) {
                set.stalls[i]["folder"] = set.folder + "/players/" + playerName(i);
                if (set.stalls[i]["screenshot"].is_string())
                    set.stalls[i]["screenshot"] = set.folder + "/players/" + playerName(i) + "/stall.png";
            }
            const std::string folder = set.folder + "/players/" + playerName(i);
            std::error_code ec;
            // A player that was not played, or whose folder could not be saved, has nothing for
            // keepFolder to copy, so the folder for its rows may have to be made here.
            fs::create_directories(folder, ec);
            writeCsv(ReadStageRecords(set.scratch + "/" + playerName(i) + ".csv"), folder + "/stages.csv");
            std::string line = "player " + std::to_string(i + 1) + " of " + documentName(set) + " " + set.trouble[i] +
                               "; its folder: " + folder;
            if (!set.stalls[i].is_null() && set.stalls[i]["screenshot"].is_string())
                line += "; the screen then: " + set.stalls[i]["screenshot"].get<std::string>();
            unfinished.push_back(line);
        }

    // Every player's rows go into the figures, a stopped one's up to where it stopped; each
    // figure says how many players it covers. Read one player at a time, both sides together.
    std::vector<std::set<int>> finished(sets.size());
    // The stage where each unfinished player stopped. A stall carries its own stage; otherwise it
    // is the one after the last row, so 42 rows give stage 43. The summary's builder takes this
    // list.
    std::vector<std::vector<std::string>> stopped(sets.size());
    auto rowsOf = [&](const PlaySet& set, int i) { return ReadStageRecords(set.scratch + "/" + playerName(i) + ".csv"); };
    for (size_t k = 0; k < sets.size(); ++k)
        for (int i = 0; i < o.players; ++i) {
            if (sets[k].trouble[i].empty()) finished[k].insert(i + 1);
            else
                stopped[k].push_back("player " + std::to_string(i + 1) + " at stage " +
                                     std::to_string(sets[k].stalls[i].is_null() ? int(rowsOf(sets[k], i).size()) + 1
                                                                                : sets[k].stalls[i]["stage"].get<int>()));
        }
    std::vector<SimulationSummary::Builder> builders;
    std::vector<SimulationCharts> drawings(sets.size());
    std::vector<std::ofstream> csv;
    for (size_t k = 0; k < sets.size(); ++k) {
        builders.emplace_back(stopped[k]);
        csv.emplace_back(sets[k].folder + "/stages.csv", std::ios::trunc);
        csv.back() << StageRecord::CsvHeader() << "\n";
    }
    SimulationCompare::Builder comparing(o.revenuePerVideo);
    long done = 0;
    // The sides advance together, so one player's rows at a time are in memory, whatever the size
    // of the study.
    for (int i = 0; i < o.players; ++i) {
        std::vector<std::vector<StageRecord>> rows(sets.size());
        for (size_t k = 0; k < sets.size(); ++k) {
            rows[k] = rowsOf(sets[k], i);
            for (const StageRecord& r : rows[k]) csv[k] << r.CsvLine() << "\n";
            done += long(rows[k].size());
            builders[k].AddPlayer(rows[k]);
            if (!o.noCharts) drawings[k].AddPlayer(rows[k]);
        }
        // A pair counts as complete only when the player finished on both sides. The numbers in
        // `finished` start at 1, hence i + 1.
        if (sets.size() > 1) comparing.AddPlayer(rows[0], rows[1], finished[0].count(i + 1) && finished[1].count(i + 1));
    }
    std::vector<SimulationSummary> summaries;
    for (size_t k = 0; k < sets.size(); ++k) {
        // Closing flushes what is buffered, so a full disk shows in the stream's state at the
        // check that follows.
        csv[k].close();
        if (!csv[k]) {
            err << "hexmerge simulate: cannot write \"" << sets[k].folder << "/stages.csv\"\n";
            return 1;
        }
        summaries.push_back(builders[k].Finish());
        std::string error;
        // With no rows at all there is nothing to draw, and the charts are skipped without failing
        // the merge.
        if (!o.noCharts && summaries.back().stages > 0 && !drawings[k].Draw(sets[k].folder, error)) {
            err << "hexmerge simulate: " << error << "\n";
            return 1;
        }
    }
    const SimulationCompare compare = sets.size() > 1 ? comparing.Finish() : SimulationCompare{};
    if (std::string error; sets.size() > 1 && !o.noCharts && !DrawCompareChart(compare, sets[0].folder, error)) {
        err << "hexmerge simulate: " << error << "\n";
        return 1;
    }
    const std::vector<std::string> unread =
        sets.size() > 1 ? unreadSectionLines(sets[0].document, sets[1].document) : std::vector<std::string>();
    // Shared by both sides, so the entry under "compare" has the same shape as the main one.
    auto describe = [&](const PlaySet& set, const SimulationSummary& s) {
        nlohmann::ordered_json j;
        j["document"] = set.document.empty() || set.builtIn ? "built-in" : set.document;
        j["sha256"] = set.sha256;
        j["seed"] = o.seed;
        j["stagesPerPlayer"] = o.StagesPerPlayer();
        if (o.days > 0) j["days"] = o.days, j["pace"] = o.pace;
        j["stageSeconds"] = o.stageSeconds;
        j["redeemShare"] = o.redeemShare;
        j["revenuePerVideo"] = o.revenuePerVideo;
        j["warnings"] = set.warnings;
        nlohmann::ordered_json players = nlohmann::ordered_json::array();
        for (int i = 0; i < o.players; ++i) players.push_back(o.PlayerSeed(i));
        j["playerSeeds"] = players;
        // A stall is given with its details, another failure with its player number and words
        // alone.
        nlohmann::ordered_json stalled = nlohmann::ordered_json::array();
        for (int i = 0; i < o.players; ++i)
            if (!set.trouble[i].empty())
                stalled.push_back(set.stalls[i].is_null() ? nlohmann::ordered_json{{"player", i + 1}, {"what", set.trouble[i]}}
                                                          : set.stalls[i]);
        j["unfinished"] = stalled;
        j["summary"] = s.ToJson(o.revenuePerVideo);
        return j;
    };
    nlohmann::ordered_json summary = describe(sets[0], summaries[0]);
    if (sets.size() > 1) {
        summary["compare"] = describe(sets[1], summaries[1]);
        summary["differences"] = compare.ToJson();
        summary["differences"]["unreadSections"] = unread;
    }
    // What differs from one run of the same study to the next: times and places. Comparisons skip it.
    nlohmann::ordered_json run;
    run["seconds"] = std::round(timing.seconds * 100) / 100;
    run["coreSeconds"] = std::round(timing.coreSeconds * 100) / 100;
    // The floor of a millisecond avoids a division by zero when there is no timing, as after a
    // merge that found no timing file from a shard.
    run["stagesPerSecond"] = std::round(double(done) / std::max(timing.seconds, 1e-3));
    run["stagesPerCoreSecond"] = std::round(double(done) / std::max(timing.coreSeconds, 1e-3));
    run["study"] = study.folder;
    if (o.keep) {
        nlohmann::ordered_json folders = nlohmann::ordered_json::array();
        for (int i = 0; i < o.players; ++i) folders.push_back(sets[0].folder + "/players/" + playerName(i));
        run["folders"] = folders;
    }
    summary["run"] = run;
    std::ofstream(sets[0].folder + "/summary.json", std::ios::trunc) << summary.dump(2) << "\n";

    // What is printed is what the report shows.
    std::vector<ReportSection> report;
    // Collected as text first, so that the terminal and the report's page get the very same words.
    std::ostringstream table;
    summaries[0].Print(table, o.revenuePerVideo);
    report.push_back({"The players of " + documentName(sets[0]), table.str()});
    if (summaries.size() > 1) {
        std::ostringstream against;
        summaries[0].PrintAgainst(summaries[1], against);
        compare.Print(against);
        for (const std::string& line : unread) against << line << "\n";
        // When no figure moved, the sections that differ are named, so the reader can tell a
        // change without effect from two documents with the same sections.
        if (!compare.AnythingMoved()) {
            const std::string differ = differingSections(sets[0].document, sets[1].document);
            against << "both documents played identically" << (differ.empty() ? ", and they hold the same sections" : "; they differ in " + differ)
                    << "\n";
        }
        report.push_back({"Against " + documentName(sets[1]), against.str()});
    }
    out << "played: " << documentName(sets[0]) << (sets.size() > 1 ? " against " + documentName(sets[1]) : "") << ", seed "
        << o.seed << ", " << o.players << " players of " << o.StagesPerPlayer() << " stages\n\n";
    // Sections added after this loop go into the report but not into the printed output; the
    // unfinished players are listed on `err` further down.
    for (size_t i = 0; i < report.size(); ++i) out << (i ? "\n" : "") << report[i].text;
    for (const PlaySet& set : sets)
        if (!set.warnings.empty()) {
            std::string lines;
            for (const std::string& line : set.warnings) lines += line + "\n";
            report.push_back({"What the check says of " + documentName(set), lines});
        }
    if (!unfinished.empty()) {
        std::string lines;
        std::vector<std::string> pictures;
        for (const std::string& line : unfinished) lines += line + "\n";
        for (const PlaySet& set : sets)
            for (const auto& stall : set.stalls)
                if (!stall.is_null() && stall["screenshot"].is_string()) pictures.push_back(stall["screenshot"]);
        report.push_back({"Players who did not finish", lines, pictures});
    }
    std::vector<std::pair<std::string, std::string>> charts = {{sets[0].folder, documentName(sets[0])}};
    if (sets.size() > 1) charts.emplace_back(sets[1].folder, documentName(sets[1]));
    if (std::string error; !WriteSimulationReport(sets[0].folder + "/report.html", "hexmerge simulate, seed " + std::to_string(o.seed),
                                                  report, charts, error)) {
        err << "hexmerge simulate: " << error << "\n";
        return 1;
    }
    out << "\n" << done << " stages in " << std::round(timing.seconds * 10) / 10 << " s ("
        << std::lround(double(done) / std::max(timing.seconds, 1e-3)) << " stages/s, "
        << std::lround(double(done) / std::max(timing.coreSeconds, 1e-3)) << " a second of a core); written to " << sets[0].folder
        << "/\n";
    for (const std::string& line : unfinished) err << "hexmerge simulate: " << line << "\n";
    // The report and the figures are complete by now; the status only tells the caller that they
    // do not cover every player in full.
    if (!unfinished.empty()) {
        // Counted per document: 8 players with a compare make 16, as each plays once on each side.
        err << "hexmerge simulate: " << unfinished.size() << " of " << o.players * int(sets.size())
            << " players did not finish; the figures above are the others'\n";
        return kStalledStatus;
    }
    return 0;
}

} // namespace

int Simulation::Run(std::ostream& out, std::ostream& err) {
    // One machine: a study in the scratch, played as one shard, merged into --out.
    const std::string scratch = scratchRoot(options_.out) + "-study";
    // Set up before plan makes the folder, so a plan that fails halfway is cleared away too. It
    // lives until merge has returned, which matters because merge reads the players' rows from
    // this folder.
    const ScratchCleanup cleanup{scratch};
    Study study;
    if (int status = plan(options_, cachedDocument_, scratch, 1, study, err)) return status;
    Timing timing;
    if (int status = playShard(study, 0, options_.jobs, false, timing, err)) return status;
    return merge(study, options_.out, timing, out, err);
}

int Simulation::Plan(std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // Planning over an existing study would mix its finished players with new settings, since
    // playShard skips a player whose .json is there.
    if (fs::exists(options_.study + "/study.json", ec)) {
        err << "hexmerge simulate: \"" << options_.study << "\" holds a study already; plan another folder\n";
        return 2;
    }
    Study study;
    // The absolute folder becomes part of the stored paths of the documents to play, so the shards
    // must find those copies under the same path, from whatever directory they are started.
    if (int status = plan(options_, cachedDocument_, fs::absolute(options_.study, ec).string(), options_.shards, study, err))
        return status;
    out << "planned " << options_.players << " players in " << options_.shards << " shards in " << study.folder << "/study.json\n";
    return 0;
}

int Simulation::RunShard(std::ostream& err) {
    std::string error;
    auto study = readStudy(options_.study, error);
    if (!study) {
        err << "hexmerge simulate: " << error << "\n";
        return 2;
    }
    // Also catches the default of -1 when no shard was given. A study of 4 shards takes 0 to 3.
    if (options_.shard < 0 || options_.shard >= study->shards) {
        err << "hexmerge simulate: --shard needs a number from 0 to " << study->shards - 1 << " for this study\n";
        return 2;
    }
    Timing timing;
    return playShard(*study, options_.shard, options_.jobs, true, timing, err);
}

int Simulation::Merge(std::ostream& out, std::ostream& err) {
    std::string error;
    auto study = readStudy(options_.study, error);
    if (!study) {
        err << "hexmerge simulate: " << error << "\n";
        return 2;
    }
    Timing timing; // the shards' own, added up
    for (int s = 0; s < study->shards; ++s) {
        std::ifstream in(study->folder + "/shard" + std::to_string(s) + ".json");
        auto j = nlohmann::json::parse(in, nullptr, false);
        // A shard without a timing file adds nothing to the times; whichever of its players have
        // finished are merged all the same.
        if (!in.is_open() || j.is_discarded()) continue;
        // Shards may run side by side, so the wall time is that of the longest while processor
        // time adds up: 100 s and 80 s with 400 and 300 core seconds give 100 and 700.
        timing.seconds = std::max(timing.seconds, j.value("seconds", 0.0));
        timing.coreSeconds += j.value("coreSeconds", 0.0);
    }
    return merge(*study, options_.out, timing, out, err);
}
