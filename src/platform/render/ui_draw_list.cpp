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
    // Insertion keeps equal orders in submission order, like std::stable_sort, which would take a
    // buffer from the heap on every call; there are only a few layers.
    for (std::size_t i = 1; i < out.size(); ++i) {
        const std::size_t index = out[i];
        std::size_t j = i;
        for (; j > 0 && layers_[out[j - 1]].sortingOrder > layers_[index].sortingOrder; --j) out[j] = out[j - 1];
        out[j] = index;
    }
}

}  // namespace platform
