/*
 * Writes a session down as a pointer script while passing each input call on to the target. Events
 * wait in pending_ without a time until EndFrame, which knows when the frame ended, stamps and
 * writes them. Open comes first and Close last; the first write error is kept in writeError_, and
 * Close reports it.
 */
#include "session_recorder.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>

namespace dovrel {
namespace {

// Nine significant digits read back into the same float.
std::string Position(platform::Vec2 p) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.9g %.9g", static_cast<double>(p.x),
                  static_cast<double>(p.y));
    return text;
}

}  // namespace

// Integer arithmetic keeps every microsecond: 12016667 splits into 12 and 016667. The time must
// not be negative, or the remainder would print a sign of its own.
std::string ScriptTime(std::int64_t us) {
    char text[48];
    std::snprintf(text, sizeof(text), "%" PRId64 ".%06" PRId64, us / 1'000'000, us % 1'000'000);
    return text;
}

// Reached with an open file only when Close was not called; the script then has no quit line.
SessionRecorder::~SessionRecorder() {
    if (file_ != nullptr) std::fclose(file_);
}

bool SessionRecorder::Open(const std::string& path, const RecordingHeader& header,
                           std::string* error) {
    file_ = std::fopen(path.c_str(), "we");
    if (file_ == nullptr) {
        if (error != nullptr) *error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    Write("# A recorded dovrel session: replay it with dovrel --headless --script " + path);
    Write("# Events are stamped with the end of the frame that delivered them.");
    Write("screen " + std::to_string(header.screenWidth) + " " +
          std::to_string(header.screenHeight));
    if (!header.playerData.empty()) Write("player-data " + header.playerData);
    if (!header.scene.empty()) Write("scene " + header.scene);
    return writeError_ == 0;
}

// Nothing is written after the first error, which keeps its cause. EIO fills in when errno is 0,
// since 0 here means no error.
void SessionRecorder::Write(const std::string& line) {
    if (file_ == nullptr || writeError_ != 0) return;
    if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) < 0)
        writeError_ = errno != 0 ? errno : EIO;
}

void SessionRecorder::EndFrame(std::int64_t startUs, std::int64_t frameUs) {
    Write(ScriptTime(startUs) + " frame " + std::to_string(frameUs));
    const std::string at = ScriptTime(startUs + frameUs) + " ";
    // For a frame from 0 lasting 16667, the frame line starts with 0.000000 and its events with
    // 0.016667.
    for (const std::string& event : pending_) Write(at + event);
    pending_.clear();
    // Flushed every frame, so a session that ends in a crash is still on disk up to that frame.
    if (file_ != nullptr && writeError_ == 0 && std::fflush(file_) != 0) writeError_ = errno;
}

bool SessionRecorder::Close(std::int64_t endUs, std::string* error) {
    if (file_ == nullptr) return true;
    // Just past the end of the last frame: a replay feeds each frame the events up to its end, and
    // must run the last frame before it stops.
    Write(ScriptTime(endUs + 1) + " quit");
    if (writeError_ == 0 && std::fflush(file_) != 0) writeError_ = errno;
    // fclose gives up the stream even when it fails, so file_ is cleared either way and the
    // destructor does not close it again.
    if (std::fclose(file_) != 0 && writeError_ == 0) writeError_ = errno;
    file_ = nullptr;
    if (writeError_ != 0) {
        if (error != nullptr)
            *error = "the recording " + path_ + " is incomplete: " + std::strerror(writeError_);
        return false;
    }
    return true;
}

void SessionRecorder::Press(int finger, platform::Vec2 screen) {
    pending_.push_back("press " + std::to_string(finger) + " " + Position(screen));
    target_->Press(finger, screen);
}

void SessionRecorder::Move(int finger, platform::Vec2 screen) {
    pending_.push_back("move " + std::to_string(finger) + " " + Position(screen));
    target_->Move(finger, screen);
}

void SessionRecorder::Release(int finger) {
    pending_.push_back("release " + std::to_string(finger));
    target_->Release(finger);
}

void SessionRecorder::PressBack() {
    pending_.push_back("back");
    target_->PressBack();
}

// Written as whole numbers, since Parse reads a resize as integers.
void SessionRecorder::Resize(int width, int height) {
    pending_.push_back("resize " + std::to_string(width) + " " + std::to_string(height));
    target_->Resize(width, height);
}

}  // namespace dovrel
