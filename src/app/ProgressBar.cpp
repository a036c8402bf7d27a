/*
 * Reports progress on a stream at a limited rate. Set stores the new count and calls draw once
 * enough time has passed; draw builds its line with status and flushes it. drawn_ remembers
 * whether the cursor stands on a bar, which Message has to wipe and Finish has to end with a
 * newline.
 */
#include "app/ProgressBar.h"

#include <unistd.h>

#include <cmath>

namespace {
constexpr auto kTerminalEvery = std::chrono::milliseconds(100);
constexpr auto kLineEvery = std::chrono::seconds(10); // a log need not see every stage
} // namespace

// A total of zero or less becomes 1, because status and draw divide by it. lastDrawn_ begins at
// the start time, so the first output waits a full interval too.
ProgressBar::ProgressBar(long total, std::FILE* out)
    : total_(total > 0 ? total : 1), out_(out), terminal_(isatty(fileno(out))), start_(std::chrono::steady_clock::now()),
      lastDrawn_(start_) {}

std::string ProgressBar::Duration(double seconds) {
    // Rounded before the unit is chosen, so 59.6 gives "1 min 00 s" and not "60 s".
    long s = std::lround(std::max(0.0, seconds));
    char text[32];
    if (s < 60) std::snprintf(text, sizeof text, "%ld s", s);
    else if (s < 3600) std::snprintf(text, sizeof text, "%ld min %02ld s", s / 60, s % 60);
    else std::snprintf(text, sizeof text, "%ld h %02ld min", s / 3600, s / 60 % 60);
    return text;
}

std::string ProgressBar::status(std::chrono::steady_clock::time_point now) const {
    const double seconds = std::chrono::duration<double>(now - start_).count();
    char text[128];
    std::snprintf(text, sizeof text, "%ld/%ld stages, %.0f/s, %s", done_, total_, seconds > 0 ? done_ / seconds : 0.0,
                  Duration(seconds).c_str());
    std::string s = text;
    // After 30 of 120 stages in 10 s this is 10 * 90 / 30, about 30 s left.
    if (done_ > 0 && done_ < total_) s += ", about " + Duration(seconds * double(total_ - done_) / double(done_)) + " left";
    return s;
}

void ProgressBar::draw(std::chrono::steady_clock::time_point now) {
    lastDrawn_ = now;
    shown_ = done_;
    if (!terminal_) {
        std::fprintf(out_, "%s\n", status(now).c_str());
    } else {
        constexpr int kWidth = 40;
        const int filled = int(done_ * kWidth / total_);
        // The line is cleared to its end: a shorter estimate leaves nothing of a longer one.
        std::fprintf(out_, "\r[%s%s] %s\033[K", std::string(filled, '#').c_str(), std::string(kWidth - filled, '.').c_str(),
                     status(now).c_str());
        drawn_ = true;
    }
    std::fflush(out_);
}

void ProgressBar::Set(long done) {
    if (done == done_) return;
    done_ = done;
    auto now = std::chrono::steady_clock::now();
    // Reaching the total skips the wait, so the full count is shown.
    if (done < total_ && now - lastDrawn_ < (terminal_ ? kTerminalEvery : kLineEvery)) return;
    draw(now);
}

void ProgressBar::Message(const std::string& text) {
    if (drawn_) std::fprintf(out_, "\r\033[K");
    std::fprintf(out_, "%s\n", text.c_str());
    drawn_ = false;
    if (terminal_) draw(std::chrono::steady_clock::now());
    else std::fflush(out_);
}

void ProgressBar::Finish() {
    if (!terminal_) {
        // Prints the count that Set held back, unless the log already has it.
        if (done_ != shown_) draw(std::chrono::steady_clock::now());
        return;
    }
    if (!drawn_) return;
    std::fprintf(out_, "\n");
    std::fflush(out_);
}
