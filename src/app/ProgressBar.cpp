#include "app/ProgressBar.h"

#include <unistd.h>

#include <string>

ProgressBar::ProgressBar(long total, std::FILE* out)
    : total_(total > 0 ? total : 1), out_(out), terminal_(isatty(fileno(out))), start_(std::chrono::steady_clock::now()) {}

void ProgressBar::Set(long done) {
    if (!terminal_ || done == shown_) return;
    auto now = std::chrono::steady_clock::now();
    if (done < total_ && now - lastDrawn_ < std::chrono::milliseconds(100)) return; // a terminal need not see every stage
    lastDrawn_ = now;
    shown_ = done;
    constexpr int kWidth = 40;
    int filled = int(done * kWidth / total_);
    double seconds = std::chrono::duration<double>(now - start_).count();
    std::fprintf(out_, "\r[%s%s] %ld/%ld stages, %.0f/s ", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), done, total_, seconds > 0 ? done / seconds : 0.0);
    std::fflush(out_);
}

void ProgressBar::Finish() {
    if (!terminal_ || shown_ < 0) return;
    std::fprintf(out_, "\n");
    std::fflush(out_);
}
