#pragma once
#include "Ppc/file/ConfigParseError.h"

#include <functional>
#include <optional>
#include <string>

class PpcProperties;

// Applies a reward configuration document to a model, node by node in document order.
// The first fault stops it; everything applied before the fault stays.
class ConfigXmlReader {
public:
    static std::optional<ConfigParseError> Apply(const std::string& text, PpcProperties& model,
                                                 const std::function<void(int)>& onVersion);
};
