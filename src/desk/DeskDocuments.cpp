/*
 * Keeps the two served documents in memory, answers reads from there and replaces one only after
 * its new text has passed the checks. Save runs Check first, then writes the file, and changes the
 * memory last, so a failed step leaves the served text as it was. Two locks are at work: each
 * object's own guards its texts and file writes, while one for the whole process lets a single
 * reward check run at a time.
 */
#include "desk/DeskDocuments.h"

#include "configcheck/ConfigCheck.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <unistd.h>

namespace {

// The game's checks lean on process-wide state of the cash layer: one check at a time.
std::mutex checkMutex;

// What the game reads of the remote configuration (the rest it passes over).
const std::set<std::string> kRemoteFields = {"show_gm", "force_update", "config_version", "app_version", "apk_url",
                                             "config_url"};

void placeOffset(const std::string& text, size_t offset, DeskDocuments::Finding& f) {
    f.line = 1;
    f.column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            f.line++;
            f.column = 1;
        } else {
            f.column++;
        }
    }
}

std::vector<DeskDocuments::Finding> checkRemote(const std::string& text) {
    std::vector<DeskDocuments::Finding> out;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Line and column are only placeholders here; placeOffset fills them in.
        DeskDocuments::Finding f{true, 0, 0, "not JSON: " + std::string(e.what())};
        // The parser counts the byte it stopped at from 1.
        placeOffset(text, e.byte > 0 ? e.byte - 1 : 0, f);
        out.push_back(f);
        return out;
    }
    if (!doc.is_object()) {
        out.push_back({true, 1, 1, "the remote configuration is one JSON object ({\"config_version\": ...})"});
        return out;
    }
    for (const auto& [key, value] : doc.items()) {
        // An unknown key is a warning and does not stop a save, and its value is not looked at; a
        // known key with a value that is no string is an error. The parsed document keeps no
        // positions, hence line and column 0.
        if (!kRemoteFields.count(key)) out.push_back({false, 0, 0, "\"" + key + "\" is read by no game"});
        else if (!value.is_string()) out.push_back({true, 0, 0, "\"" + key + "\" is a string in quotes"});
    }
    for (const char* needed : {"config_version", "config_url"})
        if (!doc.contains(needed)) out.push_back({true, 0, 0, std::string("\"") + needed + "\" is missing"});
    return out;
}

} // namespace

// The files are read once, here; later edits made to them by hand are not noticed. The folder is
// kept by reference and must outlive this object.
DeskDocuments::DeskDocuments(const DeskFolder& folder)
    : folder_(folder), remote_(folder.Read(FileName(Which::Remote))), reward_(folder.Read(FileName(Which::Reward))) {}

const char* DeskDocuments::FileName(Which which) { return which == Which::Remote ? "findLast.json" : "reward.xml"; }

std::string DeskDocuments::Text(Which which) const {
    // The text is copied out under the lock, so a save cannot change it halfway through a read.
    std::lock_guard lock(mutex_);
    return which == Which::Remote ? remote_ : reward_;
}

std::vector<DeskDocuments::Finding> DeskDocuments::Check(Which which, const std::string& text) {
    // The remote check touches no shared state and needs no lock.
    if (which == Which::Remote) return checkRemote(text);
    std::vector<Finding> out;
    std::lock_guard lock(checkMutex);
    for (const ConfigFinding& f : CheckConfigText(text))
        out.push_back({f.error, f.line, f.column, f.error ? f.text : f.kind + ": " + f.text});
    return out;
}

bool DeskDocuments::Save(Which which, const std::string& text, std::vector<Finding>& findings) {
    findings = Check(which, text);
    // Warnings stay in `findings` and the save goes on; the first error ends it before anything is
    // written.
    for (const Finding& f : findings)
        if (f.error) return false;
    // Taken only after the check, so readers are not held up by it. It also keeps two saves in
    // this process apart, as their temporary name differs only by file and process id.
    std::lock_guard lock(mutex_);
    const std::string path = folder_.Path(FileName(which));
    const std::string temp = path + ".saving." + std::to_string(getpid());
    // On the disk before it replaces the old one: a crash leaves the one or the other, whole.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A write that took fewer bytes than the text has counts as failed, so a cut-off copy is never
    // renamed into place.
    bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
        findings.push_back({true, 0, 0, "cannot write " + path + ": " + std::strerror(errno) +
                                            "; check the data folder's owner and rights"});
        ::unlink(temp.c_str());
        return false;
    }
    (which == Which::Remote ? remote_ : reward_) = text;
    return true;
}
