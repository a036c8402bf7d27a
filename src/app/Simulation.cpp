#include "app/Simulation.h"

#include "Ppc/file/Config.h"
#include "app/ConfigCheck.h"
#include "app/ProgressBar.h"
#include "app/SimulatedPlayer.h"
#include "app/SimulationCharts.h"
#include "app/SimulationCompare.h"
#include "app/SimulationReport.h"
#include "app/SimulationSummary.h"
#include "app/StageRecord.h"
#include "engine/Log.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

extern char** environ;
namespace fs = std::filesystem;

namespace {

// One document played by every player.
struct PlaySet {
    std::string document; // empty: the built-in one
    bool builtIn = false; // `document` is the built-in one, written out
    std::string folder;   // where its results go
    std::string scratch;  // where its players play
    std::vector<std::vector<StageRecord>> byPlayer;
    std::vector<std::string> trouble; // by player: why it did not finish; empty when it did
    std::vector<nlohmann::ordered_json> stalls; // by player: the stall's details, when it stalled
    std::vector<std::string> warnings; // the document check's findings
};

struct Worker {
    PlaySet* set = nullptr;
    int index = 0;
    pid_t pid = -1;
    int fd = -1;
    std::string pending; // output not yet ended by a newline
    std::optional<std::string> stall; // the worker's stall line, after its mark
};

constexpr const char* kStallLine = "stalled\t";
constexpr int kStalledStatus = 3;

std::string selfPath() {
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("/proc/self/exe") : p.string();
}

std::string playerName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "p%03d", index + 1);
    return name;
}

// The store commits every write durably: on a disk that is a wait per payout, so the players
// play in memory when the machine has a memory file system.
std::string scratchRoot(const std::string& out) {
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0)
        return "/dev/shm/hexmerge-simulate-" + std::to_string(getpid());
    return out + "/players-scratch";
}

// Keeps a player's folder in OUT/players (copied: the scratch may be another file system).
bool keepFolder(const PlaySet& set, int player, std::string& error) {
    std::error_code ec;
    fs::path to = fs::path(set.folder) / "players" / playerName(player);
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
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::string exe = selfPath();
    int rc = posix_spawn(&w.pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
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
    char buf[65536];
    ssize_t n = read(w.fd, buf, sizeof buf);
    if (n <= 0) return false;
    w.pending.append(buf, size_t(n));
    size_t begin = 0;
    for (size_t nl; (nl = w.pending.find('\n', begin)) != std::string::npos; begin = nl + 1) {
        std::string line = w.pending.substr(begin, nl - begin);
        if (line.rfind(kStallLine, 0) == 0) w.stall = line.substr(std::strlen(kStallLine));
        else if (auto r = StageRecord::FromCsv(line)) {
            w.set->byPlayer[w.index].push_back(*r);
            ++stagesDone;
        }
    }
    w.pending.erase(0, begin);
    return true;
}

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
        const char next = from + name.size() + 1 < text.size() ? text[from + name.size() + 1] : 0;
        if (next != '>' && next != ' ' && next != '/') { // another element whose name starts so
            from += name.size() + 1;
            continue;
        }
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
    std::map<std::string, ConfigFinding> found; // "section" or "section/field"
    for (const std::string* text : {&textA, &textB})
        for (const ConfigFinding& f : UnreadSections(*text))
            if (f.text.rfind("this <", 0) != 0) found.emplace(f.field.empty() ? f.section : f.section + "/" + f.field, f);
    std::vector<std::string> lines;
    for (auto& [key, f] : found) {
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
    const std::string textA = fileText(a), textB = fileText(b);
    std::string out;
    for (const char* name : {"whiteBag", "chestBoxGapTime", "exchangeBoxGapTime", "reward", "bonus", "treasureBox", "stars",
                             "daily", "exchange", "ladderRule"})
        if (sectionText(textA, name) != sectionText(textB, name)) out += std::string(out.empty() ? "" : ", ") + "<" + name + ">";
    return out;
}

std::string documentName(const PlaySet& set) {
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
    if (!hook || std::sscanf(hook, "%d:%d:%255s", &p, &stage, name) < 2 || p != player + 1) return 0;
    if (*name && fs::path(document).filename() != name) return 0;
    return stage;
}

} // namespace

int Simulation::RunWorker(const SimulateOptions& options, std::ostream& out, std::ostream& err) {
    SimulatedPlayer::Setup setup;
    setup.index = options.worker;
    setup.seed = options.PlayerSeed(options.worker);
    setup.stages = options.StagesPerPlayer();
    setup.pace = options.days > 0 ? options.pace : 0;
    setup.folder = options.folder;
    setup.document = options.config;
    setup.holdAt = heldStage(options.worker, options.config);
    setup.stageSeconds = options.stageSeconds;
    setup.redeemShare = options.redeemShare;
    SimulatedPlayer player(setup);
    std::string error;
    bool ok = player.Run([&](const StageRecord& r) { out << r.CsvLine() << std::endl; }, error);
    if (auto& stall = player.Stalled()) {
        // One line the run reads back: stage, screenshot, then the words.
        out << kStallLine << stall->stage << '\t' << stall->screenshot << '\t' << error << std::endl;
        return kStalledStatus;
    }
    if (!ok) err << "hexmerge simulate: " << error << "\n";
    return ok ? 0 : 1;
}

int Simulation::Run(std::ostream& out, std::ostream& err) {
    const SimulateOptions& o = options_;
    std::vector<PlaySet> sets(o.compare.empty() ? 1 : 2);
    sets[0].document = !o.config.empty() ? o.config : cachedDocument_;
    sets[0].folder = o.out;
    const std::string scratch = scratchRoot(o.out);
    sets[0].scratch = scratch + "/run";
    if (!o.compare.empty()) {
        sets[1].document = o.compare;
        sets[1].folder = o.out + "/compare";
        sets[1].scratch = scratch + "/compare";
    }
    // The scratch goes whatever happens below.
    struct Cleanup {
        std::string path;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } cleanup{scratch};
    // Compared documents load the same way: a built-in one is written out and read back as the
    // other is, or the moment each is ready would differ and with it every timed bonus after.
    if (sets.size() > 1 && sets[0].document.empty()) {
        std::error_code ec;
        fs::create_directories(scratch, ec);
        sets[0].document = scratch + "/built-in.xml";
        sets[0].builtIn = true;
        std::ofstream(sets[0].document, std::ios::binary) << Config::XML;
    }
    for (PlaySet& set : sets) {
        std::error_code ec;
        if (!set.document.empty()) {
            if (!fs::is_regular_file(set.document, ec)) {
                err << "hexmerge simulate: no reward document \"" << set.document << "\"\n";
                return 2;
            }
            set.document = fs::absolute(set.document, ec).string();
            // A broken document is refused before anyone plays it, with the words of --check-config.
            engine::Log::SetStderr(false); // the findings say it, once
            std::string error;
            auto found = set.builtIn ? std::vector<ConfigFinding>() : CheckConfigFile(set.document, error);
            if (!found) {
                err << "hexmerge simulate: " << error << "\n";
                return 2;
            }
            bool broken = false;
            for (const ConfigFinding& f : *found) {
                err << "hexmerge simulate: " << f.Line(set.document) << "\n";
                broken |= f.error || o.strict;
                set.warnings.push_back(f.Line(set.document));
            }
            if (broken) {
                if (o.strict) err << "hexmerge simulate: --strict: the document's warnings stop the run\n";
                return 2;
            }
        }
        fs::remove_all(set.folder + "/players", ec);
        fs::create_directories(set.folder, ec);
        if (ec) {
            err << "hexmerge simulate: cannot create \"" << set.folder << "\": " << ec.message() << "\n";
            return 1;
        }
        set.byPlayer.resize(o.players);
        set.trouble.resize(o.players);
        set.stalls.resize(o.players);
    }

    std::vector<Worker> queue;
    for (PlaySet& set : sets)
        for (int i = 0; i < o.players; ++i) {
            Worker w;
            w.set = &set;
            w.index = i;
            queue.push_back(w);
        }
    const size_t jobs = o.jobs > 0 ? size_t(o.jobs) : std::max(1u, std::thread::hardware_concurrency());
    const long total = long(queue.size()) * o.StagesPerPlayer();
    ProgressBar progress(total, stderr);
    long done = 0;
    size_t next = 0;
    std::vector<Worker*> running;
    std::string startError;
    auto started = std::chrono::steady_clock::now();
    while (next < queue.size() || !running.empty()) {
        while (running.size() < jobs && next < queue.size() && startError.empty()) {
            if (!start(queue[next], o, startError)) break;
            running.push_back(&queue[next++]);
        }
        if (running.empty()) break;
        std::vector<pollfd> fds;
        for (Worker* w : running) fds.push_back({w->fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), 500) < 0 && errno != EINTR) break;
        for (size_t i = 0; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker* w = running[i];
            if (drain(*w, done)) continue;
            close(w->fd);
            int status = 0;
            waitpid(w->pid, &status, 0);
            w->pid = -1;
            const int stages = int(w->set->byPlayer[w->index].size());
            std::string& trouble = w->set->trouble[w->index];
            if (w->stall) {
                // stage \t screenshot \t words
                std::istringstream fields(*w->stall);
                std::string stage, picture, words;
                std::getline(fields, stage, '\t');
                std::getline(fields, picture, '\t');
                std::getline(fields, words);
                trouble = "stalled: " + words;
                nlohmann::ordered_json j;
                j["player"] = w->index + 1;
                j["stage"] = std::atoi(stage.c_str());
                j["stagesPlayed"] = stages;
                j["what"] = words;
                j["folder"] = w->set->folder + "/players/" + playerName(w->index);
                j["screenshot"] = picture.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(j["folder"].get<std::string>() + "/stall.png");
                w->set->stalls[w->index] = j;
            } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || stages != o.StagesPerPlayer()) {
                trouble = "stopped after " + std::to_string(stages) + " stages (" +
                          (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                             : "signal " + std::to_string(WTERMSIG(status))) + ")";
            }
            if (!trouble.empty()) progress.Message("player " + std::to_string(w->index + 1) + " " + trouble);
        }
        running.erase(std::remove_if(running.begin(), running.end(), [](Worker* w) { return w->pid < 0; }), running.end());
        progress.Set(done);
    }
    progress.Finish();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!startError.empty()) {
        err << "hexmerge simulate: " << startError << "\n";
        return 1;
    }

    // A player that did not finish keeps its folder, its own rows and its picture; the others'
    // figures are still worth the run.
    std::vector<std::string> unfinished;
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
            const std::string folder = set.folder + "/players/" + playerName(i);
            writeCsv(set.byPlayer[i], folder + "/stages.csv");
            std::string line = "player " + std::to_string(i + 1) + " of " + documentName(set) + " " + set.trouble[i] +
                               "; its folder: " + folder;
            if (!set.stalls[i].is_null() && set.stalls[i]["screenshot"].is_string())
                line += "; the screen then: " + set.stalls[i]["screenshot"].get<std::string>();
            unfinished.push_back(line);
        }

    // Every player's rows go into the figures, a stopped one's up to where it stopped; each
    // figure says how many players it covers.
    std::vector<SimulationSummary> summaries;
    std::vector<std::vector<StageRecord>> played;
    std::vector<std::set<int>> finished(sets.size());
    for (size_t k = 0; k < sets.size(); ++k) {
        PlaySet& set = sets[k];
        std::vector<StageRecord> records;
        std::vector<std::string> stopped;
        for (int i = 0; i < o.players; ++i) {
            records.insert(records.end(), set.byPlayer[i].begin(), set.byPlayer[i].end());
            if (set.trouble[i].empty()) finished[k].insert(i + 1);
            else
                stopped.push_back("player " + std::to_string(i + 1) + " at stage " +
                                  std::to_string(set.stalls[i].is_null() ? int(set.byPlayer[i].size()) + 1
                                                                         : set.stalls[i]["stage"].get<int>()));
        }
        if (!writeCsv(records, set.folder + "/stages.csv")) {
            err << "hexmerge simulate: cannot write \"" << set.folder << "/stages.csv\"\n";
            return 1;
        }
        summaries.push_back(SimulationSummary::Of(records, stopped));
        played.push_back(records);
        std::string error;
        if (!o.noCharts && !records.empty() && !DrawSimulationCharts(records, set.folder, error)) {
            err << "hexmerge simulate: " << error << "\n";
            return 1;
        }
    }

    const SimulationCompare compare = played.size() > 1
                                          ? SimulationCompare::Of(played[0], played[1], finished[0], finished[1], o.revenuePerVideo)
                                          : SimulationCompare{};
    const std::vector<std::string> unread =
        sets.size() > 1 ? unreadSectionLines(sets[0].document, sets[1].document) : std::vector<std::string>();
    auto describe = [&](const PlaySet& set, const SimulationSummary& s) {
        nlohmann::ordered_json j;
        j["document"] = set.document.empty() || set.builtIn ? "built-in" : set.document;
        j["seed"] = o.seed;
        j["stagesPerPlayer"] = o.StagesPerPlayer();
        if (o.days > 0) j["days"] = o.days, j["pace"] = o.pace;
        nlohmann::ordered_json players = nlohmann::ordered_json::array(), folders = nlohmann::ordered_json::array();
        for (int i = 0; i < o.players; ++i) {
            players.push_back(o.PlayerSeed(i));
            if (o.keep) folders.push_back(set.folder + "/players/" + playerName(i));
        }
        j["playerSeeds"] = players;
        if (o.keep) j["folders"] = folders;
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
    summary["seconds"] = std::round(seconds * 100) / 100;
    summary["stagesPerSecond"] = std::round(double(done) / std::max(seconds, 1e-3));
    summary["stagesPerCoreSecond"] = std::round(double(done) / std::max(workerSeconds(), 1e-3));
    std::ofstream(o.out + "/summary.json", std::ios::trunc) << summary.dump(2) << "\n";

    // What is printed is what the report shows.
    std::vector<ReportSection> report;
    std::ostringstream table;
    summaries[0].Print(table, o.revenuePerVideo);
    report.push_back({"The players of " + documentName(sets[0]), table.str()});
    if (summaries.size() > 1) {
        std::ostringstream against;
        summaries[0].PrintAgainst(summaries[1], against);
        compare.Print(against);
        for (const std::string& line : unread) against << line << "\n";
        if (!compare.AnythingMoved()) {
            const std::string differ = differingSections(sets[0].document, sets[1].document);
            against << "both documents played identically" << (differ.empty() ? ", and they hold the same sections" : "; they differ in " + differ)
                    << "\n";
        }
        report.push_back({"Against " + documentName(sets[1]), against.str()});
    }
    out << "played: " << documentName(sets[0]) << (sets.size() > 1 ? " against " + documentName(sets[1]) : "") << ", seed "
        << o.seed << ", " << o.players << " players of " << o.StagesPerPlayer() << " stages\n\n";
    for (size_t i = 0; i < report.size(); ++i) out << (i ? "\n" : "") << report[i].text;
    if (!unfinished.empty()) {
        std::string lines;
        for (const std::string& line : unfinished) lines += line + "\n";
        report.push_back({"Players who did not finish", lines});
    }
    std::vector<std::pair<std::string, std::string>> charts = {{sets[0].folder, documentName(sets[0])}};
    if (sets.size() > 1) charts.emplace_back(sets[1].folder, documentName(sets[1]));
    if (std::string error; !WriteSimulationReport(o.out + "/report.html", "hexmerge simulate, seed " + std::to_string(o.seed),
                                                  report, charts, error)) {
        err << "hexmerge simulate: " << error << "\n";
        return 1;
    }
    out << "\n" << done << " stages in " << std::round(seconds * 10) / 10 << " s ("
        << std::lround(double(done) / std::max(seconds, 1e-3)) << " stages/s on " << jobs << " jobs, "
        << std::lround(double(done) / std::max(workerSeconds(), 1e-3)) << " a second of a core); written to " << o.out
        << "/\n";
    for (const std::string& line : unfinished) err << "hexmerge simulate: " << line << "\n";
    if (!unfinished.empty()) {
        err << "hexmerge simulate: " << unfinished.size() << " of " << queue.size()
            << " players did not finish; the figures above are the others'\n";
        return kStalledStatus;
    }
    return 0;
}
