#pragma once
#include "Ppc/PPCCoinFrom.h"
#include "Ppc/PpcCoinModel.h"

#include <string>
#include <vector>

// File locations of the game and the ledger: one "time|source|amount" line per
// balance change, "$" before cash amounts.
class FileManager {
public:
    static FileManager& Instance();

    std::string fname = "ppcRecord.txt";

    std::string getFilePersistentDataPath();
    std::string getFilePersistentDataPath(const std::string& xmlFileName, const std::string& sufix);
    std::string getFilePersistentOrResourceDataPath(const std::string& xmlFileName, const std::string& sufix);
    std::string getFileCachePath();
    std::string getFileDataPath();
    std::string getFileLocalPath();
    // Creates the folder when missing; the path comes back either way.
    std::string getPath(const std::string& path);
    void writeFromResource(const std::string& fpath, const std::string& xmlFileName);

    void appendLineData(PPCCoinFrom from, float ppcCoin, bool isPpc);
    std::vector<PpcCoinModel> LoadFileForPpcCoinModel();

private:
    FileManager() = default;
};
