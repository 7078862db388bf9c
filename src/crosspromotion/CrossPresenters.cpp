// The presenters' behaviour; their layouts are built in CrossPromotionTemplates.cpp.
#include "crosspromotion/BannerVideo.h"
#include "crosspromotion/CrossIntersitial.h"
#include "crosspromotion/CrossPromoText.h"
#include "crosspromotion/CrossPromotionViews.h"
#include "crosspromotion/CrossVideo.h"
#include "crosspromotion/NewCrossPromotionUtil.h"
#include "platform/anim/TweenManager.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayerStack.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace NewCrossPromotion {

namespace {

// Makes a shown view an entry of the back-key stack (drawn where it is); the back key closes it.
template <class View> void HearBackKey(View& view, int order) {
    LayerOptions back;
    back.sortOrder = order;
    // The Ref is tested when the key is pressed, so a view gone by then is not called and the
    // handler returns false.
    back.onBack = [v = Ref<View>(&view)] {
        if (v) v->OnPressedCloseButton();
        return bool(v);
    };
    view.runtime().layers->PushInPlace(view.object(), std::move(back));
}

// The store page for this device: the iOS link on an iPhone, the Android one everywhere else.
void OpenStore(Runtime& rt, const CrossString& andLink, const CrossString& iosLink) {
    const CrossString& link = rt.device.platform == DevicePlatform::IPhone ? iosLink : andLink;
    if (link) rt.device.OpenURL(*link);
}

void ColourPlayButton(Image* button, const CrossString& code) {
    if (!button || !code) return;
    // A code that cannot be read as a colour leaves the button's present colour.
    if (auto c = ReadPlayColor(*code)) button->color = *c;
}

// 1 → 0.95 → 1 … for as long as the button is shown.
void Pulse(Runtime& rt, Object* button) {
    if (!button) return;
    // A killed pulse leaves the button at whatever scale it had reached. Without the reset, a
    // restart at 0.97 would swing between 0.97 and 0.95 instead of 1 and 0.95.
    rt.tweens->Kill(button);
    button->rect().localScale = {1, 1, 1};
    // Each leg takes 0.4 s, so a full beat is 0.8 s. The loop count of -1 never runs out, which is
    // why the close handlers kill the tween.
    rt.tweens->Scale(button, 0.95f, 0.4f).SetEase("InOutSine").SetLoops(-1, LoopType::Yoyo);
}

} // namespace

void CrossIntersitial::BindResources(std::shared_ptr<InterModel> model, bool showImmediately) {
    // Leaves an earlier complete binding in place and shows nothing, even when showImmediately is
    // set.
    if (!model || !model->IsDownDone()) return;
    _interModel = std::move(model);
    if (Image* close = _closeImage.get()) {
        close->sprite = NewCrossPromotionUtil::GetBtnCloseSprite();
        close->SetNativeSize();
    }
    if (RawImage* content = _contentImage.get()) {
        content->SetPicture(_interModel->content);
        content->rect().sizeDelta = content->NativeSize();
    }
    if (Text* name = appNameText.get()) name->text = *_interModel->appName;
    ColourPlayButton(playButtonImage.get(), _interModel->playColorCode);
    if (showImmediately) ShowIntersitial();
}

void CrossIntersitial::ShowIntersitial() {
    if (!IsCanShow()) return;
    // Only a hidden picture gets a back-key entry, so showing it twice does not push a second one.
    // The test has to come before SetActive, which changes its answer.
    if (!object()->activeSelf()) HearBackKey(*this, kCrossPictureBackOrder);
    object()->SetActive(true);
    Pulse(runtime(), _playButtonTrs.get());
}

void CrossIntersitial::OnPressedInter() {
    if (IsCanShow()) OpenStore(runtime(), _interModel->andLink, _interModel->iosLink);
}

// The model stays bound, so ShowIntersitial can bring the same picture back.
void CrossIntersitial::OnPressedCloseButton() {
    if (Object* b = _playButtonTrs.get()) runtime().tweens->Kill(b);
    object()->SetActive(false);
    runtime().layers->PopInPlace(object());
}

// Hides the view before the video changes. A missing path or name leaves the player or the caption
// as it was.
void VideoPresenter::BindVideo(const CrossString& videoPath, const CrossString& appName) {
    SetCanavsGroup(false);
    if (_videoPlayer && videoPath) _videoPlayer->Prepare(*videoPath);
    if (Text* name = appNameText.get(); name && appName) name->text = *appName;
}

// Without wait, this shows the video only if it is ready at this moment and otherwise gives up.
// With wait, it polls every _waitForSeconds until the video is prepared or has failed.
Routine VideoPresenter::ShowWhenPrepared(bool wait) {
    if (!wait) {
        if (_videoPlayer && _videoPlayer->prepared()) Show();
        co_return;
    }
    // Leaving this loop normally means there is a prepared player, which Show relies on when it
    // calls Play without a null test.
    while (!_videoPlayer || !_videoPlayer->prepared()) {
        // A video that can never play is told once, not every wait for ever.
        if (!_videoPlayer || _videoPlayer->failed()) {
            Log::Warn("The promoted video cannot play: it stays hidden");
            co_return;
        }
        Log::Info("IS PREARED: False");
        co_await WaitForSeconds{_waitForSeconds};
    }
    Show();
}

void VideoPresenter::Show() {
    SetCanavsGroup(true);
    if (RawImage* raw = _rawImage.get())
        raw->SetTextureSource([self = Ref<VideoPresenter>(this)]() -> Texture* {
            return self && self->_videoPlayer ? self->_videoPlayer->texture() : nullptr;
        });
    _videoPlayer->Play();
}

// Visibility is the group's alpha together with its input flags, so a hidden view takes no
// touches. The object's own activity is not changed.
void VideoPresenter::SetCanavsGroup(bool isActive) {
    if (CanvasGroup* g = _group.get()) {
        g->alpha = isActive ? 1.f : 0.f;
        g->interactable = isActive;
        g->blocksRaycasts = isActive;
    }
}

void CrossVideo::BindResources(std::shared_ptr<VideoModel> model, bool videoShowNow) {
    // Binding hides the view without going through the close button, so its back-key entry has to
    // be removed here.
    runtime().layers->PopInPlace(object()); // hidden by the binding
    _model = std::move(model);
    BindVideo(_model ? _model->videoPath : CrossString{}, _model ? _model->appName : CrossString{});
    if (Image* close = _closeImage.get()) close->sprite = NewCrossPromotionUtil::GetBtnCloseSprite();
    if (_model) ColourPlayButton(_playButtonImage.get(), _model->playColorCode);
    if (videoShowNow) StartRoutine(PlayVideo(true));
}

Routine CrossVideo::PlayVideo(bool isShowNow) {
    if (!IsCanShow()) co_return;
    // The entry is removed along with the hiding because Show pushes a new one whenever the view
    // is hidden; otherwise a replay would leave two.
    runtime().layers->PopInPlace(object());
    SetCanavsGroup(false);
    co_await StartRoutine(ShowWhenPrepared(isShowNow));
}

void CrossVideo::Show() {
    // Asked before the base Show, which raises the alpha to 1 and would make IsActive true,
    // leaving the view without a back-key entry.
    if (!IsActive()) HearBackKey(*this, kCrossViewsOrder);
    VideoPresenter::Show();
    if (Image* b = _playButtonImage.get()) Pulse(runtime(), b->object());
}

// Read from the alpha that SetCanavsGroup sets, so a view without a group counts as inactive.
bool CrossVideo::IsActive() const { return _group && _group->alpha > 0; }

void CrossVideo::OnPressedCrossVideo() {
    if (!IsCanShow()) return;
    Log::Info("_model.andLink: " + *_model->andLink);
    OpenStore(runtime(), _model->andLink, _model->iosLink);
}

// Undoes what Show set up: the pulse, the playback, the visibility and the back-key entry. The
// model stays bound.
void CrossVideo::OnPressedCloseButton() {
    if (Image* b = _playButtonImage.get()) runtime().tweens->Kill(b->object());
    if (_videoPlayer) _videoPlayer->Pause();
    SetCanavsGroup(false);
    runtime().layers->PopInPlace(object());
}

// With videoShowNow false the video is prepared but stays hidden until PlayVideo is called. A null
// model only hides the view, since PlayVideo then stops at IsCanShow.
void BannerVideo::BindResources(std::shared_ptr<BannerVideoModel> model, bool videoShowNow) {
    _model = std::move(model);
    BindVideo(_model ? _model->videoPath : CrossString{}, _model ? _model->appName : CrossString{});
    if (videoShowNow) StartRoutine(PlayVideo(true));
}

Routine BannerVideo::PlayVideo(bool isShowNow) {
    // Hides before the model is tested, so a call with an incomplete model still takes down a
    // video that was showing.
    SetCanavsGroup(false);
    if (!IsCanShow()) co_return;
    co_await StartRoutine(ShowWhenPrepared(isShowNow));
}

void BannerVideo::OnPressedBannerVideo() {
    // IsCanShow requires both links to be filled, so whichever one the device selects is there to
    // open.
    if (IsCanShow()) OpenStore(runtime(), _model->andLink, _model->iosLink);
}

void BannerVideo::HideAndPauseVideo() {
    SetCanavsGroup(false);
    if (_videoPlayer) _videoPlayer->Pause();
}

} // namespace NewCrossPromotion
