// soundgen: renders every shipped clip from its recipe.
//   soundgen --out assets/sounds   writes the clips and sounds.json into the folder
//   soundgen --list                prints each clip with its recipe, length, peak and level
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "clip_table.h"
#include "recipes.h"
#include "wav.h"

namespace {

using namespace soundgen;

// Escapes just the double quote and the backslash, so a"b comes out as "a\"b". Control characters
// pass through unchanged, so the text must hold none, such as a newline, for the result to be
// valid JSON.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The listing the game's scene data is written against: file, SceneSound field, recipe.
std::string Manifest(const std::vector<std::size_t>& lengths) {
    std::string json = "{\n  \"sampleRate\": " + std::to_string(kSampleRate) +
                       ",\n  \"generator\": \"tools/soundgen\",\n  \"clips\": [\n";
    // Entry i of lengths belongs to clip i, so the caller must supply one sample count per clip,
    // in table order.
    for (std::size_t i = 0; i < Clips().size(); ++i) {
        const ClipSpec& clip = Clips()[i];
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.3f",
                      static_cast<double>(lengths[i]) / kSampleRate);
        json += i == 0 ? "" : ",\n";
        json += "    {\"file\": " + Quoted(clip.path) + ", \"field\": " + Quoted(clip.field) +
                ", \"recipe\": " + Quoted(RecipeName(clip.recipe)) + ", \"seconds\": " + seconds +
                ", \"loop\": " + (clip.loop ? "true" : "false") + ", \"use\": " + Quoted(clip.use) +
                "}";
    }
    return json + "\n  ]\n}\n";
}

// Keeps going after a failed write, so one run reports every clip that could not be written; any
// failure makes the exit code 1.
int WriteAll(const std::filesystem::path& folder) {
    std::size_t failures = 0;
    std::vector<std::size_t> lengths;
    for (const ClipSpec& clip : Clips()) {
        const Signal signal = Render(clip.recipe, clip.params, clip.loop);
        // Recorded before the write is tried: a clip that fails to write still takes its slot,
        // which keeps the later lengths matched to their clips in Manifest.
        lengths.push_back(signal.size());
        const std::filesystem::path path = folder / clip.path;
        if (!WriteFile(path, EncodeWav(signal))) {
            std::fprintf(stderr, "soundgen: cannot write %s; check that the folder is writable\n",
                         path.c_str());
            ++failures;
        }
    }
    const std::string manifest = Manifest(lengths);
    if (!WriteFile(folder / "sounds.json", {manifest.begin(), manifest.end()})) {
        std::fprintf(stderr, "soundgen: cannot write sounds.json in %s\n", folder.c_str());
        ++failures;
    }
    if (failures == 0)
        std::printf("soundgen: wrote %zu clips to %s\n", Clips().size(), folder.c_str());
    return failures == 0 ? 0 : 1;
}

// Renders each clip with the same arguments as WriteAll but writes no files.
void List() {
    for (const ClipSpec& clip : Clips()) {
        const Signal signal = Render(clip.recipe, clip.params, clip.loop);
        // The %s format needs a terminating null, which a string_view does not promise; the
        // temporary strings supply it and live until printf returns.
        std::printf("%-34s %-14s %6.2f s  peak %.2f  rms %.3f\n", std::string(clip.path).c_str(),
                    std::string(RecipeName(clip.recipe)).c_str(),
                    static_cast<double>(signal.size()) / kSampleRate,
                    static_cast<double>(Peak(signal)), static_cast<double>(Rms(signal)));
    }
}

}  // namespace

// Exit codes: 0 for success, 1 when WriteAll had a failure, 2 for wrong arguments.
int main(int argc, char** argv) {
    const std::string_view usage = "usage: soundgen --out FOLDER | --list\n";
    if (argc == 2 && std::string_view(argv[1]) == "--list") {
        List();
        return 0;
    }
    if (argc == 3 && std::string_view(argv[1]) == "--out") return WriteAll(argv[2]);
    std::fputs(usage.data(), stderr);
    return 2;
}
