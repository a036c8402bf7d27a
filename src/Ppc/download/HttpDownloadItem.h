#pragma once
#include "Ppc/download/DownloadItem.h"
#include "engine/Http.h"
#include "engine/Sequence.h"

#include <fstream>

// A large file streamed into "name.temp" as it arrives; a transfer that stops keeps what came,
// and the next one asks only for the rest. The file takes its name only when it is whole.
class HttpDownloadItem : public DownloadItem {
public:
    static inline const std::string m_tempFileExt = ".temp";

    HttpDownloadItem(std::string url, std::string savePath);
    void StartDownload(Callback callback) override;
    float GetProcess() const override;
    long GetLength() const override { return m_fileLength; }
    const std::string& tempSaveFilePath() const { return m_tempSaveFilePath; }
    const std::string& error() const { return error_; }
    long resumedFrom() const { return resumedFrom_; }

private:
    static engine::Sequence transfer(std::shared_ptr<HttpDownloadItem> self, Callback callback);
    bool onReply(long status, const engine::HttpHeaders& headers);
    bool onData(std::string_view piece);

    std::string m_tempSaveFilePath;
    std::ofstream file_;
    std::string error_;
    long resumedFrom_ = 0;
};
