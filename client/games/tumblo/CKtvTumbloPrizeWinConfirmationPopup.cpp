// The prize-won popup: its objects found by the popup id's suffixes on each stage, the prize's lines set on show.

#include "client/games/tumblo/CKtvTumbloPrizeWinConfirmationPopup.h"

#include <string>

#include "client/games/tumblo/TumbloGameMessageIds.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvVariant.h"

namespace ketra_tumblo {

namespace {

// A text field's object, null when it is missing or of another kind.
std::shared_ptr<libzarn::IDisplayObject> TextObject(libzarn::IStage* pStage, const std::string& strId)
{
    // An object that exists but does not answer the text-field query is dropped here, so each
    // field stored by AssignObjects is either null or usable as a text field. SetLine casts on the
    // strength of that.
    std::shared_ptr<libzarn::IDisplayObject> spObject = pStage->GetDisplayObjectPtr(strId);
    if (spObject && !spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
        spObject.reset();
    return spObject;
}

void SetVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

// Text and visibility change together, so the layout not in use is both emptied and hidden. A
// missing field is skipped.
void SetLine(const std::shared_ptr<libzarn::IDisplayObject>& spField, const TKtvString<char>& strText, bool bVisible)
{
    if (!spField)
        return;
    // The cast relies on TextObject having passed this field; any other object could yield null
    // here and the call would go through it.
    static_cast<libzarn::ITextField*>(spField->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
        ->SetText(strText);
    spField->SetVisible(bVisible);
}

} // namespace

bool CKtvTumbloPrizeWinConfirmationPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    // A set m_pStage marks a popup that is already created, so a second call fails. The stage and
    // id are checked before any member is written, which lets a failed call be repeated.
    if (!container || m_pStage)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    m_strId = pszId;
    m_pStage = pStage;
    ktvpokerlib::CKtvStageLock lock(pStage);
    // The container handed in becomes this stage's root, so AssignObjects does not look it up by
    // id.
    m_records.Select(pStage).spRoot = container;
    AssignObjects(pStage);
    return true;
}

// Fills just the members that are still null, so repeated calls keep what was found and try again
// for what was not. Names are the popup's id plus a suffix: with the id "tumbloPrizeWinPopup" the
// close button is "tumbloPrizeWinPopupButtonClose". Without a root nothing else is looked up.
void CKtvTumbloPrizeWinConfirmationPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    SObjects& record = m_records.Select(pStage);
    const std::string strId(m_strId);
    if (!record.spRoot)
        record.spRoot = pStage->GetDisplayObjectPtr(strId);
    if (!record.spRoot)
        return;
    if (!record.spCloseButton)
        record.spCloseButton = pStage->GetDisplayObjectPtr(strId + "ButtonClose");
    if (!record.spTopPrizeImage)
        record.spTopPrizeImage = pStage->GetDisplayObjectPtr(strId + "TopPrizeImage");
    if (!record.spTopPrizeDelimiter)
        record.spTopPrizeDelimiter = pStage->GetDisplayObjectPtr(strId + "TopPrizeAuxDelimiter");
    if (!record.spNormalPrizeDelimiter)
        record.spNormalPrizeDelimiter = pStage->GetDisplayObjectPtr(strId + "NormalPrizeAuxDelimiter");
    if (!record.spSingleValue)
        record.spSingleValue = TextObject(pStage, strId + "TextTicketSingleValue");
    if (!record.spMainPrize)
        record.spMainPrize = TextObject(pStage, strId + "TextTicketMainPrize");
    if (!record.spSecondRow)
        record.spSecondRow = TextObject(pStage, strId + "TextTicketPrizeSecondRow");
}

int CKtvTumbloPrizeWinConfirmationPopup::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    const SObjects* pRecord = m_records.Current();
    // The test for a null target matters: a record without a close button holds null, and a null
    // target would otherwise match it.
    if (!m_bVisible || nId != libzarn::ZRM_LCLICK_END || !pTarget || !pRecord ||
        pRecord->spCloseButton.get() != pTarget)
        return MESSAGE_PASSED_ON;
    Show(false);
    return MESSAGE_CONSUMED;
}

void CKtvTumbloPrizeWinConfirmationPopup::ShowPrizeData(const TKtvString<char>& strMainName,
                                                        const TKtvString<char>& strRestName, bool bTopPrize)
{
    if (!m_pStage || !m_records.Current() || m_bVisible)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    // The stage may have changed while the popup was hidden, and OnOrientationChanged assigns
    // nothing then, so the objects are brought up to date here.
    AssignObjects(m_pStage);
    m_strMainName = strMainName;
    m_strRestName = strRestName;
    m_bTopPrize = bTopPrize;
    // The lines are filled before the root appears, so the previous prize is not shown.
    UpdateUIObjects();
    SetRootVisible(true);
    m_pStage->PostFrameworkMessage(ZRM_KETRA_TUMBLO_PRIZE_WIN_POPUP_SHOWN, CKtvVariant());
    m_bVisible = true;
}

bool CKtvTumbloPrizeWinConfirmationPopup::Show(bool bShow)
{
    // True is returned just when the popup was really hidden; a request to show, or to hide a
    // hidden popup, changes nothing and posts no message.
    if (bShow || !m_pStage || !m_records.Current() || !m_bVisible)
        return false;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    SetRootVisible(false);
    m_pStage->PostFrameworkMessage(ZRM_KETRA_TUMBLO_PRIZE_WIN_POPUP_HIDDEN, CKtvVariant());
    m_bVisible = false;
    return true;
}

void CKtvTumbloPrizeWinConfirmationPopup::UpdateUIObjects()
{
    SObjects* pRecord = m_records.Current();
    if (!pRecord)
        return;
    SetVisible(pRecord->spTopPrizeImage, m_bTopPrize);
    SetVisible(pRecord->spTopPrizeDelimiter, m_bTopPrize);
    SetVisible(pRecord->spNormalPrizeDelimiter, !m_bTopPrize);
    // With "A" and an empty rest name, the single field shows "A" and both row fields are cleared;
    // with "A" and "B", the single field is cleared and the rows show "A" and "B".
    const bool bOneLine = m_strRestName.empty();
    SetLine(pRecord->spSingleValue, bOneLine ? m_strMainName : TKtvString<char>(), bOneLine);
    SetLine(pRecord->spMainPrize, bOneLine ? TKtvString<char>() : m_strMainName, !bOneLine);
    SetLine(pRecord->spSecondRow, bOneLine ? TKtvString<char>() : m_strRestName, !bOneLine);
}

void CKtvTumbloPrizeWinConfirmationPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    // m_bVisible stays true although the root is hidden: that is how OnOrientationChanged knows to
    // show the popup again on the new stage.
    if (m_bVisible)
        SetRootVisible(false);
}

void CKtvTumbloPrizeWinConfirmationPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                               libzarn::IStage* pStage)
{
    // Taken over even while hidden, because the next ShowPrizeData works on this stage. A null
    // stage makes ShowPrizeData and Show return early.
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    ktvpokerlib::CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    // The new stage has its own objects, so the stored prize is written to them again before their
    // root is shown. No shown message is posted, as the popup counts as open throughout.
    UpdateUIObjects();
    SetRootVisible(true);
}

void CKtvTumbloPrizeWinConfirmationPopup::SetRootVisible(bool bVisible)
{
    if (SObjects* pRecord = m_records.Current())
        SetVisible(pRecord->spRoot, bVisible);
}

} // namespace ketra_tumblo
