// The binding of a display object to its animation, tween, image and text interfaces.
#include "pokerlib/game/promo/CTweenAnimatedHelperObject.h"

#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/ITweenAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"

namespace ktvpokerlib {

// Rebinds the helper to another display object by dropping the old interface pointers and then
// querying the new object for its own. The pointers do not own what they point to, so the object
// and its child must be kept alive elsewhere while the helper is in use.
CTweenAnimatedHelperObject& CTweenAnimatedHelperObject::operator=(libzarn::IDisplayObject* pDisplayObject)
{
    pObject = pDisplayObject;
    pAnimation = nullptr;
    pTween = nullptr;
    pImage = nullptr;
    pText = nullptr;
    // The resets above come before this exit, so binding null leaves no pointer to the previous
    // object.
    if (!pObject)
        return *this;
    pAnimation = static_cast<libzarn::IAnimation*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
    pTween = static_cast<libzarn::ITweenAnimation*>(
        pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TWEEN_ANIMATION));
    if (pTween && pObject->GetChildrenCount() == 1) {
        const std::shared_ptr<libzarn::IDisplayObject> spChild = pObject->GetChildAt(0);
        // The casts test the child's real type, so a child of another kind leaves both null.
        pImage = dynamic_cast<libzarn::CImage*>(spChild.get());
        pText = dynamic_cast<libzarn::CTextField*>(spChild.get());
    }
    return *this;
}

} // namespace ktvpokerlib
