#pragma once
#include "desk/DeskStore.h"

#include <nlohmann/json.hpp>

#include <string>

// The operator's decisions, the same from the command line and from the desk's page.
class DeskDecisions {
public:
    static constexpr size_t kMaxNote = 500; // the player reads it on a phone

    // Whether `command` is one of approve, refuse and paid.
    static bool IsDecision(const std::string& command);
    // Takes the decision for `who`: "" when it is recorded, else what stood in its way (and what
    // would do). A refusal needs a note.
    static std::string Take(DeskStore& store, const std::string& command, const std::string& requestId,
                            const std::string& note, const std::string& who);
    // The state a decision gives ("approved" for "approve").
    static std::string StateOf(const std::string& command);
    // Which decisions a request in `state` may take, in the order the page offers them.
    static std::vector<std::string> Open(const std::string& state);

    // The request, its record, its history and conflicting posts (show and export).
    static nlohmann::ordered_json FullRecord(DeskStore& store, const DeskRequest& request);
};
