#include "platform/render/ui_draw_list.h"

#include <algorithm>
#include <numeric>

namespace platform {

UiLayer& UiDrawList::AddLayer(Ref<Camera> camera, int sortingOrder) {
    if (used_ == layers_.size()) layers_.emplace_back();
    UiLayer& layer = layers_[used_++];
    layer.camera = camera;
    layer.sortingOrder = sortingOrder;
    layer.quads.clear();
    layer.clips.clear();
    return layer;
}

void UiDrawList::SortedOrder(std::vector<std::size_t>& out) const {
    out.resize(used_);
    std::iota(out.begin(), out.end(), std::size_t{0});
    std::stable_sort(out.begin(), out.end(),
                     [this](std::size_t a, std::size_t b) { return layers_[a].sortingOrder < layers_[b].sortingOrder; });
}

}  // namespace platform
