#pragma once
#include "Ppc/download/DownloadItem.h"
#include "engine/Http.h"
#include "engine/Sequence.h"

// A small file fetched whole and written when it has all arrived. A transfer that fails or is
// cut short writes nothing, so no half document is ever left to be taken for a whole one.
class WWWDownloadItem : public DownloadItem {
public:
    static constexpr size_t kMaxBytes = 4 * 1024 * 1024; // a reward document is a few kilobytes

    using DownloadItem::DownloadItem;
    void StartDownload(Callback callback) override;
    float GetProcess() const override;
    long GetLength() const override { return 0; }
    void Destroy() override { mWww.reset(); }
    const std::string& error() const { return error_; }

private:
    static engine::Sequence transfer(std::shared_ptr<WWWDownloadItem> self, Callback callback);
    engine::HttpHandle mWww;
    std::string error_;
};
