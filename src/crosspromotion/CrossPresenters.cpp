// The presenters' behaviour; their layouts are built in CrossPromotionTemplates.cpp.
#include "crosspromotion/BannerVideo.h"
#include "crosspromotion/CrossIntersitial.h"
#include "crosspromotion/CrossPromoText.h"
#include "crosspromotion/CrossVideo.h"
#include "crosspromotion/NewCrossPromotionUtil.h"
#include "platform/anim/TweenManager.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace NewCrossPromotion {

namespace {

// The store page for this device: the iOS link on an iPhone, the Android one everywhere else.
void OpenStore(Runtime& rt, const CrossString& andLink, const CrossString& iosLink) {
    const CrossString& link = rt.device.platform == DevicePlatform::IPhone ? iosLink : andLink;
    if (link) rt.device.OpenURL(*link);
}

void ColourPlayButton(Image* button, const CrossString& code) {
    if (!button || !code) return;
    if (auto c = ReadPlayColor(*code)) button->color = *c;
}

// 1 → 0.95 → 1 … for as long as the button is shown.
void Pulse(Runtime& rt, Object* button) {
    if (!button) return;
    rt.tweens->Kill(button);
    button->rect().localScale = {1, 1, 1};
    rt.tweens->Scale(button, 0.95f, 0.4f).SetEase("InOutSine").SetLoops(-1, LoopType::Yoyo);
}

void SetGroup(CanvasGroup* g, bool on) {
    if (!g) return;
    g->alpha = on ? 1.f : 0.f;
    g->interactable = on;
    g->blocksRaycasts = on;
}

// Lets the presenter's picture show its player's newest frame, and plays it.
template <class P> void PlayInto(P& presenter) {
    if (RawImage* raw = presenter._rawImage.get())
        raw->SetTextureSource([self = Ref<P>(&presenter)]() -> Texture* {
            return self && self->_videoPlayer ? self->_videoPlayer->texture() : nullptr;
        });
    presenter._videoPlayer->Play();
}

} // namespace

void CrossIntersitial::BindResources(std::shared_ptr<InterModel> model, bool showImmediately) {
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
    object()->SetActive(true);
    Pulse(runtime(), _playButtonTrs.get());
}

void CrossIntersitial::OnPressedInter() {
    if (IsCanShow()) OpenStore(runtime(), _interModel->andLink, _interModel->iosLink);
}

void CrossIntersitial::OnPressedCloseButton() {
    if (Object* b = _playButtonTrs.get()) runtime().tweens->Kill(b);
    object()->SetActive(false);
}

void CrossVideo::BindResources(std::shared_ptr<VideoModel> model, bool videoShowNow) {
    SetCanavsGroup(false);
    _model = std::move(model);
    if (_videoPlayer && _model && _model->videoPath) _videoPlayer->Prepare(*_model->videoPath);
    if (Image* close = _closeImage.get()) close->sprite = NewCrossPromotionUtil::GetBtnCloseSprite();
    if (Text* name = appNameText.get(); name && _model && _model->appName) name->text = *_model->appName;
    if (_model) ColourPlayButton(_playButtonImage.get(), _model->playColorCode);
    if (videoShowNow) StartRoutine(PlayVideo(true));
}

Routine CrossVideo::PlayVideo(bool isShowNow) {
    if (!IsCanShow()) co_return;
    SetCanavsGroup(false);
    if (!isShowNow) {
        if (_videoPlayer && _videoPlayer->prepared()) Show();
        co_return;
    }
    while (!_videoPlayer || !_videoPlayer->prepared()) {
        Log::Info("IS PREARED: False");
        co_await WaitForSeconds{_waitForSeconds};
    }
    Show();
}

void CrossVideo::Show() {
    SetCanavsGroup(true);
    PlayInto(*this);
    if (Image* b = _playButtonImage.get()) Pulse(runtime(), b->object());
}

bool CrossVideo::IsActive() const { return _group && _group->alpha > 0; }

void CrossVideo::OnPressedCrossVideo() {
    if (!IsCanShow()) return;
    Log::Info("_model.andLink: " + *_model->andLink);
    OpenStore(runtime(), _model->andLink, _model->iosLink);
}

void CrossVideo::OnPressedCloseButton() {
    if (Image* b = _playButtonImage.get()) runtime().tweens->Kill(b->object());
    if (_videoPlayer) _videoPlayer->Pause();
    SetCanavsGroup(false);
}

void CrossVideo::SetCanavsGroup(bool isActive) { SetGroup(_group.get(), isActive); }

void BannerVideo::BindResources(std::shared_ptr<BannerVideoModel> model, bool videoShowNow) {
    SetCanavsGroup(false);
    _model = std::move(model);
    if (_videoPlayer && _model && _model->videoPath) _videoPlayer->Prepare(*_model->videoPath);
    if (Text* name = appNameText.get(); name && _model && _model->appName) name->text = *_model->appName;
    if (videoShowNow) StartRoutine(PlayVideo(true));
}

Routine BannerVideo::PlayVideo(bool isShowNow) {
    SetCanavsGroup(false);
    if (!IsCanShow()) co_return;
    if (!isShowNow) {
        if (_videoPlayer && _videoPlayer->prepared()) Show();
        co_return;
    }
    while (!_videoPlayer || !_videoPlayer->prepared()) {
        Log::Info("IS PREARED: False");
        co_await WaitForSeconds{_waitForSeconds};
    }
    Show();
}

void BannerVideo::Show() {
    SetCanavsGroup(true);
    PlayInto(*this);
}

void BannerVideo::OnPressedBannerVideo() {
    if (IsCanShow()) OpenStore(runtime(), _model->andLink, _model->iosLink);
}

void BannerVideo::HideAndPauseVideo() {
    SetCanavsGroup(false);
    if (_videoPlayer) _videoPlayer->Pause();
}

void BannerVideo::SetCanavsGroup(bool isActive) { SetGroup(_group.get(), isActive); }

} // namespace NewCrossPromotion
