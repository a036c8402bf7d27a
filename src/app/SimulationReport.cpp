/*
 * Builds one HTML page in memory and writes it out at the end. Each section's printed text goes
 * through sectionHtml, which sorts its lines into tables and preformatted blocks, with cells
 * splitting the table rows. Pictures and charts are put in as base64 data, so the page refers to
 * no other file. Text from outside passes through escaped before it joins the markup. An image
 * that cannot be opened is left out without an error; failing to write the page is what returns
 * false.
 */
#include "app/SimulationReport.h"

#include "app/SimulationCharts.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Three bytes become four digits of six bits each, and "=" fills the places of missing bytes. The
// single byte "A" (0x41) gives n = 0x410000, the digits 16 and 16, and so "QQ==".
std::string base64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Going through uint8_t matters where char is signed: a byte from 0x80 up would otherwise
        // widen to a negative number and set bits that belong to its neighbours.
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

// Works one character at a time on the input, so the "&" of a replacement is not replaced again.
// Quotes are covered because the result is also used inside double-quoted attributes.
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

// Strips spaces alone, not tabs or line ends; a text of nothing but spaces comes back empty.
std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The cells of a printed table row: its "|" columns, each split where two spaces part its figures.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream columns(line);
    for (std::string column; std::getline(columns, column, '|');) {
        std::string cell;
        // Runs one step past the end, which counts as a gap and so stores the last cell. A single
        // space stays inside a cell, and empty pieces are dropped: "  1-10  |  4" gives "1-10" and
        // "4".
        for (size_t i = 0; i <= column.size(); ++i) {
            const bool gap = i == column.size() || (column[i] == ' ' && i + 1 < column.size() && column[i + 1] == ' ');
            if (!gap) {
                cell += column[i];
                continue;
            }
            if (!trimmed(cell).empty()) out.push_back(trimmed(cell));
            cell.clear();
        }
    }
    return out;
}

// An empty or blank line passes as a rule too, so sectionHtml also checks that the line holds
// something before it skips it.
bool isRule(const std::string& line) { return line.find_first_not_of(" -+") == std::string::npos; }

// A printed section as HTML: runs of "|" rows as tables (the first row the heading), the rest as printed.
std::string sectionHtml(const std::string& text) {
    std::ostringstream html;
    std::vector<std::string> lines, table, loose;
    std::stringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Writes the collected plain lines as one block, unless they are all blank.
    auto flushLoose = [&] {
        std::string block;
        for (auto& l : loose) block += l + "\n";
        if (!trimmed(block).empty() && block.find_first_not_of("\n ") != std::string::npos) html << "<pre>" << escaped(block) << "</pre>\n";
        loose.clear();
    };
    auto flushTable = [&] {
        if (table.empty()) return;
        html << "<table>\n";
        for (size_t i = 0; i < table.size(); ++i) {
            const char* cell = i == 0 ? "th" : "td";
            html << "<tr>";
            for (const std::string& c : cells(table[i])) html << "<" << cell << ">" << escaped(c) << "</" << cell << ">";
            html << "</tr>\n";
        }
        html << "</table>\n";
        table.clear();
    };
    for (const std::string& l : lines) {
        if (l.find('|') != std::string::npos) {
            // The plain text before a table has to be written ahead of the table's first row to
            // keep the printed order. It also means that `loose` is empty while `table` holds
            // rows.
            if (table.empty()) flushLoose();
            if (!isRule(l)) table.push_back(l);
        } else if (!table.empty() && isRule(l) && !trimmed(l).empty()) {
            // A ruled line below the heading is dropped instead of ending the table, so heading
            // and body stay together. A blank line does end it.
            continue;
        } else {
            flushTable();
            loose.push_back(l);
        }
    }
    // At most one of the two still holds lines here, so the order of these calls does not affect
    // the page.
    flushTable();
    flushLoose();
    return html.str();
}

// Returns an empty string when the file cannot be opened, which the caller takes as a sign to
// leave the picture out.
std::string pngData(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return "data:image/png;base64," + base64(bytes.str());
}

} // namespace

bool WriteSimulationReport(const std::string& path, const std::string& title, const std::vector<ReportSection>& sections,
                           const std::vector<std::pair<std::string, std::string>>& chartFolders, std::string& error) {
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" << escaped(title) << "</title>\n"
         << "<style>body{font-family:sans-serif;margin:2em;color:#262630;max-width:1200px}"
            "pre{background:#f4f5f7;padding:1em;overflow-x:auto;font-size:13px}"
            "img{max-width:100%;border:1px solid #ddd;margin:0.5em 0}h2{margin-top:1.5em}"
            "table{border-collapse:collapse;font-size:13px;margin:0.5em 0}td,th{border:1px solid #ccd;padding:2px 8px;"
            "text-align:right}th{background:#eef0f4}td:first-child,th:first-child{text-align:left}"
            "img.stall{max-width:360px}</style></head><body>\n"
         << "<h1>" << escaped(title) << "</h1>\n";
    for (const ReportSection& s : sections) {
        html << "<h2>" << escaped(s.heading) << "</h2>\n" << sectionHtml(s.text);
        // These images carry the class "stall", which limits their width and keeps them out of the
        // script below, as that looks for "chart".
        for (const std::string& picture : s.pictures)
            if (std::string data = pngData(picture); !data.empty())
                html << "<figure><img class=\"stall\" alt=\"" << escaped(picture) << "\" src=\"" << data << "\"><figcaption>"
                     << escaped(picture) << "</figcaption></figure>\n";
    }
    for (const auto& [folder, caption] : chartFolders) {
        html << "<h2>Charts: " << escaped(caption) << "</h2>\n";
        // Tries each known chart name in the order of kChartFiles, so a folder holding some of
        // them shows just those; its heading is written either way.
        for (const char* file : kChartFiles) {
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
    // Closing before the check flushes what is still buffered, so a write that fails at that
    // point, as on a full disk, is reported as well.
    out.close();
    if (!out) {
        error = "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}
