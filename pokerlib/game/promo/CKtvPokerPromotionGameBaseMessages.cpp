// The mini-game's framework messages and shared controls: OnMessage with the start-up steps, the buttons, the
// exit path, the controls of the layout and auxiliary stages, the info bar, texts and sounds.

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/sounds/ISoundsManager.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/game/promo/CKtvPokerPromotionGameBase.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfoPopup.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameInfobarCtrl.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "pokerlib/ui/status/CKtvClockTextControl.h"

namespace ktvpokerlib {

namespace {

// Both of these arrive without a sender. HandleUntargetedMessage reacts to them but does not claim
// them, so they stay open to other receivers.
constexpr int ZRM_JURISDICTION_STATE_CHANGED = 109052;
constexpr int ZRM_USER_SETTINGS_UPDATED = 108694;

} // namespace

// Returns 0 for a message that was taken and -1 for one that was not. Nearly all the work is done
// under the message lock. The two steps that reach the modules manager are handled below, after
// the lock's scope has ended, so they must not be moved into HandleTargetedMessage.
int CKtvPokerPromotionGameBase::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // Once closing has begun, messages are swallowed without taking the lock.
    if (m_bClosing)
        return 0;
    {
        std::lock_guard lock(m_mutexMessageHandlers);
        if (!IsValidStageInFrameworkMessageForHandling(pSender))
            return -1;
        // The modal queue and the registered controls first: what they took ends the handling.
        if (HandleBaseMessage(pSender, nMessageId, payload) != BASE_MESSAGE_NOT_HANDLED)
            return 0;
        // HandleUntargetedMessage cannot change this value. Even a broadcast it recognises
        // therefore returns -1, while a targeted message starts from 0.
        int nResult = -1;
        if (pSender ? HandleTargetedMessage(pSender, nMessageId, payload, nResult)
                    : HandleUntargetedMessage(nMessageId, payload))
            return nResult;
    }
    // The report to the game modules manager takes the manager's lock, under which the manager destroys modules
    // (and a module's destruction takes the message lock): it is made with the message lock released.
    if (pSender && pSender == m_pMainStage && nMessageId == ZRM_KTVPOKERLIB_PROMO_GAME_READY_TO_USE) {
        OnStartupReadyToUse();
        return 0;
    }
    if (pSender && nMessageId == ZRM_KTVPOKERLIB_PROMO_GAME_CLOSE_REQUEST) {
        // Nothing of the module is touched once this returns: it may be gone.
        OnConfirmedGameExitRequest();
        return 0;
    }
    return -1;
}

// True means the message was dealt with and nResult is what OnMessage returns. False sends the
// message on to the checks that follow the lock.
bool CKtvPokerPromotionGameBase::HandleTargetedMessage(libzarn::IDisplayObject* pSender, int nMessageId,
                                                       const CKtvVariant& payload, int& nResult)
{
    nResult = 0;
    if (nMessageId == libzarn::ZRM_STAGE_TIMER) {
        // The state tells which answer failed to come: a timeout in STATE_PLAY_SENT leads to
        // STATE_PLAY_FAILED. If the answer arrived just before the timer, the state has moved on,
        // so nothing changes and the result is -1.
        if (pSender == m_pResponseTimerObject) {
            const int nCurrent = GetCurrentGameState();
            if (nCurrent == STATE_LOGIN_SENT)
                ChangeGameState(STATE_LOGIN_FAILED);
            else if (nCurrent == STATE_PLAY_SENT)
                ChangeGameState(STATE_PLAY_FAILED);
            else if (nCurrent == STATE_COLLECT_SENT)
                ChangeGameState(STATE_COLLECT_FAILED);
            else
                nResult = -1;
            return true;
        }
        if (pSender == m_pWatchdogObject) {
            OnLoadingWatchdogExpired();
            return true;
        }
        if (pSender == m_pTimerObject) {
            // The timer is set again after each failed try. Once loading is over the message is
            // taken without another try, which ends the cycle.
            if (m_bLoading && !StartEnqueueAssetsByCachedFileService()) {
                CKtvStageLock lock(m_pMainStage);
                m_pTimerObject->SetTimer(ASSETS_RETRY_MS, false);
            }
            return true;
        }
        return false;
    }
    if (nMessageId == libzarn::ZRM_LCLICK_END) {
        libzarn::IDisplayObject* pTarget = pSender;
        // A click counts on the button or on its touch container. Buttons that the stage lacks are
        // null and so can never equal the sender.
        if (pTarget && (pTarget == m_spButtonExit.get() || pTarget == m_spButtonExitTouch.get())) {
            // The exit is posted as a message of its own, so the button's handler finishes before
            // the exit path begins.
            PostToGameStage(ZRM_KTVPOKERLIB_PROMO_GAME_EXIT_REQUEST, CKtvVariant());
            return true;
        }
        if (pTarget && (pTarget == m_spButtonInfo.get() || pTarget == m_spButtonInfoTouch.get())) {
            nResult = OnButtonGameInfoPressed(payload);
            return true;
        }
        if (pTarget && (pTarget == m_spButtonMute.get() || pTarget == m_spButtonMuteTouch.get())) {
            nResult = OnButtonMuteSoundsPressed(payload);
            return true;
        }
        return false;
    }
    // On this path the helper is kept, unlike in HandleUntargetedMessage, where it is released
    // after the notice.
    if (IsOwnAssetsNotice(pSender, nMessageId, payload)) {
        if (m_bLoading)
            PostToGameStage(ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED, CKtvVariant());
        return true;
    }
    // From here on only the main stage is accepted as sender, as that is where PostToGameStage
    // posts the steps.
    if (pSender != m_pMainStage)
        return false;
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_PROMO_GAME_LOADED: OnStartupLoaded(); return true;
    case ZRM_KTVPOKERLIB_PROMO_GAME_LANGUAGE_LOADED: OnStartGameAssetsLoading(); return true;
    case ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED:
        // Loading can be reported done more than once, for example by both kinds of notice. The
        // flag is set before the build, so the stages are created a single time.
        if (m_bLoading && !m_bGameLayoutBuilt) {
            m_bGameLayoutBuilt = true;
            OnCreateGameLayout();
        }
        return true;
    case ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED: OnGameLayoutsCreatedNotifyHandler(); return true;
    case ZRM_KTVPOKERLIB_PROMO_GAME_SERVER_MESSAGE: HandleServerMessagesQueue(); return true;
    case ZRM_KTVPOKERLIB_PROMO_GAME_EXIT_REQUEST: OnGameExitAttempt(false); return true;
    default: return false;
    }
}

// Handles messages without a sender. Only the notice about this game's own assets is claimed.
bool CKtvPokerPromotionGameBase::HandleUntargetedMessage(int nMessageId, const CKtvVariant& payload)
{
    if (IsOwnAssetsNotice(nullptr, nMessageId, payload)) {
        if (m_bLoading)
            PostToGameStage(ZRM_KTVPOKERLIB_PROMO_GAME_ASSETS_LOADED, CKtvVariant());
        // The helper is released only after the check that compares its transaction id. From then
        // on a repeated notice no longer matches and posts nothing.
        m_pCachedAssetsLoadingHelper.reset();
        return true;
    }
    if (nMessageId == ZRM_JURISDICTION_STATE_CHANGED) {
        OnStageResize(nullptr);
        return false;
    }
    if (nMessageId == ZRM_USER_SETTINGS_UPDATED) {
        TKtvString<char> strLanguage;
        // The file is loaded again only for a language that is both new and acceptable. Settings
        // updates that leave the language alone cost nothing here. The message lock is held during
        // this call, as it is in OnStartupReadyToUse.
        if (ReadString(payload, "language", strLanguage) && strLanguage != m_strLanguage &&
            IsAcceptableLanguage(strLanguage)) {
            m_strLanguage = strLanguage;
            LoadGameLanguageFile();
        }
    }
    return false;
}

// The first question gets the answer no and starts the exit. Once OnConfirmedGameExitRequest has
// set m_bClosing the answer is yes, provided the base class agrees. Asking is therefore not free
// of effects: it closes the game.
bool CKtvPokerPromotionGameBase::CanDestroy()
{
    if (!CKtvAppGameModuleBase::CanDestroy())
        return false;
    if (m_bClosing)
        return true;
    return OnGameExitAttempt(true);
}

bool CKtvPokerPromotionGameBase::OnGameExitAttempt(bool)
{
    // One close is queued however often the module is asked.
    if (!m_bCloseRequested) {
        m_bCloseRequested = true;
        PostToGameStage(ZRM_KTVPOKERLIB_PROMO_GAME_CLOSE_REQUEST, CKtvVariant());
    }
    // Always false, because the close has only been queued and the module is still in use.
    return false;
}

void CKtvPokerPromotionGameBase::OnConfirmedGameExitRequest()
{
    // The flag must be set before the module is destroyed: it makes CanDestroy agree, and
    // OnMessage and the language callback stop working on the object.
    m_bClosing = true;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (libzarn::CGameModulesManager* pModules = pBoss ? pBoss->GetGameModulesManager() : nullptr)
        pModules->DestroyGameModule(m_nGameModuleId, true, true);
}

// In one-window mode the auxiliary stages go one above the work stage, the same rule that Load
// uses for the game's stages.
int CKtvPokerPromotionGameBase::GetLocalZOrderForAuxStageCreate()
{
    return m_spOneWindowModeManager ? m_spOneWindowModeManager->GetWorkStageZOrder() + 1 : AUX_STAGE_Z_ORDER;
}

bool CKtvPokerPromotionGameBase::GetAuxStageLayoutMode()
{
    return true;
}

void CKtvPokerPromotionGameBase::CreateGameStageUIElements(libzarn::IStage*) {}

// Looks up all six again on each call, so the members refer to the stage passed last and clicks
// are matched against that one. Called with the stage's lock held.
void CKtvPokerPromotionGameBase::FindSharedButtons(libzarn::IStage* pStage)
{
    auto find = [pStage](const char* pszId) { return pStage->GetDisplayObjectPtr(std::string(pszId)); };
    m_spButtonExit = find("promoGameButtonExit");
    m_spButtonExitTouch = find("promoGameButtonExitTouchContainer");
    m_spButtonInfo = find("promoGameButtonInfo");
    m_spButtonInfoTouch = find("promoGameButtonInfoTouchContainer");
    m_spButtonMute = find("promoGameButtonMuteSounds");
    m_spButtonMuteTouch = find("promoGameButtonMuteSoundsTouchContainer");
}

// Runs under the stage's lock, taken by OnCreateGameLayout. Each control is optional: without its
// container it is not made, and the rest of the layout still is.
void CKtvPokerPromotionGameBase::CreateLayoutStageUIElements(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    FindSharedButtons(pStage);
    CKtvVariant stored;
    // Only a stored value of type BOOL is believed. With no key, no settings table or another type
    // the current mute state stays, and the button is then set to match it.
    if (!m_strMuteSettingKey.empty() && m_pUserSettings && m_pUserSettings->GetValue(m_strMuteSettingKey, stored) &&
        stored.GetType() == CKtvVariant::Type::BOOL)
        m_bSoundsMuted = stored.AsBool();
    if (m_spButtonMute)
        m_spButtonMute->SetSelectedState(m_bSoundsMuted);
    CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp();
    // The clock is left out just for view type 1. If there is no app object to ask, it is made.
    if (!pApp || pApp->GetAppUIViewType() != 1) {
        auto spClock = std::make_shared<CKtvClockTextControl>();
        const auto spContainer = pStage->GetDisplayObjectPtr(std::string("genericClockControl"));
        if (spContainer && spClock->Create(spContainer, &m_objModuleDef)) {
            m_spClockControl = spClock;
            RegisterMessageHandlerUIElement(spClock);
            RegisterCommonUIView(spClock, LAYOUT_STAGE);
        }
    }
    CreateSetupUIControlInstanceTierSelector(pStage, LAYOUT_STAGE);
    CreateSetupUIControlInstancePromoGameInfoPopup(pStage, LAYOUT_STAGE);
    CreateSetupUIControlInstanceInfobarControl(pStage, LAYOUT_STAGE);
    auto spBox = std::make_shared<CKtvFullScreenMsgBox>();
    const auto spBoxContainer = pStage->GetDisplayObjectPtr(std::string(m_strMessageBoxContainerId));
    if (spBoxContainer && spBox->Create(spBoxContainer, &m_objModuleDef)) {
        m_spFullScreenMsgBox = spBox;
        RegisterMessageHandlerUIElement(spBox);
        RegisterCommonUIView(spBox, LAYOUT_STAGE);
    } else {
        // An old box must not remain here, since CreateAuxStageUIElements takes an empty pointer
        // as the sign that it has to make one.
        m_spFullScreenMsgBox.reset();
    }
}

void CKtvPokerPromotionGameBase::CreateAuxStageUIElements(libzarn::IStage* pStage)
{
    // One message box serves the whole game, and the one on the layout stage has precedence.
    if (!pStage || m_spFullScreenMsgBox)
        return;
    auto spBox = std::make_shared<CKtvFullScreenMsgBox>();
    const auto spBoxContainer = pStage->GetDisplayObjectPtr(std::string(m_strMessageBoxContainerId));
    if (spBoxContainer && spBox->Create(spBoxContainer, &m_objModuleDef)) {
        m_spFullScreenMsgBox = spBox;
        RegisterMessageHandlerUIElement(spBox);
        RegisterCommonUIView(spBox, AUX_STAGE);
    }
}

namespace {

// Creates the control on the stage's container of that id and registers it; false when it cannot be made.
template <typename TControl>
bool CreateOnContainer(libzarn::IStage* pStage, const char* pszContainer, CKtvObject* pDefinitions,
                       std::shared_ptr<TControl>& spOut)
{
    if (spOut)
        return true;
    if (!pStage)
        return false;
    auto spControl = std::make_shared<TControl>();
    const auto spContainer = pStage->GetDisplayObjectPtr(std::string(pszContainer));
    if (!spContainer || !spControl->Create(spContainer, pDefinitions))
        return false;
    // The result is handed over only after Create has succeeded, so a failed try leaves the
    // pointer empty and can be repeated. Registering the control is up to the caller.
    spOut = spControl;
    return true;
}

} // namespace

bool CKtvPokerPromotionGameBase::CreateSetupUIControlInstanceTierSelector(libzarn::IStage* pStage,
                                                                          ePromoGameStageType eType)
{
    // This check also prevents a double registration: CreateOnContainer returns true for a control
    // that already exists, and the lines after it would then register it again.
    if (m_spTierSelector)
        return true;
    if (!CreateOnContainer(pStage, "promogameTierSelector", &m_objModuleDef, m_spTierSelector))
        return false;
    RegisterMessageHandlerUIElement(m_spTierSelector);
    RegisterCommonUIView(m_spTierSelector, eType);
    // The tier from the start parameters is applied here, as the selector did not exist when they
    // were read.
    m_spTierSelector->SetActiveTier(m_nInitialTier, false, true);
    return true;
}

bool CKtvPokerPromotionGameBase::CreateSetupUIControlInstancePromoGameInfoPopup(libzarn::IStage* pStage,
                                                                                ePromoGameStageType eType)
{
    // An existing popup is kept with the registration it has, even when another stage or type is
    // passed.
    if (m_spInfoPopup)
        return true;
    if (!CreateOnContainer(pStage, "promogameInfoPopup", &m_objModuleDef, m_spInfoPopup))
        return false;
    RegisterMessageHandlerUIElement(m_spInfoPopup);
    RegisterCommonUIView(m_spInfoPopup, eType);
    return true;
}

bool CKtvPokerPromotionGameBase::CreateSetupUIControlInstanceInfobarControl(libzarn::IStage* pStage,
                                                                            ePromoGameStageType eType)
{
    if (m_spInfobar)
        return true;
    // Without the container there is no info bar, and the text methods below then do nothing.
    if (!CreateOnContainer(pStage, "promogameInfobarCtrl", &m_objModuleDef, m_spInfobar))
        return false;
    RegisterMessageHandlerUIElement(m_spInfobar);
    RegisterCommonUIView(m_spInfobar, eType);
    return true;
}

// The popup is not opened here. The press is passed on as a message together with the click's
// data.
int CKtvPokerPromotionGameBase::OnButtonGameInfoPressed(const CKtvVariant& data)
{
    PostToGameStage(ZRM_KTVPOKERLIB_PROMO_GAME_INFO_BUTTON, data);
    return 0;
}

// If there is a button, its selected state is switched and the flag follows it, so the two cannot
// drift apart. Without one the flag is switched directly. Sounds that are already playing are not
// stopped here.
int CKtvPokerPromotionGameBase::OnButtonMuteSoundsPressed(const CKtvVariant&)
{
    if (m_spButtonMute) {
        CKtvStageLock lock(m_spButtonMute->GetStage());
        m_spButtonMute->SetSelectedState(!m_spButtonMute->GetSelectedState());
        m_bSoundsMuted = m_spButtonMute->GetSelectedState();
    } else {
        m_bSoundsMuted = !m_bSoundsMuted;
    }
    // Stored as a BOOL, the type that CreateLayoutStageUIElements expects when it reads the
    // setting back.
    if (!m_strMuteSettingKey.empty() && m_pUserSettings)
        m_pUserSettings->SetValue(m_strMuteSettingKey, CKtvVariant(m_bSoundsMuted));
    return 0;
}

void CKtvPokerPromotionGameBase::ShowInfoBarText(const TKtvString<char>& strText, int nDurationMs, bool bAnimate)
{
    if (m_spInfobar)
        m_spInfobar->SetText(strText, nDurationMs, bAnimate);
}

void CKtvPokerPromotionGameBase::ShowInfoBarTextLangId(const TKtvString<char>& strTextId, int nDurationMs,
                                                       bool bAnimate)
{
    // The alias in brackets names the localizer to look in: alias "promo" and id "win" give
    // "[promo]:win".
    if (m_spInfobar)
        m_spInfobar->SetTextLangId("[" + m_strLangLocalizerAlias + "]:" + strTextId, nDurationMs, bAnimate);
}

void CKtvPokerPromotionGameBase::ShowInfoBarTextWithColor(const TKtvString<char>& strText, unsigned uColor,
                                                          int nDurationMs, bool bAnimate)
{
    if (!m_spInfobar)
        return;
    // The colour applies to the next text shown, so it has to be set before the text.
    m_spInfobar->SetNextShowTextColor(libzarn::SColor(uColor));
    m_spInfobar->SetText(strText, nDurationMs, bAnimate);
}

void CKtvPokerPromotionGameBase::ShowInfoBarTextLangIdWithColor(const TKtvString<char>& strTextId, unsigned uColor,
                                                                int nDurationMs, bool bAnimate)
{
    // Checked here as well as in ShowInfoBarTextLangId, because the colour is set first and needs
    // the info bar too.
    if (!m_spInfobar)
        return;
    m_spInfobar->SetNextShowTextColor(libzarn::SColor(uColor));
    ShowInfoBarTextLangId(strTextId, nDurationMs, bAnimate);
}

void CKtvPokerPromotionGameBase::ClearInfobar()
{
    if (m_spInfobar)
        m_spInfobar->ClearText();
}

// Without a localizer the result is an empty string, not the id.
TKtvString<char> CKtvPokerPromotionGameBase::GetLocalizedText(const TKtvString<char>& strTextId)
{
    return m_pGameLangLocalizer ? m_pGameLangLocalizer->GetText(strTextId, true) : TKtvString<char>();
}

// Returns the sound's id, or -1 if nothing was played. Muting comes before everything, even
// bUnconditional. A single sound is dropped while the game stage is hidden, unless it is
// unconditional. A loop is started all the same, so that it has an id by which it can be stopped.
long long CKtvPokerPromotionGameBase::PlayGameSound(const TKtvString<char>& strName, bool bLoop, long long llParameter,
                                                    float fVolume, bool bUnconditional)
{
    if (!m_pSoundsManager || m_bSoundsMuted)
        return -1;
    libzarn::CStage* pStage = GetActiveGameStageByCurrentOrientation();
    const bool bVisible = pStage && pStage->GetVisible();
    if (!bLoop && !bUnconditional && !bVisible)
        return -1;
    libzarn::IWindow* pWindow = pStage ? pStage->GetWindowDevice() : nullptr;
    // An unconditional sound is not tied to the game's window, so no handle is passed for it.
    void* pHandle = bUnconditional || !pWindow ? nullptr : pWindow->GetWindowHandle();
    // With a hidden stage, whatever still gets this far starts at volume 0. With no stage at all
    // the requested volume is used.
    const float fPlayVolume = pStage && !bVisible ? 0.0f : fVolume;
    return m_pSoundsManager->Playsound(strName, bLoop, llParameter, pHandle, fPlayVolume, nullptr);
}

// Not blocked by muting, so a loop that began before the sounds were muted can still be ended.
void CKtvPokerPromotionGameBase::StopGameSound(long long llSoundId)
{
    if (m_pSoundsManager)
        m_pSoundsManager->StopSound(llSoundId);
}

} // namespace ktvpokerlib
