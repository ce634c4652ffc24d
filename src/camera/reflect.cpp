/*
 * Draws planar mirrors and runs cameras that feed a screen at a reduced rate. A mirror is called
 * just before a camera draws its surface: it finds or makes a hidden camera for that viewer,
 * copies the viewer's settings, renders the mirrored scene into its texture and hands that to the
 * surface. A flag shared by all mirrors stops one reflection from starting another. The throttled
 * camera works by a switch-on from its timer and a switch-off from the render callback, while the
 * screen component ties a camera's output texture to a renderer.
 */
#include "camera/reflect.h"

#include <algorithm>
#include <string>

#include "platform/math/euler.h"
#include "platform/render/camera.h"
#include "platform/render/camera_rendering.h"
#include "platform/render/material.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace Kestrova::Quennet {

// --- Reflect ------------------------------------------------------------------------------------

void Reflect::Describe(platform::Schema<Reflect>& s) {
    s.Field("m_TextureSize", &Reflect::m_TextureSize, "side of the square reflection texture, pixels");
    s.Field("antiAliasing", &Reflect::antiAliasing, "multisamples of the reflection texture");
    s.Field("m_ReflectLayers", &Reflect::m_ReflectLayers, "bit i shows layer i in the reflection (never layer 4)");
    s.Field("m_ClipPlaneOffset", &Reflect::m_ClipPlaneOffset, "how far the clipping plane is pushed along the normal");
    s.Field("m_DisablePixelLights", &Reflect::m_DisablePixelLights, "draws the reflection without point lights");
}

// Counts by live reference, because an entry whose reflection camera was destroyed elsewhere can
// still be in the list.
std::size_t Reflect::ReflectionCameraCount() const {
    std::size_t count = 0;
    for (const ReflectionCamera& entry : m_ReflectionCameras) count += entry.reflection ? 1 : 0;
    return count;
}

// Builds p - 2 (n.p + d) n as a matrix, which holds only for a unit normal. For the plane y = 3,
// given as (0, 1, 0, -3), m[1][1] is -1 and m[3][1] is 6, so a point at y = 5 lands at -5 + 6 = 1.
platform::Mat4 Reflect::CalculateReflectionMatrix(platform::Vec4 plane) {
    const float a = plane.x, b = plane.y, c = plane.z, d = plane.w;
    platform::Mat4 m(1.0f);
    // Column-major: m[column][row].
    m[0][0] = 1.0f - 2.0f * a * a;
    m[1][0] = -2.0f * a * b;
    m[2][0] = -2.0f * a * c;
    m[3][0] = -2.0f * a * d;
    m[0][1] = -2.0f * b * a;
    m[1][1] = 1.0f - 2.0f * b * b;
    m[2][1] = -2.0f * b * c;
    m[3][1] = -2.0f * b * d;
    m[0][2] = -2.0f * c * a;
    m[1][2] = -2.0f * c * b;
    m[2][2] = 1.0f - 2.0f * c * c;
    m[3][2] = -2.0f * c * d;
    return m;
}

platform::Vec4 Reflect::CameraSpacePlane(const platform::Mat4& worldToCamera, platform::Vec3 position,
                                         platform::Vec3 normal, float side) const {
    const platform::Vec3 offsetPosition = position + normal * m_ClipPlaneOffset;
    const platform::Vec3 point = platform::Vec3(worldToCamera * platform::Vec4(offsetPosition, 1.0f));
    // A w of 0 keeps the view's translation out of the direction; the point above needs it and so
    // has a w of 1.
    const platform::Vec3 direction = glm::normalize(platform::Vec3(worldToCamera * platform::Vec4(normal, 0.0f))) * side;
    // With this w the plane equation gives zero at the offset point. A point at z = -4 with
    // direction (0, 0, 1) yields w = 4.
    return {direction, -glm::dot(point, direction)};
}

void Reflect::OnWillRenderObject(platform::Camera& camera) {
    // Drawing the reflection can bring up another mirror's surface and call back into this method;
    // the shared flag ends that recursion at the first level.
    if (!IsActiveAndEnabled() || s_InsideRendering) return;
    platform::Renderer* surface = surface_.Get();
    if (surface == nullptr || !surface->IsActiveAndEnabled() || !surface->SharedMaterial()) return;
    platform::RenderService* render = GetWorld().Service<platform::RenderService>();
    if (render == nullptr) return;
    if (m_TextureSize <= 0) {
        platform::Log::WarningOnce("Reflect.size", "A mirror's texture size is 0 or less; it shows no reflection",
                                   &Object());
        return;
    }
    // From here on every way out must clear the flag, or no mirror would render a reflection
    // again.
    s_InsideRendering = true;
    platform::Camera* reflection = CreateMirrorObjects(camera);
    platform::CameraRendering* rendering =
        reflection != nullptr ? reflection->Object().GetComponent<platform::CameraRendering>().Get() : nullptr;
    if (reflection == nullptr || rendering == nullptr) {
        s_InsideRendering = false;
        return;
    }
    const platform::Vec3 position = GetNode().Position();
    const platform::Vec3 normal = glm::normalize(GetNode().Up());
    // Kept so the shared render service gets its own count back after this draw; other cameras use
    // the same setting.
    const int oldPixelLights = render->PixelLightCount();
    if (m_DisablePixelLights) render->SetPixelLightCount(0);

    const platform::CameraRendering& looking = render->RenderingOf(camera);
    UpdateCameraModes(camera, looking, *reflection, *rendering);

    // Includes the clip offset, so the reflection plane and the plane from CameraSpacePlane
    // coincide. With an upward normal, a height of 2 and an offset of 0.1, d is -2.1 and both lie
    // at y = 2.1.
    const float d = -glm::dot(normal, position) - m_ClipPlaneOffset;
    const platform::Mat4 reflectionMatrix = CalculateReflectionMatrix({normal, d});
    // A looking camera with a custom view is mirrored from that view, not from the one its node
    // gives.
    const platform::Mat4 worldToCamera = looking.useCustomView ? looking.customView : camera.WorldToCameraMatrix();
    rendering->useCustomView = true;
    // The rightmost matrix applies first: world points are reflected, then taken into the looking
    // camera's space.
    rendering->customView = worldToCamera * reflectionMatrix;
    // Must use the mirrored view just stored, since the oblique projection expects the plane in
    // the space the reflection is drawn in.
    const platform::Vec4 clipPlane = CameraSpacePlane(rendering->customView, position, normal, 1.0f);
    rendering->useCustomProjection = true;
    rendering->customProjection = camera.CalculateObliqueMatrix(clipPlane);
    // Clears bit 4 whatever the field says: 0xffffffff becomes 0xffffffef.
    rendering->cullingMask = m_ReflectLayers & ~(1u << kNeverReflectedLayer);
    rendering->targetTexture = m_ReflectionTexture;
    // A reflection reverses the winding of triangles, so without this the front faces would be
    // culled and the back faces drawn.
    rendering->invertCulling = true;

    platform::Node& node = reflection->GetNode();
    const platform::Vec3 lookingPosition = camera.GetNode().Position();
    const platform::Vec3 lookingEuler = camera.GetNode().EulerAngles();
    // Moves the node to the mirrored eye point for the draw; the custom view set above is a
    // separate setting and does not follow from this pose.
    node.SetPosition(platform::Vec3(reflectionMatrix * platform::Vec4(lookingPosition, 1.0f)));
    node.SetEulerAngles({0.0f, lookingEuler.y, lookingEuler.z});
    render->RenderCamera(*reflection);
    node.SetPosition(lookingPosition);
    rendering->invertCulling = false;

    // On this surface's own property block, so two mirrors sharing a material show their own views.
    bool anyReads = false;
    for (const platform::Asset<platform::Material>& material : surface->SharedMaterials()) {
        anyReads = anyReads || (material && material->HasProperty("_ReflectionTex"));
    }
    if (anyReads) surface->SetPropertyTexture("_ReflectionTex", m_ReflectionTexture);
    if (m_DisablePixelLights) render->SetPixelLightCount(oldPixelLights);
    s_InsideRendering = false;
}

// Returns the reflection camera paired with currentCamera, making it on first use, and renews the
// shared texture when needed. The pointer is null-checked by the caller, which also looks up the
// rendering settings added here.
platform::Camera* Reflect::CreateMirrorObjects(platform::Camera& currentCamera) {
    // Only the size is compared, so a changed antiAliasing takes effect when the size changes too
    // or after DestroyMirrorObjects has dropped the texture. The sample count is clamped: 0
    // becomes 1 and 16 becomes 8.
    if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_TextureSize) {
        m_ReflectionTexture = platform::RenderTexture::Create(
            {.width = m_TextureSize,
             .height = m_TextureSize,
             .depthBits = 16,
             .antiAliasing = std::clamp(antiAliasing, 1, 8),
             .name = "__MirrorReflection" + std::to_string(MirrorNumber())});
        m_OldReflectionTextureSize = m_TextureSize;
    }
    const platform::Ref<platform::Camera> looking(&currentCamera, currentCamera.Handle());
    // Looking cameras that are gone take their reflection cameras with them.
    std::erase_if(m_ReflectionCameras, [this](const ReflectionCamera& entry) {
        if (entry.looking) return false;
        if (platform::Camera* gone = entry.reflection.Get()) GetWorld().Destroy(gone->Object());
        return true;
    });
    // A pair whose reflection camera has gone is passed over, and a new camera is made for the
    // same viewer below.
    for (const ReflectionCamera& entry : m_ReflectionCameras) {
        if (entry.looking == looking && entry.reflection) return entry.reflection.Get();
    }
    // Numbered in the order things happened, not by handle, so a replayed session names them alike.
    platform::SceneObject& object = Object().GetScene().CreateObject(
        "Mirror Refl Camera id" + std::to_string(MirrorNumber()) + " for " + std::to_string(++camerasMade_));
    object.GetNode().SetPosition(GetNode().Position());
    object.GetNode().SetRotation(GetNode().Rotation());
    // Off: it draws only when the mirror tells it to.
    const platform::Ref<platform::Camera> camera = object.AddComponent<platform::Camera>();
    camera->SetEnabled(false);
    object.AddComponent<platform::CameraRendering>();
    m_ReflectionCameras.push_back({looking, camera});
    return camera.Get();
}

// Runs before each reflection, so changes to the looking camera's background, planes or field of
// view carry over. The caller sets the view, projection, mask and target afterwards.
void Reflect::UpdateCameraModes(const platform::Camera& src, const platform::CameraRendering& srcRendering,
                                platform::Camera& dest, platform::CameraRendering& destRendering) {
    destRendering.clear = srcRendering.clear;
    destRendering.backgroundColor = srcRendering.backgroundColor;
    destRendering.skyMaterial = srcRendering.clear == platform::CameraClear::Sky ? srcRendering.skyMaterial
                                                                                 : platform::Asset<platform::Material>();
    dest.farClipPlane = src.farClipPlane;
    dest.nearClipPlane = src.nearClipPlane;
    dest.orthographic = src.orthographic;
    dest.fieldOfView = src.fieldOfView;
    dest.orthographicSize = src.orthographicSize;
    // Passes on the viewer's own pixel size, not the square texture's, so the width to height
    // ratio stays that of the looking camera.
    dest.SetTargetSize(src.PixelWidth(), src.PixelHeight());
}

int Reflect::MirrorNumber() {
    // The static initialiser registers the hook once per process, on the first call; the comma
    // expression just gives it a value to store. Each world created later restarts the numbering
    // at 1.
    static const bool hooked = (platform::World::AddCreationHook([](platform::World&) { s_MirrorsNumbered = 0; }), true);
    (void)hooked;
    // Zero means not numbered yet. Once given, the number stays with this mirror, even through
    // DestroyMirrorObjects.
    if (mirrorNumber_ == 0) mirrorNumber_ = ++s_MirrorsNumbered;
    return mirrorNumber_;
}

void Reflect::Awake() { surface_ = Object().GetComponent<platform::Renderer>(); }

void Reflect::OnDisable() { DestroyMirrorObjects(); }

// Leaves the mirror as if never drawn, so the next draw after enabling it again rebuilds texture
// and cameras. camerasMade_ is not reset: after two cameras, the next one's name ends in 3.
void Reflect::DestroyMirrorObjects() {
    m_ReflectionTexture = {};
    m_OldReflectionTextureSize = 0;
    for (const ReflectionCamera& entry : m_ReflectionCameras) {
        if (platform::Camera* camera = entry.reflection.Get()) GetWorld().Destroy(camera->Object());
    }
    m_ReflectionCameras.clear();
}

// --- ManualCameraRender ----------------------------------------------------------------------

void ManualCameraRender::Describe(platform::Schema<ManualCameraRender>& s) {
    s.Field("FPS", &ManualCameraRender::FPS, "draws per second; 0 or less never draws");
    s.Field("renderCam", &ManualCameraRender::renderCam, "the camera it lets draw");
}

void ManualCameraRender::Start() {
    if (platform::RenderService* render = GetWorld().Service<platform::RenderService>(); render != nullptr && renderCam) {
        render->AddCameraListener(renderCam, platform::Ref<platform::ICameraRenderListener>(this, Handle()));
    }
    // Off first, then Render switches it on again for the opening draw. With FPS at 0 or less
    // Render returns early and the camera stays off.
    if (platform::Camera* camera = renderCam.Get()) camera->SetEnabled(false);
    Render();
}

void ManualCameraRender::Update() {
    // Also keeps zero out of the division below.
    if (FPS <= 0.0f) return;
    sinceRender_ += GetWorld().Time().DeltaSeconds();
    const double period = 1.0 / FPS;
    // Frame lengths rarely add up to the period exactly; a microsecond's slack keeps the rhythm.
    if (sinceRender_ + 1e-6 < period) return;
    // One draw per period at most, however long the frame was.
    sinceRender_ = std::min(sinceRender_ - period, period);
    Render();
}

// Draws nothing itself: it enables the camera, the renderer draws it in its normal course, and
// OnCameraRendered switches it off.
void ManualCameraRender::Render() {
    if (FPS <= 0.0f) {
        platform::Log::WarningOnce("ManualCameraRender.fps", "A throttled camera's FPS is 0 or less; it never draws",
                                   &Object());
        return;
    }
    if (platform::Camera* camera = renderCam.Get()) camera->SetEnabled(true);
}

void ManualCameraRender::OnCameraRendered(platform::Camera& camera) {
    // Compares identity so that a call for another camera leaves that one enabled.
    if (&camera == renderCam.Get()) camera.SetEnabled(false);
}

void ManualCameraRender::OnDestroy() {
    if (platform::RenderService* render = GetWorld().Service<platform::RenderService>(); render != nullptr && renderCam) {
        // Builds the same camera and listener pair that Start registered, so renderCam should not
        // be changed in between.
        render->RemoveCameraListener(renderCam, platform::Ref<platform::ICameraRenderListener>(this, Handle()));
    }
}

// --- CameraScreen -------------------------------------------------------------------------------

void CameraScreen::Describe(platform::Schema<CameraScreen>& s) {
    s.Field("screenCamera", &CameraScreen::screenCamera, "the camera whose picture the screen shows");
    s.Field("textureWidth", &CameraScreen::textureWidth, "the picture's width, pixels; 0 or less shows nothing");
    s.Field("textureHeight", &CameraScreen::textureHeight, "the picture's height, pixels");
}

// Checks the size and the camera before creating anything, so either early return leaves picture_
// empty and the camera's target untouched.
void CameraScreen::Awake() {
    if (textureWidth <= 0 || textureHeight <= 0) {
        platform::Log::WarningOnce("CameraScreen.size", "A camera screen's picture size is 0 or less; it shows nothing",
                                   &Object());
        return;
    }
    platform::Camera* camera = screenCamera.Get();
    platform::CameraRendering* rendering =
        camera != nullptr ? camera->Object().GetComponent<platform::CameraRendering>().Get() : nullptr;
    if (rendering == nullptr) {
        platform::Log::WarningOnce("CameraScreen.camera", "A camera screen has no camera with its rendering settings",
                                   &Object());
        return;
    }
    picture_ = platform::RenderTexture::Create({.width = textureWidth,
                                                .height = textureHeight,
                                                .depthBits = 16,
                                                .name = "__CameraScreen" + std::to_string(Handle().generation)});
    rendering->targetTexture = picture_;
    // Matches the camera's size to the texture it now draws into, 256 by 160 by default.
    camera->SetTargetSize(textureWidth, textureHeight);
    if (platform::Renderer* screen = Object().GetComponent<platform::Renderer>().Get()) {
        screen->SetPropertyTexture("_MainTex", picture_);
    }
}

void CameraScreen::OnDestroy() {
    if (platform::Camera* camera = screenCamera.Get()) {
        // Takes the target away only if it is still this screen's picture; a texture assigned by
        // someone else since Awake is left in place.
        if (platform::CameraRendering* rendering = camera->Object().GetComponent<platform::CameraRendering>().Get();
            rendering != nullptr && rendering->targetTexture.Get() == picture_.Get()) {
            rendering->targetTexture = {};
        }
    }
    picture_ = {};
}

}  // namespace Kestrova::Quennet
