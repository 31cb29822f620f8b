// The identity badge: its objects bound per stage by the container's id, the current identity, the popup's
// identities and free slots, showing and hiding, and the touches that switch, edit or create an identity.

#include "pokerlib/ui/lobby/account/CKtvPokerLobbyIdentityQuickSelector.h"

#include <algorithm>
#include <string>

#include "framework/animation/CTween.h"
#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/tables/account/IKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/account/LobbyAccountViewParts.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

using namespace lobbyaccount;

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// Null for an expired object and for one of another type. FindObjects uses this to drop objects
// that carry the avatar's id but are not avatars.
CKtvPokerAvatar* AsAvatar(const std::weak_ptr<libzarn::IDisplayObject>& wpObject)
{
    return dynamic_cast<CKtvPokerAvatar*>(wpObject.lock().get());
}

void SetText(const std::weak_ptr<libzarn::IDisplayObject>& wpObject, const TKtvString<char>& strText)
{
    if (libzarn::ITextField* pText = AsTextField(wpObject.lock()))
        pText->SetText(strText);
}

// A copy of the map under the key of a "layoutChangeProperties" tag entry; empty otherwise.
CKtvVariant LayoutProperties(const CKtvVariant& tag, const char* pszState)
{
    const CKtvVariant* pChange = dbread::Find(tag, "layoutChangeProperties");
    const CKtvVariant* pState = pChange ? dbread::Find(*pChange, pszState) : nullptr;
    return pState && pState->GetType() == CKtvVariant::Type::MAP ? CKtvVariant().CopyFrom(*pState) : CKtvVariant();
}

} // namespace

// The table pointers may be null, so the methods test them before use. Only the profile table is
// indispensable: Create fails without it.
CKtvPokerLobbyIdentityQuickSelector::CKtvPokerLobbyIdentityQuickSelector()
{
    m_spLifeline->pSelector = this;
    m_spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pProfileTable = QueryTable<IKtvPokerDBPlayerProfileTable>(m_spDatabase);
    m_pTokenData = QueryTable<IKtvPokerTokenData>(m_spDatabase);
    m_pUserSettingsTable = QueryTable<IKtvCommonDBUserSettingsTable>(m_spDatabase);
}

CKtvPokerLobbyIdentityQuickSelector::~CKtvPokerLobbyIdentityQuickSelector()
{
    {
        // Anyone still holding the lifeline finds a null selector from here on, and the mutex
        // makes this wait for a holder that is using the pointer under it. The mutex is released
        // before the stage lock is taken, so the two are not held together.
        std::lock_guard<std::mutex> lifelineLock(m_spLifeline->mutex);
        m_spLifeline->pSelector = nullptr;
    }
    CKtvStageLock lock(m_pStage);
    m_spTween.reset();
}

// Fails without a profile table, a container, a stage or a non-empty id. The badge starts hidden,
// with m_bVisible matching, so that the first Show(true) is seen as a change.
bool CKtvPokerLobbyIdentityQuickSelector::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    if (!m_pProfileTable || !container)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    CKtvStageLock lock(pStage);
    m_pStage = pStage;
    // Must be set before AssignObjects, because FindObjects builds the id of each object from it.
    // For a container "Badge" it looks up "BadgeCurrentAvatar", "BadgeIdentityContainer0" and so
    // on.
    m_strContainerId = pszId;
    AssignObjects(pStage);
    if (const __SDisplayObjectsSet__* pSet = m_records.Current()) {
        m_bVisible = false;
        SetVisible(pSet->wpMain.lock(), false);
    }
    return true;
}

// Each stage has its own set. The search by id runs only when the main object of that set is gone,
// which is so for a new set and after the layout was destroyed; otherwise the objects found
// earlier are kept.
void CKtvPokerLobbyIdentityQuickSelector::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    __SDisplayObjectsSet__& set = m_records.Select(pStage);
    if (set.wpMain.expired())
        FindObjects(pStage, set);
}

void CKtvPokerLobbyIdentityQuickSelector::FindObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    const std::string strId(m_strContainerId.c_str());
    const auto Find = [&](const std::string& strSuffix) { return FindObject(pStage, strId + strSuffix); };
    // The empty suffix finds the container itself, whose weak pointer AssignObjects tests to
    // decide whether to search again.
    set.wpMain = Find("");
    set.wpCurrentContainer = Find("CurrentIdentityContainer");
    set.wpCurrentAvatar = Find("CurrentAvatar");
    if (!AsAvatar(set.wpCurrentAvatar))
        set.wpCurrentAvatar.reset();
    set.wpCurrentAlias = Find("CurrentAlias");
    set.wpOpenedIndicator = Find("CurrentIdentityOpenedIndicator");
    set.wpExtraTouch = Find("CurrentIdentityContainerExtraTouchContainer");
    set.wpEditButton = Find("CurrentIdentityEditButton");
    set.wpAliasHighlight = Find("CurrentIdentityAliasHilghlight");
    set.wpPopup = Find("Popup");
    set.wpAnimationCover = Find("PopupAnimationCover");
    set.vecItems.clear();
    // The number of items comes from the layout: the search ends at the first missing index, so
    // containers 0, 1 and 3 give two items. Only the container is required; the other parts of an
    // item may be absent.
    for (int i = 0;; ++i) {
        const std::string strIndex = std::to_string(i);
        SItem item;
        item.wpContainer = Find("IdentityContainer" + strIndex);
        if (item.wpContainer.expired())
            break;
        item.wpAvatar = Find("IdentityAvatar" + strIndex);
        if (!AsAvatar(item.wpAvatar))
            item.wpAvatar.reset();
        item.wpAddButton = Find("IdentityAddButton" + strIndex);
        item.wpAliasText = Find("IdentityAlias" + strIndex);
        item.wpEditButton = Find("IdentityEditButton" + strIndex);
        set.vecItems.push_back(item);
    }
    if (const Object spContainer = set.wpCurrentContainer.lock()) {
        set.vecPlacementSets.clear();
        const CKtvVariant* pSets = dbread::Find(spContainer->GetTag(), "avatarPlacementSets");
        for (size_t i = 0; i < dbread::VectorSize(pSets); ++i)
            set.vecPlacementSets.push_back(CKtvVariant().CopyFrom(*dbread::At(*pSets, i)));
    }
    if (const Object spAvatar = set.wpCurrentAvatar.lock()) {
        set.avatarClosed = LayoutProperties(spAvatar->GetTag(), "closed");
        set.avatarOpened = LayoutProperties(spAvatar->GetTag(), "opened");
    }
    if (const Object spTouch = set.wpExtraTouch.lock()) {
        set.touchClosed = LayoutProperties(spTouch->GetTag(), "closed");
        set.touchOpened = LayoutProperties(spTouch->GetTag(), "opened");
    }
    // The present value is passed as the default, so a popup without this tag entry keeps the
    // slide time already set.
    if (const Object spPopup = set.wpPopup.lock())
        m_nSlideTime = dbread::Int(dbread::Find(spPopup->GetTag(), "slideAnimationTime"), m_nSlideTime);
}

TKtvString<char> CKtvPokerLobbyIdentityQuickSelector::Nickname() const
{
    return m_pProfileTable ? m_pProfileTable->GetPlayerNickname() : TKtvString<char>();
}

void CKtvPokerLobbyIdentityQuickSelector::SetMainIdentityObjectsWithData()
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pSet || !m_pProfileTable)
        return;
    if (CKtvPokerAvatar* pAvatar = AsAvatar(pSet->wpCurrentAvatar))
        pAvatar->SetAvatarId(m_pProfileTable->GetPlayerAvatarId());
    SetText(pSet->wpCurrentAlias, Nickname());
}

// Refills the items in place: first the player's other identities, then free slots up to the
// allowed number, and the remaining items are hidden. The filled and the free branch set the same
// objects, so an item can change from one to the other without keeping anything of its former
// look.
void CKtvPokerLobbyIdentityQuickSelector::SetupPopupObjectsWithData()
{
    __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pSet)
        return;
    // Signed: no identity allowed means no slot, not a wrapped count of slots.
    const int64_t nMax = m_pTokenData ? static_cast<int64_t>(m_pTokenData->GetMaxIdentitiesAllowed()) : 0;
    // One is taken off for the current identity, which the badge shows and the popup does not.
    // With 4 allowed, 5 items and two other identities, nAllowed is 3: items 0 and 1 are filled, 2
    // is a free slot, 3 and 4 are hidden.
    const int64_t nAllowed = std::max<int64_t>(0, nMax - 1);
    const int64_t nSlots = static_cast<int64_t>(pSet->vecItems.size());
    int64_t nFilled = 0;
    const TKtvString<char> strCurrent = Nickname();
    if (nSlots > 0 && m_pProfileTable) {
        for (const IKtvPokerDBPlayerProfileTable::Identity& identity : m_pProfileTable->GetPlayerAliasesData()) {
            if (nFilled >= nAllowed || nFilled >= nSlots)
                break;
            // The current identity is recognised by its alias and skipped before nFilled is
            // raised, so it leaves no gap between the items.
            if (identity.second == strCurrent)
                continue;
            SItem& item = pSet->vecItems[static_cast<size_t>(nFilled++)];
            SetVisible(item.wpAddButton.lock(), false);
            if (CKtvPokerAvatar* pAvatar = AsAvatar(item.wpAvatar)) {
                pAvatar->SetAvatarId(identity.first);
                pAvatar->SetVisible(true);
            }
            SetVisible(item.wpEditButton.lock(), true);
            SetText(item.wpAliasText, identity.second);
            SetVisible(item.wpContainer.lock(), true);
            // These two fields are what OnItemClick goes by later: whether a touch switches the
            // identity or creates one, and which alias it sends.
            item.bEmptySlot = false;
            item.strAlias = identity.second;
        }
    }
    for (int64_t k = nFilled; k < nSlots; ++k) {
        SItem& item = pSet->vecItems[static_cast<size_t>(k)];
        item.bEmptySlot = true;
        item.strAlias = TKtvString<char>();
        if (k >= nAllowed) {
            SetVisible(item.wpContainer.lock(), false);
            continue;
        }
        SetVisible(item.wpAddButton.lock(), true);
        if (CKtvPokerAvatar* pAvatar = AsAvatar(item.wpAvatar)) {
            pAvatar->ResetAvatar();
            pAvatar->SetVisible(false);
        }
        SetVisible(item.wpEditButton.lock(), false);
        SetText(item.wpAliasText, LocalizedLabel(LABEL_EXTRA_IDENTITY));
        SetVisible(item.wpContainer.lock(), true);
    }
}

// Returns true only if the visibility changed. Without a stage or bound objects, or when the badge
// is already in the wanted state, nothing is done and no message is posted.
bool CKtvPokerLobbyIdentityQuickSelector::Show(bool bShow)
{
    libzarn::IStage* pStage = m_pStage;
    if (!pStage)
        return false;
    CKtvStageLock lock(pStage);
    if (!m_records.Current() || m_bVisible == bShow)
        return false;
    if (bShow) {
        // Binds again before filling, in case the layout was rebuilt while the badge was hidden.
        // The container becomes visible only after the data is in place.
        AssignObjects(pStage);
        SetMainIdentityObjectsWithData();
        UpdateControlsByCreateIdentityViewVisibility();
        SetVisible(m_records.Current()->wpMain.lock(), true);
        pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_IDENTITY_QUICK_SELECTOR_SHOWN, CKtvVariant());
    } else {
        const __SDisplayObjectsSet__& set = *m_records.Current();
        SetVisible(set.wpMain.lock(), false);
        if (m_bPopupOpen || m_spTween) {
            // Closed at once, without the slide and without its message.
            m_spTween.reset();
            m_bPopupOpen = false;
            SetVisible(set.wpPopup.lock(), false);
            // The badge goes back to its closed look, so it does not come back showing the open one.
            UpdateControlsByPopupVisibility();
        }
        m_bCreateViewShown = false;
        pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_IDENTITY_QUICK_SELECTOR_HIDDEN, CKtvVariant());
    }
    m_bVisible = bShow;
    return true;
}

// The alias selects the purpose: callers pass the alias of an existing identity to edit it and an
// empty variant to create a new one.
void CKtvPokerLobbyIdentityQuickSelector::RequestCreateView(const CKtvVariant& alias)
{
    if (libzarn::IStage* pStage = m_pStage)
        pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_IDENTITY_CREATE_VIEW_REQUEST, alias);
}

// Unlike the other notices handled here, those about the creation view are expected with a target.
// They are passed on after use, as are all the framework messages below.
int CKtvPokerLobbyIdentityQuickSelector::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    libzarn::IStage* pStage = m_pStage;
    if (!pStage || !m_records.Current())
        return MESSAGE_PASSED_ON;
    if (pTarget) {
        if (nId == ZRM_KTVPOKERLIB_IDENTITY_CREATE_VIEW_SHOWN || nId == ZRM_KTVPOKERLIB_IDENTITY_CREATE_VIEW_HIDDEN) {
            CKtvStageLock lock(pStage);
            m_bCreateViewShown = nId == ZRM_KTVPOKERLIB_IDENTITY_CREATE_VIEW_SHOWN;
            UpdateControlsByCreateIdentityViewVisibility();
            return MESSAGE_PASSED_ON;
        }
        return nId == libzarn::ZRM_LCLICK_END ? OnClick(pTarget) : MESSAGE_PASSED_ON;
    }
    // A request to open never closes: with the popup already open it does nothing, while a touch
    // on the badge toggles.
    if (nId == ZRM_KTVPOKERLIB_IDENTITY_QUICK_SELECTOR_POPUP_OPEN_REQUEST) {
        if (!m_bPopupOpen)
            ShowPopup(true);
    } else if (nId == ZRM_KTVPOKERLIB_PLATFORM_TOKEN_RECEIVED) {
        // The allowed number of identities comes from the token data, so the slots are worked out
        // again even while the popup is closed.
        CKtvStageLock lock(pStage);
        SetupPopupObjectsWithData();
    } else if (nId == ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED) {
        // A visible badge is refreshed, and its popup only if open. A hidden one appears only if
        // ActivateVisibilityOnPlayerProfileUpdate asked for it; the flag is not cleared here, so
        // it also holds for later updates.
        if (m_bVisible) {
            CKtvStageLock lock(pStage);
            SetMainIdentityObjectsWithData();
            if (m_bPopupOpen)
                SetupPopupObjectsWithData();
        } else if (m_bShowOnProfileUpdate) {
            Show(true);
        }
    }
    return MESSAGE_PASSED_ON;
}

// The badge's own objects come first and respond even during a slide, so a moving popup can be
// reversed. The items respond only when the popup is open and at rest.
int CKtvPokerLobbyIdentityQuickSelector::OnClick(libzarn::IDisplayObject* pTarget)
{
    const __SDisplayObjectsSet__& set = *m_records.Current();
    if (Is(set.wpExtraTouch, pTarget) || Is(set.wpCurrentAvatar, pTarget)) {
        ShowPopup(!m_bPopupOpen);
        return MESSAGE_CONSUMED;
    }
    if (Is(set.wpEditButton, pTarget)) {
        RequestCreateView(CKtvVariant(Nickname()));
        ShowPopup(false);
        return MESSAGE_CONSUMED;
    }
    bool bSliding = false;
    {
        // The tween is read under the stage lock, the same lock under which Show and the
        // destructor drop it.
        CKtvStageLock lock(m_pStage);
        bSliding = m_spTween != nullptr;
    }
    if (!m_bPopupOpen || bSliding)
        return MESSAGE_PASSED_ON;
    for (const SItem& item : set.vecItems)
        if (OnItemClick(item, pTarget) == MESSAGE_CONSUMED)
            return MESSAGE_CONSUMED;
    return MESSAGE_PASSED_ON;
}

// The container of a filled item switches to that identity, and that of a free slot asks for a new
// one. Each touch that is recognised also closes the popup; anything else is left for the next
// item.
int CKtvPokerLobbyIdentityQuickSelector::OnItemClick(const SItem& item, libzarn::IDisplayObject* pTarget)
{
    // Items beyond the allowed identities are hidden: they stand for nothing.
    if (const Object spContainer = item.wpContainer.lock(); !spContainer || !spContainer->GetVisible())
        return MESSAGE_PASSED_ON;
    if (Is(item.wpContainer, pTarget)) {
        if (item.bEmptySlot) {
            RequestCreateView(CKtvVariant());
        } else {
            // Only the request is sent here. The badge keeps showing the old identity until a
            // profile update reaches OnMessage and the data is read again.
            pokerapi::SetIdentity(item.strAlias);
            if (m_pUserSettingsTable)
                m_pUserSettingsTable->SetValue(IDENTITY_CHANGED_AT_KEY,
                                               CKtvVariant(static_cast<unsigned long long>(CDateTimeUtil::GetTimestamp())));
        }
    } else if (Is(item.wpEditButton, pTarget)) {
        RequestCreateView(CKtvVariant(item.strAlias));
    } else if (Is(item.wpAddButton, pTarget)) {
        RequestCreateView(CKtvVariant());
    } else {
        return MESSAGE_PASSED_ON;
    }
    ShowPopup(false);
    return MESSAGE_CONSUMED;
}

void CKtvPokerLobbyIdentityQuickSelector::ActivateVisibilityOnPlayerProfileUpdate(bool bActivate)
{
    m_bShowOnProfileUpdate = bActivate;
}

void CKtvPokerLobbyIdentityQuickSelector::CloseItemByOneTouchLayer()
{
    ShowPopup(false);
}

// Names the presses that belong to the open popup and its badge. It must list the same objects as
// OnClick and OnItemClick: if a press on the badge closed the popup as an outside touch, the click
// after it would toggle it open again.
bool CKtvPokerLobbyIdentityQuickSelector::IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed)
{
    if (!pPressed || !m_bPopupOpen)
        return false;
    CKtvStageLock lock(m_pStage);
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pSet)
        return false;
    if (Is(pSet->wpExtraTouch, pPressed) || Is(pSet->wpCurrentAvatar, pPressed) || Is(pSet->wpEditButton, pPressed))
        return true;
    for (const SItem& item : pSet->vecItems)
        if (Is(item.wpContainer, pPressed) || Is(item.wpEditButton, pPressed) || Is(item.wpAddButton, pPressed))
            return true;
    return false;
}

} // namespace ktvpokerlib
