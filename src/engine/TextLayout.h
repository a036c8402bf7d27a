#pragma once
#include "engine/Math.h"
#include "engine/Sprite.h"

#include <string>
#include <vector>

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextStyle {
    int size = 28;
    Color color{1, 1, 1, 1};
    bool bold = false;
    bool richText = true;
    int maxWidth = 0; // wrap at words beyond this many pixels; 0 = no wrapping
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    std::string text;
    Color color;
};

// The size of a text as Render lays it out.
struct TextExtent {
    int width = 0, height = 0;
    int lines = 0;
};

// Text to pixels with the DejaVu fonts. Rich text understands <color=#RRGGBB> or
// <color=#RRGGBBAA> ... </color>, nested; other tags are shown as written.
class TextLayout {
public:
    static std::vector<TextRun> ParseRich(const std::string& text, Color base);
    // The visible characters of a rich text, tags removed.
    static std::string PlainText(const std::string& text);
    // At `scale` > 1 the picture is that many times larger, drawn with a font that size, its lines
    // broken and placed as at the style's own size.
    static Bitmap Render(const std::string& text, const TextStyle& style, float scale = 1);
    // The picture's size and line count, without drawing it.
    static TextExtent Measure(const std::string& text, const TextStyle& style);
    // Font file for bold or regular text; from the "font" / "font.bold" settings.
    static std::string FontPath(bool bold);
    static void Shutdown();
};

} // namespace engine
