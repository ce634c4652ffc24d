/*
 * Carries out scene loads and unloads as operations that advance once a frame. The two Async calls
 * only queue an operation; Advance later builds and activates the scene, or marks it unloading and
 * destroys its roots. FinishUnloads frees a scene once it is empty, so it has to run after the
 * frame's deferred destruction. Finished operations are then set aside for a while so that callers
 * can still read them.
 */
#include "platform/scene/scene_manager.h"

#include <algorithm>

#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace platform {

namespace {
constexpr float kHeldBackProgress = 0.9f;
}

SceneManager::~SceneManager() {
    operations_.clear();
    finished_.clear();
    loaded_.clear();
    active_ = nullptr;
    scenes_.clear();
}

void SceneManager::SetSceneList(std::vector<std::pair<std::string, std::string>> list) {
    list_ = std::move(list);
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < list_.size(); ++i) {
        if (list_[i].first == name) return static_cast<int>(i);
    }
    return -1;
}

Ref<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, bool allowActivation) {
    auto op = std::make_unique<AsyncOperation>();
    AsyncOperation& created = *op;
    created.allowActivation_ = allowActivation;
    created.buildIndex_ = BuildIndexOf(name);
    if (created.buildIndex_ < 0) {
        Log::Warning(
            "Scene '" + std::string(name) +
            "' is not in the scene list; add it to assets/scenes.json. Nothing was loaded.");
        created.done_ = true;
        created.progress_ = 1.0f;
    }
    // Queued even when already done, so the manager owns it and the Ref stays readable until the
    // operation is retired and forgotten.
    operations_.push_back(std::move(op));
    return Ref<AsyncOperation>(&created, created.Handle());
}

Ref<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    auto op = std::make_unique<AsyncOperation>();
    AsyncOperation& created = *op;
    created.unload_ = true;
    created.buildIndex_ = buildIndex;
    // Only loaded_ is searched, so a load still held back, or a scene whose unload has begun,
    // counts as not loaded.
    const bool loaded = std::any_of(loaded_.begin(), loaded_.end(), [buildIndex](const Scene* s) {
        return s->BuildIndex() == buildIndex;
    });
    if (!loaded) {
        Log::Warning("No loaded scene has build index " + std::to_string(buildIndex) +
                     "; nothing to unload.");
        created.done_ = true;
        created.progress_ = 1.0f;
    }
    operations_.push_back(std::move(op));
    return Ref<AsyncOperation>(&created, created.Handle());
}

Scene* SceneManager::ActiveScene() const {
    if (active_ != nullptr) return active_;
    return loaded_.empty() ? nullptr : loaded_.front();
}

void SceneManager::SetActiveScene(Scene& scene) {
    if (std::find(loaded_.begin(), loaded_.end(), &scene) == loaded_.end()) {
        Log::Warning("Only a loaded scene can be the active scene; '" + scene.Name() +
                     "' is not loaded.");
        return;
    }
    active_ = &scene;
}

void SceneManager::RemoveLoaded(Scene& scene) {
    loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), &scene), loaded_.end());
    if (active_ == &scene) active_ = nullptr;
}

void SceneManager::Advance() {
    // Operations started during this phase wait for the next frame.
    const std::size_t count = operations_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The reference is to the heap object, so it holds when game code run below queues another
        // operation and operations_ reallocates.
        AsyncOperation& op = *operations_[i];
        if (op.done_) continue;
        if (op.unload_) {
            if (op.unloadingScene_ != nullptr) continue;  // finishes at the end of the frame
            const auto it = std::find_if(loaded_.begin(), loaded_.end(), [&op](const Scene* s) {
                return s->BuildIndex() == op.buildIndex_;
            });
            // Two unloads of one index queued before this phase both pass the check in
            // UnloadSceneAsync; unless a second copy is loaded, the later one ends here.
            if (it == loaded_.end()) {
                op.progress_ = 1.0f;
                op.done_ = true;
                continue;
            }
            Scene& scene = **it;
            // Flag and list change before the Destroy calls, so service hooks run by those calls
            // have new objects refused and no longer find the scene among the loaded ones.
            scene.unloading_ = true;
            RemoveLoaded(scene);
            // Destroy calls run game code (services' hooks); walk a copy.
            const std::vector<SceneObject*> roots = scene.roots_;
            for (SceneObject* root : roots) world_->Destroy(*root);
            op.progress_ = kHeldBackProgress;
            op.unloadingScene_ = &scene;
            continue;
        }
        // A held-back load is built once; on later frames it skips to the activation check.
        if (op.built_ == nullptr) {
            const auto& entry = list_[static_cast<std::size_t>(op.buildIndex_)];
            auto scene = std::make_unique<Scene>(*world_, entry.first, op.buildIndex_);
            Scene& built = *scene;
            scenes_.push_back(std::move(scene));
            if (builder_) {
                // A failed build does not fail the load: the operation goes on to activation and
                // ends done like any other.
                if (!builder_(built, entry.second)) {
                    Log::Warning("Scene '" + entry.first + "' could not be built from '" +
                                 entry.second + "'; it stays empty.");
                }
            } else {
                Log::WarningOnce(
                    "SceneManager.noBuilder",
                    "No scene builder is installed (SceneManager::SetBuilder); scenes load empty.");
            }
            op.built_ = &built;
            op.scene_ = Ref<Scene>(&built, built.Handle());
            op.progress_ = kHeldBackProgress;
        }
        // When activation is allowed, build and activation happen in one pass and progress goes
        // from 0 to 1 in a single frame; otherwise it stays at 0.9 until a later pass finds the
        // flag set.
        if (op.allowActivation_ && op.built_ != nullptr) {
            op.built_->Activate();
            op.progress_ = 1.0f;
            op.done_ = true;
        }
    }
}

// Keeps the unfinished ones in order: from done A, waiting B, done C, waiting D, B and D move to
// slots 0 and 1, the list shrinks to 2, and A and C go to finished_.
void SceneManager::RetireFinished() {
    const std::int64_t frame = world_->Time().frameCount;
    std::size_t out = 0;
    for (std::size_t i = 0; i < operations_.size(); ++i) {
        if (operations_[i]->done_) {
            finished_.push_back({frame, std::move(operations_[i])});
        } else {
            operations_[out++] = std::move(operations_[i]);
        }
    }
    operations_.resize(out);
}

void SceneManager::FinishUnloads() {
    for (auto& op : operations_) {
        if (!op->unload_ || op->done_ || op->unloadingScene_ == nullptr) continue;
        if (op->unloadingScene_->ObjectCount() != 0) {
            // Nothing new can be made in an unloading scene; anything that moved in since goes too.
            const std::vector<SceneObject*> roots = op->unloadingScene_->roots_;
            // Roots already marked are ignored by Destroy; the scene is checked again at the end
            // of the next frame.
            for (SceneObject* root : roots) world_->Destroy(*root);
            continue;
        }
        Scene* scene = op->unloadingScene_;
        op->unloadingScene_ = nullptr;
        op->progress_ = 1.0f;
        op->done_ = true;
        scenes_.erase(
            std::remove_if(scenes_.begin(), scenes_.end(),
                           [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; }),
            scenes_.end());
    }
    RetireFinished();
    const std::int64_t frame = world_->Time().frameCount;
    // finished_ is in ascending frame order, so only its front needs checking. An operation
    // stamped 100 goes when the frame count is 160, as 160 - 100 reaches 60.
    std::size_t forget = 0;
    while (forget < finished_.size() && frame - finished_[forget].frame >= kFinishedOperationFrames) ++forget;
    finished_.erase(finished_.begin(), finished_.begin() + static_cast<std::ptrdiff_t>(forget));
}

}  // namespace platform
