/*
 * Asks for a star rating and then offers either the store page or a help page. Show resets the
 * first page; each star tap restarts AfterTapOnStars, which, once the taps have settled, locks the
 * stars, stores the app version and passes on to ShowRateOrFeedbackButton and ChangeLabelText.
 * There rating_ picks page_, and page_ decides what the action button does. Both ways out go
 * through ParentalGate, whose callback opens the address. The stored version keeps Show from
 * asking again until the version changes.
 */
#include "ui/rate_this_app.h"

#include "core/analytics_kit.h"
#include "core/game_manager.h"
#include "platform/canvas/button.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/text.h"
#include "platform/canvas/ui_group.h"
#include "platform/device/device_service.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"
#include "ui/parental_control.h"
#include "ui/parental_gate.h"
#include "ui/ui_controller.h"

namespace Kestrova::Quennet {

namespace {
constexpr float kPageFadeSeconds = 0.4f;

// Yields an empty string for a missing collection, so SetLabel blanks a label rather than leaving
// the previous page's words on it.
std::string TextOf(const platform::Asset<KestrovaKit::LocalizedTextCollection>& texts) {
    const KestrovaKit::LocalizedTextCollection* collection = texts.Get();
    return collection != nullptr ? collection->localizedText() : std::string();
}

void SetLabel(const platform::Ref<platform::Text>& label, const platform::Asset<KestrovaKit::LocalizedTextCollection>& texts) {
    if (platform::Text* text = label.Get()) text->SetText(TextOf(texts));
}

void PostRateEvent(std::string_view name, const std::vector<platform::AnalyticsParameter>& parameters = {}) {
    const platform::Ref<GameManager> manager = GameManager::instance();
    if (KestrovaKit::AnalyticsKit* analytics = manager ? manager->analyticsKit.Get() : nullptr)
        analytics->Post(name, parameters);
}
}  // namespace

void RateThisApp::Describe(platform::Schema<RateThisApp>& s) {
    s.Field("titleLabel", &RateThisApp::titleLabel, "the popup's title");
    s.Field("subtitleLabel", &RateThisApp::subtitleLabel, "the popup's text under the title");
    s.Field("starsGroup", &RateThisApp::starsGroup, "the row of stars");
    s.Field("starsImages", &RateThisApp::starsImages, "the star pictures, left to right");
    s.Field("starsButtons", &RateThisApp::starsButtons, "the star buttons; button k gives k + 1 stars");
    s.Field("rateGameTitleText", &RateThisApp::rateGameTitleText, "first page: title");
    s.Field("rateGameSubtitleText", &RateThisApp::rateGameSubtitleText, "first page: text");
    s.Field("rateOnStoreTitleText", &RateThisApp::rateOnStoreTitleText, "five-star page: title");
    s.Field("rateOnAppStoreSubtitleText", &RateThisApp::rateOnAppStoreSubtitleText,
            "five-star page: text, every platform but Android");
    s.Field("rateOnGooglePlaySubtitleText", &RateThisApp::rateOnGooglePlaySubtitleText,
            "five-star page: text on Android");
    s.Field("feedbackTitleText", &RateThisApp::feedbackTitleText, "feedback page: title");
    s.Field("feedbackSubtitleText", &RateThisApp::feedbackSubtitleText, "feedback page: text");
    s.Field("rateButtonText", &RateThisApp::rateButtonText, "the action button on the five-star page");
    s.Field("feedbackButtonText", &RateThisApp::feedbackButtonText, "the action button on the feedback page");
    s.Field("buttonGroup", &RateThisApp::buttonGroup, "the action button's group");
    s.Field("button", &RateThisApp::button, "the action button");
    s.Field("buttonLabel", &RateThisApp::buttonLabel, "the action button's label");
    s.Field("greyStarColor", &RateThisApp::greyStarColor, "an unlit star");
    s.Field("yellowStarColor", &RateThisApp::yellowStarColor, "a lit star");
    s.Field("timeToValidateStars", &RateThisApp::timeToValidateStars,
            "seconds after the last star tap before the rating counts");
    s.Field("androidStorePrefix", &RateThisApp::androidStorePrefix,
            "store page address before the app's id on Android (https)");
    s.Field("iosStorePrefix", &RateThisApp::iosStorePrefix,
            "store page address before the app's id on every other platform (https)");
    s.Field("makerWebAddress", &RateThisApp::makerWebAddress,
            "the maker's web address the help pages hang under, ending in / (https)");
    // The cast picks the Show without parameters, the one that may decide not to open; the base's
    // Show takes a sound flag and a delay.
    s.Method("Show", static_cast<void (RateThisApp::*)()>(&RateThisApp::Show));
    s.Method("OnStarButtonTap", &RateThisApp::OnStarButtonTap);
    s.Method("OnCloseButtonTap", &RateThisApp::OnCloseButtonTap);
    s.Method("OnActionButtonTap", &RateThisApp::OnActionButtonTap);
}

void RateThisApp::Show() {
    auto* device = GetWorld().Service<platform::DeviceService>();
    // The version is stored only once a rating has counted, so a player who closes the popup
    // before tapping a star can be asked again, while one who rated in 1.4 is not asked until the
    // version reads differently. Without a device service there is no version to compare, and the
    // popup opens.
    if (device != nullptr &&
        device->Preferences().GetString(kLastRateVersionKey) == device->Info().Version())
        return;
    page_ = Page::Stars;
    rating_ = 0;
    SetLabel(titleLabel, rateGameTitleText);
    SetLabel(subtitleLabel, rateGameSubtitleText);
    // A request closed halfway in an earlier showing starts from its first page again.
    for (const platform::Ref<platform::Text>& label : {titleLabel, subtitleLabel}) {
        if (platform::Text* text = label.Get()) text->SetAlpha(1.0f);
    }
    if (platform::RectTransform* stars = starsGroup.Get()) {
        // The rest height is read once, before AfterTapOnStars has moved the row. Reading it at
        // each showing would take the answered height for the rest height after the first answer.
        if (!starsRestY_) starsRestY_ = stars->AnchoredPosition().y;
        stars->SetAnchoredPosition({stars->AnchoredPosition().x, *starsRestY_});
    }
    // The button is invisible on the first page, so it must also stop taking taps, or it could be
    // pressed unseen.
    if (platform::UIGroup* group = buttonGroup.Get()) group->SetAlpha(0.0f);
    SetButtonGroupLive(false);
    for (const platform::Ref<platform::Image>& star : starsImages) {
        if (platform::Image* image = star.Get()) image->SetColor(greyStarColor);
    }
    SetStarButtonsLive(true);
    PopupUIManagerWindowBase::Show(true);
}

void RateThisApp::SetButtonGroupLive(bool live) {
    if (platform::UIGroup* group = buttonGroup.Get()) {
        group->interactable = live;
        group->blocksRaycasts = live;
    }
}

void RateThisApp::SetStarButtonsLive(bool live) {
    for (const platform::Ref<platform::Button>& star : starsButtons) {
        if (platform::Button* b = star.Get()) b->SetInteractable(live);
    }
}

void RateThisApp::OnStarButtonTap(int numStar) {
    if (!isTapAllowed_) return;
    // Stopping the earlier wait makes the last tap count: a tap on 3 followed in time by one on 5
    // leaves a single routine running, and it reads rating_ as 5.
    platform::StopRoutine(*this, afterValidatingStars_);
    for (std::size_t i = 0; i < starsImages.size(); ++i) {
        // Pictures count from 0 and stars from 1: numStar 3 lights pictures 0, 1 and 2 and greys
        // the rest, so a lower second choice also unlights stars.
        if (platform::Image* image = starsImages[i].Get())
            image->SetColor(static_cast<int>(i) < numStar ? yellowStarColor : greyStarColor);
    }
    rating_ = numStar;
    if (const platform::Ref<UIController> ui = UIController::instance()) PlayInterfaceClip(ui->genericButton);
    afterValidatingStars_ = platform::StartRoutine(*this, &RateThisApp::AfterTapOnStars);
}

platform::Routine RateThisApp::AfterTapOnStars() {
    co_await platform::WaitSeconds(timeToValidateStars);
    // From here the rating is final; another star tap would stop this routine and begin the wait
    // anew.
    SetStarButtonsLive(false);
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens != nullptr) {
        tweens->Fade(subtitleLabel, 0.0f, {.duration = kPageFadeSeconds});
        if (platform::RectTransform* stars = starsGroup.Get())
            tweens->AnchorMove(starsGroup, {stars->AnchoredPosition().x, kStarsAnsweredY}, {.duration = kPageFadeSeconds});
    }
    co_await platform::WaitSeconds(2.0f);
    // Written before the second page appears, so closing the popup there still counts as answered
    // for this version.
    if (auto* device = GetWorld().Service<platform::DeviceService>())
        device->Preferences().SetString(kLastRateVersionKey, device->Info().Version());
    PostRateEvent("RateThisAppPopup_RateButton", {{"Rating", static_cast<std::int32_t>(rating_)}});
    ShowRateOrFeedbackButton();
}

void RateThisApp::ShowRateOrFeedbackButton() {
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens == nullptr) {
        ChangeLabelText();
        return;
    }
    // The last star goes first.
    const std::size_t n = starsImages.size();
    // With five stars the delays run from 0.25 s for the first down to 0.05 s for the last, and
    // each fade takes 0.2 s, so the row is gone after 0.45 s.
    for (std::size_t i = 0; i < n; ++i) {
        tweens->Fade(starsImages[i], 0.0f, {.duration = 0.2f, .delay = static_cast<float>(n - i) * 0.05f});
    }
    // The subtitle was already faded out in AfterTapOnStars; once the title is gone too,
    // ChangeLabelText can swap both texts unseen.
    tweens->Fade(titleLabel, 0.0f, {.duration = kPageFadeSeconds}).OnComplete(*this, &RateThisApp::ChangeLabelText);
}

void RateThisApp::ChangeLabelText() {
    auto* device = GetWorld().Service<platform::DeviceService>();
    const bool android = device != nullptr && device->Info().Platform() == platform::PlatformKind::Android;
    // Only a full five leads to the store page; 1 to 4 lead to feedback. page_ is set here, before
    // the button goes live, so the first possible tap finds its page.
    if (rating_ == 5) {
        SetLabel(subtitleLabel, android ? rateOnGooglePlaySubtitleText : rateOnAppStoreSubtitleText);
        SetLabel(titleLabel, rateOnStoreTitleText);
        SetLabel(buttonLabel, rateButtonText);
        page_ = Page::Store;
    } else {
        SetLabel(titleLabel, feedbackTitleText);
        SetLabel(subtitleLabel, feedbackSubtitleText);
        SetLabel(buttonLabel, feedbackButtonText);
        page_ = Page::Feedback;
    }
    platform::TweenService* tweens = platform::Tweens(GetWorld());
    if (tweens == nullptr) return;
    tweens->Fade(titleLabel, 1.0f, {.duration = kPageFadeSeconds});
    tweens->Fade(subtitleLabel, 1.0f, {.duration = kPageFadeSeconds, .delay = 0.1f});
    // The button takes taps only when its fade is complete, 0.6 s after the texts changed (0.2 s
    // delay plus 0.4 s fade).
    tweens->Fade(buttonGroup, 1.0f, {.duration = kPageFadeSeconds, .delay = 0.2f})
        .OnComplete(*this, &RateThisApp::OnButtonGroupShown);
}

void RateThisApp::OnButtonGroupShown() {
    SetButtonGroupLive(true);
}

void RateThisApp::OnActionButtonTap() {
    if (!isTapAllowed_) return;
    switch (page_) {
        case Page::Store:
            ShowParentalGateForStore();
            break;
        case Page::Feedback:
            ShowParentalGateForFeedback();
            break;
        // Holds while no answer has been given, and again after the store was offered, so a
        // further tap does nothing.
        case Page::Stars:
            break;
    }
}

void RateThisApp::ShowParentalGateForStore() {
    const platform::Ref<UIController> ui = UIController::instance();
    // Without a gate nothing opens, since the address is reached only from the gate's callback. If
    // the player closes the gate instead, page_ is unchanged and the button can be tapped again.
    if (ParentalGate* gate = ui ? ui->parentalGate.Get() : nullptr)
        gate->Show("RateApp_5_Stars", platform::Callback<>(*this, &RateThisApp::SendToStoreAfterParentalGate));
}

void RateThisApp::SendToStoreAfterParentalGate() {
    SetButtonGroupLive(true);
    page_ = Page::Stars;  // the store is offered once
    OpenWebAddress(*this, "RateThisApp", StoreAddress());
}

void RateThisApp::ShowParentalGateForFeedback() {
    const platform::Ref<UIController> ui = UIController::instance();
    if (ParentalGate* gate = ui ? ui->parentalGate.Get() : nullptr)
        gate->Show("RateApp_SendFeedback", platform::Callback<>(*this, &RateThisApp::SendFeedbackAfterParentalGate));
}

void RateThisApp::SendFeedbackAfterParentalGate() {
    SetButtonGroupLive(true);
    // Unlike on the store path, page_ stays as it is, so the help page can be offered again.
    OpenWebAddress(*this, "RateThisApp", FeedbackAddress());
}

std::string RateThisApp::StoreAddress() const {
    const platform::Ref<GameManager> manager = GameManager::instance();
    const AppDefinition* app = manager ? manager->appDefinition.Get() : nullptr;
    // Encoding keeps an id from changing the shape of the address: "a b" becomes "a%20b", while
    // letters, digits and dots pass unchanged. Without an app definition the address is the bare
    // prefix.
    const std::string id = app != nullptr ? PercentEncode(app->appID) : std::string();
    auto* device = GetWorld().Service<platform::DeviceService>();
    const bool android = device != nullptr && device->Info().Platform() == platform::PlatformKind::Android;
    return (android ? androidStorePrefix : iosStorePrefix) + id;
}

std::string RateThisApp::FeedbackAddress() const {
    const KestrovaKit::LanguageKit* kit = KestrovaKit::CurrentLanguageKit();
    const KestrovaKit::SupportedLanguage language =
        kit != nullptr ? kit->GetLanguage() : KestrovaKit::SupportedLanguage::English;
    const char* segment = language == KestrovaKit::SupportedLanguage::Spanish      ? "ayuda"
                          : language == KestrovaKit::SupportedLanguage::Portuguese ? "ajuda"
                                                                                   : "help";
    // makerWebAddress has to bring its own trailing slash, as none is added between: Spanish
    // appends ayuda/, Portuguese ajuda/, and any other language, or no language kit, help/.
    return makerWebAddress + segment + "/";
}

void RateThisApp::OnCloseButtonTap() {
    if (!isTapAllowed_) return;
    isTapAllowed_ = false;
    PostRateEvent("RateThisAppPopup_CloseButton");
    if (const platform::Ref<UIController> ui = UIController::instance()) PlayInterfaceClip(ui->closeWindowClip);
    Close(true);
}

}  // namespace Kestrova::Quennet
