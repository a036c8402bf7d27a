// Checks a data folder after a kill and a restart: the store passes its integrity check, every
// ledger line is in the file, coins and cash equal the sums of their ledger lines (cash summed
// the way the game sums it: the rounded old balance plus the exact change), and the stage is
// not below the one given. Prints "stage N coins C cash X lines L"; exit 1 names what is wrong.
#include "engine/Format.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

int fail(const std::string& why) {
    std::cout << "inconsistent: " << why << "\n";
    return 1;
}

bool value(sqlite3* db, const char* key, double& out) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?;", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    bool found = sqlite3_step(st) == SQLITE_ROW;
    if (found) out = sqlite3_column_double(st, 0);
    sqlite3_finalize(st);
    return found;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: ledger_check DATA_DIR [MIN_STAGE]\n";
        return 2;
    }
    std::string dir = argv[1];
    int minStage = argc > 2 ? std::atoi(argv[2]) : 1;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dir + "/prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return fail("the store does not open: " + std::string(sqlite3_errmsg(db)));
    std::string integrity;
    sqlite3_exec(
        db, "PRAGMA integrity_check;",
        [](void* out, int, char** v, char**) {
            *static_cast<std::string*>(out) += v[0] ? v[0] : "";
            return 0;
        },
        &integrity, nullptr);
    if (integrity != "ok") return fail("integrity check: " + integrity);
    double pending = 0;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM ledger;", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        pending = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    if (pending > 0) return fail(std::to_string(int(pending)) + " ledger line(s) still wait for the file after a start");
    double coins = 0, cash = 0, stage = 1;
    value(db, "totCore", coins);
    value(db, "bm_PPC", cash);
    value(db, "TotelLevel", stage);
    sqlite3_close(db);

    std::ifstream in(dir + "/SaveFiles/ppcRecord.txt", std::ios::binary);
    long long coinSum = 0;
    float cashSum = 0;
    int lines = 0;
    for (std::string line; std::getline(in, line);) {
        ++lines;
        size_t a = line.find('|'), b = a == std::string::npos ? a : line.find('|', a + 1);
        if (b == std::string::npos) return fail("ledger line " + std::to_string(lines) + " is torn: \"" + line + "\"");
        std::string amount = line.substr(b + 1);
        if (!amount.empty() && amount[0] == '$')
            cashSum = engine::Format::RoundToCents(cashSum) + std::strtof(amount.c_str() + 1, nullptr);
        else coinSum += std::llround(std::strtod(amount.c_str(), nullptr));
    }
    if (coinSum != (long long)coins)
        return fail("coins " + std::to_string((long long)coins) + " but the ledger sums to " + std::to_string(coinSum));
    if (float(cash) != cashSum)
        return fail("cash " + engine::Format::Shortest(float(cash)) + " but the ledger sums to " +
                    engine::Format::Shortest(cashSum));
    if (stage < minStage) return fail("stage " + std::to_string(int(stage)) + " went back from " + std::to_string(minStage));
    std::cout << "stage " << int(stage) << " coins " << (long long)coins << " cash " << engine::Format::Shortest(float(cash))
              << " lines " << lines << "\n";
    return 0;
}
