// Counted locks on a collider.
#include "interaction/logic_locker_collider.h"

#include <gtest/gtest.h>

#include "interaction/play_room.h"

namespace Kestrova::Quennet::testing {
namespace {

TEST(LogicLockerColliderTest, TheColliderComesBackOnlyWhenEveryLockIsGoneAndSurplusRemovalsStopAtZero) {
    PlayRoom room(R"(, {"name": "Lid", "layer": 8, "components": [{"type": "BoxCollider"},
                       {"type": "LogicLockerCollider", "targetCollider": "Lid"}]})");
    LogicLockerCollider& locker = *room.Find("Lid").GetComponent<LogicLockerCollider>();
    const platform::Collider& lid = *room.Find("Lid").GetComponent<platform::Collider>();
    struct Step {
        bool add;
        int locks;
        bool enabled;
    };
    // Two holders lock it; it opens after both removed theirs; an extra removal keeps it open at 0.
    const Step steps[] = {{true, 1, false}, {true, 2, false}, {false, 1, false}, {false, 0, true}, {false, 0, true}, {true, 1, false}};
    for (const Step& s : steps) {
        if (s.add) {
            locker.AddLock();
        } else {
            locker.RemoveLock();
        }
        EXPECT_EQ(locker.numLocks(), s.locks);
        EXPECT_EQ(lid.Enabled(), s.enabled) << s.locks;
    }
}

}  // namespace
}  // namespace Kestrova::Quennet::testing
