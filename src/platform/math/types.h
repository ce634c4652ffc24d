#pragma once
// Core math types of the engine: GLM vectors, quaternions and matrices under engine names.
// Conventions: left-handed, Y up, +Z forward, +X right; Euler angles in degrees applied Z, then X,
// then Y.
#define GLM_FORCE_LEFT_HANDED
#define GLM_FORCE_DEPTH_ZERO_TO_ONE
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using IVec2 = glm::ivec2;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;
}  // namespace platform

// Colours are part of the core vocabulary; every user of the math types sees them.
#include "platform/math/color.h"
