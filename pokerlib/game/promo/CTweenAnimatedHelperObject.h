#pragma once
// One display object bound to its animation interfaces, as the mini-games animate it: the object, its animation and
// tween-animation interfaces, and the image and the text field of its single child (each null when absent).

#include <memory>

namespace libzarn {
class CImage;
class CTextField;
class IAnimation;
class IDisplayObject;
class ITweenAnimation;
} // namespace libzarn

namespace ktvpokerlib {

struct CTweenAnimatedHelperObject {
    libzarn::IDisplayObject* pObject = nullptr;
    libzarn::IAnimation* pAnimation = nullptr;
    libzarn::ITweenAnimation* pTweenAnimation = nullptr;
    libzarn::CImage* pImage = nullptr;
    libzarn::CTextField* pTextField = nullptr;

    CTweenAnimatedHelperObject() = default;
    explicit CTweenAnimatedHelperObject(libzarn::IDisplayObject* pDisplayObject) { *this = pDisplayObject; }
    // Binds the object (null clears all five); the child is taken only for a tween animation with exactly one child.
    CTweenAnimatedHelperObject& operator=(libzarn::IDisplayObject* pDisplayObject);
    CTweenAnimatedHelperObject& operator=(const std::shared_ptr<libzarn::IDisplayObject>& spDisplayObject)
    {
        return *this = spDisplayObject.get();
    }
};

} // namespace ktvpokerlib
