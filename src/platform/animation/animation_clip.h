#pragma once
// Animation clips: keyed curves on properties of the animated object and its descendants, and
// events that call a named method on the animated object's components at given times.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/curve.h"
#include "platform/scene/ref.h"

namespace platform {

template <class T>
class Schema;
class Component;
class SceneObject;
struct AssetFile;
class ReadContext;

/// One animated property: the object at path below the animated object ("" is the object itself)
/// and a property name. Node properties: "localPosition.x|y|z", "localEulerAngles.x|y|z",
/// "localScale.x|y|z", "active" (on above 0.5). Further properties ("anchoredPosition.x",
/// "alpha", "color.r" ...) come from the services that register them.
struct ClipCurve {
    static void Describe(Schema<ClipCurve>& s);
    std::string path;
    std::string property;
    Curve curve;
};

/// At time seconds into the clip, calls method on every enabled component of the animated object
/// whose class registers a method of that name, with argument (may be empty).
struct ClipEvent {
    static void Describe(Schema<ClipEvent>& s);
    float time = 0.0f;
    std::string method{};
    std::string argument{};
};

/// A clip: curves and events over length seconds. Loaded from JSON:
/// {"length": 1, "loop": false, "curves": [{"path", "property", "curve"}], "events": [{"time", "method", "argument"}]}.
struct AnimationClip {
    static void Describe(Schema<AnimationClip>& s);
    float length = 1.0f;
    bool loop = false;
    std::vector<ClipCurve> curves{};
    std::vector<ClipEvent> events{};
};

/// Writes a property that is not a node's (UI positions, alphas, colours): found once per animated
/// object when a state is entered, then written every sample.
struct AnimatedPropertyBinder {
    /// The component on object that carries the property, or an empty Ref.
    Ref<Component> (*find)(SceneObject& object) = nullptr;
    /// Writes value into the property of target.
    void (*write)(Component& target, float value) = nullptr;
    /// Reads the property (what blending starts from); nullptr reads 0.
    float (*read)(const Component& target) = nullptr;
};

/// Makes property name animatable (replaces an earlier binder of the same name). Called from the
/// services' Register...Components functions.
void RegisterAnimatedProperty(std::string_view name, AnimatedPropertyBinder binder);
/// The binder of a property name, or nullptr.
const AnimatedPropertyBinder* FindAnimatedProperty(std::string_view name);

}  // namespace platform
