// The tournament registration popup's framework messages (clicks, the password box, the ticket list, the timer, the
// server's answers, the buy-in allowance), its closing, the orientation change and the tournament logo.

#include "pokerlib/ui/buyin/CBuyInPopupSteps.h"
#include "pokerlib/ui/buyin/CKtvPokerMttBuyInPopup.h"

#include <algorithm>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/IEditBox.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/ui/buyin/CKtvPokerMttBuyInPopupTicketsListDataProvider.h"
#include "pokerlib/ui/buyin/CPopupAvatarSelector.h"
#include "pokerlib/ui/controls/CKtvComboBoxHelper.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/files/KtvPathFunctions.h"

namespace ktvpokerlib {

namespace {

// Null is skipped, so callers can pass an object that the layout in use does not have.
void SetVisible(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

bool IsHttps(const TKtvString<char>& strUrl)
{
    return std::string(strUrl.c_str()).rfind("https://", 0) == 0;
}

} // namespace

// Routes a message in a fixed order: the avatar selector and the ticket combo box first, then the
// popup's own objects, then broadcasts, which come with a null target. The first helper to consume
// a message ends the routing. A target on another stage is passed on untouched.
int CKtvPokerMttBuyInPopup::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    // While the popup is hidden nothing below runs, so a server answer or a finished logo that
    // arrives after closing changes nothing here.
    if (!m_bVisible || !m_pDisplayObjectsSet)
        return MESSAGE_PASSED_ON;
    if (m_pAvatarSelector && m_pAvatarSelector->OnMessage(pTarget, nId, data) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    if (m_pTicketsComboBox && m_pTicketsComboBox->OnMessage(pTarget, nId, data) == MESSAGE_CONSUMED)
        return MESSAGE_CONSUMED;
    if (pTarget && pTarget->GetStage() == m_pStage)
        return OnStageTargetMessage(pTarget, nId, data);
    if (pTarget)
        return MESSAGE_PASSED_ON;
    return OnBroadcast(nId, data);
}

int CKtvPokerMttBuyInPopup::OnStageTargetMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    switch (nId) {
    // Either container can carry the tick: the one with the running time or the one with the end
    // of late registration. The message is passed on in both cases.
    case libzarn::ZRM_STAGE_TIMER:
        if (pTarget == pSet->pTimeRunningContainer || pTarget == pSet->pTimeLateRegEndsContainer) {
            CKtvStageLock lock(m_pStage);
            UpdateValuesByTimer();
        }
        return MESSAGE_PASSED_ON;
    // Any click that reaches this point was consumed by neither list, so open lists are closed
    // before the click is handled.
    case libzarn::ZRM_LCLICK_END:
        if (m_pAvatarSelector)
            m_pAvatarSelector->CloseAvatarsList();
        if (m_pTicketsComboBox)
            m_pTicketsComboBox->CloseDropDownView();
        return OnClick(pTarget);
    case ZRM_KTVPOKERLIB_MTT_BUYIN_SLIDER_MOVED:
        if (pTarget != pSet->pSlider)
            return MESSAGE_PASSED_ON;
        {
            CKtvStageLock lock(m_pStage);
            OnSliderChange(dbread::Int64(&data, 1));
        }
        return MESSAGE_CONSUMED;
    // The text of the password box matters to the buttons only when the tournament asks for a
    // password, so other edits cause no refresh.
    case ZRM_EN_CHANGE:
        if (pTarget == pSet->pPasswordInputObject && m_bPasswordRequired) {
            CKtvStageLock lock(m_pStage);
            UpdateBuyInButtonsEnabledState();
        }
        return MESSAGE_PASSED_ON;
    // Enter in the password box takes the same path as a click on the buy-in button.
    case ZRM_EN_ENTER:
        if (pTarget == pSet->pPasswordInputObject && m_bPasswordRequired)
            ProceedWithBuyIn();
        return MESSAGE_PASSED_ON;
    case ZRM_ITEM_SELECTED_CLICKED:
        if (pTarget != pSet->pTicketSelector)
            return MESSAGE_PASSED_ON;
        OnTicketSelected(data);
        return MESSAGE_CONSUMED;
    // The message carries the address of the loader that finished. It is only compared, so a
    // message from another loader, or one without a pointer, leaves this logo's state alone.
    case CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE:
        if (m_pLogoLoader && data.GetType() == CKtvVariant::Type::VOID_P &&
            data.AsVoidP() == static_cast<void*>(m_pLogoLoader.get()))
            OnLogoLoadEnded();
        return MESSAGE_PASSED_ON;
    default:
        return MESSAGE_PASSED_ON;
    }
}

// Compares the target with the objects of the current layout one after another. The order matters
// for the balance container: it reveals a hidden balance in one branch and merely swallows the
// click in the next.
int CKtvPokerMttBuyInPopup::OnClick(libzarn::IDisplayObject* pTarget)
{
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    // Closing by the button or by the area outside gives the same result: the popup is closed
    // first, then an empty result is posted, so the receiver is told of a popup that is already
    // closed.
    if (pTarget == pSet->pButtonClose || pTarget == pSet->pOuterTouchArea) {
        libzarn::IStage* pStage = m_pStage;
        Show(false);
        pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_RESULT, CKtvVariant());
        return MESSAGE_CONSUMED;
    }
    // The container reacts only while the balance is hidden by the setting and not yet revealed.
    // The reveal has its own flag, so the user's setting stays as it was.
    if (pTarget == pSet->pBalanceHiddenIndicator ||
        (pTarget == pSet->pCashBalanceContainer && !m_bShowBalance && !m_bBalanceRevealed)) {
        CKtvStageLock lock(m_pStage);
        m_bBalanceRevealed = true;
        UpdateBalanceFieldValue();
        return MESSAGE_CONSUMED;
    }
    if (pTarget == pSet->pCashBalanceContainer)
        return MESSAGE_CONSUMED;
    // The container with the value works as a second buy-in button.
    if (pTarget == pSet->pButtonBuyIn || pTarget == pSet->pValueContainer) {
        ProceedWithBuyIn();
        return MESSAGE_CONSUMED;
    }
    // The tag's "linkId" wins and "link" is the fallback; with neither, nothing is opened. In each
    // case the value container then takes the deposit button's place again, which undoes the swap
    // OnServerAnswer makes when funds are short.
    if (pTarget == pSet->pButtonDeposit) {
        TKtvString<char> strLink = dbread::String(dbread::Find(pTarget->GetTag(), "linkId"));
        if (strLink.empty())
            strLink = dbread::String(dbread::Find(pTarget->GetTag(), "link"));
        if (!strLink.empty())
            CKtvPokerLibApplicationFactory::OpenAppLink(strLink, false);
        CKtvStageLock lock(m_pStage);
        SetVisible(pSet->pValueContainer, true);
        SetVisible(pSet->pButtonDeposit, false);
        return MESSAGE_PASSED_ON;
    }
    // The two payment buttons act as one switch: the flag follows the button clicked. The slider
    // range is set up again before the values are refreshed, the same order as after a ticket
    // update. The ticket button is cast because it is held under its own control type.
    if (pTarget == pSet->pPaymentMethodCashButton ||
        pTarget == static_cast<libzarn::IDisplayObject*>(pSet->pPaymentMethodTicketButton)) {
        CKtvStageLock lock(m_pStage);
        m_bPayWithCash = pTarget == pSet->pPaymentMethodCashButton;
        SetupSliderRange(m_nEntriesCount);
        UpdatePopupValues();
        return MESSAGE_CONSUMED;
    }
    // The labels at the ends of the slider jump to its minimum and maximum. Without a slider in
    // the layout the click falls through and is passed on.
    if (pSet->pSlider &&
        (pTarget == pSet->pTextMinCounterValueObject || pTarget == pSet->pTextMaxCounterValueObject)) {
        CKtvStageLock lock(m_pStage);
        if (pTarget == pSet->pTextMinCounterValueObject)
            pSet->pSlider->GoToMin();
        else
            pSet->pSlider->GoToMax();
        return MESSAGE_CONSUMED;
    }
    return MESSAGE_PASSED_ON;
}

// Turns the row picked in the list into a ticket id. The id is kept rather than the row, because a
// row number says nothing once the list has changed.
void CKtvPokerMttBuyInPopup::OnTicketSelected(const CKtvVariant& data)
{
    // A message without a selection reads as -1 and is dropped here.
    const int64_t nIndex = dbread::Int64(dbread::Find(data, "selection"), -1);
    if (nIndex < 0 || !m_spTicketsProvider)
        return;
    // The provider's lock guards the ticket vector while it is read. A row past the end, such as 4
    // with three tickets left, keeps the earlier choice.
    m_spTicketsProvider->LockData();
    if (static_cast<uint64_t>(nIndex) < m_vecTickets.size())
        m_nSelectedTicketId = m_vecTickets[static_cast<size_t>(nIndex)].m_uId;
    // Released before the stage lock is taken, so this method does not hold both locks at once.
    // Every path between LockData and here must reach this call, as no guard object releases the
    // mutex.
    m_spTicketsProvider->UnlockData();
    CKtvStageLock lock(m_pStage);
    UpdatePopupValues();
}

// A message whose "trid" is missing or not a scalar belongs to no tournament, whatever number it
// might be read as. Without this check it could be taken for the id 0 that Show leaves behind.
bool CKtvPokerMttBuyInPopup::IsOwnTournament(const CKtvVariant& data) const
{
    const CKtvVariant* pTrid = dbread::Find(data, "trid");
    return dbread::IsScalar(pTrid) && dbread::UInt64(pTrid) == m_nTournamentId;
}

// Handles messages without a target, which reach every listener. Each case therefore checks
// whether the message concerns this popup or refreshes only what the message can have changed.
int CKtvPokerMttBuyInPopup::OnBroadcast(int nId, const CKtvVariant& data)
{
    switch (nId) {
    case libzarn::ZRM_ASSETS_LOAD_COMPLETED:
    case libzarn::ZRM_ASSETS_LOAD_CANCELED: {
        // Without a loader the number is 0, and only positive transactions are compared. With
        // transaction 12 running, a message for 12 is confirmed and consumed, while one for 13 is
        // passed on to its owner.
        const int64_t nTransaction = m_pLogoLoader ? m_pLogoLoader->GetTransactionId() : 0;
        if (nTransaction <= 0 || !dbread::IsNumber(&data) || dbread::Int64(&data) != nTransaction)
            return MESSAGE_PASSED_ON;
        m_pLogoLoader->ConfirmLoadingTransactionCompletion();
        // A completed and a cancelled load end alike: the texture is looked up, and if the load
        // brought none, the image stays as it is.
        OnLogoLoadEnded();
        return MESSAGE_CONSUMED;
    }
    // The texts were built in the previous language, so both the values and the phase information
    // are written again.
    case libzarn::ZRM_LANGUAGE_CHANGED: {
        CKtvStageLock lock(m_pStage);
        UpdatePopupValues();
        SetupPhaseInfoText();
        return MESSAGE_PASSED_ON;
    }
    case ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED: {
        const CKtvVariant* pOffset = dbread::Find(data, "timeZoneOffset");
        if (!dbread::IsNumber(pOffset))
            return MESSAGE_PASSED_ON;
        // The offset arrives in minutes and is kept in seconds: 120 becomes 7200. The clamp bounds
        // the result to 6,000,000 seconds either way, so a wild setting cannot overflow the
        // multiplication.
        const int64_t nMinutes = std::clamp<int64_t>(dbread::Int64(pOffset), -100000, 100000);
        m_nTimeZoneOffset = nMinutes * 60;
        CKtvStageLock lock(m_pStage);
        SetupPhaseInfoText();
        return MESSAGE_PASSED_ON;
    }
    case ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED: {
        // The list is refreshed first, since the slider range and the values shown after it depend
        // on the tickets.
        CKtvStageLock lock(m_pStage);
        UpdateTicketsList();
        // The counter follows the tickets there are now; the payment changes only by the player's click.
        SetupSliderRange(m_nEntriesCount);
        UpdatePopupValues();
        return MESSAGE_PASSED_ON;
    }
    case IKtvPokerDBTournamentsDataTable::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADDED:
        // Another owner's popup may be registering for another tournament.
        if (IsOwnTournament(data))
            OnServerAnswer(true, data);
        return MESSAGE_PASSED_ON;
    case IKtvPokerDBTournamentsDataTable::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADD_FAILED:
        if (IsOwnTournament(data))
            OnServerAnswer(false, data);
        return MESSAGE_PASSED_ON;
    case IKtvPokerJurisdictionService::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_STARTED:
    case IKtvPokerJurisdictionService::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_FAILED:
    case IKtvPokerJurisdictionService::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_COMPLETED:
        return OnAllowanceMessage(nId, data);
    default:
        return MESSAGE_PASSED_ON;
    }
}

// Ends a registration request. Success closes the popup; a refusal leaves it open with an error
// text and with its input usable again, so that the player can retry.
void CKtvPokerMttBuyInPopup::OnServerAnswer(bool bAccepted, const CKtvVariant& data)
{
    // Cleared before anything else, as the password box and the buttons must no longer be treated
    // as waiting for an answer.
    m_bRequestPending = false;
    if (bAccepted) {
        Show(false);
        return;
    }
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    CKtvStageLock lock(m_pStage);
    // The server's code becomes a text label. "INSUFFICIENT_FUNDS" gives
    // "message.INSUFFICIENT_FUNDS_MAKE_DEPOSIT" and swaps the buy-in value for the deposit button;
    // other codes only get the "message." prefix. The code is searched, not compared whole, so
    // longer codes that contain these words count too. Without a string code no text is set, but
    // the steps below still run.
    if (const CKtvVariant* pCode = dbread::Find(data, "errorcode"); pCode && pCode->GetType() == CKtvVariant::Type::STRING) {
        std::string strLabel = "message." + std::string(pCode->AsString().c_str());
        if (strLabel.find("INSUFFICIENT_FUNDS") != std::string::npos) {
            SetVisible(pSet->pValueContainer, false);
            SetVisible(pSet->pButtonDeposit, true);
            strLabel += "_MAKE_DEPOSIT";
        }
        if (pSet->pTextErrorMessage) {
            pSet->pTextErrorMessage->SetText(Localized(strLabel.c_str()));
            pSet->pTextErrorMessageObject->SetVisible(true);
        }
    }
    if (m_bPasswordRequired && pSet->pPasswordInputObject)
        pSet->pPasswordInputObject->SetEnabled(true);
    UpdateBuyInButtonsEnabledState();
}

int CKtvPokerMttBuyInPopup::OnAllowanceMessage(int nId, const CKtvVariant& data)
{
    // The allowance object handles the exchange and calls back: the first function refreshes the
    // buttons, the second reports the error and closes the popup. The error is shown before Show
    // drops the allowance.
    return m_allowance.OnMessage(
        m_pStage, nId, data, ZRM_KTVPOKERLIB_REALITY_CHECK_NL_REQUEST,
        [this] { UpdateBuyInButtonsEnabledState(); },
        [this] {
            ShowRealityCheckError();
            Show(false);
        });
}

void CKtvPokerMttBuyInPopup::ShowRealityCheckError()
{
    CBuyInPopupSteps::ShowMessageBox(m_pStage, Localized("realityCheck.message.genericError"),
                                     ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX);
}

// Takes the logo off the image and, if nobody else uses the texture, out of the shared assets
// manager as well.
void CKtvPokerMttBuyInPopup::ClearLogo()
{
    libzarn::CImage* pImage = m_pDisplayObjectsSet ? m_pDisplayObjectsSet->pImageMttLogo : nullptr;
    if (!pImage)
        return;
    pImage->SetVisible(false);
    if (!pImage->GetTexture())
        return;
    // The image gives up its reference before the count is taken. Otherwise it would be counted
    // too, and an unused texture would read as 3 instead of 2.
    pImage->SetTexture(std::shared_ptr<libzarn::ITexture>());
    if (!m_strLogoTextureId.empty() && m_pSharedAssetsManager) {
        // Removed only when nothing but the assets manager holds it (the lookup's own reference aside).
        std::shared_ptr<libzarn::ITexture> spTexture = m_pSharedAssetsManager->GetTexture(m_strLogoTextureId);
        // Two references are the manager's and the local one. A third means that something else
        // still shows the texture, and it stays loaded.
        const bool bUnused = spTexture && spTexture.use_count() <= 2;
        // The local reference goes before the removal, so that it does not keep the texture alive
        // past it.
        spTexture.reset();
        if (bUnused)
            m_pSharedAssetsManager->RemoveTexture(m_strLogoTextureId, false);
    }
    m_strLogoTextureId.clear();
}

// This method only closes. A request to show, a popup already hidden or a missing stage returns
// false and changes nothing; true means that an open popup was closed.
bool CKtvPokerMttBuyInPopup::Show(bool bShow)
{
    if (bShow || !m_bVisible || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    m_varTournamentData = CKtvVariant();
    m_optEntryAllowed.reset();
    m_vecTournamentTags.clear();
    // 0 stands for no tournament; UpdateTournamentImage does nothing while it is set.
    m_nTournamentId = 0;
    m_nSelectedTicketId = 0;
    m_bVisible = false;
    m_bRequestPending = false;
    // The combo box lets go of the ticket provider, so it draws no more rows from the list of a
    // closed popup.
    if (m_pTicketsComboBox)
        m_pTicketsComboBox->SetDataProvider(std::shared_ptr<libzarn::IListDataProvider>());
    if (m_pAvatarSelector)
        m_pAvatarSelector->Show(false);
    StopTimers();
    if (m_pDisplayObjectsSet)
        SetVisible(m_pDisplayObjectsSet->pContainer, false);
    // A logo still on its way belongs to this tournament only.
    if (m_bLogoLoading && m_pLogoLoader)
        m_pLogoLoader->AbortLoadingProcess();
    m_bLogoLoading = false;
    ClearLogo();
    m_allowance.Drop(m_pStage);
    return true;
}

// First half of a rotation: saves what the player typed and puts the old layout to rest. The
// helpers are told even while the popup is hidden, as they have layouts of their own.
void CKtvPokerMttBuyInPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_pAvatarSelector)
        m_pAvatarSelector->OnBeforeOrientationChanged(eOrientation);
    if (m_pTicketsComboBox)
        m_pTicketsComboBox->OnBeforeOrientationChanged(eOrientation);
    if (!m_bVisible || !m_pDisplayObjectsSet)
        return;
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    if (pSet->pPasswordInputObject) {
        pSet->pPasswordInputObject->SetFocusedState(false);
        // The text lives only in the edit box of the old layout; OnOrientationChanged writes it
        // into the new one.
        m_strSavedPassword = pSet->pPasswordInput->GetText();
    }
    StopTimers();
    // The texture is taken off this layout's image but not removed from the assets manager.
    // UpdateTournamentImage skips an image that already has a texture, and it finds the loaded
    // logo again by name.
    if (pSet->pImageMttLogo) {
        pSet->pImageMttLogo->SetVisible(false);
        pSet->pImageMttLogo->ClearTexture();
    }
    SetVisible(pSet->pContainer, false);
}

// Second half of a rotation: selects the objects of the new layout and fills them from the state
// kept in the members.
void CKtvPokerMttBuyInPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                  libzarn::IStage* pStage)
{
    // Stored even for a hidden popup, so that later work uses the current stage.
    m_pStage = pStage;
    if (!pStage)
        return;
    if (m_pAvatarSelector)
        m_pAvatarSelector->OnOrientationChanged(eOrientation, pStage);
    if (m_pTicketsComboBox)
        m_pTicketsComboBox->OnOrientationChanged(eOrientation, pStage);
    if (!m_bVisible)
        return;
    // Must come before the calls below, which write through m_pDisplayObjectsSet and would
    // otherwise fill the old layout.
    AssignObjects(pStage);
    __SDisplayObjectsSet__* pSet = m_pDisplayObjectsSet;
    SetupSliderRange(m_nEntriesCount);
    StartTimer();
    UpdatePopupValues();
    SetupPhaseInfoText();
    UpdateTournamentImage();
    if (m_spTicketsProvider)
        m_spTicketsProvider->NotifyOrientationChanged(eOrientation);
    SetVisible(pSet->pPasswordContainer, m_bPasswordRequired);
    if (pSet->pPasswordInput) {
        pSet->pPasswordInput->SetText(m_strSavedPassword);
        // A registration still out keeps the password as it was sent.
        pSet->pPasswordInputObject->SetEnabled(!m_bRequestPending);
    }
    UpdateBuyInButtonsEnabledState();
    // Shown last, when every field has its value, so that the player does not see a half-filled
    // layout.
    SetVisible(pSet->pContainer, true);
}

// Gets the logo in two steps: a texture already in the assets manager is set at once, otherwise a
// download starts and OnLogoLoadEnded sets it later. Nothing happens without a tournament, a
// record or an image, or when the image already has a texture.
void CKtvPokerMttBuyInPopup::UpdateTournamentImage()
{
    libzarn::CImage* pImage = m_pDisplayObjectsSet ? m_pDisplayObjectsSet->pImageMttLogo : nullptr;
    if (m_nTournamentId == 0 || !HasRecord() || !pImage || pImage->GetTexture())
        return;
    const CKtvVariant* pUrl = dbread::Find(m_varTournamentData, "image");
    if (!pUrl || pUrl->GetType() != CKtvVariant::Type::STRING)
        return;
    const TKtvString<char> strUrl = pUrl->AsString();
    // Only addresses over https are downloaded.
    if (strUrl.size() < MIN_LOGO_URL_LENGTH || !IsHttps(strUrl))
        return;
    const TKtvString<char> strName = KtvExtractFilename(strUrl);
    if (strName.empty())
        return;
    // The name of this tournament's logo first: a logo loaded before is set at once, never another tournament's.
    m_strLogoTextureId = strName;
    if (SetupTournamentSpecificTexture() || m_bLogoLoading)
        return;
    // One loader is made on first need and then reused. Its messages are owned by the popup's
    // container, so they arrive with a target and are handled in OnStageTargetMessage.
    if (!m_pLogoLoader) {
        m_pLogoLoader = std::make_unique<CCachedAssetsLoadingHelper>();
        m_pLogoLoader->SetMessageOwnerObject(m_pDisplayObjectsSet->pContainer);
    }
    auto spEntry = std::make_shared<CKtvVariant>();
    spEntry->AddToMap("smoothing", true);
    spEntry->AddToMap("mipmaps", true);
    spEntry->AddToMap("duplicate", true);
    // The texture is stored under the same name the lookup uses; with another id it would load but
    // never be found.
    spEntry->AddToMap("id", m_strLogoTextureId);
    spEntry->AddToMap("file", strUrl);
    m_pLogoLoader->SetTexturesList(CCachedAssetsLoadingHelper::AssetList{spEntry});
    // If the loading does not start, the flag stays false and the next refresh may try again.
    m_bLogoLoading = m_pLogoLoader->StartEnqueueAssetsByCachedFileService();
}

// False means that the logo cannot be set now, which the caller takes as the sign to load it. The
// image is changed only once a texture has been found.
bool CKtvPokerMttBuyInPopup::SetupTournamentSpecificTexture()
{
    libzarn::CImage* pImage = m_pDisplayObjectsSet ? m_pDisplayObjectsSet->pImageMttLogo : nullptr;
    if (m_strLogoTextureId.empty() || !m_pSharedAssetsManager || !pImage)
        return false;
    std::shared_ptr<libzarn::ITexture> spTexture = m_pSharedAssetsManager->GetTexture(m_strLogoTextureId);
    if (!spTexture)
        return false;
    CKtvStageLock lock(m_pStage);
    pImage->SetVisible(true);
    pImage->SetTexture(spTexture);
    return true;
}

void CKtvPokerMttBuyInPopup::OnLogoLoadEnded()
{
    // Cleared whether or not a texture came, so that a failed load does not block a later one.
    m_bLogoLoading = false;
    SetupTournamentSpecificTexture();
}

} // namespace ktvpokerlib
