/*
 * Emits and moves particles on the CPU. Play rewinds the clock and the burst cursor, and Simulate
 * then ages the live particles before it emits new ones from bursts and rate. Both go through
 * Emit, which enforces maxParticles, and EmitOne, which picks a start position and direction by
 * shape. Random numbers come from a generator kept per system and seeded in Awake. Disabling
 * clears everything, so the next enable starts empty.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/data/registry.h"
#include "platform/data/value_math.h"
#include "platform/render/render_service.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace platform {

template <>
struct EnumNames<ParticleShape> {
    static constexpr std::array<std::pair<std::string_view, int>, 3> values{{{"Point", 0}, {"Sphere", 1}, {"Cone", 2}}};
};

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleBurst::Describe(Schema<ParticleBurst>& s) {
    s.Field("time", &ParticleBurst::time, "seconds after Play");
    s.Field("count", &ParticleBurst::count, "particles emitted at once");
}

void ParticleSystem::Describe(Schema<ParticleSystem>& s) {
    s.Field("playOnAwake", &ParticleSystem::playOnAwake, "starts playing each time the object is activated");
    s.Field("looping", &ParticleSystem::looping, "repeats every duration seconds until stopped");
    s.Field("duration", &ParticleSystem::duration, "seconds of one pass");
    s.Field("startColor", &ParticleSystem::startColor, "colour of new particles");
    s.Field("startLifetime", &ParticleSystem::startLifetime, "seconds a particle lives");
    s.Field("startSpeed", &ParticleSystem::startSpeed, "world units per second at emission");
    s.Field("startSize", &ParticleSystem::startSize, "world units");
    s.Field("gravityModifier", &ParticleSystem::gravityModifier, "multiplies gravity (9.81 down)");
    s.Field("rateOverTime", &ParticleSystem::rateOverTime, "particles per second while emitting");
    s.Field("bursts", &ParticleSystem::bursts, "particles emitted at once at given times");
    s.Field("maxParticles", &ParticleSystem::maxParticles, "live particles at most");
    s.Field("shape", &ParticleSystem::shape, "Point, Sphere or Cone");
    s.Field("shapeRadius", &ParticleSystem::shapeRadius, "radius of the sphere or cone base");
    s.Field("coneAngle", &ParticleSystem::coneAngle, "degrees from the cone's axis (+Z)");
    s.Field("worldSpace", &ParticleSystem::worldSpace, "particles stay where emitted when the node moves");
    s.Field("fadeOut", &ParticleSystem::fadeOut, "alpha fades to zero over a particle's life");
    s.Field("material", &ParticleSystem::material, "how particles are drawn");
}

void ParticleSystem::Awake() {
    // Never zero: the generator would stay there.
    random_ = GetWorld().NewSeed() | 1u;
}

void ParticleSystem::OnEnable() {
    if (RenderService* service = GetWorld().Service<RenderService>()) service->AddParticleSystem(*this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    if (RenderService* service = GetWorld().Service<RenderService>()) service->RemoveParticleSystem(*this);
    Stop(true);
}

void ParticleSystem::Play() {
    // nextBurst_ only walks forward, so the bursts must be in time order or a late one would hold
    // back those after it. The stable sort keeps the listed order of bursts with equal times.
    std::stable_sort(bursts.begin(), bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    // Particles still alive from an earlier run are kept; only the emission state is rewound.
    emitting_ = true;
    time_ = 0.0f;
    rateCarry_ = 0.0f;
    nextBurst_ = 0;
    // Bursts at time zero come out at once, so an effect restarted at a new place shows there this frame.
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= 0.0f) Emit(bursts[nextBurst_++].count);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

float ParticleSystem::NextRandom() {
    random_ ^= random_ >> 12;
    random_ ^= random_ << 25;
    random_ ^= random_ >> 27;
    // The shift keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1)
    // and never rounds up to 1. A kept value of 8388608 gives 0.5.
    return static_cast<float>((random_ * 2685821657736338717ull) >> 40) / static_cast<float>(1u << 24);
}

void ParticleSystem::EmitOne() {
    Vec3 position(0.0f);
    Vec3 direction(0.0f, 0.0f, 1.0f);
    // A uniform height z with a uniform angle spreads directions evenly over the sphere; two
    // uniform angles would crowd them at the poles.
    const float z = NextRandom() * 2.0f - 1.0f;
    const float angle = NextRandom() * 2.0f * kPi;
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const Vec3 randomDir(ring * std::cos(angle), ring * std::sin(angle), z);
    switch (shape) {
        case ParticleShape::Point:
            direction = randomDir;
            break;
        case ParticleShape::Sphere:
            direction = randomDir;
            // The cube root fills the volume evenly: a draw of 0.125 gives half the radius, and
            // that inner ball holds one eighth of the volume.
            position = randomDir * (shapeRadius * std::cbrt(NextRandom()));
            break;
        case ParticleShape::Cone: {
            // The square root does the same for a disc's area: a draw of 0.25 gives half the
            // radius, which encloses a quarter of the area.
            const float r = shapeRadius * std::sqrt(NextRandom());
            const float a = NextRandom() * 2.0f * kPi;
            position = Vec3(r * std::cos(a), r * std::sin(a), 0.0f);
            // The tangent grows without bound towards 90 degrees, hence the clamp at 89. For a
            // coneAngle of 45 and a draw of 0.25, spread is 1 * 0.5, about 26.6 degrees off the
            // axis.
            const float spread = std::tan(std::clamp(coneAngle, 0.0f, 89.0f) * kDegToRad) * std::sqrt(NextRandom());
            const float b = NextRandom() * 2.0f * kPi;
            direction = glm::normalize(Vec3(spread * std::cos(b), spread * std::sin(b), 1.0f));
            break;
        }
    }
    Particle p;
    // World-space particles are converted once, here, so later movement of the node does not
    // affect them. Otherwise the values stay in the node's space.
    if (worldSpace) {
        const Node& node = GetNode();
        p.position = node.TransformPoint(position);
        p.velocity = node.TransformDirection(direction) * startSpeed;
    } else {
        p.position = position;
        p.velocity = direction * startSpeed;
    }
    p.color = startColor;
    p.size = startSize;
    // The floor keeps the division by lifetime in ParticleColor away from zero.
    p.lifetime = std::max(startLifetime, 1e-3f);
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    // With 195 of 200 alive, Emit(10) adds 5 and the other 5 are dropped, not owed. Room turns
    // negative if maxParticles was lowered below the live count, and then nothing is added.
    const int room = std::max(maxParticles, 0) - ParticleCount();
    for (int i = 0; i < std::min(count, room); ++i) EmitOne();
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.0f) return;
    const Vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    for (Particle& p : particles_) {
        p.age += seconds;
        // Velocity changes before position, so the move already uses the new speed: from rest with
        // gravityModifier 1, a step of 0.1 s gives -0.981 and moves the particle by -0.0981.
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
    }
    // Expired particles go before anything is emitted, so their room is free for this step's new
    // ones.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting_) return;
    time_ += seconds;
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) Emit(bursts[nextBurst_++].count);
    // The fraction carries over between steps. At 25 per second and 0.1 s steps, the first step
    // owes 2.5 and emits 2, and the second owes 3.0 and emits 3.
    rateCarry_ += std::max(rateOverTime, 0.0f) * seconds;
    const int fromRate = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(fromRate);
    Emit(fromRate);
    if (time_ >= duration) {
        // A duration of zero must not reach fmod, which would return NaN; such an effect ends
        // after its first step even when looping.
        if (looping && duration > 0.0f) {
            // The overshoot carries into the next pass: with duration 1, a time of 1.05 becomes
            // 0.05, and bursts due by then come out in this same step.
            time_ = std::fmod(time_, duration);
            nextBurst_ = 0;
            while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) Emit(bursts[nextBurst_++].count);
        } else {
            emitting_ = false;
        }
    }
}

Color ParticleSystem::ParticleColor(const Particle& particle) const {
    if (!fadeOut) return particle.color;
    // A particle at age 0.75 of a lifetime of 1 keeps a quarter of its alpha. The stored colour is
    // left unchanged.
    const float left = 1.0f - std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    return particle.color.WithAlpha(particle.color.a * left);
}

}  // namespace platform
