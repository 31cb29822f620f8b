// The first-login view's answers to a refused registration: a reserved alias with the server's suggestions, an
// invalid alias, the other refusals with their own notice, and the time-out box whose result asks for the login
// view (holding the view weakly, so a box that closes after the view is gone calls nothing).

#include <algorithm>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/text/IEditBox.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/game/CKtvModalResultHandoff.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyFirstLoginView.h"
#include "pokerlib/ui/lobby/account/LobbyAccountViewParts.h"

namespace ktvpokerlib {

using namespace lobbyaccount;

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;
using Manager = IKtvPokerAppOneWindowModeManager;

libzarn::CLangLocalizer* Localizer()
{
    // Null while the application object does not exist; Localized then shows the label itself
    // instead of a translation.
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    return pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
}

TKtvString<char> Localized(const std::string& strLabel)
{
    libzarn::CLangLocalizer* pLocalizer = Localizer();
    return pLocalizer ? pLocalizer->GetText(strLabel.c_str(), true) : TKtvString<char>(strLabel.c_str());
}

std::string ErrorCode(const CKtvVariant& answer)
{
    // A missing code, or one that is not a string, becomes empty, and OnHandleRegistrationError
    // ignores such an answer without touching the view.
    const CKtvVariant* pCode = dbread::Find(answer, "errorcode");
    return pCode && pCode->GetType() == CKtvVariant::Type::STRING ? std::string(pCode->AsString().c_str()) : "";
}

} // namespace

void CKtvPokerLobbyFirstLoginView::ShowErrorLocked(const TKtvString<char>& strText)
{
    // The caller must hold the stage lock and have checked that there is a current record, as it
    // is dereferenced untested here and in ShowSuggestionsLocked.
    const __SDisplayObjectsSet__& set = *m_records.Current();
    if (libzarn::IEditBox* pInput = AliasInput()) {
        pInput->SetTextColor(m_colorError);
        // OnSubmitAlias had disabled the input. The submit button is left as it is, so after an
        // alias refusal it comes back only once the text changes.
        set.wpAliasInput.lock()->SetEnabled(true);
    }
    SetVisible(set.wpWelcome.lock(), false);
    if (libzarn::ITextField* pText = AsTextField(set.wpErrorText.lock()))
        pText->SetText(strText);
    SetVisible(set.wpErrorBox.lock(), true);
}

void CKtvPokerLobbyFirstLoginView::ShowSuggestionsLocked(const CKtvVariant* pSuggestions)
{
    const __SDisplayObjectsSet__& set = *m_records.Current();
    // The shorter of the two lists decides: five suggestions for three items show the first three,
    // and one suggestion for three items fills item 0. The loop still visits every item, so those
    // left over from an earlier, longer answer are hidden.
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

void CKtvPokerLobbyFirstLoginView::OnHandleRegistrationError(const CKtvVariant& answer)
{
    const std::string strCode = ErrorCode(answer);
    if (strCode.empty() || !m_records.Current())
        return;
    // Kept so that OnOrientationChanged can show the same refusal again on the new stage; editing
    // or submitting clears it.
    m_varLastError = CKtvVariant().CopyFrom(answer);
    CKtvStageLock lock(m_pStage);
    const __SDisplayObjectsSet__& set = *m_records.Current();
    if (strCode == "ALIAS_RESERVED") {
        const CKtvVariant* pDetails = dbread::Find(answer, "details");
        const CKtvVariant* pSuggestions = pDetails ? dbread::Find(*pDetails, "aliassuggestions") : nullptr;
        // A reserved alias without suggestions gets the invalid alias notice, and the box is
        // hidden in case an earlier answer had opened it.
        if (dbread::VectorSize(pSuggestions) > 0) {
            ShowErrorLocked(Localized(LABEL_ALIAS_NOT_AVAILABLE));
            ShowSuggestionsLocked(pSuggestions);
        } else {
            ShowErrorLocked(Localized(LABEL_INVALID_ALIAS));
            SetVisible(set.wpSuggestionsBox.lock(), false);
        }
    } else if (strCode == "INVALID_ALIAS") {
        ShowErrorLocked(Localized(LABEL_INVALID_ALIAS));
    } else if (strCode == "REGISTRATION_TIMEOUT") {
        ShowTimeoutBox();
        // Forgotten at once, otherwise a rotation would handle the time-out again and open a
        // second box.
        m_varLastError = CKtvVariant();
    } else if (strCode == "DAILY_LIMIT_REACHED" || strCode == "INVALID_AVATARID" || strCode == "ALIAS_BANNED") {
        // The player may correct the alias and try again: the input comes back and submit follows the text.
        const std::string strLabel = LABEL_ERROR_PREFIX + strCode;
        libzarn::CLangLocalizer* pLocalizer = Localizer();
        // The label is built from the code, for example "lobby.firstLoginView.error.ALIAS_BANNED".
        // If the language data lacks it, the invalid alias notice is shown instead of a raw label.
        ShowErrorLocked(pLocalizer && pLocalizer->IsLabelExists(strLabel.c_str()) ? Localized(strLabel)
                                                                                  : Localized(LABEL_INVALID_ALIAS));
        // Unlike the two alias refusals above, the same text may be sent again, so submit returns
        // without an edit if the alias is long enough.
        EnableSubmitByLength();
    }
}

void CKtvPokerLobbyFirstLoginView::ShowTimeoutBox()
{
    const TKtvString<char> strText = Localized(std::string(LABEL_ERROR_PREFIX) + "REGISTRATION_TIMEOUT");
    // The callback captures only this weak reference, never the view, since the box may stay open
    // longer than the view lives.
    std::weak_ptr<SLifeline> wpLifeline = m_spLifeline;
    auto* pResult = new Manager::ModalResultFunction([wpLifeline](int nButton, const CKtvVariant& userParam) {
        const std::shared_ptr<SLifeline> spLifeline = wpLifeline.lock();
        if (!spLifeline)
            return;
        // Held during the whole call, so the destructor on another thread cannot finish while
        // OnRegistrationTimeout is running.
        std::lock_guard<std::mutex> lock(spLifeline->mutex);
        if (spLifeline->pView)
            spLifeline->pView->OnRegistrationTimeout(nButton, userParam);
    });
    // With a manager, the function object goes along in the data and is not deleted here. The
    // other two paths end its life in this method, so each path must either hand it over or delete
    // it, never both.
    if (const std::shared_ptr<Manager> spManager = CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager()) {
        Manager::SModalMessageBoxShowData data;
        data.strText = strText;
        data.nButtons = 1;
        data.pResultFunc = pResult;
        spManager->ShowModalMessageBox(data);
        return;
    }
    if (!m_pStage) {
        delete pResult;
        return;
    }
    // Without a manager the box is requested by a message on the stage, carrying the same text and
    // the single button.
    CKtvVariant payload;
    payload.AddToMap("text", strText);
    payload.AddToMap("buttons", 1);
    // The callable is moved into the wrapper that travels with the payload; what remains on the
    // heap is an emptied shell, which still has to be deleted.
    payload.AddToMap("resultFunc", CKtvModalResultHandoff::Wrap(std::move(*pResult)));
    delete pResult;
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX, payload);
}

} // namespace ktvpokerlib
