#pragma once
// The dovrel command line.
#include <string>

namespace dovrel {

/// What the command line asked for.
struct AppOptions {
    bool headless = false;
    /// Frames to run before quitting; -1 runs until the window closes (headless: 1 frame).
    int frames = -1;
    /// A pointer script to play (see pointer_script.h); empty for none.
    std::string script;
    /// Saves the last frame as a PNG here before quitting; empty for none.
    std::string screenshot;
    /// The first scene, by its name in the scene list; empty for the default.
    std::string scene;
    /// Renders this many frames as fast as possible and prints frame-time figures; 0 is off.
    int benchFrames = 0;
    int width = 1280;
    int height = 720;
    /// Render quality level: 0 (no shadows, fewer particles) or 1.
    int quality = 1;
    bool fullscreen = false;
    bool help = false;
    /// Player data folder (no flag: tests point it at a temporary folder); empty means XDG.
    std::string dataDir;
};

/// The usage text printed by --help.
const char* UsageText();

/// Reads argv into options; false (with error set to what was wrong) on an unknown flag, a missing
/// value or a value out of range.
bool ParseAppOptions(int argc, const char* const* argv, AppOptions& options, std::string* error);

}  // namespace dovrel
