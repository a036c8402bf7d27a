/*
 * Turns the desk's operations into SQL text and bound string values, and the rows that come back
 * into desk records. Each statement goes through Run and the writes are wrapped in Transaction,
 * both supplied by the SQLite or PostgreSQL subclass, so the SQL has to suit both databases. A
 * request's state is changed by updates that name the states they may start from, and the affected
 * row count tells whether the change happened. A change of state and its line in events share one
 * transaction, so neither can be stored without the other. The class keeps no state of its own
 * between calls.
 */
#include "desk/SqlDeskStore.h"

#include <stdexcept>

namespace {
// The order here is shared by the values InsertRow binds, the SELECTs that build requests, and the
// indexes in requestOf. A column added or moved has to change in all of them, together with the
// placeholder count in InsertRow.
const char* kColumns = "request_id, install_id, kind, tier, amount, channel, coins, email, address, state, reason, "
                       "note, received_at, body_sha256, body";

// Folds a NULL column into "", so callers can no longer tell the two apart.
std::string text(const std::optional<std::string>& v) { return v.value_or(""); }

// std::to_string writes six decimals: 12.5 is bound as "12.500000", and anything finer than a
// millionth is rounded away.
std::string number(double v) { return std::to_string(v); }
} // namespace

// Returned as separate statements because each Run takes one. IF NOT EXISTS lets the list run at
// every start, but it also means that editing a CREATE TABLE here leaves an existing table as it
// is; a new column needs a statement of its own. `serialKey` is the database's own form of a
// self-numbering key, which is why the inserts into those tables never name id.
std::vector<std::string> SqlDeskStore::Schema(const std::string& serialKey) {
    return {
        "CREATE TABLE IF NOT EXISTS installs (install_id TEXT PRIMARY KEY, public_key TEXT NOT NULL, "
        "registered_at TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS requests (request_id TEXT PRIMARY KEY, install_id TEXT NOT NULL, kind TEXT NOT NULL, "
        "tier INTEGER NOT NULL, amount DOUBLE PRECISION NOT NULL, channel TEXT NOT NULL, coins BIGINT NOT NULL, "
        "email TEXT NOT NULL, address TEXT NOT NULL, state TEXT NOT NULL, reason TEXT NOT NULL, note TEXT NOT NULL, "
        "received_at TEXT NOT NULL, body_sha256 TEXT NOT NULL, body TEXT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS requests_email ON requests (email, install_id)",
        "CREATE INDEX IF NOT EXISTS requests_address ON requests (address, install_id)",
        "CREATE INDEX IF NOT EXISTS requests_state ON requests (state)",
        // The operator's page lists newest first, a page at a time.
        "CREATE INDEX IF NOT EXISTS requests_received ON requests (received_at, request_id)",
        "CREATE INDEX IF NOT EXISTS requests_state_received ON requests (state, received_at, request_id)",
        "CREATE INDEX IF NOT EXISTS requests_install ON requests (install_id, received_at)",
        "CREATE TABLE IF NOT EXISTS events (id " + serialKey + ", request_id TEXT NOT NULL, state TEXT NOT NULL, "
        "who TEXT NOT NULL, at TEXT NOT NULL, note TEXT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS events_request ON events (request_id)",
        "CREATE TABLE IF NOT EXISTS conflicts (id " + serialKey + ", request_id TEXT NOT NULL, install_id TEXT NOT NULL, "
        "at TEXT NOT NULL, body TEXT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS conflicts_request ON conflicts (request_id)",
        "CREATE TABLE IF NOT EXISTS contacts (id " + serialKey + ", install_id TEXT NOT NULL, signed INTEGER NOT NULL, "
        "address TEXT NOT NULL, at TEXT NOT NULL, body TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS operators (name TEXT PRIMARY KEY, password_hash TEXT NOT NULL, set_at TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS changes (id " + serialKey + ", who TEXT NOT NULL, at TEXT NOT NULL, what TEXT NOT NULL)",
    };
}

// An install without a stored key gives nullopt, which is distinct from a key that is present but
// empty.
std::optional<std::string> SqlDeskStore::KeyOf(const std::string& installId) {
    std::vector<Row> rows;
    Run("SELECT public_key FROM installs WHERE install_id = $1", {installId}, &rows);
    if (rows.empty()) return std::nullopt;
    return text(rows[0][0]);
}

// `inserted` is filled by reference inside the transaction and returned only after the commit; if
// the transaction fails, the exception passes through and no result is given.
bool SqlDeskStore::Insert(const DeskRequest& r, const std::string& who) {
    bool inserted = false;
    Transaction([&] { inserted = InsertRow(r, who); });
    return inserted;
}

// Needs an open transaction from the caller, since it writes up to three rows that belong
// together. It returns false when the request id is already stored, and that earlier row is left
// untouched.
bool SqlDeskStore::InsertRow(const DeskRequest& r, const std::string& who) {
    // The first key stored for an install stays: a later one meets the conflict clause and changes
    // nothing. This runs before the request's own insert, so a key can be registered even when the
    // request turns out to be a duplicate.
    if (!r.registerKey.empty())
        Run("INSERT INTO installs (install_id, public_key, registered_at) VALUES ($1, $2, $3) "
            "ON CONFLICT (install_id) DO NOTHING",
            {r.installId, r.registerKey, r.receivedAt});
    // The primary key decides between two posts of the same id, without a lookup beforehand that
    // another writer could overtake. Run counts 1 for a new row and 0 when the conflict clause
    // skipped it.
    bool inserted = Run(std::string("INSERT INTO requests (") + kColumns +
                            ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15) "
                            "ON CONFLICT (request_id) DO NOTHING",
                        {r.requestId, r.installId, r.kind, std::to_string(r.tier), number(r.amount), r.channel,
                         std::to_string(r.coins), r.email, r.address, r.state, r.reason, r.note, r.receivedAt,
                         r.bodySha256, r.body}) == 1;
    // A duplicate adds no event, so the history has one opening line per request, with the reason
    // as its note.
    if (inserted)
        Run("INSERT INTO events (request_id, state, who, at, note) VALUES ($1, $2, $3, $4, $5)",
            {r.requestId, r.state, who, r.receivedAt, r.reason});
    return inserted;
}

// Reads by position, so `row` must come from a SELECT of kColumns.
DeskRequest SqlDeskStore::requestOf(const Row& row) {
    DeskRequest r;
    r.requestId = text(row[0]);
    r.installId = text(row[1]);
    r.kind = text(row[2]);
    r.tier = std::stoi(text(row[3]).empty() ? "-1" : text(row[3]));
    r.amount = std::stod(text(row[4]).empty() ? "0" : text(row[4]));
    r.channel = text(row[5]);
    r.coins = std::stoll(text(row[6]).empty() ? "0" : text(row[6]));
    r.email = text(row[7]);
    r.address = text(row[8]);
    r.state = text(row[9]);
    r.reason = text(row[10]);
    r.note = text(row[11]);
    r.receivedAt = text(row[12]);
    r.bodySha256 = text(row[13]);
    r.body = text(row[14]);
    return r;
}

// The id is the primary key, so there is one row at most.
std::optional<DeskRequest> SqlDeskStore::Find(const std::string& requestId) {
    std::vector<Row> rows;
    Run(std::string("SELECT ") + kColumns + " FROM requests WHERE request_id = $1", {requestId}, &rows);
    if (rows.empty()) return std::nullopt;
    return requestOf(rows[0]);
}

// Only requests of other installs count, so an install may repeat its own email. One matching row
// settles the question, hence LIMIT 1; the index on (email, install_id) serves both conditions.
bool SqlDeskStore::EmailUsedElsewhere(const std::string& email, const std::string& installId) {
    std::vector<Row> rows;
    Run("SELECT 1 FROM requests WHERE email = $1 AND install_id <> $2 LIMIT 1", {email, installId}, &rows);
    return !rows.empty();
}

// The same test as for the email, over the index on (address, install_id).
bool SqlDeskStore::AddressUsedElsewhere(const std::string& address, const std::string& installId) {
    std::vector<Row> rows;
    Run("SELECT 1 FROM requests WHERE address = $1 AND install_id <> $2 LIMIT 1", {address, installId}, &rows);
    return !rows.empty();
}

// Stores the differing body beside the original, which keeps its own. A request still in
// 'received' is moved to 'held' as well; one in another state keeps its state and reason, and only
// the conflicts row is added.
void SqlDeskStore::AddConflict(const std::string& requestId, const std::string& installId, const std::string& body,
                               const std::string& at) {
    static const std::string reason = "its id was posted again with a different body";
    Transaction([&] {
        Run("INSERT INTO conflicts (request_id, install_id, at, body) VALUES ($1, $2, $3, $4)",
            {requestId, installId, at, body});
        // The new reason is appended to an earlier one: "a" becomes "a; its id was posted again
        // with a different body". Because the state is tested inside the UPDATE, a second conflict
        // matches no row, so the reason is not repeated and no second event is written.
        if (Run("UPDATE requests SET state = 'held', reason = CASE WHEN reason = '' THEN $2 ELSE reason || '; ' || $2 END "
                "WHERE request_id = $1 AND state = 'received'",
                {requestId, reason}) == 1)
            Run("INSERT INTO events (request_id, state, who, at, note) VALUES ($1, 'held', 'desk', $2, $3)",
                {requestId, at, reason});
    });
}

// Moves a request to `to` only if its present state is one of `from`. False means that the id is
// unknown or the state was not in the list, and then nothing is written. `from` needs at least one
// entry to make a valid IN list.
bool SqlDeskStore::Decide(const std::string& requestId, const std::vector<std::string>& from, const std::string& to,
                          const std::string& note, const std::string& who, const std::string& at) {
    std::string states;
    Params params{requestId, to, note};
    // The first three parameters are taken, so the states start at $4: for two states the text
    // becomes "$4, $5". Only placeholder numbers enter the SQL; the states themselves are bound.
    for (const std::string& s : from) {
        params.push_back(s);
        states += (states.empty() ? "$" : ", $") + std::to_string(params.size());
    }
    bool changed = false;
    Transaction([&] {
        // Test and change are one statement, so of two operators deciding at once the second finds
        // the state already moved and gets false, unless its own `from` allows the new state. An
        // empty note keeps the one already stored.
        changed = Run("UPDATE requests SET state = $2, note = CASE WHEN $3 = '' THEN note ELSE $3 END "
                      "WHERE request_id = $1 AND state IN (" + states + ")",
                      params) == 1;
        // The event records the note as given, even when it is empty and the request kept its
        // older one.
        if (changed)
            Run("INSERT INTO events (request_id, state, who, at, note) VALUES ($1, $2, $3, $4, $5)",
                {requestId, to, who, at, note});
    });
    return changed;
}

// Oldest first, the reverse of Page, and without a limit: the whole result, bodies included, is
// held in memory. An empty state lists the requests of every state.
std::vector<DeskRequest> SqlDeskStore::List(const std::string& state) {
    std::vector<Row> rows;
    if (state.empty())
        Run(std::string("SELECT ") + kColumns + " FROM requests ORDER BY received_at, request_id", {}, &rows);
    else
        Run(std::string("SELECT ") + kColumns + " FROM requests WHERE state = $1 ORDER BY received_at, request_id",
            {state}, &rows);
    std::vector<DeskRequest> out;
    for (const Row& row : rows) out.push_back(requestOf(row));
    return out;
}

// Ordered by the self-numbered id rather than by `at`, since two events can carry the same time.
std::vector<DeskEvent> SqlDeskStore::History(const std::string& requestId) {
    std::vector<Row> rows;
    Run("SELECT request_id, state, who, at, note FROM events WHERE request_id = $1 ORDER BY id", {requestId}, &rows);
    std::vector<DeskEvent> out;
    for (const Row& row : rows) out.push_back({text(row[0]), text(row[1]), text(row[2]), text(row[3]), text(row[4])});
    return out;
}

// COUNT(*) gives a row even when nothing matches, so an id without conflicts yields 0.
int SqlDeskStore::ConflictsOf(const std::string& requestId) {
    std::vector<Row> rows;
    Run("SELECT COUNT(*) FROM conflicts WHERE request_id = $1", {requestId}, &rows);
    return rows.empty() ? 0 : std::stoi(text(rows[0][0]));
}

// `signed` is kept as 1 or 0, and Contacts compares it with "1" on the way back.
void SqlDeskStore::AddContact(const std::string& installId, bool signedByInstall, const std::string& body,
                              const std::string& address, const std::string& at) {
    Transaction([&] {
        Run("INSERT INTO contacts (install_id, signed, address, at, body) VALUES ($1, $2, $3, $4, $5)",
            {installId, signedByInstall ? "1" : "0", address, at, body});
    });
}

// `f.page` counts from 0. `limit` is separate from `perPage`, so a caller can ask for more rows
// than a page holds, for instance one extra to learn whether another page follows.
std::vector<DeskRequest> SqlDeskStore::Page(const RequestFilter& f, int perPage, int limit) {
    // Only the conditions asked for are written (fixed texts, the values bound), so that the
    // database takes the index that fits the filter rather than reading every request.
    std::string where;
    Params params;
    // Adds a test only for a filter that is set, and numbers its placeholder after the push. With
    // state and from given, the text is " WHERE state = $1 AND received_at >= $2".
    auto condition = [&](const std::string& value, const char* test) {
        if (value.empty()) return;
        params.push_back(value);
        where += (where.empty() ? " WHERE " : " AND ") + std::string(test) + " $" + std::to_string(params.size());
    };
    condition(f.state, "state =");
    condition(f.kind, "kind =");
    condition(f.installId, "install_id =");
    // A bare date sorts before every time on that day, so "2024-03-01" includes
    // "2024-03-01T00:00:00Z".
    condition(f.from, "received_at >=");
    // "~" sorts after every time of the day: the last day is included whole.
    condition(f.to.empty() ? "" : f.to + "T~", "received_at <");
    // Limit and offset must be pushed last, in this order, because the SQL below refers to them as
    // the last two parameters. Page 2 with 50 per page skips 100 rows; the product is computed as
    // long.
    params.push_back(std::to_string(limit));
    params.push_back(std::to_string(long(f.page) * perPage));
    const std::string n = std::to_string(params.size());
    std::vector<Row> rows;
    // request_id breaks ties between equal times; without it, rows received in the same second
    // could change places between two pages. The casts are there because the numbers are bound as
    // text.
    Run(std::string("SELECT ") + kColumns + " FROM requests" + where +
            " ORDER BY received_at DESC, request_id DESC LIMIT CAST($" + std::to_string(params.size() - 1) +
            " AS INTEGER) OFFSET CAST($" + n + " AS INTEGER)",
        params, &rows);
    std::vector<DeskRequest> out;
    for (const Row& row : rows) out.push_back(requestOf(row));
    return out;
}

// Newest first, by the order of insertion.
std::vector<DeskContact> SqlDeskStore::Contacts(int limit) {
    std::vector<Row> rows;
    Run("SELECT install_id, signed, address, at, body FROM contacts ORDER BY id DESC LIMIT CAST($1 AS INTEGER)",
        {std::to_string(limit)}, &rows);
    std::vector<DeskContact> out;
    for (const Row& row : rows) out.push_back({text(row[0]), text(row[1]) == "1", text(row[2]), text(row[3]), text(row[4])});
    return out;
}

// Creates the operator or replaces the hash of an existing one; `excluded` is the row that could
// not be inserted. The change is logged under the operator's own name, in the same transaction,
// and without the hash.
void SqlDeskStore::SetOperator(const std::string& name, const std::string& passwordHash, const std::string& at) {
    Transaction([&] {
        Run("INSERT INTO operators (name, password_hash, set_at) VALUES ($1, $2, $3) "
            "ON CONFLICT (name) DO UPDATE SET password_hash = excluded.password_hash, set_at = excluded.set_at",
            {name, passwordHash, at});
        Run("INSERT INTO changes (who, at, what) VALUES ($1, $2, $3)", {name, at, "password set"});
    });
}

// nullopt means that no operator has this name.
std::optional<std::string> SqlDeskStore::PasswordHashOf(const std::string& name) {
    std::vector<Row> rows;
    Run("SELECT password_hash FROM operators WHERE name = $1", {name}, &rows);
    if (rows.empty()) return std::nullopt;
    return text(rows[0][0]);
}

// For changes that have no other row to be stored with; SetOperator writes its own log line inside
// its transaction.
void SqlDeskStore::RecordChange(const std::string& who, const std::string& what, const std::string& at) {
    Transaction([&] { Run("INSERT INTO changes (who, at, what) VALUES ($1, $2, $3)", {who, at, what}); });
}
