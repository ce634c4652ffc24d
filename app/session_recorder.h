#pragma once
// Recorded sessions: every pointer and key event of a run, with its frame lengths, written in the
// pointer-script format, so `dovrel --headless --script FILE` replays the run exactly.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pointer_script.h"

namespace dovrel {

/// What a recording starts with.
struct RecordingHeader {
    int screenWidth = 1280;
    int screenHeight = 720;
    /// The snapshot of the player data the session started from, relative to the recording's
    /// folder.
    std::string playerData;
    /// The first scene; empty for the default.
    std::string scene;
};

/// Passes events on to a target and writes them down. Events reaching it between two EndFrame
/// calls are stamped with the end of the frame that delivers them, which is when a replay feeds
/// them.
class SessionRecorder final : public IScriptInput {
public:
    explicit SessionRecorder(IScriptInput& target) : target_(&target) {}
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    /// Creates the file (replacing an older one) and writes the header; false with error set when
    /// it cannot.
    bool Open(const std::string& path, const RecordingHeader& header, std::string* error);
    /// Writes the frame that starts at startUs and lasts frameUs, and the events received since the
    /// last one.
    void EndFrame(std::int64_t startUs, std::int64_t frameUs);
    /// Writes the end of the session at endUs and closes the file; false (with error set) when any
    /// write since Open failed, a full disk included.
    bool Close(std::int64_t endUs, std::string* error);

    void Press(int finger, platform::Vec2 screen) override;
    void Move(int finger, platform::Vec2 screen) override;
    void Release(int finger) override;
    void PressBack() override;
    void Resize(int width, int height) override;

private:
    void Write(const std::string& line);

    IScriptInput* target_;
    std::FILE* file_ = nullptr;
    std::string path_;
    int writeError_ = 0;
    /// Events since the last frame, each a line without its time.
    std::vector<std::string> pending_;
};

/// A time in microseconds as the seconds a script line starts with ("12.016667"), exactly.
std::string ScriptTime(std::int64_t us);

}  // namespace dovrel
