#pragma once
// Friction and bounce of colliders, shared between the colliders that use the same material.
#include <array>
#include <string_view>
#include <utility>

#include "platform/scene/ref.h"

namespace platform {

template <class T>
class Schema;
template <class E>
struct EnumNames;

/// How the values of two touching colliders combine. When the two colliders ask for different
/// modes, the later one in this order wins: Average < Minimum < Multiply < Maximum.
enum class PhysicsCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

/// The settings of a physics material; also a data asset (a JSON file of these settings) that
/// colliders name in scene data, one shared material per file.
struct PhysicsMaterialDef {
    static void Describe(Schema<PhysicsMaterialDef>& s);

    float dynamicFriction = 0.6f;  ///< friction while sliding (the one the simulation uses)
    float staticFriction = 0.6f;   ///< kept as data; the simulation has one friction coefficient
    float bounciness = 0.0f;       ///< 0 no bounce, 1 keeps all speed
    PhysicsCombine frictionCombine = PhysicsCombine::Average;
    PhysicsCombine bounceCombine = PhysicsCombine::Average;
};

template <>
struct EnumNames<PhysicsCombine> {
    static constexpr std::array<std::pair<std::string_view, int>, 4> values{
        {{"Average", 0}, {"Minimum", 1}, {"Multiply", 2}, {"Maximum", 3}}};
};

/// A physics material. Owned by the physics service (made with Physics::CreateMaterial); colliders
/// hold it through Ref. Changes apply to contacts made afterwards; Collider::SetMaterial applies at once.
class PhysicsMaterial final : public Tracked {
public:
    explicit PhysicsMaterial(const PhysicsMaterialDef& def) : def_(def) {}

    const PhysicsMaterialDef& Def() const { return def_; }
    float DynamicFriction() const { return def_.dynamicFriction; }
    float StaticFriction() const { return def_.staticFriction; }
    float Bounciness() const { return def_.bounciness; }
    PhysicsCombine FrictionCombine() const { return def_.frictionCombine; }
    PhysicsCombine BounceCombine() const { return def_.bounceCombine; }
    void SetDef(const PhysicsMaterialDef& def) { def_ = def; }

private:
    PhysicsMaterialDef def_;
};

/// Combines one value of two materials with the winning mode of the two.
float CombineMaterialValue(float a, PhysicsCombine modeA, float b, PhysicsCombine modeB);

}  // namespace platform
