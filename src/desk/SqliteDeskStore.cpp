/*
 * Keeps the desk's data in one SQLite file, using one writing connection and a small pool of
 * reading ones. Run sends a SELECT to a reader unless the calling thread is inside a transaction;
 * the rest goes to the writer under its mutex. Insert gathers the requests of several threads into
 * one transaction, which one of those threads runs on behalf of the others. Open must finish
 * before the store is shared, because it creates the tables first and then fills the reader list
 * without a lock.
 */
#include "desk/ConnectionPool.h"
#include "desk/SqlDeskStore.h"

#include <sqlite3.h>

#include <condition_variable>
#include <filesystem>
#include <map>
#include <stdexcept>

namespace {

// SQLite numbers its placeholders ?1, ?2 ...: the same statements as PostgreSQL's $1, $2.
std::string sqliteText(std::string sql) {
    // Replaces every dollar sign, so a statement may contain one only as a placeholder. Bound
    // values do not pass through here.
    for (char& c : sql)
        if (c == '$') c = '?';
    return sql;
}

// One connection and the statements it has prepared, kept for the life of the store.
class Connection {
public:
    // Takes ownership of `db` and closes it in the destructor.
    explicit Connection(sqlite3* db) : db_(db) {}
    // A copy would finalize the statements and close the handle a second time.
    Connection(const Connection&) = delete;
    // The statements go first: sqlite3_close refuses to close a connection that still has
    // unfinalized ones.
    ~Connection() {
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }
    static std::unique_ptr<Connection> Open(const std::string& path, std::string& error) {
        sqlite3* db = nullptr;
        // NOMUTEX turns off SQLite's own locking of the connection, so two threads must not use
        // one at the same time. The store sees to that with the writer's mutex and the reader
        // pool.
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK) {
            error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory") +
                    "; check that the data folder exists and is writable";
            // A failed open can still leave a handle that has to be closed; closing a null one
            // does nothing.
            sqlite3_close(db);
            return nullptr;
        }
        // From here `c` owns the handle, so the early return below closes it too. The busy timeout
        // is set first, so that it already applies when the journal mode is changed.
        auto c = std::make_unique<Connection>(db);
        // WAL: readers never wait for the writer; FULL: a commit is on the disk before it returns.
        for (const char* pragma : {"PRAGMA busy_timeout=10000", "PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"})
            if (sqlite3_exec(db, pragma, nullptr, nullptr, nullptr) != SQLITE_OK) {
                error = path + ": " + sqlite3_errmsg(db) + " (" + pragma + ")";
                return nullptr;
            }
        return c;
    }

    // Runs a statement to its end and copies its rows out as text, with NULL as nullopt. The texts
    // are copied because SQLite's pointers do not outlive the next step.
    long Run(const std::string& sql, const SqlDeskStore::Params& params, std::vector<SqlDeskStore::Row>* rows) {
        sqlite3_stmt* statement = prepared(sql);
        // A cached statement still carries its previous run: values can be bound only after a
        // reset, and clearing them keeps an old value from standing in for a missing one.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        // SQLite counts parameters from 1, so params[0] is bound to ?1. Values go in as text, and
        // the column's declared type converts numbers when they are stored.
        for (size_t i = 0; i < params.size(); ++i)
            sqlite3_bind_text(statement, int(i + 1), params[i].data(), int(params[i].size()), SQLITE_TRANSIENT);
        for (;;) {
            int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) break;
            if (step != SQLITE_ROW) {
                // Leaves the cached statement ready for its next use; the message that fail reads
                // is still there after the reset.
                sqlite3_reset(statement);
                fail(sql);
            }
            if (!rows) continue;
            SqlDeskStore::Row row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                // The text is fetched before its length, because sqlite3_column_bytes then reports
                // the size of the converted text. Using the length keeps any zero bytes inside the
                // value.
                const unsigned char* value = sqlite3_column_text(statement, c);
                if (value)
                    row.emplace_back(std::string(reinterpret_cast<const char*>(value),
                                                 size_t(sqlite3_column_bytes(statement, c))));
                else
                    row.emplace_back(std::nullopt);
            }
            rows->push_back(std::move(row));
        }
        // Ends the statement now; a SELECT left open would hold on to its view of the database.
        sqlite3_reset(statement);
        // SQLite keeps this count from the last INSERT, UPDATE or DELETE on the connection, so it
        // has a meaning only after one of those, not after a SELECT.
        return sqlite3_changes(db_);
    }

private:
    // The cache is keyed by the text as the caller wrote it, with its dollar signs, and keeps an
    // entry per distinct text. Values belong in the parameters; written into the text, they would
    // make it grow without end.
    sqlite3_stmt* prepared(const std::string& sql) {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        sqlite3_stmt* statement = nullptr;
        std::string text = sqliteText(sql);
        if (sqlite3_prepare_v2(db_, text.c_str(), int(text.size()), &statement, nullptr) != SQLITE_OK) fail(sql);
        statements_.emplace(sql, statement);
        return statement;
    }
    // Must be called before anything else uses the connection, since sqlite3_errmsg describes the
    // latest call. The statement is cut to 60 characters.
    [[noreturn]] void fail(const std::string& what) {
        throw std::runtime_error("SQLite: " + std::string(sqlite3_errmsg(db_)) + " (in " + what.substr(0, 60) + ")");
    }

    sqlite3* db_;
    std::map<std::string, sqlite3_stmt*> statements_;
};

// The database file in the data folder. Writes go through one connection, and requests that
// arrive while a commit is under way go together in the next one: one sync of the disk for
// many requests, none answered before its commit. Reads take one of a few other connections
// and never wait for a commit. Several desks over the one file wait for each other's writes
// (busy timeout) rather than fail.
class SqliteDeskStore : public SqlDeskStore {
public:
    static constexpr int kReaders = 4;

    // While the tables are created `readers_` is still empty and the thread is in a transaction,
    // so everything runs on the writer. The readers open afterwards and find the tables in place.
    bool Open(const std::string& path, std::string& error) {
        writer_ = Connection::Open(path, error);
        if (!writer_) return false;
        try {
            Transaction([&] {
                for (const std::string& sql : Schema("INTEGER PRIMARY KEY")) Run(sql, {});
            });
        } catch (const std::exception& e) {
            error = path + ": " + e.what();
            return false;
        }
        for (int i = 0; i < kReaders; ++i) {
            auto reader = Connection::Open(path, error);
            if (!reader) return false;
            readerPool_.Add(reader.get());
            readers_.push_back(std::move(reader));
        }
        return true;
    }

    // The first thread to find no commit under way takes the whole queue and commits it for all.
    // If A is committing when B and C arrive, both wait; whichever wakes first commits B and C
    // together, and the other finds its own entry done. An id that occurs twice in a batch is
    // inserted once, and the second entry gets false.
    bool Insert(const DeskRequest& request, const std::string& who) override {
        Waiting me{&request, &who, false, false, nullptr};
        std::unique_lock lock(batchMutex_);
        // The queue points into this thread's stack. That holds because the thread cannot leave
        // the loop until its entry is marked done.
        batch_.push_back(&me);
        while (!me.done) {
            if (committing_) {
                batchDone_.wait(lock);
                continue;
            }
            committing_ = true;
            std::vector<Waiting*> batch;
            batch.swap(batch_);
            // Released during the commit so that others can queue up for the next batch; held, it
            // would leave every batch with a single request.
            lock.unlock();
            std::exception_ptr error;
            // The exception is kept rather than let through: otherwise `committing_` would stay
            // true and the waiting threads would never wake.
            try {
                Transaction([&] {
                    for (Waiting* w : batch) w->inserted = InsertRow(*w->request, *w->who);
                });
            } catch (...) {
                error = std::current_exception(); // all of them go again: none was answered
            }
            lock.lock();
            for (Waiting* w : batch) {
                w->error = error;
                w->done = true;
            }
            committing_ = false;
            batchDone_.notify_all();
        }
        // Checked before `inserted`, which may have been set to true by a transaction that was
        // then rolled back.
        if (me.error) std::rethrow_exception(me.error);
        return me.inserted;
    }

protected:
    long Run(const std::string& sql, const Params& params, std::vector<Row>* rows = nullptr) override {
        // Inside a transaction a read must use the writer, since a reader sees only what has been
        // committed. The test is on the first letters of the text, so a query that starts
        // differently goes to the writer.
        if (!inTransaction_ && sql.rfind("SELECT", 0) == 0 && !readers_.empty()) {
            Connection* reader = readerPool_.Take();
            try {
                long n = reader->Run(sql, params, rows);
                readerPool_.Give(reader);
                return n;
            } catch (...) {
                // The connection goes back on failure too, or the pool would shrink with each
                // error.
                readerPool_.Give(reader);
                throw;
            }
        }
        std::lock_guard lock(writerMutex_);
        return writer_->Run(sql, params, rows);
    }

    // IMMEDIATE takes the write lock at the start, so waiting for another process happens before
    // `work` has done anything. `work` must not open a second transaction, which SQLite rejects.
    void Transaction(const std::function<void()>& work) override {
        std::lock_guard lock(writerMutex_);
        inTransaction_ = true;
        try {
            writer_->Run("BEGIN IMMEDIATE", {}, nullptr);
            work();
            writer_->Run("COMMIT", {}, nullptr);
        } catch (...) {
            // A failing rollback, for example when BEGIN itself failed, is swallowed so that the
            // caller gets the first error.
            try {
                writer_->Run("ROLLBACK", {}, nullptr);
            } catch (...) {
            }
            inTransaction_ = false;
            throw;
        }
        inTransaction_ = false;
    }

private:

    // One caller's place in the queue. The fields are written by the committing thread and read by
    // the owner under `batchMutex_`, except `inserted`, which is written during the commit, before
    // `done` is set.
    struct Waiting {
        const DeskRequest* request;
        const std::string* who;
        bool inserted = false, done = false;
        std::exception_ptr error;
    };
    std::mutex batchMutex_;
    std::condition_variable batchDone_;
    std::vector<Waiting*> batch_;
    bool committing_ = false;

    std::unique_ptr<Connection> writer_;
    // Recursive because the Run calls made inside Transaction lock it again on the same thread.
    std::recursive_mutex writerMutex_;
    static thread_local bool inTransaction_; // this thread holds the writer in a transaction
    std::vector<std::unique_ptr<Connection>> readers_;
    ConnectionPool<Connection> readerPool_;
};

thread_local bool SqliteDeskStore::inTransaction_ = false;

} // namespace

// A failure to create the folder is not reported here; opening the file then fails and its message
// names the path.
std::unique_ptr<DeskStore> OpenSqliteDeskStore(const std::string& dataDir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    std::string path = (std::filesystem::path(dataDir) / "desk.sqlite").string();
    auto store = std::make_unique<SqliteDeskStore>();
    if (!store->Open(path, error)) return nullptr;
    return store;
}
