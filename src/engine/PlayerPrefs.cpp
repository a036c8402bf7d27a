#include "engine/PlayerPrefs.h"

#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/ProcessReset.h"

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace engine {
namespace {

// Prepared once per open file: preparing them again on every save cost more than the save's
// own work apart from the disk.
struct Statements {
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* addLine = nullptr;
    sqlite3_stmt* dropLine = nullptr;
    sqlite3_stmt* putEnd = nullptr;

    bool prepare(sqlite3* db) {
        // An update in place: a replace would delete and reinsert the row, touching more pages.
        const std::pair<sqlite3_stmt**, const char*> all[] = {
            {&begin, "BEGIN IMMEDIATE;"},
            {&commit, "COMMIT;"},
            {&rollback, "ROLLBACK;"},
            {&put, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                   " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value;"},
            {&del, "DELETE FROM prefs WHERE key = ?1;"},
            {&addLine, "INSERT INTO ledger (line, pos) VALUES (?1, ?2);"},
            {&dropLine, "DELETE FROM ledger WHERE id = ?1;"},
            {&putEnd, "INSERT INTO line_file_end (id, bytes, lines) VALUES (1, ?1, ?2)"
                      " ON CONFLICT (id) DO UPDATE SET bytes = excluded.bytes, lines = excluded.lines;"}};
        for (auto& [st, sql] : all)
            if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) != SQLITE_OK) return false;
        return true;
    }
    void finalize() {
        for (sqlite3_stmt** st : {&begin, &commit, &rollback, &put, &del, &addLine, &dropLine, &putEnd}) {
            sqlite3_finalize(*st);
            *st = nullptr;
        }
    }
};

struct Store {
    sqlite3* db = nullptr;
    Statements statements;
    std::uint64_t commits = 0;
    int batchDepth = 0;
    bool saveWanted = false; // a Save() came while a batch was open
    std::string path;
    std::string openError;
    PlayerPrefs::SetAsideFile setAside;
    int lockRefusals = 0; // saves refused in a row for a lock held elsewhere
    int writeRefusals = 0; // saves refused in a row for any other reason
    struct stat file {}, folder {}; // the store's file and folder as opened
    bool gone = false;              // either is no longer where it was
    std::map<std::string, PlayerPrefs::Value> values;
    std::set<std::string> dirty;            // keys changed or deleted since the last Save
    std::vector<PlayerPrefs::Line> queued;    // lines waiting for the next commit
    std::vector<PlayerPrefs::Line> committed; // committed, not yet taken by the writer
    std::vector<std::int64_t> written;      // taken by the writer; their rows go with the next commit
    std::int64_t nextMemoryId = 1;          // ids of lines while no file is open
    std::optional<PlayerPrefs::LineFileLength> fileEnd; // the line file's length once the committed lines are in
    bool fileEndDirty = false;              // told anew: goes with the next commit
    PlayerPrefs::LineWriter writer;
    std::map<std::string, std::size_t> vital; // key -> the index of its kind in Value
};

Store& store() {
    static Store s;
    return s;
}

// Marks the file as this game's store in its header: another program's database is told apart
// even before its tables are read.
constexpr int kApplicationId = 0x48784d67;
// During play a save waits this long for a lock: a frame must not freeze on a lock held elsewhere.
constexpr int kPlayLockWaitMs = 100;

// Why a file could not be opened decides what happens to it: only a file that is not a store
// of ours is set aside; anything else is the machine's trouble and the file must stay as it is.
enum class Fault { None, NotOurs, Locked, Io };

struct OpenFailure {
    Fault fault = Fault::None;
    std::string message;
};

Fault classify(int rc) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT: return Fault::NotOurs;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Fault::Locked;
    default: return Fault::Io;
    }
}

bool isLock(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

OpenFailure failure(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {classify(rc), text};
}

bool exec(sqlite3* db, const char* sql, int* rcOut = nullptr, std::string* error = nullptr) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rcOut) *rcOut = sqlite3_extended_errcode(db);
    if (rc != SQLITE_OK) {
        if (error) *error = msg ? msg : sqlite3_errstr(rc);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// Runs a query of one text column, collecting the texts.
int column(sqlite3* db, const char* sql, std::vector<std::string>& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return sqlite3_extended_errcode(db);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        out.push_back(t ? reinterpret_cast<const char*>(t) : "");
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
}

// Our tables, when present, must have our columns; a file holding only other tables is not ours.
OpenFailure checkTables(sqlite3* db) {
    std::vector<std::string> tables;
    if (int rc = column(db, "SELECT name FROM sqlite_schema WHERE type='table';", tables)) return failure(db, rc);
    bool prefs = false;
    for (auto& t : tables) prefs |= t == "prefs";
    if (!tables.empty() && !prefs) return {Fault::NotOurs, "it holds other tables and no preferences"};
    struct Want {
        const char* table;
        const char* sql;
        std::set<std::string> columns;
    } wants[] = {{"prefs", "SELECT name FROM pragma_table_info('prefs');", {"key", "type", "value"}},
                 {"ledger", "SELECT name FROM pragma_table_info('ledger');", {"id", "line", "pos"}},
                 {"line_file_end", "SELECT name FROM pragma_table_info('line_file_end');", {"id", "bytes", "lines"}}};
    for (auto& w : wants) {
        std::vector<std::string> names;
        if (int rc = column(db, w.sql, names)) return failure(db, rc);
        if (names.empty()) continue;
        std::set<std::string> have(names.begin(), names.end());
        if (have != w.columns) return {Fault::NotOurs, std::string("its table ") + w.table + " is not ours"};
    }
    return {};
}

// Reads one row of the prefs table; false for a row this program did not write.
bool readRow(sqlite3_stmt* st, std::string& key, PlayerPrefs::Value& value) {
    if (sqlite3_column_type(st, 0) != SQLITE_TEXT) return false;
    key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    int kind = sqlite3_column_type(st, 2);
    switch (sqlite3_column_int(st, 1)) {
    case 0:
        if (kind != SQLITE_INTEGER) return false;
        {
            sqlite3_int64 v = sqlite3_column_int64(st, 2);
            if (v < INT32_MIN || v > INT32_MAX) return false;
            value = static_cast<int>(v);
        }
        return true;
    case 1: {
        if (kind != SQLITE_FLOAT && kind != SQLITE_INTEGER) return false;
        // A float widened to double and back is exact.
        float f = static_cast<float>(sqlite3_column_double(st, 2));
        if (!std::isfinite(f)) return false;
        value = f;
        return true;
    }
    case 2:
        if (kind != SQLITE_TEXT) return false;
        value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                            static_cast<size_t>(sqlite3_column_bytes(st, 2)));
        return true;
    default: return false;
    }
}

const char* const kCreateTables =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL);"
    "CREATE TABLE IF NOT EXISTS ledger (id INTEGER PRIMARY KEY, line TEXT NOT NULL, pos INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS line_file_end (id INTEGER PRIMARY KEY, bytes INTEGER NOT NULL, lines INTEGER NOT NULL);";

off_t fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// Makes what was written to the file reach the disk; false when the disk refused.
bool syncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fdatasync(fd) == 0;
    ::close(fd);
    return ok;
}

// A new store is built beside its place and moved in whole: a file at the store's place is
// then never a half-made store, and one of zero bytes is not ours. Nothing reads the building
// file before it is moved in, so it is written without a journal and without waits and reaches
// the disk in one wait before the move; it is made in the journal's (WAL) mode, so that opening
// it does not rewrite it.
OpenFailure createStore(const std::string& path) {
    std::string building = path + ".new";
    for (const char* end : {"", "-journal", "-wal", "-shm"}) std::remove((building + end).c_str());
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(building.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string error;
    std::string sql = std::string("PRAGMA synchronous=OFF; PRAGMA journal_mode=OFF; BEGIN;") +
                      "PRAGMA application_id=" + std::to_string(kApplicationId) + ";" + kCreateTables +
                      "COMMIT; PRAGMA journal_mode=WAL;";
    bool ok = rc == SQLITE_OK && exec(db, sql.c_str(), &rc, &error);
    OpenFailure f;
    if (!ok) f = {Fault::Io, error.empty() ? (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) : error};
    sqlite3_close(db);
    if (ok && !syncFile(building)) f = {Fault::Io, std::string("cannot write the new store: ") + std::strerror(errno)};
    else if (ok && std::rename(building.c_str(), path.c_str()) != 0) f = {Fault::Io, "cannot move the new store in place"};
    if (f.fault != Fault::None) std::remove(building.c_str());
    return f;
}

// Opens the file and reads every value and every line not yet written.
OpenFailure openAndLoad(const std::string& path, int lockWaitMs, Store& s) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) {
        if (OpenFailure f = createStore(path); f.fault != Fault::None) return f;
    } else if (!S_ISREG(file.st_mode)) {
        return {Fault::Io, "it is not a regular file"};
    } else if (file.st_size == 0 && fileSize(path + "-wal") <= 0) {
        return {Fault::NotOurs, "it is empty (zero bytes)"};
    }
    // SQLite would name a journal that is a folder a read-only database, and wait on a pipe.
    for (const char* end : {"-wal", "-shm"})
        if (struct stat journal {}; ::stat((path + end).c_str(), &journal) == 0 && !S_ISREG(journal.st_mode))
            return {Fault::Io, "its journal file " + path + end +
                                   " is not a regular file (a folder, a pipe or a device); move it away and start "
                                   "the game again"};
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        OpenFailure f = failure(db, rc);
        f.fault = Fault::Io; // the file could not even be opened: nothing says it is not ours
        sqlite3_close(db);
        return f;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, lockWaitMs);
    // Until the file is known to be ours its journal stays as it is: a file set aside keeps it
    // beside it, and closing it must neither fold the journal in nor delete it.
    int keep = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    auto fail = [&](OpenFailure f) {
        sqlite3_close(db);
        return f;
    };
    if (sqlite3_db_readonly(db, "main") == 1) return fail({Fault::Io, "the file is read-only"});
    std::string error;
    // Reading the schema is the first touch of the file: it tells a stranger file from ours.
    if (OpenFailure f = checkTables(db); f.fault != Fault::None) return fail(f);
    std::vector<std::string> id;
    if (int c = column(db, "PRAGMA application_id;", id)) return fail(failure(db, c));
    const bool marked = !id.empty() && id[0] == std::to_string(kApplicationId);
    if (!marked && !id.empty() && id[0] != "0") return fail({Fault::NotOurs, "it belongs to another program"});
    // The whole check, not the quick one: a store restored without its journal, or beside a
    // journal that is not its own, passes the quick check with rows missing from its index.
    std::vector<std::string> check;
    if (int c = column(db, "PRAGMA integrity_check(1);", check)) return fail(failure(db, c));
    if (check.empty() || check[0] != "ok")
        return fail({Fault::NotOurs, "it is corrupt (" + (check.empty() ? std::string("no answer") : check[0]) + ")"});
    if (!exec(db, "PRAGMA journal_mode=WAL;", &rc, &error) || !exec(db, "PRAGMA synchronous=FULL;", &rc, &error))
        return fail({classify(rc), error});
    // A write lock held elsewhere lets the reads above through; only a write finds it, and
    // finding it now stops the start instead of every later save.
    std::string write = std::string("BEGIN IMMEDIATE;") + kCreateTables +
                        (marked ? "" : "PRAGMA application_id=" + std::to_string(kApplicationId) + ";") + "COMMIT;";
    if (!exec(db, write.c_str(), &rc, &error)) {
        if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK;");
        return fail({classify(rc), error});
    }
    // Each commit waits for the journal (WAL) to reach the disk, as FULL asks. A journal that
    // grows makes that wait about twice as long (the file's size must reach the disk too), so
    // it is kept small (checkpointed every 128 pages) and kept between runs instead of deleted
    // at close: commits then rewrite space the file already has.
    if (!exec(db, "PRAGMA wal_autocheckpoint=128;", &rc, &error)) return fail({classify(rc), error});
    // Ours: a clean close folds the journal in again. It is kept between runs all the same (a
    // file system that cannot keep it deletes it at close, as before).
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    s.values.clear();
    s.committed.clear();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs;", -1, &st, nullptr) != SQLITE_OK)
        return fail(failure(db, sqlite3_extended_errcode(db)));
    int skipped = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key;
        PlayerPrefs::Value value;
        const bool read = readRow(st, key, value);
        if (auto vital = s.vital.find(key); vital != s.vital.end() && (!read || value.index() != vital->second)) {
            sqlite3_finalize(st);
            return fail({Fault::NotOurs, "its value of \"" + key + "\" cannot be read"});
        }
        if (read) s.values[key] = std::move(value);
        else ++skipped;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(failure(db, sqlite3_extended_errcode(db)));
    if (skipped)
        Log::Error("PlayerPrefs " + path + ": skipped " + std::to_string(skipped) +
                   " row(s) that this game did not write (no key, or a value that does not fit its type)");

    if (sqlite3_prepare_v2(db, "SELECT id, line, pos FROM ledger ORDER BY id;", -1, &st, nullptr) != SQLITE_OK)
        return fail(failure(db, sqlite3_extended_errcode(db)));
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 1) != SQLITE_TEXT) continue;
        PlayerPrefs::Line line;
        line.id = sqlite3_column_int64(st, 0);
        line.text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        line.offset = sqlite3_column_int64(st, 2);
        s.committed.push_back(std::move(line));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(failure(db, sqlite3_extended_errcode(db)));
    s.fileEnd.reset();
    if (sqlite3_prepare_v2(db, "SELECT bytes, lines FROM line_file_end WHERE id = 1;", -1, &st, nullptr) != SQLITE_OK)
        return fail(failure(db, sqlite3_extended_errcode(db)));
    if ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) != SQLITE_INTEGER || sqlite3_column_type(st, 1) != SQLITE_INTEGER ||
            sqlite3_column_int64(st, 0) < 0 || sqlite3_column_int64(st, 1) < 0) {
            sqlite3_finalize(st);
            return fail({Fault::NotOurs, "its record of the ledger's length cannot be read"});
        }
        s.fileEnd = PlayerPrefs::LineFileLength{sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1)};
        rc = SQLITE_DONE;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(failure(db, sqlite3_extended_errcode(db)));
    if (!s.statements.prepare(db)) {
        OpenFailure f = failure(db, sqlite3_extended_errcode(db));
        s.statements.finalize();
        return fail(f);
    }
    sqlite3_busy_timeout(db, kPlayLockWaitMs);
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    if (::stat(path.c_str(), &s.file) != 0 || ::stat(folder.empty() ? "." : folder.c_str(), &s.folder) != 0)
        return fail({Fault::Io, std::string("cannot look at the file: ") + std::strerror(errno)});
    s.db = db;
    return {};
}

std::string describe(const OpenFailure& f, const std::string& path, int lockWaitMs) {
    switch (f.fault) {
    case Fault::Locked:
        return "the preference store " + path + " is locked by another program (waited " +
               std::to_string(lockWaitMs) + " ms): " + f.message;
    case Fault::Io: return "cannot open the preference store " + path + ": " + f.message;
    default: return path + ": " + f.message;
    }
}

// Whether the store's file and its folder are still the ones opened; once they are not, the
// store says so and commits nothing more.
bool inPlace() {
    auto& s = store();
    if (s.gone) return false;
    const std::string folder = s.path.substr(0, s.path.find_last_of('/') + 1);
    struct stat file {}, dir {};
    const bool same = ::stat(s.path.c_str(), &file) == 0 && file.st_dev == s.file.st_dev &&
                      file.st_ino == s.file.st_ino && ::stat(folder.empty() ? "." : folder.c_str(), &dir) == 0 &&
                      dir.st_dev == s.folder.st_dev && dir.st_ino == s.folder.st_ino;
    if (same) return true;
    s.gone = true;
    s.openError = "the data folder " + (folder.empty() ? std::string(".") : folder) +
                  " was removed or replaced while the game was running (its preference store " + s.path +
                  " is gone), so nothing more can be saved there";
    Log::Error("PlayerPrefs " + s.openError);
    return false;
}

// Hands committed lines to the writer in order; the first refusal stops it (order matters).
void writeLines() {
    auto& s = store();
    if (!s.writer || (s.db && !inPlace())) return;
    size_t done = 0;
    while (done < s.committed.size() && s.writer(s.committed[done])) s.written.push_back(s.committed[done++].id);
    s.committed.erase(s.committed.begin(), s.committed.begin() + static_cast<long>(done));
    if (!s.db) s.written.clear();
}

void markDirty(const std::string& key) { store().dirty.insert(key); }

// A float is the same only bit for bit: -0 must still reach the file.
bool same(const PlayerPrefs::Value& a, const PlayerPrefs::Value& b) {
    if (a.index() != b.index()) return false;
    if (auto f = std::get_if<float>(&a)) return std::memcmp(f, &std::get<float>(b), sizeof(float)) == 0;
    return a == b;
}

// A value set to what it already is changes nothing on disk: the save skips its row.
void set(const std::string& key, PlayerPrefs::Value value) {
    auto& v = store().values;
    auto it = v.find(key);
    if (it != v.end()) {
        if (same(it->second, value)) return;
        it->second = std::move(value);
    } else {
        v.emplace(key, std::move(value));
    }
    markDirty(key);
}

bool save(bool dropWritten);

} // namespace

bool PlayerPrefs::Open(const std::string& path, int lockWaitMs) {
    Close();
    auto& s = store();
    s.values.clear();
    s.dirty.clear();
    s.queued.clear();
    s.committed.clear();
    s.written.clear();
    s.fileEnd.reset();
    s.fileEndDirty = false;
    s.openError.clear();
    s.setAside = {};
    s.lockRefusals = s.writeRefusals = 0;
    s.gone = false;
    s.path = path;
    const bool hadJournal = fileSize(path + "-wal") >= 0;
    OpenFailure f = openAndLoad(path, lockWaitMs, s);
    if (f.fault == Fault::None) {
        writeLines();
        return true;
    }
    if (f.fault != Fault::NotOurs) {
        s.openError = describe(f, path, lockWaitMs);
        Log::Error("PlayerPrefs " + s.openError + "; the file is left as it is");
        return false;
    }

    // Keep the file that is not ours (and its journal) aside rather than overwrite it. A stamp
    // already taken gets a number: an older copy is never overwritten.
    std::string stamp = Clock::Now().Format("yyyyMMdd-HHmmss");
    for (int n = 2; fileSize(path + ".broken-" + stamp) >= 0 || fileSize(path + ".broken-" + stamp + "-wal") >= 0; ++n)
        stamp = Clock::Now().Format("yyyyMMdd-HHmmss") + "-" + std::to_string(n);
    std::string aside = path + ".broken-" + stamp;
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        s.openError = "cannot open " + path + " (" + f.message + ") nor move it aside";
        Log::Error("PlayerPrefs " + s.openError);
        return false;
    }
    for (const char* end : {"-wal", "-shm"}) {
        if (hadJournal) std::rename((path + end).c_str(), (aside + end).c_str());
        else std::remove((path + end).c_str()); // made empty by the open just tried
    }
    Log::Error("PlayerPrefs " + path + " is not a valid preference store (" + f.message + "); kept as " + aside +
               ", starting a fresh store");
    s.setAside = {f.message, aside, stamp};
    f = openAndLoad(path, lockWaitMs, s);
    if (f.fault != Fault::None) {
        s.openError = "cannot create " + describe(f, path, lockWaitMs);
        Log::Error("PlayerPrefs " + s.openError);
        return false;
    }
    return true;
}

void PlayerPrefs::SetVitalKeys(std::vector<Entry> kinds) {
    auto& vital = store().vital;
    vital.clear();
    for (const Entry& e : kinds) vital[e.key] = e.value.index();
}

const std::string& PlayerPrefs::OpenError() { return store().openError; }
const PlayerPrefs::SetAsideFile& PlayerPrefs::SetAside() { return store().setAside; }
bool PlayerPrefs::LockLost() { return store().lockRefusals >= kLockRefusalsToStop; }
bool PlayerPrefs::WritesFailing() { return store().writeRefusals >= kWriteRefusalsToStop; }
bool PlayerPrefs::StoreGone() { return store().gone; }

void PlayerPrefs::Close() {
    auto& s = store();
    if (s.db) {
        if (!s.dirty.empty() || !s.queued.empty() || !s.written.empty()) save(true);
        s.statements.finalize();
        // The last connection's close folds the journal into the file and deletes it. Every
        // commit has already waited for the journal (FULL), so the fold is done here without
        // waiting for it again: the file alone is made to reach the disk, in one wait, before
        // the close may delete the journal. A file the disk refused keeps its journal.
        exec(s.db, "PRAGMA synchronous=OFF;");
        int frames = -1, folded = -1;
        bool foldedHere = sqlite3_wal_checkpoint_v2(s.db, "main", SQLITE_CHECKPOINT_PASSIVE, &frames, &folded) ==
                              SQLITE_OK && frames == folded;
        bool onDisk = !foldedHere || frames <= 0 || syncFile(s.path);
        exec(s.db, "PRAGMA synchronous=FULL;"); // anything left to fold is folded by the close, waiting as before
        int keepJournal = onDisk ? 0 : 1;
        sqlite3_file_control(s.db, "main", SQLITE_FCNTL_PERSIST_WAL, &keepJournal);
        sqlite3_close(s.db);
        s.db = nullptr;
    }
    s.setAside = {};
    s.lockRefusals = s.writeRefusals = 0;
    s.gone = false;
}

bool PlayerPrefs::CopyTo(const std::string& path, std::string& error) {
    auto& s = store();
    if (!s.db) {
        error = "no store is open";
        return false;
    }
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(s.db, "VACUUM INTO ?1;", -1, &st, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_text(st, 1, path.c_str(), int(path.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    if (!ok) error = sqlite3_errmsg(s.db);
    sqlite3_finalize(st);
    return ok;
}

bool PlayerPrefs::IsOpen() { return store().db != nullptr; }
std::string PlayerPrefs::Path() { return store().path; }

int PlayerPrefs::GetInt(const std::string& key, int fallback) {
    auto& v = store().values;
    auto it = v.find(key);
    if (it == v.end()) return fallback;
    if (auto p = std::get_if<int>(&it->second)) return *p;
    return fallback;
}

float PlayerPrefs::GetFloat(const std::string& key, float fallback) {
    auto& v = store().values;
    auto it = v.find(key);
    if (it == v.end()) return fallback;
    if (auto p = std::get_if<float>(&it->second)) return *p;
    return fallback;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) {
    auto& v = store().values;
    auto it = v.find(key);
    if (it == v.end()) return fallback;
    if (auto p = std::get_if<std::string>(&it->second)) return *p;
    return fallback;
}

void PlayerPrefs::SetInt(const std::string& key, int value) { set(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    // SQLite keeps NaN as NULL, which the table refuses: one NaN would block every later save.
    if (!std::isfinite(value)) {
        Log::Error("PlayerPrefs refused a value that is not a finite number for \"" + key + "\"; it keeps its value");
        return;
    }
    set(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { set(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return store().values.count(key) > 0; }
void PlayerPrefs::DeleteKey(const std::string& key) {
    if (store().values.erase(key)) markDirty(key);
}
void PlayerPrefs::DeleteAll() {
    for (auto& [key, value] : store().values) markDirty(key);
    store().values.clear();
}

void PlayerPrefs::QueueLine(const std::string& text, std::int64_t offset) {
    store().queued.push_back({0, text, offset});
}

void PlayerPrefs::SetLineWriter(LineWriter writer) {
    store().writer = std::move(writer);
    writeLines();
}

std::vector<PlayerPrefs::Line> PlayerPrefs::PendingLines() {
    auto& s = store();
    std::vector<Line> out = s.committed;
    out.insert(out.end(), s.queued.begin(), s.queued.end());
    return out;
}

std::optional<PlayerPrefs::LineFileLength> PlayerPrefs::LineFileEnd() { return store().fileEnd; }

void PlayerPrefs::SetLineFileEnd(LineFileLength length) {
    store().fileEnd = length;
    store().fileEndDirty = true;
}

std::int64_t PlayerPrefs::PendingLineBytes() {
    std::int64_t bytes = 0;
    for (const auto* lines : {&store().committed, &store().queued})
        for (const Line& l : *lines) bytes += std::int64_t(l.text.size()) + 1;
    return bytes;
}

bool PlayerPrefs::Save() {
    auto& s = store();
    if (s.batchDepth == 0) return save(false);
    s.saveWanted = true;
    return true;
}

void PlayerPrefs::BeginBatch() { ++store().batchDepth; }

PlayerPrefs::SaveBatch::~SaveBatch() {
    if (!EndBatch()) OnSaveRefused().Invoke();
}

Event<>& PlayerPrefs::OnSaveRefused() {
    static Event<> refused;
    return refused;
}

bool PlayerPrefs::EndBatch() {
    auto& s = store();
    if (s.batchDepth == 0 || --s.batchDepth > 0) return true;
    return !std::exchange(s.saveWanted, false) || save(false);
}

bool PlayerPrefs::SaveNow() {
    auto& s = store();
    bool ok = save(false);
    s.saveWanted = s.batchDepth > 0 && !ok; // a refused commit is tried again at the batch's end
    return ok;
}

std::uint64_t PlayerPrefs::Commits() { return store().commits; }

namespace {
// A refused save rolls back and says why; refusals for a lock held elsewhere are counted.
void refused() {
    auto& s = store();
    const int rc = sqlite3_extended_errcode(s.db);
    std::string error = sqlite3_errmsg(s.db);
    if (!sqlite3_get_autocommit(s.db)) {
        sqlite3_step(s.statements.rollback);
        sqlite3_reset(s.statements.rollback);
    }
    Log::Error("PlayerPrefs Could not store preference value: " + error);
    if (!isLock(rc)) {
        s.lockRefusals = 0;
        if (++s.writeRefusals == PlayerPrefs::kWriteRefusalsToStop) {
            const std::string folder = s.path.substr(0, s.path.find_last_of('/') + 1);
            s.openError = "the data folder " + (folder.empty() ? std::string(".") : folder) +
                          " cannot be written: the preference store refused " + std::to_string(s.writeRefusals) +
                          " saves in a row (" + error + ")";
        }
        return;
    }
    s.writeRefusals = 0;
    if (++s.lockRefusals == PlayerPrefs::kLockRefusalsToStop)
        s.openError = "the preference store " + s.path + " is locked by another program, which refused " +
                      std::to_string(s.lockRefusals) + " saves in a row";
}

// Rows of lines already written are dropped with the next commit; at close they get one of their own.
bool save(bool dropWritten) {
    using Value = PlayerPrefs::Value;
    auto& s = store();
    // The line file's length once this commit's lines are in, kept with them.
    std::optional<PlayerPrefs::LineFileLength> end = s.fileEnd;
    if (end)
        for (const auto& line : s.queued) {
            end->bytes += std::int64_t(line.text.size()) + 1;
            ++end->lines;
        }
    if (!s.db) {
        s.dirty.clear();
        s.fileEnd = end;
        s.fileEndDirty = false;
        for (auto& line : s.queued) {
            line.id = s.nextMemoryId++;
            s.committed.push_back(std::move(line));
        }
        s.queued.clear();
        writeLines();
        return true;
    }
    if (s.dirty.empty() && s.queued.empty() && !s.fileEndDirty) {
        writeLines(); // lines a writer refused before get another chance
        if (!dropWritten || s.written.empty()) return true;
    }
    if (!inPlace()) return false;
    Statements& q = s.statements;
    // Every statement is reset after its step: a statement left active would hold the file.
    auto run = [&](sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    };
    std::string error;
    if (!run(q.begin)) {
        refused();
        return false;
    }
    bool ok = true;
    for (auto it = s.dirty.begin(); ok && it != s.dirty.end(); ++it) {
        const std::string& key = *it;
        auto found = s.values.find(key);
        sqlite3_stmt* st = found == s.values.end() ? q.del : q.put;
        // The key and the value outlive the step: no copies.
        sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (found != s.values.end()) {
            const Value& v = found->second;
            if (auto i = std::get_if<int>(&v)) {
                sqlite3_bind_int(st, 2, 0);
                sqlite3_bind_int64(st, 3, *i);
            } else if (auto f = std::get_if<float>(&v)) {
                sqlite3_bind_int(st, 2, 1);
                sqlite3_bind_double(st, 3, static_cast<double>(*f));
            } else {
                const auto& t = std::get<std::string>(v);
                sqlite3_bind_int(st, 2, 2);
                sqlite3_bind_text(st, 3, t.c_str(), static_cast<int>(t.size()), SQLITE_STATIC);
            }
        }
        ok = run(st);
    }
    std::vector<std::int64_t> ids;
    for (auto& line : s.queued) {
        if (!ok) break;
        sqlite3_bind_text(q.addLine, 1, line.text.c_str(), static_cast<int>(line.text.size()), SQLITE_STATIC);
        sqlite3_bind_int64(q.addLine, 2, line.offset);
        ok = run(q.addLine);
        ids.push_back(sqlite3_last_insert_rowid(s.db));
    }
    for (std::int64_t id : s.written) {
        if (!ok) break;
        sqlite3_bind_int64(q.dropLine, 1, id);
        ok = run(q.dropLine);
    }
    if (ok && end && (s.fileEndDirty || !s.queued.empty())) {
        sqlite3_bind_int64(q.putEnd, 1, end->bytes);
        sqlite3_bind_int64(q.putEnd, 2, end->lines);
        ok = run(q.putEnd);
    }
    if (ok) ok = run(q.commit);
    if (ok) {
        ++s.commits;
        s.fileEnd = end;
        s.fileEndDirty = false;
        s.lockRefusals = s.writeRefusals = 0;
        s.dirty.clear();
        s.written.clear();
        for (size_t i = 0; i < s.queued.size(); ++i) {
            s.queued[i].id = ids[i];
            s.committed.push_back(std::move(s.queued[i]));
        }
        s.queued.clear();
        writeLines();
        return true;
    }
    refused();
    return false;
}
} // namespace

std::vector<PlayerPrefs::Entry> PlayerPrefs::Entries() {
    std::vector<Entry> out;
    for (auto& [key, value] : store().values) out.push_back({key, value});
    return out;
}

std::vector<std::string> PlayerPrefs::KeysWithPrefix(const std::string& prefix) {
    std::vector<std::string> out;
    const auto& values = store().values;
    for (auto it = values.lower_bound(prefix); it != values.end() && it->first.starts_with(prefix); ++it)
        out.push_back(it->first);
    return out;
}

PlayerPrefs::Checkpoint PlayerPrefs::Mark() {
    auto& s = store();
    return {Entries(), std::vector<std::string>(s.dirty.begin(), s.dirty.end()), s.queued.size(), s.commits};
}

bool PlayerPrefs::RollBack(const Checkpoint& to) {
    auto& s = store();
    if (s.commits != to.commits || s.queued.size() < to.queuedLines) return false;
    s.values.clear();
    for (const Entry& e : to.values) s.values.emplace(e.key, e.value);
    s.dirty = std::set<std::string>(to.dirty.begin(), to.dirty.end());
    s.queued.resize(to.queuedLines);
    return true;
}

} // namespace engine

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kEngine + 3, [] {
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::SetVitalKeys({});
});
} // namespace
