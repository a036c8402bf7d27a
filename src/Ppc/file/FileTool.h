/*
 * Static helpers that share no state: a file's folder is made with CreateDirectory before
 * CreatFile, and closeIO leaves the caller's stream pointer null.
 */
#pragma once
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Small file operations of the downloads.
class FileTool {
public:
    static void CreateDirectory(const std::string& filePath);
    static void CreatFile(const std::string& filePath, const std::vector<char>& bytes);
    static void deleteFile(const std::string& path);
    static void closeIO(std::unique_ptr<std::ifstream>& reader);
    static void closeIO(std::unique_ptr<std::ofstream>& writer);
    static void closeIO(std::unique_ptr<std::fstream>& stream);
};
