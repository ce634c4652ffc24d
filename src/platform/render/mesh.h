#pragma once
// Triangle meshes: the built-in shapes and meshes read from glTF files.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/types.h"
#include "platform/render/render_asset.h"

namespace platform {

/// The built-in shapes, each centred on the origin with unit size (the capsule is 2 tall, like a
/// standing character; the plane is 10 x 10 facing +Y; the quad is 1 x 1 facing -Z).
enum class PrimitiveShape { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };

/// Indexed triangles with per-vertex position, normal and texture coordinate.
class Mesh final : public RenderAsset {
public:
    Mesh() = default;

    const std::vector<Vec3>& Positions() const { return positions_; }
    const std::vector<Vec3>& Normals() const { return normals_; }
    const std::vector<Vec2>& Uvs() const { return uvs_; }
    /// Three indices per triangle, clockwise seen from the front (left-handed).
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    /// Replaces the vertices and triangles; normals and uvs may be empty (normals are then computed
    /// from the triangles, uvs are zero). Indices past the vertex count drop their triangle.
    void SetData(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
                 std::vector<std::uint32_t> indices);
    /// Local bounds of the vertices (both zero for an empty mesh).
    Vec3 BoundsMin() const { return boundsMin_; }
    Vec3 BoundsMax() const { return boundsMax_; }

    /// How far, in mesh units, its flat facets stray at most from the round surface they stand for
    /// (0 for a mesh with nothing round, or one read from a file).
    float FacetError() const { return facetError_; }
    void SetFacetError(float error) { facetError_ = error; }
    /// Up to kMaxCoarser versions of the same shape with fewer triangles, finest first, for drawing
    /// it small (the shape kit makes them). They are not owned here.
    static constexpr int kMaxCoarser = 3;
    void SetCoarser(const std::array<const Mesh*, kMaxCoarser>& coarser, int count);
    int CoarserCount() const { return coarserCount_; }
    const Mesh& Coarser(int i) const { return *coarser_[static_cast<std::size_t>(i)]; }
    /// The version with the fewest triangles whose facets stray by at most allowedError mesh units;
    /// this mesh itself when none of the coarser ones is close enough.
    const Mesh& ForFacetError(float allowedError) const;

    /// Builds a built-in shape; an empty mesh for PrimitiveShape::None.
    static std::unique_ptr<Mesh> MakePrimitive(PrimitiveShape shape);
    /// The shared built-in mesh of a shape (made on first use, lives for the process); nullptr for None.
    static Mesh* Builtin(PrimitiveShape shape);
    /// Reads the first mesh of a glTF file (.gltf or .glb), all its primitives merged; nullptr with
    /// error set when the file cannot be read or has no triangles.
    static std::unique_ptr<Mesh> LoadGltf(const std::string& path, std::string* error = nullptr);
    /// The asset database's loader: a glTF file.
    static std::unique_ptr<Mesh> LoadAsset(const AssetFile& file, ReadContext& context);

private:
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<std::uint32_t> indices_;
    Vec3 boundsMin_{0.0f};
    Vec3 boundsMax_{0.0f};
    float facetError_ = 0.0f;
    std::array<const Mesh*, kMaxCoarser> coarser_{};
    int coarserCount_ = 0;
};

}  // namespace platform
