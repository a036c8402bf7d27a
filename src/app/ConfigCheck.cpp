/*
 * Checks a config document by reading the same text twice: the model's own parser decides whether
 * it loads, while a pugixml tree supplies the places and the structure for warnings. findings()
 * joins the two, with a load error first, then the warnings from lookOver() in document order, and
 * missing calendar days last. The public functions choose between the full check, the unread
 * sections alone, and a file instead of a text. RunConfigCheck also prints the loaded model as
 * JSON, and only an error, not a warning, makes it return 1.
 */
#include "app/ConfigCheck.h"

#include "Ppc/file/Config.h"
#include "Ppc/file/PpcProperties.h"
#include "Ppc/download/WWWDownloadItem.h"
#include "engine/BoundedFile.h"
#include "engine/Format.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <map>

#include <fstream>
#include <ostream>

using nlohmann::ordered_json;

namespace {

// Floats as the game prints them (6.6, not 6.599999904632568).
ordered_json number(float value) { return std::stod(engine::Format::Shortest(value)); }

// An absent text becomes JSON null, so its key still appears in the record.
ordered_json optionalText(const std::optional<std::string>& text) { return text ? ordered_json(*text) : ordered_json(); }

// One overload per record type, picked by list(). Each inner pair starts with a string, which is
// what makes the braces build an object instead of an array.
ordered_json toJson(const StarPpc& r) { return {{"num", r.num}, {"min", number(r.min)}, {"max", number(r.max)}}; }
ordered_json toJson(const DailyPpc& r) {
    return {{"num", r.num}, {"coin", r.coin}, {"ppc", number(r.ppc)}, {"style", ToString(r.style)}};
}
ordered_json toJson(const TreasureBox& r) { return {{"num", r.num}, {"dollor", number(r.dollor)}}; }
ordered_json toJson(const RewardGood& r) { return {{"num", r.num}, {"min", number(r.min)}, {"max", number(r.max)}}; }
ordered_json toJson(const BonusSpin& r) {
    return {{"num", r.num}, {"bvalue", number(r.bvalue)}, {"style", ToString(r.style)},
            {"probability", number(r.probability)}};
}
ordered_json toJson(const ExchangeNew& r) {
    return {{"index", r.index}, {"dollor", number(r.dollor)}, {"videoNum", r.videoNum},
            {"downDayNum", r.downDayNum}, {"recordTime", optionalText(r.recordTime)}};
}
ordered_json toJson(const Exchange& r) {
    return {{"num", r.num}, {"dollor", number(r.dollor)}, {"coin", r.coin}, {"type", optionalText(r.type)}};
}
ordered_json toJson(const LadderRule& r) {
    return {{"curPpcMin", number(r.curPpcMin)}, {"curPpcMax", number(r.curPpcMax)},
            {"outPpcMin", number(r.outPpcMin)}, {"outPpcMax", number(r.outPpcMax)},
            {"video", r.video},                 {"resultPpc", number(r.resultPpc)}};
}

template <typename T>
ordered_json list(const std::vector<T>& records) {
    // Starting from an explicit array makes an empty table print as []; a default value would
    // print as null.
    ordered_json out = ordered_json::array();
    for (const T& r : records) out.push_back(toJson(r));
    return out;
}

} // namespace

// The keys are the model's member names, not the section names of the XML: the treasureBox section
// shows up as treasureBoxes. The ordered type keeps them in the order written here.
std::string ConfigModelJson(const PpcProperties& m) {
    ordered_json out = ordered_json::object();
    out["starPpcs"] = list(m.starPpcs);
    out["dailyPpcs"] = list(m.dailyPpcs);
    out["treasureBoxes"] = list(m.treasureBoxes);
    out["bonusSpins"] = list(m.bonusSpins);
    out["rewardGoods"] = list(m.rewardGoods);
    out["exchanges"] = list(m.exchanges);
    out["rules"] = list(m.rules);
    out["whiteBag"] = m.whiteBag;
    out["chestBoxGapTime"] = m.chestBoxGapTime;
    out["chestExchangeBoxGapTime"] = m.chestExchangeBoxGapTime;
    out["isParseConfigFinish"] = m.isParseConfigFinish;
    out["KEY_TREASURE_BOX"] = m.KEY_TREASURE_BOX;
    out["CONFIG_FILE"] = m.CONFIG_FILE;
    out["isUseVideoNum"] = m.isUseVideoNum;
    out["exchangeNews"] = list(m.exchangeNews);
    out["BonusSpinDayTimes"] = m.BonusSpinDayTimes;
    return out.dump(2);
}

namespace {

// What the game makes of each section: its items and their fields, and, for a section that
// loads into the model but that no payout reads, why.
struct Section {
    const char* name;
    const char* item;                // nullptr: a single value
    std::vector<std::string> fields; // of an item (and, for "bonus", its own "dayTimes")
    // The words that follow the colon in the warning, as in "<stars> has no effect: no payout
    // reads the star table". Null means no such warning.
    const char* unread = nullptr;
};

// Built once on first use and never changed, so pointers handed out by sectionNamed() stay valid.
// A section or field missing from this table is reported as skipped, so the table has to follow
// what the model's parser accepts.
const std::vector<Section>& sections() {
    static const std::vector<Section> all = {
        {"whiteBag", nullptr, {}},
        {"chestBoxGapTime", nullptr, {}},
        {"exchangeBoxGapTime", nullptr, {}},
        {"daily", "day", {"dnum", "coin", "ppc"}},
        {"stars", "star", {"num", "min", "max"}, "no payout reads the star table"},
        {"reward", "good", {"num", "min", "max"}, "no payout reads the goods table"},
        {"treasureBox", "grade", {"num", "dollor"}},
        {"bonus", "cell", {"num", "type", "probability", "bvalue"}},
        {"exchange", "item", {"num", "dollor", "coin"}},
        {"ladderRule", "rule", {"curPpc", "outPpc", "video"},
         "a merge's cash follows the ladder of videos watched, not this table"},
    };
    return all;
}

// Compares the characters, case included, and returns null for an unknown name.
const Section* sectionNamed(std::string_view name) {
    for (const Section& s : sections())
        if (name == s.name) return &s;
    return nullptr;
}

// Comments and processing instructions are kept as nodes, so they count when errorOffset() looks
// for "child 2". Fragment parsing accepts a text with no root element, which is why findings()
// tests for the root separately.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_fragment;

// Line and column of a byte offset.
void place(const std::string& text, ptrdiff_t offset, ConfigFinding& f) {
    // A negative offset means the place is unknown: line and column stay as they were, and Line()
    // then prints none.
    if (offset < 0) return;
    f.line = 1;
    f.column = 1;
    for (ptrdiff_t i = 0; i < offset && i < ptrdiff_t(text.size()); ++i) {
        // UTF-8 continuation bytes have the top bits 10 and add no column: a two-byte letter moves
        // the column by one.
        if (text[size_t(i)] == '\n') ++f.line, f.column = 1;
        else if ((static_cast<unsigned char>(text[size_t(i)]) & 0xC0) != 0x80) ++f.column; // characters, not bytes
    }
}

// Where a node starts: an element at its "<" (the parser keeps the place of its name).
ptrdiff_t startOf(pugi::xml_node node) {
    // For a comment pugixml keeps the place of its text, so the result lies after the opening
    // "<!--".
    return node.type() == pugi::node_element ? node.offset_debug() - 1 : node.offset_debug();
}

// The node a load error names: "config/daily/day[3]/coin", "child 2" of a path, or a byte.
ptrdiff_t errorOffset(const pugi::xml_document& doc, bool parsed, const ConfigParseError& e) {
    const std::string& m = e.message;
    // Tested before anything that needs the tree, because a text that does not parse has none. The
    // 9 is the length of " at byte ".
    if (auto at = m.rfind(" at byte "); at != std::string::npos) return std::atol(m.c_str() + at + 9);
    // Without a tree or an element path there is nothing to walk, and -1 leaves the finding
    // without a place.
    if (!parsed || e.element.empty() || e.element[0] == '(') return -1;
    pugi::xml_node node = doc.document_element();
    std::string path = e.element;
    // An attribute is reported at the element that carries it.
    if (auto attr = path.find("/@"); attr != std::string::npos) path.erase(attr);
    // Starting at the first slash skips the root's own name. "config/daily/day[3]/coin" is walked
    // as daily, then the third day, then coin; a step without an index takes the first match. A
    // step that is not found empties `node`, which ends the loop and gives -1.
    size_t from = path.find('/');
    while (node && from != std::string::npos) {
        size_t to = path.find('/', from + 1);
        std::string step = path.substr(from + 1, to == std::string::npos ? std::string::npos : to - from - 1);
        int wanted = 1;
        if (auto b = step.find('['); b != std::string::npos) wanted = std::atoi(step.c_str() + b + 1), step.erase(b);
        pugi::xml_node found;
        int seen = 0;
        for (pugi::xml_node c : node.children(step.c_str()))
            if (++seen == wanted) {
                found = c;
                break;
            }
        node = found;
        from = to;
    }
    if (!node) return -1;
    if (auto child = m.find("(child "); child != std::string::npos) {
        // The 7 is the length of "(child ". Nodes of every kind are counted from 1, and a number
        // beyond the last child falls back to the start of the element itself.
        int wanted = std::atoi(m.c_str() + child + 7), seen = 0;
        for (pugi::xml_node c : node.children())
            if (++seen == wanted) return startOf(c);
    }
    return startOf(node);
}

// Holds references to the text and to the result list, so it must not outlive either; findings()
// uses it as a local.
struct Finder {
    const std::string& text;
    std::vector<ConfigFinding>& out;
    void warn(pugi::xml_node at, const std::string& kind, const std::string& words, const char* section) {
        ConfigFinding f;
        f.kind = kind;
        f.text = words;
        f.section = section ? section : "";
        place(text, startOf(at), f);
        out.push_back(f);
    }
};

// Text that does not start with a number converts to 0, and an absent child yields an empty
// string, so both count as zero just like "0.00".
bool isZero(const char* text) { return std::strtod(text, nullptr) == 0; }

// With `unreadOnly` set, only the "no-effect" warnings come out. Otherwise sections, items and
// fields are compared with the table, and then the prizes and days are checked.
void lookOver(pugi::xml_node root, Finder& find, bool unreadOnly) {
    std::map<int, pugi::xml_node> days;
    pugi::xml_node daily;
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        const Section* s = sectionNamed(child.name());
        if (!s) {
            if (!unreadOnly)
                find.warn(child, "unknown-section", "<" + std::string(child.name()) + "> is no section the game reads; it is skipped",
                          nullptr);
            continue;
        }
        // Comes before the test for items, so a section marked unread is reported in both modes;
        // in the full check its items are still looked over.
        if (s->unread) find.warn(child, "no-effect", "<" + std::string(s->name) + "> has no effect: " + s->unread, s->name);
        if (unreadOnly || !s->item) continue;
        if (std::string_view(s->name) == "daily") daily = child;
        for (pugi::xml_node item : child.children()) {
            if (item.type() != pugi::node_element) continue;
            const std::string itemName = item.name();
            // The bonus section may hold a dayTimes value next to its cells. It passes this test,
            // then is left out of the field and prize checks below.
            if (itemName != s->item && !(std::string_view(s->name) == "bonus" && itemName == "dayTimes")) {
                find.warn(item, "unknown-field", "<" + itemName + "> in <" + s->name + "> is skipped (its items are <" + s->item + ">)",
                          s->name);
                continue;
            }
            if (itemName != s->item) continue;
            for (pugi::xml_node field : item.children()) {
                if (field.type() != pugi::node_element) continue;
                if (std::find(s->fields.begin(), s->fields.end(), field.name()) == s->fields.end())
                    find.warn(field, "unknown-field",
                              "<" + std::string(field.name()) + "> is no field of <" + s->item + ">; it is skipped", s->name);
            }
            const std::string name = s->name;
            if (name == "daily") {
                const int num = item.child("dnum").text().as_int();
                pugi::xml_node coin = item.child("coin"), ppc = item.child("ppc");
                // When ppc is present it alone decides: coin 100 with ppc 0 is warned about, coin
                // 100 without ppc is not. A day with neither is warned about too.
                if ((!coin && !ppc) || (ppc && isZero(ppc.text().get())) || (!ppc && isZero(coin.text().get())))
                    find.warn(item, "zero-prize", "day " + std::to_string(num) + " pays nothing", s->name);
                // A missing dnum reads as 0 and so lands here as "day 0". This test is separate
                // from the prize test, so one item can get both warnings.
                if (num < 1 || num > 7)
                    find.warn(item, "extra-day", "day " + std::to_string(num) + " is never reached: the calendar has days 1 to 7",
                              s->name);
                else if (days.count(num))
                    find.warn(item, "extra-day", "day " + std::to_string(num) + " comes twice; only the first one pays", s->name);
                else days[num] = item;
            } else if (name == "treasureBox" && isZero(item.child("dollor").text().get())) {
                find.warn(item, "zero-prize", "grade " + std::string(item.child("num").text().get()) + " pays nothing", s->name);
            } else if (name == "bonus" && isZero(item.child("bvalue").text().get())) {
                find.warn(item, "zero-prize", "wheel cell " + std::string(item.child("num").text().get()) + " pays nothing", s->name);
            }
        }
    }
    // With no daily section there is no node to point at, and no missing day is reported. The
    // unread-only mode also ends here, since it never sets `daily`.
    if (!daily) return;
    std::string missing;
    int count = 0;
    for (int d = 1; d <= 7; ++d)
        if (!days.count(d)) missing += (count++ ? ", " : "") + std::to_string(d);
    if (count)
        find.warn(daily, "missing-day",
                  (count == 1 ? "day " + missing + " is missing: it pays" : "days " + missing + " are missing: they pay") +
                      " the built-in prize",
                  "daily");
}

// A null `model` skips the load and with it any error finding. When the model rejects a text that
// is still well-formed XML, the warnings are gathered as well.
std::vector<ConfigFinding> findings(const std::string& text, PpcProperties* model, bool unreadOnly) {
    std::vector<ConfigFinding> out;
    pugi::xml_document doc;
    // Naming the encoding keeps the parser from converting the text, so node offsets are byte
    // offsets into `text`, as place() expects.
    const bool parsed = bool(doc.load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_utf8));
    if (model) {
        if (auto e = model->parseConfigXml(text)) {
            ConfigFinding f;
            f.error = true;
            f.kind = "error";
            f.text = "parseConfigXml Err:" + e->what();
            place(text, errorOffset(doc, parsed, *e), f);
            out.push_back(f);
        }
    }
    if (parsed && doc.document_element()) {
        Finder find{text, out};
        lookOver(doc.document_element(), find, unreadOnly);
    }
    return out;
}

// A regular file only, and no more than a download may bring: a pipe or a device never hangs it.
std::optional<std::string> readFile(const std::string& path, std::string& why) {
    return engine::ReadBoundedFile(path, WWWDownloadItem::kMaxBytes, why);
}

} // namespace

// Gives for example "a.xml:4:7: warning (zero-prize): day 2 pays nothing". An error carries no
// kind, and a finding without a line goes straight from the file name to the message.
std::string ConfigFinding::Line(const std::string& file) const {
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line) + ":" + std::to_string(column);
    return s + (error ? ": " : ": warning (" + kind + "): ") + text;
}

// Loads the document into the caller's model as a side effect, which RunConfigCheck relies on to
// print it.
std::vector<ConfigFinding> CheckConfigDocument(const std::string& text, PpcProperties& model) {
    return findings(text, &model, false);
}

// Text that is not well-formed gives an empty list here, not an error.
std::vector<ConfigFinding> UnreadSections(const std::string& text) { return findings(text, nullptr, true); }

// No value means the file could not be read, with the reason in `error`; an empty list means it
// was read and nothing was found. The model serves the check alone and is dropped.
std::optional<std::vector<ConfigFinding>> CheckConfigFile(const std::string& path, std::string& error) {
    std::string why;
    auto text = readFile(path, why);
    if (!text) {
        error = path + ": " + why;
        return std::nullopt;
    }
    PpcProperties model;
    return CheckConfigDocument(*text, model);
}

int RunConfigCheck(const std::string& path, std::ostream& out, std::ostream& err) {
    PpcProperties model;
    std::vector<ConfigFinding> found;
    std::string why;
    auto text = readFile(path, why);
    // A read failure becomes an ordinary error finding, so it is printed and counted like the
    // others. Line and column 0 keep a place out of its message, and the JSON then shows the model
    // without any file loaded into it.
    if (!text) found.push_back({true, 0, 0, "error", "parseConfigXml Err:" + why, ""});
    else found = CheckConfigDocument(*text, model);
    model.isParseConfigFinish = true; // the game's load ends the same way, clean or not
    // The JSON goes to `out` and the findings to `err`, so the JSON can be piped on without
    // messages mixed in.
    out << ConfigModelJson(model) << std::endl;
    bool failed = false;
    for (const ConfigFinding& f : found) {
        err << "hexmerge: " << f.Line(path) << "\n";
        failed |= f.error;
    }
    return failed ? 1 : 0;
}

// Writes the built-in config text to `path`. Returns 0 on success, or 1 with the reason on `err`.
int ExportConfig(const std::string& path, std::ostream& err) {
    std::string error;
    if (!engine::WriteRegularFile(path, Config::XML, error)) {
        err << "hexmerge: " << error << "\n";
        return 1;
    }
    return 0;
}
