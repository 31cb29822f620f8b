/*
 * Wraps single operations on display objects so that callers need no checks of their own: a null
 * object, an absent interface or a tag without the wanted key ends the helper early. The two
 * lookups return shared pointers, empty when nothing is found, and their raw pointers can go
 * straight into the setters. The layout setters change the parameters first and request the layout
 * last, so that the pass sees the new values.
 */
#include "pokerlib/ui/loyalty/LoyaltyViewHelpers.h"

#include <vector>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib::loyaltyview {

TKtvString<char> Localized(const char* pszLabel, std::initializer_list<std::string> args)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    // Without an application object or a localizer the label itself becomes the text, so the view
    // shows its key instead of nothing.
    const TKtvString<char> strText = pLocalizer ? pLocalizer->GetText(pszLabel, true) : TKtvString<char>(pszLabel);
    // Holds borrowed pointers into the strings of args. They stay valid through the formatting
    // call because the list's strings outlive this function's body.
    std::vector<const char*> vecArgs;
    for (const std::string& strArg : args)
        vecArgs.push_back(strArg.c_str());
    return FormatStringWithTagArray(strText.c_str(), vecArgs.data(), vecArgs.size());
}

bool SetText(libzarn::IDisplayObject* pObject, const TKtvString<char>& strText)
{
    // The interface query yields an untyped pointer, so the cast is right only for the interface
    // id asked for here; the two must change together.
    auto* pText = pObject ? static_cast<libzarn::ITextField*>(
                                pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                          : nullptr;
    if (!pText)
        return false;
    pText->SetText(strText);
    return true;
}

bool IsTextField(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject && spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD);
}

std::shared_ptr<libzarn::IDisplayObject> ById(libzarn::IStage* pStage, const std::string& strId,
                                              libzarn::IDisplayObject* pAncestor)
{
    if (!pStage)
        return nullptr;
    // The ancestor narrows the search; without one the whole stage is searched, where the id alone
    // has to be distinctive enough.
    if (pAncestor)
        return pStage->GetDisplayObjectPtr(TKtvString<char>(strId.c_str()), pAncestor);
    return pStage->GetDisplayObjectPtr(strId);
}

std::shared_ptr<libzarn::IDisplayObject> ByPattern(libzarn::IDisplayObject* pContainer, const char* pszKey)
{
    if (!pContainer)
        return nullptr;
    const CKtvVariant* pPatterns = dbread::Find(pContainer->GetTag(), "childrenPatterns");
    const CKtvVariant* pPattern = pPatterns ? dbread::Find(*pPatterns, pszKey) : nullptr;
    // Only a string can be an index path; a value of another type counts as no pattern.
    if (!pPattern || pPattern->GetType() != CKtvVariant::Type::STRING)
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIndexPattern(pContainer, dbread::String(pPattern));
}

void SetRelativeLeftMargin(libzarn::IDisplayObject* pObject, float fFraction)
{
    libzarn::CLayoutParams* pParams = pObject ? pObject->GetLayoutParams() : nullptr;
    if (!pParams)
        return;
    // Edits the object's own parameters in place, which is why the changed flag is raised by hand.
    // A fraction of 0.25 puts the left margin at a quarter of the parent.
    pParams->m_nMarginModeLeft = libzarn::CLayoutParams::MARGIN_PERCENT_OF_PARENT;
    pParams->m_fMarginValueLeft = fFraction;
    pParams->m_bRelativeMarginsChanged = true;
    pObject->RequestLayout();
}

void SetWidthRatio(libzarn::IDisplayObject* pObject, float fRatio)
{
    libzarn::CLayoutParams* pParams = pObject ? pObject->GetLayoutParams() : nullptr;
    if (!pParams)
        return;
    // Works on a copy and hands it back through SetLayoutParams, so the object receives mode and
    // fraction together. A ratio of 0.5 asks for half of the parent's width.
    libzarn::CLayoutParams params(*pParams);
    params.m_nWidth = libzarn::CLayoutParams::FRACTION_OF_PARENT;
    params.m_fWidthFraction = fRatio;
    pObject->SetLayoutParams(params);
    pObject->RequestLayout();
}

} // namespace ktvpokerlib::loyaltyview
