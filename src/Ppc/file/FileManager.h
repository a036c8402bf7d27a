#pragma once
#include "Ppc/PPCCoinFrom.h"
#include "Ppc/PpcCoinModel.h"
#include "Ppc/file/LedgerIndex.h"
#include "engine/AppendFile.h"
#include "engine/DateTime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// File locations of the game and the ledger: one "time|source|amount" line per
// balance change, "$" before cash amounts.
class FileManager {
public:
    static FileManager& Instance();
    // Back to the state at program start: the ledger let go, its index dropped. The instance
    // keeps its address, which the store's line writer holds.
    static void Reset();

    std::string fname = "ppcRecord.txt";

    std::string getFilePersistentDataPath();
    std::string getFilePersistentDataPath(const std::string& xmlFileName, const std::string& sufix);
    std::string getFilePersistentOrResourceDataPath(const std::string& xmlFileName, const std::string& sufix);
    std::string getFileCachePath();
    std::string getFileDataPath();
    std::string getFileLocalPath();
    // Creates the folder when missing; the path comes back either way.
    std::string getPath(const std::string& path);
    void writeFromResource(const std::string& fpath, const std::string& xmlFileName);

    // Queues the line in the store: it is committed with the balance change by the next flush
    // and appended to the file after the commit.
    void appendLineData(PPCCoinFrom from, float ppcCoin, bool isPpc);
    // Makes the store hand its committed lines to the ledger file; lines a kill kept from the
    // file are appended at once, after a last line without its end is cut off (logged). Done on
    // first use; again after replacing the store's writer.
    void attachLedger();
    std::vector<PpcCoinModel> LoadFileForPpcCoinModel();
    // The ledger's line index, brought up to the file: a list reads its rows through it. Kept
    // between calls and only extended by the lines appended since.
    std::shared_ptr<const LedgerIndex> IndexLedger();
    static constexpr std::int64_t kLedgerReadBytes = 64 << 20; // about 1.7 million lines
    // Moves the ledger aside with the store it belongs to, under the same stamp; the new path,
    // or empty when there was no ledger (or it could not be moved: logged).
    std::string setLedgerAside(const std::string& stamp);
    // At start, once the store's lines are in: a ledger of another length than the store
    // recorded (a store restored from a backup, a journal lost, a ledger cut or added to) has
    // copies of both kept aside and is told in the text that comes back (empty when they
    // agree). The store's balances stay: the ledger is text anyone can edit. A store that never
    // recorded a length is told the ledger's.
    std::string checkLedgerAgainstStore();

private:
    FileManager();
    bool writeLedgerLine(const std::string& text, std::int64_t offset);
    // Opens the ledger at `path` and cuts off a last line without its end: it was never
    // committed whole (a full disk, a kill), or the store still holds it and writes it again.
    bool openLedger(const std::string& path);
    // The ledger's path, its folder not looked at: for the file already held, whose own check
    // on each write sees it gone.
    std::string ledgerPath() const;
    // A line's time text, made once a second: a turn's lines share it.
    const std::string& lineTime(const engine::DateTime& now);

    engine::AppendFile ledger_; // open from the first line on
    std::shared_ptr<LedgerIndex> index_;
    std::int64_t timeSecond_ = 0; // the second lineTime_ shows
    std::string lineTime_;
};
