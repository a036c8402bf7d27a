// A ledger left with pieces of lines (a full disk, a kill mid-write), as the next start finds
// it: the piece at its end is cut off, the next line goes in whole and on a line of its own,
// and the history reads no more records than the file has lines.
#include "FuzzTarget.h"

#include "Ppc/file/FileManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string folder = [] {
        engine::Log::SetStderr(false);
        char pattern[] = "/tmp/hexmerge-fuzz-fragments-XXXXXX";
        std::string dir = mkdtemp(pattern) ? pattern : "/tmp";
        engine::Application::SetPersistentDataPath(dir);
        return dir;
    }();
    (void)folder;
    FileManager& files = FileManager::Instance();
    const std::string input = FuzzText(data, size);
    const std::string path = files.getFileLocalPath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << input;
    }
    files.attachLedger(); // what a start does
    const std::size_t lastEnd = input.rfind('\n');
    const std::string whole = lastEnd == std::string::npos ? std::string() : input.substr(0, lastEnd + 1);
    if (readAll(path) != whole) std::abort(); // exactly the whole lines stay

    files.appendLineData(PPCCoinFrom::GM, 7, false);
    engine::PlayerPrefs::Save(); // no store open: the line goes straight to the file
    const std::string after = readAll(path);
    if (after.size() <= whole.size() || after.compare(0, whole.size(), whole) != 0) std::abort();
    const std::string line = after.substr(whole.size());
    if (line.back() != '\n' || line.find('\n') != line.size() - 1 || line.find("|GM|7") == std::string::npos)
        std::abort(); // one whole line, once

    std::size_t lines = 0;
    for (char c : after) lines += c == '\n';
    if (files.LoadFileForPpcCoinModel().size() > lines) std::abort();
    return 0;
}
