// The shipped clips: every file the generator writes and the recipe that makes it.
#pragma once

#include <span>
#include <string_view>

#include "recipes.h"

namespace soundgen {

/// One generated clip.
struct ClipSpec {
    std::string_view path;   ///< file under the output folder, with ".wav"
    std::string_view field;  ///< the SceneSound clip setting it fills; empty for other clips
    std::string_view use;    ///< who plays it, in a few words
    Recipe recipe = Recipe::Pop;
    Params params;
    bool loop = false;  ///< played looping: the end flows into the start without a seam
};

/// Every shipped clip, in a fixed order.
std::span<const ClipSpec> Clips();

}  // namespace soundgen
