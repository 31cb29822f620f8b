// Binding a display object to its animation faces and its single child.

#include "pokerlib/ui/controls/CTweenAnimatedHelperObject.h"

#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/ITweenAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"

namespace ktvpokerlib {

// Rebinds the helper. Every pointer is cleared first, so nothing of the previous object remains
// when the new one is null or lacks a face.
CTweenAnimatedHelperObject& CTweenAnimatedHelperObject::operator=(libzarn::IDisplayObject* pObject)
{
    m_pObject = pObject;
    m_pAnimation = nullptr;
    m_pTweenAnimation = nullptr;
    m_pImage = nullptr;
    m_pTextField = nullptr;
    if (!pObject)
        return *this;
    m_pAnimation = static_cast<libzarn::IAnimation*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
    m_pTweenAnimation =
        static_cast<libzarn::ITweenAnimation*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TWEEN_ANIMATION));
    // The child is bound only when it is the sole one; with none or several, image and text stay
    // null.
    if (m_pTweenAnimation && pObject->GetChildrenCount() == 1) {
        const std::shared_ptr<libzarn::IDisplayObject> spChild = pObject->GetChildAt(0);
        // At most the matching cast gives a pointer. The shared pointer ends with this block, so
        // these raw pointers are valid only while something else keeps the child alive.
        m_pImage = dynamic_cast<libzarn::CImage*>(spChild.get());
        m_pTextField = dynamic_cast<libzarn::CTextField*>(spChild.get());
    }
    return *this;
}

} // namespace ktvpokerlib
