/*
 * Describes a camera's draw settings to the schema under their scene data keys, and adds the
 * component to the world's RenderService on enable and takes it out on disable.
 */
#include "platform/render/camera_rendering.h"

#include <array>

#include "platform/data/registry.h"
#include "platform/data/value_math.h"
#include "platform/render/render_service.h"

namespace platform {

template <>
struct EnumNames<CameraClear> {
    // The numbers must follow the order of CameraClear in the header: DepthOnly is its third
    // entry, so it is 2.
    static constexpr std::array<std::pair<std::string_view, int>, 4> values{
        {{"Sky", 0}, {"SolidColor", 1}, {"DepthOnly", 2}, {"Nothing", 3}}};
};

void CameraRendering::Describe(Schema<CameraRendering>& s) {
    s.Field("clear", &CameraRendering::clear, "Sky, SolidColor, DepthOnly or Nothing");
    s.Field("backgroundColor", &CameraRendering::backgroundColor, "the colour SolidColor clears to");
    s.Field("skyMaterial", &CameraRendering::skyMaterial, "this camera's sky; empty uses the world's");
    s.Field("cullingMask", &CameraRendering::cullingMask, "bit i shows layer i");
    s.Field("depth", &CameraRendering::depth, "cameras draw in increasing depth");
    s.Field("targetTexture", &CameraRendering::targetTexture, "draw into this render texture instead of the screen");
}

void CameraRendering::OnEnable() {
    // In a world without a RenderService this does nothing, and OnDisable skips the removal in the
    // same way.
    if (RenderService* service = GetWorld().Service<RenderService>()) service->AddCameraRendering(*this);
}

void CameraRendering::OnDisable() {
    if (RenderService* service = GetWorld().Service<RenderService>()) service->RemoveCameraRendering(*this);
}

}  // namespace platform
