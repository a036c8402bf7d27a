#pragma once
#include "Ppc/PpcCoinModel.h"

#include <cstdint>
#include <string>
#include <vector>

// Where each line of the ledger starts, so that a list reads only the lines it shows. Built on
// first use and extended by what was appended since; a file that shrank or was rewritten is
// indexed anew. A line with fewer than three fields ends the listing there, as it always has.
class LedgerIndex {
public:
    // Brings the index up to the file at `path`; failures are logged and keep what was indexed.
    void Refresh(const std::string& path, std::int64_t maxBytes);
    int Count() const { return int(starts_.empty() ? 0 : starts_.size() - 1); }
    // Lines [first, first + count) in file order; a line that can no longer be read comes back
    // with empty fields.
    std::vector<PpcCoinModel> Read(int first, int count) const;
    PpcCoinModel Read(int index) const;
    const std::string& path() const { return path_; }

private:
    void restart(const std::string& path, std::int64_t size, std::int64_t maxBytes);
    bool stillTheSameFile(std::int64_t size) const;
    void scan(std::int64_t size);

    std::string path_;
    std::int64_t base_ = 0;              // file offset of the first indexed line
    std::vector<std::uint32_t> starts_;  // from base_: one per line, then the end of the last
    std::int64_t scanned_ = 0;           // bytes examined from base_ (whole lines only)
    bool tail_ = false;                  // the last line has no line end yet: looked at again next time
    bool stopped_ = false;               // a broken line ended the listing
    int lineNumber_ = 0;                 // lines examined, for the error message
    std::string fingerprint_;            // the last bytes examined: a rewritten file reads otherwise
};
