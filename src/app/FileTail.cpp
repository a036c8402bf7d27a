/*
 * Follows a growing file by device, inode and byte offset, and hands out only lines that end in a
 * newline. NewLines checks what the path names now; if that is a different file, it drains the old
 * one under its ".1" name before switching. Both reads go through readFrom, which moves offset_
 * past whole lines only.
 */
#include "app/FileTail.h"

#include "engine/BoundedFile.h"

#include <sys/stat.h>

namespace {
bool identity(const std::string& path, std::uint64_t& device, std::uint64_t& inode) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    device = std::uint64_t(st.st_dev);
    inode = std::uint64_t(st.st_ino);
    return true;
}
} // namespace

bool FileTail::readFrom(const std::string& path, std::vector<std::string>& lines) {
    std::uint64_t device = 0, inode = 0;
    // Refuses a ".1" file that is not the one followed, since offset_ means nothing in it.
    if (!identity(path, device, inode) || device != device_ || inode != inode_) return false;
    std::string text, error;
    for (;;) {
        if (!engine::ReadFileAt(path, std::int64_t(offset_), 1 << 20, text, error) || text.empty()) return true;
        std::size_t used = 0;
        for (std::size_t nl; (nl = text.find('\n', used)) != std::string::npos; used = nl + 1)
            lines.push_back(text.substr(used, nl - used));
        if (used == 0) return true; // a line still being written waits for the next look
        // With "ab\ncd" read, "ab" is delivered and the offset moves by 3, so "cd" is read again
        // later.
        offset_ += used;
    }
}

std::vector<std::string> FileTail::NewLines() {
    std::vector<std::string> lines;
    std::uint64_t device = 0, inode = 0;
    if (!identity(path_, device, inode)) return lines;
    if (inode_ != 0 && (device != device_ || inode != inode_)) {
        readFrom(path_ + ".1", lines); // the rest of the file that turned over, when it is there
        offset_ = 0;
    }
    device_ = device;
    inode_ = inode;
    readFrom(path_, lines);
    return lines;
}
