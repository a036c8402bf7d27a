/*
 * Builds a single HTML page in memory and writes it out in one go. Titles, headings, table text
 * and captions pass through escaped, while chart files are read from their folders and embedded
 * through base64. Charts that cannot be opened are left out; the one failure reported is that of
 * writing the page.
 */
#include "app/SimulationReport.h"

#include "app/SimulationCharts.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Packs three bytes into 24 bits and emits them as four digits of six bits, with '=' where input
// ran out. The single byte 0x4D gives the indexes 19 and 16, so "TQ==".
std::string base64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The step through uint8_t matters where char is signed: a byte above 127 would otherwise
        // sign-extend and overwrite the neighbouring bits of n.
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 2]));
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// Works character by character, so the '&' of an entity just written is not escaped again. Single
// quotes pass unchanged: attributes using this text must be double-quoted.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

} // namespace

bool WriteSimulationReport(const std::string& path, const std::string& title, const std::vector<ReportSection>& sections,
                           const std::vector<std::pair<std::string, std::string>>& chartFolders, std::string& error) {
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" << escaped(title) << "</title>\n"
         << "<style>body{font-family:sans-serif;margin:2em;color:#262630;max-width:1200px}"
            "pre{background:#f4f5f7;padding:1em;overflow-x:auto;font-size:13px}"
            "img{max-width:100%;border:1px solid #ddd;margin:0.5em 0}h2{margin-top:1.5em}</style></head><body>\n"
         << "<h1>" << escaped(title) << "</h1>\n";
    for (const ReportSection& s : sections)
        html << "<h2>" << escaped(s.heading) << "</h2>\n<pre>" << escaped(s.text) << "</pre>\n";
    for (const auto& [folder, caption] : chartFolders) {
        html << "<h2>Charts: " << escaped(caption) << "</h2>\n";
        for (const char* file : kChartFiles) {
            // Binary mode keeps the PNG bytes from newline translation on Windows.
            std::ifstream in(std::filesystem::path(folder) / file, std::ios::binary);
            if (!in) continue; // a run without charts
            std::ostringstream bytes;
            bytes << in.rdbuf();
            html << "<figure><img class=\"chart\" alt=\"" << escaped(file) << "\" src=\"data:image/png;base64,"
                 << base64(bytes.str()) << "\"></figure>\n";
        }
    }
    // Each chart marks itself once the browser has decoded it: a check in a headless browser reads the marks.
    html << "<script>window.addEventListener('load',function(){document.querySelectorAll('img.chart').forEach("
            "function(i){i.setAttribute('data-drawn',i.naturalWidth+'x'+i.naturalHeight);});});</script>\n"
         << "</body></html>\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << html.str();
    out.close();
    // Checked after close, because buffered data may fail only when flushed; the same test also
    // catches a file that never opened.
    if (!out) {
        error = "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}
