// The targets of the tween service: node positions, rotations and scales, jumps, shakes, paths,
// the target-interface shortcuts and tween speeds.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math/euler.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_impl.h"
#include "platform/tween/tween_path.h"

namespace platform {

namespace {
using detail::TweenRecord;
using detail::TweenTargetDef;

// The cast holds only for records whose target came from NodeTarget; speed tweens keep the
// service's storage in the same pointer.
Node& NodeOf(TweenRecord& r) { return *static_cast<Node*>(r.target.pointer); }
Vec3 Xyz(const Vec4& v) { return Vec3(v.x, v.y, v.z); }
// Quat takes w first while Vec4 keeps it last, so conversions go through this pair to keep the
// order straight.
Quat ToQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
Vec4 FromQuat(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }

// Brings an angle into [-180, 180). fmod keeps the sign of its input, hence the correction: 270
// gives 450 mod 360 = 90, then -90; -270 gives -90, raised to 270, then 90. Exactly 180 comes out
// as -180.
float WrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d - 180.0f;
}

// --- readers and writers. A reader puts `from` at the start; a writer writes from..to at `eased`.
// The plain moves, scales, angle blends and slerps write through detail::WriteNodeProperty.
template <Vec3 (Node::*Get)() const>
void ReadVec(TweenRecord& r) {
    r.from = Vec4((NodeOf(r).*Get)(), 0.0f);
}

template <Quat (Node::*Get)() const>
void ReadQuat(TweenRecord& r) {
    r.from = FromQuat((NodeOf(r).*Get)());
}

// Euler tweens keep the target angles in extra; the read turns them into `to`.
template <Vec3 (Node::*Get)() const>
void ReadEulerShortest(TweenRecord& r) {
    const Vec3 from = (NodeOf(r).*Get)();
    const Vec3 target = Xyz(r.extra);
    r.from = Vec4(from, 0.0f);
    // The end is the start plus the wrapped difference, so it may leave the usual range: from 350
    // to a target of 10, the difference -340 wraps to 20 and the tween runs to 370. Each axis
    // takes its own short way.
    r.to = Vec4(from.x + WrapDegrees(target.x - from.x), from.y + WrapDegrees(target.y - from.y),
                from.z + WrapDegrees(target.z - from.z), 0.0f);
}
template <Vec3 (Node::*Get)() const>
void ReadEulerBeyond(TweenRecord& r) {
    r.from = Vec4((NodeOf(r).*Get)(), 0.0f);
    // The angles are taken unwrapped, so going from 0 to 720 makes two full turns.
    r.to = r.extra;
}

// Additive turns: `from` is the start rotation, extra the angles to turn by; flag: about own axes.
template <void (Node::*Set)(Quat)>
void WriteAxisAdd(TweenRecord& r, float eased) {
    // The angles are scaled, not the finished rotation, so a turn of more than 180 degrees is
    // walked in full. Each write starts again from the stored start rotation, so nothing
    // accumulates from frame to frame.
    const Quat turn = Euler(Xyz(r.extra) * eased);
    const Quat start = ToQuat(r.from);
    (NodeOf(r).*Set)(r.flag ? start * turn : turn * start);
}

// Jump: extra.x = hop height, intParam = hops, flag = local.
void ReadJump(TweenRecord& r) {
    // Jump sets the flag only after Create returns, so this read relies on running later than
    // that; WriteJump uses the same flag to choose the space it writes.
    r.from = Vec4(r.flag ? NodeOf(r).LocalPosition() : NodeOf(r).Position(), 0.0f);
}
void WriteJump(TweenRecord& r, float eased) {
    Vec3 p = Xyz(r.from + (r.to - r.from) * eased);
    // The hop count uses clamped progress while the straight move above does not, so an
    // overshooting ease carries the node past its target without starting another hop.
    const float hops = static_cast<float>(std::max(r.intParam, 1)) * std::clamp(eased, 0.0f, 1.0f);
    const float phase = hops - std::floor(hops);
    // The parabola is 0 at phase 0 and 1 at phase 0.5. With two hops, eased 0.25 gives hops = 0.5
    // and the full height; eased 1 gives a whole number, phase 0, and a landing exactly on the
    // target.
    p.y += r.extra.x * 4.0f * phase * (1.0f - phase);
    if (r.flag) {
        NodeOf(r).SetLocalPosition(p);
    } else {
        NodeOf(r).SetPosition(p);
    }
}

// Shake: extra.xyz = strength, extra.w = randomness, intParam = swings, flag = fade out, seed.
float Hash01(std::uint32_t seed, std::uint32_t k, std::uint32_t axis) {
    // The same seed, swing and axis give the same number, so a shake stores no offsets and
    // neighbouring frames agree on them.
    std::uint32_t h = seed * 0x9E3779B1u ^ (k + 0x7F4A7C15u) * 0x85EBCA6Bu ^ (axis + 1u) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // The upper 24 bits fit a float exactly, and dividing by 2^24 keeps the result in [0, 1).
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}
// Gives the angles at the boundary between swings k - 1 and k; WriteShake blends between two
// neighbouring boundaries.
Vec3 ShakeOffset(const TweenRecord& r, int k) {
    const int swings = std::max(r.intParam, 1);
    if (k <= 0 || k >= swings) return Vec3(0.0f);  // starts and ends at rest
    const float randomness = std::clamp(r.extra.w, 0.0f, 180.0f) / 180.0f;
    const float side = (k % 2 == 1) ? 1.0f : -1.0f;  // each swing goes back the other way
    const float fade = r.flag ? 1.0f - static_cast<float>(k) / static_cast<float>(swings) : 1.0f;
    Vec3 offset;
    for (int axis = 0; axis < 3; ++axis) {
        const float jitter = Hash01(r.seed, static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(axis)) * 2.0f - 1.0f;
        // Randomness trades the regular back-and-forth for jitter in [-1, 1). With strength 10,
        // randomness 90, four swings and fading, k = 1 gives 10 * (0.5 + jitter * 0.5) * 0.75,
        // somewhere from 0 up to 7.5 degrees.
        offset[axis] = r.extra[axis] * (side * (1.0f - randomness) + jitter * randomness) * fade;
    }
    return offset;
}
void WriteShake(TweenRecord& r, float eased) {
    const int swings = std::max(r.intParam, 1);
    const float x = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(swings);
    // At eased 1, x equals swings; the cap keeps the last swing with a blend of 1, which lands on
    // the zero offset at its end.
    const int k = std::min(static_cast<int>(x), swings - 1);
    const Vec3 offset = glm::mix(ShakeOffset(r, k), ShakeOffset(r, k + 1), x - static_cast<float>(k));
    // The offset is applied to the stored start rotation, not the current one, so the shake cannot
    // drift and ends where it began.
    NodeOf(r).SetLocalRotation(ToQuat(r.from) * Euler(offset));
}

// Path: the path data; positions and rotations in local or world space.
void WritePath(TweenRecord& r, float eased) {
    const detail::PathData& path = *r.path;
    const PathDef& def = path.def;
    Node& node = NodeOf(r);
    const float u = std::clamp(eased, 0.0f, 1.0f);
    const Vec3 position = detail::PathPoint(path, u);
    const Vec3 current = def.local ? node.LocalPosition() : node.Position();
    // The mask works the other way round from a single-axis tween: the locked axes are the ones
    // replaced, here by the node's current values.
    const Vec3 written = detail::MaskedAxes(position, current, def.lockPosition);
    if (def.local) {
        node.SetLocalPosition(written);
    } else {
        node.SetPosition(written);
    }
    if (def.orientation != PathOrientation::ToPath) return;
    Vec3 direction;
    if (def.closed) {
        // Looking ahead wraps past the seam: u = 0.98 with a look-ahead of 0.05 samples 0.03. The
        // lower bound of 1e-4 keeps the two points apart when the look-ahead is zero.
        const float ahead = std::fmod(u + std::max(def.lookAhead, 1e-4f), 1.0f);
        direction = detail::PathPoint(path, ahead) - position;
    } else if (u + def.lookAhead <= 1.0f) {
        direction = detail::PathPoint(path, u + std::max(def.lookAhead, 1e-4f)) - position;
    } else {
        // Close to the end of an open path there is no room to look ahead, so the direction comes
        // from a point behind: at u = 1 with a look-ahead of 0.01 it runs from 0.99 to 1.
        direction = position - detail::PathPoint(path, u - std::max(def.lookAhead, 1e-4f));
    }
    // Two samples at practically the same place give no direction, and normalizing would divide by
    // zero; the node keeps its rotation while its position is already written.
    if (glm::dot(direction, direction) < 1e-12f) return;
    // The node's forward axis, not its +Z, points along the path.
    const Quat look = LookRotation(glm::normalize(direction), def.up) *
                      glm::inverse(FromToRotation(Vec3(0.0f, 0.0f, 1.0f), def.forwardAxis));
    Vec3 angles = EulerAngles(look);
    // Locks work on single Euler axes, so they need the rotation as angles, with the locked ones
    // taken from the node in the space being written. Without locks the quaternion is written
    // directly and skips that conversion.
    if (def.lockRotation != kAxesNone) {
        const Vec3 now = def.local ? node.LocalEulerAngles() : node.EulerAngles();
        angles = detail::MaskedAxes(angles, now, def.lockRotation);
    }
    if (def.lockRotation == kAxesNone) {
        if (def.local) {
            node.SetLocalRotation(look);
        } else {
            node.SetRotation(look);
        }
    } else if (def.local) {
        node.SetLocalEulerAngles(angles);
    } else {
        node.SetEulerAngles(angles);
    }
}

// Pairs the raw node pointer with the handle of its object, which is how the node's liveness can
// be told. The direct property keeps its default here, so such targets are written through their
// write function.
TweenTargetDef NodeTarget(Node& node, detail::TweenRead read, detail::TweenWrite write) {
    TweenTargetDef t;
    t.pointer = &node;
    t.handle = node.Object().Handle();
    t.read = read;
    t.write = write;
    return t;
}

// A target of the common node writes: the update writes it directly.
TweenTargetDef DirectTarget(Node& node, detail::TweenRead read, detail::NodeProperty property) {
    TweenTargetDef t = NodeTarget(node, read, &detail::WriteNodeProperty);
    t.direct = property;
    return t;
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------

namespace {
// Sets the axes a tween writes (after Create, before it can run).
TweenHandle WithAxes(TweenService::Impl& m, TweenHandle h, std::uint8_t axes) {
    // A handle without a service has no slot to change and is passed on as it is.
    if (h.Service()) m.At(h.Slot()).record.target.axes = axes;
    return h;
}
}  // namespace

// Expects a variable called node where it is used. The getter and the property must name the same
// quantity, or the tween would start from one value and write another.
#define DOVREL_NODE_VEC(GET, PROPERTY) DirectTarget(node, &ReadVec<&Node::GET>, detail::NodeProperty::PROPERTY)

TweenHandle TweenService::Move(Node& node, Vec3 to, TweenDef def) {
    return Create(DOVREL_NODE_VEC(Position, Position), Vec4(to, 0.0f), def);
}
TweenHandle TweenService::MoveX(Node& node, float to, TweenDef def) {
    // Vec4(to) puts the number in all components, which is harmless because only the masked axis
    // is written. The other two are read from the node at each write, so separate tweens can drive
    // its other axes meanwhile.
    return WithAxes(*impl_, Create(DOVREL_NODE_VEC(Position, Position), Vec4(to), def), kAxisX);
}
TweenHandle TweenService::MoveY(Node& node, float to, TweenDef def) {
    return WithAxes(*impl_, Create(DOVREL_NODE_VEC(Position, Position), Vec4(to), def), kAxisY);
}
TweenHandle TweenService::MoveZ(Node& node, float to, TweenDef def) {
    return WithAxes(*impl_, Create(DOVREL_NODE_VEC(Position, Position), Vec4(to), def), kAxisZ);
}
TweenHandle TweenService::LocalMove(Node& node, Vec3 to, TweenDef def) {
    return Create(DOVREL_NODE_VEC(LocalPosition, LocalPosition), Vec4(to, 0.0f), def);
}
TweenHandle TweenService::LocalMoveX(Node& node, float to, TweenDef def) {
    return WithAxes(*impl_, Create(DOVREL_NODE_VEC(LocalPosition, LocalPosition), Vec4(to), def), kAxisX);
}
TweenHandle TweenService::LocalMoveY(Node& node, float to, TweenDef def) {
    return WithAxes(*impl_, Create(DOVREL_NODE_VEC(LocalPosition, LocalPosition), Vec4(to), def), kAxisY);
}
TweenHandle TweenService::LocalMoveZ(Node& node, float to, TweenDef def) {
    return WithAxes(*impl_, Create(DOVREL_NODE_VEC(LocalPosition, LocalPosition), Vec4(to), def), kAxisZ);
}
TweenHandle TweenService::Scale(Node& node, Vec3 to, TweenDef def) {
    return Create(DOVREL_NODE_VEC(LocalScale, LocalScale), Vec4(to, 0.0f), def);
}
TweenHandle TweenService::ScaleX(Node& node, float to, TweenDef def) {
    // With a scale of (1, 1, 1) and a target of 2, eased 0.5 writes (1.5, 1, 1).
    return WithAxes(*impl_, Create(DOVREL_NODE_VEC(LocalScale, LocalScale), Vec4(to), def), kAxisX);
}
TweenHandle TweenService::ScaleY(Node& node, float to, TweenDef def) {
    return WithAxes(*impl_, Create(DOVREL_NODE_VEC(LocalScale, LocalScale), Vec4(to), def), kAxisY);
}
TweenHandle TweenService::ScaleZ(Node& node, float to, TweenDef def) {
    return WithAxes(*impl_, Create(DOVREL_NODE_VEC(LocalScale, LocalScale), Vec4(to), def), kAxisZ);
}
#undef DOVREL_NODE_VEC

TweenHandle TweenService::Rotate(Node& node, Quat to, TweenDef def) {
    // The target is a complete rotation, and adding quaternions component by component would not
    // combine them. def is a copy, so the caller's settings stay unchanged.
    def.relative = false;
    return Create(DirectTarget(node, &ReadQuat<&Node::Rotation>, detail::NodeProperty::Rotation), FromQuat(to), def);
}
TweenHandle TweenService::LocalRotate(Node& node, Quat to, TweenDef def) {
    def.relative = false;
    return Create(DirectTarget(node, &ReadQuat<&Node::LocalRotation>, detail::NodeProperty::LocalRotation),
                  FromQuat(to), def);
}

namespace {
// The angle modes read Euler angles and use the direct write; the two adding modes fall out of the
// switch and need the quaternion getter and setter, since they multiply a turn onto the start
// rotation.
template <Vec3 (Node::*GetE)() const, Quat (Node::*GetQ)() const, void (Node::*SetQ)(Quat)>
TweenTargetDef EulerTarget(Node& node, RotateMode mode, detail::NodeProperty angles) {
    switch (mode) {
        case RotateMode::Shortest: return DirectTarget(node, &ReadEulerShortest<GetE>, angles);
        case RotateMode::Beyond360: return DirectTarget(node, &ReadEulerBeyond<GetE>, angles);
        case RotateMode::LocalAxisAdd:
        case RotateMode::WorldAxisAdd: break;
    }
    return NodeTarget(node, &ReadQuat<GetQ>, &WriteAxisAdd<SetQ>);
}
}  // namespace

TweenHandle TweenService::Rotate(Node& node, Vec3 eulerDegrees, TweenDef def, RotateMode mode) {
    def.relative = false;
    // The end value passed here is only a placeholder: the angles go into extra below. The angle
    // modes' readers derive the end from extra and WriteAxisAdd uses extra itself, so it must be
    // filled before the tween first reads.
    const TweenHandle h = Create(
        EulerTarget<&Node::EulerAngles, &Node::Rotation, &Node::SetRotation>(node, mode, detail::NodeProperty::Euler),
        Vec4(0.0f), def);
    if (h.Service()) {
        detail::TweenRecord& r = impl_->At(h.Slot()).record;
        r.extra = Vec4(eulerDegrees, 0.0f);
        r.flag = mode == RotateMode::LocalAxisAdd;
    }
    return h;
}
TweenHandle TweenService::LocalRotate(Node& node, Vec3 eulerDegrees, TweenDef def, RotateMode mode) {
    def.relative = false;
    const TweenHandle h = Create(EulerTarget<&Node::LocalEulerAngles, &Node::LocalRotation, &Node::SetLocalRotation>(
                                     node, mode, detail::NodeProperty::LocalEuler),
                                 Vec4(0.0f), def);
    if (h.Service()) {
        detail::TweenRecord& r = impl_->At(h.Slot()).record;
        r.extra = Vec4(eulerDegrees, 0.0f);
        // Only WriteAxisAdd looks at this flag: true turns about the node's own axes, false about
        // the axes of the parent's space.
        r.flag = mode == RotateMode::LocalAxisAdd;
    }
    return h;
}

TweenHandle TweenService::Jump(Node& node, Vec3 to, JumpDef jump, TweenDef def) {
    def.relative = false;
    const TweenHandle h = Create(NodeTarget(node, &ReadJump, &WriteJump), Vec4(to, 0.0f), def);
    if (h.Service()) {
        detail::TweenRecord& r = impl_->At(h.Slot()).record;
        r.extra = Vec4(jump.height, 0.0f, 0.0f, 0.0f);
        // Zero or negative counts become a single hop.
        r.intParam = std::max(jump.jumps, 1);
        r.flag = jump.local;
    }
    return h;
}

TweenHandle TweenService::ShakeRotation(Node& node, ShakeDef shake, TweenDef def) {
    def.relative = false;
    const TweenHandle h = Create(
        NodeTarget(node, &ReadQuat<&Node::LocalRotation>, &WriteShake), Vec4(0.0f), def);
    if (h.Service()) {
        TweenSlot& t = impl_->At(h.Slot());
        t.record.extra = Vec4(shake.strength, shake.randomness);
        // The duration is in microseconds, so vibrato counts swings per second: 10 over half a
        // second gives 10 * 500000 * 1e-6 = 5 swings.
        const double swings = std::max(shake.vibrato, 1) * t.duration * 1e-6;
        // ShakeOffset is zero at the first and last boundary, so a single swing would not move at
        // all; two leave one boundary in between.
        t.record.intParam = std::max(2, static_cast<int>(std::lround(swings)));
        t.record.flag = shake.fadeOut;
        t.record.seed = static_cast<std::uint32_t>(world_->NewSeed());
    }
    return h;
}

TweenHandle TweenService::Path(Node& node, std::span<const Vec3> points, PathDef path, TweenDef def) {
    // This counts the points as given. Two equal points pass, BuildPath keeps one, and PathPoint
    // then returns that point for any u.
    if (points.size() < 2) {
        Log::WarningOnce("TweenService::Path", "A path tween needs at least two points; nothing moves",
                         &node.Object());
        return {};
    }
    def.relative = false;
    // There is no reader because WritePath takes every position from the path and never uses from
    // or to.
    const TweenHandle h = Create(NodeTarget(node, nullptr, &WritePath), Vec4(0.0f), def);
    // Path storage is taken only once the tween exists, so a failed Create uses up none.
    if (!h.Service()) return h;
    Impl& m = *impl_;
    detail::PathData* data = nullptr;
    // paths owns the data and freePaths only points to entries available for reuse. Each entry has
    // its own allocation, so the pointer kept in a record survives growth of the paths vector.
    if (!m.freePaths.empty()) {
        data = m.freePaths.back();
        m.freePaths.pop_back();
    } else {
        m.paths.push_back(std::make_unique<detail::PathData>());
        data = m.paths.back().get();
    }
    detail::BuildPath(*data, points, path);
    // WritePath dereferences this pointer unchecked, so it must be set before the tween's first
    // write.
    m.At(h.Slot()).record.path = data;
    return h;
}

namespace {
// Turns a getter and setter pair into two plain static functions. The members are template
// arguments, so nothing has to be captured, and virtual ones still dispatch on the actual object.
template <class C, class V, V (C::*Get)() const, void (C::*Set)(V)>
struct Via {
    static V Read(const C& c) { return (c.*Get)(); }
    static void Write(C& c, V v) { (c.*Set)(v); }
};
}  // namespace

TweenHandle TweenService::ColorTo(Ref<IColorTweenTarget> target, platform::Color to, TweenDef def) {
    using V = Via<IColorTweenTarget, platform::Color, &IColorTweenTarget::TweenColor, &IColorTweenTarget::SetTweenColor>;
    return TweenColor<IColorTweenTarget>(target, &V::Read, &V::Write, to, def);
}
TweenHandle TweenService::Fade(Ref<IAlphaTweenTarget> target, float to, TweenDef def) {
    using V = Via<IAlphaTweenTarget, float, &IAlphaTweenTarget::TweenAlpha, &IAlphaTweenTarget::SetTweenAlpha>;
    return TweenFloat<IAlphaTweenTarget>(target, &V::Read, &V::Write, to, def);
}
TweenHandle TweenService::AnchorMove(Ref<IAnchoredPositionTweenTarget> target, Vec2 to, TweenDef def) {
    using V = Via<IAnchoredPositionTweenTarget, Vec2, &IAnchoredPositionTweenTarget::TweenAnchoredPosition,
                  &IAnchoredPositionTweenTarget::SetTweenAnchoredPosition>;
    return TweenVec2<IAnchoredPositionTweenTarget>(target, &V::Read, &V::Write, to, def);
}
TweenHandle TweenService::FadeVolume(Ref<IVolumeTweenTarget> target, float to, TweenDef def) {
    using V = Via<IVolumeTweenTarget, float, &IVolumeTweenTarget::TweenVolume, &IVolumeTweenTarget::SetTweenVolume>;
    return TweenFloat<IVolumeTweenTarget>(target, &V::Read, &V::Write, to, def);
}

namespace {
// Speed tweens: the target is the service's storage; otherSlot/otherGeneration name the tween.
void ReadSpeed(TweenRecord& r) {
    auto& m = *static_cast<TweenService::Impl*>(r.target.pointer);
    const TweenSlot& other = m.At(r.otherSlot);
    // A different generation means the slot no longer holds that tween; 1 then merely fills the
    // start value, as WriteSpeed makes the same check and writes nothing.
    r.from = Vec4(other.generation == r.otherGeneration ? other.speed : 1.0f, 0.0f, 0.0f, 0.0f);
}
void WriteSpeed(TweenRecord& r, float eased) {
    auto& m = *static_cast<TweenService::Impl*>(r.target.pointer);
    TweenSlot& other = m.At(r.otherSlot);
    if (other.generation != r.otherGeneration) return;
    // Settling hands back the elapsed time and frees the entry, so the tween no longer runs on the
    // entry's old speed. It follows the generation check so that a later tenant of the slot is
    // left alone.
    m.Settle(other);  // a running entry keeps its own copy of the speed
    // An overshooting ease could go below zero: from 1 to 0 at eased 1.1 gives -0.1, which is held
    // at 0 so the tween stops instead of running backward.
    other.speed = std::max(0.0f, r.from.x + (r.to.x - r.from.x) * eased);
}
}  // namespace

TweenHandle TweenService::TweenSpeed(TweenHandle tween, float to, TweenDef def) {
    // Slot numbers mean something only within their own service, so an empty or foreign handle is
    // turned away before its slot is used.
    if (tween.Service() != this) return {};
    TweenTargetDef t;
    t.pointer = impl_;
    // The target is the service's own storage, not a scene object, so there is no handle to
    // follow; the generation stored below tells whether the other tween still exists.
    t.tracked = false;
    t.read = &ReadSpeed;
    t.write = &WriteSpeed;
    def.relative = false;
    const TweenHandle h = Create(t, Vec4(to, 0.0f, 0.0f, 0.0f), def);
    if (h.Service()) {
        detail::TweenRecord& r = impl_->At(h.Slot()).record;
        r.otherSlot = tween.Slot();
        r.otherGeneration = tween.Generation();
    }
    return h;
}

}  // namespace platform
