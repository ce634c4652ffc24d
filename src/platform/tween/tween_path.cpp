/*
 * Turns a list of points into a curve and finds positions along it. BuildPath stores the settings
 * and filtered points, then walks the curve through PathSegmentPoint to fill a table of cumulative
 * lengths. PathPoint searches that table to turn a fraction of the length into a segment and a
 * local t, and hands both back to PathSegmentPoint. Points, lengths and total belong together, so
 * changing one means building the path again.
 */
#include "platform/tween/tween_path.h"

#include <algorithm>
#include <cmath>

namespace platform::detail {

int PathSegments(const PathData& path) {
    const int n = static_cast<int>(path.points.size());
    if (n < 2) return 0;
    return path.def.closed ? n : n - 1;
}

Vec3 PathSegmentPoint(const PathData& path, int segment, float t) {
    const int n = static_cast<int>(path.points.size());
    const auto at = [&](int i) -> const Vec3& {
        // The second modulo brings negative indices into range: with four points, segment 0 asks
        // for point -1, which becomes (-1 + 4) % 4 = 3.
        if (path.def.closed) return path.points[static_cast<std::size_t>(((i % n) + n) % n)];
        // An open path repeats its end points as the outer neighbours of the first and last
        // segments.
        return path.points[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
    };
    const Vec3& p1 = at(segment);
    const Vec3& p2 = at(segment + 1);
    if (!path.def.catmullRom) return p1 + (p2 - p1) * t;
    const Vec3& p0 = at(segment - 1);
    const Vec3& p3 = at(segment + 2);
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

void BuildPath(PathData& path, std::span<const Vec3> points, const PathDef& def) {
    path.def = def;
    // A point repeating the one before it (or, on a closed path, the first) would make a segment
    // of no length that a Catmull-Rom curve turns into a small loop: leave such points out.
    path.points.clear();
    const auto same = [](const Vec3& a, const Vec3& b) { return glm::dot(a - b, a - b) < 1e-12f; };
    for (const Vec3& p : points) {
        if (path.points.empty() || !same(p, path.points.back())) path.points.push_back(p);
    }
    if (def.closed && path.points.size() > 2 && same(path.points.back(), path.points.front())) path.points.pop_back();
    path.lengths.clear();
    path.total = 0.0f;
    const int segments = PathSegments(path);
    if (segments == 0) return;
    path.lengths.reserve(static_cast<std::size_t>(segments * kPathSamplesPerSegment + 1));
    path.lengths.push_back(0.0f);
    Vec3 previous = PathSegmentPoint(path, 0, 0.0f);
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= kPathSamplesPerSegment; ++k) {
            const Vec3 p = PathSegmentPoint(path, s, static_cast<float>(k) / kPathSamplesPerSegment);
            path.total += glm::length(p - previous);
            path.lengths.push_back(path.total);
            previous = p;
        }
    }
}

Vec3 PathPoint(const PathData& path, float u) {
    const int segments = PathSegments(path);
    if (segments == 0) return path.points.empty() ? Vec3(0.0f) : path.points.front();
    u = std::clamp(u, 0.0f, 1.0f);
    if (!path.def.constantSpeed || path.total <= 0.0f) {
        const float x = u * static_cast<float>(segments);
        // At u = 1, x equals the segment count, so the cap selects the last segment with t = 1.
        const int segment = std::min(static_cast<int>(x), segments - 1);
        return PathSegmentPoint(path, segment, x - static_cast<float>(segment));
    }
    // Find the sample interval holding this length, then interpolate within it.
    const float target = u * path.total;
    const auto it = std::lower_bound(path.lengths.begin(), path.lengths.end(), target);
    // A target of 0 finds index 0; raising it to 1 keeps hi - 1 inside the table.
    const std::size_t hi = std::clamp<std::size_t>(static_cast<std::size_t>(it - path.lengths.begin()), 1,
                                                   path.lengths.size() - 1);
    const float l0 = path.lengths[hi - 1];
    const float l1 = path.lengths[hi];
    const float within = l1 > l0 ? (target - l0) / (l1 - l0) : 0.0f;
    const float sample = static_cast<float>(hi - 1) + within;
    // Sample i lies in segment i / 16: hi = 19 and within = 0.5 give sample 18.5, segment 1 and t
    // = 18.5 / 16 - 1 = 0.15625.
    const int segment = std::min(static_cast<int>(hi - 1) / kPathSamplesPerSegment, segments - 1);
    const float t = sample / kPathSamplesPerSegment - static_cast<float>(segment);
    return PathSegmentPoint(path, segment, std::clamp(t, 0.0f, 1.0f));
}

}  // namespace platform::detail
