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
    return mWww->isDone() ? 1.0f : 0.5f;
}

engine::Sequence WWWDownloadItem::transfer(std::shared_ptr<WWWDownloadItem> self, Callback callback) {
    engine::HttpRequest request;
    request.url = self->m_srcUrl;
    WWWDownloadItem* item = self.get();
    request.onReply = [item](long status, const engine::HttpHeaders&) {
        if (status >= 200 && status < 300) return true;
        item->error_ = "HTTP " + std::to_string(status);
        return false;
    };
    request.onData = [item](std::string_view piece) {
        if (item->body_.size() + piece.size() > kMaxBytes) {
            item->error_ = "longer than " + std::to_string(kMaxBytes) + " bytes";
            return false;
        }
        item->body_.append(piece);
        return true;
    };
    self->mWww = engine::Http::Send(std::move(request));
    self->m_isStartDownload = true;
    co_await engine::Until([op = self->mWww.get()] { return op->isDone(); });
    self->m_isStartDownload = false;
    const engine::HttpResponse& reply = self->mWww->response();
    if (self->error_.empty() && !reply.ok())
        self->error_ = reply.error.empty() ? "HTTP " + std::to_string(reply.status) : reply.error;
    if (self->error_.empty()) {
        FileTool::CreatFile(self->m_saveFilePath, std::vector<char>(self->body_.begin(), self->body_.end()));
        self->m_currentLength = long(self->body_.size());
    } else {
        engine::Log::Debug("Download Error:" + self->error_);
    }
    self->body_.clear();
    self->running_ = false;
    if (callback) callback(self->m_saveFilePath);
}
