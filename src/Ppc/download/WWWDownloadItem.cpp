/*
 * Fetches a small file into memory under a size cap and writes it in one go. StartDownload removes
 * the old file and starts transfer on the sequence host; transfer waits for the reply, saves a
 * good one and then calls back.
 */
#include "Ppc/download/WWWDownloadItem.h"

#include "Ppc/UICoroutine.h"
#include "Ppc/file/FileTool.h"
#include "engine/Log.h"

#include <stdexcept>

void WWWDownloadItem::StartDownload(Callback callback) {
    DownloadItem::StartDownload(callback);
    UICoroutine* host = UICoroutine::uiCoroutine();
    if (!host) throw std::runtime_error("no sequence host");
    FileTool::deleteFile(m_saveFilePath); // what an earlier run left must not pass for this download
    running_ = true;
    host->StartSequence(transfer(std::static_pointer_cast<WWWDownloadItem>(shared_from_this()), std::move(callback)));
}

float WWWDownloadItem::GetProcess() const {
    if (!mWww) return 0;
    // There is no finer progress: 0 before the request, a half while it runs, 1 when done.
    return mWww->isDone() ? 1.0f : 0.5f;
}

engine::Sequence WWWDownloadItem::transfer(std::shared_ptr<WWWDownloadItem> self, Callback callback) {
    auto reply = std::make_shared<engine::CappedBody>();
    self->mWww = engine::Http::GetCapped(self->m_srcUrl, kMaxBytes, reply);
    self->m_isStartDownload = true;
    co_await engine::Until([op = self->mWww.get()] { return op->isDone(); });
    self->m_isStartDownload = false;
    reply->Finish(self->mWww->response());
    self->error_ = reply->error;
    if (self->error_.empty()) {
        FileTool::CreatFile(self->m_saveFilePath, std::vector<char>(reply->body.begin(), reply->body.end()));
        self->m_currentLength = long(reply->body.size());
    } else {
        engine::Log::Debug("Download Error:" + self->error_);
    }
    self->running_ = false;
    // Called after a failure too, with a path where no file was written, so the receiver has to
    // check that the file exists.
    if (callback) callback(self->m_saveFilePath);
}
