/*
 * Folds the enabled UI groups on an object and its ancestors into one state: alphas multiply, and
 * each flag stays true only while every group met has it set. The walk starts from full alpha with
 * both flags true, so an object without groups gets exactly that.
 */
#include "platform/canvas/ui_group.h"

#include <algorithm>

#include "platform/data/registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_object.h"

namespace platform {

void UIGroup::Describe(Schema<UIGroup>& s) {
    s.Field("alpha", &UIGroup::alpha, "multiplies the alpha of every element below, 0..1");
    s.Field("interactable", &UIGroup::interactable, "buttons and sliders below answer touches");
    s.Field("blocksRaycasts", &UIGroup::blocksRaycasts, "elements below catch touches");
    s.Field("ignoreParentGroups", &UIGroup::ignoreParentGroups, "groups above do not apply below this one");
}

void UIGroup::SetAlpha(float value) { alpha = std::clamp(value, 0.0f, 1.0f); }

UIGroupState GroupStateOf(const SceneObject& object) {
    UIGroupState state;
    for (const Node* node = &object.GetNode(); node != nullptr; node = node->Parent()) {
        const UIGroup* group = node->Object().GetComponent<UIGroup>().Get();
        if (group == nullptr || !group->Enabled()) continue;
        // Clamped here too, because the public field can be written without SetAlpha. Two nested
        // groups at 0.5 give 0.25.
        state.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
        // Tested after merging, so this group still counts. A disabled one was skipped earlier and
        // cuts nothing off.
        if (group->ignoreParentGroups) break;
    }
    return state;
}

}  // namespace platform
