#pragma once
#include <optional>
#include <string>

// The desk's data folder: its signing key, the documents it serves and (by default) its database.
//   desk.key        the desk's Ed25519 secret key, base64, readable by its owner only
//   findLast.json   the application configuration the game reads, as the operator edits it
//   reward.xml      the reward document it names; a request earned under another one is held
//   desk.sqlite     the SQLite database (unless --postgres)
class DeskFolder {
public:
    explicit DeskFolder(std::string dir) : dir_(std::move(dir)) {}

    // The secret key, made the first time (several desks starting at once agree on one);
    // none, with `error` set, when the folder cannot hold it.
    std::optional<std::string> SecretKey(std::string& error) const;
    // Writes the served documents that are missing: the app configuration and the game's
    // built-in reward document. False, with `error`, when they cannot be written.
    bool Seed(std::string& error) const;
    std::string Read(const char* name) const; // "" when missing
    std::string Path(const char* name) const;

private:
    std::string dir_;
};
