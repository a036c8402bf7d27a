#pragma once
#include <cstdint>
#include <string>

namespace engine {

// A file kept open for appending between writes, instead of opened and closed for each one.
// Each Attach checks with one stat that the path still names the file held, at the length it
// was left at: a file removed, replaced, cut or written to by someone else is opened afresh.
// Writes go straight to the system (no buffer of ours), so a kill loses none that returned.
// A write that does not go in whole is cut back off the file: the file never keeps half of one.
class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens `path`, creating it, unless it is the file already held; false when it cannot (a
    // pipe, a device or a folder is refused without waiting on it).
    bool Attach(const std::string& path);
    // Whether `path` is the file held (as last seen: Attach looks again).
    bool Holds(const std::string& path) const { return fd_ >= 0 && path == path_; }
    std::int64_t Size() const { return size_; }
    bool EndsInNewline() const { return endsInNewline_; }
    // The `length` bytes at `offset`; false when the file has fewer there.
    bool ReadAt(std::int64_t offset, std::size_t length, std::string& out) const;
    // Appends all of `text`, or nothing: what a short or failed write left is cut off again. A
    // failed write lets the file go: the next Attach looks afresh.
    bool Append(const std::string& text);
    // Cuts off a last line that has no line end, giving what was cut in `cut`; false when the
    // file refused the cut.
    bool CutTornLine(std::string& cut);
    void Close();

private:
    std::string path_;
    int fd_ = -1;
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    std::int64_t size_ = 0;
    bool endsInNewline_ = true;
};

} // namespace engine
