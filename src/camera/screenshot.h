#pragma once
// Copying a marked rectangle of the screen into a picture, and the stand-alone screenshot button.
#include <string_view>

#include "platform/data/asset.h"
#include "platform/data/registry.h"
#include "platform/render/rect.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/time/routine.h"

namespace platform {
class Image;
class World;
struct DeviceResult;
}  // namespace platform

namespace Kestrova::Quennet {

/// The screen pixels bounds covers, its edges rounded to whole pixels and clipped to the current screen (the window
/// may have changed size since the bounds were laid out). Empty without bounds.
platform::Rect ScreenRectOf(const platform::Image* bounds, const platform::World& world);

/// A picture of the last finished frame, copied from a screen rectangle, and the sprite that
/// shows it. Each capture of another size makes a new texture; each capture makes a new sprite,
/// so the previous ones are released once nothing else shows them.
class ScreenPicture {
public:
    /// Copies rect of the last frame; false (and nothing changes) when rect is empty or nothing
    /// was drawn yet.
    bool Capture(platform::World& world, platform::Rect rect);
    /// Saves the picture to the device's gallery under album.
    platform::DeviceResult Save(platform::World& world, std::string_view album) const;
    /// Makes the texture width x height (transparent) unless it already is.
    void Reserve(int width, int height);

    const platform::Asset<platform::Texture>& texture() const { return texture_; }
    const platform::Asset<platform::Sprite>& sprite() const { return sprite_; }

private:
    platform::Asset<platform::Texture> texture_;
    platform::Asset<platform::Sprite> sprite_;
};

/// Copies the rectangle of imageBounds into a picture, shows it in imageToOverride and saves it to
/// the gallery as "Vevivezudo2", logging "Saved" or "Failed: " and the reason.
class Screenshot final : public platform::Component {
public:
    static void Describe(platform::Schema<Screenshot>& s);

    /// Starts the copy at the end of this frame (bound to a button).
    void TakeScreenshot();

    platform::Ref<platform::Image> imageBounds;
    platform::Ref<platform::Image> imageToOverride;

    static constexpr std::string_view kAlbum = "Vevivezudo2";

private:
    platform::Routine CopyScreen();

    ScreenPicture picture_;
};

}  // namespace Kestrova::Quennet
