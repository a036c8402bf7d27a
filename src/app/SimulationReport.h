#pragma once
#include <string>
#include <vector>

// report.html: one page that needs nothing beside it (the charts are inside it as data), readable
// offline in any browser. `sections` are the printed tables, each with a heading; `chartFolders`
// the folders whose charts go in, each with a caption.
struct ReportSection {
    std::string heading;
    std::string text; // as it was printed: its "|" tables become HTML tables, the rest stays as printed
    std::vector<std::string> pictures = {}; // PNG files shown in the section (a stalled player's screen)
};
bool WriteSimulationReport(const std::string& path, const std::string& title, const std::vector<ReportSection>& sections,
                           const std::vector<std::pair<std::string, std::string>>& chartFolders, std::string& error);
