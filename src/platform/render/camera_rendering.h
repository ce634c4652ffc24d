#pragma once
// How a camera draws: what it clears to, which layers it shows, where it draws, in which order.
// Sits beside the Camera (geometry) on the same object; a camera without one draws with the defaults.
#include <cstdint>

#include "platform/math/types.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"

namespace platform {

template <class T>
class Schema;

/// What a camera's picture starts from.
enum class CameraClear {
    Sky,         ///< the camera's sky material, else the world's sky material, else the sky colour
    SolidColor,  ///< backgroundColor
    DepthOnly,   ///< keeps the colour of earlier cameras, clears depth (a layer drawn on top)
    Nothing,     ///< keeps colour and depth
};

/// The draw settings of the camera on the same object.
class CameraRendering final : public Component {
public:
    static void Describe(Schema<CameraRendering>& s);
    void OnEnable() override;
    void OnDisable() override;

    CameraClear clear = CameraClear::Sky;
    Color backgroundColor = Color(0.19f, 0.3f, 0.47f, 1.0f);
    /// This camera's own sky; empty uses the world's.
    Asset<Material> skyMaterial;
    /// Bit i shows layer i.
    std::uint32_t cullingMask = 0xffffffffu;
    /// Cameras draw in increasing depth; equal depths keep scene order.
    float depth = 0.0f;
    /// Draws into this texture instead of the screen (empty: the screen).
    Asset<RenderTexture> targetTexture;
    /// Flips face culling, for cameras that see the world through a mirror matrix.
    bool invertCulling = false;
    /// When set, this camera's view matrix replaces the one computed from its node (mirrors).
    bool useCustomView = false;
    Mat4 customView{1.0f};
    /// When set, this projection replaces the camera's own (oblique mirror clipping).
    bool useCustomProjection = false;
    Mat4 customProjection{1.0f};
};

}  // namespace platform
