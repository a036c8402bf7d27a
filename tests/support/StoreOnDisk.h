#pragma once
#include <string>

namespace testing_support {

// An integer preference as another connection reads it from the store file, as a restart after
// a kill would: -1 when absent.
int StoredIntOnDisk(const std::string& storePath, const std::string& key);

} // namespace testing_support
