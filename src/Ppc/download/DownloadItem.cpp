/*
 * Derives a plain local file name from an address and splits it into the parts the transfer
 * classes use. The constructor runs PlainFileName once, and the paths built from it stay fixed;
 * the base StartDownload only prepares the folder.
 */
#include "Ppc/download/DownloadItem.h"

#include "Ppc/file/FileTool.h"

#include <cctype>

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecoded(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // "%2F" becomes "/", while a % without two hex digits stays as it is. Decoding happens
        // once: "%252F" gives "%2F".
        if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += char(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}
} // namespace

std::string DownloadItem::PlainFileName(const std::string& url) {
    // The query goes first, because it may hold slashes that would be taken for the path's.
    std::string path = url.substr(0, url.find_first_of("?#"));
    if (auto scheme = path.find("://"); scheme != std::string::npos) {
        auto slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? "" : path.substr(slash);
    }
    std::string segment = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    segment = percentDecoded(segment);
    // A decoded segment may name folders again ("..%2F..%2Fprefs"): only its last part counts.
    if (auto sep = segment.find_last_of("/\\"); sep != std::string::npos) segment = segment.substr(sep + 1);
    std::string name;
    for (unsigned char c : segment) name += (std::isalnum(c) || c == '.' || c == '-' || c == '_') ? char(c) : '_';
    // ".prefs" becomes "prefs", and ".." leaves nothing, which gives "download".
    size_t firstKept = name.find_first_not_of('.');
    name = firstKept == std::string::npos ? "" : name.substr(firstKept);
    return name.empty() ? "download" : name;
}

DownloadItem::DownloadItem(std::string url, std::string savePath) : m_srcUrl(std::move(url)), m_savePath(std::move(savePath)) {
    std::string name = PlainFileName(m_srcUrl);
    // The last dot splits: "game.v2.apk" gives "game.v2" and ".apk".
    auto dot = name.rfind('.');
    m_fileNameWithoutExt = dot == std::string::npos ? name : name.substr(0, dot);
    m_fileExt = dot == std::string::npos ? "" : name.substr(dot);
    m_saveFilePath = m_savePath + "/" + m_fileNameWithoutExt + m_fileExt;
}

void DownloadItem::StartDownload(Callback) {
    if (!m_srcUrl.empty() && !m_savePath.empty()) FileTool::CreateDirectory(m_saveFilePath);
}
