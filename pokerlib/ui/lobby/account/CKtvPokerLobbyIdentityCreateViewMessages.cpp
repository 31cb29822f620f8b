// The identity creation view's messages: the buttons, the alias input, a touch on the avatar grid, the answers
// and refusals of the server with the creation limits, the disconnection, and the orientation change that keeps
// the typed alias, an error shown and the grid's position.

#include <algorithm>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/text/IEditBox.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/tables/account/IKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyIdentityCreateView.h"
#include "pokerlib/ui/lobby/account/LobbyAccountViewParts.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

using namespace lobbyaccount;

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// Gives an empty string when "errorcode" is missing or is not a string, so the caller needs only
// one test for an answer without a usable code.
std::string ErrorCode(const CKtvVariant& answer)
{
    const CKtvVariant* pCode = dbread::Find(answer, "errorcode");
    return pCode && pCode->GetType() == CKtvVariant::Type::STRING ? std::string(pCode->AsString().c_str()) : "";
}

} // namespace

// Does nothing when no object set is current or the text object is gone. It takes no stage lock of
// its own: the error handlers below already hold one when they call it.
void CKtvPokerLobbyIdentityCreateView::SetInfoText(const TKtvString<char>& strText, const libzarn::SColor& color)
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (libzarn::ITextField* pText = pSet ? AsTextField(pSet->wpInfoText.lock()) : nullptr) {
        pText->SetFontColor(color);
        pText->SetText(strText);
    }
}

// Needs a current object set, which it dereferences unchecked; the callers here test for one
// first. Each button is locked separately, so a layout with only one of the two still gets that
// one enabled.
void CKtvPokerLobbyIdentityCreateView::SetCloseAndCancelEnabled()
{
    const __SDisplayObjectsSet__& set = *m_records.Current();
    for (const auto* pButton : {&set.wpClose, &set.wpCancel})
        if (const Object spButton = pButton->lock())
            spButton->SetEnabled(true);
}

// Messages with a target come from a display object and are settled in the first block; the ones
// without a target are framework messages. Those end in MESSAGE_PASSED_ON even when they are
// handled here.
int CKtvPokerLobbyIdentityCreateView::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    // A hidden view ignores every message, framework ones included. The handlers called from here
    // rely on this test when they dereference the current set.
    if (!m_bVisible || !m_pStage || !pSet)
        return MESSAGE_PASSED_ON;
    if (pTarget) {
        const bool bFromInput = Is(pSet->wpAliasInput, pTarget);
        if (nId == libzarn::ZRM_LCLICK_END)
            return HandleClick(pTarget);
        if (nId == libzarn::ZRM_EN_CHANGE && bFromInput) {
            OnEditBoxDataChanged();
            return MESSAGE_CONSUMED;
        }
        if (nId == libzarn::ZRM_EN_ENTER && bFromInput) {
            OnSubmitAlias();
            return MESSAGE_CONSUMED;
        }
        if (nId == libzarn::ZRM_ITEM_SELECTED_CLICKED && Is(pSet->wpAvatarsList, pTarget)) {
            OnAvatarListItemClicked(data);
            return MESSAGE_CONSUMED;
        }
        return MESSAGE_PASSED_ON;
    }
    if (nId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        {
            // The stage lock is taken before the list mutex, in the same order as in
            // OnAvatarListItemClicked; taking them the other way round in one place could
            // deadlock. Both are released before HideView runs.
            CKtvStageLock lock(m_pStage);
            std::lock_guard<std::recursive_mutex> listLock(m_mutex);
            m_vecAvatars.clear();
            if (m_spProvider)
                m_spProvider->SetAvatarsList(&m_vecAvatars);
        }
        HideView(false);
    } else if (nId == ZRM_KTVPOKERLIB_CREATE_IDENTITY_ERROR && m_bRequestPending) {
        // Cleared before the error is handled. The identity limit branch asks for the player
        // profile, and a profile update arriving after that must count as a refresh and not as the
        // success of the refused request.
        m_bRequestPending = false;
        OnHandleCreateIdentityError(data);
    } else if (nId == ZRM_KTVPOKERLIB_PLAYER_PROFILE_UPDATED) {
        // The same message has two meanings. With a request pending, the updated profile is the
        // sign that the identity was accepted, so the time is stored and the view closes with a
        // result message. Without one, only the list of available avatars is rebuilt.
        if (m_bRequestPending) {
            m_bRequestPending = false;
            if (m_pUserSettingsTable)
                m_pUserSettingsTable->SetValue(IDENTITY_CHANGED_AT_KEY,
                                               CKtvVariant(static_cast<unsigned long long>(CDateTimeUtil::GetTimestamp())));
            // The stage is kept in a local so that the result can be posted after HideView without
            // reading m_pStage again.
            libzarn::IStage* pStage = m_pStage;
            HideView(true);
            pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_IDENTITY_CREATE_RESULT, CKtvVariant());
        } else {
            CKtvStageLock lock(m_pStage);
            PrepareAvailableAvatarsList();
        }
    }
    return MESSAGE_PASSED_ON;
}

// Tests the touched object against the bound ones in turn. A touch on the selected avatar does the
// same as the shuffle button, and a touch on the main container itself only takes the focus from
// the alias input.
int CKtvPokerLobbyIdentityCreateView::HandleClick(libzarn::IDisplayObject* pTarget)
{
    const __SDisplayObjectsSet__& set = *m_records.Current();
    if (Is(set.wpClose, pTarget) || Is(set.wpCancel, pTarget)) {
        HideView(true);
    } else if (Is(set.wpShuffle, pTarget) || Is(set.wpSelectedAvatar, pTarget)) {
        SetRandomAvatar();
        UpdateSubmitButtonEnabled();
    } else if (Is(set.wpSubmit, pTarget)) {
        OnSubmitAlias();
    } else if (Is(set.wpMain, pTarget)) {
        CKtvStageLock lock(m_pStage);
        if (const Object spInput = set.wpAliasInput.lock())
            spInput->SetFocusedState(false);
    } else if (Is(set.wpClearAlias, pTarget)) {
        if (libzarn::IEditBox* pInput = AliasInput()) {
            {
                CKtvStageLock lock(m_pStage);
                pInput->SetText("");
            }
            // Runs the same handling as a typed change, so the rest of the view follows the
            // emptied alias. The lock is dropped for this call and taken again to give the input
            // its focus.
            OnEditBoxDataChanged();
            CKtvStageLock lock(m_pStage);
            set.wpAliasInput.lock()->SetFocusedState(true);
        }
    } else {
        for (const SSuggestionItem& item : set.vecSuggestions)
            if (Is(item.wpTouch, pTarget)) {
                OnSuggestionTouched(item);
                break;
            }
        return MESSAGE_PASSED_ON;
    }
    return MESSAGE_CONSUMED;
}

// Copies the text the item shows into the alias input and then treats it as typed. If the item has
// lost its text object the alias stays as it was, but the change handling still runs.
void CKtvPokerLobbyIdentityCreateView::OnSuggestionTouched(const SSuggestionItem& item)
{
    libzarn::IEditBox* pInput = AliasInput();
    if (!pInput)
        return;
    {
        CKtvStageLock lock(m_pStage);
        if (libzarn::ITextField* pText = AsTextField(item.wpText.lock()))
            pInput->SetText(pText->GetText());
    }
    OnEditBoxDataChanged();
}

// The list reports only the row and the x of the touch, so the avatar is found by comparing x with
// the cells of the selected row. A locked avatar, a cell past the last record or a touch between
// cells leaves the selection unchanged.
void CKtvPokerLobbyIdentityCreateView::OnAvatarListItemClicked(const CKtvVariant& data)
{
    const __SDisplayObjectsSet__& set = *m_records.Current();
    const Object spList = set.wpAvatarsList.lock();
    auto* pList = dynamic_cast<libzarn::CListView*>(spList.get());
    const CKtvVariant* pSelection = dbread::Find(data, "selection");
    if (!pList || !dbread::IsNumber(pSelection))
        return;
    const int64_t nRow = dbread::Int64(pSelection);
    const int64_t nX = dbread::Int64(dbread::Find(data, "x"), 0);
    if (nRow < 0)
        return;
    int32_t nPicked = 0;
    {
        CKtvStageLock lock(m_pStage);
        const Object spRow = pList->GetSelectedDisplayObject();
        if (!spRow)
            return;
        libzarn::TRect<int> bounds;
        pList->GetBounds(m_pStage, bounds);
        const int nCells = spRow->GetChildrenCount();
        for (int nCell = 0; nCell < nCells; ++nCell) {
            const Object spCell = spRow->GetChildAt(nCell);
            // The left edge of the list on the stage is added to the cell's position to compare it
            // with x. Both edges count as inside, so a touch on a border shared by two cells goes
            // to the first of them.
            const int64_t nLeft = static_cast<int64_t>(bounds.left) + spCell->GetPosX();
            if (nX < nLeft || nX > nLeft + spCell->GetWidth())
                continue;
            // Records fill the grid row by row: with four cells, cell 3 of row 2 is record 4 * 2 +
            // 3 = 11. The last row may have cells without a record, hence the size test before the
            // list is read.
            const int64_t nRecord = static_cast<int64_t>(nCells) * nRow + nCell;
            std::lock_guard<std::recursive_mutex> listLock(m_mutex);
            if (nRecord < static_cast<int64_t>(m_vecAvatars.size()) && !m_vecAvatars[nRecord].bLocked)
                nPicked = m_vecAvatars[nRecord].nAvatarId;
            break;
        }
    }
    // Zero stands for no pick, so only avatars with a positive id can be chosen.
    if (nPicked <= 0)
        return;
    m_nCurrentAvatarId = nPicked;
    {
        // The provider's change reaches the grid's list at once, which the render thread draws under this lock.
        CKtvStageLock lock(m_pStage);
        if (m_spProvider)
            m_spProvider->SetCurrentAvatarId(nPicked);
        SetAvatarOf(nPicked);
    }
    UpdateSubmitButtonEnabled();
}

// Fills the items from the front and hides the rest: three suggestions for five items fill items 0
// to 2 and hide 3 and 4, while suggestions beyond the number of items are dropped. Called with the
// stage lock held.
void CKtvPokerLobbyIdentityCreateView::ShowSuggestions(const CKtvVariant* pSuggestions)
{
    const __SDisplayObjectsSet__& set = *m_records.Current();
    const size_t nShown = std::min(dbread::VectorSize(pSuggestions), set.vecSuggestions.size());
    for (size_t i = 0; i < set.vecSuggestions.size(); ++i) {
        const SSuggestionItem& item = set.vecSuggestions[i];
        libzarn::ITextField* pText = AsTextField(item.wpText.lock());
        // An item without its text cannot show a suggestion: it stays hidden.
        const bool bShown = i < nShown && pText;
        if (bShown)
            pText->SetText(dbread::String(dbread::At(*pSuggestions, i)));
        SetVisible(item.wpContainer.lock(), bShown);
    }
    SetVisible(set.wpSuggestionsBox.lock(), true);
}

// Runs for a server refusal and again from OnOrientationChanged, which replays the last one on the
// new layout. The answer is therefore stored whole before the code is examined.
void CKtvPokerLobbyIdentityCreateView::OnHandleCreateIdentityError(const CKtvVariant& answer)
{
    const std::string strCode = ErrorCode(answer);
    if (strCode.empty() || !m_records.Current())
        return;
    m_varLastError = CKtvVariant().CopyFrom(answer);
    if (strCode == "IDENTITY_LIMIT_REACHED") {
        DisplayIdentityLimitReachedError();
        pokerapi::GetPlayerProfile();
        return;
    }
    CKtvStageLock lock(m_pStage);
    const __SDisplayObjectsSet__& set = *m_records.Current();
    // Shared by the two alias refusals, which the player can answer by typing another alias. The
    // daily limit does not use it, since a different alias would not help.
    const auto EnableInput = [&] {
        if (libzarn::IEditBox* pInput = AliasInput()) {
            pInput->SetTextColor(m_colorError);
            set.wpAliasInput.lock()->SetEnabled(true);
        }
    };
    if (strCode == "ALIAS_RESERVED") {
        EnableInput();
        const CKtvVariant* pMessage = dbread::Find(answer, "errormsg");
        // Suggestions are looked up only if "errormsg" is a map; in any other case the pointer
        // stays null and the branch without suggestions is taken.
        const CKtvVariant* pSuggestions =
            pMessage && pMessage->GetType() == CKtvVariant::Type::MAP ? dbread::Find(*pMessage, "aliassuggestions")
                                                                      : nullptr;
        if (dbread::VectorSize(pSuggestions) > 0) {
            ShowSuggestions(pSuggestions);
            SetInfoText(LocalizedLabel(LABEL_ALIAS_NOT_AVAILABLE), m_colorInfo);
        } else {
            SetInfoText(LocalizedLabel(LABEL_INVALID_ALIAS), m_colorInfo);
            SetVisible(set.wpSuggestionsBox.lock(), false);
        }
    } else if (strCode == "INVALID_ALIAS") {
        EnableInput();
        SetInfoText(LocalizedLabel(LABEL_INVALID_ALIAS), m_colorInfo);
    } else if (strCode == "DAILY_LIMIT_REACHED") {
        SetInfoText(LocalizedLabel(LABEL_DAILY_LIMIT), m_colorInfo);
    } else {
        // A refusal the view does not know: the player gets the controls back to try again or leave.
        ResetControlsToDefaultViewState();
        UpdateSubmitButtonEnabled();
        SetInfoText(LocalizedLabel(LABEL_GENERIC_ERROR), m_colorError);
    }
    SetCloseAndCancelEnabled();
}

// Shows two lines: the limit itself and a hint when to come back. The second line stays empty if
// there is no profile table or the reset time is not ahead.
void CKtvPokerLobbyIdentityCreateView::DisplayIdentityLimitReachedError()
{
    if (!m_records.Current())
        return;
    const TKtvString<char> strFirst = LocalizedLabel(LABEL_IDENTITY_LIMIT);
    // Signed: a reset time in the past gives no hint instead of a wrapped number of days.
    const int64_t nReset = m_pProfileTable ? static_cast<int64_t>(std::min<uint64_t>(
                                                 m_pProfileTable->GetIdentityCreationsResetTime(), INT64_MAX))
                                           : 0;
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    TKtvString<char> strSecond;
    if (nReset > nNow && nReset - nNow < SECONDS_PER_DAY) {
        strSecond = LocalizedLabel(LABEL_COME_BACK_TOMORROW);
    } else if (nReset > nNow) {
        // Whole days, rounded down: a reset two and a half days away gives "2". Exactly one day
        // misses the branch above, which needs less than a day, and gives "1".
        const std::string strDays = std::to_string((nReset - nNow) / SECONDS_PER_DAY);
        strSecond = FormatStringWithTags(LocalizedLabel(LABEL_COME_BACK_IN_DAYS).c_str(), strDays.c_str());
    }
    CKtvStageLock lock(m_pStage);
    SetCloseAndCancelEnabled();
    SetInfoText(TKtvString<char>((std::string(strFirst.c_str()) + "\n" + strSecond.c_str()).c_str()), m_colorError);
}

// Saves what the new layout must show again. The focus state is read before the focus is taken
// away, and the list position before the provider is detached; the other way round, the changed
// state would be saved.
void CKtvPokerLobbyIdentityCreateView::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pSet)
        return;
    CKtvStageLock lock(m_pStage);
    SetVisible(pSet->wpMain.lock(), false);
    if (CKtvPokerAvatar* pAvatar = Avatar())
        pAvatar->ResetAvatar();
    if (const Object spInput = pSet->wpAliasInput.lock(); spInput && AliasInput()) {
        m_bSavedFocus = spInput->GetFocusedState();
        m_strSavedAlias = AliasText();
        spInput->SetFocusedState(false);
    }
    if (auto* pList = dynamic_cast<libzarn::CListView*>(pSet->wpAvatarsList.lock().get())) {
        m_nSavedListPosition = pList->GetSelectedItemPosition();
        pList->SetDataProvider(nullptr);
    }
}

void CKtvPokerLobbyIdentityCreateView::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                            libzarn::IStage* pStage)
{
    // Stored even for a hidden view, so that later calls use the new stage.
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage, eOrientation);
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pSet)
        return;
    if (m_nCurrentAvatarId > 0)
        SetAvatarOf(m_nCurrentAvatarId);
    ResetControlsToDefaultViewState();
    if (libzarn::IEditBox* pInput = AliasInput())
        pInput->SetText(m_strSavedAlias);
    if (dbread::Find(m_varLastError, "errorcode")) {
        // A copy is passed because OnHandleCreateIdentityError assigns m_varLastError while it
        // still reads its argument. The controls are first put in the state of a sent request,
        // from which the handler enables what the refusal allows.
        const CKtvVariant error = CKtvVariant().CopyFrom(m_varLastError);
        SetupObjectsForServerRequest();
        OnHandleCreateIdentityError(error);
    } else {
        OnEditBoxDataChanged();
        if (const Object spInput = pSet->wpAliasInput.lock())
            spInput->SetFocusedState(m_bSavedFocus);
    }
    // The provider goes back on before the position is restored, as a list without one has no
    // items to select. A negative saved position means there was no selection. The main container
    // is shown last, when its contents are complete.
    AttachProvider(true);
    if (auto* pList = dynamic_cast<libzarn::CListView*>(pSet->wpAvatarsList.lock().get()); pList && m_nSavedListPosition >= 0)
        pList->SetSelectedItem(m_nSavedListPosition);
    SetVisible(pSet->wpMain.lock(), true);
}

} // namespace ktvpokerlib
