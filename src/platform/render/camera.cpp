/*
 * Turns the camera's settings, target size and node pose into matrices, point conversions and
 * rays. World and screen points meet in viewport space: HalfExtentsPerDepth supplies the scale for
 * both directions, so the conversions undo each other. Projection limits are applied where values
 * are used, leaving the public fields as they were set. While enabled, the camera is registered
 * with the render service if the world has one.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/data/registry.h"
#include "platform/render/render_service.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace platform {

void Camera::Describe(Schema<Camera>& s) {
    s.Field("fieldOfView", &Camera::fieldOfView, "vertical field of view, degrees (perspective)");
    s.Field("orthographic", &Camera::orthographic, "orthographic instead of perspective projection");
    s.Field("orthographicSize", &Camera::orthographicSize, "half the view's height, world units (orthographic)");
    s.Field("nearClipPlane", &Camera::nearClipPlane, "distance of the near plane, world units");
    s.Field("farClipPlane", &Camera::farClipPlane, "distance of the far plane, world units");
}

void Camera::SetTargetSize(int width, int height) {
    targetWidth_ = std::max(width, 0);
    targetHeight_ = std::max(height, 0);
}

int Camera::PixelWidth() const {
    // Both sizes must be positive, here and in PixelHeight, so width and height come from the same
    // source: a target of 512 x 0 uses the screen for both.
    if (targetWidth_ > 0 && targetHeight_ > 0) return targetWidth_;
    return std::max(GetWorld().Settings().screenWidth, 1);
}

int Camera::PixelHeight() const {
    if (targetWidth_ > 0 && targetHeight_ > 0) return targetHeight_;
    return std::max(GetWorld().Settings().screenHeight, 1);
}

float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

// Perspective extents grow with depth, so callers multiply by it. A 90 degree view gives a half
// height of tan(45) = 1, and at aspect 2 a half width of 2. The clamp stops short of 180 degrees,
// where the tangent has no finite value.
Vec2 Camera::HalfExtentsPerDepth() const {
    if (orthographic) return {orthographicSize * Aspect(), orthographicSize};
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    const float halfHeight = std::tan(glm::radians(fov) * 0.5f);
    return {halfHeight * Aspect(), halfHeight};
}

Mat4 Camera::WorldToCameraMatrix() const {
    const Node& node = GetNode();
    Mat4 cameraToWorld = glm::mat4_cast(node.Rotation());
    // glm matrices are indexed by column, so [3] is the translation.
    cameraToWorld[3] = Vec4(node.Position(), 1.0f);
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Keeps the depth range from being empty or reversed: near 0 and far 0 become 0.0001 and
    // 0.0011.
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    if (orthographic) {
        const Vec2 half = HalfExtentsPerDepth();
        return glm::orthoLH_ZO(-half.x, half.x, -half.y, half.y, nearPlane, farPlane);
    }
    return glm::perspectiveLH_ZO(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), Aspect(), nearPlane, farPlane);
}

Mat4 Camera::CalculateObliqueMatrix(Vec4 clipPlane) const {
    Mat4 projection = ProjectionMatrix();
    // Zero stays zero, so a plane facing straight down the view axis picks the centre of the far
    // plane rather than a corner.
    auto sign = [](float a) { return a > 0.0f ? 1.0f : (a < 0.0f ? -1.0f : 0.0f); };
    // The corner of the view volume opposite the plane (on the far plane), in camera space.
    const Vec4 corner = glm::inverse(projection) * Vec4(sign(clipPlane.x), sign(clipPlane.y), 1.0f, 1.0f);
    const float along = glm::dot(clipPlane, corner);
    // The plane passes through the chosen corner, so the scale below would be a division by almost
    // zero; the ordinary projection is returned instead.
    if (std::abs(along) < 1e-12f) return projection;
    // Depth runs 0 to 1: the new depth row is the plane itself, scaled so the corner keeps depth 1.
    const Vec4 row = clipPlane * (1.0f / along);
    // The first index is the column, so this replaces the third row. For the plane (0, 0, 1, -2)
    // with perspective and far 1000, along is 0.998: a point at z 2 gets depth 0, and one at z
    // 1000 gets 998 / 0.998 = 1000, which equals its w, so depth 1.
    for (int column = 0; column < 4; ++column) projection[column][2] = row[column];
    return projection;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Node& node = GetNode();
    const Vec3 local = glm::inverse(node.Rotation()) * (world - node.Position());
    const Vec2 half = HalfExtentsPerDepth();
    Vec2 ndc;
    if (orthographic) {
        ndc = Vec2(local.x, local.y) / half;
    } else {
        // A point on the camera plane has no projection; keep it finite.
        const float depth = std::abs(local.z) > 1e-6f ? local.z : 1e-6f;
        ndc = Vec2(local.x, local.y) / (half * depth);
    }
    // With half extents of 1, the local point (2, 0, 4) gives ndc (0.5, 0) and viewport (0.75,
    // 0.5, 4). The true depth is returned, not the substitute used for dividing.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const Vec2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
    const Vec2 half = HalfExtentsPerDepth();
    // Undoes the division by depth: viewport x 0.75 at depth 4 is 0.5 * 4 = 2 again. In
    // perspective, depth 0 gives the camera's position for any x and y.
    const Vec2 xy = orthographic ? ndc * half : ndc * half * viewport.z;
    const Node& node = GetNode();
    return node.Position() + node.Rotation() * Vec3(xy, viewport.z);
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    return {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()), screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
    return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()), viewport.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    // The same limit as in ProjectionMatrix. It also keeps the perspective start away from the
    // camera's position, so the difference used as direction below is not zero.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const Vec3 start = ViewportToWorldPoint(Vec3(viewport, nearPlane));
    // Orthographic rays are parallel; only their start depends on the viewport point.
    if (orthographic) return Ray(start, GetNode().Forward());
    return Ray(start, start - GetNode().Position());
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    // The depth is a filler and is dropped again, since the ray picks its own start depth.
    const Vec3 viewport = ScreenToViewportPoint(Vec3(screen, 0.0f));
    return ViewportPointToRay(Vec2(viewport.x, viewport.y));
}

void Camera::OnEnable() {
    if (RenderService* service = GetWorld().Service<RenderService>()) service->AddCamera(*this);
}

void Camera::OnDisable() {
    if (RenderService* service = GetWorld().Service<RenderService>()) service->RemoveCamera(*this);
}

}  // namespace platform
