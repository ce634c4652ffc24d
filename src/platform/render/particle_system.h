#pragma once
// Particle effects, simulated on the CPU (so headless runs and tests can count live particles).
#include <cstdint>
#include <vector>

#include "platform/math/types.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace platform {

template <class T>
class Schema;

/// A number of particles emitted at once, time seconds after Play.
struct ParticleBurst {
    static void Describe(Schema<ParticleBurst>& s);
    float time = 0.0f;
    int count = 10;
};

/// Where new particles start and which way they fly.
enum class ParticleShape {
    Point,   ///< from the node's position, in random directions
    Sphere,  ///< from inside a sphere of shapeRadius, outwards
    Cone,    ///< from a disc of shapeRadius, along the node's +Z within coneAngle
};

/// One live particle, in world space (or in the node's space without worldSpace).
struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    Color color = Color(1.0f);
    float size = 1.0f;
    float age = 0.0f;       ///< seconds since it was emitted
    float lifetime = 1.0f;  ///< seconds it lives
};

/// A particle emitter. Play starts emission (and restarts it from the beginning when playing);
/// Stop ends emission and lets the live particles run out; the particles advance in frame phase (9)
/// on game time.
class ParticleSystem final : public Component {
public:
    static void Describe(Schema<ParticleSystem>& s);
    ParticleSystem() = default;
    /// A copy takes the settings; it starts with no particles and not emitting.
    ParticleSystem(const ParticleSystem& other)
        : Component(other), playOnAwake(other.playOnAwake), looping(other.looping), duration(other.duration),
          startColor(other.startColor), startLifetime(other.startLifetime), startSpeed(other.startSpeed),
          startSize(other.startSize), gravityModifier(other.gravityModifier), rateOverTime(other.rateOverTime),
          bursts(other.bursts), maxParticles(other.maxParticles), shape(other.shape), shapeRadius(other.shapeRadius),
          coneAngle(other.coneAngle), worldSpace(other.worldSpace), fadeOut(other.fadeOut), material(other.material) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Starts emitting from the beginning of the effect (bursts again, duration again).
    void Play();
    /// Ends emission; with clear the live particles vanish too.
    void Stop(bool clear = false);
    /// Removes every live particle without changing emission.
    void Clear() { particles_.clear(); }
    /// True while emitting or while particles are still alive after Stop.
    bool IsPlaying() const { return emitting_ || !particles_.empty(); }
    /// True while emitting.
    bool IsEmitting() const { return emitting_; }
    /// Live particles.
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    /// Emits count particles now, even when stopped (up to maxParticles).
    void Emit(int count);
    /// Advances the effect by seconds: ages and moves particles, emits by rate and bursts.
    void Simulate(float seconds);
    /// The colour a particle is drawn with (faded over its life with fadeOut).
    Color ParticleColor(const Particle& particle) const;

    /// Starts playing each time the object is activated.
    bool playOnAwake = true;
    /// Repeats the effect every duration seconds until stopped.
    bool looping = false;
    /// Seconds of one pass of the effect.
    float duration = 1.0f;
    Color startColor = Color(1.0f);
    /// Seconds a particle lives.
    float startLifetime = 1.0f;
    /// World units per second at emission.
    float startSpeed = 3.0f;
    /// World units.
    float startSize = 0.2f;
    /// Multiplies the world gravity (9.81 down).
    float gravityModifier = 0.0f;
    /// Particles per second while emitting.
    float rateOverTime = 0.0f;
    std::vector<ParticleBurst> bursts;
    /// Emission stops adding particles at this many.
    int maxParticles = 200;
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.2f;
    /// Degrees from the cone's axis.
    float coneAngle = 25.0f;
    /// Particles stay where they were emitted when the node moves (true) or move with it.
    bool worldSpace = true;
    /// Fades the alpha to zero over a particle's life.
    bool fadeOut = true;
    Asset<Material> material;

private:
    void EmitOne();
    float NextRandom();

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float time_ = 0.0f;          // seconds into the current pass
    float rateCarry_ = 0.0f;     // fractional particles owed by the rate
    std::size_t nextBurst_ = 0;  // first burst of the current pass not yet emitted
    std::uint64_t random_ = 0x9e3779b97f4a7c15ull;
};

}  // namespace platform
