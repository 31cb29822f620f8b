// The jackpot nudge: whether it may show (the promotion's answer and the player's close), its objects per stage, the
// prize and name lines, the countdown ticking on the container's timer, the re-check the promotion asks for (a
// juggler call that only posts to the stage) and the orientation change.

#include "pokerlib/table/promotions/CKtvPokerZumbraTableNudgeCtrl.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrixPromo.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

constexpr int64_t kSecondsInHour = 3600;

// Null both for a missing object and for one of another type, so a single null test covers the
// two.
template <typename T>
std::shared_ptr<T> NudgeObject(libzarn::IStage* pStage, const TKtvString<char>& strName)
{
    return std::dynamic_pointer_cast<T>(pStage->GetDisplayObjectPtr(std::string(strName.c_str())));
}

} // namespace

// Each helper may be missing, with a different effect. Without the promotion item Create refuses,
// without the queues table StartShowJPData refuses, and without the localizer the text key itself
// serves as the pattern.
CKtvPokerZumbraTableNudgeCtrl::CKtvPokerZumbraTableNudgeCtrl(IKtvPokerTable* pTable) : m_pTable(pTable)
{
    if (IPromotionsHelperService* pPromotions = CKtvPokerLibHelpersCollection::GetPromotionsHelperService()) {
        void* pItem = nullptr;
        if (pPromotions->QueryProviderItem(IPromotionProviderItemZentrixPromo::IID, false, &pItem))
            m_pPromoItem = static_cast<IPromotionProviderItemZentrixPromo*>(pItem);
    }
    m_spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    // The table is a raw pointer obtained from the database, which the controller holds through
    // m_spDatabase alongside it.
    if (m_spDatabase)
        m_pQueuesTable = QueryAppDBTable<IKtvPokerDBSNGQueuesTable>(*m_spDatabase);
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    m_pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
}

CKtvPokerZumbraTableNudgeCtrl::~CKtvPokerZumbraTableNudgeCtrl()
{
    // The token ends before the pending call is dropped: a delayed call that fires in between
    // finds it ended and posts nothing.
    m_lifeToken.End();
    CancelRecheck();
}

// Can succeed once: a stored stage makes a second call return false. It needs a container that is
// on a stage and has a non-empty id, hides it, and leaves finding the other objects to
// AssignObjects at the first show.
bool CKtvPokerZumbraTableNudgeCtrl::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                           CKtvObject* /*pDefinitions*/)
{
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!m_pTable || !m_pPromoItem || !spContainer || m_pStage || !spContainer->GetStage() || !pszId || !*pszId)
        return false;
    // The id is the prefix of the other object names: a container "nudge" has its close button
    // under "nudgeButtonClose".
    m_strContainerId = pszId;
    spContainer->SetVisible(false);
    m_bVisible = false;
    m_pStage = spContainer->GetStage();
    return true;
}

// Null until AssignObjects has chosen a set, which first happens in Show or after an orientation
// change.
libzarn::IDisplayObject* CKtvPokerZumbraTableNudgeCtrl::GetContainer() const
{
    return m_pCurrentSet ? m_pCurrentSet->spContainer.get() : nullptr;
}

// Looks the objects up once per stage and keeps the set, so turning back to an earlier orientation
// reuses it. An object missing at the first lookup stays null in that set. The result tells
// whether the container was found, which Show and OnOrientationChanged rely on when they use it
// without a test.
bool CKtvPokerZumbraTableNudgeCtrl::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return false;
    // The map owns the sets through unique_ptr, so m_pCurrentSet stays valid when an entry for
    // another stage is added.
    std::unique_ptr<SDisplayObjectsSet>& upSet = m_mapDisplayObjectsSets[pStage];
    if (!upSet) {
        upSet = std::make_unique<SDisplayObjectsSet>();
        const TKtvString<char>& P = m_strContainerId;
        upSet->spContainer = pStage->GetDisplayObjectPtr(std::string(P.c_str()));
        upSet->spAnimationObject = pStage->GetDisplayObjectPtr(std::string((P + "ContainerAnimation").c_str()));
        // A raw interface pointer into the animation object; the shared pointer stored beside it
        // in the set keeps that object alive.
        if (upSet->spAnimationObject)
            upSet->pAnimation = static_cast<libzarn::IAnimation*>(
                upSet->spAnimationObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
        upSet->spContent = pStage->GetDisplayObjectPtr(std::string((P + "ContainerContent").c_str()));
        upSet->spButtonClose = pStage->GetDisplayObjectPtr(std::string((P + "ButtonClose").c_str()));
        upSet->spTextJPValue = NudgeObject<libzarn::CTextField>(pStage, P + "TextJPValue");
        upSet->spTextJPGameName = NudgeObject<libzarn::CTextField>(pStage, P + "TextJPGameName");
        // Digits are numbered from 0 and searched inside the content object until the first one
        // missing. With digits 0, 1 and 3 on the stage just two cells are used. Without a content
        // object there are no cells.
        for (int i = 0; upSet->spContent; ++i) {
            char szName[256];
            std::snprintf(szName, sizeof(szName), "%sCountdownDigit%d", P.c_str(), i);
            auto spDigit = std::dynamic_pointer_cast<CDigitalDigitCell>(
                pStage->GetDisplayObjectPtr(TKtvString<char>(szName), upSet->spContent.get()));
            if (!spDigit)
                break;
            spDigit->SetDigit(0, false);
            upSet->vecDigits.push_back(std::move(spDigit));
        }
    }
    // Becomes the current set even when its container was not found, which is why other methods
    // test spContainer separately.
    m_pCurrentSet = upSet.get();
    return m_pCurrentSet->spContainer != nullptr;
}

uint64_t CKtvPokerZumbraTableNudgeCtrl::GameIdForKind(int32_t nKind) const
{
    const IKtvPokerTable::CPokerTableParameters params = m_pTable->GetTableParameters();
    switch (nKind) {
    case POKER_TABLE_TYPE_SNG:
    case POKER_TABLE_TYPE_ZENTRIX:
        // A signed id of zero or less becomes 0, the value for "no game". Cast directly, -1 would
        // turn into a huge valid-looking id.
        return params.m_nSngId > 0 ? static_cast<uint64_t>(params.m_nSngId) : 0;
    case POKER_TABLE_TYPE_MTT:
        return params.m_uTournamentId;
    case POKER_TABLE_TYPE_CASH:
        return params.m_nCashGameId > 0 ? static_cast<uint64_t>(params.m_nCashGameId) : 0;
    default:
        return 0;
    }
}

// More than a query: it may schedule a re-check and may forget the player's close. The promotion's
// answer 0 means eligible now, a positive one is the number of seconds until it should be asked
// again, a negative one is a plain no. An answer of 90 returns false and asks for a re-check in 90
// seconds.
bool CKtvPokerZumbraTableNudgeCtrl::IsPossibleToShowCtrl()
{
    if (!m_pTable || !m_pPromoItem || !m_pPromoItem->IsPromotionProviderItemActive(nullptr) ||
        !m_pPromoItem->IsTimeBased())
        return false;
    ePokerTableTypes eKind = m_pTable->GetCurrentTableType();
    // The table's current type may still be NONE; its other type getter is asked then, because
    // NONE has no game id and would end the check.
    if (eKind == POKER_TABLE_TYPE_NONE)
        eKind = m_pTable->GetPokerTableType();
    const uint64_t uGameId = GameIdForKind(eKind);
    if (uGameId == 0)
        return false;
    const int64_t nEligible = m_pPromoItem->IsTableEligibleToShowNudge(eKind, uGameId);
    // Clamped before the cast, since ScheduleRecheck takes an int and a larger 64-bit value would
    // not fit.
    if (nEligible > 0)
        ScheduleRecheck(static_cast<int>(std::min<int64_t>(nEligible, std::numeric_limits<int>::max())));
    if (nEligible != 0)
        return false;
    if (!m_bClosedByUser)
        return true;
    // The player's close holds for the jackpot game it was made in; a game with another end shows again.
    const IPromotionProviderItemZentrixPromo::DataPtr spGame = m_pPromoItem->GetActiveJPGameData();
    // Without game data, or with no end remembered, the close stays in force. Closed on a game
    // ending at 1000, the nudge stays hidden while the end is 1000 and may show again for a game
    // ending at 4600.
    if (!spGame || m_llClosedEndingTime == 0 || static_cast<int64_t>(spGame->m_ullEndingTime) == m_llClosedEndingTime)
        return false;
    m_bClosedByUser = false;
    m_llClosedEndingTime = 0;
    return true;
}

// Needs the set chosen by AssignObjects. Fills the prize and the name and starts the timer, but
// leaves the digits to UpdateCountDown, which callers run next.
bool CKtvPokerZumbraTableNudgeCtrl::StartShowJPData()
{
    if (!m_pCurrentSet || !m_pPromoItem)
        return false;
    const IPromotionProviderItemZentrixPromo::DataPtr spGame = m_pPromoItem->GetActiveJPGameData();
    if (!spGame)
        return false;
    // Clamped to the signed range: a larger unsigned end would turn negative and read as a
    // countdown already over.
    m_llEndingTime = static_cast<int64_t>(std::min<uint64_t>(spGame->m_ullEndingTime, INT64_MAX));
    m_spQueue = m_pQueuesTable && spGame->m_iTemplateId > 0
                    ? m_pQueuesTable->GetQueueById(static_cast<uint32_t>(spGame->m_iTemplateId))
                    : nullptr;
    // The buy-in, the prize and the game name come from the queue of the game's template, so
    // without it there is nothing to show.
    if (!m_spQueue)
        return false;
    if (m_pCurrentSet->spTextJPValue) {
        const int64_t llPrize = CKtvPokerLibHelpersCollection::GetJPSNGPrizepoolValue(
            spGame->m_uGuaranteedMultiplier, m_spQueue->GetBuyIn(), m_spQueue.get());
        m_pCurrentSet->spTextJPValue->SetText(
            m_pTable->FormatMoney(llPrize, MONEY_FORMAT_MONEY, IKtvPokerTable::SPECIAL_CHIPS_FORMAT_NONE));
    }
    // Uses the hours flag left by the last countdown; UpdateCountDown rebuilds the label if the
    // flag turns out different.
    UpdateJPGameNameLabel();
    // The ticks come back to OnMessage as ZRM_STAGE_TIMER with the container as sender.
    if (m_pCurrentSet->spContainer)
        m_pCurrentSet->spContainer->SetTimer(COUNTDOWN_TICK_MS, true);
    return true;
}

// Gives four digits: minutes and seconds below an hour, hours and minutes from an hour on, and an
// empty text once the time is up. So 3599 gives "5959" and 3600 gives "0100" with bHoursOut set.
TKtvString<char> CKtvPokerZumbraTableNudgeCtrl::CountdownText(int64_t llSecondsLeft, bool& bHoursOut)
{
    bHoursOut = false;
    if (llSecondsLeft <= 0)
        return TKtvString<char>();
    int64_t llHours = llSecondsLeft / kSecondsInHour;
    int64_t llMinutes = (llSecondsLeft / 60) % 60;
    const int64_t llSeconds = llSecondsLeft % 60;
    int64_t llFirst = llMinutes;
    int64_t llSecond = llSeconds;
    if (llHours >= 1) {
        bHoursOut = true;
        // Seconds are not shown beside hours, so a started minute is rounded up and may carry.
        // 3661 gives "0102", and 7199, which is 1 h 59 min 59 s, gives "0200". This has to precede
        // the cap below, because the carry can raise the hours past it.
        if (llSeconds > 0 && ++llMinutes == 60) {
            llMinutes = 0;
            ++llHours;
        }
        // Four digits hold 99 hours; a later end shows as 99 hours until it comes nearer.
        if (llHours > MAX_SHOWN_HOURS) {
            llHours = MAX_SHOWN_HOURS;
            llMinutes = 59;
        }
        llFirst = llHours;
        llSecond = llMinutes;
    }
    char szText[16];
    std::snprintf(szText, sizeof(szText), "%02d%02d", static_cast<int>(llFirst), static_cast<int>(llSecond));
    return TKtvString<char>(szText);
}

// False means that there is no set or that the time is up; the timer case in OnMessage takes it as
// the sign to hide.
bool CKtvPokerZumbraTableNudgeCtrl::UpdateCountDown()
{
    if (!m_pCurrentSet)
        return false;
    bool bHours = false;
    const TKtvString<char> strText = CountdownText(m_llEndingTime - CDateTimeUtil::GetTimestamp(), bHours);
    if (strText.empty())
        return false;
    // The label's wording depends on the unit, so it is rebuilt just when the countdown crosses
    // between hours and minutes, as from 3600 to 3599 seconds left.
    if (m_bHoursShown != bHours) {
        m_bHoursShown = bHours;
        UpdateJPGameNameLabel();
    }
    for (size_t i = 0; i < m_pCurrentSet->vecDigits.size(); ++i) {
        // Cells beyond the end of the text get 0, the same value AssignObjects gives a new cell.
        const char ch = i < strText.size() && strText[i] != ' ' ? strText[i] : 0;
        m_pCurrentSet->vecDigits[i]->SetDigit(ch, false);
    }
    return true;
}

void CKtvPokerZumbraTableNudgeCtrl::UpdateJPGameNameLabel()
{
    if (!m_pCurrentSet || !m_pCurrentSet->spTextJPGameName)
        return;
    // With no queue the label is emptied, so the name of an earlier game does not stay on the
    // stage.
    if (!m_spQueue) {
        m_pCurrentSet->spTextJPGameName->SetText(TKtvString<char>());
        return;
    }
    const char* pszKey = m_bHoursShown ? "zumbraTableNudge.text.hitWithing2ndRowHours"
                                       : "zumbraTableNudge.text.hitWithing2ndRow";
    const TKtvString<char> strPattern = m_pLocalizer ? m_pLocalizer->GetText(pszKey, true) : TKtvString<char>(pszKey);
    const TKtvString<char> strBuyIn =
        m_pTable->FormatMoney(m_spQueue->GetBuyIn(), MONEY_FORMAT_MONEY, IKtvPokerTable::SPECIAL_CHIPS_FORMAT_NONE);
    const TKtvString<char> strGame =
        CKtvPokerLibHelpersCollection::GetZenTrixGameTypeStringFromTags(m_spQueue->GetTags(), m_pLocalizer);
    // The pattern receives the buy-in first and the game name second; translated texts depend on
    // this order.
    m_pCurrentSet->spTextJPGameName->SetText(FormatStringWithTags(strPattern.c_str(), strBuyIn.c_str(), strGame.c_str()));
}

// Returns true just when the visibility changed. It returns false when the nudge is already in the
// wanted state, when Create has not succeeded, or when a step of showing refuses; m_bVisible is
// then unchanged and no message is posted.
bool CKtvPokerZumbraTableNudgeCtrl::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage)
        return false;
    {
        CKtvStageLock lock(m_pStage);
        if (bShow) {
            // The order matters: the eligibility check may schedule a re-check and stop there, and
            // StartShowJPData needs the set that AssignObjects chooses. AssignObjects also
            // guarantees the container used below.
            if (!IsPossibleToShowCtrl() || !AssignObjects(m_pStage) || !StartShowJPData())
                return false;
            // The digits are set before the container becomes visible, so values from an earlier
            // show are not seen.
            UpdateCountDown();
            if (m_pCurrentSet->pAnimation) {
                m_pCurrentSet->pAnimation->ShowFrame(0);
                m_pCurrentSet->pAnimation->Play(true);
            }
            m_pCurrentSet->spContainer->SetVisible(true);
        } else {
            if (m_pCurrentSet && m_pCurrentSet->spContainer) {
                m_pCurrentSet->spContainer->SetTimer(0, false);
                m_pCurrentSet->spContainer->SetVisible(false);
            }
            m_spQueue.reset();
            // A re-check still pending is dropped, so it can't bring the nudge back by itself
            // after the hide.
            CancelRecheck();
        }
        m_bVisible = bShow;
    }
    // Posted after the stage lock is released and m_bVisible is set, so a receiver meets the new
    // state.
    m_pStage->PostFrameworkMessage(
        bShow ? ZRM_KTVPOKERLIB_ZUMBRA_TABLE_NUDGE_CTRL_SHOWN : ZRM_KTVPOKERLIB_ZUMBRA_TABLE_NUDGE_CTRL_HIDDEN,
        CKtvVariant());
    return true;
}

void CKtvPokerZumbraTableNudgeCtrl::HideSelf()
{
    Show(false);
}

// Replaces an earlier re-check, so at most one is pending. Each gets a new generation number,
// which travels in the posted message and lets OnRecheckDue drop one that has been replaced.
void CKtvPokerZumbraTableNudgeCtrl::ScheduleRecheck(int nSeconds)
{
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    libzarn::IJuggler* pJuggler = pWindow ? pWindow->GetJuggler() : nullptr;
    // Multiplied as 64-bit: 3,000,000 seconds are 3,000,000,000 ms, more than a 32-bit int holds.
    // The cap is applied afterwards.
    const long long llDelayMs = std::min<long long>(static_cast<long long>(nSeconds) * 1000LL, MAX_RECHECK_DELAY_MS);
    std::lock_guard<std::mutex> lock(m_mutexRecheck);
    m_spRecheck.reset();
    if (!pJuggler)
        return;
    const CKtvVariant generation(static_cast<unsigned long long>(++m_uRecheckGeneration));
    libzarn::IStage* pStage = m_pStage;
    // The call captures the stage and a weak token but not the controller, so it touches no member
    // from the render thread.
    CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
    // The juggler runs on the render thread: the call only posts, the check runs on the message thread.
    m_spRecheck = pJuggler->DelayCall(
        [pStage, wpToken](const CKtvVariant& due) {
            wpToken.RunIfAlive(
                [&] { pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_ZUMBRA_TABLE_NUDGE_INTERNAL_RECHECK, due); });
        },
        llDelayMs, generation);
}

void CKtvPokerZumbraTableNudgeCtrl::CancelRecheck()
{
    // Declared before the lock, so it is destroyed after it: the old call is released when
    // m_mutexRecheck is free again.
    std::shared_ptr<libzarn::IAnimateable> spOld;
    std::lock_guard<std::mutex> lock(m_mutexRecheck);
    // Makes a message that is already posted stale, which releasing the call alone could not do.
    ++m_uRecheckGeneration;
    spOld.swap(m_spRecheck);
}

bool CKtvPokerZumbraTableNudgeCtrl::IsRecheckPending() const
{
    std::lock_guard<std::mutex> lock(m_mutexRecheck);
    // Stays true between the posting of the message and its handling, because OnRecheckDue is what
    // clears the pointer.
    return m_spRecheck != nullptr;
}

void CKtvPokerZumbraTableNudgeCtrl::OnRecheckDue(const CKtvVariant& payload)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexRecheck);
        // Ignores a message whose call was cancelled or replaced. If generation 4 is posted and a
        // new call then takes 5, the message with 4 does nothing and the later one counts.
        if (!m_spRecheck || dbread::UInt64(&payload) != m_uRecheckGeneration)
            return;
        m_spRecheck.reset();
    }
    // Called after the mutex is released: Show may schedule the next re-check, which locks the
    // same non-recursive mutex and would block for good.
    Show(true);
}

int CKtvPokerZumbraTableNudgeCtrl::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    // Handled before the visibility test below, since a re-check normally arrives while the nudge
    // is hidden. The sender has to be the present stage, which keeps out the same id from
    // elsewhere.
    if (nId == ZRM_KTVPOKERLIB_ZUMBRA_TABLE_NUDGE_INTERNAL_RECHECK && pSender &&
        pSender == static_cast<libzarn::IDisplayObject*>(m_pStage)) {
        OnRecheckDue(payload);
        return 0;
    }
    if (!m_bVisible || !m_pCurrentSet)
        return -1;
    switch (nId) {
    case libzarn::ZRM_STAGE_TIMER: {
        // Timer ticks of other objects are left unconsumed for their own handlers.
        if (!pSender || pSender != m_pCurrentSet->spContainer.get())
            return -1;
        bool bRunning = false;
        {
            // The lock covers just the digits. HideSelf runs after it is released, because Show
            // takes the stage lock itself and posts its message without it.
            CKtvStageLock lock(m_pStage);
            bRunning = UpdateCountDown();
        }
        if (!bRunning)
            HideSelf();
        return 0;
    }
    case libzarn::ZRM_LCLICK:
        if (!pSender || pSender != m_pCurrentSet->spButtonClose.get())
            return -1;
        m_bClosedByUser = true;
        // Remembers which game was closed by its end, so that IsPossibleToShowCtrl can tell a
        // later game from this one.
        m_llClosedEndingTime = m_llEndingTime;
        HideSelf();
        return 0;
    case libzarn::ZRM_LANGUAGE_CHANGED:
        // Reacts to the broadcast form, the one without a sender. Returning -1 leaves the message
        // to other listeners, which need the new language too.
        if (!pSender) {
            CKtvStageLock lock(m_pStage);
            UpdateJPGameNameLabel();
        }
        return -1;
    case ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED:
        if (!pSender && !IsPossibleToShowCtrl())
            HideSelf();
        return -1;
    default:
        return -1;
    }
}

// Quiets the objects of the old stage but leaves m_bVisible true, which is how
// OnOrientationChanged knows to show the nudge on the new one.
void CKtvPokerZumbraTableNudgeCtrl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pCurrentSet)
        return;
    if (m_pCurrentSet->pAnimation) {
        m_pCurrentSet->pAnimation->Play(false);
        // Read after the animation is stopped and before it is rewound; after ShowFrame(0) the
        // position would be lost.
        m_nSavedFrame = m_pCurrentSet->pAnimation->GetCurrentFrame();
        m_pCurrentSet->pAnimation->ShowFrame(0);
    }
    if (m_pCurrentSet->spContainer) {
        m_pCurrentSet->spContainer->SetTimer(0, false);
        m_pCurrentSet->spContainer->SetVisible(false);
    }
}

void CKtvPokerZumbraTableNudgeCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                         libzarn::IStage* pStage)
{
    // The stage is taken over even while the nudge is hidden, so that a later Show looks for its
    // objects on the right one.
    if (pStage)
        m_pStage = pStage;
    if (!m_bVisible || !pStage || !AssignObjects(pStage))
        return;
    // Fills this stage's own text objects and starts the timer on its container, since the old
    // container's timer was stopped before the change.
    StartShowJPData();
    UpdateCountDown();
    if (m_pCurrentSet->pAnimation) {
        // Continues from the frame saved on the old stage, so the animation does not start over
        // when the device is turned.
        m_pCurrentSet->pAnimation->ShowFrame(m_nSavedFrame);
        m_pCurrentSet->pAnimation->Play(true);
    }
    m_pCurrentSet->spContainer->SetVisible(true);
}

} // namespace ktvpokerlib
