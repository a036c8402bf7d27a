#pragma once
#include <string>

namespace engine {

// A start that cannot go on: the message goes to stderr, and in a window also to a message box.
void ReportStartFailure(const std::string& message, bool window);
// Play that cannot go on (the store can no longer save): told the same way.
void ReportPlayStopped(const std::string& message, bool window);

} // namespace engine
