#pragma once
// UI groups: a shared alpha, interactable flag and ray-cast blocking for a subtree of UI elements.
#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace platform {

template <class T>
class Schema;

/// Applies to every UI element on its object and below. Alphas multiply down the tree; any group
/// with interactable false turns off the buttons and sliders below it; a group that does not block
/// ray casts lets touches pass through its elements. A touch caught by an element of a blocking
/// group never reaches the 2D and 3D ray casters (the canvas is asked first).
class UIGroup final : public Component, public IAlphaTweenTarget {
public:
    float TweenAlpha() const override { return alpha; }
    void SetTweenAlpha(float value) override { SetAlpha(value); }

    static void Describe(Schema<UIGroup>& s);

    float Alpha() const { return alpha; }
    /// Clamped to 0..1.
    void SetAlpha(float value);

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    /// Ignores the groups above it (alpha, interaction and blocking start again here).
    bool ignoreParentGroups = false;
};

/// The combined effect of every UI group at and above an object.
struct UIGroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
class SceneObject;
/// Walks the enabled groups from object up to the nearest group that ignores its parents.
UIGroupState GroupStateOf(const SceneObject& object);

}  // namespace platform
