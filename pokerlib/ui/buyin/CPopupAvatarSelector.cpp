/*
 * Lets a player pick one of their poker identities from a drop-down list under a plate. Objects
 * are found through the "objPatterns" maps in the tags of the container and slots, and kept per
 * stage in the set that m_pDisplayObjectsSet points to. Identities flow from the profile table
 * through InitAvatarsData into UpdateAvatarsVisibility, which fills the slots and records in
 * m_vecShownAliases what each slot stands for. A tap comes back through OnMessage as a slot index
 * into that vector. Opening and closing runs as a tween, and m_spTween doubles as the busy flag
 * until OnTweenCompleted clears it. Create has to succeed before Show or taps have any effect.
 */
#include "pokerlib/ui/buyin/CPopupAvatarSelector.h"

#include <string>

#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

// The result does not own the object. The shared pointer passed in is often a temporary, so the
// object has to be kept alive elsewhere.
libzarn::ITextField* TextOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

// The child at the path that the "objPatterns" map of the object names under the key, or empty.
std::shared_ptr<libzarn::IDisplayObject> PatternChild(libzarn::IDisplayObject* pRoot, const CKtvVariant* pPatterns,
                                                      const char* pszKey)
{
    const CKtvVariant* pPath = pPatterns ? dbread::Find(*pPatterns, pszKey) : nullptr;
    // A path of another type than string counts as missing, so a faulty entry leaves that one
    // object unbound and the rest still work.
    if (!pPath || pPath->GetType() != CKtvVariant::Type::STRING)
        return {};
    return libzarn::CDisplayObject::GetChildByIndexPattern(pRoot, pPath->AsString());
}

} // namespace

// Either table may stay null. Without the profile table no identities are loaded, and without
// token data UpdateAvatarsVisibility lets the number of slots decide how many are listed.
CPopupAvatarSelector::CPopupAvatarSelector()
{
    m_spAppDB = CKtvPokerLibApplicationFactory::GetAppDatabase();
    void* pTable = nullptr;
    if (m_spAppDB && m_spAppDB->QueryAppDBTable(IKtvPokerDBPlayerProfileTable::IID, &pTable))
        m_pPlayerProfileTable = static_cast<IKtvPokerDBPlayerProfileTable*>(pTable);
    if (m_spAppDB && m_spAppDB->QueryAppDBTable(IKtvPokerTokenData::IID, &pTable))
        m_pTokenData = static_cast<IKtvPokerTokenData*>(pTable);
}

CPopupAvatarSelector::~CPopupAvatarSelector()
{
    // A callback that is already waiting for the lock holds its own reference to the lifeline
    // cell, so the cell outlives this object. Once the callback gets the lock it reads the null
    // written here and leaves the selector alone.
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    // Under the stage lock, which a completing tween takes before it reaches the selector.
    CKtvStageLock lock(spStage.get());
    *m_spLifeline = nullptr;
    m_spTween.reset();
}

bool CPopupAvatarSelector::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    libzarn::IStage* pStage = container ? container->GetStage() : nullptr;
    // The ID is required because AssignObjects finds the container by it again on whatever stage
    // is passed in later, for example after a rotation.
    if (!pStage || !container->GetID() || !*container->GetID())
        return false;
    m_strContainerId = container->GetID();
    m_stage.Set(pStage);
    AssignObjects(pStage);
    InitAvatarsData();
    UpdateOpenedListIndicator();
    return true;
}

void CPopupAvatarSelector::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // There is one record for each stage, so switching back to a known stage finds its objects
    // already bound.
    __SDisplayObjectsSet__& set = m_mapDisplayObjectsSets.Select(pStage);
    m_pDisplayObjectsSet = &set;
    // A bound container marks the record as complete. If the container was not found, the next
    // call tries the lookup again.
    if (set.pContainer)
        return;
    set.pContainer = pStage->GetDisplayObject(std::string(m_strContainerId.c_str()));
    if (!set.pContainer)
        return;
    const CKtvVariant* pPatterns = dbread::Find(set.pContainer->GetTag(), "objPatterns");
    if (!dbread::IsMap(pPatterns))
        return;
    if (auto spPlate = PatternChild(set.pContainer, pPatterns, "plateTouchObj")) {
        set.pPlateTouchObj = spPlate.get();
        set.pPlateTouchObj->SetTouchable(true);
    }
    set.pArrowIndicator = PatternChild(set.pContainer, pPatterns, "arrowIndicator").get();
    set.pNicknameText = TextOf(PatternChild(set.pContainer, pPatterns, "nicknameText"));
    set.pAvatarObj = dynamic_cast<CKtvPokerAvatar*>(PatternChild(set.pContainer, pPatterns, "avatarObj").get());
    set.pAvatarsContainer = PatternChild(set.pContainer, pPatterns, "avatarsContainer").get();
    // Without a scalar under this key the current mode stays, so a value set through
    // SetAvatarSelectionOfflineMode survives the binding.
    if (const CKtvVariant* pOffline = dbread::Find(*pPatterns, "selectionOfflineMode"); dbread::IsScalar(pOffline))
        SetAvatarSelectionOfflineMode(dbread::Bool(pOffline));
    const CKtvVariant* pClose = dbread::Find(*pPatterns, "closeAvatarsListAfterSelection");
    if (dbread::IsScalar(pClose))
        m_bCloseAvatarsListAfterSelection = dbread::Bool(pClose);
    libzarn::IDisplayObject* pSlotsParent = set.pAvatarsContainer;
    // The presence of the key decides, not the success of the lookup. A path that leads nowhere
    // gives a null parent and thus no slots, with no return to avatarsContainer.
    if (dbread::Find(*pPatterns, "avatarsPlaceholderContainer"))
        pSlotsParent = PatternChild(set.pContainer, pPatterns, "avatarsPlaceholderContainer").get();
    BindSlots(pSlotsParent, set);
}

// Fills three parallel vectors in which index i is the i-th child of the parent. A child without a
// usable "objPatterns" map still holds its place, with null avatar and text, so the indexes stay
// aligned with m_vecShownAliases.
void CPopupAvatarSelector::BindSlots(libzarn::IDisplayObject* pSlotsParent, __SDisplayObjectsSet__& set)
{
    const int nSlots = pSlotsParent ? pSlotsParent->GetChildrenCount() : 0;
    if (nSlots <= 0)
        return;
    const size_t n = static_cast<size_t>(nSlots);
    set.vecSlots.assign(n, nullptr);
    set.vecSlotAvatars.assign(n, nullptr);
    set.vecSlotNicknameTexts.assign(n, nullptr);
    // Grows but does not shrink, as the vector is shared by the records of all stages. With 3
    // slots on one stage and 5 on another it ends at 5, and slot indexes of both records stay in
    // range.
    if (m_vecShownAliases.size() < n)
        m_vecShownAliases.resize(n);
    for (int i = 0; i < nSlots; ++i) {
        std::shared_ptr<libzarn::IDisplayObject> spSlot = pSlotsParent->GetChildAt(i);
        set.vecSlots[static_cast<size_t>(i)] = spSlot.get();
        if (!spSlot)
            continue;
        const CKtvVariant* pPatterns = dbread::Find(spSlot->GetTag(), "objPatterns");
        if (!dbread::IsMap(pPatterns))
            continue;
        set.vecSlotAvatars[static_cast<size_t>(i)] =
            dynamic_cast<CKtvPokerAvatar*>(PatternChild(spSlot.get(), pPatterns, "avatarTexture").get());
        set.vecSlotNicknameTexts[static_cast<size_t>(i)] =
            TextOf(PatternChild(spSlot.get(), pPatterns, "nicknameText"));
    }
}

// Takes the selection from the profile table again, so a choice made offline and held in the
// members alone is overwritten here.
void CPopupAvatarSelector::InitAvatarsData()
{
    if (!m_pPlayerProfileTable)
        return;
    m_nSelectedAvatarId = m_pPlayerProfileTable->GetPlayerAvatarId();
    m_strSelectedNickname = m_pPlayerProfileTable->GetPlayerNickname();
    m_vecPlayerAliases = m_pPlayerProfileTable->GetPlayerAliasesData();
    UpdateAvatarsVisibility();
}

void CPopupAvatarSelector::UpdateAvatarsVisibility()
{
    if (!m_pPlayerProfileTable)
        return;
    // The alias list counts the current identity too, so 4 aliases mean 3 others. The empty case
    // is split off because 0 - 1 would wrap to a huge unsigned number.
    const uint64_t nOthers = m_vecPlayerAliases.empty() ? 0 : m_vecPlayerAliases.size() - 1;
    if (nOthers != m_nOtherAliasesCount) {
        m_nOtherAliasesCount = nOthers;
        UpdateOpenedListIndicator();
    }
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet)
        return;
    if (pSet->pAvatarObj)
        pSet->pAvatarObj->SetAvatarId(m_nSelectedAvatarId);
    if (pSet->pNicknameText)
        pSet->pNicknameText->SetText(m_strSelectedNickname);
    const uint32_t nAllowed = m_pTokenData ? m_pTokenData->GetMaxIdentitiesAllowed() : 0;
    // The current identity uses up one of the allowed ones. With 5 allowed the list may show 4, or
    // 3 if there are just 3 slots. With 0 allowed the limit is 0 and all slots get hidden below.
    size_t nLimit = nAllowed == 0 ? 0 : nAllowed - 1;
    // Without token data the slots limit the list.
    if (!m_pTokenData || nLimit > pSet->vecSlots.size())
        nLimit = pSet->vecSlots.size();
    size_t i = 0;
    for (const Identity& alias : m_vecPlayerAliases) {
        if (i >= nLimit)
            break;
        // The current identity is recognised by nickname, as two aliases may share an avatar id.
        // The skip does not advance i, so the slots fill without a gap: with A, B, C and B
        // selected, slot 0 gets A and slot 1 gets C.
        if (alias.second == m_strSelectedNickname)
            continue;
        if (libzarn::IDisplayObject* pSlot = pSet->vecSlots[i]) {
            m_vecShownAliases[i] = alias;
            if (pSet->vecSlotAvatars[i])
                pSet->vecSlotAvatars[i]->SetAvatarId(alias.first);
            if (pSet->vecSlotNicknameTexts[i])
                pSet->vecSlotNicknameTexts[i]->SetText(alias.second);
            pSlot->SetVisible(true);
        }
        ++i;
    }
    // Slots left over are hidden and their identity is blanked, so that an index from an earlier,
    // longer list cannot pick a stale alias.
    for (; i < pSet->vecSlots.size(); ++i) {
        if (pSet->vecSlots[i])
            pSet->vecSlots[i]->SetVisible(false);
        m_vecShownAliases[i] = Identity();
    }
    UpdatePlateTouchable();
}

// Has to run after a change of m_bReadOnly or m_nOtherAliasesCount, as both decide whether the
// plate reacts to touch.
void CPopupAvatarSelector::UpdatePlateTouchable()
{
    if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->pPlateTouchObj)
        m_pDisplayObjectsSet->pPlateTouchObj->SetTouchable(!m_bReadOnly && m_nOtherAliasesCount > 0);
}

void CPopupAvatarSelector::UpdateOpenedListIndicator()
{
    libzarn::IDisplayObject* pArrow = m_pDisplayObjectsSet ? m_pDisplayObjectsSet->pArrowIndicator : nullptr;
    if (!pArrow)
        return;
    // In read-only mode the arrow is hidden below, so its angle is left as it was.
    if (!m_bReadOnly)
        pArrow->SetRotation(m_bAvatarsListOpened ? 180.0f : 0.0f);
    pArrow->SetVisible(!m_bReadOnly && m_nOtherAliasesCount > 0);
}

// Flips the state first and then animates towards it. Calls are ignored while a tween runs, so a
// quick second tap cannot reverse the list halfway. CloseAvatarsList calls this with the stage
// lock held, so the lock must allow nesting on one thread.
void CPopupAvatarSelector::ToggleAvatarsList()
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    CKtvStageLock lock(spStage.get());
    libzarn::IDisplayObject* pList = m_pDisplayObjectsSet ? m_pDisplayObjectsSet->pAvatarsContainer : nullptr;
    if (m_bReadOnly || !pList || m_spTween)
        return;
    m_bAvatarsListOpened = !m_bAvatarsListOpened;
    if (m_bAvatarsListOpened) {
        // The list must be visible while it grows, hence it is shown at height 0 first. On closing
        // it stays visible during the shrink, and OnTweenCompleted hides it.
        pList->SetVisible(true);
        pList->SetScaleY(0.0f);
    }
    auto spTween = std::make_shared<libzarn::CTween>(pList->GetSelfDisplayObjectPtr(), LIST_TWEEN_MS,
                                                     std::string(libzarn::CTweenTransitions::LINEAR.c_str()));
    // The callback holds weak references, so a tween that is still queued keeps neither the stage
    // nor the lifeline alive.
    const std::weak_ptr<libzarn::IStage> wpStage = spStage;
    std::weak_ptr<CPopupAvatarSelector*> wpLifeline = m_spLifeline;
    spTween->RegisterCompleteCallback(
        [wpLifeline, wpStage](const CKtvVariant& data) {
            std::shared_ptr<CPopupAvatarSelector*> spLifeline = wpLifeline.lock();
            const std::shared_ptr<libzarn::IStage> spTweenStage = wpStage.lock();
            if (!spLifeline || !spTweenStage)
                return;
            // The lock comes before the look into the lifeline. In the other order the destructor
            // could empty it between the check and the call.
            CKtvStageLock stageLock(spTweenStage.get());
            if (*spLifeline)
                (*spLifeline)->OnTweenCompleted(data);
        },
        CKtvVariant(m_bAvatarsListOpened));
    spTween->Animate("scaley", CKtvVariant(m_bAvatarsListOpened ? 1.0 : 0.0));
    m_spTween = spTween;
    libzarn::IWindow* pWindow = spStage ? spStage->GetWindowDevice() : nullptr;
    if (libzarn::IJuggler* pJuggler = pWindow ? pWindow->GetJuggler() : nullptr)
        pJuggler->Add(spTween);
}

void CPopupAvatarSelector::OnTweenCompleted(const CKtvVariant&)
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    CKtvStageLock lock(spStage.get());
    // Clearing the tween lets ToggleAvatarsList and slot taps work again.
    m_spTween.reset();
    if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->pAvatarsContainer)
        m_pDisplayObjectsSet->pAvatarsContainer->SetVisible(m_bAvatarsListOpened);
    UpdateOpenedListIndicator();
}

void CPopupAvatarSelector::CloseAvatarsList()
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    CKtvStageLock lock(spStage.get());
    if (m_bAvatarsListOpened)
        ToggleAvatarsList();
}

// The index is a slot position as laid out by UpdateAvatarsVisibility, not a position in
// m_vecPlayerAliases, which also holds the current identity.
void CPopupAvatarSelector::SetectAnotherAvatar(uint64_t nIndex)
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    if (m_bReadOnly || m_nOtherAliasesCount == 0 || nIndex >= m_vecShownAliases.size())
        return;
    const Identity alias = m_vecShownAliases[static_cast<size_t>(nIndex)];
    // A slot without identity is not a choice: it would switch to an empty alias.
    if (alias.second.empty())
        return;
    // Offline the choice takes effect at once. Otherwise a request is sent and the members stay as
    // they are, until InitAvatarsData reads the profile table again, as it does on the profile
    // update message.
    if (m_bAvatarSelectionOfflineMode) {
        CKtvStageLock lock(spStage.get());
        m_nSelectedAvatarId = alias.first;
        m_strSelectedNickname = alias.second;
        UpdateAvatarsVisibility();
    } else {
        ::pokerapi::SetIdentity(alias.second);
    }
    if (m_bCloseAvatarsListAfterSelection)
        CloseAvatarsList();
}

// A null target marks a message that concerns no particular object. It is passed on even when
// handled, so that other receivers get it as well.
int CPopupAvatarSelector::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!spStage || !pSet)
        return MESSAGE_PASSED_ON;
    if (!pTarget) {
        // A hidden selector can skip the update because Show(true) reloads the data. In read-only
        // mode a reload would draw the player's own identity over the fixed one.
        if (nId == ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED && m_bVisible && !m_bReadOnly) {
            CKtvStageLock lock(spStage.get());
            InitAvatarsData();
        }
        return MESSAGE_PASSED_ON;
    }
    if (nId != libzarn::ZRM_LCLICK_END || m_bReadOnly)
        return MESSAGE_PASSED_ON;
    if (pTarget == pSet->pPlateTouchObj) {
        // A tap on the plate counts as consumed even when it toggles nothing, for instance while
        // the selector is disabled.
        if (m_bEnabled && m_nOtherAliasesCount > 0)
            ToggleAvatarsList();
        return MESSAGE_CONSUMED;
    }
    // Taken before m_spTween is read, as the tween's completion changes that member under the same
    // lock.
    CKtvStageLock lock(spStage.get());
    if (!m_bEnabled || m_spTween)
        return MESSAGE_PASSED_ON;
    for (size_t i = 0; i < pSet->vecSlots.size(); ++i) {
        if (pSet->vecSlots[i] && pSet->vecSlots[i] == pTarget) {
            SetectAnotherAvatar(i);
            return MESSAGE_CONSUMED;
        }
    }
    return MESSAGE_PASSED_ON;
}

// Returns true just when the visibility changes. Showing binds the objects of the current stage
// and reloads the identities before the container appears.
bool CPopupAvatarSelector::Show(bool bShow)
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    if (!spStage || !m_pDisplayObjectsSet || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(spStage.get());
    if (bShow) {
        AssignObjects(spStage.get());
        InitAvatarsData();
    }
    CloseAvatarsList();
    if (m_pDisplayObjectsSet->pContainer)
        m_pDisplayObjectsSet->pContainer->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

// The flag gates taps in OnMessage. Drawing does not depend on it, and the plate keeps its
// touchable state.
void CPopupAvatarSelector::SetEnabled(bool bEnabled)
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    if (!spStage || bEnabled == m_bEnabled)
        return;
    m_bEnabled = bEnabled;
    CloseAvatarsList();
}

void CPopupAvatarSelector::ResetInitialState()
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    if (!spStage)
        return;
    CloseAvatarsList();
    InitAvatarsData();
}

void CPopupAvatarSelector::SetReadOnly(bool bReadOnly)
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    if (!spStage || !m_pDisplayObjectsSet || bReadOnly == m_bReadOnly)
        return;
    // Set before the updates below, since they read it to decide on the arrow and the plate.
    m_bReadOnly = bReadOnly;
    // A fixed identity was drawn over the player's own, so the own one is loaded again. Clearing
    // the stored pair also matters later: the same identity given in a new read-only phase would
    // otherwise be dropped as unchanged.
    if (!bReadOnly && !m_strReadOnlyNickname.empty()) {
        m_strReadOnlyNickname = TKtvString<char>();
        m_nReadOnlyAvatarId = 0;
        ResetInitialState();
    }
    CKtvStageLock lock(spStage.get());
    UpdatePlateTouchable();
    CloseAvatarsList();
    UpdateOpenedListIndicator();
}

// Accepted in read-only mode alone, with a positive avatar id and a nickname. GetSelectedAvatarId
// keeps returning the player's own avatar, as the fixed identity has members of its own.
void CPopupAvatarSelector::SetReadOnlyModeIdentity(const TKtvString<char>& strNickname, int nAvatarId)
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    if (!m_bReadOnly || nAvatarId <= 0 || strNickname.empty() ||
        (nAvatarId == m_nReadOnlyAvatarId && strNickname == m_strReadOnlyNickname))
        return;
    m_nReadOnlyAvatarId = nAvatarId;
    m_strReadOnlyNickname = strNickname;
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (!pSet || !pSet->pAvatarObj)
        return;
    CKtvStageLock lock(spStage.get());
    pSet->pAvatarObj->SetAvatarId(nAvatarId);
    if (pSet->pNicknameText)
        pSet->pNicknameText->SetText(strNickname);
}

void CPopupAvatarSelector::SetAvatarSelectionOfflineMode(bool bOffline)
{
    if (bOffline != m_bAvatarSelectionOfflineMode)
        m_bAvatarSelectionOfflineMode = bOffline;
}

// Hides the old layout but keeps m_bVisible and m_bAvatarsListOpened, from which
// OnOrientationChanged restores the new one. Dropping the tween keeps the busy flag from blocking
// the list after the turn.
void CPopupAvatarSelector::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    if (!m_bVisible || !m_pDisplayObjectsSet)
        return;
    CKtvStageLock lock(spStage.get());
    m_spTween.reset();
    if (m_pDisplayObjectsSet->pContainer)
        m_pDisplayObjectsSet->pContainer->SetVisible(false);
    if (libzarn::IDisplayObject* pList = m_pDisplayObjectsSet->pAvatarsContainer) {
        pList->SetVisible(false);
        pList->SetScaleY(0.0f);
    }
}

void CPopupAvatarSelector::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // The stage is stored even while the selector is hidden, so that a later Show(true) binds the
    // objects of the new one.
    m_stage.Set(pStage);
    if (!m_bVisible || !pStage)
        return;
    AssignObjects(pStage);
    if (libzarn::IDisplayObject* pList = m_pDisplayObjectsSet->pAvatarsContainer) {
        // The list takes its final height directly, 1 when open and 0 when closed, with no
        // animation after a turn.
        pList->SetScaleY(m_bAvatarsListOpened ? 1.0f : 0.0f);
        pList->SetVisible(m_bAvatarsListOpened);
        UpdateOpenedListIndicator();
    }
    InitAvatarsData();
    if (m_pDisplayObjectsSet->pContainer)
        m_pDisplayObjectsSet->pContainer->SetVisible(true);
}

} // namespace ktvpokerlib
