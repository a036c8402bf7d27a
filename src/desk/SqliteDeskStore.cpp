#include "desk/SqlDeskStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <stdexcept>

namespace {

// SQLite numbers its placeholders ?1, ?2 ...: the same statements as PostgreSQL's $1, $2.
std::string sqliteText(std::string sql) {
    for (char& c : sql)
        if (c == '$') c = '?';
    return sql;
}

// One database file in the data folder: WAL journal, every commit synced (synchronous FULL).
// One connection for the process, its statements prepared once and kept; several desks over
// the one file wait for each other's writes (busy timeout) rather than fail.
class SqliteDeskStore : public SqlDeskStore {
public:
    explicit SqliteDeskStore(sqlite3* db) : db_(db) {}
    ~SqliteDeskStore() override {
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    void Create() {
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA busy_timeout=10000"})
            if (sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr) != SQLITE_OK) fail(pragma);
        Transaction([&] {
            for (const std::string& sql : Schema("INTEGER PRIMARY KEY")) Run(sql, {});
        });
    }

protected:
    long Run(const std::string& sql, const Params& params, std::vector<Row>* rows = nullptr) override {
        std::lock_guard lock(mutex_);
        sqlite3_stmt* statement = prepared(sql);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        for (size_t i = 0; i < params.size(); ++i)
            sqlite3_bind_text(statement, int(i + 1), params[i].data(), int(params[i].size()), SQLITE_TRANSIENT);
        for (;;) {
            int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) break;
            if (step != SQLITE_ROW) {
                sqlite3_reset(statement);
                fail(sql);
            }
            if (!rows) continue;
            Row row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const unsigned char* value = sqlite3_column_text(statement, c);
                if (value)
                    row.emplace_back(std::string(reinterpret_cast<const char*>(value),
                                                 size_t(sqlite3_column_bytes(statement, c))));
                else
                    row.emplace_back(std::nullopt);
            }
            rows->push_back(std::move(row));
        }
        sqlite3_reset(statement);
        return sqlite3_changes(db_);
    }

    void Transaction(const std::function<void()>& work) override {
        // The whole transaction holds the connection: another thread's statement would join it.
        std::lock_guard lock(mutex_);
        Run("BEGIN IMMEDIATE", {});
        try {
            work();
            Run("COMMIT", {});
        } catch (...) {
            try {
                Run("ROLLBACK", {});
            } catch (...) {
            }
            throw;
        }
    }

private:
    sqlite3_stmt* prepared(const std::string& sql) {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        sqlite3_stmt* statement = nullptr;
        std::string text = sqliteText(sql);
        if (sqlite3_prepare_v2(db_, text.c_str(), int(text.size()), &statement, nullptr) != SQLITE_OK) fail(sql);
        statements_.emplace(sql, statement);
        return statement;
    }
    [[noreturn]] void fail(const std::string& what) {
        throw std::runtime_error("SQLite: " + std::string(sqlite3_errmsg(db_)) + " (in " + what.substr(0, 60) + ")");
    }

    sqlite3* db_;
    std::recursive_mutex mutex_;
    std::map<std::string, sqlite3_stmt*> statements_;
};

} // namespace

std::unique_ptr<DeskStore> OpenSqliteDeskStore(const std::string& dataDir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    std::string path = (std::filesystem::path(dataDir) / "desk.sqlite").string();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory") +
                "; check that the data folder exists and is writable";
        sqlite3_close(db);
        return nullptr;
    }
    auto store = std::make_unique<SqliteDeskStore>(db);
    try {
        store->Create();
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return nullptr;
    }
    return store;
}
