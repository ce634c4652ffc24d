#include "platform/window/gl_render_backend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/camera.h"
#include "platform/render/render_service.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"
#include "platform/window/gl_adaptive_resolution.h"
#include "platform/window/gl_resources.h"
#include "platform/window/gl_shaders.h"

namespace platform {
namespace {

using gl::Program;
using gl::ProgramKind;
using gl::RenderTarget;
using gl::Vertex;

constexpr int kOnTopLayer = 31;
constexpr int kNoShadowLayer = 22;
// The sun's shadows are kept for what the screen's cameras see up to this far (world units), for
// casters up to kShadowCastReach towards the sun from there, and a margin round both: a toy's
// shadow keeps its detail, and things moving out of sight never redraw the map.
constexpr float kShadowReach = 40.0f;
constexpr float kShadowCastReach = 15.0f;
constexpr float kShadowMargin = 1.0f;
// A caster whose pose has not changed for this many frames is kept drawn in the still shadow map;
// one that moved since is drawn each frame over a copy of it.
constexpr int kStillFrames = 30;
// Frames a part (and the camera seeing it) must keep its pose and look before it joins a batch; it
// leaves its batch the frame either changes.
constexpr int kMergeStillFrames = 30;
constexpr int kMainTexUnit = 0;
constexpr int kShadowUnit = 1;
constexpr int kReflectionUnit = 2;

// The engine's projections map depth to [0, 1]; GL clips to [-1, 1].
Mat4 ToGlClip(const Mat4& projection) {
    Mat4 fix(1.0f);
    fix[2][2] = 2.0f;
    fix[3][2] = -1.0f;
    return fix * projection;
}

// Pixel rectangle [left, right] x [bottom, top] onto GL clip space.
Mat4 PixelOrtho(float left, float right, float bottom, float top) {
    Mat4 m(1.0f);
    m[0][0] = 2.0f / (right - left);
    m[1][1] = 2.0f / (top - bottom);
    m[3][0] = -(right + left) / (right - left);
    m[3][1] = -(top + bottom) / (top - bottom);
    return m;
}

void SetColor(int location, Color c) { glUniform4f(location, c.r, c.g, c.b, c.a); }

ProgramKind ProgramFor(const Material* material) {
    if (material == nullptr) return ProgramKind::Lit;
    const std::string& shader = material->Shader();
    if (shader == "Unlit" || shader == "Sprite" || shader == "Particle" || shader == "UI" || shader == "Sky") {
        return ProgramKind::Unlit;
    }
    if (shader == "Mirror") return ProgramKind::Mirror;
    return ProgramKind::Lit;
}

void SetBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
}

// A property of the renderer's block when it sets it, else of the material.
const MaterialProperties::Property* FindProperty(const Renderer& renderer, const Material* material, std::string_view name) {
    if (const auto* own = renderer.PropertyBlock().Properties().Find(name)) return own;
    return material != nullptr ? material->Properties().Find(name) : nullptr;
}

float FloatProperty(const Renderer& renderer, const Material* material, std::string_view name) {
    const auto* p = FindProperty(renderer, material, name);
    return p != nullptr && p->kind == MaterialProperties::Kind::Float ? p->value.x : 0.0f;
}

// The camera's matrices and pixels of one pass.
struct PassView {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};  // GL clip space
    Mat4 viewProj{1.0f};
    Vec3 position{0.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    int x = 0, y = 0, width = 1, height = 1;  // viewport within the target
};

struct DrawItem {
    Renderer* renderer = nullptr;
    const Material* material = nullptr;
    float distance = 0.0f;
    std::uint32_t order = 0;  // place in its list as gathered: ties keep it, so sorts stay stable
    bool sprite = false;
};

// How long things have kept the same pose (a hash of whatever must not change for them), counted in
// the frames they were looked at: a thing is still once its pose has held for `frames` of them.
class StillTracker {
public:
    explicit StillTracker(int frames) : frames_(frames) {}
    /// Looks at who's pose in frame `now` (a frame counts once, however often it asks); a thing not
    /// seen before counts as still at once when firstSeenStill, else only after `frames` frames.
    bool Still(const void* who, std::uint64_t pose, std::int64_t now, bool firstSeenStill) {
        State& state = states_[who];
        if (state.seen == 0 || state.pose != pose) {
            state.still = state.seen == 0 && firstSeenStill ? frames_ : 0;
            state.pose = pose;
        } else if (state.seen != now && state.still < frames_) {
            ++state.still;
        }
        state.seen = now;
        return state.still >= frames_;
    }
    /// Forgets the things not looked at in the last `frames` frames (erasing allocates nothing).
    void Forget(std::int64_t now, std::int64_t frames) {
        std::erase_if(states_, [&](const auto& entry) { return entry.second.seen + frames < now; });
    }
    void Clear() { states_.clear(); }

private:
    struct State {
        std::uint64_t pose = 0;
        int still = 0;          // frames since its pose last changed, up to frames_
        std::int64_t seen = 0;  // the frame it was last looked at
    };
    int frames_;
    std::unordered_map<const void*, State> states_;
};

// Still parts of one look (material, colour, lights, shadows) merged into one mesh in world space,
// drawn as one draw and one outline draw: a software driver pays for each draw on its main thread.
struct MergedBatch {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    int outlineCount = 0;       // the outlined members' triangles come first
    std::uint64_t members = 0;  // the members, their poses and versions as merged
    std::int64_t used = 0;      // the frame it was last drawn in
};

struct MergedDraw {
    const MergedBatch* batch = nullptr;
    DrawItem first;  // one member, for the look they share
};

// The post effects on a camera's object that change its picture.
struct CameraEffects {
    const PostProcessVolume* post = nullptr;
    const BlurEffect* blur = nullptr;
    bool Any() const { return post != nullptr || blur != nullptr; }
};

// Lists gathered for one camera pass; one set per nesting level, since a mirror renders its
// reflection from inside the pass that is about to draw it.
struct PassLists {
    std::vector<Ref<Renderer>> visible;
    std::vector<DrawItem> opaque, transparent, onTop;
    std::vector<DrawItem> singles;  // the opaque ones drawn on their own
    std::vector<MergedDraw> merged;
    std::vector<std::size_t> uiOrder;
};

class GlRenderBackend final : public RenderBackend {
public:
    explicit GlRenderBackend(const GlBackendOptions& options)
        : width_(std::max(options.width, 1)),
          height_(std::max(options.height, 1)),
          present_(options.presentToWindow),
          adaptive_(options.adaptiveResolution, options.frameBudgetMs, options.presentToWindow ? 0.05 : 0.0) {}
    ~GlRenderBackend() override { Shutdown(); }

    bool Init(std::string* error);
    std::string_view Name() const override { return "gl"; }
    void DrawFrame(RenderService& service) override;
    void RenderCamera(RenderService& service, Camera& camera) override;
    bool ReadPixels(int x, int y, int width, int height, std::uint8_t* rgba) override;
    void Resize(int width, int height) override {
        width_ = std::max(width, 1);
        height_ = std::max(height, 1);
    }
    void Shutdown() override;
    RenderQuality Quality() const override {
        return {adaptive_.Scale(), quality_ >= 1 && sunLight_ != nullptr ? adaptive_.ShadowMapSize() : 0};
    }

private:
    void EnsureFrameTarget();
    void PrepareLights(RenderService& service);
    void DrawShadowMap(RenderService& service);
    void DestroyShadowMaps();
    /// The box the sun's shadows are kept for: what the cameras drawing to the screen see (out to
    /// kShadowReach) and the stretch towards the sun whose casters reach into it; false with no
    /// such camera.
    bool ShadowRegion(RenderService& service, Vec3& low, Vec3& high) const;
    void DrawCamera(RenderService& service, Camera& camera);
    void Cull(RenderService& service, Camera& camera, const PassView& view, PassLists& lists);
    /// Draws the lists; sky (when not null) fills what the opaque objects left uncovered.
    void DrawScene(RenderService& service, const CameraRendering& rendering, const PassView& view, PassLists& lists,
                   const Material* sky);
    void DrawSky(const Material& sky, const PassView& view);
    /// Draws texture over the whole of the bound framebuffer's viewport (no depth, no blending).
    void StretchOnto(unsigned texture);
    /// Draws item's part, or with merged the batch it stands for.
    void DrawMesh(const DrawItem& item, const PassView& view, bool shadowed, const MergedBatch* merged = nullptr);
    /// Splits the pass's opaque list into batches of still parts sharing a look and the parts drawn
    /// on their own; a batch is remade the frame any member moves, changes or leaves.
    void MergeStill(const Camera& camera, const PassView& view, PassLists& lists);
    void RebuildBatch(MergedBatch& batch, const PassLists& lists, std::size_t first, std::size_t last,
                      const PassView& view);
    void SweepBatches(bool all);
    /// The toy shading's uniforms of one draw: the contact darkening at the part's bottom.
    void SetToyShading(const MeshRenderer& renderer, const Mesh& mesh);
    /// The lit program's uniforms shared by every draw of a pass: camera, sun, ambient, shadow map.
    void SetLitPassUniforms(const PassView& view);
    void DrawOutlines(const std::vector<DrawItem>& items, const std::vector<MergedDraw>& merged, const PassView& view);
    void DrawSprite(const DrawItem& item, const PassView& view);
    void DrawParticles(RenderService& service, const PassView& view, std::uint32_t cullingMask);
    /// pixelScale: target pixels per layer pixel (below 1 in a scene drawn at reduced resolution).
    void DrawUiLayer(const UiLayer& layer, const Mat4& pixelToClip, int originX, int originY, float pixelScale = 1.0f);
    void ApplyEffects(const CameraEffects& effects, const RenderTarget& source, unsigned destFbo, const PassView& dest);
    void BindMainTexture(const TextureBase* texture);
    unsigned WhiteTexture() const { return white_; }
    void UseProgram(ProgramKind kind) { UseProgram(programs_[static_cast<int>(kind)]); }
    void UseProgram(Program& program) {
        current_ = &program;
        glUseProgram(program.id);
    }
    /// Picks the point lights of the pass nearest a lit draw (near_) and returns how many.
    int NearPointLights(const MeshRenderer& renderer);
    /// Hands the picked point lights to the program in use.
    void SetPointLights();

    int width_;
    int height_;
    bool present_;
    bool initialised_ = false;
    bool frameDrawn_ = false;
    std::array<Program, static_cast<int>(ProgramKind::Count)> programs_{};  // Lit's slot unused
    std::array<Program, gl::kLitVariantCount> lit_{};  // by LitFeature bits
    Program* current_ = nullptr;
    gl::ResourceCache cache_;
    gl::QueuePacer pacer_{10'000, 2};  // about 20 MB of llvmpipe's binned triangles in flight
    gl::StreamBuffer stream_;
    std::vector<Vertex> vertices_;
    RenderTarget frame_;
    gl::AdaptiveResolution adaptive_;
    RenderTarget* screen_ = &frame_;  // where cameras drawing to the screen draw
    RenderTarget scratch_;         // a camera's picture before its post effects
    RenderTarget blurA_, blurB_;   // quarter resolution
    unsigned emptyVao_ = 0;
    unsigned white_ = 0;
    unsigned softDot_ = 0;         // particles without a texture
    // The sun's shadow map: stillMap_ holds the casters that have not moved for a while, shadowMap_
    // a copy of it with the moving ones drawn over; shadowSampled_ is the one the pass reads.
    unsigned shadowFbo_ = 0, shadowMap_ = 0, noShadow_ = 0;
    unsigned stillFbo_ = 0, stillMap_ = 0, shadowSampled_ = 0;
    int shadowMapSize_ = 0;  // of both maps
    struct ShadowCaster {
        const MeshRenderer* renderer;
        bool moving;
    };
    StillTracker stillCasters_{kStillFrames};
    std::vector<ShadowCaster> shadowCasters_;
    std::uint64_t stillSignature_ = 0;
    bool copyImage_ = false;  // the driver copies textures directly (glCopyImageSubData)
    bool shadowOn_ = false;
    Mat4 lightViewProj_{1.0f};
    Vec3 sunDirection_{0.0f, -1.0f, 0.0f};
    Vec3 sunColor_{0.0f};
    Vec3 ambient_{0.5f};
    float shadowWorldTexel_ = 0.0f;  // world units per shadow-map texel
    struct PointLight {
        Vec3 position;
        float range;
        Vec3 color;
    };
    std::vector<PointLight> points_;
    std::array<const PointLight*, gl::kMaxPointLights> near_{};  // of the current draw
    std::array<float, gl::kMaxPointLights> nearDistance_{};
    int nearCount_ = 0;
    std::uint64_t passStamp_ = 0;
    std::vector<Camera*> cameras_;
    std::vector<Camera*> cameraWalk_;
    std::vector<std::size_t> screenUiOrder_;
    std::vector<std::unique_ptr<PassLists>> passLists_;
    int passDepth_ = 0;
    double seconds_ = 0.0;
    std::int64_t frames_ = 0;
    const Light* sunLight_ = nullptr;
    std::uint64_t shadowSignature_ = 0;  // of both maps as drawn
    int quality_ = 1;
    int pixelLights_ = gl::kMaxPointLights;  // the point lights a draw of the current pass may use
    std::vector<std::uint8_t> readScratch_;
    StillTracker stillParts_{kMergeStillFrames};  // parts and the cameras seeing them
    struct MergeEntry {
        std::uint64_t look;
        std::uint64_t member;
        std::uint32_t index;  // in the pass's opaque list
    };
    std::vector<MergeEntry> mergeEntries_;
    std::unordered_map<std::uint64_t, MergedBatch> batches_;  // by look and camera
    std::vector<Vertex> mergeVertices_;
    std::vector<std::uint32_t> mergeIndices_;
};


// Matrices of camera drawing into the whole of a target of targetWidth x targetHeight pixels.
PassView MakeView(const Camera& camera, const CameraRendering& rendering, int targetWidth, int targetHeight) {
    PassView v;
    v.width = std::max(targetWidth, 1);
    v.height = std::max(targetHeight, 1);
    v.view = rendering.useCustomView ? rendering.customView : camera.WorldToCameraMatrix();
    Mat4 projection = camera.ProjectionMatrix();
    if (rendering.useCustomProjection) {
        projection = rendering.customProjection;
    } else if (camera.PixelWidth() != v.width || camera.PixelHeight() != v.height) {
        // A render texture whose size the camera was not told: keep the picture undistorted.
        const float aspect = static_cast<float>(v.width) / static_cast<float>(v.height);
        const float near = camera.nearClipPlane;
        const float far = std::max(camera.farClipPlane, near + 0.001f);
        if (camera.orthographic) {
            const float h = camera.orthographicSize;
            projection = glm::orthoLH_ZO(-h * aspect, h * aspect, -h, h, near, far);
        } else {
            projection = glm::perspectiveLH_ZO(glm::radians(camera.fieldOfView), aspect, near, far);
        }
    }
    v.projection = ToGlClip(projection);
    v.viewProj = v.projection * v.view;
    const Mat4 cameraToWorld = glm::inverse(v.view);
    v.position = Vec3(cameraToWorld[3]);
    v.right = glm::normalize(Vec3(cameraToWorld[0]));
    v.up = glm::normalize(Vec3(cameraToWorld[1]));
    return v;
}

// The bounding sphere of a mesh renderer in world space; false for renderers without a mesh.
bool WorldSphere(const Renderer& renderer, Vec3& centre, float& radius) {
    const Node& node = renderer.GetNode();
    if (const auto* mesh = dynamic_cast<const MeshRenderer*>(&renderer)) {
        const Mesh* m = mesh->GetMesh();
        if (m == nullptr) return false;
        const Vec3 localCentre = (m->BoundsMin() + m->BoundsMax()) * 0.5f;
        const Vec3 scale = glm::abs(node.LossyScale());
        centre = node.TransformPoint(localCentre);
        radius = glm::length((m->BoundsMax() - m->BoundsMin()) * 0.5f * scale);
        return true;
    }
    centre = node.Position();
    const Vec3 scale = glm::abs(node.LossyScale());
    radius = std::max({scale.x, scale.y, scale.z}) * 4.0f;
    return true;
}

// A part's facets may stray this far (pixels of the picture, texels of the shadow map) from the
// round surface they stand for: a coarser version of its mesh is drawn while it stays within that.
constexpr float kFacetPixels = 1.0f;
constexpr float kFacetTexels = 1.0f;

float LargestScale(const Node& node) {
    const Vec3 scale = glm::abs(node.LossyScale());
    return std::max({scale.x, scale.y, scale.z, 1e-6f});
}

// The version of a part's mesh to draw in a view: the coarsest whose facets stay within
// kFacetPixels of the round surface at the size its nearest point shows.
const Mesh& DetailFor(const Mesh& mesh, const Node& node, const PassView& view) {
    if (mesh.CoarserCount() == 0) return mesh;
    const float scale = LargestScale(node);
    float pixelsPerUnit = 0.5f * static_cast<float>(view.height) * std::abs(view.projection[1][1]);
    if (view.projection[3][3] == 0.0f) {  // perspective: smaller with the distance
        const Vec3 centre = node.TransformPoint((mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f);
        const float radius = glm::length(mesh.BoundsMax() - mesh.BoundsMin()) * 0.5f * scale;
        const float w = (view.viewProj * Vec4(centre, 1.0f)).w - radius;
        if (w <= 1e-3f) return mesh;
        pixelsPerUnit /= w;
    }
    return mesh.ForFacetError(kFacetPixels / (pixelsPerUnit * scale));
}

// True when a sphere is at least partly inside the clip volume of viewProj.
bool SphereInFrustum(const Mat4& viewProj, Vec3 centre, float radius) {
    const Mat4 m = glm::transpose(viewProj);
    const Vec4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (const Vec4& plane : planes) {
        const float length = glm::length(Vec3(plane));
        if (length <= 0.0f) continue;
        if ((glm::dot(Vec3(plane), centre) + plane.w) / length < -radius) return false;
    }
    return true;
}

// True when a sphere reaches into the box from low to high.
bool SphereTouchesBox(Vec3 centre, float radius, Vec3 low, Vec3 high) {
    const Vec3 nearest = glm::clamp(centre, low, high);
    const Vec3 d = centre - nearest;
    return glm::dot(d, d) <= radius * radius;
}

const Material* SkyMaterialOf(RenderService& service, const CameraRendering& rendering) {
    const Material* sky = rendering.skyMaterial.Get();
    return sky != nullptr ? sky : service.Environment().skyMaterial.Get();
}

CameraEffects EffectsOf(const Camera& camera) {
    CameraEffects effects;
    const SceneObject& object = camera.Object();
    if (Ref<PostProcessVolume> post = object.GetComponent<PostProcessVolume>()) {
        if (post->IsActiveAndEnabled() && post->AnyLayerEnabled()) effects.post = post.Get();
    }
    if (Ref<BlurEffect> blur = object.GetComponent<BlurEffect>()) {
        if (blur->IsActiveAndEnabled() && blur->iterations > 0) effects.blur = blur.Get();
    }
    return effects;
}

void FullScreenTriangle(unsigned vao) {
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

bool GlRenderBackend::Init(std::string* error) {
    if (epoxy_gl_version() < 33) {
        if (error != nullptr) *error = "the GL context is older than OpenGL 3.3";
        return false;
    }
    auto built = [this, error](bool ok, const Program& program, const std::string& log) {
        if (!ok) {
            if (error != nullptr) *error = "a shader program did not build: " + log;
            for (Program& p : programs_) glDeleteProgram(p.id);
            for (Program& p : lit_) glDeleteProgram(p.id);
            return false;
        }
        glUseProgram(program.id);
        glUniform1i(program.u.mainTex, kMainTexUnit);
        glUniform1i(program.u.shadowMap, kShadowUnit);
        glUniform1i(program.u.reflectionTex, kReflectionUnit);
        glUniform1i(program.u.source, 0);
        return true;
    };
    for (int i = 0; i < static_cast<int>(ProgramKind::Count); ++i) {
        if (static_cast<ProgramKind>(i) == ProgramKind::Lit) continue;  // drawn with its variants
        std::string log;
        if (!built(gl::BuildProgram(static_cast<ProgramKind>(i), programs_[i], &log), programs_[i], log)) return false;
    }
    for (unsigned features = 0; features < gl::kLitVariantCount; ++features) {
        if ((features & gl::kLitMerged) != 0 && (features & gl::kLitTexture) != 0) continue;  // never merged
        std::string log;
        if (!built(gl::BuildLitProgram(features, lit_[features], &log), lit_[features], log)) return false;
    }
    glUseProgram(0);
    glGenVertexArrays(1, &emptyVao_);
    copyImage_ = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image");

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    constexpr int kDot = 32;
    std::vector<std::uint8_t> dot(kDot * kDot * 4);
    for (int y = 0; y < kDot; ++y) {
        for (int x = 0; x < kDot; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kDot * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kDot * 2.0f - 1.0f;
            const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            std::uint8_t* p = &dot[static_cast<std::size_t>((y * kDot + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(std::min(a * 1.6f, 1.0f) * 255.0f));
        }
    }
    softDot_ = gl::NewClampedTexture(GL_RGBA8, kDot, kDot, GL_RGBA, GL_UNSIGNED_BYTE, dot.data());

    // Bound in place of the shadow map when there is none: every lookup passes.
    const float farDepth = 1.0f;
    glGenTextures(1, &noShadow_);
    glBindTexture(GL_TEXTURE_2D, noShadow_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT, &farDepth);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    initialised_ = glGetError() == GL_NO_ERROR;
    if (!initialised_ && error != nullptr) *error = "the GL driver refused the backend's start-up resources";
    return initialised_;
}

void GlRenderBackend::Shutdown() {
    if (!initialised_) return;
    initialised_ = false;
    cache_.Clear();
    pacer_.Destroy();
    stream_.Destroy();
    frame_.Destroy();
    adaptive_.Destroy();
    scratch_.Destroy();
    blurA_.Destroy();
    blurB_.Destroy();
    glDeleteVertexArrays(1, &emptyVao_);
    const unsigned textures[] = {white_, softDot_, noShadow_};
    glDeleteTextures(3, textures);
    DestroyShadowMaps();
    for (Program& p : programs_) glDeleteProgram(p.id);
    for (Program& p : lit_) glDeleteProgram(p.id);
    SweepBatches(true);
    programs_ = {};
    lit_ = {};
    emptyVao_ = white_ = softDot_ = noShadow_ = 0;
}

void GlRenderBackend::EnsureFrameTarget() {
    if (frame_.fbo != 0 && frame_.width == width_ && frame_.height == height_) return;
    frame_.Create(width_, height_, 24, 1);
    frameDrawn_ = false;
}

void GlRenderBackend::PrepareLights(RenderService& service) {
    const Color ambient = service.Environment().ambientColor;
    ambient_ = Vec3(ambient.r, ambient.g, ambient.b);
    sunLight_ = nullptr;
    sunColor_ = Vec3(0.0f);
    points_.clear();
    for (const Ref<Light>& ref : service.Lights()) {
        const Light* light = ref.Get();
        if (light == nullptr || !light->IsActiveAndEnabled()) continue;
        const Vec3 color = Vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
        if (light->type == LightType::Directional) {
            if (sunLight_ != nullptr) continue;
            sunLight_ = light;
            sunColor_ = color;
            sunDirection_ = glm::normalize(light->GetNode().Forward());
        } else {
            points_.push_back({light->GetNode().Position(), std::max(light->range, 0.001f), color});
        }
    }
}

bool GlRenderBackend::ShadowRegion(RenderService& service, Vec3& low, Vec3& high) const {
    // What the screen's cameras see, out to kShadowReach, and the stretch towards the sun from
    // which something could cast into it.
    Vec3 seenLow(1e30f);
    Vec3 seenHigh(-1e30f);
    for (const Camera* camera : cameras_) {
        const CameraRendering& rendering = service.RenderingOf(*camera);
        if (rendering.targetTexture.Get() != nullptr) continue;
        const PassView view = MakeView(*camera, rendering, std::max(width_, 1), std::max(height_, 1));
        const Mat4 clipToWorld = glm::inverse(view.viewProj);
        for (const float x : {-1.0f, 1.0f}) {
            for (const float y : {-1.0f, 1.0f}) {
                for (const float z : {-1.0f, 1.0f}) {
                    const Vec4 h = clipToWorld * Vec4(x, y, z, 1.0f);
                    if (std::abs(h.w) < 1e-9f) continue;
                    Vec3 corner = Vec3(h) / h.w;
                    const Vec3 out = corner - view.position;
                    const float distance = glm::length(out);
                    if (distance > kShadowReach) corner = view.position + out * (kShadowReach / distance);
                    for (const Vec3 p : {corner, corner - sunDirection_ * kShadowCastReach}) {
                        seenLow = glm::min(seenLow, p);
                        seenHigh = glm::max(seenHigh, p);
                    }
                }
            }
        }
    }
    if (seenLow.x > seenHigh.x) return false;
    low = seenLow - Vec3(kShadowMargin);
    high = seenHigh + Vec3(kShadowMargin);
    return true;
}

namespace {

// Fowler-Noll-Vo over whole values: the signatures that say whether a shadow map is still good.
struct Signature {
    std::uint64_t value = 1469598103934665603ull;
    void Mix(std::uint64_t v) { value = (value ^ v) * 1099511628211ull; }
    void MixFloat(float f) { Mix(std::bit_cast<std::uint32_t>(f)); }
};

// A caster's pose to the millimetre and a tenth of a degree, its mesh and whether it casts; not
// the node's version: a body that settles by a hair each step would otherwise count as moving.
std::uint64_t CasterPose(const MeshRenderer& r) {
    Signature s;
    s.Mix(reinterpret_cast<std::uintptr_t>(&r));
    s.Mix(r.Handle().generation);
    const Mat4& pose = r.GetNode().LocalToWorld();
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row) {
            s.Mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(std::lround(pose[column][row] * 1000.0f))));
        }
    }
    s.Mix(reinterpret_cast<std::uintptr_t>(r.GetMesh()));
    s.Mix(r.GetMesh() != nullptr ? r.GetMesh()->Version() : 0);
    return s.value;
}

void MakeShadowTarget(int size, unsigned& map, unsigned& fbo) {
    // Linear filtering of a comparison texture blends the four nearest tests: the shadow stays
    // hard but its edge loses the stair steps.
    map = gl::NewClampedTexture(GL_DEPTH_COMPONENT24, size, size, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
}

}  // namespace

void GlRenderBackend::DestroyShadowMaps() {
    const unsigned maps[] = {shadowMap_, stillMap_};
    const unsigned fbos[] = {shadowFbo_, stillFbo_};
    glDeleteTextures(2, maps);
    glDeleteFramebuffers(2, fbos);
    shadowMap_ = stillMap_ = shadowFbo_ = stillFbo_ = 0;
    shadowMapSize_ = 0;
    stillSignature_ = shadowSignature_ = 0;
}

void GlRenderBackend::DrawShadowMap(RenderService& service) {
    shadowOn_ = false;
    if (sunLight_ == nullptr || sunLight_->shadows != LightShadows::Hard || quality_ < 1) return;
    Vec3 regionLow(-1e30f);
    Vec3 regionHigh(1e30f);
    const bool fitted = ShadowRegion(service, regionLow, regionHigh);
    // The casters that can reach what the cameras see, each marked moving when its pose changed
    // within the last kStillFrames frames; the others are kept drawn in the still map.
    shadowCasters_.clear();
    Signature still;
    Signature moving;
    Vec3 low(1e30f);
    Vec3 high(-1e30f);
    for (const Ref<Renderer>& ref : service.Renderers()) {
        const auto* r = dynamic_cast<const MeshRenderer*>(ref.Get());
        if (r == nullptr || !r->IsActiveAndEnabled()) continue;
        const int layer = r->Object().Layer();
        if (layer == kNoShadowLayer || layer == kOnTopLayer) continue;
        Vec3 centre;
        float radius = 0.0f;
        if (!WorldSphere(*r, centre, radius)) continue;
        // Out of the region nothing it casts can be seen: it neither widens the map nor, moving,
        // makes it redrawn.
        if (fitted && !SphereTouchesBox(centre, radius, regionLow, regionHigh)) continue;
        low = glm::min(low, centre - Vec3(radius));
        high = glm::max(high, centre + Vec3(radius));
        const Material* material = r->SharedMaterial().Get();
        if (!r->castShadows || (material != nullptr && material->Blend() != BlendMode::Opaque)) continue;
        const std::uint64_t pose = CasterPose(*r);
        // A caster seen for the first time counts as still: a place shown settles at once.
        const bool movingNow = !stillCasters_.Still(r, pose, frames_, true);
        (movingNow ? moving : still).Mix(pose);
        shadowCasters_.push_back({r, movingNow});
    }
    if (low.x > high.x) return;
    low = glm::max(low, regionLow);
    high = glm::min(high, regionHigh);
    const int size = adaptive_.ShadowMapSize();
    if (shadowMap_ != 0 && shadowMapSize_ != size) DestroyShadowMaps();  // the quality changed
    if (shadowMap_ == 0) {
        MakeShadowTarget(size, shadowMap_, shadowFbo_);
        MakeShadowTarget(size, stillMap_, stillFbo_);
        shadowMapSize_ = size;
    }
    const Vec3 centre = (low + high) * 0.5f;
    const float radius = std::clamp(glm::length(high - low) * 0.5f, 0.5f, 80.0f);
    const Vec3 up = std::abs(sunDirection_.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
    const Mat4 view = glm::lookAtLH(centre - sunDirection_ * (radius * 2.0f), centre, up);
    const Mat4 projection = glm::orthoLH_ZO(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
    lightViewProj_ = ToGlClip(projection) * view;
    shadowWorldTexel_ = 2.0f * radius / static_cast<float>(size);
    // The still map holds for as long as its casters, the sun and the map's frame stay.
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) still.MixFloat(lightViewProj_[column][row]);
    }
    still.Mix(static_cast<std::uint64_t>(size));
    const bool anyMoving = moving.value != Signature{}.value;
    Signature whole = still;
    whole.Mix(moving.value);
    shadowOn_ = true;
    shadowSampled_ = anyMoving ? shadowMap_ : stillMap_;
    if (still.value == stillSignature_ && whole.value == shadowSignature_) return;

    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glViewport(0, 0, size, size);
    UseProgram(ProgramKind::Shadow);
    glUniformMatrix4fv(current_->u.viewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    // Small on the map, a caster is drawn with fewer facets (its silhouette stays within half a texel).
    const float allowed = kFacetTexels * shadowWorldTexel_;
    auto drawCasters = [&](bool movingOnes) {
        for (const ShadowCaster& caster : shadowCasters_) {
            if (caster.moving != movingOnes) continue;
            const MeshRenderer& r = *caster.renderer;
            const Mesh* mesh = r.GetMesh();
            if (mesh == nullptr) continue;
            const gl::GpuMesh* gpu = cache_.MeshFor(mesh->ForFacetError(allowed / LargestScale(r.GetNode())));
            if (gpu == nullptr) continue;
            pacer_.Submitted(gpu->indexCount / 3);
            glUniformMatrix4fv(current_->u.model, 1, GL_FALSE, glm::value_ptr(r.GetNode().LocalToWorld()));
            glBindVertexArray(gpu->vao);
            glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        }
    };
    if (still.value != stillSignature_) {
        stillSignature_ = still.value;
        glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_);
        glClear(GL_DEPTH_BUFFER_BIT);
        drawCasters(false);
    }
    if (anyMoving) {
        // The moving casters over a copy of the still ones: a plain copy of the texture where the
        // driver has one (a blit runs a shader over every texel on a software rasteriser).
        if (copyImage_) {
            glCopyImageSubData(stillMap_, GL_TEXTURE_2D, 0, 0, 0, 0, shadowMap_, GL_TEXTURE_2D, 0, 0, 0, 0, size, size, 1);
        } else {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
            glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        drawCasters(true);
    }
    shadowSignature_ = whole.value;
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderBackend::DrawFrame(RenderService& service) {
    if (!initialised_) return;
    quality_ = service.QualityLevel();
    seconds_ = service.GetWorld().Time().GameSeconds();
    if (width_ != service.ScreenWidth() || height_ != service.ScreenHeight()) {
        Resize(service.ScreenWidth(), service.ScreenHeight());
    }
    EnsureFrameTarget();
    adaptive_.BeginFrame();
    if (++frames_ % 120 == 0) {
        cache_.Sweep();
        SweepBatches(false);
        stillCasters_.Forget(frames_, 120);  // casters gone for a while
    }
    PrepareLights(service);
    service.CollectCameras(cameras_);
    DrawShadowMap(service);

    screen_ = &adaptive_.SceneTarget(frame_, service.FullResolutionThisFrame());
    glBindFramebuffer(GL_FRAMEBUFFER, screen_->fbo);
    glViewport(0, 0, screen_->width, screen_->height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // A camera's callbacks may change the camera list, so the pass walks its own copy (kept, so
    // the copy reuses its storage).
    cameraWalk_ = cameras_;
    for (Camera* camera : cameraWalk_) DrawCamera(service, *camera);
    const RenderTarget* scaled = adaptive_.FinishScene();
    screen_ = &frame_;

    glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
    glViewport(0, 0, width_, height_);
    // Scaled up by drawing the picture as a textured rectangle: on llvmpipe this takes about half
    // the processor time of a scaling blit (its blitter's general path).
    if (scaled != nullptr) StretchOnto(scaled->color);
    const UiDrawList& ui = service.Ui();
    std::vector<std::size_t>& order = screenUiOrder_;
    ui.SortedOrder(order);
    const Mat4 screen = PixelOrtho(0.0f, static_cast<float>(width_), 0.0f, static_cast<float>(height_));
    for (std::size_t index : order) {
        const UiLayer& layer = ui.Layer(index);
        if (layer.camera.RawPointer() == nullptr) DrawUiLayer(layer, screen, 0, 0);
    }
    glDisable(GL_SCISSOR_TEST);
    frameDrawn_ = true;

    if (present_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    adaptive_.EndFrame();
}

void GlRenderBackend::StretchOnto(unsigned texture) {
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    UseProgram(ProgramKind::Stretch);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void GlRenderBackend::RenderCamera(RenderService& service, Camera& camera) {
    if (!initialised_) return;
    EnsureFrameTarget();
    DrawCamera(service, camera);
}

void GlRenderBackend::Cull(RenderService& service, Camera& camera, const PassView& view, PassLists& lists) {
    lists.visible.clear();
    lists.opaque.clear();
    lists.transparent.clear();
    lists.onTop.clear();
    for (const Ref<Renderer>& ref : service.Renderers()) {
        const Renderer* r = ref.Get();
        if (r == nullptr || !service.IsVisibleTo(*r, camera)) continue;
        Vec3 centre;
        float radius = 0.0f;
        if (WorldSphere(*r, centre, radius) && !SphereInFrustum(view.viewProj, centre, radius)) continue;
        lists.visible.push_back(ref);
    }
    // Mirrors render their reflections from these calls, before this pass binds anything.
    for (const Ref<Renderer>& ref : lists.visible) {
        if (Renderer* r = ref.Get()) service.WillRender(*r, camera);
    }
    for (const Ref<Renderer>& ref : lists.visible) {
        Renderer* r = ref.Get();
        if (r == nullptr || !service.IsVisibleTo(*r, camera)) continue;
        DrawItem item;
        item.renderer = r;
        item.material = r->SharedMaterial().Get();
        item.sprite = dynamic_cast<SpriteRenderer*>(r) != nullptr;
        item.distance = glm::length(r->GetNode().Position() - view.position);
        const bool blended = item.sprite || (item.material != nullptr && item.material->Blend() != BlendMode::Opaque);
        if (r->Object().Layer() == kOnTopLayer) {
            item.order = static_cast<std::uint32_t>(lists.onTop.size());
            lists.onTop.push_back(item);
        } else if (blended) {
            item.order = static_cast<std::uint32_t>(lists.transparent.size());
            lists.transparent.push_back(item);
        } else {
            lists.opaque.push_back(item);
        }
    }
    // Opaque front to back (cheap early depth rejection); blended back to front within queue and order.
    std::sort(lists.opaque.begin(), lists.opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    auto blendedOrder = [](const DrawItem& a, const DrawItem& b) {
        const int qa = a.material != nullptr ? a.material->RenderQueue() : 3000;
        const int qb = b.material != nullptr ? b.material->RenderQueue() : 3000;
        if (qa != qb) return qa < qb;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.order < b.order;
    };
    // std::sort with the gathering order as the last key: stable, and no heap buffer per pass.
    std::sort(lists.transparent.begin(), lists.transparent.end(), blendedOrder);
    std::sort(lists.onTop.begin(), lists.onTop.end(), blendedOrder);
    MergeStill(camera, view, lists);
}

void GlRenderBackend::DrawCamera(RenderService& service, Camera& camera) {
    const CameraRendering& rendering = service.RenderingOf(camera);
    RenderTarget* target = screen_;
    if (RenderTexture* texture = rendering.targetTexture.Get()) {
        target = cache_.TargetFor(*texture);
        if (target == nullptr) {
            Log::WarningOnce("gl.target", "A camera's render texture could not be made; the camera draws nothing",
                             &camera.Object());
            service.CameraRendered(camera);
            return;
        }
    }
    const PassView view = MakeView(camera, rendering, target->width, target->height);
    const CameraEffects effects = EffectsOf(camera);
    // A reflection rendered from inside this pass may lower the light count for itself.
    const int outerPixelLights = pixelLights_;

    if (passDepth_ >= static_cast<int>(passLists_.size())) passLists_.push_back(std::make_unique<PassLists>());
    PassLists& lists = *passLists_[static_cast<std::size_t>(passDepth_)];
    ++passDepth_;
    Cull(service, camera, view, lists);
    pixelLights_ = service.PixelLightCount();

    PassView draw = view;
    unsigned fbo = target->DrawFbo();
    if (effects.Any()) {
        if (scratch_.fbo == 0 || scratch_.width != view.width || scratch_.height != view.height) {
            scratch_.Create(view.width, view.height, 24, 1);
        }
        draw.x = draw.y = 0;
        fbo = scratch_.fbo;
        if (rendering.clear == CameraClear::DepthOnly || rendering.clear == CameraClear::Nothing) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target->DrawFbo());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scratch_.fbo);
            glBlitFramebuffer(view.x, view.y, view.x + view.width, view.y + view.height, 0, 0, view.width, view.height,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(draw.x, draw.y, draw.width, draw.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(draw.x, draw.y, draw.width, draw.height);
    glDepthMask(GL_TRUE);
    const Material* sky = nullptr;
    switch (rendering.clear) {
        case CameraClear::Sky: {
            sky = SkyMaterialOf(service, rendering);
            const Color c = service.Environment().skyColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(sky != nullptr ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClear::SolidColor: {
            const Color c = rendering.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClear::Nothing: break;
    }
    DrawScene(service, rendering, draw, lists, sky);

    const UiDrawList& ui = service.Ui();
    std::vector<std::size_t>& order = lists.uiOrder;
    ui.SortedOrder(order);
    // A scene drawn at reduced resolution still lays its canvases out in screen pixels.
    const bool reduced = target == screen_ && screen_ != &frame_;
    const float uiScale = reduced ? static_cast<float>(target->width) / static_cast<float>(width_) : 1.0f;
    const Mat4 pixels = PixelOrtho(static_cast<float>(view.x) / uiScale, static_cast<float>(view.x + view.width) / uiScale,
                                   static_cast<float>(view.y) / uiScale, static_cast<float>(view.y + view.height) / uiScale);
    for (std::size_t index : order) {
        const UiLayer& layer = ui.Layer(index);
        if (layer.camera.Get() == &camera) DrawUiLayer(layer, pixels, view.x - draw.x, view.y - draw.y, uiScale);
    }
    glDisable(GL_SCISSOR_TEST);
    if (effects.Any()) ApplyEffects(effects, scratch_, target->DrawFbo(), view);
    if (target != &frame_) target->Resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    --passDepth_;
    pixelLights_ = outerPixelLights;
    service.CameraRendered(camera);
}

void GlRenderBackend::DrawSky(const Material& sky, const PassView& view) {
    const auto& props = sky.Properties();
    const Color main = sky.MainColor();
    const Color top = props.GetColor("_TopColor", main);
    const Color bottom = props.GetColor("_BottomColor", props.GetColor("_HorizonColor", top));
    UseProgram(ProgramKind::Sky);
    const Mat4 inverse = glm::inverse(view.viewProj);
    glUniformMatrix4fv(current_->u.invViewProj, 1, GL_FALSE, glm::value_ptr(inverse));
    SetColor(current_->u.topColor, top);
    SetColor(current_->u.bottomColor, bottom);
    // On the far plane behind everything drawn so far: only the uncovered pixels are shaded.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    FullScreenTriangle(emptyVao_);
    glDepthMask(GL_TRUE);
}

void GlRenderBackend::DrawScene(RenderService& service, const CameraRendering& rendering, const PassView& view,
                                PassLists& lists, const Material* sky) {
    ++passStamp_;  // the lit programs take this pass's shared uniforms at their first draw
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    // Meshes wind clockwise seen from the front; a mirrored view flips that.
    glFrontFace(rendering.invertCulling ? GL_CCW : GL_CW);
    for (const MergedDraw& draw : lists.merged) DrawMesh(draw.first, view, true, draw.batch);
    for (const DrawItem& item : lists.singles) DrawMesh(item, view, true);
    glBindVertexArray(0);
    DrawOutlines(lists.singles, lists.merged, view);
    if (sky != nullptr) {
        DrawSky(*sky, view);
        glFrontFace(rendering.invertCulling ? GL_CCW : GL_CW);
    }
    for (const DrawItem& item : lists.transparent) {
        if (item.sprite) {
            DrawSprite(item, view);
        } else {
            DrawMesh(item, view, true);
        }
    }
    glBindVertexArray(0);
    DrawParticles(service, view, rendering.cullingMask);
    if (!lists.onTop.empty()) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        for (const DrawItem& item : lists.onTop) {
            if (item.sprite) {
                DrawSprite(item, view);
            } else {
                DrawMesh(item, view, false);
            }
        }
        glBindVertexArray(0);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderBackend::BindMainTexture(const TextureBase* texture) {
    glActiveTexture(GL_TEXTURE0 + kMainTexUnit);
    const unsigned id = texture != nullptr ? cache_.TextureFor(*texture) : 0;
    glBindTexture(GL_TEXTURE_2D, id != 0 ? id : white_);
}

// Contact darkening's strength at a part's bottom.
constexpr float kContactStrength = 0.3f;

void GlRenderBackend::DrawMesh(const DrawItem& item, const PassView& view, bool shadowed, const MergedBatch* merged) {
    const auto* renderer = static_cast<const MeshRenderer*>(item.renderer);
    const Mesh* mesh = nullptr;
    unsigned vao = 0;
    int indexCount = 0;
    if (merged != nullptr) {
        vao = merged->vao;
        indexCount = merged->indexCount;
    } else {
        mesh = renderer->GetMesh();
        if (mesh != nullptr) mesh = &DetailFor(*mesh, renderer->GetNode(), view);
        const gl::GpuMesh* gpu = mesh != nullptr ? cache_.MeshFor(*mesh) : nullptr;
        if (gpu == nullptr) return;
        vao = gpu->vao;
        indexCount = gpu->indexCount;
    }
    pacer_.Submitted(indexCount / 3);
    const Material* material = item.material;
    const ProgramKind kind = ProgramFor(material);

    const TextureBase* texture = nullptr;
    Vec2 offset(0.0f);
    Vec2 scale(1.0f);
    if (const auto* p = FindProperty(*renderer, material, "_MainTex")) {
        texture = p->texture ? static_cast<const TextureBase*>(p->texture.Get())
                             : static_cast<const TextureBase*>(p->renderTexture.Get());
        offset = p->offset;
        scale = p->scale;
    }
    const bool receives = kind == ProgramKind::Lit && shadowed && shadowOn_ && renderer->receiveShadows &&
                          renderer->Object().Layer() != kNoShadowLayer;
    if (kind == ProgramKind::Lit) {
        // The variant with only what this draw needs; the point lights are set once it is in use.
        unsigned features = (receives ? gl::kLitShadows : 0u) | (texture != nullptr ? gl::kLitTexture : 0u) |
                            (merged != nullptr ? gl::kLitMerged : 0u);
        if (NearPointLights(*renderer) > 0) features |= gl::kLitPointLights;
        UseProgram(lit_[features]);
    } else {
        UseProgram(kind);
    }
    const gl::ProgramUniforms& u = current_->u;
    SetBlend(material != nullptr ? material->Blend() : BlendMode::Opaque);
    glEnable(GL_CULL_FACE);

    const Mat4 model = merged != nullptr ? Mat4(1.0f) : renderer->GetNode().LocalToWorld();
    const Mat3 normalMatrix = glm::inverseTranspose(Mat3(model));
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    SetColor(u.color, renderer->EffectiveColor("_Color"));
    // Each uniform call costs a software driver a state check: a lit draw sets only what is its
    // own, and only what its variant reads.
    const bool lit = kind == ProgramKind::Lit;
    if (!lit) {
        glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
        glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj_));
        glUniform1i(u.useVertexColor, 0);
    } else if (current_->passStamp != passStamp_) {
        current_->passStamp = passStamp_;
        SetLitPassUniforms(view);
    }
    if (!lit || (current_->features & gl::kLitTexture) != 0) {
        const float t = static_cast<float>(seconds_);
        offset.x += FloatProperty(*renderer, material, "_ScrollXSpeed") * t;
        offset.y += FloatProperty(*renderer, material, "_ScrollYSpeed") * t;
        offset -= glm::floor(offset);
        glUniform4f(u.uvTransform, scale.x, scale.y, offset.x, offset.y);
        BindMainTexture(texture);
    }

    if (lit) {
        if (merged != nullptr) {
            glUniform3f(u.contact, 0.0f, 0.0f, kContactStrength);  // each vertex has its part's
        } else {
            SetToyShading(*renderer, *mesh);
        }
        if ((current_->features & gl::kLitShadows) != 0) {
            glActiveTexture(GL_TEXTURE0 + kShadowUnit);
            glBindTexture(GL_TEXTURE_2D, shadowSampled_);
        }
        if ((current_->features & gl::kLitPointLights) != 0) SetPointLights();
    } else if (kind == ProgramKind::Mirror) {
        const TextureBase* reflection = nullptr;
        if (const auto* p = FindProperty(*renderer, material, "_ReflectionTex")) {
            reflection = p->renderTexture ? static_cast<const TextureBase*>(p->renderTexture.Get())
                                          : static_cast<const TextureBase*>(p->texture.Get());
        }
        const unsigned id = reflection != nullptr ? cache_.TextureFor(*reflection) : 0;
        glActiveTexture(GL_TEXTURE0 + kReflectionUnit);
        glBindTexture(GL_TEXTURE_2D, id != 0 ? id : white_);
        glActiveTexture(GL_TEXTURE0);
    }
    // The mesh's vertex array stays bound for the next draw: a software driver checks its vertex
    // layout anew at every change of it (the pass unbinds it at its end).
    glBindVertexArray(vao);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

int GlRenderBackend::NearPointLights(const MeshRenderer& renderer) {
    nearCount_ = 0;
    const int most = std::clamp(pixelLights_, 0, gl::kMaxPointLights);
    if (most == 0) return 0;
    const Vec3 position = renderer.GetNode().Position();
    for (const PointLight& light : points_) {
        const float d = glm::length(light.position - position);
        if (d > light.range * 2.0f + 10.0f) continue;
        int slot = nearCount_ < most ? nearCount_++ : -1;
        if (slot < 0) {
            slot = static_cast<int>(std::max_element(nearDistance_.begin(), nearDistance_.begin() + most) -
                                    nearDistance_.begin());
            if (nearDistance_[static_cast<std::size_t>(slot)] <= d) continue;
        }
        near_[static_cast<std::size_t>(slot)] = &light;
        nearDistance_[static_cast<std::size_t>(slot)] = d;
    }
    return nearCount_;
}

void GlRenderBackend::SetPointLights() {
    const gl::ProgramUniforms& u = current_->u;
    std::array<Vec4, gl::kMaxPointLights> positions{};
    std::array<Vec3, gl::kMaxPointLights> colors{};
    for (int i = 0; i < nearCount_; ++i) {
        const PointLight& light = *near_[static_cast<std::size_t>(i)];
        positions[static_cast<std::size_t>(i)] = Vec4(light.position, light.range);
        colors[static_cast<std::size_t>(i)] = light.color;
    }
    glUniform1i(u.pointCount, nearCount_);
    glUniform4fv(u.pointPositions, gl::kMaxPointLights, glm::value_ptr(positions[0]));
    glUniform3fv(u.pointColors, gl::kMaxPointLights, glm::value_ptr(colors[0]));
}

// The sky and ground sides of the ambient: a touch of sky blue from above, of cream from below.
constexpr Vec3 kSkyTint{0.86f, 0.96f, 1.06f};
constexpr Vec3 kGroundTint{0.98f, 0.92f, 0.80f};
// How far up a part its contact darkening reaches, as a share of its height.
constexpr float kContactReach = 0.3f;
// The outline is this many pixels wide on a 720-pixel-high picture, scaled with the height.
constexpr float kOutlinePixelsAt720 = 2.0f;

void GlRenderBackend::SetLitPassUniforms(const PassView& view) {
    const gl::ProgramUniforms& u = current_->u;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    glUniform3fv(u.ambient, 1, glm::value_ptr(ambient_));
    glUniform3fv(u.sunDirection, 1, glm::value_ptr(sunDirection_));
    glUniform3fv(u.sunColor, 1, glm::value_ptr(sunColor_));
    glUniform3fv(u.skyTint, 1, glm::value_ptr(kSkyTint));
    glUniform3fv(u.groundTint, 1, glm::value_ptr(kGroundTint));
    glUniform3fv(u.viewPosition, 1, glm::value_ptr(view.position));
    glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(std::max(shadowMapSize_, 1)));
    glUniform1f(u.shadowNormalOffset, shadowOn_ ? shadowWorldTexel_ * 1.5f : 0.0f);
}

// The world height of a part's bottom and the height its contact darkening fades over.
Vec2 ContactOf(const Mat4& model, const Mesh& mesh) {
    // The part's lowest world point, from its bounds' corners.
    const Vec3 low = mesh.BoundsMin();
    const Vec3 high = mesh.BoundsMax();
    float bottom = 1e30f;
    float top = -1e30f;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z);
        const float y = (model * Vec4(p, 1.0f)).y;
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    return Vec2(bottom, std::clamp((top - bottom) * kContactReach, 0.02f, 0.25f));
}

void GlRenderBackend::SetToyShading(const MeshRenderer& renderer, const Mesh& mesh) {
    const Vec2 contact = ContactOf(renderer.GetNode().LocalToWorld(), mesh);
    glUniform3f(current_->u.contact, contact.x, contact.y, kContactStrength);
}

// One pass over every outlined part after the opaque ones: a single program and cull state for all
// of them, since a software rasteriser pays for each switch of either.
void GlRenderBackend::DrawOutlines(const std::vector<DrawItem>& items, const std::vector<MergedDraw>& merged,
                                   const PassView& view) {
    bool started = false;
    const float pixels = kOutlinePixelsAt720 * static_cast<float>(view.height) / 720.0f;
    auto draw = [&](const MeshRenderer& renderer, const Mat4& model, unsigned vao, int indexCount) {
        if (!started) {
            started = true;
            UseProgram(ProgramKind::Outline);
            glUniformMatrix4fv(current_->u.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
            glUniform2f(current_->u.outlineWidth, 2.0f * pixels / static_cast<float>(view.width),
                        2.0f * pixels / static_cast<float>(view.height));
            SetBlend(BlendMode::Opaque);
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
        }
        const gl::ProgramUniforms& u = current_->u;
        const Mat3 normalMatrix = glm::inverseTranspose(Mat3(model));
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        // The part's colour darkened, never black: night navy's shade is the darkest ink.
        const Color albedo = renderer.EffectiveColor("_Color");
        const Vec3 ink = glm::max(Vec3(albedo.r, albedo.g, albedo.b) * 0.45f, Vec3(0.09f, 0.11f, 0.2f));
        glUniform4f(u.color, ink.x, ink.y, ink.z, 1.0f);
        pacer_.Submitted(indexCount / 3);
        glBindVertexArray(vao);
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    };
    for (const MergedDraw& batch : merged) {
        if (batch.batch->outlineCount == 0) continue;
        draw(*static_cast<const MeshRenderer*>(batch.first.renderer), Mat4(1.0f), batch.batch->vao,
             batch.batch->outlineCount);
    }
    for (const DrawItem& item : items) {
        const auto* renderer = static_cast<const MeshRenderer*>(item.renderer);
        if (!renderer->outline) continue;
        const Mesh* mesh = renderer->GetMesh();
        // The same version as the part itself was drawn with, so the ink follows its edge.
        if (mesh != nullptr) mesh = &DetailFor(*mesh, renderer->GetNode(), view);
        const gl::GpuMesh* gpu = mesh != nullptr ? cache_.MeshFor(*mesh) : nullptr;
        if (gpu == nullptr) continue;
        draw(*renderer, renderer->GetNode().LocalToWorld(), gpu->vao, gpu->indexCount);
    }
    if (!started) return;
    glBindVertexArray(0);
    glCullFace(GL_BACK);
}

void PushQuad(std::vector<Vertex>& out, const Vec3 corners[4], const Vec2 uvs[4], Color color) {
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder) {
        out.push_back(Vertex{{corners[i].x, corners[i].y, corners[i].z},
                             {0.0f, 0.0f, -1.0f},
                             {uvs[i].x, uvs[i].y},
                             {color.r, color.g, color.b, color.a}});
    }
}

void GlRenderBackend::DrawSprite(const DrawItem& item, const PassView& view) {
    const auto* renderer = static_cast<const SpriteRenderer*>(item.renderer);
    const Sprite* sprite = renderer->sprite.Get();
    if (sprite == nullptr) return;
    const Vec2 size = sprite->NativeSize() / std::max(sprite->PixelsPerUnit(), 0.0001f);
    const Vec2 low = -sprite->Pivot() * size;
    const Vec2 high = low + size;
    const Rect uv = sprite->UvRect();
    float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
    if (renderer->flipX) std::swap(u0, u1);
    if (renderer->flipY) std::swap(v0, v1);
    const Vec3 corners[4] = {{low.x, low.y, 0.0f}, {high.x, low.y, 0.0f}, {high.x, high.y, 0.0f}, {low.x, high.y, 0.0f}};
    const Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    const Color tint = renderer->EffectiveColor("_Color");
    const Color color = renderer->color * tint;
    vertices_.clear();
    PushQuad(vertices_, corners, uvs, color);

    UseProgram(ProgramKind::Unlit);
    SetBlend(item.material != nullptr && item.material->Blend() == BlendMode::Additive ? BlendMode::Additive
                                                                                        : BlendMode::Transparent);
    glDisable(GL_CULL_FACE);
    glUniformMatrix4fv(current_->u.model, 1, GL_FALSE, glm::value_ptr(renderer->GetNode().LocalToWorld()));
    glUniformMatrix4fv(current_->u.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    SetColor(current_->u.color, Color(1.0f));
    glUniform1i(current_->u.useVertexColor, 1);
    glUniform4f(current_->u.uvTransform, 1.0f, 1.0f, 0.0f, 0.0f);
    BindMainTexture(sprite->GetTexture().Get());
    stream_.Draw(vertices_.data(), static_cast<int>(vertices_.size()));
}

void GlRenderBackend::DrawParticles(RenderService& service, const PassView& view, std::uint32_t cullingMask) {
    for (const Ref<ParticleSystem>& ref : service.ParticleSystems()) {
        const ParticleSystem* system = ref.Get();
        if (system == nullptr || !system->IsActiveAndEnabled() || system->ParticleCount() == 0) continue;
        if ((cullingMask & (1u << system->Object().Layer())) == 0) continue;
        const Material* material = system->material.Get();
        const Node& node = system->GetNode();
        vertices_.clear();
        // Quality 0 draws every other particle.
        const std::size_t step = quality_ < 1 ? 2 : 1;
        const auto& particles = system->Particles();
        for (std::size_t i = 0; i < particles.size(); i += step) {
            const Particle& p = particles[i];
            const Vec3 centre = system->worldSpace ? p.position : node.TransformPoint(p.position);
            const Vec3 right = view.right * (p.size * 0.5f);
            const Vec3 up = view.up * (p.size * 0.5f);
            const Vec3 corners[4] = {centre - right - up, centre + right - up, centre + right + up, centre - right + up};
            static constexpr Vec2 kUvs[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
            PushQuad(vertices_, corners, kUvs, system->ParticleColor(p));
        }
        UseProgram(ProgramKind::Unlit);
        SetBlend(material != nullptr && material->Blend() == BlendMode::Additive ? BlendMode::Additive
                                                                                 : BlendMode::Transparent);
        glDisable(GL_CULL_FACE);
        const Mat4 identity(1.0f);
        glUniformMatrix4fv(current_->u.model, 1, GL_FALSE, glm::value_ptr(identity));
        glUniformMatrix4fv(current_->u.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
        SetColor(current_->u.color, material != nullptr ? material->MainColor() : Color(1.0f));
        glUniform1i(current_->u.useVertexColor, 1);
        glUniform4f(current_->u.uvTransform, 1.0f, 1.0f, 0.0f, 0.0f);
        const TextureBase* texture = material != nullptr ? material->GetTexture("_MainTex") : nullptr;
        glActiveTexture(GL_TEXTURE0);
        const unsigned id = texture != nullptr ? cache_.TextureFor(*texture) : 0;
        glBindTexture(GL_TEXTURE_2D, id != 0 ? id : softDot_);
        stream_.Draw(vertices_.data(), static_cast<int>(vertices_.size()));
    }
}

void GlRenderBackend::DrawUiLayer(const UiLayer& layer, const Mat4& pixelToClip, int originX, int originY,
                                  float pixelScale) {
    if (layer.quads.empty()) return;
    UseProgram(ProgramKind::Unlit);
    const Mat4 identity(1.0f);
    glUniformMatrix4fv(current_->u.model, 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix4fv(current_->u.viewProj, 1, GL_FALSE, glm::value_ptr(pixelToClip));
    SetColor(current_->u.color, Color(1.0f));
    glUniform1i(current_->u.useVertexColor, 1);
    glUniform4f(current_->u.uvTransform, 1.0f, 1.0f, 0.0f, 0.0f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    SetBlend(BlendMode::Transparent);
    glActiveTexture(GL_TEXTURE0);

    unsigned batchTexture = 0;
    std::int32_t batchClip = -1;
    vertices_.clear();
    auto flush = [&]() {
        if (vertices_.empty()) return;
        if (batchClip >= 0 && static_cast<std::size_t>(batchClip) < layer.clips.size()) {
            const Rect& clip = layer.clips[static_cast<std::size_t>(batchClip)];
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<int>(std::floor(clip.x * pixelScale)) - originX,
                      static_cast<int>(std::floor(clip.y * pixelScale)) - originY,
                      static_cast<int>(std::ceil(clip.width * pixelScale)), static_cast<int>(std::ceil(clip.height * pixelScale)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, batchTexture != 0 ? batchTexture : white_);
        stream_.Draw(vertices_.data(), static_cast<int>(vertices_.size()));
        vertices_.clear();
    };
    for (const UiQuad& quad : layer.quads) {
        // A quad faded out entirely (a hidden overlay, a cleared fade) leaves every pixel as it
        // was; blended over the whole screen it would still cost a software rasteriser dearly.
        if (quad.color.a <= 0.0f) continue;
        const TextureBase* texture = quad.texture.Get();
        const unsigned id = texture != nullptr ? cache_.TextureFor(*texture) : 0;
        if (id != batchTexture || quad.clip != batchClip) {
            flush();
            batchTexture = id;
            batchClip = quad.clip;
        }
        const Vec3 corners[4] = {Vec3(quad.corners[0], 0.0f), Vec3(quad.corners[1], 0.0f), Vec3(quad.corners[2], 0.0f),
                                 Vec3(quad.corners[3], 0.0f)};
        const Rect& r = quad.uv;
        const Vec2 uvs[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
        PushQuad(vertices_, corners, uvs, quad.color);
    }
    flush();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

void GlRenderBackend::ApplyEffects(const CameraEffects& effects, const RenderTarget& source, unsigned destFbo,
                                   const PassView& dest) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    unsigned input = source.color;
    if (effects.blur != nullptr) {
        const int w = std::max(source.width / 4, 1);
        const int h = std::max(source.height / 4, 1);
        if (blurA_.fbo == 0 || blurA_.width != w || blurA_.height != h) {
            blurA_.Create(w, h, 0, 1);
            blurB_.Create(w, h, 0, 1);
        }
        glViewport(0, 0, w, h);
        UseProgram(ProgramKind::Copy);
        glBindFramebuffer(GL_FRAMEBUFFER, blurA_.fbo);
        glBindTexture(GL_TEXTURE_2D, input);
        FullScreenTriangle(emptyVao_);
        UseProgram(ProgramKind::Blur);
        const float radius = std::max(effects.blur->radius, 0.0f);
        for (int i = 0; i < std::min(effects.blur->iterations, 8); ++i) {
            glBindFramebuffer(GL_FRAMEBUFFER, blurB_.fbo);
            glBindTexture(GL_TEXTURE_2D, blurA_.color);
            glUniform2f(current_->u.texelStep, radius / static_cast<float>(w), 0.0f);
            FullScreenTriangle(emptyVao_);
            glBindFramebuffer(GL_FRAMEBUFFER, blurA_.fbo);
            glBindTexture(GL_TEXTURE_2D, blurB_.color);
            glUniform2f(current_->u.texelStep, 0.0f, radius / static_cast<float>(h));
            FullScreenTriangle(emptyVao_);
        }
        input = blurA_.color;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, destFbo);
    glViewport(dest.x, dest.y, dest.width, dest.height);
    glBindTexture(GL_TEXTURE_2D, input);
    if (effects.post == nullptr) {
        UseProgram(ProgramKind::Copy);
        FullScreenTriangle(emptyVao_);
        return;
    }
    UseProgram(ProgramKind::Post);
    const gl::ProgramUniforms& u = current_->u;
    glUniform4f(u.grading, 1.0f, 1.0f, 0.0f, 0.0f);
    glUniform1f(u.aberration, 0.0f);
    glUniform4f(u.vignette, 0.0f, 0.0f, 0.0f, 0.0f);
    for (const PostEffectLayer& layer : effects.post->layers) {
        if (!layer.enabled) continue;
        switch (layer.kind) {
            case PostEffectKind::ColorGrading:
                glUniform4f(u.grading, layer.saturation, layer.contrast, 1.0f, 0.0f);
                SetColor(u.gradeTint, layer.tint);
                break;
            case PostEffectKind::ChromaticAberration: glUniform1f(u.aberration, std::max(layer.intensity, 0.0f)); break;
            case PostEffectKind::Vignette:
                glUniform4f(u.vignette, std::clamp(layer.intensity, 0.0f, 1.0f), std::clamp(layer.smoothness, 0.0f, 1.0f),
                            1.0f, 0.0f);
                SetColor(u.vignetteColor, layer.color);
                break;
        }
    }
    FullScreenTriangle(emptyVao_);
}

bool GlRenderBackend::ReadPixels(int x, int y, int width, int height, std::uint8_t* rgba) {
    if (!initialised_ || !frameDrawn_ || width <= 0 || height <= 0 || rgba == nullptr) return false;
    std::memset(rgba, 0, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int x1 = std::min(x + width, frame_.width);
    const int y1 = std::min(y + height, frame_.height);
    if (x0 >= x1 || y0 >= y1) return true;
    const int w = x1 - x0;
    const int h = y1 - y0;
    readScratch_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, readScratch_.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (int row = 0; row < h; ++row) {
        const std::size_t destOffset = (static_cast<std::size_t>(row + y0 - y) * static_cast<std::size_t>(width) +
                                        static_cast<std::size_t>(x0 - x)) * 4;
        std::memcpy(rgba + destOffset, &readScratch_[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) * 4],
                    static_cast<std::size_t>(w) * 4);
    }
    return true;
}

void GlRenderBackend::MergeStill(const Camera& camera, const PassView& view, PassLists& lists) {
    lists.singles.clear();
    lists.merged.clear();
    mergeEntries_.clear();
    // A moving camera changes what it sees and how finely: its parts are drawn on their own until
    // it rests, rather than remaking batches every frame.
    Signature cameraPose;
    cameraPose.Mix(reinterpret_cast<std::uintptr_t>(&camera));
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) cameraPose.MixFloat(view.viewProj[column][row]);
    }
    cameraPose.Mix(static_cast<std::uint64_t>(view.width) << 32 | static_cast<std::uint32_t>(view.height));
    const bool cameraStill = stillParts_.Still(&camera, cameraPose.value, frames_, false);
    for (std::size_t i = 0; i < lists.opaque.size(); ++i) {
        const DrawItem& item = lists.opaque[i];
        const auto* renderer = static_cast<const MeshRenderer*>(item.renderer);
        const Mesh* mesh = renderer->GetMesh();
        const Color color = renderer->EffectiveColor("_Color");
        Signature look;
        look.Mix(reinterpret_cast<std::uintptr_t>(item.material));
        look.MixFloat(color.r);
        look.MixFloat(color.g);
        look.MixFloat(color.b);
        look.MixFloat(color.a);
        look.Mix(renderer->receiveShadows ? 1u : 0u);
        look.Mix(static_cast<std::uint64_t>(renderer->Object().Layer()));
        Signature pose;
        pose.Mix(CasterPose(*renderer));
        pose.Mix(look.value);
        pose.Mix(renderer->outline ? 1u : 0u);
        const bool still = stillParts_.Still(renderer, pose.value, frames_, false);
        const bool mergeable = cameraStill && still && mesh != nullptr && item.material != nullptr &&
                               ProgramFor(item.material) == ProgramKind::Lit &&
                               FindProperty(*renderer, item.material, "_MainTex") == nullptr &&
                               glm::determinant(Mat3(renderer->GetNode().LocalToWorld())) > 0.0f;
        if (!mergeable) {
            lists.singles.push_back(item);
            continue;
        }
        // Members share the point lights they are lit by.
        const int near = NearPointLights(*renderer);
        std::sort(near_.begin(), near_.begin() + near);
        look.Mix(reinterpret_cast<std::uintptr_t>(&camera));
        for (int l = 0; l < near; ++l) look.Mix(reinterpret_cast<std::uintptr_t>(near_[static_cast<std::size_t>(l)]));
        Signature member;
        member.Mix(pose.value);
        member.Mix(reinterpret_cast<std::uintptr_t>(&DetailFor(*mesh, renderer->GetNode(), view)));
        mergeEntries_.push_back({look.value, member.value, static_cast<std::uint32_t>(i)});
    }
    std::sort(mergeEntries_.begin(), mergeEntries_.end(), [](const MergeEntry& a, const MergeEntry& b) {
        return a.look != b.look ? a.look < b.look : a.index < b.index;
    });
    bool addedSingles = false;
    for (std::size_t first = 0; first < mergeEntries_.size();) {
        std::size_t last = first + 1;
        Signature members;
        members.Mix(mergeEntries_[first].member);
        while (last < mergeEntries_.size() && mergeEntries_[last].look == mergeEntries_[first].look) {
            members.Mix(mergeEntries_[last].member);
            ++last;
        }
        if (last - first == 1) {
            lists.singles.push_back(lists.opaque[mergeEntries_[first].index]);
            addedSingles = true;
        } else {
            MergedBatch& batch = batches_[mergeEntries_[first].look];
            if (batch.vao == 0 || batch.members != members.value) {
                batch.members = members.value;
                RebuildBatch(batch, lists, first, last, view);
            }
            batch.used = frames_;
            lists.merged.push_back({&batch, lists.opaque[mergeEntries_[first].index]});
        }
        first = last;
    }
    if (addedSingles) {
        std::sort(lists.singles.begin(), lists.singles.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    }
}

void GlRenderBackend::RebuildBatch(MergedBatch& batch, const PassLists& lists, std::size_t first, std::size_t last,
                                   const PassView& view) {
    mergeVertices_.clear();
    mergeIndices_.clear();
    batch.outlineCount = 0;
    // The outlined members first, so the outline pass draws the front of the index buffer.
    for (int outlined = 1; outlined >= 0; --outlined) {
        for (std::size_t e = first; e < last; ++e) {
            const auto* renderer = static_cast<const MeshRenderer*>(lists.opaque[mergeEntries_[e].index].renderer);
            if (renderer->outline != (outlined == 1)) continue;
            const Mesh& mesh = DetailFor(*renderer->GetMesh(), renderer->GetNode(), view);
            const Mat4& model = renderer->GetNode().LocalToWorld();
            const Mat3 normalMatrix = glm::inverseTranspose(Mat3(model));
            const Vec2 contact = ContactOf(model, mesh);
            const auto& positions = mesh.Positions();
            const auto& normals = mesh.Normals();
            const auto base = static_cast<std::uint32_t>(mergeVertices_.size());
            for (std::size_t v = 0; v < positions.size(); ++v) {
                const Vec3 p = Vec3(model * Vec4(positions[v], 1.0f));
                const Vec3 n = normalMatrix * (v < normals.size() ? normals[v] : Vec3(0.0f, 1.0f, 0.0f));
                mergeVertices_.push_back(Vertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {contact.x, contact.y}, {1, 1, 1, 1}});
            }
            for (std::uint32_t index : mesh.Indices()) mergeIndices_.push_back(base + index);
        }
        if (outlined == 1) batch.outlineCount = static_cast<int>(mergeIndices_.size());
    }
    if (batch.vao == 0) {
        glGenVertexArrays(1, &batch.vao);
        glGenBuffers(1, &batch.vbo);
        glGenBuffers(1, &batch.ibo);
        glBindVertexArray(batch.vao);
        glBindBuffer(GL_ARRAY_BUFFER, batch.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch.ibo);
        gl::SetVertexLayout();
    } else {
        glBindVertexArray(batch.vao);
        glBindBuffer(GL_ARRAY_BUFFER, batch.vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mergeVertices_.size() * sizeof(Vertex)),
                 mergeVertices_.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mergeIndices_.size() * sizeof(std::uint32_t)),
                 mergeIndices_.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    batch.indexCount = static_cast<int>(mergeIndices_.size());
}

void GlRenderBackend::SweepBatches(bool all) {
    for (auto it = batches_.begin(); it != batches_.end();) {
        if (all || it->second.used < frames_ - 120) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = batches_.erase(it);
        } else {
            ++it;
        }
    }
    if (all) {
        stillParts_.Clear();
    } else {
        stillParts_.Forget(frames_, 120);
    }
}

}  // namespace

std::unique_ptr<RenderBackend> CreateGlRenderBackend(const GlBackendOptions& options, std::string* error) {
    auto backend = std::make_unique<GlRenderBackend>(options);
    if (!backend->Init(error)) return nullptr;
    return backend;
}

}  // namespace platform
