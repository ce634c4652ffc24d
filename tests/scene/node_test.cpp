// Transforms: local and world pose, Euler read-back, hierarchy edits and re-parenting.
#include "platform/scene/node.h"

#include <gtest/gtest.h>

#include "platform/math/euler.h"
#include "support/test_world.h"

namespace {

using platform::Euler;
using platform::Node;
using platform::Quat;
using platform::Vec3;
using platform::testing::TestWorld;
using platform::testing::TestWorldOptions;

// Options not named here keep their defaults; only the engine services are left out, as these
// tests work on nodes alone.
TestWorldOptions Bare() {
    return {.installServices = false};
}

// The tolerance is absolute and applies to each axis. Angles in degrees carry larger rounding
// errors than positions, so the Euler checks pass 1e-3 instead.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(NodeTest, WorldPoseComposesParentTranslationRotationAndScale) {
    TestWorld world(Bare());
    auto& parent = world.Spawn("Parent", {10.0f, 0.0f, 0.0f});
    auto& child = world.SpawnChild(parent, "Child", {0.0f, 0.0f, 1.0f});
    Node& p = parent.GetNode();
    Node& c = child.GetNode();

    p.SetLocalEulerAngles(
        {0.0f, 90.0f, 0.0f});  // a positive turn about up turns right: +Z becomes +X
    p.SetLocalScale(Vec3(2.0f));

    // Scale applies first, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), turns
    // to (2, 0, 0) and lands at 10 + 2 = 12 on X.
    ExpectNear(c.Position(), {12.0f, 0.0f, 0.0f});
    ExpectNear(c.Forward(), {1.0f, 0.0f, 0.0f});
    ExpectNear(c.Right(), {0.0f, 0.0f, -1.0f});
    ExpectNear(c.Up(), {0.0f, 1.0f, 0.0f});
    ExpectNear(c.LossyScale(), Vec3(2.0f));
    // The inverse runs the steps backwards: 12 - 10 leaves (2, 0, 0), turning back gives (0, 0,
    // 2), and dividing by the scale gives (0, 0, 1).
    ExpectNear(p.InverseTransformPoint(c.Position()), {0.0f, 0.0f, 1.0f});
    // Directions are only rotated. The result keeps length 1 although the parent's scale is 2,
    // unlike the point above.
    ExpectNear(p.InverseTransformDirection({1.0f, 0.0f, 0.0f}), {0.0f, 0.0f, 1.0f});
    ExpectNear(p.TransformDirection({0.0f, 0.0f, 1.0f}), {1.0f, 0.0f, 0.0f});
}

TEST(NodeTest, WorldWritesLandInLocalValuesUnderAParent) {
    TestWorld world(Bare());
    auto& parent = world.Spawn("Parent", {1.0f, 2.0f, 3.0f});
    parent.GetNode().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    auto& child = world.SpawnChild(parent, "Child");
    Node& c = child.GetNode();

    c.SetPosition({0.0f, 0.0f, 0.0f});
    // The offset from the parent is (-1, -2, -3). Undoing the half turn about Y flips X and Z,
    // which gives (1, -2, 3).
    ExpectNear(c.LocalPosition(), {1.0f, -2.0f, 3.0f});
    c.SetEulerAngles({0.0f, 90.0f, 0.0f});
    // The local yaw is 90 - 180 = -90, which reads back as 270.
    ExpectNear(c.LocalEulerAngles(), {0.0f, 270.0f, 0.0f}, 1e-3f);
    // The quaternion takes w first, so this is the identity. The world angles must read zero even
    // though the parent is turned by 180 degrees.
    c.SetPositionAndRotation({5.0f, 0.0f, 0.0f}, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    ExpectNear(c.Position(), {5.0f, 0.0f, 0.0f});
    ExpectNear(c.EulerAngles(), Vec3(0.0f), 1e-3f);
}

TEST(NodeTest, EulerAnglesReadBackInZeroTo360) {
    TestWorld world(Bare());
    Node& n = world.Spawn("Object").GetNode();
    struct Case {
        Vec3 written;
        Vec3 readBack;
    };
    // Negative angles gain 360, whole turns fold to 0, and a combined rotation already in range
    // comes back axis by axis.
    const Case cases[] = {
        {{0.0f, -90.0f, 0.0f}, {0.0f, 270.0f, 0.0f}},
        {{-10.0f, 0.0f, 0.0f}, {350.0f, 0.0f, 0.0f}},
        {{0.0f, 0.0f, -45.0f}, {0.0f, 0.0f, 315.0f}},
        {{0.0f, 720.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{30.0f, 45.0f, 60.0f}, {30.0f, 45.0f, 60.0f}},
        {{0.0f, 360.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        n.SetLocalEulerAngles(c.written);
        const Vec3 e = n.LocalEulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            // The range is half open: 0 may be returned, 360 may not.
            EXPECT_GE(e[axis], 0.0f);
            EXPECT_LT(e[axis], 360.0f);
            // 0 and just-below-360 are the same angle; compare on the circle.
            const float diff = std::fmod(std::abs(e[axis] - c.readBack[axis]), 360.0f);
            // A read-back of 359.9999 against 0 differs by 359.9999, and 360 minus that is 0.0001,
            // so the smaller of the two passes.
            EXPECT_LT(std::min(diff, 360.0f - diff), 1e-3f)
                << c.written.x << "," << c.written.y << "," << c.written.z;
        }
    }
}

TEST(NodeTest, ReparentingKeepsTheWorldPoseOrTheLocalValuesAsAsked) {
    TestWorld world(Bare());
    auto& holder = world.Spawn("Holder", {0.0f, 5.0f, 0.0f});
    holder.GetNode().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    holder.GetNode().SetLocalScale(Vec3(2.0f));
    auto& kept = world.Spawn("Kept", {1.0f, 0.0f, 0.0f});
    auto& local = world.Spawn("Local", {1.0f, 0.0f, 0.0f});

    // With true, the local values are recomputed against the new parent so that the object stays
    // put in the world; with false, the local values stay and the world pose follows the holder.
    kept.GetNode().SetParent(&holder.GetNode(), true);
    local.GetNode().SetParent(&holder.GetNode(), false);

    ExpectNear(kept.GetNode().Position(), {1.0f, 0.0f, 0.0f});
    // The holder doubles its children, so a world scale of 1 means the local scale was halved on
    // the way in.
    ExpectNear(kept.GetNode().LossyScale(), Vec3(1.0f));
    ExpectNear(kept.GetNode().Forward(), {0.0f, 0.0f, 1.0f});
    ExpectNear(local.GetNode().LocalPosition(), {1.0f, 0.0f, 0.0f});
    // The local (1, 0, 0) doubles to (2, 0, 0), the quarter turn takes +X to -Z, and the holder's
    // height adds 5: (0, 5, -2).
    ExpectNear(local.GetNode().Position(), {0.0f, 5.0f, -2.0f});

    // Without a parent, local and world values are the same, so the kept world position shows up
    // as the local one. The object also joins the scene's roots again, at the end of the list.
    local.GetNode().SetParent(nullptr, true);
    ExpectNear(local.GetNode().LocalPosition(), {0.0f, 5.0f, -2.0f});
    EXPECT_EQ(world.GetScene().Roots().back(), &local);
}

TEST(NodeTest, RefusesToParentANodeUnderItselfOrADescendant) {
    TestWorld world(Bare());
    auto& a = world.Spawn("A");
    auto& b = world.SpawnChild(a, "B");
    // Either call would close a loop in the hierarchy, and walks up to the root would not end.
    // Both are refused with a log message and leave the existing links untouched.
    a.GetNode().SetParent(&b.GetNode());
    a.GetNode().SetParent(&a.GetNode());
    EXPECT_EQ(a.GetNode().Parent(), nullptr);
    EXPECT_EQ(b.GetNode().Parent(), &a.GetNode());
    EXPECT_TRUE(world.LogContains("Cannot parent a node under itself"));
}

TEST(NodeTest, FindsChildrenByNameAndPathAndOrdersSiblings) {
    TestWorld world(Bare());
    auto& root = world.Spawn("Root");
    auto& a = world.SpawnChild(root, "A");
    auto& b = world.SpawnChild(root, "B");
    auto& deep = world.SpawnChild(b, "Deep");
    Node& r = root.GetNode();

    // FindChild matches one name among the direct children, while Find follows a path with slashes
    // and gives null when a step is missing.
    EXPECT_EQ(r.FindChild("B"), &b.GetNode());
    EXPECT_EQ(r.Find("B/Deep"), &deep.GetNode());
    EXPECT_EQ(r.Find("B/Missing"), nullptr);
    EXPECT_EQ(r.FindChild("Deep"), nullptr);  // direct children only

    EXPECT_EQ(b.GetNode().SiblingIndex(), 1);
    // Moving B to index 0 pushes A to 1; sending B to the end afterwards puts A back at 0.
    b.GetNode().SetSiblingIndex(0);
    EXPECT_EQ(r.Child(0), &b.GetNode());
    b.GetNode().SetAsLastSibling();
    EXPECT_EQ(r.Child(1), &b.GetNode());
    EXPECT_EQ(a.GetNode().SiblingIndex(), 0);
    EXPECT_TRUE(deep.GetNode().IsChildOf(r));
    EXPECT_FALSE(r.IsChildOf(deep.GetNode()));
    EXPECT_EQ(&deep.GetNode().Root(), &r);
}

TEST(NodeTest, AWriteAboveChangesTheWorldVersionOfEveryDescendant) {
    TestWorld world(Bare());
    auto& top = world.Spawn("Top");
    auto& middle = world.SpawnChild(top, "Middle");
    auto& leaf = world.SpawnChild(middle, "Leaf", {0.0f, 1.0f, 0.0f});
    // Versions are compared only for being equal or different, so a caller that remembers one may
    // test for change but should not read meaning into the size of the step.
    const auto leafBefore = leaf.GetNode().WorldVersion();
    const auto topBefore = top.GetNode().WorldVersion();

    // Two writes in a row: the second finds the descendants already dirty and must still be seen.
    top.GetNode().SetLocalPosition({1.0f, 0.0f, 0.0f});
    top.GetNode().SetLocalPosition({2.0f, 0.0f, 0.0f});

    EXPECT_NE(leaf.GetNode().WorldVersion(), leafBefore);
    EXPECT_NE(top.GetNode().WorldVersion(), topBefore);
    // The second write decides the pose: 2 from the top plus the leaf's own height of 1.
    ExpectNear(leaf.GetNode().Position(), {2.0f, 1.0f, 0.0f});

    const auto leafSeen = leaf.GetNode().WorldVersion();
    leaf.GetNode().SetLocalPosition({0.0f, 1.0f, 0.0f});  // same value: still a write
    EXPECT_NE(leaf.GetNode().WorldVersion(), leafSeen);
    const auto middleSeen = middle.GetNode().WorldVersion();
    leaf.GetNode().SetLocalPosition({0.0f, 3.0f, 0.0f});
    EXPECT_EQ(middle.GetNode().WorldVersion(), middleSeen);  // writes below leave ancestors alone
}

TEST(NodeTest, ReparentingAcrossScenesMovesTheWholeHierarchy) {
    TestWorld world(Bare());
    auto& other = world->CreateScene("Other");
    auto& anchor = other.CreateObject("Anchor");
    auto& cup = world.Spawn("Cup");
    auto& handle = world.SpawnChild(cup, "Handle");

    cup.GetNode().SetParent(&anchor.GetNode());

    EXPECT_EQ(&cup.GetScene(), &other);
    EXPECT_EQ(&handle.GetScene(), &other);
    // Handle is not moved by name; it follows Cup. The old scene is left with no objects, and the
    // other counts Anchor, Cup and Handle.
    EXPECT_EQ(world.GetScene().ObjectCount(), 0u);
    EXPECT_EQ(other.ObjectCount(), 3u);
    EXPECT_EQ(other.FindByPath("Anchor/Cup/Handle"), &handle);
}

}  // namespace
