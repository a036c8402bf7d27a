#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Passwords kept as Argon2id hash strings (libsodium's crypto_pwhash_str: the salt and the
// costs are inside the string), at the library's interactive costs (64 MiB, about 0.1 s).
class PasswordHash {
public:
    // None when the memory for the hash cannot be had.
    static std::optional<std::string> Make(std::string_view password);
    static bool Matches(const std::string& hash, std::string_view password);
    // Whether two secrets are equal, in a time that does not tell where they differ.
    static bool SameSecret(std::string_view a, std::string_view b);
};

} // namespace engine
