/*
 * Turns the command line into an Options value, or into nothing with an error text at the first
 * bad argument. A leading "simulate" hands the remaining arguments to SimulateOptions; otherwise a
 * loop splits each argument into flag and value, then matches the flag. Flags that stand for
 * settings are not applied here but appended to the settings list as key and value, beside those
 * from --set, so they keep the order given.
 */
#include "app/Options.h"

#include "app/SettingsTable.h"

#include <algorithm>
#include <stdexcept>

namespace {
// Flags listed here take the next argument as their value when it is not joined on with '='. A new
// flag with a value must be added here as well as to the chain in Parse, or its value would be
// read as a flag of its own.
bool needsValue(const std::string& flag) {
    return flag == "--data-dir" || flag == "--frames" || flag == "--screenshot" || flag == "--seed" ||
           flag == "--now" || flag == "--set" || flag == "--script" || flag == "--settings" || flag == "--network" ||
           flag == "--check-config" || flag == "--export-config";
}
} // namespace

std::optional<Options> Options::Parse(int argc, char** argv, std::string& error) {
    Options o;
    // Only the first argument can choose this mode; the arguments after it skip the flag loop
    // below.
    if (argc > 1 && std::string(argv[1]) == "simulate") {
        std::vector<std::string> args(argv + 2, argv + argc);
        // A help request anywhere among the arguments wins before they are parsed, so it works
        // even beside a wrong one. The default SimulateOptions set with it marks the help as that
        // of the simulate mode.
        if (std::find_if(args.begin(), args.end(), [](auto& a) { return a == "--help" || a == "-h"; }) != args.end()) {
            o.help = true;
            o.simulate = SimulateOptions{};
            return o;
        }
        o.simulate = SimulateOptions::Parse(args, error);
        if (!o.simulate) return std::nullopt;
        return o;
    }
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        std::string value;
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos && flag.rfind("--set", 0) != 0) {
            // Split at the first '=', so "--script=a=b" gives the value "a=b".
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        } else if (needsValue(flag)) {
            if (i + 1 >= argc) {
                error = flag + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken whatever it looks like: "--frames --bot" tries "--bot" as
            // the frame count and fails there. Moving i on keeps the value from being read as a
            // flag.
            value = argv[++i];
        }
        if (flag == "--headless") o.headless = true;
        else if (flag == "--dump-prefs") o.dumpPrefs = true;
        else if (flag == "--bot") o.bot = true;
        else if (flag == "--strict") o.strict = true;
        else if (flag == "--help" || flag == "-h") o.help = true;
        else if (flag == "--data-dir") o.settings.emplace_back("data.dir", value);
        else if (flag == "--seed") o.settings.emplace_back("seed", value);
        else if (flag == "--network") {
            if (value != "auto" && value != "on" && value != "off") {
                error = "--network takes auto, on or off, not \"" + value + "\"";
                return std::nullopt;
            }
            o.settings.emplace_back("network", value);
        }
        else if (flag == "--screenshot") o.screenshot = value;
        else if (flag == "--script") o.script = value;
        else if (flag == "--settings") o.settingsFile = value;
        else if (flag == "--now") o.now = value;
        else if (flag == "--check-config") o.checkConfig = value;
        else if (flag == "--export-config") o.exportConfig = value;
        else if (flag == "--frames") {
            try {
                size_t used = 0;
                o.frames = std::stol(value, &used);
                // std::stol stops at the first character that is no digit, so "12x" uses 2 of 3
                // characters and is refused. Negative counts are refused because -1 is the default
                // that means no limit. The throw shares the error text below with stol's own
                // failures.
                if (used != value.size() || o.frames < 0) throw std::invalid_argument(value);
            } catch (...) {
                error = "--frames needs a whole number of frames, not \"" + value + "\"";
                return std::nullopt;
            }
        } else if (flag == "--set") {
            auto eq = value.find('=');
            // The key may not be empty but the value may: "a=" stores an empty value, and "a=b=c"
            // stores "b=c" under "a".
            if (eq == std::string::npos || eq == 0) {
                error = "--set needs KEY=VALUE, not \"" + value + "\"";
                return std::nullopt;
            }
            o.settings.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        } else {
            error = "unknown option \"" + flag + "\" (see --help)";
            return std::nullopt;
        }
    }
    return o;
}

std::string Options::Usage() {
    return "usage: hexmerge [options]\n"
           "       hexmerge simulate [options]   (see hexmerge simulate --help)\n"
           "  --data-dir DIR       where the game keeps its data (setting data.dir)\n"
           "  --headless           no window and no sound; frames run as fast as they can\n"
           "  --frames N           stop after N frames\n"
           "  --screenshot FILE    write the last frame as a PNG when the run ends\n"
           "  --seed N             seed the random source (setting seed)\n"
           "  --now TIME           start the wall clock at \"yyyy/MM/dd HH:mm:ss\"; it then follows game time\n"
           "  --network MODE       auto, on or off (setting network)\n"
           "  --settings FILE      read \"key = value\" settings from FILE\n"
           "  --set KEY=VALUE      set any setting (a shipped build takes endpoint.* only from its package)\n"
           "  --script FILE        play the input script in FILE\n"
           "  --bot                the player bot plays (its choices follow --seed) until --frames run out;\n"
           "                       it prints each stage it reaches and what covers the screen when stuck\n"
           "  --dump-prefs         print the stored preferences as JSON when the run ends\n"
           "  --check-config FILE  read FILE as a reward configuration document, print the model it\n"
           "                       gives as JSON, the error (with its line and column) and warnings: unknown\n"
           "                       sections and fields, zero prizes, missing or extra days, what feeds\n"
           "                       nothing the game reads (each value tried with another), repeated\n"
           "                       sections, wheel cells typed against their place, zero probabilities\n"
           "                       and prices, negative gaps and grades; exit 1 for an error, 0 otherwise\n"
           "  --strict             with --check-config: a warning fails too (exit 1)\n"
           "  --export-config FILE write the built-in reward configuration document to FILE\n"
           "\n" +
           SettingsUsage();
}
