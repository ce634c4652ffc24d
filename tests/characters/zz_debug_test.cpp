/*
 * Loads the dress_up scene from the assets folder, runs three frames and prints what four
 * characters hold in each hand, adding position, active flag and parent for a right-hand item. The
 * log records of any level but Info follow. Nothing is asserted, so the result is there to be
 * read.
 */
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include "characters/looks_room.h"
namespace Kestrova::Quennet::testing {
TEST(ZZDebug, Probe) {
    platform::testing::TestWorld world;
    std::ifstream in(std::string(DOVREL_ASSETS_DIR) + "/scenes/dress_up.json"); std::stringstream t; t << in.rdbuf();
    auto& scene = world.LoadSceneText(t.str(), "scenes/dress_up.json");
    world.Step(3);
    for (const char* n : {"Mara", "Rosa", "Bibi", "Juna"}) {
        auto* c = scene.FindByPath(n)->GetComponent<CharacterProperty>().Get();
        auto r = c->rightHandInteractable(); auto l = c->leftHandInteractable();
        std::printf("%s right=%s left=%s\n", n, r ? r->Object().Name().c_str() : "-", l ? l->Object().Name().c_str() : "-");
        if (r) { auto p = r->GetNode().Position(); std::printf("  at %f %f %f active %d parent %s\n", p.x,p.y,p.z, r->Object().ActiveInHierarchy(), r->GetNode().Parent()->Object().Name().c_str()); }
    }
    for (auto& l : world.LogSink().Records()) if (l.level != platform::LogLevel::Info) std::printf("log: %s | %s\n", l.text.c_str(), l.objectPath.c_str());
}
}
