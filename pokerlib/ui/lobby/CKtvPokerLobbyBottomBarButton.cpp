// The bottom-bar button: objects bound by the container id and a suffix, colours from the root's tag, the
// selected and hovered tint, and the attention sets' state machine.

#include "pokerlib/ui/lobby/CKtvPokerLobbyBottomBarButton.h"

#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/base/SColor.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// Leaves out untouched when the key is missing or not a number, which is how a colour keeps its
// earlier value. The result tells ReadColors whether to carry the value over.
bool ReadColor(const CKtvVariant& tag, const char* pszKey, uint32_t& out)
{
    const CKtvVariant* pValue = dbread::Find(tag, pszKey);
    if (!dbread::IsNumber(pValue))
        return false;
    out = dbread::UInt(pValue);
    return true;
}

} // namespace

bool CKtvPokerLobbyBottomBarButton::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    if (!container)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_strPrefix = pszId;
    m_pStage = pStage;
    AssignObjects(pStage);
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    const Object spRoot = pSet ? pSet->wpRoot.lock() : nullptr;
    // The button starts in whatever state the root already has, not in a fixed one; without a root
    // it counts as hidden and disabled, and Create still succeeds.
    m_bVisible = spRoot && spRoot->GetVisible();
    m_bEnabled = spRoot && spRoot->GetEnabled();
    if (m_bVisible)
        UpdateObjectsWithSelectedState();
    return true;
}

void CKtvPokerLobbyBottomBarButton::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // The stage's record is selected before the early returns below, and callers read it back
    // through Current(). A live root means the record is already filled, and the lookups are
    // skipped.
    __SDisplayObjectsSet__& set = m_records.Select(pStage);
    if (!set.wpRoot.expired())
        return;
    const std::string strPrefix(m_strPrefix.c_str());
    const Object spRoot = pStage->GetDisplayObjectPtr(strPrefix);
    if (!spRoot)
        return;
    set.wpRoot = spRoot;
    set.wpImage = pStage->GetDisplayObjectPtr(strPrefix + SUFFIX_IMAGE);
    set.wpAttentionIndicator = pStage->GetDisplayObjectPtr(strPrefix + SUFFIX_ATTENTION_INDICATOR);
    set.bRootIsButton = spRoot->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_BUTTON) != nullptr;
    ReadColors(spRoot->GetTag());
}

void CKtvPokerLobbyBottomBarButton::ReadColors(const CKtvVariant& tag)
{
    // The general colour comes first and is copied to its hover colour, then the hover key may
    // override it. A tag with just the normal colour 0xFF336699 gives 0xFF336699 for both; read
    // the other way round, the copy would wipe out a hover colour from the tag.
    if (ReadColor(tag, KEY_COLOR_NORMAL, m_clrNormal))
        m_clrHoverNormal = m_clrNormal;
    ReadColor(tag, KEY_COLOR_HOVER_NORMAL, m_clrHoverNormal);
    if (ReadColor(tag, KEY_COLOR_SELECTED, m_clrSelected))
        m_clrHoverSelected = m_clrSelected;
    ReadColor(tag, KEY_COLOR_HOVER_SELECTED, m_clrHoverSelected);
}

bool CKtvPokerLobbyBottomBarButton::GetVisible() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bVisible;
}

bool CKtvPokerLobbyBottomBarButton::Show(bool bShow)
{
    libzarn::IStage* pStage = m_pStage.load();
    if (!pStage)
        return false;
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_records.Current() || bShow == m_bVisible)
        return false;
    if (bShow) {
        AssignObjects(pStage);
        UpdateObjectsWithSelectedState();
    } else {
        // HandleRootInput ignores the leave message of a hidden button, so a hover kept here would
        // still tint it when it is shown again.
        m_bHovered = false;
    }
    if (const Object spRoot = m_records.Current()->wpRoot.lock()) {
        if (bShow)
            spRoot->SetEnabled(m_bEnabled);
        spRoot->SetVisible(bShow);
    }
    m_bVisible = bShow;
    return true;
}

bool CKtvPokerLobbyBottomBarButton::GetEnabled() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bEnabled;
}

void CKtvPokerLobbyBottomBarButton::SetEnabled(bool bEnabled)
{
    CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (bEnabled == m_bEnabled)
        return;
    m_bEnabled = bEnabled;
    if (const __SDisplayObjectsSet__* pSet = m_records.Current())
        if (const Object spRoot = pSet->wpRoot.lock())
            spRoot->SetEnabled(bEnabled);
}

bool CKtvPokerLobbyBottomBarButton::GetSelectedState() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bSelected;
}

void CKtvPokerLobbyBottomBarButton::SetSelectedState(bool bSelected)
{
    CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (bSelected == m_bSelected)
        return;
    m_bSelected = bSelected;
    UpdateObjectsWithSelectedState();
}

bool CKtvPokerLobbyBottomBarButton::IsHovered() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bHovered;
}

void CKtvPokerLobbyBottomBarButton::SetMessageForNormalState(int nId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_nMessageNormal = nId;
    // Puts the id into the filter that OnMessage asks first; an id left out could be dropped there
    // unseen. A replaced id keeps its bit, which costs no more than some locking, since OnMessage
    // compares the exact id.
    NoteReactingTo(nId);
}

void CKtvPokerLobbyBottomBarButton::SetMessageForSelectedState(int nId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_nMessageSelected = nId;
    NoteReactingTo(nId);
}

void CKtvPokerLobbyBottomBarButton::SetMessageToExecute(int nId, bool bBroadcast)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Zero or a negative id means no message: a click is then still consumed, but nothing is sent.
    m_nMessageToExecute = nId;
    m_bBroadcast = bBroadcast;
}

bool CKtvPokerLobbyBottomBarButton::AddAttentionIndicatorMessagesSet(int nSetId, int nDismissId, int nRearmId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const int aIds[] = {nSetId, nDismissId, nRearmId};
    // A repeated id would map to one kind only and the set would act wrongly on it.
    if (nSetId == nDismissId || nSetId == nRearmId || nDismissId == nRearmId)
        return false;
    // Zero and ids already taken by an earlier set are refused, because the map holds one set and
    // kind per id. All checks come before the first change, so a refused set leaves nothing
    // behind.
    for (const int nId : aIds) {
        if (nId == 0 || m_mapAttentionIds.count(nId))
            return false;
    }
    const size_t nSet = m_vecAttention.size();
    m_vecAttention.push_back(SAttentionState());
    // The kinds serve as indices into aIds, so their values must follow the order of the
    // parameters. A first call with 501, 502 and 503 maps 501 to set 0 with ATTENTION_SET and 503
    // to set 0 with ATTENTION_REARM.
    for (int nKind = ATTENTION_SET; nKind <= ATTENTION_REARM; ++nKind) {
        m_mapAttentionIds[aIds[nKind]] = {nSet, nKind};
        NoteReactingTo(aIds[nKind]);
    }
    return true;
}

void CKtvPokerLobbyBottomBarButton::ResetAttentionIndicator()
{
    CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Clears dismissals too, so the next set message shows the indicator again without a rearm.
    for (SAttentionState& state : m_vecAttention)
        state = SAttentionState();
    UpdateAttentionIndicatorVisibility();
}

// The sets share one indicator: it is wanted while at least one of them is shown, so dismissing
// one set may leave it lit. The caller holds m_mutex.
bool CKtvPokerLobbyBottomBarButton::AnySetShown() const
{
    for (const SAttentionState& state : m_vecAttention) {
        if (state.bShown)
            return true;
    }
    return false;
}

bool CKtvPokerLobbyBottomBarButton::IsAttentionIndicatorShown() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return AnySetShown();
}

// Moves one set by one message and tells whether the indicator needs refreshing. In sequence: set
// shows it, dismiss hides it, a further set is ignored, rearm returns to the start, and set shows
// it again.
bool CKtvPokerLobbyBottomBarButton::ApplyAttention(size_t nSet, int nKind)
{
    if (nSet >= m_vecAttention.size())
        return false;
    SAttentionState& state = m_vecAttention[nSet];
    switch (nKind) {
    case ATTENTION_SET:
        if (state.bDismissed)
            return false;
        state.bShown = true;
        return true;
    case ATTENTION_DISMISS:
        state = SAttentionState{false, true};
        return true;
    default:
        state = SAttentionState();
        return true;
    }
}

void CKtvPokerLobbyBottomBarButton::UpdateObjectsWithSelectedState()
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pSet)
        return;
    // With an image the state is a tint; without one it goes to the root's own selected state. The
    // return keeps the two apart, so a root with a live image gets no SetSelectedState.
    if (const Object spImage = pSet->wpImage.lock()) {
        const uint32_t clr = m_bSelected ? (m_bHovered ? m_clrHoverSelected : m_clrSelected)
                                         : (m_bHovered ? m_clrHoverNormal : m_clrNormal);
        spImage->SetColor(libzarn::SColor(clr));
        return;
    }
    if (const Object spRoot = pSet->wpRoot.lock())
        spRoot->SetSelectedState(m_bSelected);
}

void CKtvPokerLobbyBottomBarButton::UpdateAttentionIndicatorVisibility()
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (const Object spIndicator = pSet ? pSet->wpAttentionIndicator.lock() : nullptr)
        spIndicator->SetVisible(AnySetShown());
}

void CKtvPokerLobbyBottomBarButton::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!m_bVisible || !pSet)
        return;
    m_bHovered = false;
    const Object spIndicator = pSet->wpAttentionIndicator.lock();
    // Read from the object itself and not from the sets, so the new stage repeats what was on
    // screen.
    m_bSavedIndicatorVisible = spIndicator && spIndicator->GetVisible();
    // Only the object is hidden; m_bVisible stays true, and OnOrientationChanged relies on that to
    // show the button again.
    if (const Object spRoot = pSet->wpRoot.lock())
        spRoot->SetVisible(false);
}

void CKtvPokerLobbyBottomBarButton::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                         libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(pStage);
    UpdateObjectsWithSelectedState();
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (const Object spIndicator = pSet ? pSet->wpAttentionIndicator.lock() : nullptr)
        spIndicator->SetVisible(m_bSavedIndicatorVisible);
    if (const Object spRoot = pSet ? pSet->wpRoot.lock() : nullptr) {
        spRoot->SetEnabled(m_bEnabled);
        spRoot->SetVisible(true);
    }
}

// Answers whether the message was for this button's root. What is needed from the members is
// copied inside the inner block, whose end releases both locks before anything is sent.
bool CKtvPokerLobbyBottomBarButton::HandleRootInput(libzarn::IDisplayObject* pTarget, int nId)
{
    if (nId != libzarn::ZRM_MOUSE_OVER && nId != libzarn::ZRM_MOUSE_LEAVE && nId != libzarn::ZRM_LCLICK_END)
        return false;
    int nMessage = 0;
    bool bBroadcast = false;
    libzarn::IStage* pStage = m_pStage.load();
    {
        CKtvStageLock stageLock(pStage);
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        const __SDisplayObjectsSet__* pSet = m_records.Current();
        const Object spRoot = pSet ? pSet->wpRoot.lock() : nullptr;
        if (!m_bVisible || !spRoot || spRoot.get() != pTarget)
            return false;
        if (nId != libzarn::ZRM_LCLICK_END) {
            if (!pSet->bRootIsButton) {
                m_bHovered = nId == libzarn::ZRM_MOUSE_OVER;
                UpdateObjectsWithSelectedState();
            }
            return true;
        }
        nMessage = m_nMessageToExecute;
        bBroadcast = m_bBroadcast;
    }
    // Sent without the stage lock: a broadcast takes the window locks, under which windows take their stages'.
    if (nMessage > 0) {
        if (bBroadcast)
            libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(nMessage, CKtvVariant());
        else if (pStage)
            pStage->PostFrameworkMessage(nMessage, CKtvVariant());
    }
    return true;
}

// Folds an id onto one of 64 bits by its low six bits: 70 and 134 both give bit 6. Unrelated ids
// can thus share a bit, so a set bit means perhaps and a clear one means no. The cast keeps the
// shift count in range for negative ids.
uint64_t CKtvPokerLobbyBottomBarButton::IdBit(int nId)
{
    return uint64_t{1} << (static_cast<unsigned>(nId) & 63u);
}

void CKtvPokerLobbyBottomBarButton::NoteReactingTo(int nId)
{
    m_uReactingIds.fetch_or(IdBit(nId), std::memory_order_relaxed);
}

bool CKtvPokerLobbyBottomBarButton::MayReactTo(libzarn::IDisplayObject* pTarget, int nId) const
{
    if (pTarget && (nId == libzarn::ZRM_MOUSE_OVER || nId == libzarn::ZRM_MOUSE_LEAVE || nId == libzarn::ZRM_LCLICK_END))
        return true;
    return (m_uReactingIds.load(std::memory_order_relaxed) & IdBit(nId)) != 0;
}

int CKtvPokerLobbyBottomBarButton::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    // Most messages concern no button: they pass on without a lock.
    if (!MayReactTo(pTarget, nId))
        return MESSAGE_PASSED_ON;
    {
        // Held for this check alone: keeping it would mean taking the stage lock after m_mutex,
        // the reverse of the order used elsewhere, which can deadlock.
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_records.Current())
            return MESSAGE_PASSED_ON;
    }
    // Comes before the two locks below: holding them here would keep them held while
    // HandleRootInput sends. Input for another target falls through to the id checks.
    if (pTarget && HandleRootInput(pTarget, nId))
        return MESSAGE_CONSUMED;
    CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Both comparisons run, so one id given for both states ends up selected.
    if (m_nMessageNormal > 0 && nId == m_nMessageNormal)
        SetSelectedState(false);
    if (m_nMessageSelected > 0 && nId == m_nMessageSelected)
        SetSelectedState(true);
    // An id can switch the selection and drive an attention set at once, since
    // AddAttentionIndicatorMessagesSet only checks ids against other sets.
    const auto it = m_mapAttentionIds.find(nId);
    if (it != m_mapAttentionIds.end() && ApplyAttention(it->second.first, it->second.second))
        UpdateAttentionIndicatorVisibility();
    // Reported as passed on even after a reaction, so that other receivers can act on it too.
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
