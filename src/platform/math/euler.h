#pragma once
// Rotations: Euler conversion (degrees, applied Z then X then Y), look rotation, slerp and angles.
#include "platform/math/types.h"

namespace platform {

/// The rotation of Euler angles in degrees, applied Z first, then X, then Y (about fixed world
/// axes).
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3(x, y, z));
}
/// Euler angles in degrees of a rotation, each normalised to [0, 360); at gimbal lock (X = +-90)
/// the whole turn about up is put in Y and Z is 0.
Vec3 EulerAngles(Quat rotation);
/// An angle in degrees brought into [0, 360).
float NormalizeAngle(float degrees);
/// A rotation of degrees about axis (normalised here; a zero axis gives the identity).
Quat AngleAxis(float degrees, Vec3 axis);
/// The rotation whose +Z looks along forward and whose +Y is as close to up as possible. A zero
/// forward gives the identity; a forward parallel to up picks another up.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0.0f, 1.0f, 0.0f));
/// Spherical interpolation from a to b, t not clamped (t > 1 goes on past b); takes the short way.
Quat SlerpUnclamped(Quat a, Quat b, float t);
/// Spherical interpolation with t clamped to [0, 1].
Quat Slerp(Quat a, Quat b, float t);
/// The angle in degrees between two rotations, 0..180.
float Angle(Quat a, Quat b);
/// Turns from toward to by at most maxDegrees.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
/// The shortest rotation taking direction from onto direction to.
Quat FromToRotation(Vec3 from, Vec3 to);
/// Unit quaternion of q (identity for a zero quaternion).
Quat Normalized(Quat q);

}  // namespace platform
