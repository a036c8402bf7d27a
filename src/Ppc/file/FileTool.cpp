#include "Ppc/file/FileTool.h"

#include "engine/BoundedFile.h"
#include "engine/Log.h"

#include <filesystem>

namespace fs = std::filesystem;

// Takes the path of a file, not of a folder: for "a/b/c.txt" it makes "a/b". A bare file name has
// no parent and needs nothing.
void FileTool::CreateDirectory(const std::string& filePath) {
    if (filePath.empty()) return;
    fs::path folder = fs::path(filePath).parent_path();
    std::error_code ec;
    if (!folder.empty() && !fs::exists(folder, ec)) fs::create_directories(folder, ec);
    if (ec) engine::Log::Error("FileTool CreateDirectory ERR：" + ec.message());
}

void FileTool::CreatFile(const std::string& filePath, const std::vector<char>& bytes) {
    std::string error;
    if (!engine::WriteRegularFile(filePath, std::string(bytes.begin(), bytes.end()), error))
        engine::Log::Error("FileTool CreatFile ERR：" + error);
}

void FileTool::deleteFile(const std::string& path) {
    std::error_code ec;
    if (fs::exists(path, ec)) fs::remove(path, ec);
    if (ec) engine::Log::Error("FileTool deleteFile ERR：" + ec.message());
}

void FileTool::closeIO(std::unique_ptr<std::ifstream>& reader) {
    if (reader) reader->close();
    reader.reset();
}
void FileTool::closeIO(std::unique_ptr<std::ofstream>& writer) {
    if (writer) writer->close();
    writer.reset();
}
void FileTool::closeIO(std::unique_ptr<std::fstream>& stream) {
    if (stream) stream->close();
    stream.reset();
}
