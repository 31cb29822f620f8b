// Display-object steps of the sports predictor page and view.

#include "pokerlib/ui/promotions/sportspredictor/SportsPredictorViewObjects.h"

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

#include <string>

namespace ktvpokerlib::sportspredictor {

// The interface id and the type in the cast must be changed together, because static_cast checks
// nothing at run time. A null object gives null, so callers may pass the result of a failed
// lookup.
libzarn::ITextField* TextOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::ITextField*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

libzarn::IImage* ImageOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IImage*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                   : nullptr;
}

// The object is examined before it is moved out. If it is no text field, this reference to it is
// dropped when the call ends.
std::shared_ptr<libzarn::IDisplayObject> KeepText(std::shared_ptr<libzarn::IDisplayObject> spObject)
{
    return TextOf(spObject.get()) ? std::move(spObject) : nullptr;
}

std::shared_ptr<libzarn::IDisplayObject> KeepImage(std::shared_ptr<libzarn::IDisplayObject> spObject)
{
    return ImageOf(spObject.get()) ? std::move(spObject) : nullptr;
}

// Does nothing for a null object or one that is no text field, which lets callers fill optional
// parts of a layout without checks.
void SetText(const std::shared_ptr<libzarn::IDisplayObject>& spObject, const TKtvString<char>& strText)
{
    if (libzarn::ITextField* pText = TextOf(spObject.get()))
        pText->SetText(strText);
}

void SetShown(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bShown)
{
    if (spObject)
        spObject->SetVisible(bShown);
}

// A null object counts as hidden.
bool IsShown(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject && spObject->GetVisible();
}

// An empty identifier finds nothing and never reaches the stage. With pUnder the lookup is given
// that object as well, otherwise the stage alone.
std::shared_ptr<libzarn::IDisplayObject> FindOn(libzarn::IStage* pStage, const TKtvString<char>& strId,
                                                libzarn::IDisplayObject* pUnder)
{
    if (!pStage || strId.empty())
        return nullptr;
    return pUnder ? pStage->GetDisplayObjectPtr(strId, pUnder) : pStage->GetDisplayObjectPtr(std::string(strId.c_str()));
}

std::shared_ptr<libzarn::IDisplayObject> ChildAt(libzarn::IDisplayObject* pRoot, const CKtvVariant* pPath)
{
    if (!pRoot || !pPath || pPath->GetType() != CKtvVariant::Type::STRING)
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIndexPattern(pRoot, pPath->AsString());
}

// The order of the conditions matters: pDefinitions is checked before it is used, and the value's
// type before it is read as a map.
std::shared_ptr<libzarn::IDisplayObject> BuildFromDefinition(CKtvObject* pDefinitions, const TKtvString<char>& strName)
{
    CKtvVariant definition;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    if (!pDefinitions || !pCreator || !pDefinitions->GetParameter(strName, definition) ||
        definition.GetType() != CKtvVariant::Type::MAP || definition.AsMap().empty())
        return nullptr;
    return pCreator->CreateDisplayObjectFromDefWithChildren(definition);
}

// Returns string literals, which stay valid for the whole run and must not be freed.
const char* OrientationSuffix(int nOrientation)
{
    return nOrientation == 2 ? "Landscape" : "Portrait";
}

} // namespace ktvpokerlib::sportspredictor
