#include "engine/PlayerPrefs.h"

#include "engine/DateTime.h"
#include "engine/Log.h"

#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <optional>
#include <set>

namespace engine {
namespace {

struct Store {
    sqlite3* db = nullptr;
    std::string path;
    std::map<std::string, PlayerPrefs::Value> values;
    std::set<std::string> dirty; // keys changed or deleted since the last Save
};

Store& store() {
    static Store s;
    return s;
}

bool exec(sqlite3* db, const char* sql, std::string* error = nullptr) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        if (error) *error = msg ? msg : sqlite3_errstr(rc);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// Opens the file and reads every value; an error text when the file is no usable store.
std::optional<std::string> openAndLoad(const std::string& path, sqlite3** out,
                                       std::map<std::string, PlayerPrefs::Value>& values) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string error;
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return error;
    }
    sqlite3_busy_timeout(db, 2000);
    if (!exec(db, "PRAGMA journal_mode=WAL;", &error) || !exec(db, "PRAGMA synchronous=FULL;", &error) ||
        !exec(db,
              "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
              " value NOT NULL);",
              &error)) {
        sqlite3_close(db);
        return error;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs;", -1, &st, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        sqlite3_close(db);
        return error;
    }
    values.clear();
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        int type = sqlite3_column_int(st, 1);
        if (type == 0) values[key] = static_cast<int>(sqlite3_column_int64(st, 2));
        // A float widened to double and back is exact.
        else if (type == 1) values[key] = static_cast<float>(sqlite3_column_double(st, 2));
        else {
            const unsigned char* t = sqlite3_column_text(st, 2);
            values[key] = std::string(t ? reinterpret_cast<const char*>(t) : "");
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        sqlite3_close(db);
        return error;
    }
    *out = db;
    return std::nullopt;
}

void markDirty(const std::string& key) { store().dirty.insert(key); }

} // namespace

bool PlayerPrefs::Open(const std::string& path) {
    Close();
    auto& s = store();
    s.values.clear();
    s.dirty.clear();
    s.path = path;
    auto error = openAndLoad(path, &s.db, s.values);
    if (!error) return true;

    // Keep the unreadable file (and its journal) aside rather than overwrite it.
    std::string aside = path + ".broken-" + Clock::Now().Format("yyyyMMdd-HHmmss");
    bool moved = std::rename(path.c_str(), aside.c_str()) == 0;
    std::rename((path + "-wal").c_str(), (aside + "-wal").c_str());
    std::rename((path + "-shm").c_str(), (aside + "-shm").c_str());
    if (!moved) {
        Log::Error("PlayerPrefs cannot open " + path + " (" + *error + ") nor move it aside; values stay in memory");
        return false;
    }
    Log::Error("PlayerPrefs " + path + " is not a valid preference store (" + *error + "); kept as " + aside +
               ", starting a fresh store");
    error = openAndLoad(path, &s.db, s.values);
    if (error) {
        Log::Error("PlayerPrefs cannot create " + path + ": " + *error + "; values stay in memory");
        return false;
    }
    return true;
}

void PlayerPrefs::Close() {
    auto& s = store();
    if (s.db) {
        if (!s.dirty.empty()) Save();
        sqlite3_close(s.db);
        s.db = nullptr;
    }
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

void PlayerPrefs::SetInt(const std::string& key, int value) { store().values[key] = value; markDirty(key); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { store().values[key] = value; markDirty(key); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    store().values[key] = value;
    markDirty(key);
}
bool PlayerPrefs::HasKey(const std::string& key) { return store().values.count(key) > 0; }
void PlayerPrefs::DeleteKey(const std::string& key) {
    if (store().values.erase(key)) markDirty(key);
}
void PlayerPrefs::DeleteAll() {
    for (auto& [key, value] : store().values) markDirty(key);
    store().values.clear();
}

bool PlayerPrefs::Save() {
    auto& s = store();
    if (s.dirty.empty()) return true;
    if (!s.db) {
        s.dirty.clear();
        return true;
    }
    std::string error;
    if (!exec(s.db, "BEGIN IMMEDIATE;", &error)) {
        Log::Error("PlayerPrefs Could not store preference value: " + error);
        return false;
    }
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    bool ok = sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, ?, ?);", -1, &put,
                                 nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?;", -1, &del, nullptr) == SQLITE_OK;
    for (auto it = s.dirty.begin(); ok && it != s.dirty.end(); ++it) {
        const std::string& key = *it;
        auto found = s.values.find(key);
        sqlite3_stmt* st = found == s.values.end() ? del : put;
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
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
                sqlite3_bind_text(st, 3, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            }
        }
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    if (!ok) error = sqlite3_errmsg(s.db);
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    if (ok && exec(s.db, "COMMIT;", &error)) {
        s.dirty.clear();
        return true;
    }
    exec(s.db, "ROLLBACK;");
    Log::Error("PlayerPrefs Could not store preference value: " + error);
    return false;
}

std::vector<PlayerPrefs::Entry> PlayerPrefs::Entries() {
    std::vector<Entry> out;
    for (auto& [key, value] : store().values) out.push_back({key, value});
    return out;
}

} // namespace engine
