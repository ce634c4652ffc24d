/*
 * Turns Bullet's contact manifolds into enter, stay and exit callbacks. Collect reduces the
 * manifolds to one pair per key, sorted by that key, compares them with the pairs kept in
 * previous_ and records events for both sides. Deliver then calls the handlers from events_.
 * Collect clears events_ each time, so Deliver has to run before the next Collect or those events
 * are lost.
 */
#include "platform/physics/contact_events.h"

#include <algorithm>

#include "platform/physics/physics_impl.h"
#include "platform/scene/scene_object.h"

namespace platform {

namespace {

// Packs both serials and the trigger flag into one sortable number: serials 3 and 5 as a trigger
// give 3 * 2^33 + 11. The shift leaves 31 bits for a, so it must stay below 2^31. With the flag in
// the key, a pair whose trigger state flips ends under the old hooks and begins under the new
// ones.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b, bool trigger) {
    return (static_cast<std::uint64_t>(a) << 33) | (static_cast<std::uint64_t>(b) << 1) | (trigger ? 1u : 0u);
}

// The phase is cast straight to an index, so its values must keep the order enter 0, stay 1, exit
// 2.
std::uint32_t HookOf(bool trigger, int phase) {
    static constexpr std::uint32_t kCollision[3] = {kHookCollisionEnter, kHookCollisionStay, kHookCollisionExit};
    static constexpr std::uint32_t kTrigger[3] = {kHookTriggerEnter, kHookTriggerStay, kHookTriggerExit};
    return trigger ? kTrigger[phase] : kCollision[phase];
}

}  // namespace

// Decides whether a pair that was not read this step still counts as touching: both sides must be
// inactive and otherwise unchanged. The serial check catches an entry index now used by another
// collider. A child that belongs to a different body, or a standalone collider last seen with a
// body, ends the pair.
bool ContactTracker::StillResting(const Physics::Impl& impl, const Pair& pair) {
    for (const Side* side : {&pair.a, &pair.b}) {
        if (side->entry < 0 || static_cast<std::size_t>(side->entry) >= impl.colliders.size()) return false;
        const ColliderEntry* e = impl.colliders[static_cast<std::size_t>(side->entry)].get();
        if (e == nullptr || e->serial != side->serial || !e->IsAlive()) return false;
        if (e->form == ColliderEntry::Form::Standalone) {
            if (e->object->isActive() || side->body) return false;
        } else if (e->form == ColliderEntry::Form::Child) {
            const BodyEntry* b = impl.Body(e->body);
            if (b == nullptr || !b->inWorld || b->body->isActive() || b->rigidbody != side->body.RawPointer()) return false;
        } else {
            return false;
        }
    }
    return true;
}

void ContactTracker::Collect(Physics::Impl& impl) {
    current_.clear();
    btCollisionDispatcher& dispatcher = impl.dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // Both asleep or static: Bullet did not touch this pair this step; the pair seen before is kept.
        if (!m->getBody0()->isActive() && !m->getBody1()->isActive()) continue;
        const int n = m->getNumContacts();
        int first = -1;
        for (int k = 0; k < n; ++k) {
            // Bullet also keeps points that are slightly apart, so only a distance of zero or less
            // counts as touching.
            if (m->getContactPoint(k).getDistance() <= 0.0f) {
                first = k;
                break;
            }
        }
        if (first < 0) continue;
        const btManifoldPoint& p0 = m->getContactPoint(first);
        // The first touching point names the colliders for the whole manifold.
        ColliderEntry* ea = impl.Resolve(m->getBody0(), p0.m_index0);
        ColliderEntry* eb = impl.Resolve(m->getBody1(), p0.m_index1);
        if (ea == nullptr || eb == nullptr || ea == eb || !ea->IsAlive() || !eb->IsAlive()) continue;
        // The lower serial becomes side a, so the key is the same whichever way round Bullet holds
        // the bodies. The flag is needed again below to turn the normal.
        bool swap = ea->serial > eb->serial;
        if (swap) std::swap(ea, eb);
        Pair pair;
        pair.trigger = ea->trigger || eb->trigger;
        pair.key = PairKey(ea->serial, eb->serial, pair.trigger);
        auto side = [&impl](ColliderEntry& e) {
            Side s;
            s.collider = Ref<Collider>(e.collider, e.handle);
            s.body = impl.BodyRef(e);
            // A collider with a body reports to the body's object, otherwise to its own.
            s.owner = s.body ? s.body->Object().GetRef() : e.collider->Object().GetRef();
            s.layer = e.layer;
            s.entry = e.index;
            s.serial = e.serial;
            if (const BodyEntry* b = impl.Body(e.body); b != nullptr && b->inWorld) s.velocity = FromBt(b->body->getLinearVelocity());
            return s;
        };
        pair.a = side(*ea);
        pair.b = side(*eb);
        for (int k = 0; k < n && pair.count < static_cast<int>(pair.points.size()); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (p.getDistance() > 0.0f) continue;
            ContactPoint& cp = pair.points[static_cast<std::size_t>(pair.count++)];
            cp.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body1 towards body0.
            cp.normal = FromBt(swap ? -p.m_normalWorldOnB : p.m_normalWorldOnB);
            cp.separation = p.getDistance();
        }
        current_.push_back(pair);
    }
    // std::sort, not stable_sort: the latter allocates a buffer every step. Equal keys only merge.
    // Only the pairs that involve something awake are sorted.
    std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    // Several manifolds of one collider pair (compound children) become one pair.
    std::size_t out = 0;
    // Compacts in place: out never passes i, so no unread pair is overwritten. A merged pair keeps
    // the sides of the first one and takes further points only while the array has room.
    for (std::size_t i = 0; i < current_.size(); ++i) {
        if (out > 0 && current_[out - 1].key == current_[i].key) {
            Pair& into = current_[out - 1];
            for (int k = 0; k < current_[i].count && into.count < static_cast<int>(into.points.size()); ++k) {
                into.points[static_cast<std::size_t>(into.count++)] = current_[i].points[static_cast<std::size_t>(k)];
            }
            continue;
        }
        current_[out++] = current_[i];
    }
    current_.resize(out);

    // This step's pairs: those read above, and those seen before whose sides all rest (in key
    // order both, so one merge).
    next_.clear();
    // With current keys 2, 5 and previous keys 3, 5, 7, the result is 2, 3 if it still rests, the
    // newly read 5, and 7 if it still rests.
    std::size_t c = 0;
    for (const Pair& before : previous_) {
        while (c < current_.size() && current_[c].key < before.key) next_.push_back(current_[c++]);
        if (c < current_.size() && current_[c].key == before.key) continue;  // read again this step
        if (!StillResting(impl, before)) continue;
        next_.push_back(before);
        // Keeps a sleeping pair from sending stay events while it remains in the list.
        next_.back().resting = true;
    }
    while (c < current_.size()) next_.push_back(current_[c++]);

    events_.clear();
    auto emit = [this](Phase phase, const Pair& pair, bool withPoints) {
        events_.push_back({phase, pair.trigger, pair.a.owner, Seen(pair, true, withPoints)});
        events_.push_back({phase, pair.trigger, pair.b.owner, Seen(pair, false, withPoints)});
    };
    std::size_t i = 0;
    std::size_t j = 0;
    // A key only in previous_ exits, one only in next_ enters, and one in both stays. Previous 3,
    // 5 against next 5, 8 gives exit 3, stay 5, enter 8.
    while (i < previous_.size() || j < next_.size()) {
        if (j == next_.size() || (i < previous_.size() && previous_[i].key < next_[j].key)) {
            emit(Phase::Exit, previous_[i++], false);
        } else if (i == previous_.size() || next_[j].key < previous_[i].key) {
            emit(Phase::Enter, next_[j++], true);
        } else if (previous_[i].a.owner == next_[j].a.owner && previous_[i].b.owner == next_[j].b.owner) {
            if (!next_[j].resting) emit(Phase::Stay, next_[j], true);
            ++j;
            ++i;
        } else {
            // Same colliders, new owner (a collider moved to another body): the old owner's
            // contact ends and the new owner's begins.
            emit(Phase::Exit, previous_[i++], false);
            emit(Phase::Enter, next_[j++], true);
        }
    }
    // This step's pairs become the baseline for the next Collect; swapping lets both buffers be
    // reused.
    previous_.swap(next_);
}

// Builds one side's view of a pair. Stored normals point towards a, so they are flipped for b. If
// a moves at 2 and b at 5 along an axis, a sees 3 and b sees -3. Without points, the count stays 0
// and the normal keeps its default.
Collision ContactTracker::Seen(const Pair& pair, bool fromA, bool withPoints) {
    const Side& self = fromA ? pair.a : pair.b;
    const Side& other = fromA ? pair.b : pair.a;
    Collision c;
    c.collider = other.collider;
    c.object = other.collider ? other.collider->Object().GetRef() : Ref<SceneObject>();
    c.layer = other.layer;
    c.rigidbody = other.body;
    c.thisCollider = self.collider;
    c.relativeVelocity = other.velocity - self.velocity;
    if (withPoints) {
        c.contactCount = pair.count;
        for (int k = 0; k < pair.count; ++k) {
            ContactPoint p = pair.points[static_cast<std::size_t>(k)];
            if (!fromA) p.normal = -p.normal;
            c.contacts[static_cast<std::size_t>(k)] = p;
        }
        if (pair.count > 0) c.normal = c.contacts[0].normal;
    }
    return c;
}

void ContactTracker::Deliver(World& world) {
    for (const Event& e : events_) {
        SceneObject* receiver = e.receiver.Get();
        if (receiver == nullptr) continue;
        const std::uint32_t hook = HookOf(e.trigger, static_cast<int>(e.phase));
        // Index loop: a handler may add components to the receiver.
        for (std::size_t k = 0; k < receiver->Components().size(); ++k) {
            Component* c = receiver->Components()[k].get();
            if (!c->IsAlive() || (c->Hooks() & hook) == 0 || !c->IsActiveAndEnabled()) continue;
            world.EnsureStarted(*c);
            // EnsureStarted may run the component's own code, which can disable or destroy it, so
            // its state is tested again.
            if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
            switch (hook) {
                case kHookCollisionEnter: c->OnCollisionEnter(e.collision); break;
                case kHookCollisionStay: c->OnCollisionStay(e.collision); break;
                case kHookCollisionExit: c->OnCollisionExit(e.collision); break;
                case kHookTriggerEnter: c->OnTriggerEnter(e.collision); break;
                case kHookTriggerStay: c->OnTriggerStay(e.collision); break;
                case kHookTriggerExit: c->OnTriggerExit(e.collision); break;
                default: break;
            }
            // The handler may have destroyed the receiver, and the raw pointer must not be used
            // after that.
            if (!e.receiver) break;
        }
    }
}

}  // namespace platform
