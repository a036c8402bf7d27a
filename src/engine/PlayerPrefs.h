#pragma once
#include "engine/Event.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// Typed int, float and string values by key. Writes stay in memory until Save(),
// which commits them together in one transaction (SQLite, WAL, synchronous=FULL):
// once Save() has returned true, a crash or kill loses nothing.
//
// Lines for a text file (the ledger) can ride along: a queued line is committed in the
// same transaction as the values it describes and handed to the line writer only after
// the commit, so a kill between the two never loses it; the next start hands it over again.
class PlayerPrefs {
public:
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };
    struct Line {
        std::int64_t id = 0;
        std::string text;
        std::int64_t offset = -1; // where the writer expects it to land in its file; -1 unknown
    };
    // Writes one committed line; false keeps it for the next commit or start.
    using LineWriter = std::function<bool(const Line&)>;

    // Opens the store file, creating it. Only a file that is not a store of ours (not a
    // database, corrupt, zero bytes, another program's) is kept beside it under a time-stamped
    // name, and a fresh store is started: SetAside() then says where and why. A lock (a write
    // lock included) is waited for up to `lockWaitMs`; a lock still held, an I/O error, a full
    // disk or a read-only file leave the file untouched and return false with OpenError()
    // saying why (values then live in memory).
    static bool Open(const std::string& path, int lockWaitMs = 5000);
    // Keys the game cannot do without (its balances), each with a value of its kind: a row of
    // one that cannot be read as that kind (another type, out of range) makes the file a
    // damaged store, set aside by Open, instead of a value silently read as absent.
    static void SetVitalKeys(std::vector<Entry> kinds);
    static const std::string& OpenError();
    struct SetAsideFile {
        std::string reason; // why the file could not be used
        std::string path;   // where it is now; empty when nothing was set aside
        std::string stamp;  // the name's time stamp, for the files that belong with it
    };
    // What the last Open() set aside (until Close()).
    static const SetAsideFile& SetAside();
    // Commits what is pending, then folds the journal (WAL) into the file and removes it: a
    // copy of the file alone is then the whole store.
    static void Close();
    // Writes a whole copy of the open store, as committed, to `path` (a new file); false with
    // `error` when it could not.
    static bool CopyTo(const std::string& path, std::string& error);
    static bool IsOpen();
    static std::string Path();

    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetInt(const std::string& key, int value);
    // A NaN or infinity is refused (logged); the key keeps its value.
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Commits every change since the last Save(). False (and an error line) when the store
    // refused; the changes then stay pending and go with the next Save(). Inside a batch it
    // only notes that a commit is wanted and answers true.
    static bool Save();
    // Saves asked for while a batch is open, by anyone, make one commit at its end: one wait
    // on the disk where there would be several. Batches nest; the outermost end commits and
    // answers as Save() does. Close() commits regardless.
    static void BeginBatch();
    static bool EndBatch();
    // While one is alive, every save asked for (by any screen, the store's own included) waits
    // and they all go to the file in one commit when it goes. A refused commit raises
    // OnSaveRefused() and its changes go with the next save.
    class SaveBatch {
    public:
        SaveBatch() { BeginBatch(); }
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;
    };
    // Raised when a save the player's progress waited on was refused (a batch's end, or a
    // caller that says so): the screen tells the player, the store itself knows no screen.
    static Event<>& OnSaveRefused();
    // Commits now, inside a batch too (the app may be killed in the background).
    static bool SaveNow();
    // A lock held by another program refused this many saves in a row: playing on would save
    // nothing. The store then says so in OpenError() and the game should stop.
    static constexpr int kLockRefusalsToStop = 3;
    static bool LockLost();
    // The file refused this many saves in a row for any other reason (a full disk, an I/O
    // error): the data folder cannot be written, OpenError() says so, and the game should stop.
    static constexpr int kWriteRefusalsToStop = 3;
    static bool WritesFailing();
    // A save found the store's file unlinked, or its folder replaced by another: nothing more
    // is committed (a commit would go to a file no one will read, or beside another copy's
    // files), OpenError() says so, and the game should stop.
    static bool StoreGone();
    // Transactions committed to the file since the process started (a Save() with nothing
    // to write commits none).
    static std::uint64_t Commits();

    static void QueueLine(const std::string& text, std::int64_t offset);
    // Committed lines not yet written are handed over at once, then after every commit.
    static void SetLineWriter(LineWriter writer);
    // Lines the writer has not taken yet, committed or not, oldest first.
    static std::vector<Line> PendingLines();
    // Their length in the file, a new line each.
    static std::int64_t PendingLineBytes();
    // The length the line file has once every committed line is in it, kept in the store with
    // each commit that carries lines: a file of another length was changed behind the store's
    // back, or the store is not the one that wrote it. Empty until the store is told a length.
    struct LineFileLength {
        std::int64_t bytes = 0;
        std::int64_t lines = 0;
        bool operator==(const LineFileLength&) const = default;
    };
    static std::optional<LineFileLength> LineFileEnd();
    // Tells the store the length (committed lines not yet written included); kept with the
    // next commit.
    static void SetLineFileEnd(LineFileLength length);

    // Every key in key order, as the program sees it now.
    static std::vector<Entry> Entries();
    // The keys that start with `prefix`, in key order.
    static std::vector<std::string> KeysWithPrefix(const std::string& prefix);

    // The values and the queued lines as they stand, to go back to when a commit that was to
    // carry changes together is refused: what failed must not ride along with a later save.
    struct Checkpoint {
        std::vector<Entry> values;
        std::vector<std::string> dirty;
        size_t queuedLines = 0;
        std::uint64_t commits = 0;
    };
    static Checkpoint Mark();
    // Takes back every change and queued line since `to`; false (nothing done) when a commit
    // came in between, as part of what followed is then on disk.
    static bool RollBack(const Checkpoint& to);
};

} // namespace engine
