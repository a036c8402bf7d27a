#include "Ppc/file/FileManager.h"

#include "engine/Application.h"
#include "engine/BoundedFile.h"
#include "engine/DateTime.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/ProcessReset.h"
#include "engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using engine::Log;

namespace {
// The bytes and line ends of the file at `path` (nothing when it is missing).
bool measure(const std::string& path, engine::PlayerPrefs::LineFileLength& length, std::string& error) {
    length = {};
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;
    auto size = engine::RegularFileSize(path, error);
    if (!size) return false;
    std::string chunk;
    for (std::int64_t at = 0; at < *size; at += std::int64_t(chunk.size())) {
        if (!engine::ReadFileAt(path, at, std::min<std::int64_t>(1 << 20, *size - at), chunk, error)) return false;
        if (chunk.empty()) break;
        length.lines += std::count(chunk.begin(), chunk.end(), '\n');
    }
    length.bytes = *size;
    return true;
}

std::string plural(std::int64_t n, const char* one) { return std::to_string(n) + " " + one + (n == 1 ? "" : "s"); }

std::string removeAll(std::string text, const std::string& what) {
    for (size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
    return text;
}
} // namespace

FileManager& FileManager::Instance() {
    static FileManager instance;
    return instance;
}

void FileManager::Reset() {
    FileManager& files = Instance();
    files.ledger_.Close();
    files.index_.reset();
    files.timeSecond_ = 0;
    files.lineTime_.clear();
}

namespace {
// Before the store goes back: the ledger it writes to is let go first.
const engine::ProcessReset resetAtStart(engine::ProcessReset::kStore - 1, [] { FileManager::Reset(); });
} // namespace

std::string FileManager::getPath(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        fs::create_directories(path, ec);
        if (ec) Log::Error("FileManager getPath exception: " + path + ": " + ec.message());
    }
    return path;
}

std::string FileManager::getFilePersistentDataPath() {
    // The app's own folder is never made here: one removed while the game runs must not come
    // back empty beside another copy's files.
    const std::string app = engine::Application::persistentDataPath();
    if (std::error_code ec; !app.empty() && !fs::is_directory(app, ec)) return app + "/SaveFiles/";
    return getPath(app + "/SaveFiles/");
}

std::string FileManager::getFilePersistentDataPath(const std::string& xmlFileName, const std::string& sufix) {
    return getFilePersistentDataPath() + xmlFileName + sufix;
}

std::string FileManager::getFilePersistentOrResourceDataPath(const std::string& xmlFileName, const std::string& sufix) {
    std::string path = getFilePersistentDataPath(xmlFileName, sufix);
    std::error_code ec;
    (void)fs::exists(path, ec); // asked, and the answer changes nothing
    return path;
}

std::string FileManager::getFileCachePath() { return getPath(engine::Application::temporaryCachePath() + "/SaveFiles/"); }

std::string FileManager::getFileDataPath() { return removeAll(engine::Application::streamingAssetsPath() + "/", "file://"); }

std::string FileManager::getFileLocalPath() { return getFilePersistentDataPath() + fname; }

const std::string& FileManager::lineTime(const engine::DateTime& now) {
    std::int64_t ms = now.Milliseconds();
    std::int64_t second = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
    if (lineTime_.empty() || second != timeSecond_) {
        timeSecond_ = second;
        lineTime_ = now.ToString();
    }
    return lineTime_;
}

std::string FileManager::ledgerPath() const {
    return engine::Application::persistentDataPath() + "/SaveFiles/" + fname;
}

void FileManager::writeFromResource(const std::string& fpath, const std::string& xmlFileName) {
    auto text = engine::Resources::LoadText("TextXml/" + xmlFileName);
    if (!text) {
        Log::Error("FileManager writeFromResource err:no packaged resource TextXml/" + xmlFileName);
        return;
    }
    if (std::string error; !engine::WriteRegularFile(fpath, *text, error))
        Log::Error("FileManager writeFromResource err:" + error);
}

FileManager::FileManager() { attachLedger(); }

void FileManager::attachLedger() {
    std::error_code ec;
    if (std::string path = ledgerPath(); fs::exists(path, ec)) openLedger(path);
    engine::PlayerPrefs::SetLineWriter(
        [this](const engine::PlayerPrefs::Line& line) { return writeLedgerLine(line.text, line.offset); });
}

void FileManager::appendLineData(PPCCoinFrom from, float ppcCoin, bool isPpc) {
    std::string line = lineTime(engine::Clock::Now()) + "|" + ToString(from) + "|" + (isPpc ? "$" : "") +
                       engine::Format::Shortest(ppcCoin);
    // Where the line will land once the lines before it are in: the open ledger knows its
    // length (its next write checks that nobody changed the file meanwhile).
    std::int64_t at = 0;
    if (ledger_.Holds(ledgerPath())) {
        at = ledger_.Size();
    } else {
        std::error_code ec;
        auto size = fs::file_size(getFileLocalPath(), ec);
        at = ec ? 0 : std::int64_t(size);
    }
    engine::PlayerPrefs::QueueLine(line, at + engine::PlayerPrefs::PendingLineBytes());
}

bool FileManager::openLedger(const std::string& path) {
    if (!ledger_.Attach(path)) {
        Log::Error("FileManager appendLineData ERR：cannot open " + path + " (not a regular file, or not writable)");
        return false;
    }
    if (ledger_.EndsInNewline()) return true;
    std::string cut;
    if (!ledger_.CutTornLine(cut)) {
        Log::Error("FileManager appendLineData ERR：cannot cut the unfinished last line off " + path);
        return false;
    }
    Log::Warning("FileManager " + path + ": cut off a last line without its end: \"" + Log::Shortened(cut, 200) + "\"");
    return true;
}

// A line found where it was expected is one a kill caught after its append: it stays single.
bool FileManager::writeLedgerLine(const std::string& text, std::int64_t offset) {
    std::string path = ledgerPath();
    // A folder removed meanwhile is made again, as on the first write.
    if (!ledger_.Holds(path) || !ledger_.Attach(path)) path = getFileLocalPath();
    if (!openLedger(path)) return false;
    std::string want = text + "\n";
    std::string there;
    if (offset >= 0 && ledger_.ReadAt(offset, want.size(), there) && there == want) return true;
    // All of it or nothing: a part the disk took is cut off again, and the store keeps the line.
    if (!ledger_.Append(want)) {
        Log::Error("FileManager appendLineData ERR：cannot write " + path);
        return false;
    }
    return true;
}

std::vector<PpcCoinModel> FileManager::LoadFileForPpcCoinModel() {
    auto index = IndexLedger();
    return index->Read(0, index->Count());
}

std::shared_ptr<const LedgerIndex> FileManager::IndexLedger() {
    // One index for the run: lines appended are added to it, a ledger written anew is indexed
    // anew in it (a list bound before then reads empty rows where its lines are gone).
    if (!index_) index_ = std::make_shared<LedgerIndex>();
    index_->Refresh(getFileLocalPath(), kLedgerReadBytes);
    return index_;
}

std::string FileManager::setLedgerAside(const std::string& stamp) {
    ledger_.Close();
    index_.reset();
    std::string path = getFileLocalPath();
    std::string aside = path + ".broken-" + stamp;
    std::error_code ec;
    if (!fs::exists(path, ec)) return "";
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error("FileManager cannot move the ledger " + path + " aside: " + ec.message());
        return "";
    }
    return aside;
}

std::string FileManager::checkLedgerAgainstStore() {
    using Length = engine::PlayerPrefs::LineFileLength;
    const std::string path = getFileLocalPath();
    Length found, unwritten;
    std::string error;
    if (!measure(path, found, error)) {
        Log::Error("FileManager cannot check the ledger against the store: " + error);
        return "";
    }
    for (const auto& line : engine::PlayerPrefs::PendingLines()) { // a disk still full
        unwritten.bytes += std::int64_t(line.text.size()) + 1;
        ++unwritten.lines;
    }
    const Length now{found.bytes + unwritten.bytes, found.lines + unwritten.lines};
    const auto recorded = engine::PlayerPrefs::LineFileEnd();
    if (recorded == now) return "";
    engine::PlayerPrefs::SetLineFileEnd(now);
    if (!recorded) {
        engine::PlayerPrefs::Save();
        return "";
    }
    // Both as they are now, under one stamp never taken before.
    const std::string base = engine::Application::persistentDataPath() + "/prefs.sqlite.unmatched-";
    std::string stamp = engine::Clock::Now().Format("yyyyMMdd-HHmmss");
    for (int n = 2; fs::exists(base + stamp) || fs::exists(path + ".unmatched-" + stamp); ++n)
        stamp = engine::Clock::Now().Format("yyyyMMdd-HHmmss") + "-" + std::to_string(n);
    std::string storeCopy = base + stamp, ledgerCopy = path + ".unmatched-" + stamp;
    if (!engine::PlayerPrefs::CopyTo(storeCopy, error)) {
        Log::Error("FileManager cannot keep a copy of the store as " + storeCopy + ": " + error);
        storeCopy.clear();
    }
    std::error_code ec;
    if (found.bytes > 0 && !fs::copy_file(path, ledgerCopy, ec)) {
        Log::Error("FileManager cannot keep a copy of the ledger as " + ledgerCopy + ": " + ec.message());
        ledgerCopy.clear();
    } else if (found.bytes == 0) {
        ledgerCopy.clear();
    }
    engine::PlayerPrefs::Save(); // the ledger as it is now is what the store goes on from
    std::string kept = storeCopy.empty() && ledgerCopy.empty() ? std::string("No copy could be kept (see the log)")
                       : "Copies are kept as " + (storeCopy.empty() ? ledgerCopy
                                                   : ledgerCopy.empty() ? storeCopy
                                                                        : storeCopy + " and " + ledgerCopy);
    return "The balance history does not match your saved progress: it has " + plural(found.lines, "line") + " (" +
           plural(found.bytes, "byte") + "), your progress was saved with " +
           plural(recorded->lines - unwritten.lines, "line") + " (" + plural(recorded->bytes - unwritten.bytes, "byte") +
           "). A backup may have been restored, a journal lost, or the history edited. " + kept +
           ". Your balances are the saved ones; the history never changes them.";
}
