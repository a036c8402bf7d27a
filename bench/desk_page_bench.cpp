// The operator's page over 100,000 requests: one page of 50 as the browser asks for it (hexdesk
// serve over HTTP, logged in), unfiltered and under each filter, and a page far down the list.
#include "desk/DeskStore.h"
#include "desk/OperatorLogin.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Fills a desk database, serves it from a real hexdesk child process and times HTTP fetches of its
// request list. The first benchmark to run builds the one Desk, which fills the folder, then
// starts the server on it, then logs in. That order matters, since the server must find the rows
// committed and the login needs its port. Each benchmark then hands page() a query string, and
// page() sends it with the shared cookie over a connection of its own. The Desk stops the server
// and removes the folder when the program exits.
constexpr int kRequests = 100000;
constexpr int kInstalls = 10000;

// The requests written straight into the desk's database in one transaction: through the desk
// each would be its own durable commit. A record of about a kilobyte, as the game's are.
void fill(const std::string& dir) {
    std::string error;
    auto store = OpenDeskStore(dir, "", error); // the tables and their indexes, as the desk makes them
    if (!store) throw std::runtime_error(error);
    store->SetOperator("bench", OperatorLogin::Hash("a long bench password"), "2024-01-01T00:00:00Z");
    store.reset();
    sqlite3* db = nullptr;
    sqlite3_open((dir + "/desk.sqlite").c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO requests VALUES (?1, ?2, ?3, 3, 200, ?4, 1000, 'p@example.com', '10.0.0.1', ?5, ?6, '', "
                       "?7, 'sha', ?8)",
                       -1, &insert, nullptr);
    // Picked by i % 11, so one request in eleven is held. Kind goes by i % 5, and as 5 and 11
    // share no factor, every kind meets every state within 55 rows.
    const char* states[] = {"paid", "paid", "paid", "paid", "paid", "paid", "received", "received", "held", "approved", "refused"};
    const std::string body = "{\"evidence\": \"" + std::string(1000, 'e') + "\"}";
    for (int i = 0; i < kRequests; ++i) {
        char id[40], install[40], at[40];
        std::snprintf(id, sizeof id, "r%08d", i);
        std::snprintf(install, sizeof install, "install%05d", i % kInstalls);
        // 100 days, a thousand requests each.
        std::snprintf(at, sizeof at, "2024-%02d-%02dT%02d:%02d:%02dZ", 1 + (i / 1000) / 28, 1 + (i / 1000) % 28,
                      (i / 60) % 24, i % 60, (i * 7) % 60);
        const bool cash = i % 5 != 0;
        const char* state = states[i % 11];
        // TRANSIENT makes SQLite copy the text, as these buffers are filled anew for each row;
        // literals and body outlive the statement and can be STATIC.
        sqlite3_bind_text(insert, 1, id, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, install, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, cash ? "cash" : "giftCard", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, cash ? "" : "Amazon", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, state, -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 6, std::string(state) == "held" ? "unsigned" : "", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 7, at, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 8, body.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// One desk for the whole run, logged in once.
struct Desk {
    std::string dir, cookie;
    pid_t pid = -1;
    int port = 0;

    Desk() {
        char folder[] = "/tmp/hexdesk-page-bench-XXXXXX";
        dir = mkdtemp(folder);
        fill(dir);
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            execl(HEXDESK_BINARY, HEXDESK_BINARY, "serve", "--data", dir.c_str(), "--listen", "127.0.0.1:0", nullptr);
            _exit(127);
        }
        // With the parent's write end closed, a child that dies early gives fgets an end of file
        // instead of a wait without end.
        close(out[1]);
        char line[200] = {};
        FILE* f = fdopen(out[0], "r");
        // Port 0 lets the system choose a free port, so the real one is read from this line, which
        // also holds the bench back until the server has announced itself.
        if (!fgets(line, sizeof line, f) || std::sscanf(line, "hexdesk listening on http://127.0.0.1:%d", &port) != 1)
            throw std::runtime_error("hexdesk did not start: " + std::string(line));
        httplib::Client c("127.0.0.1", port);
        auto res = c.Post("/desk/login", "name=bench&password=a+long+bench+password", "application/x-www-form-urlencoded");
        std::string set = res ? res->get_header_value("Set-Cookie") : "";
        // Keeps only the name=value pair before the first semicolon. No answer or no cookie leaves
        // it empty, which the next line rejects.
        cookie = set.substr(0, set.find(';'));
        if (cookie.empty()) throw std::runtime_error("the bench could not log in");
    }
    ~Desk() {
        kill(pid, SIGTERM);
        // Waits for the server to exit before its folder is removed.
        waitpid(pid, nullptr, 0);
        std::filesystem::remove_all(dir);
    }
};

Desk& desk() {
    // Built on the first call and kept, since the library may call a benchmark several times to
    // settle its iteration count.
    static Desk d;
    return d;
}

void page(benchmark::State& state, const char* query) {
    Desk& d = desk();
    httplib::Client c("127.0.0.1", d.port);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    httplib::Headers headers{{"Cookie", d.cookie}};
    size_t rows = 0;
    for (auto _ : state) {
        auto res = c.Get((std::string("/desk/") + query).c_str(), headers);
        if (!res || res->status != 200) {
            state.SkipWithError("the page did not answer 200");
            return;
        }
        rows = 0;
        // Counts table rows by their opening date cell, inside the timed loop.
        for (size_t at = res->body.find("<tr><td>2024"); at != std::string::npos; at = res->body.find("<tr><td>2024", at + 1)) ++rows;
    }
    state.counters["rows"] = double(rows);
}

} // namespace

static void PageOf50_Newest(benchmark::State& s) { page(s, ""); }
static void PageOf50_Held(benchmark::State& s) { page(s, "?state=held"); }
static void PageOf50_GiftCards(benchmark::State& s) { page(s, "?kind=giftCard"); }
// Installs repeat every 10,000 requests, so this one has ten: 42, 10042 and so on.
static void PageOf50_OneInstall(benchmark::State& s) { page(s, "?install=install00042"); }
static void PageOf50_OneDayReceivedCash(benchmark::State& s) { page(s, "?state=received&kind=cash&from=2024-02-10&to=2024-02-10"); }
static void PageOf50_Page1000(benchmark::State& s) { page(s, "?page=1000"); }
BENCHMARK(PageOf50_Newest)->Unit(benchmark::kMillisecond);
BENCHMARK(PageOf50_Held)->Unit(benchmark::kMillisecond);
BENCHMARK(PageOf50_GiftCards)->Unit(benchmark::kMillisecond);
BENCHMARK(PageOf50_OneInstall)->Unit(benchmark::kMillisecond);
BENCHMARK(PageOf50_OneDayReceivedCash)->Unit(benchmark::kMillisecond);
BENCHMARK(PageOf50_Page1000)->Unit(benchmark::kMillisecond);
