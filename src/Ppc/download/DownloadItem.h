#pragma once
#include <functional>
#include <memory>
#include <string>

// One file fetched from an address into a folder. The file is named after the address's last
// path segment, reduced to a plain name, so whatever the address says it stays in its folder.
class DownloadItem : public std::enable_shared_from_this<DownloadItem> {
public:
    using Callback = std::function<void(const std::string& saveFilePath)>;

    DownloadItem(std::string url, std::string savePath);
    virtual ~DownloadItem() = default;

    // Creates the folder, then starts the transfer on the shared sequence host.
    virtual void StartDownload(Callback callback);
    virtual float GetProcess() const = 0;
    virtual long GetCurrentLength() const { return m_currentLength; }
    virtual long GetLength() const = 0;
    virtual void Destroy() {}
    bool isStartDownload() const { return m_isStartDownload; }
    // A transfer is under way or waiting to start.
    bool running() const { return running_; }
    const std::string& saveFilePath() const { return m_saveFilePath; }

    // The plain file name of an address's last path segment: decoded, without folder parts,
    // without leading dots, only letters, digits, '.', '-' and '_'; "download" when nothing is left.
    static std::string PlainFileName(const std::string& url);

protected:
    std::string m_srcUrl;
    std::string m_savePath;
    std::string m_fileNameWithoutExt;
    std::string m_fileExt;
    std::string m_saveFilePath;
    long m_fileLength = 0;
    long m_currentLength = 0;
    bool m_isStartDownload = false;
    bool running_ = false;
};
