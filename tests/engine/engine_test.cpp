// Putting the engine together: the services in frame-phase order.
#include "platform/engine/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_service.h"
#include "platform/canvas/canvas_service.h"
#include "platform/device/device_service.h"
#include "platform/render/render_service.h"
#include "platform/scene/world.h"
#include "support/test_world.h"

namespace platform {
namespace {

// The test asks the world for its services in the order it keeps them and writes down a label for
// each of the four kinds it knows; others pass unnoticed. The whole list is then compared, so a
// missing, doubled or reordered service fails it.
TEST(EngineTest, TheLatePhaseRunsParticlesThenAudioThenCanvasLayoutThenWebPolling) {
    testing::TestWorld world;  // every engine service, installed as the game installs them
    std::vector<std::string> late;
    world->ForEachService([&late](const WorldService& service) {
        if (dynamic_cast<const RenderService*>(&service) != nullptr) late.push_back("particles");
        if (dynamic_cast<const AudioService*>(&service) != nullptr) late.push_back("audio");
        if (dynamic_cast<const CanvasService*>(&service) != nullptr) late.push_back("canvas");
        if (dynamic_cast<const DeviceService*>(&service) != nullptr) late.push_back("web");
    });
    // Order is exact here: sound comes after particles, and layout comes before web polling.
    EXPECT_EQ(late, (std::vector<std::string>{"particles", "audio", "canvas", "web"}));
}

}  // namespace
}  // namespace platform
