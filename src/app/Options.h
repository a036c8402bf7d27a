#pragma once
#include "app/SimulateOptions.h"

#include <optional>
#include <string>
#include <vector>

// The command line: every setting can also be given as --set KEY=VALUE.
struct Options {
    bool headless = false;
    long frames = -1;            // stop after this many frames; -1 = run until quit
    std::string screenshot;      // written when the run ends
    std::string script;          // input script
    std::string settingsFile;
    std::optional<std::string> now; // fake wall clock start, "yyyy/MM/dd HH:mm:ss"
    bool dumpPrefs = false;
    bool bot = false;            // the player bot plays
    std::string checkConfig;     // reward configuration document to check, then exit
    bool strict = false;         // warnings of the check fail it too
    std::string exportConfig;    // where to write the built-in reward document, then exit
    bool help = false;
    std::optional<SimulateOptions> simulate; // `hexmerge simulate ...`
    std::vector<std::pair<std::string, std::string>> settings; // in order given

    // Reads argv; an error text names what is wrong.
    static std::optional<Options> Parse(int argc, char** argv, std::string& error);
    static std::string Usage();
};
