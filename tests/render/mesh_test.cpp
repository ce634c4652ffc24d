// Built-in meshes and glTF meshes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/mesh.h"
#include "support/test_world.h"

namespace platform {
namespace {

// Checks the geometry that meshes hand out: the size and facing of the built-in shapes, the repair
// of bad index data, and the change of handedness when a glTF file is loaded. Facing is tested
// through the winding of the triangles together with their normals, since the two must agree for a
// surface to be drawn and lit from the same side.
TEST(MeshTest, BuiltInShapesFaceOutwardsWithTheirDocumentedSizes) {
    struct Case {
        PrimitiveShape shape;
        Vec3 min;
        Vec3 max;
    };
    const Case cases[] = {
        {PrimitiveShape::Box, Vec3(-0.5f), Vec3(0.5f)},
        {PrimitiveShape::Sphere, Vec3(-0.5f), Vec3(0.5f)},
        {PrimitiveShape::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {PrimitiveShape::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {PrimitiveShape::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
        {PrimitiveShape::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        const Mesh* mesh = Mesh::Builtin(c.shape);
        ASSERT_NE(mesh, nullptr);
        // Asking twice must give the same pointer, so built-in meshes are shared and handed out as
        // const.
        EXPECT_EQ(Mesh::Builtin(c.shape), mesh) << "shared";
        ASSERT_FALSE(mesh->Indices().empty());
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh->BoundsMin()[axis], c.min[axis], 1e-4f) << mesh->Name();
            EXPECT_NEAR(mesh->BoundsMax()[axis], c.max[axis], 1e-4f) << mesh->Name();
        }
        const auto& p = mesh->Positions();
        const auto& n = mesh->Normals();
        const auto& idx = mesh->Indices();
        // Indices come in threes, one triangle at a time.
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            // The cross product of two edges points to the side the winding faces, and its dot
            // product with the summed vertex normals is positive when both agree. A triangle
            // without area gives zero and fails too.
            const Vec3 face = glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]);
            ASSERT_GT(glm::dot(face, n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]]), 0.0f)
                << mesh->Name() << " triangle " << i / 3 << " winds against its normals";
        }
    }
    // None is a valid argument with no mesh behind it, so callers have to handle null.
    EXPECT_EQ(Mesh::Builtin(PrimitiveShape::None), nullptr);
    const Vec3 quadNormal = Mesh::Builtin(PrimitiveShape::Quad)->Normals()[0];
    EXPECT_EQ(quadNormal, Vec3(0.0f, 0.0f, -1.0f)) << "a quad faces a camera looking along +Z";
}

TEST(MeshTest, SetDataDropsTrianglesWithIndicesPastTheVertices) {
    Mesh mesh;
    // There are three vertices, so valid indices are 0 to 2. The second triangle uses 7 and is
    // dropped whole, which leaves the three indices of the first.
    mesh.SetData({Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f)}, {}, {}, {0, 1, 2, 0, 1, 7});
    EXPECT_EQ(mesh.Indices().size(), 3u);
    EXPECT_EQ(mesh.Normals().size(), 3u) << "normals are computed when none are given";
    // Texture coordinates were not given either, yet there is one per vertex, so the arrays can be
    // read with the same index.
    EXPECT_EQ(mesh.Uvs().size(), 3u);
}

TEST(MeshTest, GltfTrianglesComeInMirroredIntoOurHandedness) {
    testing::TestWorld world;
    // One triangle in the XY plane, counter-clockwise seen from +Z (glTF's front).
    // Buffer: 3 float3 positions (36 bytes) + 3 ushort indices (6 bytes, padded to 8).
    const std::string path = (world.DataDir() / "triangle.gltf").string();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is loaded below.
    std::ofstream(path) << R"({
      "asset": {"version": "2.0"},
      "buffers": [{"byteLength": 44, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA="}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
      "accessors": [
        {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]},
        {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}]
    })";
    std::string error;
    std::unique_ptr<Mesh> mesh = Mesh::LoadGltf(path, &error);
    ASSERT_NE(mesh, nullptr) << error;
    ASSERT_EQ(mesh->Indices().size(), 3u);
    // The file has no normals, so this one is computed from the triangle. It therefore also shows
    // that the winding was turned along with the positions.
    EXPECT_EQ(mesh->Normals()[0], Vec3(0.0f, 0.0f, -1.0f)) << "glTF's +Z front becomes our -Z";

    // A file that cannot be opened is reported by a null mesh and a message, not by an exception.
    EXPECT_EQ(Mesh::LoadGltf((world.DataDir() / "missing.gltf").string(), &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace platform
