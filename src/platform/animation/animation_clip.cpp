/*
 * Describes the fields that make up a clip, and keeps one program-wide table from property names
 * to the functions that find, write and read such a property. Services fill the table by name, and
 * lookups then use the same name.
 */
#include "platform/animation/animation_clip.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/data/registry.h"
#include "platform/data/value_math.h"

namespace platform {
namespace {

std::unordered_map<std::string, AnimatedPropertyBinder>& Binders() {
    // Built on the first call, so a registration that runs during static initialisation still
    // finds a ready table.
    static std::unordered_map<std::string, AnimatedPropertyBinder> binders;
    return binders;
}

}  // namespace

void ClipCurve::Describe(Schema<ClipCurve>& s) {
    s.Field("path", &ClipCurve::path, "object below the animated object (\"\" is the object itself)");
    s.Field("property", &ClipCurve::property, "localPosition.x, localEulerAngles.z, localScale.y, active, alpha ...");
    s.Field("curve", &ClipCurve::curve, "the value over clip time in seconds");
}

void ClipEvent::Describe(Schema<ClipEvent>& s) {
    s.Field("time", &ClipEvent::time, "seconds into the clip");
    s.Field("method", &ClipEvent::method, "method called on the animated object's components");
    s.Field("argument", &ClipEvent::argument, "argument text handed to the method");
}

void AnimationClip::Describe(Schema<AnimationClip>& s) {
    s.Field("length", &AnimationClip::length, "seconds of one pass");
    s.Field("loop", &AnimationClip::loop, "starts again after length");
    s.Field("curves", &AnimationClip::curves, "animated properties");
    s.Field("events", &AnimationClip::events, "method calls at times");
}

void RegisterAnimatedProperty(std::string_view name, AnimatedPropertyBinder binder) {
    Binders()[std::string(name)] = binder;
}

const AnimatedPropertyBinder* FindAnimatedProperty(std::string_view name) {
    const auto& binders = Binders();
    const auto it = binders.find(std::string(name));
    // Points into the table itself. Later insertions do not move the entry, but registering the
    // same name again changes the binder seen through this pointer.
    return it == binders.end() ? nullptr : &it->second;
}

}  // namespace platform
