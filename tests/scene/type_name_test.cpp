#include "platform/scene/type_name.h"

#include <gtest/gtest.h>

namespace Kestrova::Quennet {
class GameManager {};
namespace Navigation {
template <class T>
class Holder {};
}  // namespace Navigation
}  // namespace Kestrova::Quennet
struct GlobalThing {};
namespace platform {
struct EngineThing {};
}  // namespace platform

namespace {

TEST(TypeNameTest, GivesTheFullNamespaceQualifiedName) {
    static_assert(platform::TypeName<Kestrova::Quennet::GameManager>() ==
                  "Kestrova::Quennet::GameManager");
    EXPECT_EQ(platform::TypeName<GlobalThing>(), "GlobalThing");
    EXPECT_EQ(platform::TypeName<Kestrova::Quennet::Navigation::Holder<int>>(),
              "Kestrova::Quennet::Navigation::Holder<int>");
    // Engine classes keep their namespace too, even though TypeName itself lives in it.
    EXPECT_EQ(platform::TypeName<platform::EngineThing>(), "platform::EngineThing");
}

}  // namespace
