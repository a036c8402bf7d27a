#pragma once
#include <map>
#include <string>

class PpcProperties;

// What the live screens read from a reward model, each read named ("day 3 pays", "wheel cell 2
// pays"), through the game's own lookups. Two documents whose models give the same reads pay the
// same in play: a field that moves none of them feeds nothing.
std::map<std::string, std::string> GameReads(PpcProperties& model);
