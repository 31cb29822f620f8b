/*
 * Puts the scene's animations into a rewound, running, stopped or saved state, aligns objects with
 * avatars and reads which objects are to be centred. Save and Apply are a pair: the first takes a
 * snapshot, the second restores it, and Start picks between Apply and a fresh Replay. The
 * functions keep no state of their own, so the caller holds the snapshots and the object and
 * animation pairs.
 */
#include "pokerlib/table/variants/vortan20/BigAllInSceneTools.h"

#include "framework/base/TRect.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"

namespace ktvpokerlib::bigallin {

libzarn::IAnimation* AnimationOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IAnimation*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                   : nullptr;
}

void Rewind(libzarn::IAnimation* pAnimation, bool bGlowLayer)
{
    if (!pAnimation)
        return;
    pAnimation->ShowFrame(0);
    if (!bGlowLayer)
        return;
    pAnimation->SetRepeat(0);
    pAnimation->StopAtFrame(-1);
}

void Replay(const Animated& animated)
{
    // An animation that is set must come with its object, which is used below without a check of
    // its own.
    if (!animated.animation)
        return;
    // A frame is shown only while stopped.
    animated.animation->Play(false);
    animated.animation->ShowFrame(0);
    animated.animation->Play(true);
    animated.object->SetVisible(true);
}

void Stop(const Animated& animated)
{
    // Object and animation are handled apart, so an object without an animation is still hidden,
    // whereas Replay leaves such an object as it is.
    if (animated.animation) {
        if (animated.animation->IsPlaying())
            animated.animation->Play(false);
        animated.animation->ShowFrame(0);
    }
    if (animated.object)
        animated.object->SetVisible(false);
}

void Start(const Animated& animated, const SavedAnimation* pSaved)
{
    if (!animated.animation)
        return;
    if (pSaved) {
        Apply(animated, *pSaved);
        return;
    }
    Replay(animated);
}

SavedAnimation Save(const Animated& animated)
{
    // Whatever part is missing keeps the default value of the saved state.
    SavedAnimation saved;
    if (animated.object)
        saved.visible = animated.object->GetVisible();
    if (libzarn::IAnimation* pAnimation = animated.animation) {
        saved.playing = pAnimation->IsPlaying();
        saved.frame = pAnimation->GetCurrentFrame();
        saved.stopAtFrame = pAnimation->GetStopAtFrameValue();
        saved.repeat = pAnimation->GetRepeat();
    }
    return saved;
}

void Apply(const Animated& animated, const SavedAnimation& saved)
{
    if (!animated.animation)
        return;
    libzarn::IAnimation& animation = *animated.animation;
    // The animation is halted first so that the frame takes effect. Repeat and stop frame are set
    // before playing resumes, so the resumed run already obeys them.
    animation.Play(false);
    // A negative saved frame becomes 0: -1 shows frame 0, while 12 shows frame 12.
    animation.ShowFrame(saved.frame < 0 ? 0 : saved.frame);
    animation.SetRepeat(saved.repeat);
    animation.StopAtFrame(saved.stopAtFrame);
    if (saved.playing)
        animation.Play(true);
    animated.object->SetVisible(saved.visible);
}

void PlaceOver(libzarn::IDisplayObject& object, CKtvPokerAvatar* pAvatar, bool bMask)
{
    if (!pAvatar)
        return;
    object.SetScale(pAvatar->GetScaleX());
    libzarn::TRect<int> rcBounds;
    // The bounds are asked for in the coordinates of the object's parent, which is where its
    // position counts. With left 100 and right 181, half the width is 40 and x becomes 140.
    pAvatar->GetBounds(object.GetParent(), rcBounds);
    object.SetPos(rcBounds.left + (rcBounds.right - rcBounds.left) / 2,
                  rcBounds.top + (rcBounds.bottom - rcBounds.top) / 2);
    // An avatar without a picture leaves the earlier mask in place.
    if (bMask)
        if (const auto spTexture = pAvatar->GetTexture())
            object.SetMaskTexture(spTexture);
}

std::vector<std::pair<std::shared_ptr<libzarn::IDisplayObject>, libzarn::TPoint<int>>>
CentredObjects(libzarn::IDisplayObject& container, const CKtvVariant& block, int nOrientation)
{
    std::vector<std::pair<std::shared_ptr<libzarn::IDisplayObject>, libzarn::TPoint<int>>> vecCentred;
    const CKtvVariant* pPatterns = dbread::Find(block, "objectsPatternsCenterOnStageResize");
    // Orientation 2 reads the landscape list, and any other value reads the portrait one.
    const CKtvVariant* pList = pPatterns ? dbread::Find(*pPatterns, nOrientation == 2 ? "landscape" : "portrait") : nullptr;
    for (size_t i = 0; i < dbread::VectorSize(pList) && i < static_cast<size_t>(kMaxSeats); ++i) {
        const CKtvVariant* pItem = dbread::At(*pList, i);
        const TKtvString<char> strPattern = dbread::String(pItem ? dbread::At(*pItem, 0) : nullptr);
        auto spObject = libzarn::CDisplayObject::GetChildByIndexPattern(&container, strPattern);
        // Patterns that match no child are skipped, so the result can be shorter than the list and
        // its indexes need not agree with it.
        if (!spObject)
            continue;
        // An entry has the form [pattern, [x, y]]: a second element of [10, -5] gives the offset
        // (10, -5).
        const CKtvVariant* pOffset = pItem ? dbread::At(*pItem, 1) : nullptr;
        const libzarn::TPoint<int> offset(dbread::Int(pOffset ? dbread::At(*pOffset, 0) : nullptr),
                                          dbread::Int(pOffset ? dbread::At(*pOffset, 1) : nullptr));
        vecCentred.emplace_back(std::move(spObject), offset);
    }
    return vecCentred;
}

} // namespace ktvpokerlib::bigallin
