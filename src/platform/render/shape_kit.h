#pragma once
// The shape kit: parametric meshes for props, furniture, vehicles and characters, asked for by name
// with a few numbers and generated once per distinct set of numbers.
//
//   {"type": "MeshRenderer", "kit": {"shape": "RoundedBox", "size": [1.2, 0.1, 0.8], "radius": 0.04}}
//
// Every shape is centred on the origin and fills exactly the box `size` (x, y, z) unless its own
// points say otherwise (a lathe's profile, an extrusion's outline). Normals are smooth where a toy
// would be smooth (a rounded corner, a ball) and hard where it would be cut (a cylinder's flat lid
// without a bevel).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/types.h"

namespace platform {

class Mesh;
template <class T>
class Schema;

/// The shapes of the kit.
enum class ShapeKind {
    None,
    RoundedBox,       ///< a box with every edge and corner rounded by radius
    RoundedCylinder,  ///< an upright cylinder, its rims bevelled by radius
    Cone,             ///< an upright cone or frustum; top is the top radius as a share of the bottom's
    Capsule,          ///< an upright capsule, size.y tall, its ends half spheres of size.x
    Sphere,           ///< a sphere (an ellipsoid when the sizes differ)
    Hemisphere,       ///< a dome on a flat base; the base at the bottom of the box
    Torus,            ///< a ring lying flat; size.y is the tube's thickness
    Lathe,            ///< points (radius, height) from bottom to top, turned around Y
    Extrusion,        ///< an outline of points (x, y) in the XY plane, size.z deep, edges bevelled by radius
    RoundedPlane,     ///< a flat rounded rectangle facing +Y, size.x by size.z (one-sided)
};

/// The numbers of one kit shape. Two equal definitions share one mesh.
struct ShapeDef {
    static void Describe(Schema<ShapeDef>& s);

    ShapeKind shape = ShapeKind::None;
    /// Size of the box the shape fills, in units (lathe: unused; extrusion: only z, the depth).
    Vec3 size{1.0f, 1.0f, 1.0f};
    /// Corner, rim or edge rounding in units; clamped to what the shape can take.
    float radius = 0.0f;
    /// Steps per rounded quarter (box, bevels, plane corners) or around the axis (round shapes);
    /// 0 takes the shape's own default.
    int segments = 0;
    /// Cone only: the top radius as a share of the bottom radius (0 a point, 1 a cylinder).
    float top = 0.0f;
    /// Lathe: the profile (radius, height); extrusion: the outline (x, y), either winding.
    std::vector<Vec2> points;

    bool operator==(const ShapeDef& other) const = default;
};

/// What the kit has built so far in this process.
struct ShapeKitStats {
    std::size_t built = 0;     ///< distinct shapes generated
    std::size_t requests = 0;  ///< lookups answered (cache hits included)
};

/// The process-wide cache of generated shapes. Meshes live as long as the process, like the
/// built-in shapes, so a renderer may keep the pointer it was given.
class ShapeKit {
public:
    /// The mesh for def, generated on the first request for these numbers; nullptr for
    /// ShapeKind::None or a lathe or extrusion with fewer than the points it needs. The mesh keeps
    /// coarser versions of itself (Mesh::Coarser) for drawing it small: fewer steps around and
    /// across its roundings, each with its own Mesh::FacetError.
    static const Mesh* Get(const ShapeDef& def);
    /// Builds a fresh mesh for def outside the cache (what Get stores): level 0 the shape itself,
    /// 1 to Mesh::kMaxCoarser ever fewer steps; an empty mesh when def cannot make one.
    static std::unique_ptr<Mesh> Generate(const ShapeDef& def, int level = 0);
    /// A hash of every number of def (equal definitions hash alike); allocates nothing.
    static std::uint64_t Hash(const ShapeDef& def);
    static ShapeKitStats Stats();
};

}  // namespace platform
