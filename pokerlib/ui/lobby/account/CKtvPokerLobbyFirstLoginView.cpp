// The first-login view: its tree attached per stage, the avatar choice, the alias rules and submission, the
// registration errors with suggestions and the time-out box, and the orientation change that keeps the typed text.

#include "pokerlib/ui/lobby/account/CKtvPokerLobbyFirstLoginView.h"

#include <ctime>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/text/IEditBox.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/account/LobbyAccountViewParts.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

using namespace lobbyaccount;

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// The positive int ids of a list; entries of any other kind or value are skipped.
std::vector<int32_t> PositiveIds(const CKtvVariant* pList)
{
    // Each entry is read as a 64-bit number before the range check, so an id that does not fit is
    // dropped instead of wrapping into a valid one: 4294967797 cast straight to 32 bits would
    // become 501. FLOAT and DOUBLE entries are left out even when their value is whole. A list
    // without a usable entry gives an empty vector, which callers must test before DrawFrom.
    std::vector<int32_t> vec;
    for (size_t i = 0; i < dbread::VectorSize(pList); ++i) {
        const CKtvVariant* pEntry = dbread::At(*pList, i);
        if (!dbread::IsNumber(pEntry) || pEntry->GetType() == CKtvVariant::Type::FLOAT ||
            pEntry->GetType() == CKtvVariant::Type::DOUBLE)
            continue;
        const int64_t nId = dbread::Int64(pEntry);
        if (nId > 0 && nId <= INT32_MAX)
            vec.push_back(static_cast<int32_t>(nId));
    }
    return vec;
}

void SetEnabled(const Object& spObject, bool bEnabled)
{
    if (spObject)
        spObject->SetEnabled(bEnabled);
}

} // namespace

CKtvPokerLobbyFirstLoginView::CKtvPokerLobbyFirstLoginView()
    : m_random(static_cast<std::mt19937::result_type>(std::time(nullptr)))
{
    // The time-out box reaches the view only through this back pointer, which the destructor
    // clears; the callback itself holds no pointer to the view.
    m_spLifeline->pView = this;
}

CKtvPokerLobbyFirstLoginView::~CKtvPokerLobbyFirstLoginView()
{
    // The box's callback holds this mutex for the whole of its call into the view, so destruction
    // waits for a running callback, and a later one finds null. For the same reason the view must
    // not be destroyed from inside that callback: the thread would take the mutex twice.
    std::lock_guard<std::mutex> lock(m_spLifeline->mutex);
    m_spLifeline->pView = nullptr;
}

bool CKtvPokerLobbyFirstLoginView::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                          CKtvObject* pDefinitions)
{
    if (!container || !pDefinitions)
        return false;
    const char* pszId = container->GetID();
    m_strContainerId = pszId ? pszId : "";
    if (m_strContainerId.empty())
        return false;
    // The definitions are looked up as the prefix plus the orientation, for example
    // "defLobbyFirstLoginViewLandscape". Both are needed up front, because a rotation builds the
    // tree again from the other one.
    const std::string strPrefix(DEFINITION_PREFIX);
    if (!pDefinitions->GetParameter((strPrefix + "Landscape").c_str(), m_varLandscape))
        return false;
    if (!pDefinitions->GetParameter((strPrefix + "Portrait").c_str(), m_varPortrait)) {
        // A failed Create keeps no landscape definition without its portrait partner.
        m_varLandscape = CKtvVariant();
        return false;
    }
    // The preferred avatars are optional: without them the choice falls to the server's list
    // alone.
    CKtvVariant preferred;
    if (pDefinitions->GetParameter(AVAILABLE_AVATARS_KEY, preferred))
        m_vecPreferredAvatars = PositiveIds(&preferred);
    m_pStage = container->GetStage();
    AssignObject(m_pStage);
    return true;
}

void CKtvPokerLobbyFirstLoginView::AssignObject(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // Select makes this stage's record the one that Current returns to the other methods. A record
    // whose root is still alive is complete and is left as it is, so repeated calls are cheap.
    __SDisplayObjectsSet__& set = m_records.Select(pStage);
    if (!set.wpMain.expired())
        return;
    // A tree already on the stage under this name is taken over; otherwise one is built from the
    // definition. Orientation value 1 picks portrait; other values, or no device, pick landscape.
    Object spMain = pStage->GetDisplayObjectPtr(std::string("lobbyFirstLoginView"));
    if (!spMain) {
        libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
        const bool bPortrait = pDevice && static_cast<int>(pDevice->GetDeviceOrientation()) == 1;
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
        spMain = pCreator ? pCreator->CreateDisplayObjectFromDefWithChildren(bPortrait ? m_varPortrait : m_varLandscape)
                          : nullptr;
        // The tree is built before the lock is taken, which covers only finding the container and
        // attaching to it. Without a container the new tree is released here, wpMain stays
        // expired, and the next AssignObject tries again.
        CKtvStageLock lock(pStage);
        const Object spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
        if (spMain && spContainer)
            spContainer->AddChild(spMain, true);
        else
            spMain.reset();
    }
    set.wpMain = spMain;
    if (spMain)
        FindObjects(pStage, set);
}

void CKtvPokerLobbyFirstLoginView::FindObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    set.wpWelcome = FindObject(pStage, "lobbyFirstLoginViewNormalWelcomeText");
    set.wpErrorBox = FindObject(pStage, "lobbyFirstLoginViewErroInfoContainer");
    set.wpErrorText = FindObject(pStage, "lobbyFirstLoginViewErrorText");
    set.wpSuggestionsBox = FindObject(pStage, "lobbyFirstLoginViewAliasSuggestionContainer");
    set.wpAvatar = FindObject(pStage, "lobbyFirstLoginViewAvatar");
    set.wpAliasInput = FindObject(pStage, "lobbyFirstLoginViewAliasInput");
    set.wpSubmit = FindObject(pStage, "lobbyFirstLoginViewSubmitButton");
    if (const Object spInput = set.wpAliasInput.lock()) {
        const CKtvVariant& tag = spInput->GetTag();
        // The input's tag may override the colours and the minimum length. The current value is
        // passed as the default, so a tag without the key changes nothing, and values read on one
        // stage carry over to the next.
        m_colorNormal = dbread::UInt(dbread::Find(tag, "normal_color"), m_colorNormal.m_uARGB);
        m_colorError = dbread::UInt(dbread::Find(tag, "error_color"), m_colorError.m_uARGB);
        m_nMinAliasLength = dbread::Int(dbread::Find(tag, "minLength"), m_nMinAliasLength);
    }
    set.vecSuggestions.clear();
    // The items must be numbered from 0 without a gap, as the search ends at the first missing
    // container: with items 0, 1 and 3 only 0 and 1 are used.
    for (int i = 0;; ++i) {
        const std::string strIndex = std::to_string(i);
        SSuggestionItem item;
        item.wpContainer = FindObject(pStage, "lobbyFirstLoginViewAliasSuggestionItemContainer" + strIndex);
        if (item.wpContainer.expired())
            break;
        item.wpTouch = FindObject(pStage, "lobbyFirstLoginViewAliasSuggestionItemTouchContainer" + strIndex);
        item.wpText = FindObject(pStage, "lobbyFirstLoginViewAliasSuggestionItemText" + strIndex);
        // An object that is no text field is forgotten, which makes ShowSuggestionsLocked keep
        // that item hidden.
        if (!AsTextField(item.wpText.lock()))
            item.wpText.reset();
        set.vecSuggestions.push_back(item);
    }
}

libzarn::IEditBox* CKtvPokerLobbyFirstLoginView::AliasInput() const
{
    // The raw pointer stays valid only while the display tree holds the input, so use it at once
    // and do not store it. It is null without a current record, once the input is gone, or when
    // the object has no edit box interface.
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    const Object spInput = pSet ? pSet->wpAliasInput.lock() : nullptr;
    return spInput ? static_cast<libzarn::IEditBox*>(spInput->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_EDIT_BOX))
                   : nullptr;
}

CKtvPokerAvatar* CKtvPokerLobbyFirstLoginView::Avatar() const
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    return pSet ? dynamic_cast<CKtvPokerAvatar*>(pSet->wpAvatar.lock().get()) : nullptr;
}

TKtvString<char> CKtvPokerLobbyFirstLoginView::AliasText() const
{
    libzarn::IEditBox* pInput = AliasInput();
    // Without an input the alias counts as empty, so the length checks treat it as too short.
    return pInput ? pInput->GetText() : TKtvString<char>();
}

int32_t CKtvPokerLobbyFirstLoginView::DrawFrom(const std::vector<int32_t>& vecIds)
{
    // The list must not be empty, since the size is the divisor. With three ids a draw of 7 gives
    // index 1, the second id.
    return vecIds[m_random() % vecIds.size()];
}

void CKtvPokerLobbyFirstLoginView::SetRegistrationInitialData(const CKtvVariant& answer)
{
    // Whatever the answer holds, the view ends with a positive avatar to show and to register.
    const CKtvVariant* pDetails = dbread::Find(answer, "details");
    // An answer without the list keeps an avatar chosen earlier; an answer with one starts the
    // choice afresh.
    if (const CKtvVariant* pAvailable = pDetails ? dbread::Find(*pDetails, "availableavatars") : nullptr) {
        m_nChosenAvatarId = 0;
        const std::vector<int32_t> vecServer = PositiveIds(pAvailable);
        if (!m_vecPreferredAvatars.empty()) {
            // One preferred id is drawn and then looked for in the server's list; the other
            // preferred ids are not tried. If 502 is drawn and the server offers 502 and 510, the
            // choice is 502; if it offers only 510, the draw below gives 510.
            const int32_t nPreferred = DrawFrom(m_vecPreferredAvatars);
            for (int32_t nId : vecServer)
                if (nId == nPreferred)
                    m_nChosenAvatarId = nId;
        }
        if (m_nChosenAvatarId == 0 && !vecServer.empty())
            m_nChosenAvatarId = DrawFrom(vecServer);
    }
    if (m_nChosenAvatarId <= 0)
        m_nChosenAvatarId = FALLBACK_AVATAR_ID;
}

bool CKtvPokerLobbyFirstLoginView::Show(bool bShow)
{
    libzarn::IStage* pStage = m_pStage;
    if (!pStage || !m_records.Current() || m_bVisible == bShow)
        return false;
    // The avatar asks the texture services for its picture, and gives it back: outside the stage lock, as the
    // services' owner takes stage locks under its own.
    if (bShow) {
        // The stage may have changed while the view was hidden, as OnOrientationChanged then only
        // stores the new one; this attaches the tree to it before anything is shown.
        AssignObject(pStage);
        if (CKtvPokerAvatar* pAvatar = Avatar(); pAvatar && m_nChosenAvatarId > 0)
            pAvatar->SetAvatarId(m_nChosenAvatarId);
    }
    {
        CKtvStageLock lock(pStage);
        if (bShow) {
            ResetControlsToDefaultViewState();
            if (libzarn::IEditBox* pInput = AliasInput()) {
                pInput->SetText("");
                // Called directly, so the cleared text also drops the old error and sets the
                // submit button for an empty alias.
                OnEditBoxDataChanged();
            }
        }
        // The record is read only now, because AssignObject above may have selected another one.
        const __SDisplayObjectsSet__& set = *m_records.Current();
        SetVisible(set.wpMain.lock(), bShow);
        if (const Object spInput = set.wpAliasInput.lock())
            spInput->SetFocusedState(false);
    }
    if (!bShow) {
        if (CKtvPokerAvatar* pAvatar = Avatar())
            pAvatar->ResetAvatar();
        // Hiding ends the registration attempt. The avatar choice is dropped too, so
        // SetRegistrationInitialData has to run again before the next Show for an avatar to
        // appear.
        m_nChosenAvatarId = 0;
        m_bRequestPending = false;
        m_varLastError = CKtvVariant();
    }
    m_bVisible = bShow;
    return true;
}

void CKtvPokerLobbyFirstLoginView::ResetControlsToDefaultViewState()
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pSet || !m_pStage)
        return;
    // Callers such as OnEditBoxDataChanged already hold this lock, so it is taken twice on one
    // thread. The submit button is not touched here; its state belongs to EnableSubmitByLength and
    // OnSubmitAlias.
    CKtvStageLock lock(m_pStage);
    SetVisible(pSet->wpWelcome.lock(), true);
    if (libzarn::IEditBox* pInput = AliasInput()) {
        pInput->SetTextColor(m_colorNormal);
        SetEnabled(pSet->wpAliasInput.lock(), true);
    }
    SetVisible(pSet->wpErrorBox.lock(), false);
    SetVisible(pSet->wpSuggestionsBox.lock(), false);
}

void CKtvPokerLobbyFirstLoginView::EnableSubmitByLength()
{
    CKtvStageLock lock(m_pStage);
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    const int64_t nLength = static_cast<int64_t>(AliasText().size());
    // With the default minimum of 2, "a" disables the button and "ab" enables it.
    SetEnabled(pSet ? pSet->wpSubmit.lock() : nullptr, nLength >= m_nMinAliasLength);
}

void CKtvPokerLobbyFirstLoginView::OnEditBoxDataChanged()
{
    CKtvStageLock lock(m_pStage);
    if (!AliasInput())
        return;
    ResetControlsToDefaultViewState();
    // An edit settles the last refusal; were it kept, the next rotation would show it again over
    // the new text.
    m_varLastError = CKtvVariant();
    EnableSubmitByLength();
}

void CKtvPokerLobbyFirstLoginView::OnSubmitAlias()
{
    // This flag, not the disabled button, is what stops a second submission: a rotation during the
    // request enables the controls again.
    if (m_bRequestPending)
        return;
    const TKtvString<char> strAlias = AliasText();
    // Enter in the input arrives here without passing the button, so the length is checked again.
    if (static_cast<int64_t>(strAlias.size()) < m_nMinAliasLength)
        return;
    {
        CKtvStageLock lock(m_pStage);
        if (const __SDisplayObjectsSet__* pSet = m_records.Current()) {
            // Input and button stay off while the request runs; ShowErrorLocked gives the input
            // back when the alias is refused.
            SetEnabled(pSet->wpSubmit.lock(), false);
            if (const Object spInput = pSet->wpAliasInput.lock()) {
                spInput->SetFocusedState(false);
                spInput->SetEnabled(false);
            }
        }
    }
    m_varLastError = CKtvVariant();
    CKtvVariant payload;
    payload.AddToMap("avatarid", m_nChosenAvatarId);
    payload.AddToMap("alias", strAlias);
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_RELOGIN_WITH_TOKEN, payload);
    m_bRequestPending = true;
}

int CKtvPokerLobbyFirstLoginView::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!m_pStage || !pSet)
        return MESSAGE_PASSED_ON;
    // A message without a target is a broadcast and is passed on even when handled. A refusal that
    // arrives after the view was hidden is ignored, and the pending flag is cleared before the
    // handling so that the player can submit again.
    if (!pTarget) {
        if (nId == ZRM_KTVPOKERLIB_REGISTRATION_ERROR && m_bVisible) {
            m_bRequestPending = false;
            OnHandleRegistrationError(data);
        }
        return MESSAGE_PASSED_ON;
    }
    const bool bFromInput = Is(pSet->wpAliasInput, pTarget);
    if (nId == libzarn::ZRM_EN_ENTER && bFromInput) {
        OnSubmitAlias();
        return MESSAGE_CONSUMED;
    }
    if (nId == libzarn::ZRM_EN_CHANGE && bFromInput) {
        OnEditBoxDataChanged();
        return MESSAGE_CONSUMED;
    }
    if (nId != libzarn::ZRM_LCLICK_END)
        return MESSAGE_PASSED_ON;
    if (Is(pSet->wpSubmit, pTarget)) {
        OnSubmitAlias();
        return MESSAGE_CONSUMED;
    }
    // A click on the root itself only takes the focus from the input.
    if (Is(pSet->wpMain, pTarget)) {
        CKtvStageLock lock(m_pStage);
        if (const Object spInput = pSet->wpAliasInput.lock())
            spInput->SetFocusedState(false);
        return MESSAGE_CONSUMED;
    }
    for (const SSuggestionItem& item : pSet->vecSuggestions) {
        if (!Is(item.wpTouch, pTarget))
            continue;
        CKtvStageLock lock(m_pStage);
        libzarn::ITextField* pText = AsTextField(item.wpText.lock());
        // The suggestion is copied into the input but not submitted. OnEditBoxDataChanged then
        // hides the error and the suggestions and lets submit follow the new length.
        if (libzarn::IEditBox* pInput = AliasInput(); pInput && pText)
            pInput->SetText(pText->GetText());
        OnEditBoxDataChanged();
        break;
    }
    return MESSAGE_PASSED_ON;
}

void CKtvPokerLobbyFirstLoginView::OnRegistrationTimeout(int, const CKtvVariant&)
{
    // The button and the parameter do not matter: however the box is closed, the login view is
    // requested. The caller holds the lifeline mutex here, so nothing in this method may destroy
    // the view.
    if (libzarn::IStage* pStage = m_pStage)
        pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_LOBBY_LOGIN_VIEW_REQUEST, CKtvVariant());
}

void CKtvPokerLobbyFirstLoginView::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pSet)
        return;
    CKtvStageLock lock(m_pStage);
    SetVisible(pSet->wpMain.lock(), false);
    if (CKtvPokerAvatar* pAvatar = Avatar())
        pAvatar->ResetAvatar();
    if (const Object spInput = pSet->wpAliasInput.lock(); spInput && AliasInput()) {
        // The focus is read before it is taken away below; OnOrientationChanged puts the text and
        // the focus into the new stage's input.
        m_bSavedFocus = spInput->GetFocusedState();
        m_strSavedAlias = AliasText();
        spInput->SetFocusedState(false);
    }
}

void CKtvPokerLobbyFirstLoginView::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // The stage is stored even for a hidden view, so that the next Show uses the new one.
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    AssignObject(pStage);
    if (CKtvPokerAvatar* pAvatar = Avatar(); pAvatar && m_nChosenAvatarId > 0)
        pAvatar->SetAvatarId(m_nChosenAvatarId);
    CKtvStageLock lock(pStage);
    ResetControlsToDefaultViewState();
    // The text has to be back before the branches below, as both the error handling and the edit
    // handling derive the submit state from it.
    if (libzarn::IEditBox* pInput = AliasInput())
        pInput->SetText(m_strSavedAlias);
    const __SDisplayObjectsSet__& set = *m_records.Current();
    if (dbread::Find(m_varLastError, "errorcode")) {
        // A copy is passed because OnHandleRegistrationError assigns m_varLastError from its
        // argument, which would otherwise be that same member.
        const CKtvVariant error = m_varLastError;
        OnHandleRegistrationError(error);
    } else {
        OnEditBoxDataChanged();
        if (const Object spInput = set.wpAliasInput.lock())
            spInput->SetFocusedState(m_bSavedFocus);
    }
    // Shown last and under the same lock, once text, colours and error are in place.
    SetVisible(set.wpMain.lock(), true);
}

} // namespace ktvpokerlib
