/*
 * Drives the static tables of MessageKit with listeners that append their letter to one shared
 * journal. Heard() joins and empties that journal, so an expected string such as "CBA" states both
 * who was called and in which order. The parameterised suite lets handlers add, remove or clear
 * registrations in the middle of a Post and then posts again, which separates the effect on the
 * running walk from the effect on the list that is left. The tables outlive a single test, so the
 * tests rely on each new TestWorld starting with empty ones.
 */
#include "core/message_kit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/scene/scene_object.h"
#include "support/test_world.h"

namespace KestrovaKit {
namespace {

using Bus = MessageKit<>;
// One id serves the whole suite; kId + 1 and kId + 2 stand for ids under which nothing was
// registered.
constexpr std::int32_t kId = 7;

/// Records into a shared journal under its own letter; can remove handlers while being called.
class Listener final : public platform::Component {
public:
    // Runs inside Post, so every change below hits the list while it is being walked. The letter
    // is written first, which records a listener even when it then removes itself or clears the
    // id. Removals come before the adding, and the cases that combine both depend on that order.
    void Hear() {
        journal->push_back(letter);
        for (Listener* other : toRemove) Bus::RemoveObserver(kId, other->Handler());
        if (removeSelf) Bus::RemoveObserver(kId, Handler());
        if (addOnHear != nullptr) Bus::AddObserver(kId, addOnHear->Handler());
        if (clearOnHear) Bus::ClearMessageTable(kId);
    }
    void HearValue(int value) { journal->push_back(letter + std::to_string(value)); }
    // The float is cut to an int before the sum, so 4 and 2.0f give "A6" with no decimals.
    void HearPair(int a, float b) { journal->push_back(letter + std::to_string(a + static_cast<int>(b))); }
    // Builds a new callback on each call. Removing and adding twice therefore work only because
    // handlers are compared by target and method, not by identity.
    platform::Callback<> Handler() { return {*this, &Listener::Hear}; }

    std::string letter;
    // Not owned, and null until Make() points it at the fixture's journal; a listener has to come
    // from Make() before it can hear anything.
    std::vector<std::string>* journal = nullptr;
    std::vector<Listener*> toRemove;
    bool removeSelf = false;
    bool clearOnHear = false;
    Listener* addOnHear = nullptr;
};

class MessageKitTest : public ::testing::Test {
protected:
    Listener& Make(const std::string& letter) {
        Listener& l = *world.Spawn(letter).AddComponent<Listener>();
        l.letter = letter;
        l.journal = &journal;
        return l;
    }
    // Emptying the journal here makes each expectation cover only the posts since the previous
    // one.
    std::string Heard() {
        std::string all;
        for (const std::string& s : journal) all += s;
        journal.clear();
        return all;
    }

    platform::testing::TestWorld world;
    std::vector<std::string> journal;
};

TEST_F(MessageKitTest, PostCallsTheLatestAddedFirstAndEachHandlerOnceHoweverOftenItWasAdded) {
    Listener& a = Make("A");
    Listener& b = Make("B");
    Listener& c = Make("C");
    // A is added twice, yet the list is A, B, C and is walked from the end, giving "CBA". A second
    // entry for A would give "CABA", and moving A to its later place would give "CAB".
    for (Listener* l : {&a, &b, &a, &c}) Bus::AddObserver(kId, l->Handler());
    Bus::Post(kId);
    EXPECT_EQ(Heard(), "CBA");

    Bus::RemoveObserver(kId, platform::Callback<>(a, &Listener::Hear));  // a handler built anew
    Bus::Post(kId);
    EXPECT_EQ(Heard(), "CB") << "one removal takes a handler added twice away completely";
}

// One way of changing the list during a Post. firstPost is what is heard while the change happens,
// secondPost what the remaining list yields. The lambdas capture nothing, which is what lets them
// convert to the plain function pointer.
struct DuringPostCase {
    const char* name;
    void (*arrange)(Listener& a, Listener& b, Listener& c, Listener& d);
    const char* firstPost;
    const char* secondPost;
    friend void PrintTo(const DuringPostCase& c, std::ostream* os) { *os << c.name; }
};

class MessageKitDuringPostTest : public MessageKitTest, public ::testing::WithParamInterface<DuringPostCase> {};

TEST_P(MessageKitDuringPostTest, TheWalkStaysInsideTheListWhateverHandlersDo) {
    Listener& a = Make("A");
    Listener& b = Make("B");
    Listener& c = Make("C");
    Listener& d = Make("D");
    // D is created but not registered; it enters the list only in the cases that set addOnHear.
    for (Listener* l : {&a, &b, &c}) Bus::AddObserver(kId, l->Handler());
    // Only sets flags, and they stay set for both posts. In "AddsOne" B therefore adds D again
    // during the second post, where it is already registered and changes nothing.
    GetParam().arrange(a, b, c, d);
    Bus::Post(kId);
    EXPECT_EQ(Heard(), GetParam().firstPost);
    Bus::Post(kId);
    EXPECT_EQ(Heard(), GetParam().secondPost);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageKitDuringPostTest,
    ::testing::Values(
        DuringPostCase{"RemovesItself", [](Listener&, Listener& b, Listener&, Listener&) { b.removeSelf = true; },
                       "CBA", "CA"},
        DuringPostCase{"RemovesOneNotYetCalled",
                       [](Listener& a, Listener&, Listener& c, Listener&) { c.toRemove = {&a}; }, "CB", "CB"},
        // Removing the handlers below shortens the list under the walk: the position is clamped to
        // what is left, and what slid down into it was called already.
        DuringPostCase{"RemovesEveryOneBelowIt",
                       [](Listener& a, Listener& b, Listener& c, Listener&) { c.toRemove = {&a, &b}; }, "C", "C"},
        DuringPostCase{"RemovesTheOnesAlreadyCalled",
                       [](Listener& a, Listener& b, Listener& c, Listener&) { a.toRemove = {&b, &c}; }, "CBA", "A"},
        DuringPostCase{"RemovesEveryOther",
                       [](Listener& a, Listener& b, Listener& c, Listener&) { b.toRemove = {&a, &b, &c}; }, "CB",
                       ""},
        DuringPostCase{"AddsOne", [](Listener&, Listener& b, Listener&, Listener& d) { b.addOnHear = &d; }, "CBA",
                       "DCBA"},
        DuringPostCase{"AddsOneAndRemovesBelowIt",
                       [](Listener& a, Listener& b, Listener& c, Listener& d) {
                           // C is called first, removes A and B and then adds D, so the list goes
                           // from A, B, C to C and then to C, D. D stays unheard in the running
                           // post; the next one walks D, then C, which gives "DC".
                           c.addOnHear = &d;
                           c.toRemove = {&a, &b};
                       },
                       "C", "DC"},
        DuringPostCase{"ClearsTheId", [](Listener&, Listener&, Listener& c, Listener&) { c.clearOnHear = true; },
                       "C", ""}),
    [](const ::testing::TestParamInfo<DuringPostCase>& info) { return std::string(info.param.name); });

TEST_F(MessageKitTest, AnIdIsSeenOnlyByItsOwnVariantAndAClearedOrEmptyIdDoesNothing) {
    Listener& a = Make("A");
    // The same id goes into two tables, one for each argument list, and neither is visible to the
    // variant without values.
    MessageKit<int>::AddObserver(kId, {a, &Listener::HearValue});
    MessageKit<int, float>::AddObserver(kId, {a, &Listener::HearPair});
    Bus::Post(kId);
    EXPECT_EQ(Heard(), "") << "the value-less variant has no list for the id";
    MessageKit<int>::Post(kId, 4);
    MessageKit<int, float>::Post(kId, 4, 2.0f);
    EXPECT_EQ(Heard(), "A4A6");

    MessageKit<int>::RemoveObserver(kId, {a, &Listener::HearValue});
    EXPECT_TRUE(MessageKit<int>::HasMessageType(kId)) << "an emptied list stays until it is cleared";
    MessageKit<int>::Post(kId, 4);
    MessageKit<int>::ClearMessageTable(kId);
    MessageKit<int>::ClearMessageTable(kId + 1);  // no entry: nothing
    EXPECT_FALSE(MessageKit<int>::HasMessageType(kId));
    MessageKit<int, float>::ClearMessageTable();
    MessageKit<int, float>::Post(kId, 1, 1.0f);
    EXPECT_EQ(Heard(), "");

    // Looking for something to remove must not create an entry for the id, which the check after
    // it confirms.
    Bus::RemoveObserver(kId + 2, a.Handler());  // nothing registered: nothing happens
    EXPECT_FALSE(Bus::HasMessageType(kId + 2));
}

TEST_F(MessageKitTest, ADestroyedOwnerIsNeverCalledAndANewWorldStartsWithEmptyTables) {
    Listener& a = Make("A");
    Listener& b = Make("B");
    Bus::AddObserver(kId, a.Handler());
    Bus::AddObserver(kId, b.Handler());
    // B's handler is not removed by hand. Once the Post is over, the count of 1 shows that its
    // entry is gone from the list and was not merely skipped.
    world->Destroy(b.Object());
    Bus::Post(kId);
    EXPECT_EQ(Heard(), "A");
    EXPECT_EQ(Bus::ObserverCount(kId), 1);

    // The fixture's world still exists here and A is still registered in it, so it is the creation
    // of a world that empties the tables, not the end of the old one.
    platform::testing::TestWorld next;
    EXPECT_FALSE(Bus::HasMessageType(kId));
}

}  // namespace
}  // namespace KestrovaKit
