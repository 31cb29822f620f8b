#pragma once
// One display object bound to its animation faces and, for a tween animation with a single child, to that child
// as image and as text field; animated controls keep one per object they drive. Plain data, not owning.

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
    libzarn::IDisplayObject* m_pObject = nullptr;
    libzarn::IAnimation* m_pAnimation = nullptr;
    libzarn::ITweenAnimation* m_pTweenAnimation = nullptr;
    libzarn::CImage* m_pImage = nullptr;
    libzarn::CTextField* m_pTextField = nullptr;

    // Null clears every field.
    CTweenAnimatedHelperObject& operator=(libzarn::IDisplayObject* pObject);
    CTweenAnimatedHelperObject& operator=(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
    {
        return *this = spObject.get();
    }
};

} // namespace ktvpokerlib
