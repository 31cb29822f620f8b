// The mailbox button: objects bound by the container id and a suffix, the count from the database's message,
// the click announced to every window.

#include "client/lobby/bottombar/CTalvekLobbyUnreadMessagesButton.h"

#include <cstdint>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

} // namespace

// The visible state is copied from the root rather than set, so the first Show call does something
// only when it asks for a change from what the stage already displays.
bool CTalvekLobbyUnreadMessagesButton::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    if (!container)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    // The stage lock comes before m_mutex here and wherever else this class takes both. Taking
    // them in the opposite order on one path could deadlock two threads.
    ktvpokerlib::CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_strPrefix = pszId;
    m_pStage = pStage;
    AssignObjects(pStage);
    // The current record is dereferenced without a check, so an override of AssignObjects must
    // leave one selected.
    const Object spRoot = m_records.Current()->wpRoot.lock();
    m_bVisible = spRoot && spRoot->GetVisible();
    return true;
}

// Binds the objects of one stage. While the root is alive the call only selects the stage's
// record; once the root has been destroyed its weak pointer expires and the next call looks
// everything up again. With the prefix "Mail" the ids are "Mail", "MailButton" and
// "MailUnreadMailText".
void CTalvekLobbyUnreadMessagesButton::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    __SDisplayObjectsSet__& set = m_records.Select(pStage);
    if (!set.wpRoot.expired())
        return;
    const std::string strPrefix(m_strPrefix.c_str());
    set.wpRoot = pStage->GetDisplayObjectPtr(strPrefix);
    // Without a root the record stays unbound, so a later call tries again.
    if (set.wpRoot.expired())
        return;
    const Object spButton = pStage->GetDisplayObjectPtr(strPrefix + SUFFIX_BUTTON);
    set.wpButton = spButton;
    set.wpCountText = pStage->GetDisplayObjectPtr(strPrefix + SUFFIX_COUNT_TEXT);
    // The listener opens the link the button's tag names ("linkId" or "link"), https only.
    const std::shared_ptr<libzarn::CEventListener> spListener =
        CKtvPokerLibApplicationFactory::GetAppTounchEndForLinkOpenEventListener();
    // Reached only after a fresh binding of the root, which keeps repeated Show calls from adding
    // the listener to the same button again.
    if (spButton && spListener)
        spButton->AddEventListener(spListener);
}

bool CTalvekLobbyUnreadMessagesButton::GetVisible() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bVisible;
}

int CTalvekLobbyUnreadMessagesButton::GetUnreadCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_nUnreadCount;
}

// Touches the display object only and leaves m_bVisible alone, so an orientation change can hide
// the root without forgetting that the button is shown. Callers hold the stage lock and m_mutex.
void CTalvekLobbyUnreadMessagesButton::SetRootVisible(bool bVisible)
{
    if (const __SDisplayObjectsSet__* pSet = m_records.Current())
        if (const Object spRoot = pSet->wpRoot.lock())
            spRoot->SetVisible(bVisible);
}

// Returns true only when the state changes. The state is recorded even if the root is gone.
// OnMessage calls this while already holding both locks, so both must allow the same thread to
// take them again.
bool CTalvekLobbyUnreadMessagesButton::Show(bool bShow)
{
    libzarn::IStage* pStage = m_pStage.load();
    ktvpokerlib::CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (bShow == m_bVisible)
        return false;
    if (bShow)
        AssignObjects(pStage);
    SetRootVisible(bShow);
    m_bVisible = bShow;
    return true;
}

void CTalvekLobbyUnreadMessagesButton::SetTextUnreadMessages()
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    const Object spText = pSet ? pSet->wpCountText.lock() : nullptr;
    auto* pField = spText ? static_cast<libzarn::ITextField*>(
                                spText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                          : nullptr;
    // A missing text object, or one without the text field interface, leaves the count stored but
    // not displayed.
    if (pField)
        pField->SetText(TKtvString<char>(std::to_string(m_nUnreadCount).c_str()));
}

void CTalvekLobbyUnreadMessagesButton::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    ktvpokerlib::CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // m_bVisible stays true, which tells OnOrientationChanged to show the button again.
    if (m_bVisible)
        SetRootVisible(false);
}

void CTalvekLobbyUnreadMessagesButton::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                            libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    ktvpokerlib::CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The stage is stored even while the button is hidden, so a later Show binds to the new stage
    // and not the old one.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(pStage);
    SetRootVisible(true);
    // The count text of this stage may be another object or hold an older number, so it is written
    // again from the stored count.
    SetTextUnreadMessages();
}

bool CTalvekLobbyUnreadMessagesButton::ReadUnreadCount(const CKtvVariant& data, int& nCountOut)
{
    const CKtvVariant* pCount = dbread::Find(data, KEY_UNREAD_MESSAGES);
    if (!dbread::IsNumber(pCount))
        return false;
    // A count beyond int saturates; a fractional one counts by its whole part.
    const int64_t llCount = dbread::Int64(pCount);
    // For example, 3000000000 becomes 2147483647. Negative counts pass through, and OnMessage
    // treats them like zero.
    nCountOut = llCount > INT32_MAX ? INT32_MAX : llCount < INT32_MIN ? INT32_MIN : static_cast<int>(llCount);
    return true;
}

// Compares object identity, not ids, so an expired button matches nothing.
bool CTalvekLobbyUnreadMessagesButton::IsButton(libzarn::IDisplayObject* pTarget) const
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    const Object spButton = pSet ? pSet->wpButton.lock() : nullptr;
    return pTarget && spButton && spButton.get() == pTarget;
}

int CTalvekLobbyUnreadMessagesButton::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    libzarn::IStage* pStage = m_pStage.load();
    if (nId == ZRM_KTVPOKERLIB_UNREAD_MESSAGES_COUNT) {
        int nCount = 0;
        ktvpokerlib::CKtvStageLock stageLock(pStage);
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        const __SDisplayObjectsSet__* pSet = m_records.Current();
        // A payload without a number, or a root that is gone, leaves the previous count and
        // visibility as they were.
        if (!ReadUnreadCount(data, nCount) || !pSet || pSet->wpRoot.expired())
            return MESSAGE_PASSED_ON;
        m_nUnreadCount = nCount;
        // The text is written separately because Show returns early when the button is already
        // visible: going from 3 to 5 changes only the text. A count of 0 hides the button and
        // leaves the old text in place.
        if (nCount >= 1)
            SetTextUnreadMessages();
        Show(nCount >= 1);
        return MESSAGE_PASSED_ON;
    }
    if (nId == libzarn::ZRM_LCLICK_END && pTarget) {
        {
            ktvpokerlib::CKtvStageLock stageLock(pStage);
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            if (!m_bVisible || !IsButton(pTarget))
                return MESSAGE_PASSED_ON;
        }
        // Broadcast without the stage lock: it takes every window's lock.
        libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(ZRM_TALVEK_UNREAD_MESSAGES_CHANGED, CKtvVariant());
        return MESSAGE_CONSUMED;
    }
    // The announcement broadcast by the click hides the button through this branch when it is
    // delivered here. The stored count is kept.
    if (!pTarget && (nId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED || nId == ZRM_TALVEK_UNREAD_MESSAGES_CHANGED))
        Show(false);
    return MESSAGE_PASSED_ON;
}
