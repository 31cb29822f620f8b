#pragma once
// Binds one display object to its animation interfaces and, for a tween animation with exactly one child, to that
// child as image and as text field; assigning null (or an object without those interfaces) clears what is absent.

#include "framework/displayobj/IDisplayObject.h"

namespace libzarn {
class CImage;
class CTextField;
class IAnimation;
class ITweenAnimation;
} // namespace libzarn

namespace ktvpokerlib {

struct CTweenAnimatedHelperObject {
    libzarn::IDisplayObject* pObject = nullptr;
    libzarn::IAnimation* pAnimation = nullptr;
    libzarn::ITweenAnimation* pTween = nullptr;
    libzarn::CImage* pImage = nullptr;
    libzarn::CTextField* pText = nullptr;

    CTweenAnimatedHelperObject& operator=(libzarn::IDisplayObject* pDisplayObject);
};

} // namespace ktvpokerlib
