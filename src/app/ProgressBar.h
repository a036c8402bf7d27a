#pragma once
#include <chrono>
#include <cstdio>

// A one-line progress bar on a terminal; says nothing when the output is not one.
class ProgressBar {
public:
    ProgressBar(long total, std::FILE* out);
    void Set(long done);
    void Finish();

private:
    long total_;
    long shown_ = -1;
    std::FILE* out_;
    bool terminal_;
    std::chrono::steady_clock::time_point start_, lastDrawn_;
};
