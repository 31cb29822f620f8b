/*
 * Shows a player's session, deposit and balance limits for a reality-check request and reports the
 * request as completed when the popup closes. ShowView fetches the answer from the jurisdiction
 * service, fills the elements and starts the auto-close, while Show only closes. The answer is
 * kept while the popup is open, so that a language or orientation change can fill the elements
 * again. The mode, buy-in or periodic, decides the auto-close time and how the close is announced.
 */
#include "pokerlib/ui/compliance/CRealityCheckNlOriginPopup.h"

#include <string>

#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Str = TKtvString<char>;

// Keys of the periods in the answer; they share their index with the names below, which are parts
// of object ids.
constexpr const char* kPeriodKeys[CRealityCheckNlOriginPopup::PERIOD_COUNT] = {"daily", "weekly", "monthly"};
constexpr const char* kPeriodNames[CRealityCheckNlOriginPopup::PERIOD_COUNT] = {"Daily", "Weekly", "Monthly"};
// The two modes are indexes into m_aAutoCloseSeconds.
constexpr int kBuyInMode = 0;
constexpr int kPeriodicMode = 1;

// Returns a nested map, or null if the parent is no map, the key is missing or its value is no
// map. Calls can therefore be chained without checks in between.
const CKtvVariant* MapMember(const CKtvVariant* pMap, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::IsMap(pMap) ? dbread::Find(*pMap, pszKey) : nullptr;
    return dbread::IsMap(pValue) ? pValue : nullptr;
}

void SetVisible(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

} // namespace

CRealityCheckNlOriginPopup::CRealityCheckNlOriginPopup()
    : m_spCurrencyFormatter(CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter())
{
    // Without the service, m_pJurisdictionService keeps its initial value, and both ShowView and
    // Show test it before they do anything.
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerJurisdictionService::IID, &pService))
        m_pJurisdictionService = static_cast<IKtvPokerJurisdictionService*>(pService);
}

CRealityCheckNlOriginPopup::~CRealityCheckNlOriginPopup()
{
    // The token ends first: the delayed call captures this, and it may run OnAutoClose only while
    // the token is alive.
    m_life.End();
    m_spAutoCloseCall.reset();
}

bool CRealityCheckNlOriginPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                        CKtvObject* pDefinitions)
{
    libzarn::IStage* pStage = container ? container->GetStage() : nullptr;
    if (!pStage || !container->GetID() || !*container->GetID())
        return false;
    m_strContainerId = container->GetID();
    // The popup starts hidden whatever the layout says, so that the container agrees with
    // m_bVisible.
    container->SetVisible(false);
    m_bVisible = false;
    CKtvVariant configuration;
    if (pDefinitions && pDefinitions->GetParameter(CONFIGURATION_PARAMETER, configuration))
        ReadConfigurationData(&configuration);
    // Needs the id stored above. Binding early also gives m_pDisplayObjects a set before the first
    // ShowView.
    AssignObjects(pStage);
    m_pStage = pStage;
    return true;
}

bool CRealityCheckNlOriginPopup::ReadConfigurationData(const CKtvVariant* pConfiguration)
{
    if (!dbread::IsMap(pConfiguration))
        return false;
    // A missing key leaves the present time in place, and the present value is also passed as the
    // fallback for the conversion.
    if (const CKtvVariant* pBuyIn = dbread::Find(*pConfiguration, "autoCloseTimeBuyIn"))
        m_aAutoCloseSeconds[kBuyInMode] = dbread::Int(pBuyIn, m_aAutoCloseSeconds[kBuyInMode]);
    if (const CKtvVariant* pPeriodic = dbread::Find(*pConfiguration, "autoCloseTimePeriodic"))
        m_aAutoCloseSeconds[kPeriodicMode] = dbread::Int(pPeriodic, m_aAutoCloseSeconds[kPeriodicMode]);
    m_vecCircleRanges = realitycheck::ReadCircleRanges(*pConfiguration);
    return true;
}

void CRealityCheckNlOriginPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapDisplayObjects[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    __SDisplayObjectsSet__& set = *upSet;
    m_pDisplayObjects = &set;
    // The lookups are done once per stage; a set without its container is looked up again on the
    // next call.
    if (set.pContainer)
        return;
    const std::string strId = m_strContainerId.c_str();
    auto find = [&](const std::string& strSuffix) { return pStage->GetDisplayObject(strId + strSuffix); };
    // Gives null if the object is missing or is no text field; the update methods check for that.
    auto text = [&](const std::string& strSuffix) { return dynamic_cast<libzarn::CTextField*>(find(strSuffix)); };
    // The empty suffix leaves the bare id, which is the container itself.
    set.pContainer = find("");
    set.pButtonClose = find("ButtonClose");
    for (int i = 0; i < PERIOD_COUNT; ++i) {
        // For index 1 this gives suffixes such as "ContainerWeeklySessionLimit",
        // "TextWeeklyDepositLimit" and "ProgressCtrlWeekly".
        const std::string strName = kPeriodNames[i];
        set.apSessionContainers[i] = find("Container" + strName + "SessionLimit");
        set.apDepositContainers[i] = find("Container" + strName + "DepositLimit");
        set.apSessionTexts[i] = text("Text" + strName + "SessionLimit");
        set.apDepositTexts[i] = text("Text" + strName + "DepositLimit");
        set.apRings[i] = dynamic_cast<CCircleProgressBar*>(find("ProgressCtrl" + strName));
    }
    set.pTextBalanceLimit = text("TextBalanceLimit");
    set.pTextCurrentSession = text("TextCurrentSession");
}

void CRealityCheckNlOriginPopup::UpdateLocalizedCache()
{
    m_strHourUnit = realitycheck::Localized("units.h");
}

// Returns false only if the service has no answer for the request. True does not prove that the
// popup is open: a missing stage or service and an id below 1 also return true.
bool CRealityCheckNlOriginPopup::ShowView(int64_t nRequestId, bool bPeriodic)
{
    if (!m_pStage || nRequestId < 1 || !m_pJurisdictionService)
        return true;
    CKtvStageLock lock(m_pStage);
    std::shared_ptr<CKtvVariant> spAnswer = m_pJurisdictionService->GetRealityCheckResponseData(nRequestId);
    if (!spAnswer)
        return false;
    // Shared ownership keeps the answer alive for later updates; Show releases it on closing.
    m_spResponseData = spAnswer;
    const bool bWasVisible = m_bVisible;
    if (bWasVisible) {
        UpdateUIElements();
        m_bPeriodicMode = true;
        // An open popup takes over the new data, but only one request can stay pending. With 7 on
        // show, a periodic 9 completes 7 and takes its place, while a buy-in 9 is completed at
        // once and 7 stays.
        if (bPeriodic) {
            m_pJurisdictionService->MarkRealityCheckRequestComplianceCompleted(m_llRequestId);
            m_llRequestId = nRequestId;
        } else {
            m_pJurisdictionService->MarkRealityCheckRequestComplianceCompleted(nRequestId);
        }
    } else {
        AssignObjects(m_pStage);
        // The hour unit must be cached before the update, because the session texts are built with
        // it. The container is shown only after its elements are filled.
        UpdateLocalizedCache();
        UpdateUIElements();
        m_bPeriodicMode = bPeriodic;
        SetContainerVisible(true);
        m_llRequestId = nRequestId;
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_REALITY_CHECK_NL_VIEW_SHOWN,
                                       CKtvVariant(static_cast<long long>(nRequestId)));
    }
    // A first showing starts the auto-close, and new data on an open popup restarts it only if one
    // is pending.
    if (!bWasVisible || m_spAutoCloseCall)
        ScheduleAutoClose();
    m_bVisible = true;
    return true;
}

void CRealityCheckNlOriginPopup::ScheduleAutoClose()
{
    // The mode is read here, so it has to be set before this call, as ShowView does.
    const int32_t nSeconds = m_aAutoCloseSeconds[m_bPeriodicMode ? kPeriodicMode : kBuyInMode];
    // A time below 1 turns the auto-close off, and the popup then stays until something else
    // closes it.
    if (nSeconds < 1) {
        m_spAutoCloseCall.reset();
        return;
    }
    libzarn::IJuggler* pJuggler = GetStageJuggler();
    if (!pJuggler) {
        m_spAutoCloseCall.reset();
        return;
    }
    CKtvLifeToken::Weak life = m_life.GetWeak();
    // The seconds are widened before the multiplication: 30 becomes 30000, and 3000000 becomes
    // 3000000000, which no longer fits in 32 bits.
    m_spAutoCloseCall = pJuggler->DelayCall(
        [this, life](const CKtvVariant&) { life.RunIfAlive([this] { OnAutoClose(); }); },
        static_cast<long long>(nSeconds) * 1000, CKtvVariant());
}

void CRealityCheckNlOriginPopup::OnAutoClose()
{
    // Show takes the lock on the same stage again, so this lock has to allow nesting.
    CKtvStageLock lock(m_pStage);
    // The handle goes after the call: the juggler holds the running call itself.
    std::shared_ptr<libzarn::IAnimateable> spRunning = std::move(m_spAutoCloseCall);
    // The move left the member empty, so the reset inside Show does not touch the running call.
    // Locals go in reverse order, so spRunning is released before the lock.
    Show(false);
}

// Closes only; a call with true is refused, because opening needs a request id and goes through
// ShowView.
bool CRealityCheckNlOriginPopup::Show(bool bShow)
{
    if (bShow || !m_bVisible || !m_pStage || !m_pJurisdictionService)
        return false;
    CKtvStageLock lock(m_pStage);
    // The close button and the auto-close may both get here: only the first closes and completes the request.
    if (!m_bVisible)
        return false;
    m_spAutoCloseCall.reset();
    // The id is copied and the payload built before the member is set to 0, so the service and the
    // message get the same request.
    const int64_t nRequestId = m_llRequestId;
    const CKtvVariant payload(static_cast<long long>(nRequestId));
    m_pJurisdictionService->MarkRealityCheckRequestComplianceCompleted(nRequestId);
    // A periodic close is announced through CBoss, a buy-in close only on the popup's own stage.
    if (m_bPeriodicMode)
        Broadcast(ZRM_KTVPOKERLIB_REALITY_CHECK_NL_PERIODIC_CLOSED, payload);
    else
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_REALITY_CHECK_NL_BUYIN_CLOSED, payload);
    m_llRequestId = 0;
    m_spResponseData.reset();
    SetContainerVisible(false);
    m_bVisible = false;
    return true;
}

int CRealityCheckNlOriginPopup::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    if (!m_bVisible || !m_pDisplayObjects)
        return -1;
    if (pSender) {
        if (nId != libzarn::ZRM_LCLICK_END || pSender != m_pDisplayObjects->pButtonClose)
            return -1;
        Show(false);
        return 0;
    }
    // A periodic close announced elsewhere closes this popup too, whatever its own mode.
    if (nId == ZRM_KTVPOKERLIB_REALITY_CHECK_NL_PERIODIC_CLOSED) {
        Show(false);
    } else if (nId == ZRM_LANGUAGE_CHANGED) {
        CKtvStageLock lock(m_pStage);
        // The cached unit is refreshed first; otherwise the session texts would be rebuilt with
        // the old language's unit.
        UpdateLocalizedCache();
        UpdateUIElements();
    }
    return -1;
}

// Changes the request that the next close completes, without touching the data on display. Ids
// below 1 are ignored.
void CRealityCheckNlOriginPopup::SetRealityCheckRequestId(int64_t nRequestId)
{
    if (nRequestId >= 1 && nRequestId != m_llRequestId)
        m_llRequestId = nRequestId;
}

void CRealityCheckNlOriginPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (m_bVisible)
        SetContainerVisible(false);
}

void CRealityCheckNlOriginPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // A hidden popup only remembers the stage; ShowView binds the objects when it opens.
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    // The new stage has its own elements, so they are bound and filled before the container is
    // shown.
    AssignObjects(pStage);
    UpdateUIElements();
    SetContainerVisible(true);
}

void CRealityCheckNlOriginPopup::SetContainerVisible(bool bVisible)
{
    if (m_pDisplayObjects)
        SetVisible(m_pDisplayObjects->pContainer, bVisible);
}

void CRealityCheckNlOriginPopup::UpdateUIElements()
{
    const CKtvVariant* pLimits = m_pDisplayObjects && m_spResponseData ? MapMember(m_spResponseData.get(), "limits")
                                                                       : nullptr;
    // Without a "limits" map nothing is updated, not even the current session, and the elements
    // keep their former content.
    if (!pLimits)
        return;
    UpdateSessionLimits(*pLimits);
    UpdateDepositLimits(*pLimits);
    UpdateBalanceLimit(*pLimits);
    UpdateCurrentSession();
}

void CRealityCheckNlOriginPopup::UpdateSessionLimits(const CKtvVariant& limits)
{
    const CKtvVariant* pSession = MapMember(&limits, "session");
    if (!pSession)
        return;
    for (int i = 0; i < PERIOD_COUNT; ++i) {
        libzarn::IDisplayObject* pContainer = m_pDisplayObjects->apSessionContainers[i];
        if (!pContainer)
            continue;
        const CKtvVariant* pPeriod = MapMember(pSession, kPeriodKeys[i]);
        const CKtvVariant* pLimit = pPeriod ? dbread::Find(*pPeriod, "limit") : nullptr;
        // Only the presence of a limit counts, so a limit of 0 still shows its container.
        if (pLimit) {
            const uint64_t ullLimit = dbread::UInt64(pLimit);
            const uint64_t ullRemaining = dbread::UInt64(dbread::Find(*pPeriod, "remaining"));
            if (libzarn::CTextField* pText = m_pDisplayObjects->apSessionTexts[i])
                pText->SetText(realitycheck::HoursText(ullLimit, m_strHourUnit));
            if (CCircleProgressBar* pRing = m_pDisplayObjects->apRings[i]) {
                // The ring is drawn from the used share but coloured by the share that is left, so
                // the configured ranges are matched against what remains.
                pRing->SetProgressRatio(realitycheck::UsedShare(ullLimit, ullRemaining));
                // If no range matches, the ring keeps its colour.
                if (auto color = realitycheck::RangeColor(m_vecCircleRanges, realitycheck::LeftShare(ullLimit, ullRemaining)))
                    pRing->SetColor(*color);
            }
        }
        pContainer->SetVisible(pLimit != nullptr);
    }
}

void CRealityCheckNlOriginPopup::UpdateDepositLimits(const CKtvVariant& limits)
{
    const CKtvVariant* pDeposit = MapMember(&limits, "deposit");
    if (!pDeposit)
        return;
    for (int i = 0; i < PERIOD_COUNT; ++i) {
        libzarn::IDisplayObject* pContainer = m_pDisplayObjects->apDepositContainers[i];
        if (!pContainer)
            continue;
        libzarn::CTextField* pText = m_pDisplayObjects->apDepositTexts[i];
        const CKtvVariant* pPeriod = MapMember(pDeposit, kPeriodKeys[i]);
        const CKtvVariant* pAmount = pPeriod ? dbread::Find(*pPeriod, "amount") : nullptr;
        // Unlike a session container, a deposit container also needs its text field and the
        // formatter; without either it is hidden.
        const bool bShown = pText && pAmount && m_spCurrencyFormatter;
        if (bShown)
            pText->SetText(m_spCurrencyFormatter->FormatNative(dbread::Int64(pAmount),
                                                               libzarn::FORMAT_AMOUNT_WHOLE_GROUPED, Str()));
        pContainer->SetVisible(bShown);
    }
}

void CRealityCheckNlOriginPopup::UpdateBalanceLimit(const CKtvVariant& limits)
{
    libzarn::CTextField* pText = m_pDisplayObjects->pTextBalanceLimit;
    if (!pText)
        return;
    const CKtvVariant* pBalance = MapMember(&limits, "balance");
    const CKtvVariant* pAmount = pBalance ? dbread::Find(*pBalance, "amount") : nullptr;
    // Tests whether the amount exists, not its value, so a balance limit of 0 is displayed. The
    // text field itself is hidden when there is none.
    const bool bShown = pAmount && m_spCurrencyFormatter;
    if (bShown)
        pText->SetText(
            m_spCurrencyFormatter->FormatNative(dbread::Int64(pAmount), libzarn::FORMAT_AMOUNT_WHOLE_GROUPED, Str()));
    pText->SetVisible(bShown);
}

void CRealityCheckNlOriginPopup::UpdateCurrentSession()
{
    libzarn::CTextField* pText = m_pDisplayObjects->pTextCurrentSession;
    if (!pText)
        return;
    // The duration comes from "rcinfo", which lies beside "limits" in the answer and not within
    // it.
    const CKtvVariant* pInfo = MapMember(m_spResponseData.get(), "rcinfo");
    const CKtvVariant* pDuration = pInfo ? dbread::Find(*pInfo, "duration") : nullptr;
    const bool bShown = dbread::IsScalar(pDuration);
    if (bShown)
        pText->SetText(realitycheck::TimePlayedText(dbread::Int(pDuration)));
    pText->SetVisible(bShown);
}

void CRealityCheckNlOriginPopup::Broadcast(int nId, const CKtvVariant& payload)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}

libzarn::IJuggler* CRealityCheckNlOriginPopup::GetStageJuggler()
{
    // Gives null without a stage or a window, and ScheduleAutoClose then starts no auto-close.
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    return pWindow ? pWindow->GetJuggler() : nullptr;
}

} // namespace ktvpokerlib
