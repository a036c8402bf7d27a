#pragma once
#include <chrono>
#include <cstdio>
#include <string>

// Progress of a long run: a bar redrawn in place on a terminal, a plain line every so often
// otherwise; both with the time taken and an estimate of the time left.
class ProgressBar {
public:
    ProgressBar(long total, std::FILE* out);
    void Set(long done);
    // A line of its own, the bar (if any) drawn again under it.
    void Message(const std::string& text);
    void Finish();

    // "12 s", "3 min 05 s", "1 h 02 min"
    static std::string Duration(double seconds);

private:
    std::string status(std::chrono::steady_clock::time_point now) const;
    void draw(std::chrono::steady_clock::time_point now);

    long total_;
    long done_ = 0;
    long shown_ = 0;
    bool drawn_ = false; // a bar stands on the terminal's last line
    std::FILE* out_;
    bool terminal_;
    std::chrono::steady_clock::time_point start_, lastDrawn_;
};
