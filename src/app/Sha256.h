#pragma once
#include <string>

// The SHA-256 digest of `bytes` in lower-case hex: a study names the document it plays by it.
std::string Sha256Hex(const std::string& bytes);
