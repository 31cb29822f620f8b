#pragma once
// What a whole-client test reads of a stage's object, each under the stage's lock: whether it shows (it and every
// parent up to the stage visible) and its text field's text (empty for another kind or a missing object); and a
// click on an object once it is laid out.

#include <memory>
#include <string>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "client/tests/support/platform/CSandboxClientViewsRun.h"

namespace ktvclienttest {

inline bool ShownOnStage(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const std::shared_ptr<libzarn::IDisplayObject> spObject = pStage->GetDisplayObjectPtr(strId);
    bool bShown = spObject != nullptr;
    for (libzarn::IDisplayObject* pObject = spObject.get(); bShown && pObject; pObject = pObject->GetParent())
        bShown = pObject->GetVisible();
    pStage->Unlock();
    return bShown;
}

inline std::string TextOn(libzarn::IStage* pStage, const std::string& strId)
{
    pStage->Lock();
    const std::shared_ptr<libzarn::IDisplayObject> spObject = pStage->GetDisplayObjectPtr(strId);
    auto* pField = spObject ? static_cast<libzarn::ITextField*>(
                                  spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                            : nullptr;
    const std::string strText = pField ? std::string(pField->GetText()) : "";
    pStage->Unlock();
    return strText;
}

// A click in the middle of the object once its bounds stay the same over three frames (a popup just shown is laid
// out at a later frame); false when it is not on the stage.
inline bool ClickSettled(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage, const std::string& strId)
{
    if (CSandboxClientViewsRun::IsEmpty(
            CSandboxClientViewsRun::SettledBounds(pNative, pStage, CSandboxClientViewsRun::ById(strId))))
        return false;
    return CSandboxClientViewsRun::ClickOn(pNative, pStage, CSandboxClientViewsRun::ById(strId));
}

} // namespace ktvclienttest
