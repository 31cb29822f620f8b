#pragma once
// Small null-safe operations on the draw's display objects: the animation and text interfaces looked up on use,
// so an object of the wrong kind is simply skipped.

#include <memory>

#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/ITweenAnimation.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"

namespace ktvpokerlib::zentrixdraw {

using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;

inline libzarn::IAnimation* Anim(const ObjectPtr& sp)
{
    return sp ? static_cast<libzarn::IAnimation*>(sp->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
              : nullptr;
}
inline libzarn::ITweenAnimation* Tween(const ObjectPtr& sp)
{
    return sp ? static_cast<libzarn::ITweenAnimation*>(
                    sp->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TWEEN_ANIMATION))
              : nullptr;
}
inline libzarn::ITextField* Text(const ObjectPtr& sp)
{
    return sp ? static_cast<libzarn::ITextField*>(sp->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
              : nullptr;
}
inline libzarn::IImage* Image(const ObjectPtr& sp)
{
    return sp ? static_cast<libzarn::IImage*>(sp->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE)) : nullptr;
}
inline void Visible(const ObjectPtr& sp, bool bVisible)
{
    if (sp)
        sp->SetVisible(bVisible);
}
// Stopped on frame 0.
inline void Rewind(libzarn::IAnimation& anim)
{
    if (anim.IsPlaying())
        anim.Play(false);
    anim.ShowFrame(0);
}
// From frame 0, playing; false when the object is no animation.
inline bool PlayFromStart(const ObjectPtr& sp)
{
    libzarn::IAnimation* pAnim = Anim(sp);
    if (!pAnim)
        return false;
    Rewind(*pAnim);
    pAnim->Play(true);
    return true;
}
// The same, with the start time on the animation's clock already at hand.
inline bool PlayFromStartAt(libzarn::IAnimation* pAnim, long long llStartMs)
{
    if (!pAnim)
        return false;
    Rewind(*pAnim);
    pAnim->StartAt(llStartMs);
    return true;
}
inline void StopAt(const ObjectPtr& sp, int nFrame)
{
    if (libzarn::IAnimation* pAnim = Anim(sp)) {
        pAnim->Play(false);
        pAnim->ShowFrame(nFrame);
    }
}
inline void StopAnim(const ObjectPtr& sp)
{
    if (libzarn::IAnimation* pAnim = Anim(sp))
        pAnim->Play(false);
}
// An empty id leaves the image's texture as it is.
inline void SetImageTexture(const ObjectPtr& spObject, const TKtvString<char>& strId)
{
    libzarn::IImage* pImage = Image(spObject);
    if (pImage && !strId.empty())
        pImage->SetTexture(std::string(strId.c_str()));
}
inline bool Is(const ObjectPtr& sp, const libzarn::IDisplayObject* pObject)
{
    return sp && pObject && sp.get() == pObject;
}

} // namespace ktvpokerlib::zentrixdraw
