/*
 * Reads a reward document and fills a PpcProperties from it. Apply first checks what the XML
 * parser lets through (encoding, references, repeated attributes, text outside the root), then
 * reports the version and hands each child of the root to applyChild, which picks the function for
 * its section. The helpers report a bad value by throwing Fault with the path of the element;
 * Apply turns that into the returned error. Values go straight into the model, so sections before
 * a fault stay applied, and a caller that needs all or nothing must use a scratch model.
 */
#include "Ppc/file/ConfigXmlReader.h"

#include "Ppc/file/PpcProperties.h"

#include "engine/Format.h"
#include "engine/Log.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// Not derived from std::exception, so it needs the handler of its own in Apply, which keeps the
// element path.
struct Fault {
    ConfigParseError error;
};

[[noreturn]] void fault(std::string message, std::string element) { throw Fault{{std::move(message), std::move(element)}}; }

std::string_view trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    // Text of white space alone gives an empty view, which the number parsers refuse.
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Decimal digits with an optional sign, white space around them allowed.
int parseInt(const std::string& text, const std::string& where) {
    std::string_view t = trim(text);
    // One sign only: "+-42" is no number.
    if (t.size() > 1 && t[0] == '+' && t[1] != '-') t.remove_prefix(1);
    int value = 0;
    // from_chars takes neither leading white space nor a plus sign, hence the trimming above. It
    // stops at the first foreign character, so "12x" is caught by comparing the end, and a number
    // too large for int by the error code.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        fault("\"" + text + "\" is not a whole number", where);
    return value;
}

// A decimal with "." as separator, whatever the process locale is.
float parseDecimal(const std::string& text, const std::string& where) {
    std::string_view t = trim(text);
    if (t.size() > 1 && t[0] == '+' && t[1] != '-') t.remove_prefix(1);
    float value = 0;
    // The general format also takes an exponent, so "1e3" is 1000. It reads "inf" and "nan" as
    // well, which is why the result must be finite.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
        fault("\"" + text + "\" is not a decimal number", where);
    return value;
}

// A prize the game pays: finite, not below 0 and within what one payout can be. A larger one
// would be paid as it stands and swallow every later cent of the balance in rounding.
constexpr float kLargestDollars = 10000;
// Below 16777216, the point up to which a float holds each whole number exactly, so parseCoins can
// go through float without changing an accepted amount.
constexpr float kLargestCoins = 10000000;

// The range is tested as a negated "inside", so a NaN, for which both comparisons are false, is
// refused too.
float checkPrize(float value, float largest, const char* unit, const std::string& where) {
    if (!(value >= 0 && value <= largest))
        fault(engine::Format::Shortest(value) + " is not a prize of 0 to " + engine::Format::Shortest(largest) + " " +
                  unit,
              where);
    return value;
}
float parseDollars(const std::string& text, const std::string& where) {
    return checkPrize(parseDecimal(text, where), kLargestDollars, "dollars", where);
}
int parseCoins(const std::string& text, const std::string& where) {
    // The limit is checked before the conversion back, so the float always fits an int.
    return int(checkPrize(float(parseInt(text, where)), kLargestCoins, "coins", where));
}

// All text below the node, read as a whole; comments inside a value do not count.
// Walked without recursion: a cached document may nest elements as deep as it likes.
std::string innerText(pugi::xml_node node) {
    // Goes down to a first child where there is one, otherwise to the next sibling, climbing when
    // a level is used up. For "<a>1<b>2</b>3</a>" the result is "123".
    std::string text;
    pugi::xml_node at = node.first_child();
    while (at) {
        if (at.type() == pugi::node_pcdata || at.type() == pugi::node_cdata) text += at.value();
        if (at.type() == pugi::node_element && at.first_child()) {
            at = at.first_child();
            continue;
        }
        while (at && !at.next_sibling() && at != node) at = at.parent();
        // Back at the starting node the walk is over; going on to its sibling would collect text
        // from outside it.
        if (!at || at == node) break;
        at = at.next_sibling();
    }
    return text;
}

// Returns false with bad set to the first byte of the faulty sequence; bad is not touched when the
// text is valid.
bool validUtf8(std::string_view s, size_t& bad) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length of the sequence. 0 marks a byte that
        // cannot start one, such as a stray continuation byte.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        if (n == 0 || i + n > s.size()) return bad = i, false;
        // Keeps the payload bits of the lead byte; each continuation byte adds six. The bytes E2
        // 82 AC give 2, then 0x82, then 0x20AC.
        uint32_t cp = n == 1 ? c : n == 2 ? c & 0x1f : n == 3 ? c & 0x0f : c & 0x07;
        for (size_t k = 1; k < n; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d >> 6) != 0x2) return bad = i, false;
            cp = (cp << 6) | (d & 0x3f);
        }
        // A character written with more bytes than it needs is refused: C0 80 decodes to 0, which
        // fits in one byte.
        bool overlong = (n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
        // Values above the Unicode range and the surrogate halves are no characters, even when
        // their bytes are well formed.
        if (overlong || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return bad = i, false;
        i += n;
    }
    return true;
}

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':'; }

// The XML parser lets a bare "&" through as text; the document is malformed all the same.
void requireReferences(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        // Comments, CDATA and processing instructions may hold any "&".
        for (auto [open, close] : {std::pair<std::string_view, std::string_view>{"<!--", "-->"},
                                   {"<![CDATA[", "]]>"},
                                   {"<?", "?>"}}) {
            if (s.substr(i, open.size()) == open) {
                size_t end = s.find(close, i + open.size());
                // Moves to the last character of the closing mark, so the loop continues right
                // behind it: in "<!-- & -->" from 0 to 9. Without a closing mark the rest of the
                // text is skipped, and the XML parser has to report it.
                i = end == std::string_view::npos ? s.size() : end + close.size() - 1;
                break;
            }
        }
        if (i >= s.size() || s[i] != '&') continue;
        // Without a semicolon the reference is empty and fails. In "a & b; c" it is " b", which is
        // no known name and fails too.
        size_t semi = s.find(';', i);
        std::string_view ref = semi == std::string_view::npos ? std::string_view{} : s.substr(i + 1, semi - i - 1);
        bool ok = ref == "lt" || ref == "gt" || ref == "amp" || ref == "quot" || ref == "apos";
        if (!ok && ref.size() > 1 && ref[0] == '#') {
            // Only a small x marks hexadecimal digits. "&#x41;" leaves "41" to check, while "&#x;"
            // leaves nothing and is refused.
            bool hex = ref[1] == 'x';
            std::string_view digits = ref.substr(hex ? 2 : 1);
            ok = !digits.empty() && std::all_of(digits.begin(), digits.end(), [hex](char c) {
                return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : std::isdigit(static_cast<unsigned char>(c)) != 0;
            });
        }
        if (!ok) {
            // At most 12 name characters go into the message, so a long run of text does not fill
            // the log.
            size_t shown = 0;
            while (i + 1 + shown < s.size() && shown < 12 && isNameChar(s[i + 1 + shown])) ++shown;
            fault("malformed XML: \"&" + std::string(s.substr(i + 1, shown)) + "\" is not a reference (a bare & must be &amp;) at byte " +
                      std::to_string(i),
                  "(document)");
        }
    }
}

// Every element of the document, without recursion: no attribute name may come twice.
void requireUniqueAttributes(pugi::xml_node root) {
    // A null root skips the loop; Apply then refuses the document by its root name.
    pugi::xml_node at = root;
    while (at) {
        for (pugi::xml_attribute a = at.first_attribute(); a; a = a.next_attribute())
            for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute())
                if (std::string_view(a.name()) == b.name())
                    fault("malformed XML: the attribute \"" + std::string(a.name()) + "\" comes twice on <" + at.name() + ">",
                          "(document)");
        pugi::xml_node next = at.first_child();
        // A node without children climbs until an ancestor has a next sibling. Climbing stops at
        // the root, so nothing beside it is visited.
        if (!next) {
            while (at && at != root && !at.next_sibling()) at = at.parent();
            if (!at || at == root) break;
            next = at.next_sibling();
        }
        at = next;
    }
}

// Gives the wording for the message of requireElement, which calls it only for nodes that are not
// elements.
std::string describe(pugi::xml_node node) {
    switch (node.type()) {
    case pugi::node_comment: return "a comment";
    case pugi::node_pcdata: return "the text \"" + std::string(trim(node.value())) + "\"";
    case pugi::node_cdata: return "a CDATA section";
    case pugi::node_pi: return "a processing instruction";
    default: return "a node that is not an element";
    }
}

// Root, sections and items hold elements only.
void requireElement(pugi::xml_node node, const std::string& parentPath, int position) {
    // position counts from 1 and includes children of each kind, so it can be followed in the
    // document by hand.
    if (node.type() == pugi::node_element) return;
    fault(describe(node) + " where only elements may stand (child " + std::to_string(position) + ")", parentPath);
}

// Walks an item's field elements, calling `field(name, text, path)` for each.
template <typename F>
void forEachField(pugi::xml_node item, const std::string& itemPath, F field) {
    int position = 0;
    for (pugi::xml_node child : item.children()) {
        // A comment directly inside an item is refused here, while one inside a field's value is
        // passed over by innerText.
        requireElement(child, itemPath, ++position);
        field(std::string_view(child.name()), innerText(child), itemPath + "/" + child.name());
    }
}

// Walks a section's items named `itemName`, calling `apply(item, path)`; other elements are skipped.
template <typename F>
void forEachItem(pugi::xml_node section, const std::string& sectionPath, const char* itemName, F apply) {
    // Two counters: position counts each child for the error message, count only the matching
    // items for the path. In a section holding one other element and two goods, the second good is
    // child 3 but "good[2]".
    int position = 0, count = 0;
    for (pugi::xml_node child : section.children()) {
        requireElement(child, sectionPath, ++position);
        if (std::string_view(child.name()) != itemName) continue;
        apply(child, sectionPath + "/" + itemName + "[" + std::to_string(++count) + "]");
    }
}

// "a~b": lower bound a (required), upper bound b when given and not empty, else `openUpper`.
void parseRange(const std::string& text, const std::string& where, float openUpper, float& lower, float& upper) {
    auto parts = PpcProperties::splitRulePpc(text);
    // An empty first part goes to parseDecimal and faults there, which is what makes the lower
    // bound required.
    lower = parseDecimal(parts[0], where);
    upper = parts.size() > 1 && !parts[1].empty() ? parseDecimal(parts[1], where) : openUpper;
}

void applyReward(pugi::xml_node section, const std::string& path, PpcProperties& m) {
    forEachItem(section, path, "good", [&](pugi::xml_node item, const std::string& itemPath) {
        // Fields the item does not name keep the defaults of RewardGood, and unknown field names
        // are passed over. The other sections treat their items the same way.
        RewardGood good;
        forEachField(item, itemPath, [&](std::string_view name, const std::string& text, const std::string& at) {
            if (name == "num") good.num = parseInt(text, at);
            else if (name == "min") good.min = parseDollars(text, at);
            else if (name == "max") good.max = parseDollars(text, at);
        });
        m.rewardGoods.push_back(good);
    });
}

void applyBonus(pugi::xml_node section, const std::string& path, PpcProperties& m) {
    int position = 0, cells = 0;
    for (pugi::xml_node child : section.children()) {
        requireElement(child, path, ++position);
        std::string_view name = child.name();
        if (name == "dayTimes") {
            // Unlike the single values in applyChild, an empty dayTimes is a fault, because the
            // text goes to parseInt unchecked.
            m.BonusSpinDayTimes = parseInt(innerText(child), path + "/dayTimes");
        } else if (name == "cell") {
            // Only a section that has cells replaces them; one with dayTimes alone keeps them.
            if (cells++ == 0) m.bonusSpins.clear();
            // cells has already been raised, so the first cell is named "cell[1]" in messages.
            BonusSpin cell;
            std::string cellPath = path + "/cell[" + std::to_string(cells) + "]";
            forEachField(child, cellPath, [&](std::string_view field, const std::string& text, const std::string& at) {
                // In the type field 1 means coins, and each other whole number means dollars.
                // bvalue is only parsed here, since its limit depends on a type that may come
                // after it.
                if (field == "num") cell.num = parseInt(text, at);
                else if (field == "type") cell.style = parseInt(text, at) == 1 ? CoinPpcStyle::COIN : CoinPpcStyle::PPC;
                else if (field == "probability") cell.probability = parseDecimal(text, at);
                else if (field == "bvalue") cell.bvalue = parseDecimal(text, at);
            });
            // The cell's type, wherever it stands, says whether the value is coins or dollars.
            if (cell.style == CoinPpcStyle::COIN) checkPrize(cell.bvalue, kLargestCoins, "coins", cellPath + "/bvalue");
            else checkPrize(cell.bvalue, kLargestDollars, "dollars", cellPath + "/bvalue");
            m.bonusSpins.push_back(cell);
        }
    }
}

void applyTreasureBox(pugi::xml_node section, const std::string& path, PpcProperties& m) {
    // The list is emptied even when the section has no grade, so an empty section removes the
    // boxes. If the section comes twice, the later one counts.
    m.treasureBoxes.clear();
    forEachItem(section, path, "grade", [&](pugi::xml_node item, const std::string& itemPath) {
        TreasureBox box;
        forEachField(item, itemPath, [&](std::string_view name, const std::string& text, const std::string& at) {
            if (name == "num") box.num = parseInt(text, at);
            else if (name == "dollor") box.dollor = parseDollars(text, at);
        });
        m.treasureBoxes.push_back(box);
    });
}

void applyStars(pugi::xml_node section, const std::string& path, PpcProperties& m) {
    // Cleared before the items are read, so a fault in one of them leaves the list holding only
    // the stars before it.
    m.starPpcs.clear();
    forEachItem(section, path, "star", [&](pugi::xml_node item, const std::string& itemPath) {
        StarPpc star;
        forEachField(item, itemPath, [&](std::string_view name, const std::string& text, const std::string& at) {
            if (name == "num") star.num = parseInt(text, at);
            else if (name == "min") star.min = parseDollars(text, at);
            else if (name == "max") star.max = parseDollars(text, at);
        });
        m.starPpcs.push_back(star);
    });
}

void applyDaily(pugi::xml_node section, const std::string& path, PpcProperties& m) {
    m.dailyPpcs.clear();
    forEachItem(section, path, "day", [&](pugi::xml_node item, const std::string& itemPath) {
        DailyPpc day;
        forEachField(item, itemPath, [&](std::string_view name, const std::string& text, const std::string& at) {
            if (name == "dnum") day.num = parseInt(text, at);
            else if (name == "coin") {
                // Both prize fields set the style, so a day that names coin and ppc keeps both
                // amounts and takes the style of the one that comes last.
                day.coin = parseCoins(text, at);
                day.style = CoinPpcStyle::COIN;
            } else if (name == "ppc") {
                day.ppc = parseDollars(text, at);
                day.style = CoinPpcStyle::PPC;
            }
        });
        m.dailyPpcs.push_back(day);
    });
}

void applyExchange(pugi::xml_node section, const std::string& path, PpcProperties& m) {
    m.exchanges.clear();
    forEachItem(section, path, "item", [&](pugi::xml_node item, const std::string& itemPath) {
        Exchange exchange;
        forEachField(item, itemPath, [&](std::string_view name, const std::string& text, const std::string& at) {
            // The coins are limited by kLargestCoins and the dollars by kLargestDollars; how the
            // two relate is not checked.
            if (name == "num") exchange.num = parseInt(text, at);
            else if (name == "coin") exchange.coin = parseCoins(text, at);
            else if (name == "dollor") exchange.dollor = parseDollars(text, at);
        });
        m.exchanges.push_back(exchange);
    });
}

void applyLadderRule(pugi::xml_node section, const std::string& path, PpcProperties& m) {
    // The rules are kept in document order, and neither overlaps nor gaps between their balance
    // ranges are checked here.
    m.rules.clear();
    forEachItem(section, path, "rule", [&](pugi::xml_node item, const std::string& itemPath) {
        LadderRule rule;
        forEachField(item, itemPath, [&](std::string_view name, const std::string& text, const std::string& at) {
            // An open balance range means "and above"; an open payout range draws down to 0.
            if (name == "curPpc") parseRange(text, at, 100000, rule.curPpcMin, rule.curPpcMax);
            else if (name == "outPpc") {
                // With a lower bound of 0.5 and no upper one, outPpcMin is 0.5 and outPpcMax is 0,
                // so code reading the rule cannot take the maximum for the larger number.
                parseRange(text, at, 0, rule.outPpcMin, rule.outPpcMax);
                // Only the payout is held to the prize limit. A balance range may go beyond it, as
                // its open upper bound of 100000 does.
                checkPrize(rule.outPpcMin, kLargestDollars, "dollars", at);
                checkPrize(rule.outPpcMax, kLargestDollars, "dollars", at);
            }
            else if (name == "video") rule.video = parseInt(text, at);
        });
        m.rules.push_back(rule);
    });
}

void applyChild(pugi::xml_node child, PpcProperties& m) {
    // A name that matches no branch is ignored, so a document may carry sections this reader does
    // not know.
    std::string_view name = child.name();
    std::string path = "config/" + std::string(name);
    if (name == "whiteBag") {
        std::string text = innerText(child);
        // An empty element keeps the current value. 1 turns the switch on, and each other whole
        // number turns it off.
        if (!text.empty()) m.whiteBag = parseInt(text, path) == 1;
    } else if (name == "chestBoxGapTime") {
        std::string text = innerText(child);
        if (!text.empty()) m.chestBoxGapTime = parseInt(text, path);
    } else if (name == "exchangeBoxGapTime") {
        std::string text = innerText(child);
        // parseInt would refuse an empty text as well; this message says what is expected.
        if (text.empty()) fault("exchangeBoxGapTime is empty; it needs whole seconds", path);
        m.chestExchangeBoxGapTime = parseInt(text, path);
    } else if (name == "reward") applyReward(child, path, m);
    else if (name == "bonus") applyBonus(child, path, m);
    else if (name == "treasureBox") applyTreasureBox(child, path, m);
    else if (name == "stars") applyStars(child, path, m);
    else if (name == "daily") applyDaily(child, path, m);
    else if (name == "exchange") applyExchange(child, path, m);
    else if (name == "ladderRule") applyLadderRule(child, path, m);
}

} // namespace

std::optional<ConfigParseError> ConfigXmlReader::Apply(const std::string& text, PpcProperties& model,
                                                       const std::function<void(int)>& onVersion) {
    try {
        // Comes before parsing because the XML parser is told the text is UTF-8 and does not
        // verify it.
        if (size_t bad = 0; !validUtf8(text, bad))
            fault("malformed XML: the text is not valid UTF-8 at byte " + std::to_string(bad), "(document)");
        requireReferences(text);
        pugi::xml_document doc;
        // Comments and processing instructions are kept so that the walk sees them where only
        // elements may stand; white space between elements is not text.
        // As a fragment the parser keeps text outside the root, which a document may not have.
        unsigned flags = pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_fragment;
        pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
        if (!parsed)
            fault(std::string("malformed XML: ") + parsed.description() + " at byte " + std::to_string(parsed.offset),
                  "(document)");
        // The fragment flag also lets several roots, or none, through the parser. Several are
        // refused below; with none the root is a null node with an empty name, which fails the
        // "config" check.
        int roots = 0;
        for (pugi::xml_node node : doc.children()) {
            if (node.type() == pugi::node_element) ++roots;
            if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
                fault("malformed XML: text outside the root element", "(document)");
        }
        if (roots > 1) fault("malformed XML: more than one root element", "(document)");
        // The parser keeps repeated attributes, and a lookup by name would silently take the
        // first.
        requireUniqueAttributes(doc.document_element());
        pugi::xml_node root = doc.document_element();
        if (std::string_view(root.name()) != "config")
            fault("the root element is \"" + std::string(root.name()) + "\", not \"config\"", "(document)");
        pugi::xml_attribute version = root.attribute("version");
        // A missing attribute ends the reading, while one with an unreadable value is only logged.
        if (!version) fault("the root has no version attribute", "config");
        // A version that is no whole number keeps no version; the sections still apply.
        std::optional<int> v;
        try {
            v = parseInt(version.value(), "config/@version");
        } catch (const Fault& f) {
            engine::Log::Error("parseConfigXml version ignored: " + f.error.what());
        }
        // Reported before the sections are read, so a fault in a later section does not take the
        // report back.
        if (v && onVersion) onVersion(*v);

        int position = 0;
        for (pugi::xml_node child : root.children()) {
            requireElement(child, "config", ++position);
            // Sections apply in document order, and the first fault ends the loop.
            applyChild(child, model);
        }
        return std::nullopt;
    } catch (const Fault& f) {
        return f.error;
    } catch (const std::exception& e) { // e.g. out of memory while filling a list
        // There is no element to name here, so the path stays empty and what() gives the message
        // alone.
        return ConfigParseError{e.what(), ""};
    }
}
