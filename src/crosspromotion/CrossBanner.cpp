/*
 * Binds a promoted app's pictures to a banner, slides it into view and keeps its icon hopping.
 * SetPrePosition has to run once before ShowBanner moves the banner, since its first call records
 * the laid-out place that later calls restore.
 */
#include "crosspromotion/CrossBanner.h"

#include "platform/anim/TweenManager.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/RawImage.h"

namespace NewCrossPromotion {

void CrossBanner::BindResources(std::shared_ptr<BannerModel> model) {
    _model = std::move(model);
    // A null model unbinds the banner, after which ShowBanner and presses do nothing, but the
    // pictures already set stay.
    if (!_model) return;
    for (auto [image, picture] :
         {std::pair{_bannerBg.get(), _model->bannerBg}, {_appIcon.get(), _model->appIcon}}) {
        if (!image) continue;
        image->SetPicture(picture);
        image->rect().sizeDelta = image->NativeSize();
    }
}

void CrossBanner::SetPrePosition() {
    object()->SetActive(true);
    if (!_rectKnown) {
        _rectKnown = true;
        _oriAnchoredPos = rect().anchoredPosition;
    }
    rect().anchoredPosition = _oriAnchoredPos;
    if (RawImage* icon = _appIcon.get()) icon->rect().anchoredPosition = {92, 0};
}

Routine CrossBanner::ShowBanner() {
    if (!_model) co_return;
    rect().anchoredPosition.x = -960;
    Tween slide = runtime().tweens->AnchorPosX(object(), 0, 0.4f);
    WaitUntil slid = slide.WaitForCompletion();
    co_await slid;
    // Ends the loop of an earlier showing, so that two loops never move the same icon.
    StopRoutine(_iconAni);
    _iconAni = StartRoutine(PlayAppIconAni());
    co_await NextFrame{};
}

Routine CrossBanner::PlayAppIconAni() {
    for (;;) {
        RawImage* icon = _appIcon.get();
        if (!icon) co_return;
        // Looked at once per round, so a banner disabled in mid-hop still finishes that hop and
        // the rest before the icon is set down and the loop ends.
        if (!enabled()) {
            icon->rect().anchoredPosition.y = 0;
            co_return;
        }
        Tween up = runtime().tweens->LocalMoveY(icon->object(), 110, 0.3f);
        WaitUntil wentUp = up.WaitForCompletion();
        co_await wentUp;
        Tween down = runtime().tweens->LocalMoveY(icon->object(), 0, 0.7f).SetEase("OutBounce");
        WaitUntil cameDown = down.WaitForCompletion();
        co_await cameDown;
        co_await WaitForSeconds{5};
    }
}

void CrossBanner::OnPressedCrossBanner() {
    // Also guards the dereference below, as it is false without a model.
    if (!IsCanShow()) return;
    Runtime& rt = runtime();
    const CrossString& link =
        rt.device.platform == DevicePlatform::IPhone ? _model->iosLink : _model->andLink;
    if (link) rt.device.OpenURL(*link);
}

} // namespace NewCrossPromotion
