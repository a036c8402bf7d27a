// Draws the gift-card channel pictures into resources/Exchange/: a rounded card in the game's
// colours with the channel's name. Our own style; no brand artwork.
#include "engine/Resources.h"
#include "engine/Sprite.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace engine;

// Returns 2 on wrong arguments, 1 when a picture can't be saved and 0 when all are written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_cards OUT_DIR\n");
        return 2;
    }
    struct Card {
        const char* file;
        const char* name;
        // The ends of the vertical gradient, as 0xRRGGBB.
        uint32_t top, bottom;
    };
    const Card cards[] = {{"amazon", "Amazon", 0x3A4A78, 0x1E2540},        {"visa_card", "Visa", 0x2F6FD6, 0x173A7A},
                          {"google", "GooglePlay", 0x2E9E6A, 0x155238},    {"master_card", "MasterCard", 0xD9613A, 0x7A2E17},
                          {"appstore", "AppStore", 0x4C8DF0, 0x25477E},    {"playstation", "PlayStation", 0x3858C8, 0x1A2A66},
                          {"steam", "Steam", 0x3E5266, 0x1B2633},          {"xbox", "XBoxLive", 0x3FA33F, 0x1C5A1C}};
    // Makes missing parent folders too and accepts a folder that already exists.
    std::filesystem::create_directories(argv[1]);
    const int w = 256, h = 160;
    for (const Card& c : cards) {
        // Only the alpha of this shape is used, to cut the gradient to rounded corners.
        Bitmap mask = Paint::RoundedRect(w, h, 22, Color::Rgb(0xFFFFFF));
        Bitmap card(w, h);
        Color top = Color::Rgb(c.top), bottom = Color::Rgb(c.bottom);
        for (int y = 0; y < h; ++y) {
            // Runs from 0 on the first row to exactly 1 on row 159. At y = 53 it is 1/3, so a red
            // of 58 going to 30 is about 48.7.
            float t = float(y) / float(h - 1);
            Color row{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t, 1};
            // The top byte of a mask pixel is its alpha, scaled here to a coverage of 0 to 1.
            for (int x = 0; x < w; ++x) card.Blend(x, y, row, float(mask.at(x, y) >> 24) / 255.0f);
        }
        Bitmap chip = Paint::RoundedRect(42, 30, 6, Color::Rgb(0xFFD34D));
        card.Draw(chip, 20, 24);
        // As wide as the card, so text centred in it is centred on the card.
        Bitmap name(w, 70);
        Paint::CenteredText(name, c.name, 28, Color::Rgb(0xFFFFFF));
        card.Draw(name, 0, 60);
        Bitmap tag(120, 24);
        Paint::CenteredText(tag, "GIFT CARD", 14, Color(1, 1, 1, 0.7f));
        // The 120 by 24 tag starts at (126, 126), which leaves 10 pixels to the right and bottom
        // edges.
        card.Draw(tag, w - 130, h - 34);
        std::string error, file = std::string(argv[1]) + "/" + c.file + ".png";
        // The first failure ends the run; cards saved before it stay on disk.
        if (!Resources::SavePng(card, file, error)) {
            std::fprintf(stderr, "draw_cards: %s: %s\n", file.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
