#include "platform/render/shape_kit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/data/registry.h"
#include "platform/render/mesh_builder.h"

namespace platform {

template <>
struct EnumNames<ShapeKind> {
    static constexpr std::array<std::pair<std::string_view, int>, 11> values{{{"None", 0},
                                                                              {"RoundedBox", 1},
                                                                              {"RoundedCylinder", 2},
                                                                              {"Cone", 3},
                                                                              {"Capsule", 4},
                                                                              {"Sphere", 5},
                                                                              {"Hemisphere", 6},
                                                                              {"Torus", 7},
                                                                              {"Lathe", 8},
                                                                              {"Extrusion", 9},
                                                                              {"RoundedPlane", 10}}};
};

void ShapeDef::Describe(Schema<ShapeDef>& s) {
    s.Field("shape", &ShapeDef::shape, "which kit shape: RoundedBox, RoundedCylinder, Cone, Capsule, Sphere, "
                                       "Hemisphere, Torus, Lathe, Extrusion, RoundedPlane");
    s.Field("size", &ShapeDef::size, "size of the box the shape fills, in units");
    s.Field("radius", &ShapeDef::radius, "corner, rim or edge rounding, in units");
    s.Field("segments", &ShapeDef::segments, "steps per rounded quarter or around the axis; 0 for the shape's own");
    s.Field("top", &ShapeDef::top, "cone: top radius as a share of the bottom radius");
    s.Field("points", &ShapeDef::points, "lathe: profile (radius, height) bottom to top; extrusion: outline (x, y)");
}

namespace {

constexpr float kHalfPi = 0.5f * kPi;

/// The share of a shape's steps each of its versions keeps: the shape itself, then the coarser
/// ones drawn when it is small on screen.
constexpr std::array<float, 1 + Mesh::kMaxCoarser> kLevelShare{1.0f, 0.75f, 0.5f, 0.375f};

/// steps thinned for a detail level, never below minimum (nor below what it was).
int Thinned(int steps, int level, int minimum) {
    if (level <= 0) return steps;
    const int kept = static_cast<int>(std::lround(static_cast<float>(steps) * kLevelShare[static_cast<std::size_t>(level)]));
    return std::max(kept, std::min(minimum, steps));
}

/// Fewest steps around an axis: a hexagon still turns its light round.
constexpr int kFewestAround = 6;

/// The detail asked for, else the shape's own, thinned for small shapes (an eye a few pixels wide
/// needs no more triangles than its outline can show) and for the detail level.
int SegmentsOr(const ShapeDef& def, int fallback, int most, int level, int minimum) {
    int steps = fallback;
    if (def.segments > 0) {
        steps = std::min(def.segments, most);
    } else {
        const float extent = def.shape == ShapeKind::Lathe || def.shape == ShapeKind::Extrusion
                                 ? 1.0f
                                 : std::max({def.size.x, def.size.y, def.size.z});
        if (extent < 0.12f) {
            steps = std::max(fallback / 2, 1);
        } else if (extent < 0.3f) {
            steps = std::max(fallback * 3 / 4, std::min(fallback, 2));
        }
    }
    return Thinned(steps, level, minimum);
}

/// A rounding or bevel narrower than this (in units) is a few pixels wide at play distance: one
/// step, its normals turning smoothly across it, shades it as round as more steps would.
constexpr float kFineRounding = 0.05f;

/// Steps across a rounded edge or bevel of radius r: the detail asked for, else one step for a fine
/// rounding and fallback for a wider one.
int RoundingSteps(const ShapeDef& def, float r, int fallback, int most, int level) {
    if (def.segments > 0 || r >= kFineRounding) return SegmentsOr(def, fallback, most, level, 1);
    return 1;
}

/// Scales a built shape (normals follow the inverse scale) and moves it by offset.
void Transform(MeshBuilder& b, Vec3 scale, Vec3 offset) {
    for (Vec3& p : b.positions) p = p * scale + offset;
    for (Vec3& n : b.normals) n = glm::normalize(n / scale);
}

/// Coordinates along one axis of a rounded box face: the rounded zone at each end spaced so that
/// each step turns the normal by the same angle, the flat middle in one step.
std::vector<float> BoxAxis(float half, float r, int segments) {
    if (r <= 0.0f) return {-half, half};
    std::vector<float> out;
    for (int i = 0; i <= segments; ++i) {
        out.push_back(-(half - r) - r * std::tan(0.25f * kPi * static_cast<float>(segments - i) / static_cast<float>(segments)));
    }
    for (int i = 0; i <= segments; ++i) {
        out.push_back((half - r) + r * std::tan(0.25f * kPi * static_cast<float>(i) / static_cast<float>(segments)));
    }
    return out;
}

/// A box whose roundings are too small on screen to show their steps: its flat faces as they are,
/// each edge one bevel turning from one face's normal to the other's, each corner a triangle.
void BevelledBox(MeshBuilder& b, Vec3 half, float r) {
    const Vec3 inner = half - Vec3(r);
    // The vertex of face `axis` (on the side of sides[axis]) at the corner of the sides given.
    std::array<std::uint32_t, 3 * 8> at{};
    auto id = [](int axis, int sx, int sy, int sz) { return static_cast<std::size_t>(axis * 8 + sx * 4 + sy * 2 + sz); };
    for (int axis = 0; axis < 3; ++axis) {
        for (int corner = 0; corner < 8; ++corner) {
            const int sides[3] = {(corner >> 2) & 1, (corner >> 1) & 1, corner & 1};
            Vec3 p;
            Vec3 n(0.0f);
            for (int k = 0; k < 3; ++k) {
                const float sign = sides[k] != 0 ? 1.0f : -1.0f;
                p[k] = sign * (k == axis ? half[k] : inner[k]);
                if (k == axis) n[k] = sign;
            }
            const int ua = (axis + 1) % 3;
            const int va = (axis + 2) % 3;
            at[id(axis, sides[0], sides[1], sides[2])] =
                b.Vertex(p, n, {0.5f + p[ua] / (2.0f * half[ua]), 0.5f + p[va] / (2.0f * half[va])});
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        const int ua = (axis + 1) % 3;
        const int va = (axis + 2) % 3;
        for (int side = 0; side < 2; ++side) {
            auto corner = [&](int su, int sv) {
                int sides[3];
                sides[axis] = side;
                sides[ua] = su;
                sides[va] = sv;
                return at[id(axis, sides[0], sides[1], sides[2])];
            };
            b.Quad(corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1));  // the face
            // The bevels of this face towards the faces of its other two axes (first va's, along u,
            // then ua's, along v); each edge is made once, from the face of the lower axis of its two.
            for (const int other : {va, ua}) {
                if (other < axis) continue;
                const int along = other == va ? ua : va;
                for (int s = 0; s < 2; ++s) {
                    int a0[3], a1[3];
                    a0[axis] = a1[axis] = side;
                    a0[other] = a1[other] = s;
                    a0[along] = 0;
                    a1[along] = 1;
                    b.Quad(at[id(axis, a0[0], a0[1], a0[2])], at[id(axis, a1[0], a1[1], a1[2])],
                           at[id(other, a1[0], a1[1], a1[2])], at[id(other, a0[0], a0[1], a0[2])]);
                }
            }
        }
    }
    for (int corner = 0; corner < 8; ++corner) {
        const int sx = (corner >> 2) & 1, sy = (corner >> 1) & 1, sz = corner & 1;
        b.Triangle(at[id(0, sx, sy, sz)], at[id(1, sx, sy, sz)], at[id(2, sx, sy, sz)]);
    }
    // The corner triangle lies r / sqrt(3) out from the rounding's centre, the rounding at r.
    b.facetError = std::max(b.facetError, r * (1.0f - 1.0f / std::sqrt(3.0f)));
}

void RoundedBox(MeshBuilder& b, const ShapeDef& def, int level) {
    const Vec3 half = glm::max(def.size * 0.5f, Vec3(1e-4f));
    const float r = std::clamp(def.radius, 0.0f, std::min({half.x, half.y, half.z}));
    // Each coarser version halves the steps across a rounding, down to a single bevel.
    const int segments = RoundingSteps(def, r, 2, 16, 0) >> level;
    if (r > 0.0f && segments == 0) {
        BevelledBox(b, half, r);
        return;
    }
    // A face's rounded zone turns its normal by a quarter turn's half, in `segments` steps; its
    // corners both ways.
    const float step = 0.25f * kPi / static_cast<float>(std::max(segments, 1));
    b.Patch(r, step, r, step);
    const Vec3 inner = half - Vec3(r);
    const std::array<Vec3, 6> normals{Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0),
                                      Vec3(0, -1, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)};
    for (const Vec3& n : normals) {
        const int axis = n.x != 0.0f ? 0 : (n.y != 0.0f ? 1 : 2);
        const int ua = (axis + 1) % 3;
        const int va = (axis + 2) % 3;
        const std::vector<float> us = BoxAxis(half[ua], r, segments);
        const std::vector<float> vs = BoxAxis(half[va], r, segments);
        const auto first = static_cast<std::uint32_t>(b.positions.size());
        for (const float v : vs) {
            for (const float u : us) {
                Vec3 p = n * half[axis];
                p[ua] = u;
                p[va] = v;
                const Vec3 core = glm::clamp(p, -inner, inner);
                const Vec3 dir = r > 0.0f ? glm::normalize(p - core) : n;
                b.Vertex(r > 0.0f ? core + dir * r : p, dir,
                         {0.5f + u / (2.0f * half[ua]), 0.5f + v / (2.0f * half[va])});
            }
        }
        const auto row = static_cast<std::uint32_t>(us.size());
        for (std::uint32_t j = 0; j + 1 < vs.size(); ++j) {
            for (std::uint32_t i = 0; i + 1 < row; ++i) {
                const std::uint32_t a = first + j * row + i;
                b.Quad(a, a + 1, a + row + 1, a + row);
            }
        }
    }
}

/// Adds the points of an arc of radius r about centre (in profile space) whose normal turns from
/// angle `from` to `to` (radians, 0 = +r, pi/2 = +y).
void ArcRings(std::vector<Ring>& out, Vec2 centre, float r, float from, float to, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        const Vec2 n(std::cos(a), std::sin(a));
        out.push_back({centre.x + r * n.x, centre.y + r * n.y, n.x, n.y});
    }
}

/// An upright frustum (a cylinder when top is 1) with both rims bevelled.
void Frustum(MeshBuilder& b, const ShapeDef& def, float top, int level) {
    const float r0 = std::max(def.size.x * 0.5f, 1e-4f);
    const float r1 = r0 * std::clamp(top, 0.0f, 1.0f);
    const float h = std::max(def.size.y, 1e-4f);
    const float y0 = -0.5f * h;
    const float y1 = 0.5f * h;
    const int around = SegmentsOr(def, 16, 128, level, kFewestAround);
    const int bevelSteps =
        Thinned(def.segments > 0 ? std::clamp(def.segments / 8, 2, 8) : (def.radius < kFineRounding ? 1 : 3), level, 1);
    b.Patch(std::max(r0, 0.5f * def.size.z), 2.0f * kPi / static_cast<float>(around), std::max(def.radius, 0.0f),
            kHalfPi / static_cast<float>(bevelSteps));
    // Outward normal of the side, in profile space (radius, height).
    const Vec2 side = glm::normalize(Vec2(h, r0 - r1));
    const float sideAngle = std::atan2(side.y, side.x);
    const float bBottom = std::clamp(def.radius, 0.0f, std::min(0.5f * h, r0 * side.x / (1.0f + side.y)));
    const float bTop = std::clamp(def.radius, 0.0f, std::min(0.5f * h, r1 * side.x / (1.0f - side.y)));

    std::vector<Ring> rings{{0.0f, y0, 0.0f, -1.0f}};
    if (bBottom > 0.0f) {
        const Vec2 c(r0 - bBottom * (1.0f + side.y) / side.x, y0 + bBottom);
        ArcRings(rings, c, bBottom, -kHalfPi, sideAngle, bevelSteps);
    } else {
        rings.push_back({r0, y0, 0.0f, -1.0f});
        rings.push_back({r0, y0, side.x, side.y});
    }
    if (bTop > 0.0f) {
        const Vec2 c(r1 - bTop * (1.0f - side.y) / side.x, y1 - bTop);
        ArcRings(rings, c, bTop, sideAngle, kHalfPi, bevelSteps);
        rings.push_back({0.0f, y1, 0.0f, 1.0f});
    } else if (r1 > 0.0f) {
        rings.push_back({r1, y1, side.x, side.y});
        rings.push_back({r1, y1, 0.0f, 1.0f});
        rings.push_back({0.0f, y1, 0.0f, 1.0f});
    } else {
        rings.push_back({0.0f, y1, side.x, side.y});
    }
    // The bevel pulls a cone's widest ring in; stretch the radii back so the bounds are as asked.
    float widest = 0.0f;
    for (const Ring& ring : rings) widest = std::max(widest, ring.radius);
    const float stretch = widest > 0.0f ? r0 / widest : 1.0f;
    for (Ring& ring : rings) {
        ring.radius *= stretch;
        const Vec2 n = glm::normalize(Vec2(ring.nr / stretch, ring.ny));
        ring.nr = n.x;
        ring.ny = n.y;
    }
    AddLathe(b, rings, around);
    Transform(b, Vec3(1.0f, 1.0f, def.size.z / (2.0f * r0)), Vec3(0.0f));
}

void Capsule(MeshBuilder& b, const ShapeDef& def, int level) {
    const float r = std::max(def.size.x * 0.5f, 1e-4f);
    const float straight = std::max(def.size.y - 2.0f * r, 0.0f) * 0.5f;
    const int around = SegmentsOr(def, 16, 128, level, kFewestAround);
    const int steps = std::max(around / 4, level > 0 ? 2 : 3);
    b.Patch(std::max(r, 0.5f * def.size.z), 2.0f * kPi / static_cast<float>(around), r, kHalfPi / static_cast<float>(steps));
    std::vector<Ring> rings;
    ArcRings(rings, Vec2(0.0f, -straight), r, -kHalfPi, 0.0f, steps);
    ArcRings(rings, Vec2(0.0f, straight), r, 0.0f, kHalfPi, steps);
    AddLathe(b, rings, around);
    // Lower than wide: a squashed ball, still filling the box asked for.
    const float squash = def.size.y < 2.0f * r ? std::max(def.size.y, 1e-4f) / (2.0f * r) : 1.0f;
    Transform(b, Vec3(1.0f, squash, def.size.z / (2.0f * r)), Vec3(0.0f));
}

void Sphere(MeshBuilder& b, const ShapeDef& def, bool dome, int level) {
    const int around = SegmentsOr(def, 16, 128, level, kFewestAround);
    // A coarser version's steps from pole to equator turn no more than its steps around do.
    const int steps = std::max(around / 4, level > 0 ? 2 : 3);
    const float widest = 0.5f * std::max({def.size.x, dome ? 2.0f * def.size.y : def.size.y, def.size.z});
    b.Patch(widest, 2.0f * kPi / static_cast<float>(around), widest, kHalfPi / static_cast<float>(steps));
    std::vector<Ring> rings;
    if (dome) {
        rings.push_back({0.0f, 0.0f, 0.0f, -1.0f});
        rings.push_back({1.0f, 0.0f, 0.0f, -1.0f});
        ArcRings(rings, Vec2(0.0f), 1.0f, 0.0f, kHalfPi, steps);
    } else {
        ArcRings(rings, Vec2(0.0f), 1.0f, -kHalfPi, kHalfPi, 2 * steps);
    }
    AddLathe(b, rings, around);
    const Vec3 size = glm::max(def.size, Vec3(1e-4f));
    if (dome) {
        Transform(b, Vec3(size.x * 0.5f, size.y, size.z * 0.5f), Vec3(0.0f, -0.5f * size.y, 0.0f));
    } else {
        Transform(b, size * 0.5f, Vec3(0.0f));
    }
}

void Torus(MeshBuilder& b, const ShapeDef& def, int level) {
    const float outer = std::max(def.size.x * 0.5f, 1e-4f);
    const float tube = std::clamp(def.size.y * 0.5f, 1e-4f, outer * 0.5f);
    const int around = SegmentsOr(def, 16, 128, level, kFewestAround);
    const int tubeSteps = std::max(around / 2, 6);
    b.Patch(std::max(outer, 0.5f * def.size.z), 2.0f * kPi / static_cast<float>(around), tube,
            2.0f * kPi / static_cast<float>(tubeSteps));
    std::vector<Ring> rings;
    ArcRings(rings, Vec2(outer - tube, 0.0f), tube, -kPi, kPi, tubeSteps);
    AddLathe(b, rings, around);
    Transform(b, Vec3(1.0f, 1.0f, def.size.z / (2.0f * outer)), Vec3(0.0f));
}

void LatheProfile(MeshBuilder& b, const ShapeDef& def, int level) {
    std::vector<Vec2> points = def.points;
    for (Vec2& p : points) p.x = std::max(p.x, 0.0f);
    if (points.front().y > points.back().y) std::reverse(points.begin(), points.end());
    // Outward normal of each segment (radius, height).
    std::vector<Vec2> segmentNormals;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec2 d = points[i + 1] - points[i];
        const float length = glm::length(d);
        segmentNormals.push_back(length > 0.0f ? Vec2(d.y, -d.x) / length : Vec2(1.0f, 0.0f));
    }
    constexpr float kSmoothCos = 0.64f;  // turns sharper than about 50 degrees make a hard edge
    std::vector<Ring> rings;
    const Vec2 first = points.front();
    if (first.x > 0.0f) {
        rings.push_back({0.0f, first.y, 0.0f, -1.0f});
        rings.push_back({first.x, first.y, 0.0f, -1.0f});
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 p = points[i];
        const Vec2 before = segmentNormals[i == 0 ? 0 : i - 1];
        const Vec2 after = segmentNormals[std::min(i, segmentNormals.size() - 1)];
        if (glm::dot(before, after) >= kSmoothCos) {
            const Vec2 n = glm::normalize(before + after);
            rings.push_back({p.x, p.y, n.x, n.y});
        } else {
            rings.push_back({p.x, p.y, before.x, before.y});
            rings.push_back({p.x, p.y, after.x, after.y});
        }
    }
    const Vec2 last = points.back();
    if (last.x > 0.0f) {
        rings.push_back({last.x, last.y, 0.0f, 1.0f});
        rings.push_back({0.0f, last.y, 0.0f, 1.0f});
    }
    const int around = SegmentsOr(def, 16, 128, level, kFewestAround);
    float widest = 0.0f;
    for (const Vec2& p : points) widest = std::max(widest, p.x);
    b.Curve(widest, 2.0f * kPi / static_cast<float>(around));
    AddLathe(b, rings, around);
}

float SignedArea(const std::vector<Vec2>& polygon) {
    float area = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i];
        const Vec2 c = polygon[(i + 1) % polygon.size()];
        area += a.x * c.y - c.x * a.y;
    }
    return 0.5f * area;
}

float Cross(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

/// Ear-clips a counter-clockwise polygon into triangles of indices into it.
std::vector<std::uint32_t> Triangulate(const std::vector<Vec2>& polygon) {
    std::vector<std::uint32_t> left(polygon.size());
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = static_cast<std::uint32_t>(i);
    std::vector<std::uint32_t> out;
    std::size_t guard = 0;
    while (left.size() > 3 && guard++ < polygon.size() * polygon.size()) {
        bool clipped = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            const std::uint32_t ia = left[(i + left.size() - 1) % left.size()];
            const std::uint32_t ib = left[i];
            const std::uint32_t ic = left[(i + 1) % left.size()];
            const Vec2 a = polygon[ia], bp = polygon[ib], c = polygon[ic];
            if (Cross(a, bp, c) <= 0.0f) continue;  // a reflex corner is no ear
            bool empty = true;
            for (const std::uint32_t k : left) {
                if (k == ia || k == ib || k == ic) continue;
                const Vec2 p = polygon[k];
                if (Cross(a, bp, p) >= 0.0f && Cross(bp, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // a self-touching outline: fan what is left
    }
    for (std::size_t i = 1; i + 1 < left.size(); ++i) out.insert(out.end(), {left[0], left[i], left[i + 1]});
    return out;
}

void Extrusion(MeshBuilder& b, const ShapeDef& def, int level) {
    std::vector<Vec2> outline = def.points;
    if (SignedArea(outline) < 0.0f) std::reverse(outline.begin(), outline.end());
    const std::size_t count = outline.size();
    const float depth = std::max(def.size.z, 1e-4f);
    const float bevel = std::clamp(def.radius, 0.0f, 0.5f * depth);
    const int steps = bevel > 0.0f ? RoundingSteps(def, bevel, 3, 16, level) : 0;
    if (steps > 0) b.Curve(bevel, kHalfPi / static_cast<float>(steps));

    std::vector<Vec2> edgeNormals(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 d = outline[(i + 1) % count] - outline[i];
        const float length = glm::length(d);
        edgeNormals[i] = length > 0.0f ? Vec2(d.y, -d.x) / length : Vec2(1.0f, 0.0f);
    }
    // Each corner moves inwards along its miter so that both of its edges move by the bevel.
    std::vector<Vec2> inset(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 before = edgeNormals[(i + count - 1) % count];
        const Vec2 after = edgeNormals[i];
        Vec2 miter = (before + after) / std::max(1.0f + glm::dot(before, after), 0.1f);
        if (glm::length(miter) > 3.0f) miter = glm::normalize(miter) * 3.0f;
        inset[i] = outline[i] - miter * bevel;
    }

    // Profile across the depth, front (-Z, towards a camera looking along +Z) to back.
    struct Step {
        float in;  // share of the bevel the corner is pulled in
        float z;
        float sideShare;  // how much of the normal is the side's
        float zNormal;
    };
    std::vector<Step> profile;
    const float flat = 0.5f * depth - bevel;
    if (steps == 0) {
        profile = {{0.0f, -flat, 1.0f, 0.0f}, {0.0f, flat, 1.0f, 0.0f}};
    } else {
        for (int k = 0; k <= steps; ++k) {
            const float phi = kHalfPi * static_cast<float>(k) / static_cast<float>(steps);
            profile.push_back({1.0f - std::sin(phi), -flat - bevel * std::cos(phi), std::sin(phi), -std::cos(phi)});
        }
        for (int k = steps; k >= 0; --k) {
            const float phi = kHalfPi * static_cast<float>(k) / static_cast<float>(steps);
            profile.push_back({1.0f - std::sin(phi), flat + bevel * std::cos(phi), std::sin(phi), std::cos(phi)});
        }
    }

    // Columns around the outline: one per smooth corner, two (one per edge) at a sharp one.
    struct Column {
        std::size_t corner;
        Vec2 normal;
    };
    constexpr float kSmoothCos = 0.77f;  // corners sharper than about 40 degrees stay cut
    std::vector<Column> columns;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 before = edgeNormals[(i + count - 1) % count];
        const Vec2 after = edgeNormals[i];
        if (glm::dot(before, after) >= kSmoothCos) {
            columns.push_back({i, glm::normalize(before + after)});
        } else {
            columns.push_back({i, before});
            columns.push_back({i, after});
        }
    }
    const auto rows = static_cast<std::uint32_t>(profile.size());
    const auto firstSide = static_cast<std::uint32_t>(b.positions.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const Column& column = columns[c];
        for (const Step& step : profile) {
            const Vec2 p = glm::mix(outline[column.corner], inset[column.corner], step.in);
            const Vec3 n(column.normal.x * step.sideShare, column.normal.y * step.sideShare, step.zNormal);
            b.Vertex({p.x, p.y, step.z}, glm::normalize(n),
                     {static_cast<float>(c) / static_cast<float>(columns.size()),
                      (step.z + 0.5f * depth) / depth});
        }
    }
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::size_t next = (c + 1) % columns.size();
        if (columns[c].corner == columns[next].corner) continue;  // the two sides of a sharp corner
        const std::uint32_t a0 = firstSide + static_cast<std::uint32_t>(c) * rows;
        const std::uint32_t b0 = firstSide + static_cast<std::uint32_t>(next) * rows;
        for (std::uint32_t k = 0; k + 1 < rows; ++k) b.Quad(a0 + k, b0 + k, b0 + k + 1, a0 + k + 1);
    }

    Vec2 low = outline[0], high = outline[0];
    for (const Vec2& p : outline) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const Vec2 extent = glm::max(high - low, Vec2(1e-4f));
    const std::vector<std::uint32_t> triangles = Triangulate(inset);
    for (const float side : {-1.0f, 1.0f}) {
        const auto first = static_cast<std::uint32_t>(b.positions.size());
        for (const Vec2& p : inset) b.Vertex({p.x, p.y, side * 0.5f * depth}, {0.0f, 0.0f, side}, (p - low) / extent);
        for (std::size_t t = 0; t < triangles.size(); t += 3) {
            b.Triangle(first + triangles[t], first + triangles[t + 1], first + triangles[t + 2]);
        }
    }
}

void RoundedPlane(MeshBuilder& b, const ShapeDef& def, int level) {
    const float hx = std::max(def.size.x * 0.5f, 1e-4f);
    const float hz = std::max(def.size.z * 0.5f, 1e-4f);
    const float r = std::clamp(def.radius, 0.0f, std::min(hx, hz));
    const int steps = r > 0.0f ? SegmentsOr(def, 6, 32, level, 1) : 0;
    if (steps > 0) b.Curve(r, kHalfPi / static_cast<float>(steps));
    const Vec3 up(0.0f, 1.0f, 0.0f);
    const std::uint32_t centre = b.Vertex(Vec3(0.0f), up, {0.5f, 0.5f});
    const std::array<Vec2, 4> corners{Vec2(hx - r, hz - r), Vec2(-(hx - r), hz - r), Vec2(-(hx - r), -(hz - r)),
                                      Vec2(hx - r, -(hz - r))};
    const auto first = static_cast<std::uint32_t>(b.positions.size());
    for (std::size_t c = 0; c < corners.size(); ++c) {
        for (int k = 0; k <= steps; ++k) {
            const float a = kHalfPi * (static_cast<float>(c) + static_cast<float>(k) / static_cast<float>(std::max(steps, 1)));
            const Vec2 p = corners[c] + r * Vec2(std::cos(a), std::sin(a));
            b.Vertex({p.x, 0.0f, p.y}, up, {0.5f + p.x / (2.0f * hx), 0.5f + p.y / (2.0f * hz)});
            if (steps == 0) break;
        }
    }
    const auto ring = static_cast<std::uint32_t>(b.positions.size()) - first;
    for (std::uint32_t i = 0; i < ring; ++i) b.Triangle(centre, first + i, first + (i + 1) % ring);
}

const char* KindName(ShapeKind kind) {
    for (const auto& [name, value] : EnumNames<ShapeKind>::values) {
        if (value == static_cast<int>(kind)) return name.data();
    }
    return "None";
}

struct Cached {
    ShapeDef def;
    std::unique_ptr<Mesh> mesh;
    std::vector<std::unique_ptr<Mesh>> coarser;  // what mesh->Coarser() points at
};

struct Cache {
    // By hash, each bucket holding the definitions that share it; a lookup that finds its shape
    // allocates nothing, so a part shown for the first time mid-play costs no allocation.
    std::unordered_map<std::uint64_t, std::vector<Cached>> meshes;
    ShapeKitStats stats;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

bool CanBuild(const ShapeDef& def) {
    switch (def.shape) {
        case ShapeKind::None: return false;
        case ShapeKind::Lathe: return def.points.size() >= 2;
        case ShapeKind::Extrusion: return def.points.size() >= 3 && std::abs(SignedArea(def.points)) > 1e-8f;
        default: return true;
    }
}

}  // namespace

std::unique_ptr<Mesh> ShapeKit::Generate(const ShapeDef& def, int level) {
    MeshBuilder b;
    level = std::clamp(level, 0, Mesh::kMaxCoarser);
    if (CanBuild(def)) {
        switch (def.shape) {
            case ShapeKind::None: break;
            case ShapeKind::RoundedBox: RoundedBox(b, def, level); break;
            case ShapeKind::RoundedCylinder: Frustum(b, def, 1.0f, level); break;
            case ShapeKind::Cone: Frustum(b, def, def.top, level); break;
            case ShapeKind::Capsule: Capsule(b, def, level); break;
            case ShapeKind::Sphere: Sphere(b, def, false, level); break;
            case ShapeKind::Hemisphere: Sphere(b, def, true, level); break;
            case ShapeKind::Torus: Torus(b, def, level); break;
            case ShapeKind::Lathe: LatheProfile(b, def, level); break;
            case ShapeKind::Extrusion: Extrusion(b, def, level); break;
            case ShapeKind::RoundedPlane: RoundedPlane(b, def, level); break;
        }
    }
    return b.Build(KindName(def.shape));
}

std::uint64_t ShapeKit::Hash(const ShapeDef& def) {
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    mix(&def.shape, sizeof(def.shape));
    mix(&def.size, sizeof(def.size));
    mix(&def.radius, sizeof(def.radius));
    mix(&def.segments, sizeof(def.segments));
    mix(&def.top, sizeof(def.top));
    for (const Vec2& p : def.points) mix(&p, sizeof(p));
    return hash;
}

const Mesh* ShapeKit::Get(const ShapeDef& def) {
    if (!CanBuild(def)) return nullptr;
    Cache& cache = TheCache();
    ++cache.stats.requests;
    std::vector<Cached>& bucket = cache.meshes[Hash(def)];
    for (const Cached& entry : bucket) {
        if (entry.def == def) return entry.mesh.get();
    }
    Cached entry{def, Generate(def), {}};
    // The coarser versions, each kept only when it saves triangles over the last one kept.
    std::array<const Mesh*, Mesh::kMaxCoarser> coarser{};
    const Mesh* finer = entry.mesh.get();
    for (int level = 1; level <= Mesh::kMaxCoarser; ++level) {
        std::unique_ptr<Mesh> mesh = Generate(def, level);
        if (mesh->Indices().size() >= finer->Indices().size()) continue;
        finer = mesh.get();
        coarser[entry.coarser.size()] = finer;
        entry.coarser.push_back(std::move(mesh));
    }
    entry.mesh->SetCoarser(coarser, static_cast<int>(entry.coarser.size()));
    bucket.push_back(std::move(entry));
    ++cache.stats.built;
    return bucket.back().mesh.get();
}

ShapeKitStats ShapeKit::Stats() { return TheCache().stats; }

}  // namespace platform
