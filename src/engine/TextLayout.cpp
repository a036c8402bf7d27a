/*
 * Turns text into pixels in stages: colour tags become coloured runs, runs become words and
 * newlines, and these are placed on lines that are then drawn glyph surface by glyph surface into
 * one bitmap. Measuring and drawing share the same line breaking, so at scale 1 their sizes agree.
 * Fonts are opened on first use and kept in a cache shared by all calls, until shutdown closes
 * them and the font library. After that, the next request starts the library again.
 */
#include "engine/TextLayout.h"

#include "engine/Log.h"
#include "engine/Settings.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <cstring>
#include <map>

namespace engine {
namespace {

// Keyed by size and boldness. A null entry records a font that failed to open.
std::map<std::pair<int, bool>, TTF_Font*>& fonts() {
    static std::map<std::pair<int, bool>, TTF_Font*> cache;
    return cache;
}

// A failure is cached like a success, so it is logged once and not tried again until Shutdown
// empties the cache.
TTF_Font* font(int size, bool bold) {
    auto key = std::make_pair(size, bold);
    auto it = fonts().find(key);
    if (it != fonts().end()) return it->second;
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("TextLayout cannot start the font library: ") + TTF_GetError());
            return fonts()[key] = nullptr;
        }
        // The static initialiser registers the handler once, however often the library is
        // restarted. The cache was built by the lookup above, before this registration, so at exit
        // Shutdown runs while the map still exists.
        static bool registered = (std::atexit(TextLayout::Shutdown), true); // fonts go before the process does
        (void)registered;
    }
    std::string path = TextLayout::FontPath(bold);
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (!f) Log::Error("TextLayout cannot open the font \"" + path + "\": " + TTF_GetError() +
                       ". Install fonts-dejavu-core or set the font setting.");
    return fonts()[key] = f;
}

// On failure `out` is left alone. Each digit is checked first because stoul alone would accept a
// sign, leading spaces or "0x". Eight digits end in alpha: "FF000080" is red with alpha 128/255.
bool parseHex(const std::string& hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    for (char ch : hex)
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    uint32_t v = std::stoul(hex, nullptr, 16);
    if (hex.size() == 6) out = Color::Rgb(v);
    else out = Color(((v >> 24) & 255) / 255.f, ((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f);
    return true;
}

struct Atom {
    std::string text;
    Color color;
    bool newline = false;
};

// A word keeps its trailing space: "ab cd" gives "ab " and "cd". Runs are split separately, so a
// colour change inside a word makes two atoms, between which a line may break.
std::vector<Atom> atoms(const std::vector<TextRun>& runs) {
    std::vector<Atom> out;
    for (auto& run : runs) {
        std::string word;
        auto flush = [&] {
            if (!word.empty()) out.push_back({word, run.color});
            word.clear();
        };
        for (size_t i = 0; i < run.text.size(); ++i) {
            char ch = run.text[i];
            if (ch == '\n') {
                flush();
                out.push_back({"", run.color, true});
            } else {
                // Splitting happens only at the ASCII bytes for space and newline, which never
                // occur inside a multi-byte UTF-8 character.
                word += ch;
                if (ch == ' ') flush();
            }
        }
        flush();
    }
    return out;
}

int widthOf(TTF_Font* f, const std::string& text) {
    int w = 0, h = 0;
    if (!text.empty()) TTF_SizeUTF8(f, text.c_str(), &w, &h);
    return w;
}

SDL_Color sdl(Color c) {
    auto b = [](float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

} // namespace

// The innermost colour is on top of the stack and `base` stays at the bottom, so a stray closing
// tag is kept as text. An unclosed colour lasts to the end.
std::vector<TextRun> TextLayout::ParseRich(const std::string& text, Color base) {
    std::vector<TextRun> runs;
    std::vector<Color> stack{base};
    std::string current;
    auto flush = [&] {
        if (!current.empty()) runs.push_back({current, stack.back()});
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 7, "<color=") == 0) {
            size_t end = text.find('>', i);
            Color c;
            // For "<color=#FF0000>" at i = 0, `end` is 14 and the value is the 7 characters
            // "#FF0000". A tag without '>' or with a bad value falls through and is copied as
            // text.
            std::string value = end == std::string::npos ? "" : text.substr(i + 7, end - i - 7);
            if (!value.empty() && value[0] == '#' && parseHex(value.substr(1), c)) {
                flush();
                stack.push_back(c);
                i = end + 1;
                continue;
            }
        } else if (text.compare(i, 8, "</color>") == 0 && stack.size() > 1) {
            // Flushed before the pop, so the text gathered so far gets the inner colour.
            flush();
            stack.pop_back();
            i += 8;
            continue;
        }
        current += text[i++];
    }
    flush();
    return runs;
}

std::string TextLayout::PlainText(const std::string& text) {
    std::string out;
    for (auto& run : ParseRich(text, {})) out += run.text;
    return out;
}

std::string TextLayout::FontPath(bool bold) {
    return bold ? Settings::Get("font.bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
                : Settings::Get("font", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

namespace {
// `x` counts from the line's left edge in pixels of the style's own size, before alignment and
// scaling.
struct Placed {
    Atom atom;
    int x;
};

// Breaks the runs into lines the way they are drawn: at newlines, and before a word that would
// pass `maxWidth` (a word alone on its line stays whole).
struct Lines {
    // Starts with one empty line so that back() is valid; `lines` and `widths` must grow together.
    std::vector<std::vector<Placed>> lines{1};
    std::vector<int> widths{0};
};

Lines breakLines(TTF_Font* f, const std::string& text, const TextStyle& style) {
    auto runs = style.richText ? TextLayout::ParseRich(text, style.color) : std::vector<TextRun>{{text, style.color}};
    Lines out;
    for (auto& a : atoms(runs)) {
        if (a.newline) {
            out.lines.emplace_back();
            out.widths.push_back(0);
            continue;
        }
        int w = widthOf(f, a.text);
        // The width includes the word's trailing space: with maxWidth 100 and 60 used, a word of
        // 41 wraps even if its letters alone would fit. Requiring a non-empty line avoids a blank
        // line before an overlong word.
        if (style.maxWidth > 0 && out.widths.back() > 0 && out.widths.back() + w > style.maxWidth) {
            out.lines.emplace_back();
            out.widths.push_back(0);
        }
        out.lines.back().push_back({a, out.widths.back()});
        out.widths.back() += w;
    }
    return out;
}
} // namespace

// Empty text or a missing font gives zero lines; otherwise the width is at least 1. A trailing
// newline counts, so "a\n" is two lines high.
TextExtent TextLayout::Measure(const std::string& text, const TextStyle& style) {
    TTF_Font* f = font(style.size, style.bold);
    if (!f || text.empty()) return {};
    Lines laid = breakLines(f, text, style);
    TextExtent extent;
    extent.lines = int(laid.lines.size());
    extent.width = 1;
    for (int w : laid.widths) extent.width = std::max(extent.width, w);
    extent.height = TTF_FontLineSkip(f) * extent.lines;
    return extent;
}

Bitmap TextLayout::Render(const std::string& text, const TextStyle& style, float scale) {
    TTF_Font* f = font(style.size, style.bold);
    if (!f || text.empty()) return Bitmap();
    auto [lines, widths] = breakLines(f, text, style);
    int lineSkip = TTF_FontLineSkip(f);
    int width = 1;
    for (int w : widths) width = std::max(width, w);
    // A scale of zero or less is treated as 1.
    const bool scaled = scale > 0 && scale != 1;
    TTF_Font* drawn = scaled ? font(int(std::lround(style.size * scale)), style.bold) : f;
    if (!drawn) return Bitmap();
    // Scales whole offsets rather than summing rounded steps: with a line skip of 33 at scale 1.5,
    // the third line starts at 99, not at twice 50.
    auto at = [&](int v) { return scaled ? int(std::lround(v * scale)) : v; };
    // The anchors are declared in rows of three, so MiddleRight, 5, gives 2. The vertical part has
    // no effect here.
    int column = static_cast<int>(style.alignment) % 3; // left, centre, right
    // A larger font is not exactly the smaller one scaled: its runs may reach past the scaled
    // width, and the picture holds them whole rather than cut the last letter.
    int drawnWidth = at(width);
    if (scaled)
        for (size_t li = 0; li < lines.size(); ++li) {
            int shift = column == 0 ? 0 : column == 1 ? (width - widths[li]) / 2 : width - widths[li];
            for (auto& p : lines[li]) drawnWidth = std::max(drawnWidth, at(shift + p.x) + widthOf(drawn, p.atom.text));
        }
    Bitmap out(drawnWidth, at(lineSkip * int(lines.size())));
    for (size_t li = 0; li < lines.size(); ++li) {
        // In a block 200 wide, a line of 150 starts at 0, 25 or 50. This must match the shift used
        // for `drawnWidth` above.
        int shift = column == 0 ? 0 : column == 1 ? (width - widths[li]) / 2 : width - widths[li];
        for (auto& p : lines[li]) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(drawn, p.atom.text.c_str(), sdl(p.atom.color));
            // A run that can't be drawn leaves a gap; the others keep their places.
            if (!s) continue;
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (!argb) continue;
            Bitmap glyphs(argb->w, argb->h);
            for (int y = 0; y < argb->h; ++y)
                std::memcpy(&glyphs.at(0, y), static_cast<uint8_t*>(argb->pixels) + y * argb->pitch, size_t(argb->w) * 4);
            SDL_FreeSurface(argb);
            // Glyph alpha carries the run's own alpha; keep it as coverage.
            for (int y = 0; y < glyphs.height; ++y)
                for (int x = 0; x < glyphs.width; ++x) {
                    uint32_t s2 = glyphs.at(x, y);
                    float a = (s2 >> 24) / 255.f;
                    // The colour goes in opaque with `a` as the separate weight, so alpha isn't
                    // applied twice.
                    if (a > 0) out.Blend(at(shift + p.x) + x, at(int(li) * lineSkip) + y, Color(((s2 >> 16) & 255) / 255.f, ((s2 >> 8) & 255) / 255.f, (s2 & 255) / 255.f, 1), a);
                }
        }
    }
    return out;
}

// Fonts must be closed before TTF_Quit. A repeated call finds nothing left to do.
void TextLayout::Shutdown() {
    for (auto& [key, f] : fonts())
        if (f) TTF_CloseFont(f);
    fonts().clear();
    if (TTF_WasInit()) TTF_Quit();
}

} // namespace engine
