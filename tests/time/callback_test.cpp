/*
 * Checks the callable storage and the owner-bound callback list that the engine's events rest on.
 * Listeners append to one shared journal, so an expected journal fixes both which handlers ran and
 * in what order. The list tests cover changes made in the middle of a dispatch, owners destroyed
 * while subscribed, and removal by identity.
 */
#include "platform/time/callback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/inplace_function.h"

namespace {

// The user-declared copy constructor suppresses the implicit move, so moving a Counted also copies
// it and raises alive. The balance therefore covers copies and moves alike.
struct Counted {
    static inline int alive = 0;
    std::string text = "payload that does not fit a small-string buffer, on purpose";
    Counted() { ++alive; }
    Counted(const Counted& other) : text(other.text) { ++alive; }
    ~Counted() { --alive; }
};

TEST(InplaceFunctionTest, CopiesAndDestroysItsCallableExactlyOnce) {
    Counted::alive = 0;
    {
        Counted value;
        platform::InplaceFunction<std::size_t(int), 96> f = [value](int extra) { return value.text.size() + static_cast<std::size_t>(extra); };
        platform::InplaceFunction<std::size_t(int), 96> copy = f;
        platform::InplaceFunction<std::size_t(int), 96> assigned;
        assigned = copy;
        // Resetting the source must leave copy and assigned intact, since each owns its own
        // payload. The three objects then alive are value and the captures inside those two.
        f.Reset();
        EXPECT_FALSE(f);
        EXPECT_EQ(copy(1), value.text.size() + 1);
        EXPECT_EQ(assigned(2), value.text.size() + 2);
        EXPECT_EQ(Counted::alive, 3);
    }
    EXPECT_EQ(Counted::alive, 0);
}

// journal must be set before a handler runs, because both handlers dereference it unchecked; Make
// does that.
class Listener : public platform::Component {
public:
    std::vector<std::string>* journal = nullptr;
    void OnPing(int value) { journal->push_back(Object().Name() + " ping " + std::to_string(value)); }
    void OnPong(int value) { journal->push_back(Object().Name() + " pong " + std::to_string(value)); }
};

class CallbackListTest : public ::testing::Test {
protected:
    platform::World world;
    platform::Scene& scene = world.CreateScene("Callbacks");
    std::vector<std::string> journal;
    platform::CallbackList<int> list;

    Listener& Make(const std::string& name) {
        Listener& l = *scene.CreateObject(name).AddComponent<Listener>();
        l.journal = &journal;
        return l;
    }
    // Pairs the pointer with the component's current handle, which lets a callback notice later
    // that its owner is gone.
    static platform::Ref<Listener> RefOf(Listener& l) { return platform::Ref<Listener>(&l, l.Handle()); }
};

TEST_F(CallbackListTest, CallsSubscribersInSubscriptionOrder) {
    Listener& a = Make("A");
    Listener& b = Make("B");
    // B subscribes before A although A was created first, so the expected order can only come from
    // the subscriptions.
    list.Subscribe(RefOf(b), &Listener::OnPing);
    list.Subscribe(RefOf(a), &Listener::OnPing);
    list.Subscribe(RefOf(b), [this](int v) { journal.push_back("lambda " + std::to_string(v)); });
    list.Invoke(7);
    EXPECT_EQ(journal, (std::vector<std::string>{"B ping 7", "A ping 7", "lambda 7"}));
}

TEST_F(CallbackListTest, ToleratesLeavingAndJoiningDuringDispatch) {
    Listener& a = Make("A");
    Listener& b = Make("B");
    Listener& c = Make("C");
    // Both ids are captured by reference because they receive their values only after the lambdas
    // have been built; they must be set before the first Invoke.
    platform::SubscriptionId cId;
    // A removes C (not yet called: skipped) and subscribes B (called from the next dispatch on);
    // the lambda removes itself.
    platform::SubscriptionId selfId;
    list.Subscribe(RefOf(a), [&](int v) {
        journal.push_back("A " + std::to_string(v));
        list.Unsubscribe(cId);
        list.Subscribe(RefOf(b), &Listener::OnPing);
    });
    selfId = list.Subscribe(RefOf(a), [&](int) {
        journal.push_back("self");
        list.Unsubscribe(selfId);
    });
    cId = list.Subscribe(RefOf(c), &Listener::OnPing);
    list.Invoke(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"A 1", "self"}));
    journal.clear();
    // A's handler runs again here: it unsubscribes the already removed C, which must do no harm,
    // and subscribes B a second time. That second B entry would first be called by a third
    // dispatch, so only one "B ping 2" appears.
    list.Invoke(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"A 2", "B ping 2"}));
}

TEST_F(CallbackListTest, DropsSubscriptionsOfDestroyedOwners) {
    Listener& a = Make("A");
    Listener& b = Make("B");
    list.Subscribe(RefOf(a), &Listener::OnPing);
    list.Subscribe(RefOf(b), &Listener::OnPing);
    world.Destroy(a.Object());
    // Count drops as soon as the object is destroyed, before a frame has run to free it. The later
    // Invoke after RunFrame checks the same once the memory is released.
    EXPECT_EQ(list.Count(), 1);
    list.Invoke(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"B ping 3"}));
    world.RunFrame(platform::kFixedStepUs);  // frees A
    list.Invoke(4);
    EXPECT_EQ(journal, (std::vector<std::string>{"B ping 3", "B ping 4"}));
}

TEST_F(CallbackListTest, RemovesTheSameOperationOfTheSameObjectBuiltAnew) {
    Listener& a = Make("A");
    Listener& b = Make("B");
    // Subscribed through a plain reference here but looked up through a Ref below, so both ways of
    // naming an owner have to compare equal.
    list.Subscribe(a, &Listener::OnPing);
    list.Subscribe(RefOf(a), &Listener::OnPong);
    list.Subscribe(RefOf(b), &Listener::OnPing);
    struct Case {
        platform::Callback<int> handler;
        bool removed;
    };
    const Case cases[] = {
        {platform::Callback<int>(RefOf(b), &Listener::OnPong), false},  // same owner, other method: not in the list
        {platform::Callback<int>(RefOf(a), [](int) {}), false},          // a lambda has no identity
        {platform::Callback<int>(a, &Listener::OnPing), true},
    };
    // The order matters: the two refused removals come first, and A's OnPing must still be there
    // for the third to succeed.
    for (const Case& c : cases) EXPECT_EQ(list.Remove(c.handler), c.removed);
    EXPECT_FALSE(list.Contains(platform::Callback<int>(RefOf(a), &Listener::OnPing)));
    EXPECT_TRUE(list.Contains(platform::Callback<int>(RefOf(a), &Listener::OnPong)));
    list.Invoke(5);
    EXPECT_EQ(journal, (std::vector<std::string>{"A pong 5", "B ping 5"}));
}

TEST_F(CallbackListTest, RemoveAllTakesEveryHandlerOfOneOwner) {
    Listener& a = Make("A");
    Listener& b = Make("B");
    list.Subscribe(RefOf(a), &Listener::OnPing);
    list.Subscribe(RefOf(b), &Listener::OnPing);
    list.Subscribe(RefOf(a), &Listener::OnPong);
    EXPECT_EQ(list.RemoveAll(RefOf(a)), 2);
    list.Invoke(6);
    EXPECT_EQ(journal, (std::vector<std::string>{"B ping 6"}));
}

TEST_F(CallbackListTest, ANestedDispatchSeesTheSameList) {
    Listener& a = Make("A");
    int depth = 0;
    list.Subscribe(RefOf(a), [&](int v) {
        journal.push_back("outer " + std::to_string(v));
        // Only the outermost call recurses, as depth is 0 just once. Invoke(1) logs "outer 1", the
        // nested Invoke(2) logs "outer 2" and "A ping 2", and then the first dispatch finishes
        // with "A ping 1".
        if (depth++ == 0) list.Invoke(v + 1);
    });
    list.Subscribe(RefOf(a), &Listener::OnPing);
    list.Invoke(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"outer 1", "outer 2", "A ping 2", "A ping 1"}));
}

TEST_F(CallbackListTest, ACallbackIsNeverCalledAfterItsOwnerIsDestroyed) {
    Listener& a = Make("A");
    const platform::Callback<int> callback(RefOf(a), &Listener::OnPing);
    EXPECT_TRUE(callback.Invoke(1));
    world.Destroy(a);
    EXPECT_FALSE(callback.Invoke(2));
    EXPECT_TRUE(callback.OwnerLost());
    EXPECT_EQ(journal, (std::vector<std::string>{"A ping 1"}));
}

}  // namespace

namespace {

TEST_F(CallbackListTest, AListNeverInvokedDropsDeadOwnersAsItGrows) {
    Listener& keeper = Make("Keeper");
    list.Subscribe(RefOf(keeper), &Listener::OnPing);
    // Neither Invoke nor RunFrame is called in this loop, so Subscribe itself has to discard the
    // dead entries. After 2001 subscriptions fewer than 64 may remain stored, and only the
    // keeper's counts as live.
    for (int i = 0; i < 2000; ++i) {
        Listener& passing = Make("Passing");
        list.Subscribe(RefOf(passing), &Listener::OnPing);
        world.Destroy(passing.Object());
    }
    EXPECT_LT(list.StoredEntries(), 64u);
    EXPECT_EQ(list.Count(), 1);
    list.Invoke(1);
    EXPECT_EQ(journal, std::vector<std::string>{"Keeper ping 1"});
}

}  // namespace
