#pragma once
// The scene list, asynchronous additive loading and unloading, and the loaded scenes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/ref.h"

namespace platform {

class Scene;
class World;

/// An asynchronous load or unload. Awaitable by timed routines (they poll Done()). A finished
/// operation can still be read for kFinishedOperationFrames frames; then the scene manager forgets
/// it and Refs to it test false (WaitUntilDone counts a gone operation as done).
class AsyncOperation final : public Tracked {
public:
    /// 0..1; a held-back load stops at 0.9 until activation is allowed.
    float Progress() const { return progress_; }
    bool Done() const { return done_; }
    /// Lets a held-back load activate its scene as soon as it has loaded.
    void AllowSceneActivation() { allowActivation_ = true; }
    bool ActivationAllowed() const { return allowActivation_; }
    /// The scene being loaded (empty for unloads, and until the scene exists).
    Ref<Scene> GetScene() const { return scene_; }

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
    bool allowActivation_ = true;
    bool unload_ = false;
    int buildIndex_ = -1;
    Ref<Scene> scene_;
    Scene* built_ = nullptr;           // a load's scene once built
    Scene* unloadingScene_ = nullptr;  // an unload's scene until its objects are gone
};

/// Frames a finished operation stays readable.
inline constexpr int kFinishedOperationFrames = 60;

/// Builds a scene's objects from the scene file named in the scene list (the data layer installs
/// it). Returns false when the file cannot be read; the scene then stays empty.
using SceneBuilder = std::function<bool(Scene& scene, std::string_view file)>;

/// Scene list, loaded scenes and their operations. Loading steps run in frame phase (1).
class SceneManager {
public:
    explicit SceneManager(World& world) : world_(&world) {}
    ~SceneManager();

    /// Replaces the scene list: entry i is (name, file relative to the assets folder).
    void SetSceneList(std::vector<std::pair<std::string, std::string>> list);
    /// The scene list: entry i is (name, file) of build index i.
    const std::vector<std::pair<std::string, std::string>>& SceneList() const { return list_; }
    /// The build index of a scene name, or -1.
    int BuildIndexOf(std::string_view name) const;
    /// Installs the function that builds a scene from its file.
    void SetBuilder(SceneBuilder builder) { builder_ = std::move(builder); }

    /// Starts loading the named scene additively. Unknown names log a warning and return an
    /// operation that is already done with no scene. The scene activates when it has loaded and
    /// activation is allowed (allowActivation false holds it back).
    Ref<AsyncOperation> LoadSceneAsync(std::string_view name, bool allowActivation = true);
    /// Starts unloading the loaded scene with this build index; done when its objects are gone.
    Ref<AsyncOperation> UnloadSceneAsync(int buildIndex);

    /// The loaded scenes in load order.
    const std::vector<Scene*>& LoadedScenes() const { return loaded_; }
    /// The active scene: the first loaded scene unless another was made active.
    Scene* ActiveScene() const;
    void SetActiveScene(Scene& scene);

    /// Frame phase (1): advances pending loads and unloads.
    void Advance();

    /// Finishes unloads whose objects are gone (end of frame, after deferred destruction) and
    /// forgets operations finished long enough ago.
    void FinishUnloads();
    /// Operations still going, and finished ones not yet forgotten (for tests).
    std::size_t OperationCount() const { return operations_.size() + finished_.size(); }

private:
    friend class World;
    friend class Scene;
    // Removes scene from the loaded scenes (unload start) and fixes the active scene.
    void RemoveLoaded(Scene& scene);
    World* world_;
    SceneBuilder builder_;
    std::vector<std::pair<std::string, std::string>> list_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<Scene*> loaded_;
    Scene* active_ = nullptr;
    // Moves the finished ones of operations_ to finished_, stamped with the frame.
    void RetireFinished();
    std::vector<std::unique_ptr<AsyncOperation>> operations_;  // still going: walked each frame
    struct Finished {
        std::int64_t frame;
        std::unique_ptr<AsyncOperation> operation;
    };
    std::vector<Finished> finished_;  // in the order they finished
};

}  // namespace platform
