#pragma once
// Geometry of path tweens: Catmull-Rom or straight curves through points, sampled by length.
#include <span>
#include <vector>

#include "platform/math/types.h"
#include "platform/tween/tween.h"

namespace platform::detail {

/// A path ready to walk: its points, its settings and a length table for constant speed.
struct PathData {
    std::vector<Vec3> points;
    std::vector<float> lengths;  // cumulative length at each sample, kSamplesPerSegment per segment
    PathDef def;
    float total = 0.0f;
};

inline constexpr int kPathSamplesPerSegment = 16;

/// Fills path from points and def (reusing its storage), leaving out repeated points. Fewer than
/// two distinct points makes an empty path.
void BuildPath(PathData& path, std::span<const Vec3> points, const PathDef& def);
/// The point at u in [0, 1] of the walk: a fraction of the length (constantSpeed) or of the segments.
Vec3 PathPoint(const PathData& path, float u);
/// The point on the curve of segment index at t in [0, 1].
Vec3 PathSegmentPoint(const PathData& path, int segment, float t);
/// Number of segments (points - 1 for an open path, points for a closed one).
int PathSegments(const PathData& path);

}  // namespace platform::detail
