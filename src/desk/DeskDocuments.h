#pragma once
#include "desk/DeskFolder.h"

#include <mutex>
#include <string>
#include <vector>

// The two documents the game reads from the desk, as served now: the remote configuration
// (findLast.json) and the reward document it names (reward.xml). The operator's page edits them;
// a document is saved, and served, only when it checks without an error.
class DeskDocuments {
public:
    struct Finding {
        bool error = false;
        int line = 0, column = 0; // 1-based; 0 when not known
        std::string text;
    };
    enum class Which { Remote, Reward };

    explicit DeskDocuments(const DeskFolder& folder);

    std::string Text(Which which) const;
    // The reward document's errors and warnings through the game's own load (as
    // hexmerge --check-config), or the remote configuration's.
    static std::vector<Finding> Check(Which which, const std::string& text);
    // Writes it to the folder whole (a copy beside it, then renamed over) and serves it; false
    // with the findings, or the reason the file cannot be written, when it is not saved.
    bool Save(Which which, const std::string& text, std::vector<Finding>& findings);

    static const char* FileName(Which which);

private:
    const DeskFolder& folder_;
    mutable std::mutex mutex_;
    std::string remote_, reward_;
};
