#pragma once
#include "engine/Math.h"

// The colours of the game's screens.
namespace content::Palette {
inline constexpr engine::Color kInk = engine::Color::Rgb(0xFFFFFF);   // text on dark panels
inline constexpr engine::Color kPanel = engine::Color::Rgb(0x2B3350); // cards and bars
inline constexpr engine::Color kDeep = engine::Color::Rgb(0x161B2C);  // wells inside them
inline constexpr engine::Color kGold = engine::Color::Rgb(0xFFD34D);  // coins, hints, highlights
inline constexpr engine::Color kMint = engine::Color::Rgb(0x7CFC9A);  // cash amounts, good news
inline constexpr engine::Color kGreen = engine::Color::Rgb(0x2E7D32); // collect and continue: white on it reads at 5:1
inline constexpr engine::Color kViolet = engine::Color::Rgb(0x7E57C2);
inline constexpr engine::Color kGrey = engine::Color::Rgb(0x5C6480);  // quiet buttons, never words on a panel
inline constexpr engine::Color kMuted = engine::Color::Rgb(0xAEB6CF); // secondary words: 4.5:1 on the panels
inline constexpr engine::Color kDanger = engine::Color::Rgb(0xFF8A80); // errors, debits: 5.4:1 on the panels
// A request's state: one pill per state, the same on every list.
inline constexpr engine::Color kStateProcessing = engine::Color::Rgb(0x1565C0); // white on it reads at 5.7:1
inline constexpr engine::Color kStatePending = engine::Color::Rgb(0xB35C00); // white on it reads at 4.7:1
inline constexpr engine::Color kStateSucceed = kGreen;
inline constexpr engine::Color kStateNotSent = kGrey; // waiting on the network, nothing wrong
inline constexpr engine::Color kStateRefused = kDanger; // dark words on it
} // namespace content::Palette
