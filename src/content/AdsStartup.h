#pragma once

namespace content {

// Starts the ad and analytics plugin for the game screen: listeners first, then init.
// The main controller takes this over once it exists.
void StartAdsBridge();

} // namespace content
