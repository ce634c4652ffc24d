#include "platform/math/euler.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr float kEpsilon = 1e-6f;
}

Quat Euler(Vec3 degrees) {
    // qy * qx * qz written out (applied to a vector right to left: Z first, then X, then Y), with
    // one sine and cosine per half angle that is not zero: most turns are about one axis.
    const Vec3 half = degrees * (kDegToRad * 0.5f);
    float sx = 0.0f, cx = 1.0f, sy = 0.0f, cy = 1.0f, sz = 0.0f, cz = 1.0f;
    if (half.x != 0.0f) ::sincosf(half.x, &sx, &cx);
    if (half.y != 0.0f) ::sincosf(half.y, &sy, &cy);
    if (half.z != 0.0f) ::sincosf(half.z, &sz, &cz);
    return Quat(cx * cy * cz + sx * sy * sz, sx * cy * cz + cx * sy * sz, cx * sy * cz - sx * cy * sz,
                cx * cy * sz - sx * sy * cz);
}

float NormalizeAngle(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // -tiny + 360 rounds to 360 in float.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

Vec3 EulerAngles(Quat rotation) {
    const Mat3 m = glm::mat3_cast(Normalized(rotation));
    // For R = Ry * Rx * Rz (GLM is column-major: m[column][row]):
    //   R(1,2) = -sin x, R(0,2) = cos x sin y, R(2,2) = cos x cos y, R(1,0) = cos x sin z, R(1,1) =
    //   cos x cos z.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: Y and Z turn about the same axis; put it all in Y. R(0,0) = cos(y -+ z),
        // R(2,0) = ...
        y = std::atan2(-m[0][2], m[0][0]);
        x = sinX > 0.0f ? kPi / 2.0f : -kPi / 2.0f;
    }
    return {NormalizeAngle(x * kRadToDeg), NormalizeAngle(y * kRadToDeg),
            NormalizeAngle(z * kRadToDeg)};
}

Quat AngleAxis(float degrees, Vec3 axis) {
    const float length = glm::length(axis);
    if (length < kEpsilon) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(degrees * kDegToRad, axis / length);
}

Quat Normalized(Quat q) {
    const float length = glm::length(q);
    if (length < kEpsilon) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return q / length;
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    const float length = glm::length(forward);
    if (length < kEpsilon) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    const Vec3 f = forward / length;
    Vec3 right = glm::cross(up, f);
    if (glm::length(right) < kEpsilon) {
        // Looking straight along up: any right works; take the one that keeps world X when
        // possible.
        right =
            glm::cross(std::abs(f.x) < 0.9f ? Vec3(1.0f, 0.0f, 0.0f) : Vec3(0.0f, 0.0f, 1.0f), f);
        right = glm::cross(f, right);
    }
    right = glm::normalize(right);
    const Vec3 u = glm::cross(f, right);
    Mat3 m(1.0f);
    m[0] = right;
    m[1] = u;
    m[2] = f;
    return Normalized(glm::quat_cast(m));
}

Quat SlerpUnclamped(Quat a, Quat b, float t) {
    a = Normalized(a);
    b = Normalized(b);
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f) {
        b = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 1.0f - kEpsilon) {
        return Normalized(Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                               a.z + (b.z - a.z) * t));
    }
    const float theta = std::acos(std::min(cosTheta, 1.0f));
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Normalized(
        Quat(wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z));
}

Quat Slerp(Quat a, Quat b, float t) {
    return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

float Angle(Quat a, Quat b) {
    const float d = std::min(std::abs(glm::dot(Normalized(a), Normalized(b))), 1.0f);
    // Rotations this close are the same to float precision.
    if (d > 1.0f - kEpsilon) return 0.0f;
    return 2.0f * std::acos(d) * kRadToDeg;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle <= 0.0f) return Normalized(to);
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    if (lf < kEpsilon || lt < kEpsilon) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    const Vec3 f = from / lf;
    const Vec3 t = to / lt;
    const float d = glm::dot(f, t);
    if (d < -1.0f + kEpsilon) {
        Vec3 axis = glm::cross(Vec3(1.0f, 0.0f, 0.0f), f);
        if (glm::length(axis) < kEpsilon) axis = glm::cross(Vec3(0.0f, 1.0f, 0.0f), f);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    const Vec3 c = glm::cross(f, t);
    return Normalized(Quat(1.0f + d, c.x, c.y, c.z));
}

}  // namespace platform
