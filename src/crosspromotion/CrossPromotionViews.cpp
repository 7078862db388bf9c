#include "crosspromotion/CrossPromotionViews.h"

#include "crosspromotion/BannerVideo.h"
#include "crosspromotion/CrossIntersitial.h"
#include "crosspromotion/CrossVideo.h"
#include "crosspromotion/NewCrossPromotionUtil.h"
#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "frame/UiBuild.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/services/VideoPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace NewCrossPromotion {

namespace {

using namespace UiBuild;

// A full-screen press area that draws nothing: it keeps touches off the screen below.
Object* Blocker(Object* parent, const std::string& name, Color dim) {
    Image* img = FullImage(parent, name, dim);
    return img->object();
}

Button* Clickable(Object* o, std::function<void()> fn) {
    auto* b = o->AddComponent<Button>();
    b->onClick.AddListener(std::move(fn));
    return b;
}

// The play button: a rounded pill in the promoted app's colour with a white triangle.
Image* PlayButton(Object* parent, Vec2 pos, std::function<void()> fn) {
    Image* pill = ImageAt(parent, "PlayButton", "", Hex("FF7A45"), {300, 96}, pos);
    pill->rounded = 48;
    ImageAt(pill->object(), "Icon", "art/icon_video.svg", Color::White(), {56, 56});
    Clickable(pill->object(), std::move(fn));
    return pill;
}

std::unique_ptr<VideoPlayer> MakePlayer(Runtime& rt) {
    auto* players = rt.services.Find<VideoPlayers>();
    if (!players) return nullptr;
    auto p = players->Make();
    p->SetLooping(true);
    return p;
}

} // namespace

CrossViews BuildCrossViews(Runtime& rt) {
    Object* root = CanvasRoot("CrossPromotionViews", kCrossViewsOrder);
    // Laid out for a phone's height: a tablet's shorter canvas matches height, as the screens do, so
    // the app's name and the play button stay on the screen.
    if (auto* scaler = root->GetComponent<CanvasScaler>())
        scaler->matchWidthOrHeight = GameUtil::GetScaleMatch(rt.device);
    CrossViews v;

    // The video sits under the picture: when both show, the picture is on top and closes first.
    Object* vroot = Object::Create("CrossVideo", root);
    vroot->rect().Stretch();
    auto* video = vroot->AddComponent<CrossVideo>();
    video->_group = vroot->AddComponent<CanvasGroup>();
    Blocker(vroot, "Dim", Color(0, 0, 0, 0.85f));
    Object* surface = Object::Create("CrossVideoSurface", vroot);
    surface->rect().SetFixed({0.5f, 0.5f}, {720, 405}, {0, 60});
    video->_rawImage = surface->AddComponent<RawImage>();
    // A portrait video stands in the middle of the landscape box instead of being squashed into it.
    video->_rawImage->preserveAspect = true;
    Clickable(surface, [r = Ref<CrossVideo>(video)] {
        if (r) r->OnPressedCrossVideo();
    });
    video->appNameText = TextAt(vroot, "AppName", "", 48, Color::White(), {640, 80}, {0, -250});
    video->_playButtonImage = PlayButton(vroot, {0, -380}, [r = Ref<CrossVideo>(video)] {
        if (r) r->OnPressedCrossVideo();
    });
    Image* vclose = ImageAt(vroot, "Close", NewCrossPromotionUtil::GetBtnCloseSprite(), Color::White(),
                            {72, 72}, {-60, -110}, {1, 1});
    Clickable(vclose->object(), [r = Ref<CrossVideo>(video)] {
        if (r) r->OnPressedCloseButton();
    });
    video->_closeImage = vclose;
    video->_videoPlayer = MakePlayer(rt);
    video->SetCanavsGroup(false);
    v.video = video;

    Object* iroot = Object::Create("CrossIntersitial", root);
    iroot->rect().Stretch();
    auto* inter = iroot->AddComponent<CrossIntersitial>();
    Blocker(iroot, "Dim", Color(0, 0, 0, 0.75f));
    Object* picture = Object::Create("CrossInterContent", iroot);
    picture->rect().SetFixed({0.5f, 0.5f}, {600, 900}, {0, 40});
    inter->_contentImage = picture->AddComponent<RawImage>();
    Clickable(picture, [r = Ref<CrossIntersitial>(inter)] {
        if (r) r->OnPressedInter();
    });
    inter->appNameText = TextAt(iroot, "AppName", "", 48, Color::White(), {640, 80}, {0, -470});
    Image* play = PlayButton(iroot, {0, -560}, [r = Ref<CrossIntersitial>(inter)] {
        if (r) r->OnPressedInter();
    });
    inter->playButtonImage = play;
    inter->_playButtonTrs = Ref<Object>(play->object());
    Image* iclose = ImageAt(iroot, "Close", NewCrossPromotionUtil::GetBtnCloseSprite(), Color::White(),
                            {72, 72}, {-60, -110}, {1, 1});
    Clickable(iclose->object(), [r = Ref<CrossIntersitial>(inter)] {
        if (r) r->OnPressedCloseButton();
    });
    inter->_closeImage = iclose;
    iroot->SetActive(false);
    v.inter = inter;
    return v;
}

BannerVideo* BuildBannerVideo(Runtime& rt, Object* parent) {
    Object* o = Object::Create("BannerVideo", parent);
    // Over the prize once it has been paid: the rest of the result view stays readable.
    o->rect().SetFixed({0.5f, 0.5f}, {600, 392}, {0, 150});
    auto* b = o->AddComponent<BannerVideo>();
    b->_group = o->AddComponent<CanvasGroup>();
    Image* card = FullImage(o, "Card", Color(0, 0, 0, 0.3f));
    card->rounded = 24;
    Object* surface = Object::Create("BannerVideoSurface", o);
    surface->rect().SetFixed({0.5f, 0.5f}, {560, 315}, {0, 18});
    b->_rawImage = surface->AddComponent<RawImage>();
    b->_rawImage->preserveAspect = true;
    Clickable(surface, [r = Ref<BannerVideo>(b)] {
        if (r) r->OnPressedBannerVideo();
    });
    b->appNameText = TextAt(o, "AppName", "", 30, Color::White(), {560, 40}, {0, -164});
    b->_videoPlayer = MakePlayer(rt);
    b->SetCanavsGroup(false);
    return b;
}

} // namespace NewCrossPromotion
