/*
 * Reads one integer preference through a read-only connection of its own, so it sees only
 * committed values.
 */
#include "support/StoreOnDisk.h"

#include <sqlite3.h>

namespace testing_support {

int StoredIntOnDisk(const std::string& storePath, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    int value = -1;
    if (sqlite3_open_v2(storePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?;", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
    }
    // Finalize must precede close, which refuses a connection with open statements; both accept
    // null after a failed open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return value;
}

} // namespace testing_support
