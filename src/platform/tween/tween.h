#pragma once
// Tweens, sequences and delayed calls: timed interpolations written into nodes and components.
//
//   auto& tweens = *platform::Tweens(GetWorld());
//   moveTween.Kill();
//   moveTween = tweens.LocalMove(view, {0, 0, 0}, {.duration = 0.3f, .ease = platform::Ease::OutBack})
//                   .OnComplete(*this, &Interactable::OnPoseDone);
//   tweens.DelayedCall(*this, 2.0f, [this] { Blink(); }, {.unscaled = true});
//
// Rules the game relies on:
// - A tween holds its target as the exact node or component it writes (its identity for KillTweensOf)
//   plus a plain function pointer that writes; it dies silently when the target or the owner of one of
//   its callbacks is destroyed. Callbacks still reach owners that are disabled or inactive, and tweens
//   keep running on inactive targets.
// - Start values are read when the tween starts, after its delay; on-start runs then.
// - Each tween records its clock (game, or unscaled) at creation and advances by the clock's progress
//   since then, in creation order, in frame phase (6). A zero-length tween or zero-delay call
//   therefore completes in the next update, never inside the call that made it.
// - Kill never fires on-complete; handles are generation-checked, so killing a finished tween is a no-op.
// - On-loop runs at the end of every loop, the last one included; on-complete after it.
//
// Tweening another engine value (a colour, an alpha, a volume, an anchored position) goes through the
// getter/setter form, with plain functions or captureless lambdas:
//
//   tweens.TweenFloat(Ref<AudioSource>(source),
//                     [](const AudioSource& s) { return s.Volume(); },
//                     [](AudioSource& s, float v) { s.SetVolume(v); }, 0.0f, {.duration = 1.0f});
//
// or, for classes that implement one of the small target interfaces below, the shortcuts
// ColorTo / Fade / AnchorMove / FadeVolume.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <type_traits>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/curve.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/time/callback.h"
#include "platform/tween/ease.h"

namespace platform {

class TweenService;

/// How a looping tween starts each new loop.
enum class LoopType {
    Restart,  ///< jump back to the start value
    Yoyo,     ///< run back and forth
};

/// Names of the loop types in scene data.
template <>
struct EnumNames<LoopType> {
    static constexpr std::array<std::pair<std::string_view, int>, 2> values{{{"Restart", 0}, {"Yoyo", 1}}};
};

/// How Rotate / LocalRotate interpret their Euler target.
enum class RotateMode {
    Shortest,      ///< to the target angles, each axis the shortest way (never more than 180 degrees)
    Beyond360,     ///< from the read-back angles (each in [0, 360)) to the target angles as given: 720 is two turns
    LocalAxisAdd,  ///< turn by the angles about the node's own axes, added to the start rotation
    WorldAxisAdd,  ///< turn by the angles about the axes of the space written (world, or the parent's)
};

/// Which axes a tween writes; the others keep their current value.
enum Axes : std::uint8_t { kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAxesAll = 7, kAxesNone = 0 };

/// Timing of a tween. Designated initialisers: {.duration = 0.2f, .ease = Ease::OutQuad}.
struct TweenDef {
    float duration = 0.5f;        ///< seconds of one loop; 0 completes in the next update
    Ease ease = Ease::Default;    ///< Default is kDefaultEase
    const Curve* curve = nullptr; ///< when set, replaces the ease: a keyed curve over [0, 1], copied here
    float delay = 0.0f;           ///< seconds before it starts (and reads its start values)
    int loops = 1;                ///< number of loops; -1 loops endlessly
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;        ///< runs on unscaled time, unaffected by the time scale
    float speed = 1.0f;           ///< speed factor (tweenable with TweenSpeed)
    bool relative = false;        ///< the end value is an offset added to the start value
    bool paused = false;          ///< created paused; Play() starts it
};

/// Settings of a jump: the node hops along a line to its end point.
struct JumpDef {
    float height = 1.0f;  ///< height of each hop above the line, in units
    int jumps = 1;        ///< number of hops
    bool local = false;   ///< moves the local position instead of the world position
};

/// Settings of a rotation shake about the start rotation.
struct ShakeDef {
    Vec3 strength{0.0f, 0.0f, 90.0f};  ///< largest swing about each local axis, in degrees
    int vibrato = 10;                  ///< swings per second
    float randomness = 90.0f;          ///< 0..180: how far each swing's direction may stray from the last's
    bool fadeOut = true;               ///< swings shrink to nothing by the end
};

/// How a path tween turns the node.
enum class PathOrientation {
    None,       ///< rotation untouched
    ToPath,     ///< the forward axis points along the path, a little ahead (lookAhead)
};

/// Settings of a path: a curve through points, walked over the tween's duration.
struct PathDef {
    bool closed = true;           ///< joins the last point back to the first
    bool catmullRom = true;       ///< Catmull-Rom curve through the points; false: straight lines
    bool constantSpeed = true;    ///< even speed along the length; false: each segment takes equal time
    bool local = false;           ///< points and writes are in local space
    PathOrientation orientation = PathOrientation::None;
    float lookAhead = 0.01f;      ///< fraction of the path ahead the node looks at (ToPath)
    Vec3 forwardAxis{0.0f, 0.0f, 1.0f};  ///< the node's own axis that points along the path
    Vec3 up{0.0f, 1.0f, 0.0f};    ///< up for the orientation
    std::uint8_t lockPosition = kAxesNone;  ///< position axes left as they are
    std::uint8_t lockRotation = kAxesNone;  ///< Euler axes left as they are
};

/// Settings of a sequence (its children bring their own timing).
struct SequenceDef {
    float delay = 0.0f;
    int loops = 1;  ///< -1 loops endlessly
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    float speed = 1.0f;
    bool paused = false;
};

/// Interfaces that render, canvas and audio classes implement to get the shortcuts.
class IColorTweenTarget {
public:
    virtual ~IColorTweenTarget() = default;
    virtual Color TweenColor() const = 0;
    virtual void SetTweenColor(Color color) = 0;
};
class IAlphaTweenTarget {
public:
    virtual ~IAlphaTweenTarget() = default;
    virtual float TweenAlpha() const = 0;
    virtual void SetTweenAlpha(float alpha) = 0;
};
class IAnchoredPositionTweenTarget {
public:
    virtual ~IAnchoredPositionTweenTarget() = default;
    virtual Vec2 TweenAnchoredPosition() const = 0;
    virtual void SetTweenAnchoredPosition(Vec2 position) = 0;
};
class IVolumeTweenTarget {
public:
    virtual ~IVolumeTweenTarget() = default;
    virtual float TweenVolume() const = 0;
    virtual void SetTweenVolume(float volume) = 0;
};

/// Generation-checked id of a tween, sequence or delayed call. Never owns it; every call on a
/// finished or killed tween (or an empty handle) is a no-op. Setters return the handle for chaining.
class TweenHandle {
public:
    TweenHandle() = default;

    /// True while the tween is alive (waiting, running or paused); false from the moment its target
    /// or a callback's owner is destroyed.
    bool IsActive() const;
    /// True while alive and not paused.
    bool IsPlaying() const;
    /// Kills it now; on-complete is not called.
    void Kill() const;
    /// Pauses it: it stops advancing until Play.
    void Pause() const;
    /// Resumes a paused tween.
    void Play() const;
    /// Moves it to this many seconds after its creation (delay included) and writes that value;
    /// callbacks passed on the way run. With andPlay false it is paused there.
    void Goto(float seconds, bool andPlay = true) const;
    /// Goes back to its creation (start values kept, delay again) and plays from there.
    void Restart() const;
    /// The speed factor (1 when the tween is gone).
    float Speed() const;
    void SetSpeed(float speed) const;
    /// Seconds since creation, speed applied, delay included (0 when gone).
    float Elapsed() const;
    /// Seconds of one loop (0 when gone).
    float Duration() const;

    /// Runs fn (a member function of owner's class or a callable) when it starts, after its delay.
    template <class T, class F>
    TweenHandle OnStart(T& owner, F&& fn) const { return SetCallback(kOnStart, Callback<>(owner, std::forward<F>(fn))); }
    /// Runs fn after every update that wrote a value.
    template <class T, class F>
    TweenHandle OnUpdate(T& owner, F&& fn) const { return SetCallback(kOnUpdate, Callback<>(owner, std::forward<F>(fn))); }
    /// Runs fn at the end of every loop, the last one included.
    template <class T, class F>
    TweenHandle OnLoop(T& owner, F&& fn) const { return SetCallback(kOnLoop, Callback<>(owner, std::forward<F>(fn))); }
    /// Runs fn when it completes (never when killed).
    template <class T, class F>
    TweenHandle OnComplete(T& owner, F&& fn) const { return SetCallback(kOnComplete, Callback<>(owner, std::forward<F>(fn))); }

    /// The service running this tween, or nullptr once the tween or the service is gone.
    TweenService* Service() const;
    std::uint32_t Slot() const { return slot_; }
    std::uint32_t Generation() const { return generation_; }
    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

protected:
    friend class TweenService;
    enum CallbackKind { kOnStart, kOnUpdate, kOnLoop, kOnComplete };
    TweenHandle(TweenService* service, std::uint32_t slot, std::uint32_t generation)
        : service_(service), slot_(slot), generation_(generation) {}
    TweenHandle SetCallback(CallbackKind kind, Callback<> callback) const;

    TweenService* service_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

/// A sequence: tweens and callbacks laid out on one timeline, played, looped and killed as one.
/// Tweens added to a sequence are run by it (their own delay and finite loops make up their span;
/// they read their start values when the playhead first reaches them). Add everything before the
/// sequence first updates.
class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;
    /// Adds tween after everything added so far.
    SequenceHandle Append(TweenHandle tween) const;
    /// Adds tween at the start time of the last tween added.
    SequenceHandle Join(TweenHandle tween) const;
    /// Adds tween at seconds from the sequence's start.
    SequenceHandle Insert(float seconds, TweenHandle tween) const;
    /// Adds a gap of this many seconds at the end.
    SequenceHandle AppendInterval(float seconds) const;
    /// Calls fn when the playhead reaches the current end.
    template <class T, class F>
    SequenceHandle AppendCallback(T& owner, F&& fn) const { return AddCallback(-1.0f, Callback<>(owner, std::forward<F>(fn))); }
    /// Calls fn when the playhead reaches seconds (going forward).
    template <class T, class F>
    SequenceHandle InsertCallback(float seconds, T& owner, F&& fn) const { return AddCallback(seconds, Callback<>(owner, std::forward<F>(fn))); }

    // The callback setters of TweenHandle, returning the sequence for further chaining.
    template <class T, class F>
    SequenceHandle OnStart(T& owner, F&& fn) const { TweenHandle::OnStart(owner, std::forward<F>(fn)); return *this; }
    template <class T, class F>
    SequenceHandle OnUpdate(T& owner, F&& fn) const { TweenHandle::OnUpdate(owner, std::forward<F>(fn)); return *this; }
    template <class T, class F>
    SequenceHandle OnLoop(T& owner, F&& fn) const { TweenHandle::OnLoop(owner, std::forward<F>(fn)); return *this; }
    template <class T, class F>
    SequenceHandle OnComplete(T& owner, F&& fn) const { TweenHandle::OnComplete(owner, std::forward<F>(fn)); return *this; }

private:
    friend class TweenService;
    using TweenHandle::TweenHandle;
    SequenceHandle AddCallback(float seconds, Callback<> callback) const;
};

namespace detail {
struct TweenRecord;
using TweenRead = void (*)(TweenRecord&);
using TweenWrite = void (*)(TweenRecord&, float eased);
using AnyFunction = void (*)();

/// The node properties the update writes itself, without going through write.
enum class NodeProperty : std::uint8_t {
    None,
    LocalPosition, Position, LocalScale,  // from..to blended, on the record's axes
    LocalEuler, Euler,                    // angles blended from..to
    LocalRotation, Rotation,              // rotations slerped from..to
};

/// What a tween writes: the exact node or component, its identity and two type-erased accessors.
struct TweenTargetDef {
    void* pointer = nullptr;      // the node or component written
    SlotHandle handle{};          // its liveness
    bool tracked = true;          // false: pointer is engine-internal and lives as long as the tween
    NodeProperty direct = NodeProperty::None;  // what write does, when it is one of the common node writes
    std::uint8_t axes = kAxesAll;  // the axes of a vector property written
    TweenRead read = nullptr;     // reads the start value into from
    TweenWrite write = nullptr;   // writes the value at an eased fraction
    AnyFunction getter = nullptr; // getter/setter targets: the functions themselves
    AnyFunction setter = nullptr;
};

template <class C, class V>
struct GetSet {
    using Getter = V (*)(const C&);
    using Setter = void (*)(C&, V);
    static V Load(const Vec4& v) {
        if constexpr (std::is_same_v<V, float>) return v.x;
        else if constexpr (std::is_same_v<V, Vec2>) return Vec2(v.x, v.y);
        else if constexpr (std::is_same_v<V, Vec3>) return Vec3(v.x, v.y, v.z);
        else return Color(v);
    }
    static Vec4 Store(V value) {
        if constexpr (std::is_same_v<V, float>) return Vec4(value, 0.0f, 0.0f, 0.0f);
        else if constexpr (std::is_same_v<V, Vec2>) return Vec4(value, 0.0f, 0.0f);
        else if constexpr (std::is_same_v<V, Vec3>) return Vec4(value, 0.0f);
        else return value.ToVec4();
    }
    static void Read(TweenRecord& r);
    static void Write(TweenRecord& r, float eased);
};
}  // namespace detail

/// The tween service of one world: runs every tween, sequence and delayed call in phase (6).
class TweenService final : public WorldService {
public:
    explicit TweenService(World& world);
    ~TweenService() override;

    /// Room kept for this many tweens and sequences at once; growing past it is allowed and logged once.
    void SetCapacity(int tweens, int sequences);

    // Positions (world, or local), all axes or one.
    TweenHandle Move(Node& node, Vec3 to, TweenDef def = {});
    TweenHandle MoveX(Node& node, float to, TweenDef def = {});
    TweenHandle MoveY(Node& node, float to, TweenDef def = {});
    TweenHandle MoveZ(Node& node, float to, TweenDef def = {});
    TweenHandle LocalMove(Node& node, Vec3 to, TweenDef def = {});
    TweenHandle LocalMoveX(Node& node, float to, TweenDef def = {});
    TweenHandle LocalMoveY(Node& node, float to, TweenDef def = {});
    TweenHandle LocalMoveZ(Node& node, float to, TweenDef def = {});

    // Rotations: as a rotation (the shortest arc), or by Euler angles in a RotateMode.
    TweenHandle Rotate(Node& node, Quat to, TweenDef def = {});
    TweenHandle LocalRotate(Node& node, Quat to, TweenDef def = {});
    TweenHandle Rotate(Node& node, Vec3 eulerDegrees, TweenDef def = {}, RotateMode mode = RotateMode::Shortest);
    TweenHandle LocalRotate(Node& node, Vec3 eulerDegrees, TweenDef def = {}, RotateMode mode = RotateMode::Shortest);

    // Local scale, all axes or one.
    TweenHandle Scale(Node& node, Vec3 to, TweenDef def = {});
    TweenHandle ScaleX(Node& node, float to, TweenDef def = {});
    TweenHandle ScaleY(Node& node, float to, TweenDef def = {});
    TweenHandle ScaleZ(Node& node, float to, TweenDef def = {});

    /// Hops from the current position to to (see JumpDef).
    TweenHandle Jump(Node& node, Vec3 to, JumpDef jump, TweenDef def = {});
    /// Shakes the local rotation about its start and returns to it (see ShakeDef).
    TweenHandle ShakeRotation(Node& node, ShakeDef shake, TweenDef def = {});
    /// Runs the node along a curve through points (at least two; see PathDef). One loop is one lap.
    TweenHandle Path(Node& node, std::span<const Vec3> points, PathDef path, TweenDef def = {});

    /// Any value of a component (or interface) through a getter and a setter.
    template <class C>
    TweenHandle TweenFloat(Ref<C> target, typename detail::GetSet<C, float>::Getter get,
                           typename detail::GetSet<C, float>::Setter set, float to, TweenDef def = {}) {
        return CreateGetSet<C, float>(target, get, set, to, def);
    }
    template <class C>
    TweenHandle TweenVec2(Ref<C> target, typename detail::GetSet<C, Vec2>::Getter get,
                          typename detail::GetSet<C, Vec2>::Setter set, Vec2 to, TweenDef def = {}) {
        return CreateGetSet<C, Vec2>(target, get, set, to, def);
    }
    template <class C>
    TweenHandle TweenVec3(Ref<C> target, typename detail::GetSet<C, Vec3>::Getter get,
                          typename detail::GetSet<C, Vec3>::Setter set, Vec3 to, TweenDef def = {}) {
        return CreateGetSet<C, Vec3>(target, get, set, to, def);
    }
    template <class C>
    TweenHandle TweenColor(Ref<C> target, typename detail::GetSet<C, Color>::Getter get,
                           typename detail::GetSet<C, Color>::Setter set, Color to, TweenDef def = {}) {
        return CreateGetSet<C, Color>(target, get, set, to, def);
    }

    // Shortcuts over the target interfaces.
    TweenHandle ColorTo(Ref<IColorTweenTarget> target, Color to, TweenDef def = {});
    TweenHandle Fade(Ref<IAlphaTweenTarget> target, float to, TweenDef def = {});
    TweenHandle AnchorMove(Ref<IAnchoredPositionTweenTarget> target, Vec2 to, TweenDef def = {});
    TweenHandle FadeVolume(Ref<IVolumeTweenTarget> target, float to, TweenDef def = {});

    /// Tweens the speed factor of another tween (which must outlive nothing: it dies with it).
    TweenHandle TweenSpeed(TweenHandle tween, float to, TweenDef def = {});

    /// Calls fn (a member function of owner's class or a callable on it) after seconds; def gives
    /// the clock (def.unscaled) and may pause it; its duration and ease are ignored.
    template <class T, class F>
    TweenHandle DelayedCall(T& owner, float seconds, F&& fn, TweenDef def = {}) {
        return CreateDelayedCall(seconds, Callback<>(owner, std::forward<F>(fn)), def);
    }

    /// An empty sequence; fill it with Append, Join, Insert, AppendInterval and the callbacks.
    SequenceHandle CreateSequence(SequenceDef def = {});

    /// Kills every tween (not sequence children) that writes node; returns how many.
    int KillTweensOf(const Node& node);
    /// Kills every tween that writes this component (through any of its interfaces).
    int KillTweensOf(const Component& component);
    /// Kills everything.
    void KillAll();

    /// Tweens and delayed calls alive, sequences counted apart.
    int ActiveTweens() const { return liveTweens_; }
    int ActiveSequences() const { return liveSequences_; }

    void OnTweenPhase() override;
    void OnShutdown() override;

    struct Impl;  // storage, in the service's source files

private:
    struct Runner;
    friend class TweenHandle;
    friend class SequenceHandle;
    template <class C, class V>
    friend struct detail::GetSet;

    template <class C, class V>
    TweenHandle CreateGetSet(Ref<C> target, typename detail::GetSet<C, V>::Getter get,
                             typename detail::GetSet<C, V>::Setter set, V to, TweenDef def) {
        C* pointer = target.Get();
        if (!pointer) return {};
        detail::TweenTargetDef t;
        t.pointer = pointer;
        t.handle = target.Handle();
        t.read = &detail::GetSet<C, V>::Read;
        t.write = &detail::GetSet<C, V>::Write;
        t.getter = reinterpret_cast<detail::AnyFunction>(get);
        t.setter = reinterpret_cast<detail::AnyFunction>(set);
        return Create(t, detail::GetSet<C, V>::Store(to), def);
    }

    TweenHandle Create(const detail::TweenTargetDef& target, Vec4 to, const TweenDef& def);
    TweenHandle CreateDelayedCall(float seconds, Callback<> callback, const TweenDef& def);
    detail::TweenRecord* Find(std::uint32_t slot, std::uint32_t generation) const;

    World* world_;
    Impl* impl_;
    int liveTweens_ = 0;
    int liveSequences_ = 0;
};

/// The tween service of world (added by InstallEngineServices), or nullptr.
TweenService* Tweens(World& world);

namespace detail {
struct PathData;
/// What a tween's reader and writer see of it; lives in the service's stable storage.
struct TweenRecord {
    // What every frame reads first: the two ends, then the target.
    Vec4 from{0.0f};
    Vec4 to{0.0f};
    TweenTargetDef target;
    Vec4 extra{0.0f};
    std::int32_t intParam = 0;
    std::uint32_t seed = 0;
    PathData* path = nullptr;  // owned by the service while the tween lives
    std::uint32_t otherSlot = 0;
    std::uint32_t otherGeneration = 0;
    bool flag = false;  // writer-specific switch (local space, fade out ...)
};

template <class C, class V>
void GetSet<C, V>::Read(TweenRecord& r) {
    const auto get = reinterpret_cast<Getter>(r.target.getter);
    r.from = Store(get(*static_cast<const C*>(r.target.pointer)));
}
template <class C, class V>
void GetSet<C, V>::Write(TweenRecord& r, float eased) {
    const auto set = reinterpret_cast<Setter>(r.target.setter);
    set(*static_cast<C*>(r.target.pointer), Load(r.from + (r.to - r.from) * eased));
}
}  // namespace detail

}  // namespace platform
