#pragma once
// Camera geometry: projection, and conversions between world, screen and viewport, screen rays.
#include "platform/math/geometry.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"

namespace platform {

template <class T>
class Schema;

/// A camera on its object's node (looking along +Z). Screen points are pixels from the bottom-left
/// corner of its target (the screen unless a target size was set); viewport points run (0,0)
/// bottom-left to (1,1) top-right; the z of a screen or viewport point is the depth along the
/// camera's forward axis in world units.
class Camera final : public Component {
public:
    static void Describe(Schema<Camera>& s);
    /// Joins (and leaves) the render service's cameras while enabled on an active object.
    void OnEnable() override;
    void OnDisable() override;

    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    bool orthographic = false;
    /// Half the view's height in world units (orthographic).
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    /// Draws into a target of this size instead of the screen; 0 x 0 returns to the screen.
    void SetTargetSize(int width, int height);
    /// Size of what the camera draws into, in pixels (at least 1 x 1).
    int PixelWidth() const;
    int PixelHeight() const;
    /// Width over height of the target.
    float Aspect() const;

    /// World to camera space (camera at the origin looking along +Z, ignoring the node's scale).
    Mat4 WorldToCameraMatrix() const;
    /// Camera space to clip space (left-handed, depth 0 to 1).
    Mat4 ProjectionMatrix() const;
    /// ProjectionMatrix with its near plane replaced by clipPlane, a camera-space plane
    /// (normal, distance) whose positive side is kept: what lies behind a mirror is clipped away.
    /// The far plane tilts to pass through the far corner of the view opposite the plane.
    Mat4 CalculateObliqueMatrix(Vec4 clipPlane) const;

    /// World point to screen (x, y pixels; z depth). Points behind the camera get a negative z.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// Screen (x, y pixels; z depth) to world.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    /// The ray from the near plane through a screen point (pixels).
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;

private:
    /// Half extents of the view at depth 1 (perspective) or at any depth (orthographic).
    Vec2 HalfExtentsPerDepth() const;
    int targetWidth_ = 0;
    int targetHeight_ = 0;
};

}  // namespace platform
