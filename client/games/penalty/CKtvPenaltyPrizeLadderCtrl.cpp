// The prize ladder's items, texts and round progress.

#include "client/games/penalty/CKtvPenaltyPrizeLadderCtrl.h"

#include <string>

#include "client/games/penalty/CKtvPenaltyPromoGameDataStorage.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace ketra_penalty {

namespace dbread = ktvpokerlib::dbread;

namespace {

libzarn::IDevice::eDeviceOrientation DeviceOrientation()
{
    return libzarn::CDevice::GetInstance()->GetDeviceOrientation();
}

// Null when the patterns are not a map or the key has no text, so a layout may leave out a child;
// the callers accept a null part.
std::shared_ptr<libzarn::IDisplayObject> ChildByPattern(libzarn::IDisplayObject* pItem, const CKtvVariant* pPatterns,
                                                        const char* pszKey)
{
    const TKtvString<char> strPattern = dbread::IsMap(pPatterns) ? dbread::String(dbread::Find(*pPatterns, pszKey))
                                                                  : TKtvString<char>();
    return strPattern.empty() ? nullptr : libzarn::CDisplayObject::GetChildByIndexPattern(pItem, strPattern);
}

libzarn::ITextField* TextFieldOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::ITextField*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

libzarn::IAnimation* AnimationOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IAnimation*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                   : nullptr;
}

// A label key format comes from the definitions: only "%%" and a single "%d" may stand in it, so that formatting
// it with the item's index reads nothing else.
bool IsItemKeyFormat(const TKtvString<char>& strFormat)
{
    int nIntegers = 0;
    for (size_t i = 0; i < strFormat.size(); ++i) {
        if (strFormat[i] != '%')
            continue;
        if (i + 1 >= strFormat.size())
            return false;
        // Takes the character after the percent sign and steps over it, so pairs are read left to
        // right. "prize_%d" passes with one integer; "%%d" is an escaped percent followed by a
        // plain d, counts none and fails; "%5d", "%s" and a trailing "%" fail at once.
        const char c = strFormat[++i];
        if (c == 'd')
            ++nIntegers;
        else if (c != '%')
            return false;
    }
    return nIntegers == 1;
}

} // namespace

// A set m_pStage marks the control as created, so a second Create fails. The checks come before
// the first member is written, which leaves a refused control unchanged. A ladder missing from the
// stage is not a failure: m_pCurrent stays null, and the methods that need it return early.
bool CKtvPenaltyPrizeLadderCtrl::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                        CKtvObject* pDefinitions)
{
    if (!container || m_pStage || !m_pStorage || !pDefinitions)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    CKtvVariant configuration;
    if (!pDefinitions->GetParameter(TKtvString<char>(pszId) + "Configuration", configuration) ||
        !dbread::IsMap(&configuration) || !dbread::Find(configuration, "itemChildrenPatterns"))
        return false;
    m_strViewId = pszId;
    ReadConfiguration(configuration);
    m_pStage = pStage;
    ktvpokerlib::CKtvStageLock lock(pStage);
    AssignObjects(pStage, DeviceOrientation());
    // The starting visibility is taken from the layout, so that the first Show compares against
    // what is really on the stage.
    m_bVisible = m_pCurrent && m_pCurrent->pLadder && m_pCurrent->pLadder->GetVisible();
    return true;
}

// Create has already checked that "itemChildrenPatterns" exists, and the dereference below relies
// on it. A colour or alpha that is missing or not a number keeps its member default.
void CKtvPenaltyPrizeLadderCtrl::ReadConfiguration(const CKtvVariant& configuration)
{
    m_varItemChildrenPatterns.CopyFrom(*dbread::Find(configuration, "itemChildrenPatterns"));
    const auto fnColor = [&](const char* pszKey, uint32_t& uColor) {
        if (const CKtvVariant* p = dbread::Find(configuration, pszKey); dbread::IsNumber(p))
            uColor = dbread::UInt(p, uColor);
    };
    const auto fnAlpha = [&](const char* pszKey, float& fAlpha) {
        if (const CKtvVariant* p = dbread::Find(configuration, pszKey); dbread::IsNumber(p))
            fAlpha = static_cast<float>(dbread::Double(p, fAlpha));
    };
    fnColor("colorItemTextNormal", m_uItemTextColor);
    fnColor("colorItemTextWin", m_uItemTextWinColor);
    fnColor("colorItemImageNormal", m_uItemImageColor);
    fnColor("colorItemImageWin", m_uItemImageWinColor);
    fnAlpha("alphaItemImageNormal", m_fItemImageAlpha);
    fnAlpha("alphaItemImageWin", m_fItemImageWinAlpha);
    const TKtvString<char> strFormat = dbread::String(dbread::Find(configuration, "itemTextLabelLangIdFormat"));
    // A refused format becomes empty, which turns label keys off and leaves the labels' layout
    // texts in place.
    m_strItemLabelKeyFormat = IsItemKeyFormat(strFormat) ? strFormat : TKtvString<char>();
}

TKtvString<char> CKtvPenaltyPrizeLadderCtrl::LabelKey(int nItem) const
{
    return m_strItemLabelKeyFormat.empty() ? TKtvString<char>()
                                           : KtvFormatString(m_strItemLabelKeyFormat.c_str(), nItem);
}

// Looks the objects up once per stage and caches them, so returning to a known stage only switches
// m_pCurrent. The orientation matters on the first lookup alone, where it selects the child
// patterns. If the stage has no ladder, m_pCurrent still points to the previous stage's objects.
void CKtvPenaltyPrizeLadderCtrl::AssignObjects(libzarn::IStage* pStage,
                                               libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    if (auto it = m_mapObjects.find(pStage); it != m_mapObjects.end()) {
        m_pCurrent = it->second.get();
        return;
    }
    libzarn::IDisplayObject* pLadder = pStage->GetDisplayObject(std::string(m_strViewId));
    if (!pLadder)
        return;
    auto upObjects = std::make_unique<SObjects>();
    upObjects->pLadder = pLadder;
    const CKtvVariant* pPatterns = dbread::Find(
        m_varItemChildrenPatterns,
        eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? "landscape" : "portrait");
    // Items must be numbered without gaps, since the first missing one ends the search: with
    // Item0, Item1 and Item3 in the layout, two are found. This keeps the index in vecItems equal
    // to the item number.
    for (int i = 0; i < MAX_ITEMS; ++i) {
        libzarn::IDisplayObject* pItem =
            pStage->GetDisplayObject(KtvFormatString("%sItem%d", m_strViewId.c_str(), i), pLadder);
        if (!pItem)
            break;
        SItem item;
        item.pItem = pItem;
        item.spImage = ChildByPattern(pItem, pPatterns, "imageBack");
        item.pLabel = TextFieldOf(ChildByPattern(pItem, pPatterns, "textLevelLabel").get());
        if (item.pLabel && !m_strItemLabelKeyFormat.empty())
            item.pLabel->SetTextLangId(LabelKey(i));
        item.pValue = TextFieldOf(ChildByPattern(pItem, pPatterns, "textLevelValue").get());
        upObjects->vecItems.push_back(std::move(item));
    }
    // Taken before the move; the object's address does not change when the map takes ownership,
    // and entries are never erased, so the pointer stays valid as long as the control.
    m_pCurrent = upObjects.get();
    m_mapObjects[pStage] = std::move(upObjects);
}

// False when nothing changes, including a call for the state already held.
bool CKtvPenaltyPrizeLadderCtrl::Show(bool bShow)
{
    if (!m_pStage || !m_pCurrent || bShow == m_bVisible)
        return false;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (bShow) {
        // The stage may have changed while the ladder was hidden, when OnOrientationChanged stores
        // only the stage. The objects are therefore chosen again and their texts filled before the
        // ladder appears.
        AssignObjects(m_pStage, DeviceOrientation());
        RefreshData();
    }
    if (m_pCurrent->pLadder)
        m_pCurrent->pLadder->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

// Item i shows prize i, up to the shorter of the two lists. Items past the prizes keep their text,
// and so do all of them when the tier has no table.
void CKtvPenaltyPrizeLadderCtrl::RefreshData()
{
    if (!m_pStage || !m_pCurrent || !m_pStorage)
        return;
    const int nTier = m_pStorage->GetGameRoundTierWithManualValue();
    const int nCount = m_pStorage->GetPrizeTableItemsCount(nTier);
    if (nCount <= 0)
        return;
    // Show and OnOrientationChanged already hold this stage's lock when they get here, so the lock
    // has to allow nesting.
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    for (size_t i = 0; i < m_pCurrent->vecItems.size() && static_cast<int>(i) < nCount; ++i)
        if (libzarn::ITextField* pValue = m_pCurrent->vecItems[i].pValue)
            pValue->SetText(m_pStorage->GetPrizeTableItem(nTier, static_cast<int>(i)));
}

// Sets image colour, image alpha and both text colours together; parts the layout lacks are
// skipped.
void CKtvPenaltyPrizeLadderCtrl::PaintItem(const SItem& item, uint32_t uImage, float fAlpha, uint32_t uText) const
{
    if (item.spImage) {
        item.spImage->SetColor(libzarn::SColor(uImage));
        item.spImage->SetAlpha(fAlpha);
    }
    for (libzarn::ITextField* pText : {item.pLabel, item.pValue})
        if (pText)
            pText->SetFontColor(libzarn::SColor(uText));
}

void CKtvPenaltyPrizeLadderCtrl::ShowPrizeWin(int nPosition, bool bAnimate)
{
    if (!m_pStage || !m_pCurrent)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    ShowPrizeWinLocked(nPosition, bAnimate);
}

// The caller holds the stage lock and has checked m_pCurrent. Positions count from 1 and items
// from 0: position 3 marks vecItems[2] as won and vecItems[1] as passed. Lower items are not
// touched, so a jump of several positions needs the steps between, as RestorePrizeTableProgress
// takes them.
void CKtvPenaltyPrizeLadderCtrl::ShowPrizeWinLocked(int nPosition, bool bAnimate)
{
    const int nPrizes = m_pStorage ? m_pStorage->GetPrizeTableItemsCount(m_pStorage->GetGameRoundTierWithManualValue())
                                   : 0;
    const std::vector<SItem>& vecItems = m_pCurrent->vecItems;
    if (nPosition < 1 || nPosition > nPrizes || nPosition > static_cast<int>(vecItems.size()))
        return;
    const SItem& won = vecItems[static_cast<size_t>(nPosition - 1)];
    if (won.spImage)
        won.spImage->SetColor(libzarn::SColor(m_uItemImageWinColor));
    for (libzarn::ITextField* pText : {won.pLabel, won.pValue})
        if (pText)
            pText->SetFontColor(libzarn::SColor(m_uItemTextWinColor));
    // m_fItemImageWinAlpha belongs to the passed item, not to the won one, whose image alpha is
    // left as it is. Position 1 has nothing below it.
    if (nPosition > 1)
        PaintItem(vecItems[static_cast<size_t>(nPosition - 2)], m_uItemImageColor, m_fItemImageWinAlpha,
                  m_uItemTextColor);
    m_nLastShownPosition = nPosition;
    if (libzarn::IAnimation* pAnimation = bAnimate ? AnimationOf(won.pItem) : nullptr) {
        // Rewinds first, so that the animation starts from its first frame even if it had stopped
        // midway.
        pAnimation->ShowFrame(0);
        pAnimation->Play(true);
    }
}

void CKtvPenaltyPrizeLadderCtrl::ClearItemsProgress()
{
    if (!m_pStage || !m_pCurrent)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    for (const SItem& item : m_pCurrent->vecItems)
        PaintItem(item, m_uItemImageColor, m_fItemImageAlpha, m_uItemTextColor);
}

// Walks up from 1 because a win repaints just its own item and the one below. With a count of 3,
// item 0 is won and then passed, item 1 likewise, and item 2 ends as won. A count of zero or less
// does nothing.
void CKtvPenaltyPrizeLadderCtrl::RestorePrizeTableProgress(int nCount)
{
    if (!m_pStage || !m_pCurrent)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    for (int i = 1; i <= nCount && i <= static_cast<int>(m_pCurrent->vecItems.size()); ++i)
        ShowPrizeWinLocked(i, false);
}

// Hides the ladder on the old stage but leaves m_bVisible true; OnOrientationChanged reads that
// flag to decide whether to show it on the new one.
void CKtvPenaltyPrizeLadderCtrl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pStage || !m_pCurrent)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    // Stops the first playing item animation and returns it to frame 0, so the old stage does not
    // keep it half-played; the search ends there.
    for (const SItem& item : m_pCurrent->vecItems)
        if (libzarn::IAnimation* pAnimation = AnimationOf(item.pItem); pAnimation && pAnimation->IsPlaying()) {
            pAnimation->Play(false);
            pAnimation->ShowFrame(0);
            break;
        }
    if (m_pCurrent->pLadder)
        m_pCurrent->pLadder->SetVisible(false);
}

void CKtvPenaltyPrizeLadderCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                      libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // Stored even while hidden, because the next Show looks up its objects on this stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    ktvpokerlib::CKtvStageLock lock(pStage);
    AssignObjects(pStage, eOrientation);
    // AssignObjects leaves the old stage's objects in m_pCurrent when the new stage has no ladder;
    // the map lookup detects that and keeps them from being painted and shown.
    if (!m_pCurrent || m_mapObjects.find(pStage) == m_mapObjects.end())
        return;
    const int nShown = m_nLastShownPosition;
    // The new stage's items carry layout colours or those of an earlier visit, so they are reset
    // before the progress is replayed; in the other order the reset would wipe it. With the
    // initial position of -1 the replay does nothing. The ladder becomes visible last.
    RefreshData();
    ClearItemsProgress();
    RestorePrizeTableProgress(nShown);
    if (m_pCurrent->pLadder)
        m_pCurrent->pLadder->SetVisible(true);
}

} // namespace ketra_penalty
