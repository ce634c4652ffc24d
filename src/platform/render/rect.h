#pragma once
// An axis-aligned rectangle in 2D: sprite rectangles, UV rectangles, UI rects, capture rectangles.
#include "platform/math/types.h"

namespace platform {

/// x, y is the lower-left corner; width and height grow right and up.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// True when point lies inside or on the edge.
    bool Contains(Vec2 point) const {
        return point.x >= x && point.y >= y && point.x <= x + width && point.y <= y + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
