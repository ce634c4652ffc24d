#pragma once
// The dovrel command line.
#include <string>

namespace dovrel {

/// What the command line asked for.
struct AppOptions {
    bool headless = false;
    /// Frames to run before quitting; -1 runs until the window closes (headless: to the script's
    /// end).
    int frames = -1;
    /// A pointer script or a recorded session to play (see pointer_script.h); empty for none.
    std::string script;
    /// Writes every pointer and key event of the run, with its frame times, to this file; empty for
    /// none.
    std::string record;
    /// Saves the last frame as a PNG here before quitting; empty for none.
    std::string screenshot;
    /// Saves a numbered PNG into screenshotDir every screenshotEvery frames; 0 is off.
    int screenshotEvery = 0;
    std::string screenshotDir;
    /// The first scene, by its name in the scene list; empty for the default.
    std::string scene;
    /// The assets folder; empty searches beside the executable, the install prefix and
    /// XDG_DATA_DIRS.
    std::string assets;
    /// Renders this many frames as fast as possible and prints frame-time figures; 0 is off.
    int benchFrames = 0;
    int width = 1280;
    int height = 720;
    /// True when --size was given (a replay otherwise takes the recorded screen size).
    bool sizeGiven = false;
    /// Render quality level 0 (no shadows, fewer particles) or 1; -1 lets the game choose.
    int quality = -1;
    bool fullscreen = false;
    /// Turns on the kits' debug lines.
    bool debug = false;
    bool help = false;
    bool version = false;
    /// Headless runs draw with OpenGL offscreen when they can; false keeps the null renderer (no
    /// flag: tests that need no pictures).
    bool offscreenGl = true;
    /// Player data folder (no flag: tests and replays point it at a folder of their own); empty
    /// means XDG.
    std::string dataDir;
};

/// The usage text printed by --help.
const char* UsageText();

/// Reads argv into options; false (with error set to one line naming the option) on an unknown
/// option, a missing value or a value out of range.
bool ParseAppOptions(int argc, const char* const* argv, AppOptions& options, std::string* error);

}  // namespace dovrel
