#pragma once
// Builds indexed triangles for generated meshes (the built-in shapes and the shape kit).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/math/types.h"
#include "platform/render/mesh.h"

namespace platform {

/// Builds indexed triangles whose winding faces the way their vertex normals point.
struct MeshBuilder {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
    /// The largest distance by which a facet strays from the round surface it stands for.
    float facetError = 0.0f;

    /// Notes a curve of radius r drawn in steps of stepAngle radians: each chord strays from the
    /// arc by r (1 - cos(step / 2)) at its middle.
    void Curve(float r, float stepAngle) { Patch(r, stepAngle, 0.0f, 0.0f); }
    /// The same for a surface curved both ways (a ball, a rounded corner), by r1 in steps of
    /// step1 one way and r2 in steps of step2 the other: a patch's middle strays by both.
    void Patch(float r1, float step1, float r2, float step2) {
        auto sag = [](float r, float step) { return std::abs(r) * (1.0f - std::cos(0.5f * std::min(step, kPi))); };
        facetError = std::max(facetError, sag(r1, step1) + sag(r2, step2));
    }

    std::uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (glm::dot(face, face) < 1e-14f) return;  // degenerate (a pole)
        // Front faces are clockwise seen from the front in our left-handed space, which is
        // cross(b - a, c - a) pointing along the normal.
        if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::unique_ptr<Mesh> Build(std::string name) {
        auto mesh = std::make_unique<Mesh>();
        mesh->SetData(std::move(positions), std::move(normals), std::move(uvs), std::move(indices));
        mesh->SetName(std::move(name));
        mesh->SetFacetError(facetError);
        return mesh;
    }
};

/// A profile ring of a surface of revolution about Y: radius, height, the profile normal (nr, ny).
struct Ring {
    float radius;
    float y;
    float nr;
    float ny;
};

inline void AddLathe(MeshBuilder& b, const std::vector<Ring>& rings, int segments) {
    const auto first = static_cast<std::uint32_t>(b.positions.size());
    for (std::size_t r = 0; r < rings.size(); ++r) {
        for (int s = 0; s <= segments; ++s) {
            const float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float cx = std::cos(angle);
            const float cz = std::sin(angle);
            const Ring& ring = rings[r];
            b.Vertex({ring.radius * cx, ring.y, ring.radius * cz}, glm::normalize(Vec3(ring.nr * cx, ring.ny, ring.nr * cz)),
                     {static_cast<float>(s) / static_cast<float>(segments),
                      static_cast<float>(r) / static_cast<float>(rings.size() - 1)});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = first + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            b.Quad(a, a + 1, a + row + 1, a + row);
        }
    }
}

inline void AddDisc(MeshBuilder& b, float y, float radius, float normalY, int segments) {
    const Vec3 n(0.0f, normalY, 0.0f);
    const std::uint32_t center = b.Vertex({0.0f, y, 0.0f}, n, {0.5f, 0.5f});
    const auto first = static_cast<std::uint32_t>(b.positions.size());
    for (int s = 0; s <= segments; ++s) {
        const float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        b.Vertex({radius * std::cos(angle), y, radius * std::sin(angle)}, n,
                 {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)});
    }
    for (int s = 0; s < segments; ++s) {
        b.Triangle(center, first + static_cast<std::uint32_t>(s), first + static_cast<std::uint32_t>(s) + 1);
    }
}

}  // namespace platform
