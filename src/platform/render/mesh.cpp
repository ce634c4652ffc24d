/*
 * Holds triangle data, picks coarser versions for small drawing, and generates the built-in
 * shapes. SetData brings whatever it is given into a consistent state: valid indices, one normal
 * and one uv per vertex, and matching bounds. The shapes are put together in a MeshBuilder from
 * flat grids, discs and rings turned around the Y axis, and Builtin makes each one on first
 * request and keeps it.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/mesh_builder.h"

namespace platform {
namespace {

void AddGrid(MeshBuilder& b, Vec3 origin, Vec3 axisU, Vec3 axisV, Vec3 normal, int cells) {
    // Indices are offset by the vertices already in the builder, so several grids can share one
    // mesh, as the six box faces do.
    const auto first = static_cast<std::uint32_t>(b.positions.size());
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(cells);
            const float v = static_cast<float>(j) / static_cast<float>(cells);
            b.Vertex(origin + axisU * u + axisV * v, normal, {u, v});
        }
    }
    // Each row has one vertex more than it has cells. With 10 cells a row is 11 vertices, so the
    // cell at i = 2, j = 1 has corners 13, 14, 25 and 24 when first is 0.
    const auto row = static_cast<std::uint32_t>(cells + 1);
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const std::uint32_t a = first + static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
            b.Quad(a, a + 1, a + row + 1, a + row);
        }
    }
}

/// Rings of a half sphere of radius r centred at height cy, from its equator to its pole.
void HemisphereRings(std::vector<Ring>& out, float r, float cy, bool upper, int steps, bool includeEquator) {
    // Skipping step 0 leaves out the equator, so two halves that meet there do not both add it.
    // With r = 0.5 and 6 steps, step 2 is 30 degrees: radius 0.433, height 0.25 from cy.
    for (int i = includeEquator ? 0 : 1; i <= steps; ++i) {
        const float phi = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(steps);
        const float sign = upper ? 1.0f : -1.0f;
        out.push_back({r * std::cos(phi), cy + sign * r * std::sin(phi), std::cos(phi), sign * std::sin(phi)});
    }
}

}  // namespace

void Mesh::SetData(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
                   std::vector<std::uint32_t> indices) {
    positions_ = std::move(positions);
    const std::size_t count = positions_.size();
    indices_.clear();
    indices_.reserve(indices.size());
    // The bound i + 2 ignores an incomplete triangle at the end: 7 indices give two triangles.
    // Filtering comes first because the normals below look up positions through these indices
    // unchecked.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] < count && indices[i + 1] < count && indices[i + 2] < count) {
            indices_.insert(indices_.end(), {indices[i], indices[i + 1], indices[i + 2]});
        }
    }
    if (normals.size() == count) {
        normals_ = std::move(normals);
    } else {
        normals_.assign(count, Vec3(0.0f));
        for (std::size_t i = 0; i < indices_.size(); i += 3) {
            const Vec3 a = positions_[indices_[i]];
            // The cross product is twice the triangle's area in length, so large triangles weigh
            // more in a shared vertex's normal. With clockwise front faces in left-handed space it
            // points out of the front.
            const Vec3 face = glm::cross(positions_[indices_[i + 1]] - a, positions_[indices_[i + 2]] - a);
            for (int k = 0; k < 3; ++k) normals_[indices_[i + k]] += face;
        }
        for (Vec3& n : normals_) {
            const float length = glm::length(n);
            // Vertices that no triangle uses, or whose face normals cancel out, have no direction
            // to normalise and get straight up instead of a division by zero.
            n = length > 0.0f ? n / length : Vec3(0.0f, 1.0f, 0.0f);
        }
    }
    if (uvs.size() == count) {
        uvs_ = std::move(uvs);
    } else {
        uvs_.assign(count, Vec2(0.0f));
    }
    boundsMin_ = boundsMax_ = Vec3(0.0f);
    if (!positions_.empty()) {
        // Starting from a real vertex keeps the origin out of the bounds: x values from 2 to 5
        // give a minimum of 2, not 0.
        boundsMin_ = boundsMax_ = positions_[0];
        for (const Vec3& p : positions_) {
            boundsMin_ = glm::min(boundsMin_, p);
            boundsMax_ = glm::max(boundsMax_, p);
        }
    }
    Touch();
}

void Mesh::SetCoarser(const std::array<const Mesh*, kMaxCoarser>& coarser, int count) {
    // Only the pointers are stored, so the coarser meshes must outlive their use here, and the
    // first count entries must not be null.
    coarser_ = coarser;
    coarserCount_ = std::clamp(count, 0, kMaxCoarser);
}

const Mesh& Mesh::ForFacetError(float allowedError) const {
    const Mesh* chosen = this;
    // The walk stops at the first version that is too coarse, so it relies on errors growing along
    // the list. With errors 0.01, 0.04 and 0.1 and 0.05 allowed, the second is chosen.
    for (int i = 0; i < coarserCount_ && coarser_[static_cast<std::size_t>(i)]->FacetError() <= allowedError; ++i) {
        chosen = coarser_[static_cast<std::size_t>(i)];
    }
    return *chosen;
}

std::unique_ptr<Mesh> Mesh::MakePrimitive(PrimitiveShape shape) {
    MeshBuilder b;
    constexpr int kSegments = 24;
    switch (shape) {
        case PrimitiveShape::None:
            return b.Build("None");
        case PrimitiveShape::Box: {
            const std::array<Vec3, 6> normals{Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0),
                                              Vec3(0, -1, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)};
            for (const Vec3& n : normals) {
                // For the top and bottom faces the cross product with the Y axis would be zero and
                // could not be normalised, so they take X as u.
                const Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : glm::normalize(glm::cross(Vec3(0, 1, 0), n));
                const Vec3 v = glm::cross(n, u);
                AddGrid(b, n * 0.5f - u * 0.5f - v * 0.5f, u, v, n, 1);
            }
            return b.Build("Box");
        }
        case PrimitiveShape::Sphere: {
            std::vector<Ring> rings;
            std::vector<Ring> lower;
            // The lower half leaves out the equator and is reversed to run from pole to equator.
            // The upper half adds the equator once, giving 8 + 9 = 17 rings from bottom to top.
            HemisphereRings(lower, 0.5f, 0.0f, false, 8, false);
            std::reverse(lower.begin(), lower.end());
            rings = lower;
            HemisphereRings(rings, 0.5f, 0.0f, true, 8, true);
            AddLathe(b, rings, kSegments);
            return b.Build("Sphere");
        }
        case PrimitiveShape::Capsule: {
            std::vector<Ring> rings;
            // Both halves keep their equators, at y = -0.5 and 0.5, and the stretch between those
            // two rings is the straight side.
            HemisphereRings(rings, 0.5f, -0.5f, false, 6, true);
            std::reverse(rings.begin(), rings.end());
            HemisphereRings(rings, 0.5f, 0.5f, true, 6, true);
            AddLathe(b, rings, kSegments);
            return b.Build("Capsule");
        }
        case PrimitiveShape::Cylinder:
            AddLathe(b, {{0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}}, kSegments);
            AddDisc(b, 1.0f, 0.5f, 1.0f, kSegments);
            AddDisc(b, -1.0f, 0.5f, -1.0f, kSegments);
            return b.Build("Cylinder");
        case PrimitiveShape::Plane:
            AddGrid(b, Vec3(-5.0f, 0.0f, -5.0f), Vec3(10, 0, 0), Vec3(0, 0, 10), Vec3(0, 1, 0), 10);
            return b.Build("Plane");
        case PrimitiveShape::Quad:
            AddGrid(b, Vec3(-0.5f, -0.5f, 0.0f), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, -1), 1);
            return b.Build("Quad");
    }
    return b.Build("None");
}

Mesh* Mesh::Builtin(PrimitiveShape shape) {
    // Slot 0 belongs to None and stays empty. A new shape needs a larger array, or the range check
    // below returns nullptr for it. The array owns the meshes, so callers must not delete them.
    static std::array<std::unique_ptr<Mesh>, 7> builtins;
    const auto index = static_cast<std::size_t>(shape);
    if (shape == PrimitiveShape::None || index >= builtins.size()) return nullptr;
    if (!builtins[index]) builtins[index] = MakePrimitive(shape);
    return builtins[index].get();
}

}  // namespace platform
