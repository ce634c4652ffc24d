/*
 * Keeps the lists of what can be drawn and drives the backend through each frame. Components join
 * and leave through the Add and Remove calls; a removed entry is emptied in place and dropped at
 * the start of a later phase. The late phase advances particles, then the render phase tidies the
 * lists, draws, and serves queued captures from the finished picture. While drawing, the backend
 * calls back for the camera order, visibility and listener hooks, so these must cope with lists
 * that change during a walk.
 */
#include "platform/render/render_service.h"

#include <algorithm>
#include <cmath>

#include "platform/data/registry.h"
#include "platform/render/camera.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

// Adding an item twice keeps its first place in the list. The search is linear in the list's
// length.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    const Ref<T> ref(&item, item.Handle());
    for (const Ref<T>& r : list) {
        if (r == ref) return;
    }
    list.push_back(ref);
}

// Entries are only emptied here; Compact drops them between passes, so a backend walking a list by
// index never sees it shift under it.
template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T& item) {
    for (Ref<T>& r : list) {
        if (r.RawPointer() == &item) r.Reset();
    }
}

template <class T>
void Compact(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r.IsAlive(); });
}

}  // namespace

// A null backend is replaced by the null one here and in SetBackend, so backend_ can be used
// without a test.
RenderService::RenderService(World& world, std::unique_ptr<RenderBackend> backend)
    : world_(&world), backend_(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()) {
    backend_->Resize(ScreenWidth(), ScreenHeight());
}

RenderService::~RenderService() = default;

RenderService* RenderService::Current() {
    World* world = World::Current();
    return world != nullptr ? world->Service<RenderService>() : nullptr;
}

// The old backend is shut down while it is still owned, before the assignment destroys it. The new
// one has not been told the screen size yet, so it gets it at once.
void RenderService::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_->Shutdown();
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
    backend_->Resize(ScreenWidth(), ScreenHeight());
}

int RenderService::ScreenWidth() const { return world_->Settings().screenWidth; }
int RenderService::ScreenHeight() const { return world_->Settings().screenHeight; }

void RenderService::RequestCapture(CaptureRequest request) { captures_.push_back(std::move(request)); }

bool RenderService::ReadPixels(Rect screenRect, Texture& target, int destX, int destY) {
    // The corner is floored, not truncated, so -0.5 becomes pixel -1 rather than 0. The size is
    // truncated: a width of 10.9 copies 10 pixels, and one below 1 copies nothing and returns
    // false.
    const int x = static_cast<int>(std::floor(screenRect.x));
    const int y = static_cast<int>(std::floor(screenRect.y));
    const int w = static_cast<int>(screenRect.width);
    const int h = static_cast<int>(screenRect.height);
    if (w <= 0 || h <= 0) return false;
    // Four bytes per pixel: 100 x 50 needs 20000. The buffer is a member so that later captures
    // can reuse its storage.
    captureScratch_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u, 0);
    if (!backend_->ReadPixels(x, y, w, h, captureScratch_.data())) return false;
    target.WriteBlock(destX, destY, w, h, captureScratch_.data());
    target.Apply();
    return true;
}

void RenderService::ServeCaptures() {
    for (CaptureRequest& request : captures_) {
        // A request without a target is dropped silently.
        if (!request.target) continue;
        if (!ReadPixels(request.screenRect, *request.target, request.destX, request.destY)) {
            Log::WarningOnce("render.capture", "Screen capture found no finished frame; the texture is unchanged.");
        }
    }
    // Failed requests go too; none is tried again next frame. An empty queue also stops
    // FullResolutionThisFrame from asking for full resolution on account of captures.
    captures_.clear();
}

// Does not compact the lists, because the call may come from inside a walk over them; a backend
// has to skip emptied entries itself.
void RenderService::RenderCamera(Camera& camera) { backend_->RenderCamera(*this, camera); }

void RenderService::AddRenderer(Renderer& renderer) { AddOnce(renderers_, renderer); }
void RenderService::RemoveRenderer(Renderer& renderer) { RemoveFrom(renderers_, renderer); }
void RenderService::AddLight(Light& light) { AddOnce(lights_, light); }
void RenderService::RemoveLight(Light& light) { RemoveFrom(lights_, light); }
void RenderService::AddParticleSystem(ParticleSystem& system) { AddOnce(particles_, system); }
void RenderService::RemoveParticleSystem(ParticleSystem& system) { RemoveFrom(particles_, system); }
void RenderService::AddCamera(Camera& camera) { AddOnce(cameras_, camera); }
void RenderService::RemoveCamera(Camera& camera) { RemoveFrom(cameras_, camera); }
void RenderService::AddCameraRendering(CameraRendering& rendering) { AddOnce(renderings_, rendering); }
void RenderService::RemoveCameraRendering(CameraRendering& rendering) { RemoveFrom(renderings_, rendering); }

// The pair is the key: one listener may follow several cameras, and one camera may have several
// listeners, but a repeated pair is told once.
void RenderService::AddCameraListener(Ref<Camera> camera, Ref<ICameraRenderListener> listener) {
    for (const CameraListener& l : cameraListeners_) {
        if (l.camera == camera && l.listener == listener) return;
    }
    cameraListeners_.push_back({camera, listener});
}

void RenderService::RemoveCameraListener(Ref<Camera> camera, Ref<ICameraRenderListener> listener) {
    for (CameraListener& l : cameraListeners_) {
        // Emptied rather than erased, since CameraRendered may be walking this list by index;
        // OnRenderPhase erases the entry later.
        if (l.camera == camera && l.listener == listener) l.listener.Reset();
    }
}

// Matches by owning object, and the first live CameraRendering on it wins. The fallback is a
// member, so the returned reference is valid in both cases.
const CameraRendering& RenderService::RenderingOf(const Camera& camera) const {
    const SceneObject* object = &camera.Object();
    for (const Ref<CameraRendering>& r : renderings_) {
        if (const CameraRendering* rendering = r.Get(); rendering != nullptr && &rendering->Object() == object) {
            return *rendering;
        }
    }
    return defaultRendering_;
}

void RenderService::CollectCameras(std::vector<Camera*>& out) const {
    sortScratch_.clear();
    for (const Ref<Camera>& ref : cameras_) {
        Camera* camera = ref.Get();
        if (camera == nullptr || !camera->IsActiveAndEnabled()) continue;
        // Insertion by depth, after every equal depth: stable like std::stable_sort, which would
        // allocate a buffer every frame.
        sortScratch_.emplace_back(RenderingOf(*camera).depth, camera);
        // Moves the new camera down past strictly greater depths only. For A at 0, B at -1 and C
        // at 0, B swaps below A, and C stops behind A because 0 > 0 is false, giving B, A, C.
        for (std::size_t i = sortScratch_.size() - 1;
             i > 0 && sortScratch_[i - 1].first > sortScratch_[i].first; --i) {
            std::swap(sortScratch_[i - 1], sortScratch_[i]);
        }
    }
    out.clear();
    for (const auto& entry : sortScratch_) out.push_back(entry.second);
}

bool RenderService::IsVisibleTo(const Renderer& renderer, const Camera& camera) const {
    if (!renderer.IsAlive() || !renderer.IsActiveAndEnabled()) return false;
    const int layer = renderer.Object().Layer();
    // Bit n of the mask stands for layer n. With mask 5 (binary 101), layer 2 shifts to 1 and is
    // drawn, while layer 1 shifts to 2, whose lowest bit is 0, and is skipped.
    return ((RenderingOf(camera).cullingMask >> layer) & 1u) != 0;
}

void RenderService::WillRender(Renderer& renderer, Camera& camera) {
    // A listener may render other cameras from here, or add and remove listeners: walk by index
    // with the size read anew and each Ref copied, so nothing dangles and nothing is allocated.
    for (std::size_t i = 0; i < renderer.WillRenderListeners().size(); ++i) {
        const Ref<IWillRenderObject> listener = renderer.WillRenderListeners()[i];
        if (IWillRenderObject* l = listener.Get()) l->OnWillRenderObject(camera);
    }
}

void RenderService::CameraRendered(Camera& camera) {
    // The count is taken once, so a listener added by a callback first hears of a later pass.
    const std::size_t count = cameraListeners_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied because a callback may add a listener, and the growing vector would leave a
        // reference dangling.
        const CameraListener entry = cameraListeners_[i];
        if (entry.camera.RawPointer() != &camera) continue;
        if (ICameraRenderListener* listener = entry.listener.Get()) listener->OnCameraRendered(camera);
    }
}

void RenderService::OnLatePhase() {
    // Compacted before the walk, while no index is in use. Systems that Simulate adds lie beyond
    // count and wait for the next frame; those it removes read as null.
    Compact(particles_);
    const float seconds = world_->Time().DeltaSeconds();
    const std::size_t count = particles_.size();
    for (std::size_t i = 0; i < count; ++i) {
        ParticleSystem* system = particles_[i].Get();
        if (system != nullptr && system->IsActiveAndEnabled()) system->Simulate(seconds);
    }
}

// The order matters: the lists are compacted before drawing so they do not shift under the
// backend, and the size is passed on each frame so that a changed screen setting takes effect
// before the draw.
void RenderService::OnRenderPhase() {
    Compact(renderers_);
    Compact(lights_);
    Compact(cameras_);
    Compact(renderings_);
    std::erase_if(cameraListeners_, [](const CameraListener& l) { return !l.camera.IsAlive() || !l.listener.IsAlive(); });
    backend_->Resize(ScreenWidth(), ScreenHeight());
    backend_->DrawFrame(*this);
    // Cleared only after DrawFrame, which may ask for it, so the request lasts one frame. Captures
    // follow because they read the picture just finished, and their queue stays filled during the
    // draw to keep that frame at full resolution.
    fullResolutionFrame_ = false;
    ServeCaptures();
}

// Captures still waiting are dropped unserved, which also lets go of their target textures.
void RenderService::OnShutdown() {
    backend_->Shutdown();
    captures_.clear();
}

void RegisterRenderComponents(Registry& registry) {
    registry.Add<Camera>("Camera");
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<SpriteRenderer>("SpriteRenderer");
    registry.Add<Light>("Light");
    registry.Add<LightingSettings>("LightingSettings");
    registry.Add<CameraRendering>("CameraRendering");
    registry.Add<PostProcessVolume>("PostProcessVolume");
    registry.Add<BlurEffect>("BlurEffect");
    registry.Add<ParticleSystem>("ParticleSystem");
}

}  // namespace platform
