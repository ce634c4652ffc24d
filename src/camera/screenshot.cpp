/*
 * Copies the part of the screen under a marked image into a texture, shows it as a sprite and
 * saves it to the device's gallery. TakeScreenshot asks for a full-resolution frame and starts
 * CopyScreen, which waits for that frame to end, works out the rectangle with ScreenRectOf and
 * hands it to ScreenPicture. Capture must succeed before the sprite is shown or Save is called,
 * since both use what it made. The texture is kept between captures and replaced only when the
 * size changes.
 */
#include "camera/screenshot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/canvas/graphic.h"
#include "platform/canvas/rect_transform.h"
#include "platform/device/device_service.h"
#include "platform/render/render_service.h"
#include "platform/scene/log.h"
#include "platform/scene/world.h"

namespace Kestrova::Quennet {

platform::Rect ScreenRectOf(const platform::Image* bounds, const platform::World& world) {
    const platform::RectTransform* rect = bounds != nullptr ? bounds->GetRect().Get() : nullptr;
    if (rect == nullptr) return {};
    platform::Vec3 corners[4];
    rect->WorldCorners(corners);
    const float screenWidth = static_cast<float>(world.Settings().screenWidth);
    const float screenHeight = static_cast<float>(world.Settings().screenHeight);
    // Corners 0 and 2 are taken as opposite ones, and min and max put them in order even when the
    // image is mirrored. Edges are rounded, not the size: x from 10.4 to 110.6 gives 10 to 111, a
    // width of 101. An image wholly off screen has both edges clamped to the same border, so its
    // size is 0 and Capture refuses it.
    const float left = std::clamp(std::round(std::min(corners[0].x, corners[2].x)), 0.0f, screenWidth);
    const float right = std::clamp(std::round(std::max(corners[0].x, corners[2].x)), 0.0f, screenWidth);
    const float bottom = std::clamp(std::round(std::min(corners[0].y, corners[2].y)), 0.0f, screenHeight);
    const float top = std::clamp(std::round(std::max(corners[0].y, corners[2].y)), 0.0f, screenHeight);
    return {left, bottom, right - left, top - bottom};
}

void ScreenPicture::Reserve(int width, int height) {
    if (texture_ && texture_->Width() == width && texture_->Height() == height) return;
    texture_ = platform::Texture::Create(width, height, "Photo");
}

bool ScreenPicture::Capture(platform::World& world, platform::Rect rect) {
    const int width = static_cast<int>(rect.width);
    const int height = static_cast<int>(rect.height);
    platform::RenderService* render = world.Service<platform::RenderService>();
    // Tested before Reserve, so an empty rectangle leaves the previous texture and sprite in
    // place.
    if (width <= 0 || height <= 0 || render == nullptr) return false;
    Reserve(width, height);
    if (!render->ReadPixels(rect, *texture_)) return false;
    sprite_ = platform::Sprite::Create(texture_, {0.0f, 0.0f, rect.width, rect.height}, platform::Vec2(0.0f));
    return true;
}

platform::DeviceResult ScreenPicture::Save(platform::World& world, std::string_view album) const {
    platform::DeviceService* device = world.Service<platform::DeviceService>();
    if (device == nullptr || !texture_) return {false, "there is no picture or no gallery", {}};
    const platform::PictureView picture{texture_->Pixels().data(), texture_->Width(), texture_->Height()};
    return device->Photos().SaveImage(picture, album);
}

void Screenshot::Describe(platform::Schema<Screenshot>& s) {
    s.Field("imageBounds", &Screenshot::imageBounds, "marks the screen rectangle that is copied");
    s.Field("imageToOverride", &Screenshot::imageToOverride, "shows the copied picture");
    s.Method("TakeScreenshot", &Screenshot::TakeScreenshot);
}

void Screenshot::TakeScreenshot() {
    // Drawn at full resolution, however slow the frames have been: the copy is the child's photo.
    if (platform::RenderService* render = GetWorld().Service<platform::RenderService>()) render->DrawFullResolutionThisFrame();
    platform::StartRoutine(*this, &Screenshot::CopyScreen);
}

platform::Routine Screenshot::CopyScreen() {
    co_await platform::WaitEndOfFrame();
    // Measured after the wait, so the rectangle matches the layout and screen size of the frame
    // being copied.
    const platform::Rect rect = ScreenRectOf(imageBounds.Get(), GetWorld());
    if (!picture_.Capture(GetWorld(), rect)) {
        platform::Log::Warning("Failed: the marked rectangle is empty or nothing was drawn yet", &Object());
        co_return;
    }
    // The target image is optional, and it gets the sprite before the save, so the picture shows
    // even if the gallery refuses it.
    if (platform::Image* image = imageToOverride.Get()) image->SetSprite(picture_.sprite());
    const platform::DeviceResult saved = picture_.Save(GetWorld(), kAlbum);
    if (saved.success) {
        platform::Log::Info("Saved", &Object());
    } else {
        platform::Log::Warning("Failed: " + saved.error, &Object());
    }
}

}  // namespace Kestrova::Quennet
