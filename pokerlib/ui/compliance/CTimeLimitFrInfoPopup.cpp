/*
 * Shows the playing-time limit and a description whose text, colour and touchability depend on the
 * time left. Each stage has its own cached set of display objects, and m_pDisplayObjects points to
 * the one in use. AssignObjects must therefore run before the texts are written whenever the stage
 * may have changed, as Show and OnOrientationChanged do. While the popup is visible, an update
 * message refreshes the texts, and a click on the close button or the link hides it.
 */
#include "pokerlib/ui/compliance/CTimeLimitFrInfoPopup.h"

#include <cstdio>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBTimeLimitFr.h"
#include "pokerlib/ui/compliance/RealityCheckFigures.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/jurisdiction/JurisdictionItemObjects.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

constexpr int kClickEnd = 514;

void AttachLinkListener(libzarn::IDisplayObject* pObject)
{
    if (!pObject)
        return;
    if (auto spListener = CKtvPokerLibApplicationFactory::GetAppTounchEndForLinkOpenEventListener())
        pObject->AddEventListener(spListener);
}

// Only the presence of linkId counts; its value is not examined.
bool TagHasLink(const libzarn::IDisplayObject* pObject)
{
    return pObject && dbread::IsMap(&pObject->GetTag()) && dbread::Find(pObject->GetTag(), "linkId");
}

void SetVisible(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

// 24 characters hold any 64-bit value: at most 20 with the sign, plus the terminator.
TKtvString<char> Number(long long llValue)
{
    char szValue[24];
    std::snprintf(szValue, sizeof(szValue), "%lld", llValue);
    return szValue;
}

} // namespace

CTimeLimitFrInfoPopup::CTimeLimitFrInfoPopup() : m_spDatabase(CKtvPokerLibApplicationFactory::GetAppDatabase())
{
    // The table is reached through the database held in m_spDatabase. It may be null, in which
    // case UpdateTimeLimitText writes nothing.
    m_pTimeLimitTable = jurisdictionui::AppTable<IKtvPokerDBTimeLimitFr>(m_spDatabase.get());
}

CTimeLimitFrInfoPopup::~CTimeLimitFrInfoPopup() = default;

// The id is required because AssignObjects builds the ids of all child objects from it. The
// definitions are not used; the colour steps come from the container's tag.
bool CTimeLimitFrInfoPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    libzarn::IStage* pStage = container ? container->GetStage() : nullptr;
    if (!pStage || !container->GetID() || !*container->GetID())
        return false;
    m_strContainerId = container->GetID();
    m_pStage = pStage;
    AssignObjects(pStage);
    return true;
}

// Returns false, and posts no message, if the popup is already in the wanted state or has no stage
// or objects yet.
bool CTimeLimitFrInfoPopup::Show(bool bShow)
{
    if (!m_pStage || !m_pDisplayObjects || m_bVisible == bShow)
        return false;
    {
        CKtvStageLock lock(m_pStage);
        if (bShow) {
            // An orientation change while hidden only replaces m_pStage, so m_pDisplayObjects may
            // still point to the former stage's set.
            AssignObjects(m_pStage);
            UpdateTimeLimitText();
        }
        SetVisible(m_pDisplayObjects->pContainer, bShow);
        m_bVisible = bShow;
    }
    // Posted after the block above has ended, so the stage lock is no longer held.
    m_pStage->PostFrameworkMessage(
        bShow ? ZRM_KTVPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_SHOWN : ZRM_KTVPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_HIDDEN,
        CKtvVariant());
    return true;
}

void CTimeLimitFrInfoPopup::CloseItemByOneTouchLayer()
{
    Show(false);
}

bool CTimeLimitFrInfoPopup::IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pObject)
{
    if (!m_pDisplayObjects || !pObject)
        return false;
    return pObject == m_pDisplayObjects->pContainer || pObject == m_pDisplayObjects->pButtonClose ||
           pObject == m_pDisplayObjects->pTextDescription;
}

int CTimeLimitFrInfoPopup::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    // Updates that arrive while the popup is hidden can be dropped, because Show writes the texts
    // anew.
    if (!m_pStage || !m_pDisplayObjects || !m_bVisible)
        return -1;
    if (!pSender) {
        if (nId == ZRM_KTVPOKERLIB_TIME_LIMIT_UPDATED) {
            CKtvStageLock lock(m_pStage);
            UpdateTimeLimitText();
        }
        return -1;
    }
    if (nId != kClickEnd)
        return -1;
    if (pSender == m_pDisplayObjects->pButtonClose ||
        (m_pDisplayObjects->pOpenLinkObj && pSender == m_pDisplayObjects->pOpenLinkObj)) {
        Show(false);
        // Passed on, so that the link listener still opens the link of the touched object.
        return 1;
    }
    if (pSender == m_pDisplayObjects->pContainer) {
        // Matches the choice in AssignObjects: the container acts as the link only if there is no
        // separate link object. Otherwise a click on it leaves the popup open.
        if (!m_pDisplayObjects->pOpenLinkObj && TagHasLink(m_pDisplayObjects->pContainer))
            Show(false);
        return 0;
    }
    return -1;
}

// Hides the container but leaves m_bVisible true, which tells OnOrientationChanged to show the
// popup again. No hidden message is posted, since the popup is not being closed.
void CTimeLimitFrInfoPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (m_bVisible && m_pDisplayObjects)
        SetVisible(m_pDisplayObjects->pContainer, false);
}

void CTimeLimitFrInfoPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // Stored even when null; Show and OnMessage then do nothing until a stage is set.
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    UpdateTimeLimitText();
    if (m_pDisplayObjects)
        SetVisible(m_pDisplayObjects->pContainer, true);
}

void CTimeLimitFrInfoPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapDisplayObjects[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    __SDisplayObjectsSet__& set = *upSet;
    m_pDisplayObjects = &set;
    // A set whose container was found is complete and reused, which also avoids adding its link
    // listeners twice. If the container was missing, the lookup is repeated on the next call.
    if (set.pContainer)
        return;
    const std::string strId = m_strContainerId.c_str();
    auto text = [&](const char* pszSuffix) {
        return dynamic_cast<libzarn::CTextField*>(pStage->GetDisplayObject(strId + pszSuffix));
    };
    set.pContainer = pStage->GetDisplayObject(strId);
    set.pButtonClose = pStage->GetDisplayObject(strId + "ButtonClose");
    set.pTextTimeLimitValue = text("TextTimeLimitValue");
    set.pTextDescription = text("TextDescription");
    set.pOpenLinkObj = pStage->GetDisplayObject(strId + "OpenLinkObj");
    if (set.pOpenLinkObj)
        AttachLinkListener(set.pOpenLinkObj);
    else if (TagHasLink(set.pContainer))
        AttachLinkListener(set.pContainer);
    AttachLinkListener(set.pTextDescription);
    // The steps are read from the first container that supplies them and then serve every stage.
    if (m_vecTimeLimitColors.empty() && set.pContainer && dbread::IsMap(&set.pContainer->GetTag()))
        m_vecTimeLimitColors =
            jurisdictionui::ReadTimeLimitColors(dbread::Find(set.pContainer->GetTag(), "timeLimitColors"));
}

void CTimeLimitFrInfoPopup::UpdateTimeLimitText()
{
    if (!m_pTimeLimitTable || !m_pDisplayObjects)
        return;
    if (libzarn::CTextField* pValue = m_pDisplayObjects->pTextTimeLimitValue) {
        // Split into whole sixties and the rest: a limit of 150 gives 2 and 30.
        const uint32_t uLimit = m_pTimeLimitTable->GetTimeLimitValue();
        pValue->SetText(FormatStringWithTags(
            realitycheck::Localized("timeLimitFrInfoPopup.text.yourPlayingTimeLimit").c_str(),
            Number(uLimit / 60).c_str(), Number(uLimit % 60).c_str()));
    }
    UpdateDescription();
}

// The caller must have checked the table and the object set. Without colour steps the description
// is left untouched.
void CTimeLimitFrInfoPopup::UpdateDescription()
{
    libzarn::CTextField* pDescription = m_pDisplayObjects->pTextDescription;
    if (!pDescription || m_vecTimeLimitColors.empty())
        return;
    uint32_t uColor = DEFAULT_DESCRIPTION_COLOR;
    TKtvString<char> strText = realitycheck::Localized("timeLimitFrInfoPopup.text.youCanModifyLimitOn") + " " +
                               realitycheck::Localized("timeLimitFrInfoPopup.label.deeplink");
    bool bTouchable = true;
    const int32_t nLeft = m_pTimeLimitTable->GetTimeLeftValue();
    // Each step holds a threshold and a colour, and the first threshold not below the time left
    // wins, so they must ascend. With 0, 15 and 60, a time left of 10 takes step 1 and shows the
    // warning; 40 takes step 2, which changes only the colour; 90 matches none and keeps the
    // defaults.
    for (size_t i = 0; i < m_vecTimeLimitColors.size(); ++i) {
        const CKtvVariant& step = *m_vecTimeLimitColors[i];
        if (nLeft > dbread::Int(dbread::At(step, 0)))
            continue;
        uColor = dbread::UInt(dbread::At(step, 1));
        if (i == 0) {
            strText = realitycheck::Localized("timeLimitFrInfoPopup.text.timeLimitReached");
            bTouchable = false;
        } else if (i == 1) {
            strText = FormatStringWithTags(
                realitycheck::Localized("timeLimitFrInfoPopup.text.notMuchTimeLeftWarning").c_str(), Number(nLeft).c_str());
            bTouchable = false;
        }
        break;
    }
    pDescription->SetColor(uColor);
    pDescription->SetText(strText);
    // Only the default text ends with the link label, so the other two texts switch touch off. It
    // is set on each update, so touch returns once there is enough time again.
    pDescription->SetTouchable(bTouchable);
}

} // namespace ktvpokerlib
