// The shape kit: closed, outward-wound meshes that fill the box they were asked for, generated
// once per set of numbers and asked for by name from scene data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <map>
#include <tuple>

#include "platform/data/scene_data.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shape_kit.h"
#include "platform/scene/scene.h"
#include "support/test_world.h"

namespace platform {
namespace {

/// Geometry facts of a mesh, with vertices welded by position (hard edges split vertices).
struct Topology {
    int openEdges = 0;         // edges with a triangle on one side only
    int doubledEdges = 0;      // an edge walked the same way by two triangles: winding flips there
    int overusedEdges = 0;     // an edge shared by more than two triangles
    float signedVolume = 0.0f;  // positive when the faces point outwards
};

// Welds corners by position, counts how often each directed edge is walked and compares every
// direction with its reverse. In a closed, evenly wound mesh each direction occurs once: triangles
// (0, 1, 2) and (2, 1, 3) share an edge, walked 1 to 2 by the first and 2 to 1 by the second. The
// index count must be a multiple of three.
Topology Inspect(const Mesh& mesh) {
    std::map<std::tuple<long, long, long>, std::uint32_t> welded;
    auto weld = [&welded](Vec3 p) {
        // Rounds to steps of 0.0001, so x 0.25 becomes 2500 and float noise far below a step
        // rarely separates two corners of the same point.
        const auto key = std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
        // The map's size is the next free number. An existing key keeps its entry, so the returned
        // number is the old one for a known position and the new one otherwise.
        return welded.emplace(key, static_cast<std::uint32_t>(welded.size())).first->second;
    };
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
    Topology t;
    const auto& p = mesh.Positions();
    const auto& idx = mesh.Indices();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const Vec3 a = p[idx[i]], b = p[idx[i + 1]], c = p[idx[i + 2]];
        // Each term is the signed volume of the tetrahedron between the triangle and the origin.
        // Over a closed mesh the parts outside the surface cancel and the sum is the enclosed
        // volume, negative if the faces point inwards.
        t.signedVolume += glm::dot(a, glm::cross(b, c)) / 6.0f;
        const std::uint32_t w[3] = {weld(a), weld(b), weld(c)};
        // Counting a collapsed triangle would spoil the edge counts: corners (3, 3, 5) walk 3 to 5
        // and 5 to 3 on top of the neighbours' own walks and would look like doubled edges.
        if (w[0] == w[1] || w[1] == w[2] || w[0] == w[2]) continue;  // a sliver at a pole
        for (int k = 0; k < 3; ++k) ++directed[{w[k], w[(k + 1) % 3]}];
    }
    for (const auto& [edge, count] : directed) {
        if (count > 1) ++t.doubledEdges;
        const auto back = directed.find({edge.second, edge.first});
        const int other = back == directed.end() ? 0 : back->second;
        if (other == 0) ++t.openEdges;
        // An edge walked both ways is visited once for each direction, so it can be counted twice
        // here. The tests only compare this number with zero.
        if (count + other > 2) ++t.overusedEdges;
    }
    return t;
}

// One row of the shape table: a definition and the box its mesh must fill. A shape that is not
// closed is expected to have open edges, and its volume is not checked.
struct ShapeCase {
    const char* name;
    ShapeDef def;
    Vec3 min;
    Vec3 max;
    bool closed = true;
};

// Segments stay 0, which leaves the detail to the kit; for a unit sphere that gives more vertices
// than 8 segments and fewer than 48.
ShapeDef Def(ShapeKind shape, Vec3 size, float radius = 0.0f, float top = 0.0f, std::vector<Vec2> points = {}) {
    return {.shape = shape, .size = size, .radius = radius, .segments = 0, .top = top, .points = std::move(points)};
}

// Each point is a distance from the vertical axis and a height. The widest, 0.3, sets the x and z
// bounds, and the heights set y from 0 to 0.6.
const std::vector<Vec2> kVase{{0.2f, 0.0f}, {0.3f, 0.2f}, {0.15f, 0.5f}, {0.2f, 0.6f}};
// The same profile in reverse order. It must give the same bounds and still face outwards, so the
// kit cannot rely on the order in which a profile is written.
const std::vector<Vec2> kVaseTopDown{{0.2f, 0.6f}, {0.15f, 0.5f}, {0.3f, 0.2f}, {0.2f, 0.0f}};
// A rounded-off L, counter-clockwise; concave at (0.2, 0.2).
const std::vector<Vec2> kEll{{0.0f, 0.0f}, {0.6f, 0.0f}, {0.6f, 0.2f}, {0.2f, 0.2f}, {0.2f, 0.8f}, {0.0f, 0.8f}};
// A ten-point star, clockwise.
std::vector<Vec2> Star() {
    std::vector<Vec2> out;
    for (int i = 0; i < 10; ++i) {
        const float a = -2.0f * kPi * static_cast<float>(i) / 10.0f;
        // Even points are the five tips at 0.5 and odd ones the notches at 0.22. The first has
        // angle 0 and lies at (0, 0.5), the top of the expected bounds.
        const float r = i % 2 == 0 ? 0.5f : 0.22f;
        out.emplace_back(r * std::sin(a), r * std::cos(a));
    }
    return out;
}

// Shapes made from a size alone are centred, so their bounds are half the size either way. A lathe
// takes its bounds from its points, and an extrusion takes x and y from its points and z from its
// size. The radius must never widen the box, even when it is 5 on a side of 0.4.
std::vector<ShapeCase> Cases() {
    // The lowest tips stand 144 degrees from the top, at 0.5 * cos(144°), about -0.405. Straight
    // down there is only a notch, which reaches -0.22.
    const float starLow = -0.5f * std::cos(0.2f * kPi);
    return {
        {"rounded box", Def(ShapeKind::RoundedBox, {1.2f, 0.9f, 0.6f}, 0.1f), {-0.6f, -0.45f, -0.3f}, {0.6f, 0.45f, 0.3f}},
        {"box with a fine rounding", Def(ShapeKind::RoundedBox, {2.0f, 0.1f, 0.8f}, 0.02f), {-1.0f, -0.05f, -0.4f}, {1.0f, 0.05f, 0.4f}},
        {"cylinder with a fine bevel", Def(ShapeKind::RoundedCylinder, {0.3f, 0.5f, 0.3f}, 0.01f), {-0.15f, -0.25f, -0.15f}, {0.15f, 0.25f, 0.15f}},
        {"box with cut edges", Def(ShapeKind::RoundedBox, {1.0f, 2.0f, 0.5f}), {-0.5f, -1.0f, -0.25f}, {0.5f, 1.0f, 0.25f}},
        {"box rounded past its thinnest side", Def(ShapeKind::RoundedBox, {1.0f, 0.4f, 1.0f}, 5.0f),
         {-0.5f, -0.2f, -0.5f}, {0.5f, 0.2f, 0.5f}},
        {"bevelled cylinder", Def(ShapeKind::RoundedCylinder, {0.8f, 1.0f, 0.8f}, 0.1f), {-0.4f, -0.5f, -0.4f}, {0.4f, 0.5f, 0.4f}},
        {"cylinder with cut rims, oval", Def(ShapeKind::RoundedCylinder, {1.0f, 0.2f, 0.6f}), {-0.5f, -0.1f, -0.3f}, {0.5f, 0.1f, 0.3f}},
        {"pointed cone", Def(ShapeKind::Cone, {1.0f, 1.5f, 1.0f}, 0.05f), {-0.5f, -0.75f, -0.5f}, {0.5f, 0.75f, 0.5f}},
        {"frustum with both rims bevelled", Def(ShapeKind::Cone, {0.6f, 0.5f, 0.6f}, 0.08f, 0.4f), {-0.3f, -0.25f, -0.3f},
         {0.3f, 0.25f, 0.3f}},
        {"capsule", Def(ShapeKind::Capsule, {0.5f, 1.7f, 0.5f}), {-0.25f, -0.85f, -0.25f}, {0.25f, 0.85f, 0.25f}},
        {"capsule lower than wide", Def(ShapeKind::Capsule, {1.0f, 0.5f, 1.0f}), {-0.5f, -0.25f, -0.5f}, {0.5f, 0.25f, 0.5f}},
        {"sphere", Def(ShapeKind::Sphere, {1.0f, 1.0f, 1.0f}), Vec3(-0.5f), Vec3(0.5f)},
        {"ellipsoid", Def(ShapeKind::Sphere, {0.6f, 0.4f, 0.8f}), {-0.3f, -0.2f, -0.4f}, {0.3f, 0.2f, 0.4f}},
        {"dome", Def(ShapeKind::Hemisphere, {1.0f, 0.5f, 1.0f}), {-0.5f, -0.25f, -0.5f}, {0.5f, 0.25f, 0.5f}},
        {"ring", Def(ShapeKind::Torus, {1.0f, 0.2f, 1.0f}), {-0.5f, -0.1f, -0.5f}, {0.5f, 0.1f, 0.5f}},
        {"lathe vase", Def(ShapeKind::Lathe, {}, 0.0f, 0.0f, kVase), {-0.3f, 0.0f, -0.3f}, {0.3f, 0.6f, 0.3f}},
        {"lathe written top down", Def(ShapeKind::Lathe, {}, 0.0f, 0.0f, kVaseTopDown), {-0.3f, 0.0f, -0.3f}, {0.3f, 0.6f, 0.3f}},
        {"bevelled concave extrusion", Def(ShapeKind::Extrusion, {0.0f, 0.0f, 0.2f}, 0.03f, 0.0f, kEll),
         {0.0f, 0.0f, -0.1f}, {0.6f, 0.8f, 0.1f}},
        {"clockwise star with cut edges", Def(ShapeKind::Extrusion, {0.0f, 0.0f, 0.1f}, 0.0f, 0.0f, Star()),
         {-0.5f * std::sin(0.4f * kPi), starLow, -0.05f}, {0.5f * std::sin(0.4f * kPi), 0.5f, 0.05f}},
        {"rounded plane", Def(ShapeKind::RoundedPlane, {2.0f, 0.0f, 1.4f}, 0.3f), {-1.0f, 0.0f, -0.7f}, {1.0f, 0.0f, 0.7f}, false},
    };
}

// Every detail level too: the coarser versions drawn for small parts fill the same box, give or
// take the facet error they state.
TEST(ShapeKitTest, EveryShapeIsClosedWoundOutwardsWithUnitNormalsAndTheBoundsAskedFor) {
    for (const ShapeCase& c : Cases()) {
      // The limit is included. Generate is called directly, so a cut box, which has no coarser
      // versions under Get, must also give a valid mesh at each level.
      for (int level = 0; level <= Mesh::kMaxCoarser; ++level) {
        SCOPED_TRACE(std::string(c.name) + ", detail level " + std::to_string(level));
        const std::unique_ptr<Mesh> mesh = ShapeKit::Generate(c.def, level);
        // Stops on an empty mesh, for which the normal and triangle loops below would pass without
        // checking anything.
        ASSERT_GE(mesh->Indices().size(), 3u);
        // A coarser version may cut off the outermost point of a round surface, so its stated
        // error is added: an error of 0.01 allows 0.012.
        const float slack = 2e-3f + (level > 0 ? mesh->FacetError() : 0.0f);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh->BoundsMin()[axis], c.min[axis], slack) << "axis " << axis;
            EXPECT_NEAR(mesh->BoundsMax()[axis], c.max[axis], slack) << "axis " << axis;
        }
        for (const Vec3& n : mesh->Normals()) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
        const auto& p = mesh->Positions();
        const auto& n = mesh->Normals();
        const auto& idx = mesh->Indices();
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            // The cross product points to the side from which the corners run counter-clockwise,
            // and the vertex normals must lean the same way. The comparison is strict, so a
            // triangle without area fails too.
            const Vec3 face = glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]);
            ASSERT_GT(glm::dot(face, n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]]), 0.0f) << "triangle " << i / 3;
        }
        const Topology t = Inspect(*mesh);
        EXPECT_EQ(t.doubledEdges, 0) << "neighbouring triangles wind the same way";
        EXPECT_EQ(t.overusedEdges, 0);
        if (c.closed) {
            EXPECT_EQ(t.openEdges, 0) << "no holes";
            EXPECT_GT(t.signedVolume, 0.0f) << "faces point outwards";
        } else {
            // The rim of the flat sheet has triangles on one side only. All its corners lie at y
            // 0, level with the origin, so its signed volume would tell nothing.
            EXPECT_GT(t.openEdges, 0);
        }
      }
    }
}

// Walks each shape's chain of versions first, then checks how ForFacetError picks from it, and
// last measures the stated errors against surfaces that can be computed exactly.
TEST(ShapeKitTest, CoarserVersionsSaveTrianglesAndStrayNoFurtherThanTheySay) {
    for (const ShapeCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Mesh* mesh = ShapeKit::Get(c.def);
        ASSERT_NE(mesh, nullptr);
        // Ends the loop on the coarsest version, or on the mesh itself if there is none, which is
        // what the huge allowance below must return.
        const Mesh* finer = mesh;
        for (int i = 0; i < mesh->CoarserCount(); ++i) {
            const Mesh& coarser = mesh->Coarser(i);
            EXPECT_LT(coarser.Indices().size(), finer->Indices().size()) << "version " << i;
            EXPECT_GE(coarser.FacetError(), finer->FacetError()) << "version " << i;
            finer = &coarser;
        }
        // The coarsest version whose stated error is allowed, else the shape itself.
        EXPECT_EQ(&mesh->ForFacetError(0.0f), mesh);
        EXPECT_EQ(&mesh->ForFacetError(1e6f), finer);
        for (int i = 0; i < mesh->CoarserCount(); ++i) {
            // An allowance equal to a version's error already admits it. This also requires the
            // kept versions to differ in error, since of two equal ones the coarser would be
            // returned for both.
            EXPECT_EQ(&mesh->ForFacetError(mesh->Coarser(i).FacetError()), &mesh->Coarser(i)) << "version " << i;
        }
    }
    EXPECT_GT(ShapeKit::Get(Def(ShapeKind::Sphere, Vec3(1.0f)))->CoarserCount(), 0);
    EXPECT_GT(ShapeKit::Get(Def(ShapeKind::RoundedBox, Vec3(1.0f), 0.02f))->CoarserCount(), 0)
        << "even a fine rounding gives way to a single bevel";
    EXPECT_EQ(ShapeKit::Get(Def(ShapeKind::RoundedBox, Vec3(1.0f)))->CoarserCount(), 0) << "a cut box has nothing to spare";

    // Round shapes whose true surface is known: no vertex outside it, no triangle's middle further
    // inside than the version's facet error.
    struct Round {
        const char* what;
        ShapeDef def;
        float radius;  // of the ball, or of the capsule's ends around its axis
    };
    const Round rounds[] = {{"ball", Def(ShapeKind::Sphere, Vec3(1.0f)), 0.5f},
                            {"small ball", Def(ShapeKind::Sphere, Vec3(0.1f)), 0.05f},
                            {"capsule", Def(ShapeKind::Capsule, {0.5f, 1.7f, 0.5f}), 0.25f}};
    for (const Round& round : rounds) {
        // Half the length of the capsule's straight part: 1.7 * 0.5 - 0.25 = 0.6. For a ball it is
        // 0 and the axis shrinks to a point. The max keeps the clamp below from getting a lower
        // limit above its upper one.
        const float straight = std::max(round.def.size.y * 0.5f - round.radius, 0.0f);
        auto depth = [&](Vec3 p) {  // how far inside the true surface
            // The nearest point on the axis. For the capsule's top at y 0.85 it is y 0.6, which is
            // 0.25 away, so the depth is 0.
            const Vec3 axis(0.0f, std::clamp(p.y, -straight, straight), 0.0f);
            return round.radius - glm::length(p - axis);
        };
        for (int level = 0; level <= Mesh::kMaxCoarser; ++level) {
            SCOPED_TRACE(std::string(round.what) + ", detail level " + std::to_string(level));
            const std::unique_ptr<Mesh> mesh = ShapeKit::Generate(round.def, level);
            const auto& p = mesh->Positions();
            const auto& idx = mesh->Indices();
            // A negative depth lies outside the true surface; the small allowance covers float
            // rounding.
            for (const Vec3& v : p) ASSERT_GE(depth(v), -1e-4f);
            float deepest = 0.0f;
            for (std::size_t i = 0; i < idx.size(); i += 3) {
                // A flat face under a round surface sags between its corners, so the middle is
                // measured and not the vertices.
                deepest = std::max(deepest, depth((p[idx[i]] + p[idx[i + 1]] + p[idx[i + 2]]) / 3.0f));
            }
            // Flat faces must sag somewhere below a curved surface. A depth of zero would mean
            // that the loop measured nothing and the next check proved nothing.
            EXPECT_GT(deepest, 0.0f);
            EXPECT_LE(deepest, mesh->FacetError() + 1e-4f);
        }
    }
}

TEST(ShapeKitTest, RoundedShapesAreSmoothAndCutShapesKeepHardEdges) {
    // A smooth shape has one normal per welded position; a cut edge splits its vertices.
    auto normalsPerPosition = [](const Mesh& mesh) {
        std::map<std::tuple<long, long, long>, std::vector<Vec3>> seen;
        int split = 0;
        for (std::size_t i = 0; i < mesh.Positions().size(); ++i) {
            const Vec3 p = mesh.Positions()[i];
            auto& list = seen[{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}];
            const Vec3 n = mesh.Normals()[i];
            // A dot product of 0.99 is a turn of about 8 degrees. Each normal is compared only
            // with the first one seen at its position, so the result serves as zero or not zero
            // rather than as an exact count of edges.
            if (!list.empty() && glm::dot(list.front(), n) < 0.99f) ++split;
            list.push_back(n);
        }
        return split;
    };
    EXPECT_EQ(normalsPerPosition(*ShapeKit::Generate(Def(ShapeKind::RoundedBox, Vec3(1.0f), 0.2f))), 0);
    // Only the radius differs from the box above, so the split normals come from the cut edges.
    EXPECT_GT(normalsPerPosition(*ShapeKit::Generate(Def(ShapeKind::RoundedBox, Vec3(1.0f)))), 0);
    EXPECT_EQ(normalsPerPosition(*ShapeKit::Generate(Def(ShapeKind::Sphere, Vec3(1.0f)))), 0);
    EXPECT_GT(normalsPerPosition(*ShapeKit::Generate(Def(ShapeKind::RoundedCylinder, Vec3(1.0f)))), 0);
    EXPECT_GT(normalsPerPosition(*ShapeKit::Generate(Def(ShapeKind::Extrusion, {0, 0, 0.2f}, 0.0f, 0.0f, kEll))), 0);
}

TEST(ShapeKitTest, EqualNumbersShareOneMeshAndEachNewSetIsBuiltOnce) {
    // The counts below hold only if nothing in the process has asked for this box before, because
    // the kit keeps its meshes between calls. No other definition here is 0.731 wide.
    const ShapeDef seat = Def(ShapeKind::RoundedBox, {0.731f, 0.1f, 0.5f}, 0.04f);
    // The statistics belong to the whole process and go on counting across tests, so only
    // differences from this point mean anything.
    const ShapeKitStats before = ShapeKit::Stats();
    const Mesh* first = ShapeKit::Get(seat);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ShapeKit::Get(seat), first);
    ShapeDef taller = seat;
    taller.size.y = 0.2f;
    const Mesh* second = ShapeKit::Get(taller);
    EXPECT_NE(second, first);
    EXPECT_NEAR(second->BoundsMax().y, 0.1f, 1e-4f);
    // Two builds, for the seat and the taller copy; the second request for the seat found the mesh
    // already there, which makes three requests.
    EXPECT_EQ(ShapeKit::Stats().built - before.built, 2u);
    EXPECT_EQ(ShapeKit::Stats().requests - before.requests, 3u);
}

TEST(ShapeKitTest, DefinitionsThatCannotMakeAShapeGiveNoMesh) {
    // No shape at all, a lathe profile with one point, an outline with two, and an outline whose
    // three points lie on one line and enclose no area.
    const ShapeDef cases[] = {
        Def(ShapeKind::None, Vec3(1.0f)),
        Def(ShapeKind::Lathe, Vec3(1.0f), 0.0f, 0.0f, {{0.5f, 0.0f}}),
        Def(ShapeKind::Extrusion, Vec3(1.0f), 0.0f, 0.0f, {{0.0f, 0.0f}, {1.0f, 0.0f}}),
        Def(ShapeKind::Extrusion, Vec3(1.0f), 0.0f, 0.0f, {{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}}),
    };
    for (const ShapeDef& def : cases) {
        EXPECT_EQ(ShapeKit::Get(def), nullptr) << static_cast<int>(def.shape);
        // Unlike Get, Generate returns a mesh object even here, so its callers must look for empty
        // indices and not for null.
        EXPECT_TRUE(ShapeKit::Generate(def)->Indices().empty());
    }
}

TEST(ShapeKitTest, SegmentsSetTheDetailAndAreCapped) {
    auto vertices = [](int segments) {
        ShapeDef def = Def(ShapeKind::Sphere, Vec3(1.0f));
        def.segments = segments;
        return ShapeKit::Generate(def)->Positions().size();
    };
    EXPECT_LT(vertices(8), vertices(0));
    EXPECT_LT(vertices(0), vertices(48));
    // The request is brought down to a cap before any vertices are made, so a huge number from
    // scene data costs no more than 128 segments.
    EXPECT_EQ(vertices(100000), vertices(128));

    // A rounding a few pixels wide takes one step across it; a wider one or asked-for segments more.
    auto triangles = [](ShapeKind shape, float radius, int segments) {
        ShapeDef def = Def(shape, Vec3(1.0f, 0.6f, 0.8f), radius);
        def.segments = segments;
        return ShapeKit::Generate(def)->Indices().size() / 3;
    };
    for (const ShapeKind shape : {ShapeKind::RoundedBox, ShapeKind::RoundedCylinder}) {
        EXPECT_LT(triangles(shape, 0.02f, 0), triangles(shape, 0.1f, 0)) << static_cast<int>(shape);
        // The radius is the same on both sides, so the 16 segments asked for override the single
        // step a fine rounding gets by default.
        EXPECT_LT(triangles(shape, 0.02f, 0), triangles(shape, 0.02f, 16)) << static_cast<int>(shape);
    }
}

TEST(ShapeKitTest, AMeshRendererAsksForItsShapeByNameFromSceneData) {
    testing::TestWorld world;
    Scene& scene = world.LoadSceneText(R"({"objects": [
        {"name": "Seat", "components": [{"type": "MeshRenderer",
            "kit": {"shape": "RoundedBox", "size": [0.5, 0.08, 0.5], "radius": 0.03}, "outline": true}]},
        {"name": "Leg", "components": [{"type": "MeshRenderer", "kit": {"shape": "RoundedCylinder", "size": [0.06, 0.45, 0.06]}}]},
        {"name": "Bad", "components": [{"type": "MeshRenderer", "kit": {"shape": "Lathe", "points": [[1, 0]]}}]},
        {"name": "Plain", "components": [{"type": "MeshRenderer", "shape": "Sphere"}]}]})");
    // The one-point lathe is no data issue either: the text reads cleanly, and the shape is found
    // impossible only when a mesh is wanted.
    EXPECT_TRUE(SceneData::Of(world.GetWorld())->Issues().Empty());
    const Ref<MeshRenderer> seat = scene.FindRoot("Seat")->GetComponent<MeshRenderer>();
    EXPECT_TRUE(seat->outline);
    EXPECT_NEAR(seat->GetMesh()->BoundsMax().y, 0.04f, 1e-4f);
    EXPECT_EQ(seat->GetMesh()->Name(), "RoundedBox");
    EXPECT_EQ(scene.FindRoot("Leg")->GetComponent<MeshRenderer>()->GetMesh()->Name(), "RoundedCylinder");
    EXPECT_EQ(scene.FindRoot("Bad")->GetComponent<MeshRenderer>()->GetMesh(), Mesh::Builtin(PrimitiveShape::Box))
        << "a kit shape that cannot be made falls back to the built-in shape";
    EXPECT_EQ(scene.FindRoot("Plain")->GetComponent<MeshRenderer>()->GetMesh(), Mesh::Builtin(PrimitiveShape::Sphere));

    // The field is written directly, with no call that could announce the change, so GetMesh has
    // to go by the current definition each time. The top moves from 0.04 to 0.1.
    seat->kit.size.y = 0.2f;
    EXPECT_NEAR(seat->GetMesh()->BoundsMax().y, 0.1f, 1e-4f) << "a changed definition is seen at once";
}

}  // namespace
}  // namespace platform
