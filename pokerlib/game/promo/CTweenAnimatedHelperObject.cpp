// A display object bound to its animation interfaces and the image or text of its single child.

#include "pokerlib/game/promo/CTweenAnimatedHelperObject.h"

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"

namespace ktvpokerlib {

CTweenAnimatedHelperObject& CTweenAnimatedHelperObject::operator=(libzarn::IDisplayObject* pDisplayObject)
{
    pObject = pDisplayObject;
    pAnimation = nullptr;
    pTweenAnimation = nullptr;
    pImage = nullptr;
    pTextField = nullptr;
    if (!pObject)
        return *this;
    pAnimation = static_cast<libzarn::IAnimation*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
    pTweenAnimation =
        static_cast<libzarn::ITweenAnimation*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TWEEN_ANIMATION));
    if (pTweenAnimation && pObject->GetChildrenCount() == 1) {
        libzarn::IDisplayObject* pChild = pObject->GetChildAt(0).get();
        pImage = dynamic_cast<libzarn::CImage*>(pChild);
        pTextField = dynamic_cast<libzarn::CTextField*>(pChild);
    }
    return *this;
}

} // namespace ktvpokerlib
