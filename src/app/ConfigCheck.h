#pragma once
#include <iosfwd>
#include <string>

class PpcProperties;

// hexmerge --check-config FILE: applies a reward configuration document to a fresh model as
// the game's load would, writes the model as one JSON object to `out` and the parse error, if
// any, to `err`. Returns the exit status: 0 for a clean document, 1 otherwise.
int RunConfigCheck(const std::string& path, std::ostream& out, std::ostream& err);

// The model as JSON, members named as the model's fields.
std::string ConfigModelJson(const PpcProperties& model);
