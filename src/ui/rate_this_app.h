#pragma once
// The rating request the start-of-run rotation offers once per version of the app: one to five
// stars, then an invitation to rate the app in its store (five stars) or to send feedback (fewer).
// Both ways out pass the parental gate first.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/language_kit.h"
#include "platform/math/color.h"
#include "platform/time/routine.h"
#include "ui/popup_ui_manager_window_base.h"

namespace platform {
class Button;
class Image;
class RectTransform;
class Text;
class UIGroup;
}  // namespace platform

namespace Kestrova::Quennet {

/// The rating request. "LastRateVersion" holds the app's version once the player rated; the
/// request is not shown again until the version changes.
class RateThisApp final : public PopupUIManagerWindowBase {
public:
    static void Describe(platform::Schema<RateThisApp>& s);

    /// Opens the first page with grey stars, unless the player rated this version already.
    void Show();
    /// Lights the stars up to numStar and (re)starts the 1 s wait before the rating counts.
    void OnStarButtonTap(int numStar);
    /// Ignored while taps are not allowed; a rating not yet counted is dropped.
    void OnCloseButtonTap();
    /// The action button: the store gate on the five-star page, the feedback gate otherwise.
    void OnActionButtonTap();

    /// The store page after the gate: the Android store's on Android, the other store's elsewhere.
    std::string StoreAddress() const;
    /// The help page after the gate: the maker's address, "ayuda", "ajuda" or "help", and "/".
    std::string FeedbackAddress() const;

    int rating() const { return rating_; }
    static constexpr std::string_view kLastRateVersionKey = "LastRateVersion";

    platform::Ref<platform::Text> titleLabel;
    platform::Ref<platform::Text> subtitleLabel;
    platform::Ref<platform::RectTransform> starsGroup;
    std::vector<platform::Ref<platform::Image>> starsImages;
    std::vector<platform::Ref<platform::Button>> starsButtons;
    platform::Asset<KestrovaKit::LocalizedTextCollection> rateGameTitleText;
    platform::Asset<KestrovaKit::LocalizedTextCollection> rateGameSubtitleText;
    platform::Asset<KestrovaKit::LocalizedTextCollection> rateOnStoreTitleText;
    platform::Asset<KestrovaKit::LocalizedTextCollection> rateOnAppStoreSubtitleText;
    platform::Asset<KestrovaKit::LocalizedTextCollection> rateOnGooglePlaySubtitleText;
    platform::Asset<KestrovaKit::LocalizedTextCollection> feedbackTitleText;
    platform::Asset<KestrovaKit::LocalizedTextCollection> feedbackSubtitleText;
    platform::Asset<KestrovaKit::LocalizedTextCollection> rateButtonText;
    platform::Asset<KestrovaKit::LocalizedTextCollection> feedbackButtonText;
    platform::Ref<platform::UIGroup> buttonGroup;
    platform::Ref<platform::Button> button;
    platform::Ref<platform::Text> buttonLabel;
    platform::Color greyStarColor{0.87f, 0.87f, 0.89f, 1.0f};
    platform::Color yellowStarColor{1.0f, 0.88f, 0.157f, 1.0f};
    float timeToValidateStars = 1.0f;
    std::string androidStorePrefix = "https://play.google.com/store/apps/details?id=";
    std::string iosStorePrefix = "https://apps.apple.com/app/id";
    /// The maker's web address the help pages hang under, ending in "/" (https).
    std::string makerWebAddress;

private:
    enum class Page { Stars, Store, Feedback };

    platform::Routine AfterTapOnStars();
    void ShowRateOrFeedbackButton();
    void ChangeLabelText();
    void ShowParentalGateForStore();
    void SendToStoreAfterParentalGate();
    void ShowParentalGateForFeedback();
    void SendFeedbackAfterParentalGate();
    void OnButtonGroupShown();
    void SetButtonGroupLive(bool live);
    void SetStarButtonsLive(bool live);

    /// Where the stars rise to once the rating counts (anchored y).
    static constexpr float kStarsAnsweredY = 10.0f;

    platform::RoutineHandle afterValidatingStars_;
    std::optional<float> starsRestY_;  // the stars' anchored y on the first page
    int rating_ = 0;
    Page page_ = Page::Stars;
};

}  // namespace Kestrova::Quennet
