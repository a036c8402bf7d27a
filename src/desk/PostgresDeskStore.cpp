#include "desk/ConnectionPool.h"
#include "desk/SqlDeskStore.h"

#include <libpq-fe.h>

#include <stdexcept>

namespace {

// PostgreSQL through libpq: a few connections per desk, each statement sent with its values as
// parameters (PQexecParams), never in the text. Several desks over one database share nothing
// but it; the primary keys decide their races.
class PostgresDeskStore : public SqlDeskStore {
public:
    static constexpr int kConnections = 4;

    ~PostgresDeskStore() override {
        for (PGconn* c : all_) PQfinish(c);
    }

    bool Connect(const std::string& url, std::string& error) {
        for (int i = 0; i < kConnections; ++i) {
            PGconn* c = PQconnectdb(url.c_str());
            if (PQstatus(c) != CONNECTION_OK) {
                // libpq's message names the host and the cause; the address itself may hold a password.
                error = std::string("PostgreSQL: cannot connect: ") + PQerrorMessage(c);
                PQfinish(c);
                return false;
            }
            PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr); // "already exists, skipping" and such
            all_.push_back(c);
            pool_.Add(c);
        }
        try {
            // Two desks creating the tables at once: the lock makes the second wait, then find them.
            Transaction([&] {
                Run("SELECT pg_advisory_xact_lock(7220513)", {});
                for (const std::string& sql : Schema("BIGSERIAL PRIMARY KEY")) Run(sql, {});
            });
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
        return true;
    }

protected:
    long Run(const std::string& sql, const Params& params, std::vector<Row>* rows = nullptr) override {
        if (bound_) return run(bound_, sql, params, rows);
        PGconn* c = pool_.Take();
        try {
            long n = run(c, sql, params, rows);
            pool_.Give(c);
            return n;
        } catch (...) {
            pool_.Give(c);
            throw;
        }
    }

    void Transaction(const std::function<void()>& work) override {
        PGconn* c = pool_.Take();
        bound_ = c;
        try {
            run(c, "BEGIN", {}, nullptr);
            work();
            run(c, "COMMIT", {}, nullptr);
        } catch (...) {
            PGresult* r = PQexec(c, "ROLLBACK");
            PQclear(r);
            bound_ = nullptr;
            pool_.Give(c);
            throw;
        }
        bound_ = nullptr;
        pool_.Give(c);
    }

private:
    long run(PGconn* c, const std::string& sql, const Params& params, std::vector<Row>* rows) {
        std::vector<const char*> values;
        for (const std::string& p : params) values.push_back(p.c_str());
        PGresult* r = PQexecParams(c, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            std::string message = PQresultErrorMessage(r);
            PQclear(r);
            if (PQstatus(c) == CONNECTION_BAD) PQreset(c);
            throw std::runtime_error("PostgreSQL: " + message + "(in " + sql.substr(0, 60) + ")");
        }
        if (rows)
            for (int i = 0; i < PQntuples(r); ++i) {
                Row row;
                for (int k = 0; k < PQnfields(r); ++k)
                    if (PQgetisnull(r, i, k))
                        row.emplace_back(std::nullopt);
                    else
                        row.emplace_back(std::string(PQgetvalue(r, i, k), size_t(PQgetlength(r, i, k))));
                rows->push_back(std::move(row));
            }
        const char* changed = PQcmdTuples(r);
        long n = changed && *changed ? std::stol(changed) : 0;
        PQclear(r);
        return n;
    }
    std::vector<PGconn*> all_;
    ConnectionPool<PGconn> pool_;
    static thread_local PGconn* bound_; // the connection of this thread's open transaction
};

thread_local PGconn* PostgresDeskStore::bound_ = nullptr;

} // namespace

std::unique_ptr<DeskStore> OpenSqliteDeskStore(const std::string& dataDir, std::string& error);

std::unique_ptr<DeskStore> OpenDeskStore(const std::string& dataDir, const std::string& postgresUrl, std::string& error) {
    if (postgresUrl.empty()) return OpenSqliteDeskStore(dataDir, error);
    auto store = std::make_unique<PostgresDeskStore>();
    if (!store->Connect(postgresUrl, error)) return nullptr;
    return store;
}
