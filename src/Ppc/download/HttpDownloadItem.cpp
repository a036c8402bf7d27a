/*
 * Streams a file to disk and resumes a transfer that stopped. transfer sends the request, asking
 * for the rest when a part file exists; onReply then chooses between appending and starting again,
 * and onData writes each piece and counts it in m_currentLength. An error text in error_ from
 * either of them decides the outcome: only with none is the part file renamed and the callback
 * called.
 */
#include "Ppc/download/HttpDownloadItem.h"

#include "Ppc/UICoroutine.h"
#include "engine/Log.h"

#include <cctype>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {
std::string headerValue(const engine::HttpHeaders& headers, const std::string& name) {
    for (auto& [key, value] : headers) {
        // Header names are compared without regard to case, and the first match wins.
        if (key.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < key.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(key[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return value;
    }
    return "";
}

long lengthOf(const std::string& text) {
    try {
        size_t used = 0;
        long v = std::stol(text, &used);
        // -1 stands for an absent, negative or unreadable length, so that 0 stays a real one.
        return used == text.size() && v >= 0 ? v : -1;
    } catch (const std::exception&) {
        return -1;
    }
}
} // namespace

HttpDownloadItem::HttpDownloadItem(std::string url, std::string savePath)
    : DownloadItem(std::move(url), std::move(savePath)) {
    // "game.apk" is collected in "game.temp".
    m_tempSaveFilePath = m_savePath + "/" + m_fileNameWithoutExt + m_tempFileExt;
}

void HttpDownloadItem::StartDownload(Callback callback) {
    DownloadItem::StartDownload(callback);
    UICoroutine* host = UICoroutine::uiCoroutine();
    if (!host) throw std::runtime_error("no sequence host");
    // Set only after the host is known, so an item that could not start does not count as running.
    running_ = true;
    host->StartSequence(transfer(std::static_pointer_cast<HttpDownloadItem>(shared_from_this()), std::move(callback)));
}

float HttpDownloadItem::GetProcess() const {
    if (m_fileLength <= 0) return 0;
    float p = float(m_currentLength) / float(m_fileLength);
    return p < 0 ? 0 : p > 1 ? 1 : p;
}

bool HttpDownloadItem::onReply(long status, const engine::HttpHeaders& headers) {
    long length = lengthOf(headerValue(headers, "Content-Length"));
    // A partial reply is accepted only when a part was kept, and its bytes continue that part.
    if (status == 206 && m_currentLength > 0) {
        file_.open(m_tempSaveFilePath, std::ios::binary | std::ios::app);
    } else if (status == 200) {
        // The server sends the whole file: what was kept is dropped and the file starts again.
        m_currentLength = 0;
        file_.open(m_tempSaveFilePath, std::ios::binary | std::ios::trunc);
    } else {
        error_ = "HTTP " + std::to_string(status);
        return false;
    }
    if (!file_) {
        error_ = "cannot write " + m_tempSaveFilePath;
        return false;
    }
    // For a partial reply the header counts only the rest: 300 bytes kept and 700 announced make
    // 1000. 0 means unknown, which turns off the length checks and holds GetProcess at 0.
    m_fileLength = length >= 0 ? m_currentLength + length : 0;
    m_isStartDownload = true;
    return true;
}

bool HttpDownloadItem::onData(std::string_view piece) {
    // Checked before writing, so surplus bytes never reach the part file.
    if (m_fileLength > 0 && m_currentLength + long(piece.size()) > m_fileLength) {
        error_ = "more bytes than announced";
        return false;
    }
    file_.write(piece.data(), std::streamsize(piece.size()));
    if (!file_) {
        error_ = "cannot write " + m_tempSaveFilePath;
        return false;
    }
    m_currentLength += long(piece.size());
    return true;
}

engine::Sequence HttpDownloadItem::transfer(std::shared_ptr<HttpDownloadItem> self, Callback callback) {
    engine::HttpRequest request;
    request.url = self->m_srcUrl;
    request.timeoutSeconds = 600;
    std::error_code ec;
    if (fs::exists(self->m_tempSaveFilePath, ec)) {
        // The size of the part file is the only record of earlier progress.
        self->m_currentLength = long(fs::file_size(self->m_tempSaveFilePath, ec));
        if (ec) self->m_currentLength = 0;
    } else {
        std::ofstream(self->m_tempSaveFilePath, std::ios::binary | std::ios::trunc).close();
        self->m_currentLength = 0;
    }
    self->resumedFrom_ = self->m_currentLength;
    // The range begins at the first missing byte: with 300 bytes kept, offset 300. The -1 leaves
    // its end open.
    if (self->m_currentLength > 0) request.range = std::make_pair(int64_t(self->m_currentLength), int64_t(-1));
    // self stays in this sequence's frame until the request is done, so the handlers can use a
    // plain pointer.
    HttpDownloadItem* item = self.get();
    request.onReply = [item](long status, const engine::HttpHeaders& headers) { return item->onReply(status, headers); };
    request.onData = [item](std::string_view piece) { return item->onData(piece); };
    engine::HttpHandle op = engine::Http::Send(std::move(request));
    co_await engine::Until([p = op.get()] { return p->isDone(); });

    self->m_isStartDownload = false;
    if (self->file_.is_open()) self->file_.close();
    const engine::HttpResponse& reply = op->response();
    // A reason set by onReply or onData comes first, since it says more than the general failure
    // of the request.
    if (self->error_.empty() && !reply.ok())
        self->error_ = reply.error.empty() ? "HTTP " + std::to_string(reply.status) : reply.error;
    // Catches a connection that closed early without reporting an error.
    if (self->error_.empty() && self->m_fileLength > 0 && self->m_currentLength != self->m_fileLength)
        self->error_ = "cut short at " + std::to_string(self->m_currentLength) + " of " + std::to_string(self->m_fileLength);
    self->running_ = false;
    if (!self->error_.empty()) {
        // Kept for the next attempt, which resumes where this one stopped.
        engine::Log::Info("HttpDownloadItem " + self->m_srcUrl + " stopped at " + std::to_string(self->m_currentLength) +
                          " bytes: " + self->error_);
        co_return;
    }
    // ec is overwritten by the rename, so a missing old file is no failure.
    fs::remove(self->m_saveFilePath, ec);
    fs::rename(self->m_tempSaveFilePath, self->m_saveFilePath, ec);
    if (ec) {
        self->error_ = ec.message();
        engine::Log::Error("HttpDownloadItem cannot move the download into place：" + ec.message());
        co_return;
    }
    if (callback) callback(self->m_saveFilePath);
}
