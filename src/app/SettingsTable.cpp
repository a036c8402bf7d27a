/*
 * Keeps one table of rows and derives from it the stored defaults, the lookup by key, the
 * typing-error hint, the Markdown tables and the help list. The table is built at the first call
 * of its accessor and then only read, so a change to a row reaches each of these outputs at once.
 * The row's computed and none flags decide whether its value is a real default to store or only
 * words for the reader. Texts are kept as Markdown; the terminal list strips the backticks on its
 * way out.
 */
#include "app/SettingsTable.h"

#include "Ppc/DeskAnswer.h"
#include "Ppc/FeedbackPost.h"
#include "Ppc/PpcManager.h"
#include "Ppc/RequestOutbox.h"
#include "Ppc/download/DownManager.h"
#include "Ppc/system/ServerTime.h"
#include "engine/Format.h"
#include "engine/Settings.h"

#include <algorithm>

namespace {
using Section = SettingInfo::Section;

// The shown text brings its own backticks where it needs them, because shownDefault passes the
// value of a computed row through unchanged.
SettingInfo computed(std::string key, std::string shown, std::string help) {
    return {std::move(key), "folder", std::move(shown), std::move(help), true};
}
// The value here is a phrase such as "the time" for the seed, shown to the reader and never stored
// as a default.
SettingInfo none(std::string key, std::string type, std::string shown, std::string help) {
    return {std::move(key), std::move(type), std::move(shown), std::move(help), false, true};
}
// Both flags stay false, so even an empty value is stored as the default; the section alone moves
// the row to the other table of the page.
SettingInfo packaged(std::string key, std::string type, std::string value, std::string help) {
    return {std::move(key), std::move(type), std::move(value), std::move(help), false, false, Section::kPackaged};
}

// The order of the rows is the order of the page and of the help list, and it settles ties in the
// typing-error hint. Rows in plain braces fill SettingInfo by position and leave the flags false
// and the section at kPlayer, so reordering the struct's fields would break them. Several keys and
// defaults come from constants of the classes concerned, which keeps the name written in one
// place.
std::vector<SettingInfo> makeTable() {
    // The common stem of both font paths; the rows add ".ttf" and "-Bold.ttf".
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans";
    return {
        computed("data.dir", "`$XDG_DATA_HOME/hexmerge` or `~/.local/share/hexmerge`", "the data folder"),
        {"network", "auto/on/off", "auto", "`auto` (any network interface up), `on` or `off`"},
        {"window.width", "whole number", "0",
         "window width in pixels; 0: the largest of the design's 9:16 that fits the display's work area, at most "
         "720 × 1280; headless, the width of the picture drawn (1080: screenshots at 1.5x)"},
        {"window.height", "whole number", "0", "window height in pixels, as `window.width`"},
        {"mute", "on/off", "off", "no sound device at all"},
        {"vibration", "on/off", "on",
         "a short vibration on a merge and on a collected payout (SDL's haptics; logged when the device has none); "
         "off: none"},
        none("seed", "whole number", "the time", "random seed"),
        {"debug", "on/off", "off", "write the debug-only log lines"},
        {"motion", "on/off", "on",
         "decorative motion (popups scaling in and out, tile pops and falls, counters easing, pressed buttons); "
         "off: every animation lands at its end at once, for still frames"},
        {"text.size", "100/115/130", "100",
         "the size of every text, in percent of the design's: 100, 115 or 130 (another value is read as 100, with a "
         "warning)"},
        {"font", "file", font + ".ttf", "the font file"},
        {"font.bold", "file", font + "-Bold.ttf", "the bold font file"},
        computed("resources", "the source tree's `resources/`",
                 "packaged resources (text, and the gift-card pictures under `Exchange/`, drawn by "
                 "`scripts/draw-cards`)"),
        {"plugin.switch", "text", "true", "the cash switch the desktop plugin reports, sent as it stands"},
        {"plugin.inviteCode", "text", "", "the invite code it reports"},
        {"plugin.video", "on/off", "on", "whether it has a rewarded video ready"},
        {"plugin.interstitial", "on/off", "on", "whether it has an interstitial ready"},
        {"plugin.adSeconds", "seconds", "3", "how long its full-screen ads last (a click skips them)"},
        {"plugin.videoClosedEarly", "on/off", "off",
         "every rewarded video is closed about 0.13 s after it starts, without the reward message, as a player who "
         "leaves it at once (the game pays only a video the network rewards)"},
        {FeedbackService::kMobileSetting, "text", FeedbackService::kMobileDefault,
         "the \"mobile\" placeholder of every feedback record"},
        {PpcManager::kSupportEmailSetting, "text", PpcManager::kSupportEmailDefault,
         "the support address shown on the contact screen and used by the mail links"},
        {FeedbackPost::kMaxReplySetting, "bytes", std::to_string(FeedbackPost::kMaxReplyDefault),
         "how much of the feedback service's answer is read (the rest is not fetched); the log shows its first 512 "
         "bytes"},
        {RequestOutbox::kRetrySetting, "seconds", engine::Format::Shortest(float(RequestOutbox::kRetryDefault)),
         "the first wait before a redemption's record is posted again; it doubles up to 10 minutes"},
        {PpcManager::kStoreHostSetting, "host", PpcManager::kStoreHostDefault,
         "host of the store page that \"Rate now\" opens (`https://HOST/store/apps/details?id=com.brimble.merge`); "
         "the address is always logged, and opened with the system's handler only in a window"},
        packaged(FeedbackService::kEndpointSetting, "address", "",
                 "scheme and host of the feedback service (`/api/feedback`); a host alone is reached over HTTPS, "
                 "plain HTTP only to this machine"),
        packaged(DownManager::kAppConfigEndpointSetting, "address", "",
                 "host of the application configuration (`/zelts/findLast.json`), asked over HTTPS only (a plain "
                 "`http://` address is refused and logged) and following a redirect only to the same scheme, host "
                 "and port; when set, the start-up checks it once per run: it may set the debug-panel and "
                 "forced-update flags and download a newer reward configuration (which replaces the cached one only "
                 "once it parses cleanly, and takes effect at the next start)"),
        packaged(ServerTime::kEndpointSetting, "address", "",
                 "scheme and host of the server-time service (`/gettime.php`); none: the local clock"),
        packaged(DownManager::kLoopbackHttpSetting, "on/off", "off",
                 "on: the application-configuration check may also use plain HTTP to this machine (tests with a "
                 "loopback server)"),
        packaged(DeskAnswer::kKeySetting, "base64", "",
                 "the payout desk's Ed25519 public key (base64), which the desk's signed answers are checked with; "
                 "`hexdesk pubkey --data DIR` prints it ([payout-desk.md](payout-desk.md))"),
    };
}

// Counts the single-letter insertions, deletions and substitutions that turn a into b, keeping one
// row of the usual table instead of all of it. Two swapped letters cost two: "motoin" against
// "motion" gives 2. Either string may be empty; the result is then the length of the other.
size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    // Before any letter of a is used, reaching the first j letters of b takes j insertions.
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous row's value one column to the left; it must be saved before row[0] is
        // overwritten.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // The old value is needed once more, as the diagonal of the next column, after this
            // cell has been replaced.
            size_t above = row[j];
            // At this point row[j] still belongs to the previous row (drop a letter of a), while
            // row[j - 1] is already new (add a letter of b). The diagonal costs nothing when the
            // letters match and 1 when one replaces the other.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// What the page shows as a default.
std::string shownDefault(const SettingInfo& s) {
    // These values are prose with their own markup, so wrapping them in backticks would show them
    // as literal values.
    if (s.computed || s.none) return s.value;
    // An empty default gets a word, since an empty pair of backticks would leave the reader
    // nothing to see.
    return s.value.empty() ? "empty" : "`" + s.value + "`";
}

// Strips the Markdown code marks for the terminal; it works on its own copy, so the table's text
// keeps them for the page.
std::string plain(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '`'), text.end());
    return text;
}
} // namespace

// The local static is built once, at the first call, and lives until the program ends, so
// references to it and pointers to its rows stay valid.
const std::vector<SettingInfo>& SettingsTable() {
    static const std::vector<SettingInfo> table = makeTable();
    return table;
}

// Compares exactly, upper and lower case included. The pointer leads into the static table: the
// caller doesn't own it, and gets null for an unknown key.
const SettingInfo* FindSetting(const std::string& key) {
    for (auto& s : SettingsTable())
        if (s.key == key) return &s;
    return nullptr;
}

// Skipping the flagged rows matters: the seed row, for one, would otherwise store the words "the
// time" as its value. Empty defaults of ordinary rows are stored like the others.
void SetSettingDefaults() {
    for (auto& s : SettingsTable())
        if (!s.computed && !s.none) engine::Settings::SetDefault(s.key, s.value);
}

// The limit for a suggestion grows with the known key, not with the typed one: "network" has 7
// letters and allows 2 slips, "plugin.adSeconds" has 16 and allows 5.
std::string UnknownSettingWarning(const std::string& key) {
    if (FindSetting(key)) return "";
    const SettingInfo* nearest = nullptr;
    size_t best = 0;
    for (auto& s : SettingsTable()) {
        size_t d = editDistance(key, s.key);
        // The null test takes the first row whatever its distance, so the starting 0 in best is
        // never compared. The strict comparison keeps the earlier row on a tie.
        if (!nearest || d < best) nearest = &s, best = d;
    }
    // Two slips, or a third of a long name, are still a typing error; more is another word.
    if (nearest && best <= std::max<size_t>(2, nearest->key.size() / 3))
        return "unknown setting " + key + "; did you mean " + nearest->key + "?";
    return "unknown setting " + key + "; hexmerge --help lists them all";
}

// Cells are joined without escaping, so a vertical bar in a key, type, default or help text would
// split the row into extra columns.
std::string SettingsPageTable(SettingInfo::Section section) {
    std::string out = "| setting | type | default | meaning |\n|---|---|---|---|\n";
    for (auto& s : SettingsTable())
        if (s.section == section)
            out += "| `" + s.key + "` | " + s.type + " | " + shownDefault(s) + " | " + s.help + " |\n";
    return out;
}

// Lists both sections together and marks the packaged rows at the end of their line. The row for
// mute begins "mute (on/off, default off)", with its help indented on the next line.
std::string SettingsUsage() {
    std::string out = "settings (--set KEY=VALUE, or \"key = value\" lines of the settings file; docs/settings.md):\n";
    for (auto& s : SettingsTable()) {
        std::string line = "  " + s.key + " (" + s.type + ", default " + plain(shownDefault(s)) + ")";
        if (s.section == SettingInfo::Section::kPackaged) line += ", from the package";
        out += line + "\n      " + plain(s.help) + "\n";
    }
    return out;
}
