/*
 * Loads a reward configuration document as the game does and reports, with line and column, its
 * load error and the values that load but look mistaken. The shared core, findings(), parses the
 * text into its own pugixml tree, has PpcProperties parse the same text when a model is given,
 * then runs lookOver for fixed rules and noEffect for trial edits. Both append to one vector
 * through Finder, so the order is error, rule warnings, no-effect warnings. RunConfigCheck adds
 * the model as JSON and an exit status; ExportConfig writes the built-in document.
 */
#include "configcheck/ConfigCheck.h"

#include "Ppc/file/Config.h"
#include "Ppc/file/PpcProperties.h"
#include "Ppc/download/WWWDownloadItem.h"
#include "engine/BoundedFile.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "configcheck/ConfigReads.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>

#include <fstream>
#include <ostream>

using nlohmann::ordered_json;

namespace {

// Floats as the game prints them (6.6, not 6.599999904632568).
ordered_json number(float value) { return std::stod(engine::Format::Shortest(value)); }

// An absent text becomes JSON null, which keeps it apart from an empty string.
ordered_json optionalText(const std::optional<std::string>& text) { return text ? ordered_json(*text) : ordered_json(); }

// The toJson overloads build an object from name and value pairs, and ordered_json keeps the pairs
// in the order written. list() picks the overload by record type, so a new record type needs its
// own overload before it can be listed.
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
    // Starts as an array, because a default ordered_json is null and an empty vector would then
    // print as null, not [].
    ordered_json out = ordered_json::array();
    for (const T& r : records) out.push_back(toJson(r));
    return out;
}

} // namespace

// Members come out in the order they are assigned here, since ordered_json does not sort its keys;
// moving a line changes the printed output. The text is indented by two spaces.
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

// What the game makes of each section: its items and their fields, and whether a second one
// replaces the first (the others add to it, or are a single value the later one sets).
struct Section {
    const char* name;
    const char* item;                // nullptr: a single value
    std::vector<std::string> fields; // of an item (and, for "bonus", its own "dayTimes")
    // Consulted only for sections with items; the checks look at item first, so the value is moot
    // for a single-value section.
    bool replaces = true;
};

// The table is built once, on first use, and lives until the program ends, so the pointers
// sectionNamed hands out stay valid. The "dayTimes" of "bonus" is not listed as a field, because
// it sits beside the cells; lookOver and noEffect handle it by name.
const std::vector<Section>& sections() {
    static const std::vector<Section> all = {
        {"whiteBag", nullptr, {}},
        {"chestBoxGapTime", nullptr, {}},
        {"exchangeBoxGapTime", nullptr, {}},
        {"daily", "day", {"dnum", "coin", "ppc"}},
        {"stars", "star", {"num", "min", "max"}},
        {"reward", "good", {"num", "min", "max"}, false},
        {"treasureBox", "grade", {"num", "dollor"}},
        {"bonus", "cell", {"num", "type", "probability", "bvalue"}},
        {"exchange", "item", {"num", "dollor", "coin"}},
        {"ladderRule", "rule", {"curPpc", "outPpc", "video"}},
    };
    return all;
}

// Matches the exact name, case included; nullptr means the section is unknown.
const Section* sectionNamed(std::string_view name) {
    for (const Section& s : sections())
        if (name == s.name) return &s;
    return nullptr;
}

// Comments and processing instructions stay in the tree as nodes, so errorOffset counts them when
// it looks for "child N", and the other loops must skip whatever is not an element. Fragment
// parsing accepts a text without a root element, which is why findings() tests document_element()
// as well as the parse result.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_fragment;

// Line and column of a byte offset.
void place(const std::string& text, ptrdiff_t offset, ConfigFinding& f) {
    // A negative offset means the place is unknown: line and column stay 0, and Line() then leaves
    // them out.
    if (offset < 0) return;
    f.line = 1;
    f.column = 1;
    for (ptrdiff_t i = 0; i < offset && i < ptrdiff_t(text.size()); ++i) {
        if (text[size_t(i)] == '\n') ++f.line, f.column = 1;
        else if ((static_cast<unsigned char>(text[size_t(i)]) & 0xC0) != 0x80) ++f.column; // characters, not bytes
    }
}

// Where a node starts: an element at its "<" (the parser keeps the place of its name).
ptrdiff_t startOf(pugi::xml_node node) {
    // With "<day>" at byte 40 the name is at 41, so this returns 40. pugixml answers -1 for an
    // unknown place; minus one it is still negative, so place() treats it as unknown.
    return node.type() == pugi::node_element ? node.offset_debug() - 1 : node.offset_debug();
}

// The node a load error names: "config/daily/day[3]/coin", "child 2" of a path, or a byte.
ptrdiff_t errorOffset(const pugi::xml_document& doc, bool parsed, const ConfigParseError& e) {
    const std::string& m = e.message;
    // Tried first, because a byte offset needs no tree and so works even when the document did not
    // parse. The 9 is the length of " at byte ".
    if (auto at = m.rfind(" at byte "); at != std::string::npos) return std::atol(m.c_str() + at + 9);
    // The remaining forms need a parsed tree and a real path; an element text opening with "(" is
    // not taken as a path.
    if (!parsed || e.element.empty() || e.element[0] == '(') return -1;
    pugi::xml_node node = doc.document_element();
    std::string path = e.element;
    if (auto attr = path.find("/@"); attr != std::string::npos) path.erase(attr);
    // The first step of the path is skipped, since the walk already starts at the root element.
    // For "config/daily/day[3]/coin" the steps are the first "daily", the third "day" within it,
    // then its first "coin".
    size_t from = path.find('/');
    while (node && from != std::string::npos) {
        size_t to = path.find('/', from + 1);
        std::string step = path.substr(from + 1, to == std::string::npos ? std::string::npos : to - from - 1);
        int wanted = 1;
        // The index counts from 1 among siblings of the same name, and a step without brackets
        // means the first. The number is read before erase() cuts the brackets off the name.
        if (auto b = step.find('['); b != std::string::npos) wanted = std::atoi(step.c_str() + b + 1), step.erase(b);
        pugi::xml_node found;
        int seen = 0;
        for (pugi::xml_node c : node.children(step.c_str()))
            if (++seen == wanted) {
                found = c;
                break;
            }
        // A step that matches nothing leaves node null, which ends the loop and yields -1 below.
        node = found;
        from = to;
    }
    if (!node) return -1;
    // "(child 2" narrows the place to the second child node of whatever kind, unlike the path
    // steps, which count by name. With fewer children than that, the place falls back to the node
    // itself.
    if (auto child = m.find("(child "); child != std::string::npos) {
        int wanted = std::atoi(m.c_str() + child + 7), seen = 0;
        for (pugi::xml_node c : node.children())
            if (++seen == wanted) return startOf(c);
    }
    return startOf(node);
}

// Carries the document text and the result vector by reference, so both must outlive it. Each
// warning is appended at once with its place worked out from the node's offset in that text, so
// the text must be the very one the tree was parsed from.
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

// A number's value; none for a text that is no number (the load says so, not a zero prize).
std::optional<double> numberIn(const char* text) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // Nothing was consumed: the text is empty, blank or starts with something else. Below,
    // trailing white space is allowed but other leftovers are not, so "12 " gives 12 and "12x"
    // gives none.
    if (end == text) return std::nullopt;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    return *end ? std::nullopt : std::optional<double>(v);
}
// An empty optional never equals 0.0, so a missing or unreadable text does not count as zero;
// isNegative likewise answers false for it.
bool isZero(const char* text) { return numberIn(text) == 0.0; }
bool isNegative(const char* text) { auto v = numberIn(text); return v && *v < 0; }

// The text a field gets to try whether it feeds anything: another valid value of its kind.
std::optional<std::string> otherValue(const std::string& field, const char* text) {
    // Ranges move both bounds by one: "10~20" becomes "11~21", and "50~" becomes "51~" with its
    // open end kept. Switches flip between their two values. Other numbers grow by one: "30"
    // becomes "31" and "0.5" becomes "1.5". A text that is no number gives nullopt, which noEffect
    // takes as not tried.
    std::string t = text;
    if (field == "curPpc" || field == "outPpc") {
        auto tilde = t.find('~');
        auto lo = numberIn(t.substr(0, tilde).c_str());
        if (!lo) return std::nullopt;
        std::string hi = tilde == std::string::npos ? "" : t.substr(tilde + 1);
        auto h = numberIn(hi.c_str());
        return engine::Format::Shortest(float(*lo + 1)) + "~" + (h ? engine::Format::Shortest(float(*h + 1)) : hi);
    }
    auto v = numberIn(text);
    if (!v) return std::nullopt;
    if (field == "type") return std::string(*v == 1 ? "2" : "1");
    if (field == "whiteBag") return std::string(*v == 1 ? "0" : "1");
    // A whole number stays written as one, so an integer field is not handed a fraction.
    if (t.find('.') == std::string::npos && t.find('e') == std::string::npos) return std::to_string(long(*v) + 1);
    return engine::Format::Shortest(float(*v + 1));
}

int lineOf(const std::string& text, pugi::xml_node node) {
    ConfigFinding f;
    place(text, startOf(node), f);
    return f.line;
}

// Walks the sections once in document order and reports on each as it is met. Only the calendar
// needs a look after the loop, because its missing days are known once the last <daily> has been
// read.
void lookOver(pugi::xml_node root, Finder& find) {
    std::map<int, pugi::xml_node> days;
    std::map<std::string, pugi::xml_node> seen; // the section met first
    pugi::xml_node daily;
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        const Section* s = sectionNamed(child.name());
        if (!s) {
            find.warn(child, "unknown-section", "<" + std::string(child.name()) + "> is no section the game reads; it is skipped",
                      nullptr);
            continue;
        }
        const std::string name = s->name;
        // Only the first section of a name is remembered, so a third one is also compared with the
        // first. The order of the cases matters: single values first, then sections that add up,
        // then a <bonus> holding only dayTimes, which leaves the earlier cells in place, and last
        // plain replacement.
        if (auto first = seen.find(name); first != seen.end()) {
            const std::string earlier = "the one at line " + std::to_string(lineOf(find.text, first->second));
            std::string words;
            if (!s->item) words = "this value wins over " + earlier;
            else if (!s->replaces) words = "its items are added to those of " + earlier;
            else if (name == "bonus" && !child.child("cell")) words = "it has no cells, so the cells of " + earlier + " stay";
            else words = "it replaces " + earlier + ", which pays nothing";
            find.warn(child, "repeated-section", "<" + name + "> comes again: " + words, s->name);
        } else {
            seen[name] = child;
        }
        // Must come before the jump below, which ends the work on single-value sections.
        if ((name == "chestBoxGapTime" || name == "exchangeBoxGapTime") && isNegative(child.text().get()))
            find.warn(child, "negative-value", "<" + name + "> is negative: the countdown would be over before it starts", s->name);
        if (!s->item) continue;
        if (name == "daily") {
            daily = child;
            days.clear(); // a later calendar replaces the earlier one
        }
        if (name == "bonus" && !child.child("cell") && !child.child("dayTimes"))
            find.warn(child, "empty-wheel", "<bonus> has no cells: the wheel keeps the cells it had", s->name);
        for (pugi::xml_node item : child.children()) {
            if (item.type() != pugi::node_element) continue;
            const std::string itemName = item.name();
            if (itemName != s->item && !(std::string_view(s->name) == "bonus" && itemName == "dayTimes")) {
                find.warn(item, "unknown-field", "<" + itemName + "> in <" + s->name + "> is skipped (its items are <" + s->item + ">)",
                          s->name);
                continue;
            }
            // A dayTimes gets past the name check but holds a plain value, so it has no fields to
            // check.
            if (itemName != s->item) continue;
            for (pugi::xml_node field : item.children()) {
                if (field.type() != pugi::node_element) continue;
                if (std::find(s->fields.begin(), s->fields.end(), field.name()) == s->fields.end())
                    find.warn(field, "unknown-field",
                              "<" + std::string(field.name()) + "> is no field of <" + s->item + ">; it is skipped", s->name);
            }
            if (name == "daily") {
                // A missing or unreadable dnum reads as 0 and is then reported as an extra day.
                const int num = item.child("dnum").text().as_int();
                pugi::xml_node coin = item.child("coin"), ppc = item.child("ppc");
                // When ppc is present it alone decides, whatever coin says: coin 500 with ppc 0 is
                // reported, coin 0 with ppc 2 is not. Without ppc the coin decides, and a day with
                // neither pays nothing.
                if ((!coin && !ppc) || (ppc && isZero(ppc.text().get())) || (!ppc && isZero(coin.text().get())))
                    find.warn(item, "zero-prize", "day " + std::to_string(num) + " pays nothing", s->name);
                if (num < 1 || num > 7)
                    find.warn(item, "extra-day", "day " + std::to_string(num) + " is never reached: the calendar has days 1 to 7",
                              s->name);
                else if (days.count(num))
                    find.warn(item, "extra-day", "day " + std::to_string(num) + " comes twice; only the first one pays", s->name);
                else days[num] = item;
            } else if (name == "treasureBox") {
                const std::string grade = item.child("num").text().get();
                if (isZero(item.child("dollor").text().get())) find.warn(item, "zero-prize", "grade " + grade + " pays nothing", s->name);
                if (isNegative(grade.c_str()))
                    find.warn(item, "negative-value", "grade " + grade + " is negative: no stage asks for it", s->name);
            } else if (name == "bonus") {
                const std::string cell = item.child("num").text().get();
                if (isZero(item.child("bvalue").text().get())) find.warn(item, "zero-prize", "wheel cell " + cell + " pays nothing", s->name);
                // A missing or unreadable probability gives no number and passes without this
                // warning.
                if (auto p = numberIn(item.child("probability").text().get()); p && *p <= 0)
                    find.warn(item, "zero-probability", "wheel cell " + cell + " has a probability of " + item.child("probability").text().get() +
                              " (the wheel does not draw by it: the cell that stops on top wins)", s->name);
                // The wheel pays coins at its 1st, 4th and 7th place and cash elsewhere, whatever the type says.
                auto num = numberIn(cell.c_str());
                auto type = numberIn(item.child("type").text().get());
                if (num && type) {
                    // Cell 4 with type 2 and bvalue 50 is reported as typed cash but paying "50
                    // coins"; cell 2 with type 1 and bvalue 5 as typed coins but paying "$5". Cell
                    // 4 with type 1 agrees and stays quiet.
                    const bool coinPlace = *num == 1 || *num == 4 || *num == 7, coinType = *type == 1;
                    if (coinPlace != coinType)
                        find.warn(item, "cell-type", "wheel cell " + cell + " is typed " + (coinType ? "coins" : "cash") +
                                  ", but the wheel pays its place in " + (coinPlace ? "coins" : "cash") + ": " +
                                  (coinPlace ? std::string(item.child("bvalue").text().get()) + " coins"
                                             : "$" + std::string(item.child("bvalue").text().get())),
                                  s->name);
                }
            } else if (name == "exchange") {
                // Each price is looked at only when present, so a card that leaves one out is not
                // reported for it.
                for (const char* price : {"coin", "dollor"})
                    if (item.child(price) && isZero(item.child(price).text().get()))
                        find.warn(item, "zero-price", "gift card " + std::string(item.child("num").text().get()) + " has a " + price +
                                  " price of 0 (the game asks 295500 coins and shows $100 whatever it says)", s->name);
            }
        }
    }
    // A document without a calendar has no missing days to report.
    if (!daily) return;
    std::string missing;
    int count = 0;
    // days holds the accepted days of the last calendar only. With 1, 2, 3, 5 and 6 present,
    // missing becomes "4, 7" and count 2, which selects the plural wording.
    for (int d = 1; d <= 7; ++d)
        if (!days.count(d)) missing += (count++ ? ", " : "") + std::to_string(d);
    if (count)
        find.warn(daily, "missing-day",
                  (count == 1 ? "day " + missing + " is missing: it pays" : "days " + missing + " are missing: they pay") +
                      " the built-in prize",
                  "daily");
}

// Every value of the document tried with another: a field that moves none of the game's reads
// (GameReads) feeds nothing in play, whatever it holds.
void noEffect(pugi::xml_document& doc, Finder& find) {
    // Writes the tree back to text and loads it into a fresh model, so nothing carries over from
    // one trial to the next. It gives nullopt when the load reports an error. Every trial repeats
    // this for the whole document, so the cost grows with both its size and its number of values.
    auto readsOf = [](pugi::xml_document& d) -> std::optional<std::map<std::string, std::string>> {
        std::ostringstream text;
        d.save(text, "", pugi::format_raw, pugi::encoding_utf8);
        PpcProperties m;
        engine::Log::SetStderr(false);
        if (m.parseConfigXml(text.str())) return std::nullopt;
        return GameReads(m);
    };
    const auto base = readsOf(doc);
    if (!base) return; // the error says what matters
    // Three answers: true when some read changed, false when none did, nullopt when there was no
    // other value to try. Callers must keep false and nullopt apart, since an untried value is no
    // evidence.
    auto feeds = [&](pugi::xml_node field, const std::string& name) -> std::optional<bool> {
        // A copy, because set() overwrites the text that get() points to. It is put back right
        // after the reads, so that each trial differs from the base in one value only.
        const std::string was = field.text().get();
        auto other = otherValue(name, was.c_str());
        if (!other) return std::nullopt;
        field.text().set(other->c_str());
        auto reads = readsOf(doc);
        field.text().set(was.c_str());
        return reads && *reads != *base;
    };
    for (pugi::xml_node child : doc.document_element().children()) {
        const Section* s = child.type() == pugi::node_element ? sectionNamed(child.name()) : nullptr;
        if (!s) continue;
        if (!s->item) {
            // Comparing with false leaves out nullopt, so a value that could not be tried is not
            // reported.
            if (feeds(child, s->name) == false)
                find.warn(child, "no-effect", "<" + std::string(s->name) + "> has no effect: no read of the game changes with it", s->name);
            continue;
        }
        // One entry per field name for the whole section: the place of its first appearance, and
        // whether it fed a read in at least one item.
        struct Field {
            pugi::xml_node first;
            bool fed = false;
        };
        std::map<std::string, Field> fields;
        // The map sorts by name; this list keeps the order of the document for the warnings.
        std::vector<std::string> order;
        std::vector<pugi::xml_node> deadItems; // said only when the section as a whole is not
        bool any = false, tried = false;
        for (pugi::xml_node item : child.children()) {
            if (item.type() != pugi::node_element) continue;
            const bool own = std::string_view(item.name()) == "dayTimes"; // the section's own value
            if (!own && std::string_view(item.name()) != s->item) continue;
            bool itemFed = false, itemTried = false;
            auto tryField = [&](pugi::xml_node field, const std::string& name) {
                auto fed = feeds(field, name);
                if (!fed) return;
                tried = itemTried = true;
                // try_emplace leaves an existing entry alone, so first stays at the earliest item
                // while the results of later items are added to fed.
                auto [it, fresh] = fields.try_emplace(name, Field{field});
                if (fresh) order.push_back(name);
                it->second.fed |= *fed;
                itemFed |= *fed;
            };
            if (own) tryField(item, "dayTimes");
            else
                for (pugi::xml_node field : item.children())
                    if (field.type() == pugi::node_element &&
                        std::find(s->fields.begin(), s->fields.end(), field.name()) != s->fields.end())
                        tryField(field, field.name());
            any |= itemFed;
            // An item counts as dead only when at least one of its values was tried and none
            // changed a read. The section's own dayTimes is left out here and can still be
            // reported as a field.
            if (itemTried && !itemFed && !own) deadItems.push_back(item);
        }
        // One warning for the whole section takes the place of those for its items and fields,
        // which would repeat it many times.
        if (tried && !any) {
            find.warn(child, "no-effect", "<" + std::string(s->name) + "> has no effect: no read of the game changes with any of its values", s->name);
            continue;
        }
        for (pugi::xml_node item : deadItems)
            find.warn(item, "no-effect", "this <" + std::string(s->item) + "> of <" + s->name + "> has no effect: no read of the game changes with its values",
                      s->name);
        // A field is reported only if it fed nothing in all the items tried: if coin changes a
        // read in one item out of ten, coin is not reported.
        for (const std::string& name : order)
            if (!fields[name].fed) {
                find.warn(fields[name].first, "no-effect", "<" + name + "> of <" + s->name + "> feeds nothing: no read of the game changes with it", s->name);
                // warn() takes no field name, so it is set on the finding just appended; nothing
                // may be added in between.
                find.out.back().field = name;
            }
    }
}

// A null model skips the load and its error, and unreadOnly skips lookOver. A document that parses
// as XML but fails the game's load still gets its error and the rule warnings; noEffect then
// stops, having no base to compare with.
std::vector<ConfigFinding> findings(const std::string& text, PpcProperties* model, bool unreadOnly) {
    std::vector<ConfigFinding> out;
    pugi::xml_document doc;
    // load_buffer parses a copy, so text stays unchanged and the offsets of the tree still point
    // into it.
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
        if (!unreadOnly) lookOver(doc.document_element(), find);
        noEffect(doc, find);
    }
    if (unreadOnly)
        out.erase(std::remove_if(out.begin(), out.end(), [](const ConfigFinding& f) { return f.kind != "no-effect"; }), out.end());
    return out;
}

// A regular file only, and no more than a download may bring: a pipe or a device never hangs it.
std::optional<std::string> readFile(const std::string& path, std::string& why) {
    return engine::ReadBoundedFile(path, WWWDownloadItem::kMaxBytes, why);
}

} // namespace

// An error prints its text straight after the place; a warning puts its kind in front, so output
// can be filtered by it.
std::string ConfigFinding::Line(const std::string& file) const {
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line) + ":" + std::to_string(column);
    return s + (error ? ": " : ": warning (" + kind + "): ") + text;
}

// model is filled by this call. The trial loads of noEffect use models of their own, so it holds
// what the document itself gave.
std::vector<ConfigFinding> CheckConfigDocument(const std::string& text, PpcProperties& model) {
    return findings(text, &model, false);
}

// The model is dropped on return; only the findings matter here.
std::vector<ConfigFinding> CheckConfigText(const std::string& text) {
    PpcProperties model;
    return CheckConfigDocument(text, model);
}

std::vector<ConfigFinding> UnreadSections(const std::string& text) { return findings(text, nullptr, true); }

// nullopt is kept for a file that cannot be read. A file that reads but does not load returns a
// list with an error finding in it.
std::optional<std::vector<ConfigFinding>> CheckConfigFile(const std::string& path, std::string& error) {
    std::string why;
    auto text = readFile(path, why);
    if (!text) {
        error = path + ": " + why;
        return std::nullopt;
    }
    return CheckConfigText(*text);
}

// The JSON goes to out in every case, so a caller gets a model even when the file is unreadable;
// it is then the default model, with one error finding and status 1. With strict a single warning
// also gives 1.
int RunConfigCheck(const std::string& path, std::ostream& out, std::ostream& err, bool strict) {
    PpcProperties model;
    std::vector<ConfigFinding> found;
    std::string why;
    auto text = readFile(path, why);
    // The values follow the member order of ConfigFinding: error, line, column, kind, text,
    // section, field. Line and column are 0, so only the path is printed before the message.
    if (!text) found.push_back({true, 0, 0, "error", "parseConfigXml Err:" + why, "", ""});
    else found = CheckConfigDocument(*text, model);
    model.isParseConfigFinish = true; // the game's load ends the same way, clean or not
    out << ConfigModelJson(model) << std::endl;
    bool failed = false;
    for (const ConfigFinding& f : found) {
        err << "hexmerge: " << f.Line(path) << "\n";
        failed |= f.error || strict;
    }
    return failed ? 1 : 0;
}

// Gives 1 and a message on err when the file cannot be written, otherwise 0.
int ExportConfig(const std::string& path, std::ostream& err) {
    std::string error;
    if (!engine::WriteRegularFile(path, Config::XML, error)) {
        err << "hexmerge: " << error << "\n";
        return 1;
    }
    return 0;
}
