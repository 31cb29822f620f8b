// The toasts' queue and messages: records read from outside maps with checked kinds, the bounded queue without
// duplicates, clicks, the display timer, the close broadcast of other windows and the disconnection.

#include "pokerlib/ui/notifications/CKtvPokerSystemNotificationsPopup.h"

#include <algorithm>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBServerNotificationHelperTable.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/notifications/CKtvNotificationClickAction.h"
#include "shared/text/KtvUtf8Prefix.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

// Placeholders kept per record; the rest of a longer list is dropped.
constexpr size_t kMaxPlaceholders = 32;
// A toast's subject or body from the server, in code points: far more than its field shows.
constexpr size_t kMaxTextCodePoints = 4096;

// A copy the record owns: scalars as they are, texts up to the cap of a subject or body, containers (never a
// placeholder's text) as nothing.
std::shared_ptr<CKtvVariant> OwnedPlaceholder(const std::shared_ptr<CKtvVariant>& spValue)
{
    // A null or container value yields an empty variant, not a null pointer, so the placeholders
    // after it keep their positions in the list.
    auto spCopy = std::make_shared<CKtvVariant>();
    if (spValue && spValue->GetType() == CKtvVariant::Type::STRING) {
        const TKtvString<char>& strText = spValue->AsString();
        *spCopy = CKtvVariant(std::string(strText.c_str(), KtvUtf8PrefixBytes(strText, kMaxTextCodePoints)).c_str());
    } else if (spValue && dbread::IsScalar(spValue.get())) {
        spCopy->CopyFrom(*spValue);
    }
    return spCopy;
}

} // namespace

// Both lookups may fail and leave their pointer null. Without the helper table AddNotification
// refuses each record, and without the sounds manager toasts appear silently. m_spDatabase is held
// as a member because the table is a raw pointer into it.
CKtvPokerSystemNotificationsPopup::CKtvPokerSystemNotificationsPopup()
    : m_spDatabase(CKtvPokerLibApplicationFactory::GetAppDatabase())
{
    if (m_spDatabase)
        m_pServerNotificationHelperTable = QueryAppDBTable<IKtvPokerDBServerNotificationHelperTable>(*m_spDatabase);
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerSoundsManager::IID, &pService))
        m_pSoundsManager = static_cast<IKtvPokerSoundsManager*>(pService);
}

CKtvPokerSystemNotificationsPopup::~CKtvPokerSystemNotificationsPopup()
{
    // The token ends before the members are torn down, because frame and slide callbacks run on
    // other threads and check it before they post.
    m_lifeToken.End();
    {
        std::lock_guard<std::mutex> lock(m_mutexQueue);
        m_dequeNotifications.clear();
    }
    // Reads m_pStage to reach the window, so the stage last given to Create or
    // OnOrientationChanged must still exist here.
    DropFrameListeners();
    m_spTween.reset();
}

// The checks come before the first assignment, so a refused call leaves the popup as it was. The
// definitions only have to be non-empty; timings come from the container's tag.
bool CKtvPokerSystemNotificationsPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                               CKtvObject* pDefinitions)
{
    if (!container || !pDefinitions || pDefinitions->GetParameters().empty() || !container->GetStage() || !container->GetID() ||
        !*container->GetID())
        return false;
    m_pStage = container->GetStage();
    m_strContainerId = container->GetID();
    m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    {
        // AssignObjects builds its lookups from m_strContainerId, so the id is stored first. Both
        // times are in milliseconds and keep their defaults when the tag has no such key. A move
        // time of 0 turns slides off, and a visibility time of 0 leaves the toast up until
        // something closes it; a negative value such as -5 becomes 0.
        CKtvStageLock lock(m_pStage);
        AssignObjects(m_pStage);
        const CKtvVariant& tag = container->GetTag();
        if (const CKtvVariant* pMove = dbread::Find(tag, "moveAnimationTime"))
            m_nMoveAnimationTime = std::clamp<long long>(dbread::Int64(pMove), 0, 60 * 1000);
        if (const CKtvVariant* pTime = dbread::Find(tag, "popupVisibilityTime"))
            m_nPopupVisibilityTime = std::clamp<long long>(dbread::Int64(pTime), 0, 24LL * 60 * 60 * 1000);
    }
    {
        // AddNotification reads the wake target on other threads, hence the mutex. Setting it
        // before the queue check closes the gap between them: a record added earlier is found by
        // the check, one added later posts its own wake-up.
        std::lock_guard<std::mutex> lock(m_mutexQueue);
        m_wpWakeTarget = container;
    }
    // What was added before the popup had a container starts now.
    CheckMessagesQueue();
    return true;
}

// Anything but a map gives a default record. That record is not rejected here; AddNotification
// still passes its subject id through the filter.
SSystemNotificationData CKtvPokerSystemNotificationsPopup::ReadNotification(const CKtvVariant& data)
{
    SSystemNotificationData record;
    if (!dbread::IsMap(&data))
        return record;
    // A server text is kept only up to what a toast could ever show, and only that part is copied: a text of any
    // length costs no more than one at the cap.
    auto readText = [&](const char* pszKey, TKtvString<char>& strOut) {
        const CKtvVariant* pValue = dbread::Find(data, pszKey);
        if (pValue && pValue->GetType() == CKtvVariant::Type::STRING) {
            const TKtvString<char>& strText = pValue->AsString();
            strOut.assign(strText.c_str(), KtvUtf8PrefixBytes(strText, kMaxTextCodePoints));
        } else if (pValue) {
            strOut = dbread::String(pValue);
            strOut.resize(KtvUtf8PrefixBytes(strOut, kMaxTextCodePoints));
        }
    };
    if (const CKtvVariant* pId = dbread::Find(data, "clientFlashNotificationId"))
        record.clientFlashNotificationId = dbread::Int64(pId);
    if (const CKtvVariant* pSubject = dbread::Find(data, "idSubject"))
        record.idSubject = dbread::Int(pSubject);
    if (const CKtvVariant* pBody = dbread::Find(data, "idBody"))
        record.idBody = dbread::Int(pBody);
    readText("result", record.result);
    readText("textSubject", record.textSubject);
    readText("textBody", record.textBody);
    const CKtvVariant* pPlaceholders = dbread::Find(data, "placeHolders");
    if (dbread::IsVector(pPlaceholders)) {
        // With 40 entries the first 32 are kept. Each is copied, so the record shares no variant
        // with the caller's map when it is later read on the message thread.
        const CKtvVariant::VariantVector& vec = pPlaceholders->AsVector();
        for (size_t i = 0; i < vec.size() && i < kMaxPlaceholders; ++i)
            record.placeHolders.push_back(OwnedPlaceholder(vec[i]));
    }
    if (const CKtvVariant* pSound = dbread::Find(data, "playSound"))
        record.playSound = dbread::Bool(pSound, true);
    return record;
}

bool CKtvPokerSystemNotificationsPopup::AddNotification(const CKtvVariant& data)
{
    return AddNotification(ReadNotification(data));
}

// The filter is asked before the mutex is taken, so a table lookup never holds up the queue. A
// true result means queued, not shown.
bool CKtvPokerSystemNotificationsPopup::AddNotification(const SSystemNotificationData& data)
{
    if (!m_pServerNotificationHelperTable || !m_pServerNotificationHelperTable->IsAllowedSubjectIdByFilter(data.idSubject))
        return false;
    std::shared_ptr<libzarn::IDisplayObject> spWake;
    {
        std::lock_guard<std::mutex> lock(m_mutexQueue);
        if (m_dequeNotifications.size() >= MAX_QUEUED)
            return false;
        // The record on screen stays at the front of the queue until it closes, so a repeat of the
        // visible toast is refused too. Ids of 0 or less are not compared: two records with id 0
        // are both queued.
        if (data.clientFlashNotificationId > 0 &&
            std::any_of(m_dequeNotifications.begin(), m_dequeNotifications.end(), [&](const SSystemNotificationData& queued) {
                return queued.clientFlashNotificationId == data.clientFlashNotificationId;
            }))
            return false;
        m_dequeNotifications.push_back(data);
        // The next toast starts on the message thread only; one wake-up covers every record added meanwhile.
        // Without a container yet, Create starts it.
        spWake = m_wpWakeTarget.lock();
        // Three records added before the message thread gets to run cause one post: the first sets
        // the flag, the other two drop their wake target. OnPrivateMessage clears the flag when
        // the post arrives.
        if (spWake && m_bQueueWakePending)
            spWake.reset();
        else if (spWake)
            m_bQueueWakePending = true;
    }
    // Posted after the mutex is released, so the framework's message code never runs under the
    // queue's lock.
    if (spWake)
        spWake->PostFrameworkMessage(ZRM_INTERNAL_QUEUE_CHANGED, CKtvVariant());
    return true;
}

size_t CKtvPokerSystemNotificationsPopup::GetQueuedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutexQueue);
    return m_dequeNotifications.size();
}

// The queue is emptied and the flag cleared under one lock. If the flag stayed set, the close
// below would pop a record that another thread added in between, and that toast would be lost
// unseen.
void CKtvPokerSystemNotificationsPopup::ClearAll()
{
    {
        std::lock_guard<std::mutex> lock(m_mutexQueue);
        m_dequeNotifications.clear();
        // The shown record went with the others: closing it removes nothing more.
        m_bFrontTaken = false;
    }
    if (m_pStage && m_pSet)
        Close(false);
}

libzarn::IDisplayObject* CKtvPokerSystemNotificationsPopup::Container() const
{
    return m_pSet ? m_pSet->spContainer.get() : nullptr;
}

// Stamps the payload with the current serial, so the step is dropped on arrival if its toast has
// closed meanwhile. The serial is added after the caller's map is copied, since CopyFrom fills the
// whole payload.
void CKtvPokerSystemNotificationsPopup::PostPrivate(int nId, const CKtvVariant& extra)
{
    libzarn::IDisplayObject* pContainer = Container();
    if (!pContainer)
        return;
    CKtvVariant payload;
    if (dbread::IsMap(&extra))
        payload.CopyFrom(extra);
    payload.AddToMap("serial", static_cast<unsigned long long>(m_uSerial));
    pContainer->PostFrameworkMessage(nId, payload);
}

bool CKtvPokerSystemNotificationsPopup::IsOwnTarget(libzarn::IDisplayObject* pTarget) const
{
    return pTarget && pTarget == Container();
}

// A null target means a broadcast; otherwise the target must belong to this popup's stage or be
// the stage itself. Private steps are accepted on the popup's own container only, and are
// recognised by a range check, so their ids have to stay consecutive with the queue change first
// and the slide's end last.
int CKtvPokerSystemNotificationsPopup::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    if (!m_pStage || !m_pSet)
        return MESSAGE_PASSED_ON;
    if (pTarget) {
        if (pTarget->GetStage() != m_pStage && pTarget != m_pStage)
            return MESSAGE_PASSED_ON;
        if (IsOwnTarget(pTarget) && nId >= ZRM_INTERNAL_QUEUE_CHANGED && nId <= ZRM_INTERNAL_SLIDE_DONE)
            return OnPrivateMessage(nId, data);
        return OnTargetMessage(pTarget, nId);
    }
    if (nId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        ClearAll();
        return MESSAGE_PASSED_ON;
    }
    if (nId == ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION_CLOSED) {
        // The message data is the bare id, in the form OnClicked broadcasts it.
        OnClosedElsewhere(dbread::Int64(&data));
        return MESSAGE_CONSUMED;
    }
    return MESSAGE_PASSED_ON;
}

int CKtvPokerSystemNotificationsPopup::OnTargetMessage(libzarn::IDisplayObject* pTarget, int nId)
{
    if (nId == libzarn::ZRM_LCLICK_END && pTarget == m_pSet->spButtonClose.get()) {
        OnClicked(false);
        return MESSAGE_CONSUMED;
    }
    if (nId == libzarn::ZRM_LCLICK_END && IsOwnTarget(pTarget)) {
        OnClicked(true);
        return MESSAGE_CONSUMED;
    }
    // A timer message that arrives before the toast is fully shown or while it is already sliding
    // out is consumed without effect.
    if (nId == libzarn::ZRM_STAGE_TIMER && IsOwnTarget(pTarget)) {
        // Running out of time closes this window's toast only.
        if (m_bVisible && !m_bClosing)
            Close(true);
        return MESSAGE_CONSUMED;
    }
    return MESSAGE_PASSED_ON;
}

// Clicks during the slide in are ignored because m_bVisible is set only at its end. During an
// animated slide out it is still true, but Close has already emptied the action and zeroed the id,
// so a click then just ends the slide at once.
void CKtvPokerSystemNotificationsPopup::OnClicked(bool bRunAction)
{
    if (!m_bVisible)
        return;
    if (bRunAction)
        CKtvNotificationClickAction::Run(m_varClickAction, m_pStage);
    // Close zeroes the member, so the id is read before it. A toast without a positive id is
    // closed in this window only, with no broadcast.
    const int64_t nId = m_nCurrentNotificationId;
    if (nId > 0) {
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
            pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION_CLOSED,
                                             CKtvVariant(static_cast<long long>(nId)));
    }
    Close(false);
}

void CKtvPokerSystemNotificationsPopup::OnClosedElsewhere(int64_t nId)
{
    if (nId <= 0)
        return;
    if (nId == m_nCurrentNotificationId) {
        // A copy still sliding in stays.
        if (m_bVisible)
            Close(false);
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutexQueue);
    // The record on screen is never erased here: its close removes it.
    auto itFirst = m_dequeNotifications.begin();
    // Take a queue of 5 and 6 with 5 sliding out: its current id is already 0, so a close for 5
    // reaches this search. Erasing it here would leave 6 at the front, and the end of the slide
    // would then pop 6 before it was shown.
    if (m_bFrontTaken && itFirst != m_dequeNotifications.end())
        ++itFirst;
    auto it = std::find_if(itFirst, m_dequeNotifications.end(),
                           [&](const SSystemNotificationData& queued) { return queued.clientFlashNotificationId == nId; });
    if (it != m_dequeNotifications.end())
        m_dequeNotifications.erase(it);
}

int CKtvPokerSystemNotificationsPopup::OnPrivateMessage(int nId, const CKtvVariant& data)
{
    if (nId == ZRM_INTERNAL_QUEUE_CHANGED) {
        {
            // The flag is cleared before the queue is checked. A record added after this point
            // posts a new wake-up, so it cannot be left waiting behind one that was already
            // handled.
            std::lock_guard<std::mutex> lock(m_mutexQueue);
            m_bQueueWakePending = false;
        }
        CheckMessagesQueue();
        return MESSAGE_CONSUMED;
    }
    // A step posted for a toast that has since closed carries an older serial and ends here,
    // before it can touch the toast now on screen.
    if (dbread::UInt64(dbread::Find(data, "serial")) != m_uSerial)
        return MESSAGE_CONSUMED;
    libzarn::IWindow* pWindow = m_pStage->GetWindowDevice();
    if (nId == ZRM_INTERNAL_FRAME_STARTS || nId == ZRM_INTERNAL_FRAME_FINISHED) {
        std::shared_ptr<libzarn::CEventListener>& spListener =
            nId == ZRM_INTERNAL_FRAME_STARTS ? m_spRenderFrameStartListener : m_spRenderFrameFinishListener;
        // A listener may fire again before it is removed; only its first frame counts.
        if (!spListener)
            return MESSAGE_CONSUMED;
        if (pWindow)
            pWindow->RemoveEventListener(spListener);
        spListener.reset();
        if (nId == ZRM_INTERNAL_FRAME_STARTS)
            OnRenderFrameStartsForAnimationSetup();
        else
            OnRenderFrameFinishedForAnimationSetup();
        return MESSAGE_CONSUMED;
    }
    // The range check in OnMessage leaves only the slide's end at this point; "shown" tells a
    // slide in from a slide out.
    OnTweenComplete(CKtvVariant(dbread::Bool(dbread::Find(data, "shown"))));
    return MESSAGE_CONSUMED;
}

} // namespace ktvpokerlib
