// The tier button: parts found below the button object by the "childrenPatterns" index paths of its definition.

#include "pokerlib/game/promo/ui/CKtvPromoGameTierButtonCtrl.h"

#include <string>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

// Binds one button object and its parts per stage and drives them. Create and AssignObjects select
// the stage's record, take the given button or find it by its stored id, and let ResolveParts look
// up the children that the definition names. The other methods work on the current record and skip
// a part that was not found. Count, enabled and current states live outside the records, so that
// OnOrientationChanged can apply them again to the objects of another stage.
std::shared_ptr<libzarn::IDisplayObject> ChildByPattern(libzarn::IDisplayObject* pRoot, const CKtvVariant* pPatterns,
                                                        const char* pszKey)
{
    // A missing key or a pattern of another type gives null, which callers treat as a part this
    // button does not have.
    const CKtvVariant* pPattern = pPatterns ? pPatterns->GetFromMap(pszKey) : nullptr;
    if (!pRoot || !pPattern || pPattern->GetType() != CKtvVariant::Type::STRING)
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIndexPattern(pRoot, pPattern->AsString());
}

} // namespace

bool CKtvPromoGameTierButtonCtrl::Create(const std::shared_ptr<libzarn::IDisplayObject>& button, CKtvObject*)
{
    if (!button || m_pStage)
        return false;
    libzarn::IStage* pStage = button->GetStage();
    const char* pszId = button->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    m_pStage = pStage;
    // The id is kept because AssignObjects finds the same button on another stage by it.
    m_strButtonName = pszId;
    // The flag follows the object as the layout made it, so that hiding a shown button is never refused.
    m_bVisible = button->GetVisible();
    // The object given is the one bound: ids repeat between selectors of different layouts.
    CKtvStageLock lock(pStage);
    // Must be set before AssignObjects, which searches by id only when spButton is still empty.
    m_records.Select(pStage).spButton = button;
    AssignObjects(pStage);
    return true;
}

bool CKtvPromoGameTierButtonCtrl::GetVisible() const
{
    return m_bVisible;
}

bool CKtvPromoGameTierButtonCtrl::Show(bool bShow)
{
    SObjects* pRecord = m_records.Current();
    if (!m_pStage || !pRecord || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow)
        AssignObjects(m_pStage);
    if (pRecord->spButton)
        pRecord->spButton->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

void CKtvPromoGameTierButtonCtrl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    SObjects* pRecord = m_records.Current();
    if (!m_bVisible || !pRecord)
        return;
    if (pRecord->pAnimation) {
        pRecord->pAnimation->Play(false);
        pRecord->pAnimation->ShowFrame(0);
    }
    // Hidden directly and not through Show, so that m_bVisible stays true and OnOrientationChanged
    // knows that the button has to come back.
    if (pRecord->spButton)
        pRecord->spButton->SetVisible(false);
}

void CKtvPromoGameTierButtonCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    CKtvStageLock lock(pStage);
    // Has to come first: it selects the new stage's record, and the three calls below write their
    // stored values into the objects of that record.
    AssignObjects(pStage);
    EnableButton(m_bEnabled);
    UpdateAvailableCount(m_nAvailableCount);
    SetButtonAsCurrent(m_bCurrent);
    if (SObjects* pRecord = m_records.Current(); pRecord && pRecord->spButton)
        pRecord->spButton->SetVisible(true);
}

void CKtvPromoGameTierButtonCtrl::SetTierButtonObjectDefinitionData(CKtvVariant* pDefinition)
{
    // Nothing is resolved here; the next AssignObjects uses the pointer. A record whose parts are
    // already resolved is not searched again for a new definition.
    m_pButtonDefinition = pDefinition;
}

void CKtvPromoGameTierButtonCtrl::UpdateAvailableCount(int nCount)
{
    SObjects* pRecord = m_records.Current();
    if (!pRecord || !pRecord->pTokensCount)
        return;
    m_nAvailableCount = nCount;
    pRecord->pTokensCount->SetText(TKtvString<char>(std::to_string(nCount)));
}

void CKtvPromoGameTierButtonCtrl::Animate()
{
    SObjects* pRecord = m_records.Current();
    if (!pRecord || !pRecord->pAnimation)
        return;
    // The rewind makes a repeated call start over instead of going on from the frame the animation
    // had reached.
    pRecord->pAnimation->ShowFrame(0);
    pRecord->pAnimation->Play(true);
}

void CKtvPromoGameTierButtonCtrl::EnableButton(bool bEnable)
{
    SObjects* pRecord = m_records.Current();
    if (!pRecord)
        return;
    // Stored before the test for the touchable part, so that the state survives on a stage without
    // one and reaches the next stage that has it.
    m_bEnabled = bEnable;
    if (!pRecord->spTouchable)
        return;
    pRecord->spTouchable->SetEnabled(bEnable);
    pRecord->spTouchable->SetAlpha(bEnable ? 1.0f : m_fAlphaDisabled);
}

void CKtvPromoGameTierButtonCtrl::SetButtonAsCurrent(bool bCurrent)
{
    SObjects* pRecord = m_records.Current();
    if (!pRecord || !pRecord->spCurrentIndicator)
        return;
    pRecord->spCurrentIndicator->SetVisible(bCurrent);
    m_bCurrent = bCurrent;
}

libzarn::IDisplayObject* CKtvPromoGameTierButtonCtrl::GetTouchableObject()
{
    SObjects* pRecord = m_records.Current();
    return pRecord ? pRecord->spTouchable.get() : nullptr;
}

void CKtvPromoGameTierButtonCtrl::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    SObjects& record = m_records.Select(pStage);
    if (!record.spButton)
        record.spButton = pStage->GetDisplayObjectPtr(std::string(m_strButtonName));
    // Parts are looked up once per record. ResolveParts leaves the flag false while there is no
    // definition map, so a later call tries again.
    if (record.spButton && !record.bPartsResolved)
        ResolveParts(record);
}

void CKtvPromoGameTierButtonCtrl::ResolveParts(SObjects& objects)
{
    if (!m_pButtonDefinition || m_pButtonDefinition->GetType() != CKtvVariant::Type::MAP)
        return;
    // Set even if some patterns find nothing, so that absent parts are not searched for on each
    // call.
    objects.bPartsResolved = true;
    const CKtvVariant* pPatterns = m_pButtonDefinition->GetFromMap("childrenPatterns");
    if (pPatterns && pPatterns->GetType() != CKtvVariant::Type::MAP)
        pPatterns = nullptr;
    libzarn::IDisplayObject* pRoot = objects.spButton.get();
    objects.spAnimationObject = ChildByPattern(pRoot, pPatterns, "buttonAnimation");
    // The raw interface pointer belongs to the object held by the shared pointer beside it, so the
    // two must be replaced together.
    objects.pAnimation = objects.spAnimationObject ? static_cast<libzarn::IAnimation*>(
                                                         objects.spAnimationObject->QueryInterface(
                                                             libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                                                   : nullptr;
    objects.spCurrentIndicator = ChildByPattern(pRoot, pPatterns, "currentIndicator");
    objects.spTokensCountObject = ChildByPattern(pRoot, pPatterns, "textTokensCount");
    objects.pTokensCount = objects.spTokensCountObject
                               ? static_cast<libzarn::ITextField*>(objects.spTokensCountObject->QueryInterface(
                                     libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                               : nullptr;
    // An object that is not a text field is let go, as nothing here could write the count into it.
    if (!objects.pTokensCount)
        objects.spTokensCountObject.reset();
    objects.spTouchable = ChildByPattern(pRoot, pPatterns, "touchableObject");
    const CKtvVariant* pAlpha = m_pButtonDefinition->GetFromMap("alpha_disabled");
    // Without a number the earlier value stays, at first 0.5.
    if (dbread::IsNumber(pAlpha))
        m_fAlphaDisabled = static_cast<float>(dbread::Double(pAlpha));
}

} // namespace ktvpokerlib
