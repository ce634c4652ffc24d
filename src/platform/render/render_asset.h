#pragma once
// Base of every render asset (textures, render textures, meshes, materials, sprites).
#include <cstdint>
#include <string>

#include "platform/data/asset.h"
#include "platform/scene/ref.h"

namespace platform {

/// A render asset is held through Asset<T> handles (shared by every holder, whether it was loaded
/// by the asset database or made at run time with T::Create). The backend mirrors it on the GPU
/// lazily: it compares Version() with the version it last uploaded, and frees its copy once the
/// asset's slot handle stops being alive (the asset was freed).
class RenderAsset : public Tracked {
public:
    RenderAsset() = default;
    ~RenderAsset() override = default;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// Grows with every change the GPU copy has to follow.
    std::uint64_t Version() const { return version_; }

protected:
    void Touch() { ++version_; }

private:
    std::string name_;
    std::uint64_t version_ = 1;
};

}  // namespace platform
