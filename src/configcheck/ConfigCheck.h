#pragma once
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class PpcProperties;

// What a look over a reward configuration document found: the load's error, if any, and the
// things that load without complaint but are probably not what the tuner meant.
struct ConfigFinding {
    bool error = false;
    int line = 0, column = 0; // 1-based; 0 when the place is not known
    std::string kind;         // a warning's name: "unknown-section", "unknown-field", "zero-prize",
                              // "missing-day", "extra-day", "no-effect", "repeated-section",
                              // "cell-type", "zero-probability", "empty-wheel", "negative-value",
                              // "zero-price"; "error" for the error
    std::string text;
    std::string section;      // the top-level section it is about, when there is one
    std::string field;        // a field of the section's items, when it is about one field

    // "FILE:3:14: warning (zero-prize): day 3 pays nothing"
    std::string Line(const std::string& file) const;
};

// Applies `text` to `model` as the game's load would, then looks the document over.
std::vector<ConfigFinding> CheckConfigDocument(const std::string& text, PpcProperties& model);

// The same over a model of its own: what the desk's page asks before it saves a document.
std::vector<ConfigFinding> CheckConfigText(const std::string& text);

// The sections and fields present in `text` that feed nothing the game reads, found by trying
// each value with another and asking the game's lookups again.
std::vector<ConfigFinding> UnreadSections(const std::string& text);

// hexmerge --check-config FILE: writes the model the document gives as one JSON object to
// `out`, and every finding to `err`. Returns the exit status: 0 unless there is an error (or,
// `strict`, a warning).
int RunConfigCheck(const std::string& path, std::ostream& out, std::ostream& err, bool strict = false);

// The document built into the program, written to `path`; the exit status.
int ExportConfig(const std::string& path, std::ostream& err);

// The findings of a document file; nullopt with `error` set when it cannot be read.
std::optional<std::vector<ConfigFinding>> CheckConfigFile(const std::string& path, std::string& error);

// The model as JSON, members named as the model's fields.
std::string ConfigModelJson(const PpcProperties& model);
