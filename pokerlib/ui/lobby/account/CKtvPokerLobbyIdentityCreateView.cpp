// The identity creation view: its objects bound per stage below the container, showing and hiding, the avatar
// list from the profile, the random and the edited avatar, the submit rule and the request sent on submit.

#include "pokerlib/ui/lobby/account/CKtvPokerLobbyIdentityCreateView.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "framework/app/CDevice.h"
#include "framework/displayobj/lists/CListView.h"
#include "shared/text/KtvStringUtils.h"
#include "framework/displayobj/text/IEditBox.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/tables/account/IKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/account/LobbyAccountViewParts.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

using namespace lobbyaccount;

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// Drives the identity creation view from binding to submit. Create stores the stage and container
// id and builds the grid provider; Show then binds the objects, loads the avatars, picks one and
// attaches the provider to the list. Edits and avatar choices meet in the submit rule, which
// compares the alias and avatar with the values the showing began with. OnSubmitAlias applies the
// same rule before it sends a create or a change request. The bound objects are held weakly in one
// set per stage, so a method locks them afresh and skips those that are gone.
void SetEnabled(const std::weak_ptr<libzarn::IDisplayObject>& wpObject, bool bEnabled)
{
    if (const Object spObject = wpObject.lock())
        spObject->SetEnabled(bEnabled);
}

bool Contains(const std::vector<int32_t>& vec, int32_t nId)
{
    return std::find(vec.begin(), vec.end(), nId) != vec.end();
}

} // namespace

// The generator is seeded once from the clock, and later draws in SetRandomAvatar continue the
// same sequence.
CKtvPokerLobbyIdentityCreateView::CKtvPokerLobbyIdentityCreateView()
    : m_random(static_cast<std::mt19937::result_type>(std::time(nullptr)))
{
    // The shared database pointer is kept as a member beside the raw table pointers queried from
    // it, which carry no ownership of their own.
    m_spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pProfileTable = QueryTable<IKtvPokerDBPlayerProfileTable>(m_spDatabase);
    m_pUserSettingsTable = QueryTable<IKtvCommonDBUserSettingsTable>(m_spDatabase);
}

CKtvPokerLobbyIdentityCreateView::~CKtvPokerLobbyIdentityCreateView()
{
    CKtvStageLock lock(m_pStage);
    // Walks the sets of all recorded stages, not just the current one, because a list on another
    // stage may still have the provider attached.
    m_records.ForEach([](__SDisplayObjectsSet__& set) {
        if (auto* pList = dynamic_cast<libzarn::CListView*>(set.wpAvatarsList.lock().get()))
            pList->SetDataProvider(nullptr);
    });
}

bool CKtvPokerLobbyIdentityCreateView::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                              CKtvObject* pDefinitions)
{
    if (!m_pProfileTable || !container)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    // The id is required because it prefixes the ids of the view's objects; an empty one would
    // leave AssignObjects nothing to look up.
    if (!pStage || !pszId || !*pszId)
        return false;
    m_strContainerId = pszId;
    if (!CreateDataProvider(pDefinitions))
        return false;
    // The stage is stored only after the provider exists. Show refuses to run without a stage, so
    // a first Create that fails leaves the view inert.
    m_pStage = pStage;
    m_bVisible = false;
    {
        CKtvStageLock lock(pStage);
        container->SetVisible(false);
    }
    ReadConfiguration(pDefinitions);
    return true;
}

bool CKtvPokerLobbyIdentityCreateView::CreateDataProvider(CKtvObject* pDefinitions)
{
    auto spProvider = std::make_shared<CKtvPokerLobbyIdentityCreateViewListViewDataProvider>();
    if (!pDefinitions || !spProvider->Initialize(*pDefinitions))
        return false;
    // Stored only once it has initialised, so a provider without row definitions is not kept.
    m_spProvider = spProvider;
    return true;
}

void CKtvPokerLobbyIdentityCreateView::ReadConfiguration(CKtvObject* pDefinitions)
{
    CKtvVariant configuration;
    if (!pDefinitions || !pDefinitions->GetParameter(CONFIGURATION_KEY, configuration))
        return;
    // Each fallback is the member's present value, so a key missing from the block leaves the
    // default in place.
    m_nMinAliasLength = dbread::Int(dbread::Find(configuration, "minAliasLength"), m_nMinAliasLength);
    m_colorError = dbread::UInt(dbread::Find(configuration, "errorTextColor"), m_colorError.m_uARGB);
    m_colorInfo = dbread::UInt(dbread::Find(configuration, "infoTextColor"), m_colorInfo.m_uARGB);
}

void CKtvPokerLobbyIdentityCreateView::SetReplaceAlias(const TKtvString<char>& strAlias)
{
    // Ignored while visible, because the submit rule compares against this alias together with the
    // initial avatar that Show took from it. Changing one without the other would break that
    // comparison.
    if (!m_bVisible)
        m_strReplaceAlias = strAlias;
}

// Binds a stage's objects once and binds them again only after the main container has expired. The
// orientation is ignored: the same ids are looked up in both.
void CKtvPokerLobbyIdentityCreateView::AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation)
{
    if (!pStage)
        return;
    __SDisplayObjectsSet__& set = m_records.Select(pStage);
    if (!set.wpMain.expired())
        return;
    const Object spMain = FindObject(pStage, m_strContainerId.c_str()).lock();
    if (!spMain)
        return;
    // Set only when the container was found, so a failed lookup is tried again at the next call.
    // Show reads an expired wpMain as a failed binding.
    set.wpMain = spMain;
    ReadMainContainerTag(*spMain);
    AssignViewContainerObjects(pStage, set);
}

void CKtvPokerLobbyIdentityCreateView::ReadMainContainerTag(const libzarn::IDisplayObject& main)
{
    m_bHideLockedAvatars = dbread::Bool(dbread::Find(main.GetTag(), "doNotShowLockedAvatars"), false);
}

void CKtvPokerLobbyIdentityCreateView::AssignViewContainerObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    const Object spMain = set.wpMain.lock();
    if (!spMain)
        return;
    const std::string strId(m_strContainerId.c_str());
    // Builds an id from the container id and a suffix and searches below the main container: for a
    // container "createView", "Avatar" becomes "createViewAvatar". An object the layout lacks
    // stays an empty pointer.
    const auto Within = [&](const char* pszSuffix) -> std::weak_ptr<libzarn::IDisplayObject> {
        return pStage->GetDisplayObjectPtr(TKtvString<char>((strId + pszSuffix).c_str()), spMain.get());
    };
    set.wpAvatar = Within("Avatar");
    set.wpAliasInput = Within("AliasInput");
    set.wpClearAlias = Within("ButtonClearAliasInput");
    set.wpSubmit = Within("ButtonSubmit");
    set.wpCancel = Within("ButtonCancel");
    set.wpClose = Within("ButtonClose");
    set.wpShuffle = Within("ButtonShuffle");
    set.wpSelectedAvatar = Within("SelectedAvatarContainer");
    set.wpAvatarsList = Within("AvatarsList");
    set.wpInfoContainer = Within("InfoContainer");
    // Looked up from the stage rather than below the main container, unlike its neighbours.
    set.wpInfoText = FindObject(pStage, strId + "InfoText");
    set.wpSuggestionsBox = Within("AliasSuggestionContainer");
    set.vecSuggestions.clear();
    // The layout sets the number of suggestions: indices run from 0 until the first container that
    // is missing. With items 0, 1 and 3 present, two are bound and item 3 is not reached.
    for (int i = 0;; ++i) {
        const std::string strIndex = std::to_string(i);
        SSuggestionItem item;
        item.wpContainer = Within(("AliasSuggestionItemContainer" + strIndex).c_str());
        if (item.wpContainer.expired())
            break;
        item.wpTouch = FindObject(pStage, strId + "AliasSuggestionItemTouchContainer" + strIndex);
        item.wpText = Within(("AliasSuggestionItemText" + strIndex).c_str());
        // An object that is not a text field is dropped, so wpText is either empty or usable as
        // text.
        if (!AsTextField(item.wpText.lock()))
            item.wpText.reset();
        set.vecSuggestions.push_back(item);
    }
}

// Returns null when nothing is bound or the object has no edit box interface. The pointer is raw
// and the lock on the object ends here, so callers use it at once and do not store it.
libzarn::IEditBox* CKtvPokerLobbyIdentityCreateView::AliasInput() const
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    const Object spInput = pSet ? pSet->wpAliasInput.lock() : nullptr;
    return spInput ? static_cast<libzarn::IEditBox*>(spInput->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX))
                   : nullptr;
}

CKtvPokerAvatar* CKtvPokerLobbyIdentityCreateView::Avatar() const
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    return pSet ? dynamic_cast<CKtvPokerAvatar*>(pSet->wpAvatar.lock().get()) : nullptr;
}

TKtvString<char> CKtvPokerLobbyIdentityCreateView::AliasText() const
{
    libzarn::IEditBox* pInput = AliasInput();
    return pInput ? pInput->GetText() : TKtvString<char>();
}

// Show switches this on when the view appears and off when it hides, so both calls must stay
// paired. Without the texture service it does nothing.
void CKtvPokerLobbyIdentityCreateView::SetKeepNonUsedAvatars(bool bKeep)
{
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerTextureServices::IID, &pService) && pService)
        static_cast<IKtvPokerTextureServices*>(pService)->SetKeepNonUsedAvatars(bKeep);
}

void CKtvPokerLobbyIdentityCreateView::AttachProvider(bool bAttach)
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    auto* pList = pSet ? dynamic_cast<libzarn::CListView*>(pSet->wpAvatarsList.lock().get()) : nullptr;
    if (!pList)
        return;
    if (bAttach && m_spProvider) {
        // The orientation is passed on before the provider is attached, so that the list's first
        // rows are built from the matching definitions. Without a device, landscape is used.
        const bool bPortrait = libzarn::CDevice::GetInstance() &&
                               static_cast<int>(libzarn::CDevice::GetInstance()->GetDeviceOrientation()) ==
                                   CKtvPokerLobbyIdentityCreateViewListViewDataProvider::ORIENTATION_PORTRAIT;
        m_spProvider->NotifyOrientationChanged(
            bPortrait ? CKtvPokerLobbyIdentityCreateViewListViewDataProvider::ORIENTATION_PORTRAIT
                      : CKtvPokerLobbyIdentityCreateViewListViewDataProvider::ORIENTATION_LANDSCAPE);
        pList->SetDataProvider(m_spProvider);
    } else {
        pList->SetDataProvider(nullptr);
    }
}

// Returns true only when the visibility really changed; a call for the present state does nothing.
// The steps for showing depend on each other: objects are bound first, the avatar list is loaded
// before an avatar is picked from it, and the alias text is set last.
bool CKtvPokerLobbyIdentityCreateView::Show(bool bShow)
{
    libzarn::IStage* pStage = m_pStage;
    if (!pStage || m_bVisible == bShow)
        return false;
    CKtvStageLock lock(pStage);
    if (bShow) {
        libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
        AssignObjects(pStage, pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::eDeviceOrientation{});
        if (!m_records.Current() || m_records.Current()->wpMain.expired())
            return false;
        SetKeepNonUsedAvatars(true);
        ResetControlsToDefaultViewState();
        // m_bVisible is still false here, so a subclass can call SetReplaceAlias from this hook,
        // and the choice between editing and creating below sees the result.
        ApplyShowParamsWhenViewBecomingVisible();
        PrepareAvailableAvatarsList();
        if (!m_strReplaceAlias.empty()) {
            SetCurrentAvatar(m_strReplaceAlias);
            // Remembers the avatar the alias already has. As long as both the alias and this
            // avatar are unchanged, there is nothing to submit.
            m_nInitialAvatarId = m_nCurrentAvatarId;
        } else {
            // A chosen avatar id is above 0, so -1 can't equal it and a new identity does not
            // count as unchanged.
            m_nInitialAvatarId = -1;
            SetRandomAvatar();
        }
        AttachProvider(true);
        if (libzarn::IEditBox* pInput = AliasInput()) {
            pInput->SetText(m_strReplaceAlias);
            // Runs after the avatar is settled, because the submit button's state depends on the
            // current and the initial avatar id as well as on the text.
            OnEditBoxDataChanged();
        }
    }
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pSet)
        return false;
    m_bVisible = bShow;
    SetVisible(pSet->wpMain.lock(), bShow);
    if (const Object spInput = pSet->wpAliasInput.lock())
        spInput->SetFocusedState(false);
    if (bShow) {
        pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_IDENTITY_CREATE_VIEW_SHOWN, CKtvVariant());
        return true;
    }
    pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_IDENTITY_CREATE_VIEW_HIDDEN, CKtvVariant());
    // Hiding forgets the whole session, including the alias to replace. The next showing therefore
    // creates a new identity unless SetReplaceAlias is called again first, and a pending request
    // no longer blocks a submit.
    m_nCurrentAvatarId = 0;
    m_nInitialAvatarId = -1;
    m_strReplaceAlias = TKtvString<char>();
    m_bRequestPending = false;
    m_varLastError = CKtvVariant();
    AttachProvider(false);
    if (CKtvPokerAvatar* pAvatar = Avatar())
        pAvatar->ResetAvatar();
    SetKeepNonUsedAvatars(false);
    return true;
}

void CKtvPokerLobbyIdentityCreateView::PrepareAvailableAvatarsList()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_vecAvatars.clear();
    if (m_pProfileTable) {
        const std::vector<int32_t> vecNew = m_pProfileTable->GetNewAvatars();
        const std::vector<int32_t> vecLocked = m_pProfileTable->GetLockedAvatars();
        // GetAllAvatars sets the order; the other two lists only supply the marks. With all {3, 5,
        // 8}, new {5} and locked {8}, the records are 3 plain, 5 new and 8 locked, and 8 is left
        // out if locked avatars are hidden.
        for (int32_t nId : m_pProfileTable->GetAllAvatars()) {
            const _SAvatarDataRecord_ record{nId, Contains(vecNew, nId), Contains(vecLocked, nId)};
            if (!(record.bLocked && m_bHideLockedAvatars))
                m_vecAvatars.push_back(record);
        }
    }
    if (m_spProvider)
        m_spProvider->SetAvatarsList(&m_vecAvatars);
}

void CKtvPokerLobbyIdentityCreateView::SetRandomAvatar()
{
    if (!m_pStage || !m_records.Current())
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Cleared before the draw, so an earlier choice does not survive when there are no
        // candidates. Locked avatars may be in the list for display but are not drawn.
        m_nCurrentAvatarId = 0;
        // Drawn among the candidates only: a list without any leaves no avatar chosen instead of drawing for ever.
        std::vector<int32_t> vecCandidates;
        for (const _SAvatarDataRecord_& record : m_vecAvatars)
            if (!record.bLocked && record.nAvatarId > 0)
                vecCandidates.push_back(record.nAvatarId);
        // The remainder keeps the index in range: with 5 candidates, a draw of 13 picks index 3.
        if (!vecCandidates.empty())
            m_nCurrentAvatarId = vecCandidates[m_random() % vecCandidates.size()];
    }
    UpdateSelectedAvatar();
}

// Takes the avatar id of the first identity whose alias matches exactly. Without a match the
// current avatar stays as it was and nothing is refreshed.
void CKtvPokerLobbyIdentityCreateView::SetCurrentAvatar(const TKtvString<char>& strAlias)
{
    if (!m_pProfileTable)
        return;
    for (const IKtvPokerDBPlayerProfileTable::Identity& identity : m_pProfileTable->GetPlayerAliasesData()) {
        if (identity.second == strAlias) {
            m_nCurrentAvatarId = identity.first;
            UpdateSelectedAvatar();
            return;
        }
    }
}

void CKtvPokerLobbyIdentityCreateView::SetAvatarOf(int32_t nAvatarId)
{
    if (CKtvPokerAvatar* pAvatar = Avatar())
        pAvatar->SetAvatarId(nAvatarId);
}

void CKtvPokerLobbyIdentityCreateView::UpdateSelectedAvatar()
{
    // With no avatar chosen, neither the large avatar nor the grid's marked cell is touched.
    if (m_nCurrentAvatarId <= 0)
        return;
    CKtvStageLock lock(m_pStage);
    SetAvatarOf(m_nCurrentAvatarId);
    if (m_spProvider)
        m_spProvider->SetCurrentAvatarId(m_nCurrentAvatarId);
}

// Makes the controls usable again after a request or an error, hides the suggestions and puts the
// remaining creations in place of any notice. The submit button is left out, since its state
// depends on the input and belongs to UpdateSubmitButtonEnabled.
void CKtvPokerLobbyIdentityCreateView::ResetControlsToDefaultViewState()
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pSet || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    SetEnabled(pSet->wpAvatarsList, true);
    if (libzarn::IEditBox* pInput = AliasInput()) {
        pInput->SetTextColor(m_colorInfo);
        SetEnabled(pSet->wpAliasInput, true);
    }
    SetEnabled(pSet->wpShuffle, true);
    SetEnabled(pSet->wpClose, true);
    SetEnabled(pSet->wpCancel, true);
    SetVisible(pSet->wpSuggestionsBox.lock(), false);
    // Without the profile table the label shows 0 creations.
    const uint64_t nRemaining = m_pProfileTable ? m_pProfileTable->GetRemainingIdentityCreations() : 0;
    const std::string strRemaining = std::to_string(nRemaining);
    SetInfoText(FormatStringWithTags(LocalizedLabel(LABEL_AVAILABLE_CREATIONS).c_str(), strRemaining.c_str()),
                m_colorInfo);
}

void CKtvPokerLobbyIdentityCreateView::OnEditBoxDataChanged()
{
    libzarn::IEditBox* pInput = AliasInput();
    if (!pInput)
        return;
    // Any edit withdraws the last refusal: its colour, text and suggestions go here, and the
    // stored error on the next line.
    ResetControlsToDefaultViewState();
    m_varLastError = CKtvVariant();
    UpdateSubmitButtonEnabled();
    CKtvStageLock lock(m_pStage);
    // Current() needs no check, because AliasInput returned an edit box and does so only when
    // there is a current set.
    SetVisible(m_records.Current()->wpClearAlias.lock(), !pInput->GetText().empty());
}

void CKtvPokerLobbyIdentityCreateView::UpdateSubmitButtonEnabled()
{
    if (!AliasInput())
        return;
    const TKtvString<char> strText = AliasText();
    const int64_t nBytes = static_cast<int64_t>(strText.size());
    // When editing "Ann" with avatar 7 and a minimum of 2, "Ann" with 7 is disabled, while "Ann"
    // with 9 and "Anna" with 7 are enabled. The length limits count bytes, not letters.
    // OnSubmitAlias repeats these conditions, so a change here belongs there too.
    const bool bEnabled = nBytes >= m_nMinAliasLength && nBytes <= MAX_ALIAS_BYTES && m_nCurrentAvatarId > 0 &&
                          (strText != m_strReplaceAlias || m_nCurrentAvatarId != m_nInitialAvatarId);
    CKtvStageLock lock(m_pStage);
    SetEnabled(m_records.Current()->wpSubmit, bEnabled);
}

// Blocks input while the server decides. ResetControlsToDefaultViewState enables these controls
// again, except for the submit button.
void CKtvPokerLobbyIdentityCreateView::SetupObjectsForServerRequest()
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pSet)
        return;
    CKtvStageLock lock(m_pStage);
    for (const auto* pObject : {&pSet->wpSubmit, &pSet->wpCancel, &pSet->wpClose, &pSet->wpAvatarsList, &pSet->wpShuffle})
        SetEnabled(*pObject, false);
    if (const Object spInput = pSet->wpAliasInput.lock()) {
        spInput->SetFocusedState(false);
        spInput->SetEnabled(false);
    }
}

void CKtvPokerLobbyIdentityCreateView::OnSubmitAlias()
{
    // One request at a time: a second submit is dropped until the flag is cleared, as hiding does.
    if (m_bRequestPending)
        return;
    const TKtvString<char> strAlias = AliasText();
    const int64_t nBytes = static_cast<int64_t>(strAlias.size());
    // No avatar chosen, or an alias out of bounds, is never sent.
    if (nBytes < m_nMinAliasLength || nBytes > MAX_ALIAS_BYTES || m_nCurrentAvatarId <= 0)
        return;
    if (strAlias != m_strReplaceAlias) {
        // The creation limit is checked only for an alias that differs; another avatar for the
        // same alias is sent even with 0 creations left.
        if (m_pProfileTable && m_pProfileTable->GetRemainingIdentityCreations() == 0) {
            DisplayIdentityLimitReachedError();
            return;
        }
        SetupObjectsForServerRequest();
        m_varLastError = CKtvVariant();
        // An empty m_strReplaceAlias means a new identity; otherwise it names the one to be
        // replaced.
        pokerapi::CreateIdentity(strAlias, m_nCurrentAvatarId, m_strReplaceAlias);
    } else {
        // Same alias and same avatar: there is nothing to send, and the controls stay enabled
        // because this comes before the setup.
        if (m_nCurrentAvatarId == m_nInitialAvatarId)
            return;
        SetupObjectsForServerRequest();
        m_varLastError = CKtvVariant();
        pokerapi::ChangeAvatar(strAlias, m_nCurrentAvatarId);
    }
    m_bRequestPending = true;
}

// The flag telling whether the player asked for it is not used here; an override can use it.
void CKtvPokerLobbyIdentityCreateView::HideView(bool)
{
    Show(false);
}

} // namespace ktvpokerlib
