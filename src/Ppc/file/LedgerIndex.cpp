/*
 * Keeps the byte offset of each ledger line, so that rows can be read from the file on demand
 * instead of being held in memory. Refresh comes first: it keeps the offsets if the file has
 * merely grown, or restarts them, and then scan adds the lines that follow. Read turns a range of
 * rows into one file read and parses the pieces. Offsets in starts_ count from base_, and scanned_
 * ends after the last line closed by a newline.
 */
#include "Ppc/file/LedgerIndex.h"

#include "engine/BoundedFile.h"
#include "engine/Log.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>

using engine::Log;

namespace {
constexpr std::int64_t kChunk = 1 << 20;
constexpr std::size_t kFingerprint = 64;

// Fields split at every "|": three are needed, more are ignored.
bool hasThreeFields(const char* line, const char* end) {
    // Only the two bars count, so an empty last field passes: "a|b|" is accepted, "a|b" is not.
    const char* bar = static_cast<const char*>(std::memchr(line, '|', std::size_t(end - line)));
    return bar && std::memchr(bar + 1, '|', std::size_t(end - bar - 1));
}

// Cuts at the first two bars and drops what follows a third: "t|s|$5|x" gives "t", "s" and "$5".
// Fields that are missing come out empty.
PpcCoinModel parse(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view fields[3];
    for (int f = 0; f < 3; ++f) {
        std::size_t bar = line.find('|');
        fields[f] = line.substr(0, bar);
        line = bar == std::string_view::npos ? std::string_view{} : line.substr(bar + 1);
    }
    return {std::string(fields[0]), std::string(fields[1]), std::string(fields[2])};
}
} // namespace

void LedgerIndex::Refresh(const std::string& path, std::int64_t maxBytes) {
    std::error_code ec;
    // A missing ledger is a normal empty one and isn't logged, unlike a size that can't be read.
    if (!std::filesystem::exists(path, ec)) {
        restart(path, 0, maxBytes);
        return;
    }
    std::string error;
    auto size = engine::RegularFileSize(path, error);
    if (!size) {
        Log::Error("FileManager PpcCoinModel ERR：" + error);
        restart(path, 0, maxBytes);
        return;
    }
    if (path != path_ || !stillTheSameFile(*size)) restart(path, *size, maxBytes);
    // The size taken above bounds the scan; lines appended meanwhile wait for the next Refresh.
    scan(*size);
}

void LedgerIndex::restart(const std::string& path, std::int64_t size, std::int64_t maxBytes) {
    path_ = path;
    base_ = 0;
    // The first row's start is there from the beginning, so scan pushes only line ends and n rows
    // need n + 1 entries.
    starts_.assign(1, 0);
    scanned_ = 0;
    tail_ = stopped_ = false;
    lineNumber_ = 0;
    fingerprint_.clear();
    if (size <= maxBytes) return;
    // Only its newest lines, from the first whole one, when it has grown past what a list shows.
    Log::Warning("FileManager PpcCoinModel: " + path + " is long; only its last lines are read");
    // With size 100 and maxBytes 40, from is 60. If byte 59 is a newline, a line starts right
    // there; otherwise a newline found at position 7 of head moves from to 68.
    std::int64_t from = size - maxBytes;
    std::string before, error;
    if (!engine::ReadFileAt(path, from - 1, 1, before, error) || before != "\n") {
        std::string head;
        for (std::int64_t want = 4096; from < size; want *= 2) {
            if (!engine::ReadFileAt(path, from, want, head, error)) break;
            if (std::size_t nl = head.find('\n'); nl != std::string::npos) {
                from += std::int64_t(nl) + 1;
                break;
            }
            if (std::int64_t(head.size()) < want) {
                // No newline up to the end of the file: no whole line fits the limit, and the
                // index starts out empty.
                from = size;
                break;
            }
        }
    }
    base_ = from;
}

bool LedgerIndex::stillTheSameFile(std::int64_t size) const {
    // A broken line may have been mended since, and an index of nothing is quickly made anew.
    if (stopped_ || fingerprint_.empty()) return false;
    // Appending leaves the bytes before this point as they were, so a shorter file or a different
    // fingerprint means the ledger was replaced.
    std::int64_t end = base_ + scanned_;
    if (size < end) return false;
    std::string now, error;
    return engine::ReadFileAt(path_, end - std::int64_t(fingerprint_.size()), std::int64_t(fingerprint_.size()), now,
                              error) &&
           now == fingerprint_;
}

void LedgerIndex::scan(std::int64_t size) {
    if (tail_) { // the unfinished last line is looked at again
        // Removes only the tail's end, which may have moved. Its start stays as the end of the
        // line before, and scanned_ never included the tail, so reading resumes at its first byte.
        starts_.pop_back();
        tail_ = false;
        --lineNumber_;
    }
    std::int64_t at = base_ + scanned_;
    std::int64_t want = kChunk;
    std::string chunk, error;
    while (!stopped_ && at < size) {
        if (!engine::ReadFileAt(path_, at, std::min(want, size - at), chunk, error)) {
            Log::Error("FileManager PpcCoinModel ERR：" + error);
            break;
        }
        if (chunk.empty()) break; // it shrank meanwhile
        // Tells a line without a newline at the end of the file, which becomes the tail, from one
        // merely cut by the chunk's edge.
        const bool last = at + std::int64_t(chunk.size()) >= size;
        const char* begin = chunk.data();
        const char* end = begin + chunk.size();
        const char* line = begin;
        while (line < end) {
            const char* nl = static_cast<const char*>(std::memchr(line, '\n', std::size_t(end - line)));
            if (!nl && !last) break; // read on from this line
            const char* lineEnd = nl ? nl : end;
            ++lineNumber_;
            if (!hasThreeFields(line, lineEnd)) {
                Log::Error("FileManager PpcCoinModel ERR：line " + std::to_string(lineNumber_) + " has fewer than 3 fields");
                stopped_ = true;
                break;
            }
            // The line's end, newline included, is also the next line's start. With at 100, base_
            // 0 and the newline at chunk position 36, next is 137.
            std::int64_t next = at + ((nl ? nl + 1 : end) - begin) - base_;
            if (next > std::numeric_limits<std::uint32_t>::max()) {
                stopped_ = true; // four gigabytes of ledger lines: the list ends here
                break;
            }
            starts_.push_back(std::uint32_t(next));
            if (!nl) {
                tail_ = true;
                break;
            }
            line = nl + 1;
        }
        std::int64_t consumed = line - begin;
        // Without a larger read the same chunk would come back forever.
        if (consumed == 0 && !last && !stopped_) {
            want *= 2; // one line longer than a chunk
            continue;
        }
        // Moves past whole lines only; a line cut by the chunk's edge is read again from its
        // start.
        at += consumed;
        want = kChunk;
        if (tail_) break;
    }
    scanned_ = at - base_;
    // Remembers up to 64 bytes before the scanned end for stillTheSameFile. If they can't be read,
    // the empty fingerprint forces a restart at the next Refresh.
    std::int64_t keep = std::min<std::int64_t>(scanned_, kFingerprint);
    fingerprint_.clear();
    if (keep > 0 && !engine::ReadFileAt(path_, base_ + scanned_ - keep, keep, fingerprint_, error)) fingerprint_.clear();
}

std::vector<PpcCoinModel> LedgerIndex::Read(int first, int count) const {
    std::vector<PpcCoinModel> models;
    first = std::clamp(first, 0, Count());
    count = std::clamp(count, 0, Count() - first);
    if (count == 0) return models;
    // One read covers all the rows: with starts_ 0, 37, 80, row 1 alone is the 43 bytes from base_
    // + 37.
    std::int64_t from = starts_[std::size_t(first)], to = starts_[std::size_t(first + count)];
    std::string text, error;
    if (!engine::ReadFileAt(path_, base_ + from, to - from, text, error)) Log::Error("FileManager PpcCoinModel ERR：" + error);
    models.reserve(std::size_t(count));
    for (int i = first; i < first + count; ++i) {
        std::size_t a = starts_[std::size_t(i)] - from, b = starts_[std::size_t(i) + 1] - from;
        // The file gave less than the index promised. An empty row keeps the result at count
        // entries, so later positions still match.
        if (b > text.size()) {
            models.push_back({});
            continue;
        }
        std::string_view line(text.data() + a, b - a);
        if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
        models.push_back(parse(line));
    }
    return models;
}

PpcCoinModel LedgerIndex::Read(int index) const {
    auto one = Read(index, 1);
    return one.empty() ? PpcCoinModel{} : std::move(one.front());
}
