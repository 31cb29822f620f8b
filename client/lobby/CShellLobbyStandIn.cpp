/*
 * Drives a small lobby from framework messages. Initialize reads the definition and queues its
 * assets under one transaction, Load starts that queue, and OnMessage builds the main and modal
 * stages once the completion with the same id arrives. Until then m_bLoaded keeps the login and
 * balance messages from being acted on. OnMessage holds the recursive m_mutex while its helpers
 * run, so they can call the public getters again without blocking. The text lines are read and
 * written through GetFieldText and SetFieldText, which take the main stage's lock themselves.
 */
#include "client/lobby/CShellLobbyStandIn.h"

#include <string_view>

#include "client/log/CClientLog.h"
#include "client/manager/CTalvekPokerManager.h"
#include "client/popups/CTalvekAppAboutPopup.h"
#include "client/startup/CTalvekStartupAnswers.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "framework/window/CWindowsManager.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace {

// The result is a bare pointer that owns nothing. Both callers take it and use it between the
// stage's Lock and Unlock, and both test it for null.
libzarn::ITextField* TextFieldOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

// Gives null for a missing map, a value that is not a map, a missing key, a non-string and an
// empty string alike, so a caller's fallback needs one null test. A "message" of "" therefore
// counts as no message.
const CKtvVariant* TextMember(const CKtvVariant* pMap, const char* pszKey)
{
    const CKtvVariant* pValue = pMap && pMap->GetType() == CKtvVariant::Type::MAP ? pMap->GetFromMap(pszKey) : nullptr;
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING && !pValue->AsString().empty() ? pValue : nullptr;
}

} // namespace

std::shared_ptr<libzarn::IGameModule> CShellLobbyStandIn::CreateKtvPokerLobbyGameModule()
{
    return std::make_shared<CShellLobbyStandIn>();
}

// Taken apart from the inside out: the popup, then the modal stage whose container it was created
// on, then the manager's shutdown preparation.
CShellLobbyStandIn::~CShellLobbyStandIn()
{
    m_spAboutPopup.reset();
    if (m_spModalStage) {
        // Still in its window unless the window let it go first (then this is the last hold).
        if (m_spModalStage.use_count() > 1) {
            if (libzarn::IWindow* pWindow = m_spModalStage->GetWindowDevice())
                pWindow->RemoveStage(m_spModalStage.get());
        }
        m_spModalStage.reset();
    }
    if (CTalvekPokerManager* pManager = CTalvekPokerManager::TryGetInstance())
        pManager->PrepareForShutdown();
}

bool CShellLobbyStandIn::Initialize(libzarn::CStage* pStage, void* pData)
{
    if (!CKtvAppGameModuleBase::Initialize(pStage, pData))
        return false;
    // A definition that cannot be parsed throws, and the exception is dropped on purpose: the
    // parameters are then tested for being empty, so a parse error and an empty definition end in
    // the same logged failure.
    try {
        m_objModuleDef.Deserialize(DEFINITION_FILENAME);
    } catch (...) {
    }
    if (m_objModuleDef.GetParameters().empty()) {
        CClientLog::GetInstance().Write("The lobby definition cannot be read");
        return false;
    }
    if (!m_pAssetsManager)
        return false;
    // The transaction comes first because the enqueue calls need its id. m_llTransactionId stays
    // at -1 until the start succeeds, which makes Load refuse and keeps OnMessage from matching a
    // completion.
    int64_t llTransaction = 0;
    if (m_pAssetsManager->StartTransaction(llTransaction) != libzarn::CAssetsManager::AR_OK)
        return false;
    m_llTransactionId = llTransaction;
    CKtvVariant list;
    // A list that is missing or not a vector is skipped without failing the start. The same
    // variable is reused for the fonts; if that parameter is missing, the && stops before the
    // textures still in it could be queued again.
    if (m_objModuleDef.GetParameter("textures", list) && list.GetType() == CKtvVariant::Type::VECTOR)
        m_pAssetsManager->EnqueueTextures(m_llTransactionId, list, ASSETS_GROUP);
    if (m_objModuleDef.GetParameter("fonts", list) && list.GetType() == CKtvVariant::Type::VECTOR)
        m_pAssetsManager->EnqueueTTFonts(m_llTransactionId, list, ASSETS_GROUP);
    return true;
}

// Starts the queue and does not wait for the result here: the end is reported later as
// ZRM_ASSETS_LOAD_COMPLETED, which OnMessage compares with m_llTransactionId.
bool CShellLobbyStandIn::Load(const ProgressFunction& /*fnProgress*/, void* /*pData*/)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_llTransactionId <= 0 || !m_pAssetsManager)
        return false;
    return m_pAssetsManager->LoadQueue(m_llTransactionId, {}) == libzarn::CAssetsManager::AR_OK;
}

// Runs within OnMessage with m_mutex held. The ready report is left to the caller, which makes it
// after releasing that mutex.
void CShellLobbyStandIn::OnAssetsLoaded()
{
    // Cleared before anything is built, so a repeated completion with the same id no longer passes
    // the test in OnMessage and the layout is made once.
    m_llTransactionId = -1;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice();
    CKtvVariant layout;
    // One lock covers the sizing, the building and the layout request, so a thread that takes the
    // stage's lock does not meet a half-built screen. It is released before SetStatus, which locks
    // the stage for itself.
    m_pMainStage->Lock();
    m_pMainStage->SetInUse(true);
    if (pWindow) {
        m_pMainStage->SetSize(pWindow->GetSize());
        m_pMainStage->SetViewport(libzarn::TRect<int>(0, 0, pWindow->GetSize().width, pWindow->GetSize().height));
    }
    if (pCreator && m_objModuleDef.GetParameter("layout", layout) && layout.GetType() == CKtvVariant::Type::VECTOR)
        pCreator->CreateStuctureFromDefFile(m_pMainStage, layout);
    m_pMainStage->SetVisible(true);
    m_pMainStage->RequestLayout();
    m_pMainStage->Unlock();
    CreateModalStage();
    // Set before the broadcasts below: a message sent in answer to them would otherwise be turned
    // away by the m_bLoaded test in OnMessage.
    m_bLoaded = true;
    SetStatus("shell.status.connecting", "");
    CClientLog::GetInstance().Write("Lobby stand-in shown");
    if (pBoss)
        pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_LOBBY_ASSETS_LOADED, CKtvVariant());
    // A ticket given at start logs the player in.
    if (ktvpokerlib::CKtvPokerLibApp* pApp = ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp()) {
        const CKtvVariant& params = pApp->m_varAppStartupParameters;
        const CKtvVariant* pTicket = params.GetType() == CKtvVariant::Type::MAP ? params.GetFromMap("ticket") : nullptr;
        // With a usable ticket the "connecting" line set above stays until a login message changes
        // it. A missing, non-string or empty ticket replaces it with the "noTicket" text.
        if (pTicket && pTicket->GetType() == CKtvVariant::Type::STRING && !pTicket->AsString().empty() && pBoss) {
            pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_LOGIN_TICKET, CKtvVariant(pTicket->AsString()));
        } else {
            SetStatus("shell.status.noTicket", "");
        }
    }
}

// Each missing piece ends in a quiet return that leaves m_spModalStage null. The lobby still works
// then, but ShowAboutPopup does nothing.
void CShellLobbyStandIn::CreateModalStage()
{
    libzarn::IWindow* pWindow = m_pMainStage->GetWindowDevice();
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    CKtvVariant layout;
    if (!pWindow || !pCreator || !m_objModuleDef.GetParameter("stageModalLandscape", layout) ||
        layout.GetType() != CKtvVariant::Type::VECTOR)
        return;
    auto* pStage = dynamic_cast<libzarn::CStage*>(pWindow->CreateWindowStage());
    if (!pStage)
        return;
    // shared_from_this needs a stage that is already held by a shared_ptr. This adds the lobby's
    // own hold, the one that the destructor's use_count() test expects: a count of 1 there means
    // nobody else has the stage.
    m_spModalStage = pStage->shared_from_this();
    pStage->Lock();
    pStage->SetSize(pWindow->GetSize());
    pStage->SetViewport(libzarn::TRect<int>(0, 0, pWindow->GetSize().width, pWindow->GetSize().height));
    pCreator->CreateStuctureFromDefFile(pStage, layout);
    // Over the lobby: its popups cover the lobby's screen.
    pStage->SetLocalZOrder(m_pMainStage->GetLocalZOrder() + 100);
    pStage->SetInUse(true);
    pStage->SetVisible(true);
    pStage->RequestLayout();
    pStage->Unlock();
    pWindow->SetStagesNeedSorting();
}

// Without the second test, clicks inside the popup would be refused by OnMessage, because their
// sender stands on the modal stage and not on the main one.
bool CShellLobbyStandIn::IsValidStageInFrameworkMessageForHandling(libzarn::IDisplayObject* pSender)
{
    if (CKtvAppGameModuleBase::IsValidStageInFrameworkMessageForHandling(pSender))
        return true;
    return m_spModalStage && pSender->GetStage() == m_spModalStage.get();
}

// The pointer carries no ownership and the lock ends with the return, so it must not be kept
// beyond the lobby's life.
libzarn::IStage* CShellLobbyStandIn::GetModalStage() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_spModalStage.get();
}

std::shared_ptr<CTalvekAppAboutPopup> CShellLobbyStandIn::GetAboutPopup() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_spAboutPopup;
}

// The text is copied while the stage is locked. An empty result can mean an empty line, no stage,
// an unknown id or an object that is not a text field.
TKtvString<char> CShellLobbyStandIn::GetFieldText(const char* pszId) const
{
    if (!m_pMainStage)
        return TKtvString<char>();
    m_pMainStage->Lock();
    libzarn::ITextField* pField = TextFieldOf(m_pMainStage->GetDisplayObjectPtr(pszId));
    TKtvString<char> strText = pField ? pField->GetText() : TKtvString<char>();
    m_pMainStage->Unlock();
    return strText;
}

void CShellLobbyStandIn::SetFieldText(const char* pszId, const TKtvString<char>& strText)
{
    if (!m_pMainStage)
        return;
    m_pMainStage->Lock();
    if (libzarn::ITextField* pField = TextFieldOf(m_pMainStage->GetDisplayObjectPtr(pszId))) {
        // The line is the lobby's now: a language load must not put the layout's label back.
        pField->SetTextLangId("");
        pField->SetText(strText);
    }
    m_pMainStage->Unlock();
}

TKtvString<char> CShellLobbyStandIn::GetStatusText() const
{
    return GetFieldText(STATUS_TEXT_ID);
}

TKtvString<char> CShellLobbyStandIn::GetBalanceText() const
{
    return GetFieldText(BALANCE_TEXT_ID);
}

TKtvString<char> CShellLobbyStandIn::Text(const char* pszKey) const
{
    return m_pLangLocalizer ? m_pLangLocalizer->GetText(pszKey, false) : TKtvString<char>();
}

// A text of "Player {0}" with the value "abc" is shown as "Player abc". The key is resolved at the
// time of the call, so after a language change the line keeps its old words until the next status.
void CShellLobbyStandIn::SetStatus(const char* pszKey, const TKtvString<char>& strValue)
{
    ShowStatusText(CTalvekStartupAnswers::ReplaceTag(Text(pszKey), strValue));
}

void CShellLobbyStandIn::ShowStatusText(const TKtvString<char>& strText)
{
    SetFieldText(STATUS_TEXT_ID, strText);
}

void CShellLobbyStandIn::OnLoggedIn()
{
    std::shared_ptr<ktvpokerlib::IKtvPokerTokenData> spToken = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableToken();
    SetStatus("shell.status.loggedIn", spToken ? spToken->GetPlayerID() : TKtvString<char>());
    // The lobby shows the balance from the start, not only after the first poll.
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_BALANCE_REFRESH_REQUEST, CKtvVariant());
}

// The message that leads here only says that something changed: the amount is read from the
// balance table. Without a database or table the line keeps its former text.
void CShellLobbyStandIn::ShowBalance()
{
    std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    auto* pBalance = spDatabase ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBBalanceTable>(*spDatabase) : nullptr;
    if (!pBalance)
        return;
    const int64_t nAmount = pBalance->GetEuros();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter =
        CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    // Without a formatter the bare integer is printed, so 1250 shows as "1250". The cast makes the
    // argument match %lld on platforms where int64_t is a long.
    const TKtvString<char> strAmount =
        spFormatter ? spFormatter->FormatMoney(nAmount, ktvpokerlib::MONEY_FORMAT_MONEY_AND_NATIVE, false, false)
                    : TKtvString<char>().Format("%lld", static_cast<long long>(nAmount));
    SetFieldText(BALANCE_TEXT_ID, CTalvekStartupAnswers::ReplaceTag(Text("shell.balance"), strAmount));
}

// With details.message "Closed" and errorCode "E5" the line shows "Closed"; with the code alone it
// shows "E5". An errorCode that is not a string leaves the status as it was.
void CShellLobbyStandIn::ShowLoginError(const CKtvVariant& payload)
{
    const CKtvVariant* pDetails = payload.GetType() == CKtvVariant::Type::MAP ? payload.GetFromMap("details") : nullptr;
    // The server's message when it gives one, else its code.
    const CKtvVariant* pText = TextMember(pDetails, "message");
    if (!pText)
        pText = TextMember(&payload, "errorCode");
    if (pText)
        ShowStatusText(pText->AsString());
}

// The popup is made at the first request and reused afterwards. A failed Create leaves
// m_spAboutPopup null, so the next request tries again.
void CShellLobbyStandIn::ShowAboutPopup()
{
    if (!m_spModalStage)
        return;
    if (!m_spAboutPopup) {
        auto spPopup = std::make_shared<CTalvekAppAboutPopup>();
        m_spModalStage->Lock();
        std::shared_ptr<libzarn::IDisplayObject> spContainer = m_spModalStage->GetDisplayObjectPtr(ABOUT_POPUP_ID);
        m_spModalStage->Unlock();
        if (!spPopup->Create(spContainer, &m_objModuleDef)) {
            CClientLog::GetInstance().Write("The about popup cannot be made from the lobby's modal stage");
            return;
        }
        RegisterMessageHandlerUIElement(spPopup);
        RegisterCommonUIView(spPopup);
        m_spAboutPopup = spPopup;
    }
    m_spAboutPopup->Show(true);
}

// Returns 0 for the asset completion, for what the base takes, for the About click and for the
// popup request. The login, balance and disconnect messages return -1 even after the lobby has
// acted on them.
int CShellLobbyStandIn::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    bool bReady = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Other transactions report with the same message, so the id must match: a completion for
        // 7 while the lobby waits for 8 goes on to the ordinary handling below.
        if (!pSender && nMessageId == libzarn::ZRM_ASSETS_LOAD_COMPLETED && m_llTransactionId > 0 &&
            payload.AsInt64() == m_llTransactionId) {
            OnAssetsLoaded();
            bReady = true;
        }
    }
    // Ready outside the lobby's lock: the manager calls the module while holding its own.
    if (bReady) {
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance()) {
            if (libzarn::CGameModulesManager* pModules = pBoss->GetGameModulesManager())
                pModules->GameReadyToUse(m_nGameModuleId);
        }
        return 0;
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!IsValidStageInFrameworkMessageForHandling(pSender))
        return -1;
    if (CKtvAppGameModuleBase::OnMessage(pSender, nMessageId, payload) == 0)
        return 0;
    if (!m_bLoaded)
        return -1;
    if (pSender) {
        // The About button asks for the popup the way any other part of the application would.
        const char* pszId = pSender->GetID();
        // The null test must stand before the string_view, which may not be built from a null
        // pointer. The posted request has no sender, so it comes back to the switch like one from
        // elsewhere.
        if (nMessageId == libzarn::ZRM_LCLICK_END && pszId && std::string_view(pszId) == ABOUT_BUTTON_ID &&
            pSender->GetStage() == m_pMainStage && m_pRootWindow) {
            m_pRootWindow->PostDisplayObjectMessage(nullptr, GM_KTVPOKER_ABOUT_POPUP_SHOW, CKtvVariant());
            return 0;
        }
        // With a sender, the popup request alone goes on to the switch, so a display object cannot
        // set off the login or balance cases.
        if (nMessageId != GM_KTVPOKER_ABOUT_POPUP_SHOW)
            return -1;
    }
    switch (nMessageId) {
    case GM_KTVPOKER_ABOUT_POPUP_SHOW:
        ShowAboutPopup();
        return 0;
    case ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN:
        OnLoggedIn();
        break;
    case ZRM_KTVPOKERLIB_BALANCE_UPDATED:
        ShowBalance();
        break;
    case ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED:
        SetStatus("shell.status.loggedOut", "");
        // Replaces the amount, so the balance of a player who is gone does not stay on screen.
        SetFieldText(BALANCE_TEXT_ID, Text("shell.balanceUnknown"));
        break;
    case ZRM_KTVPOKERLIB_LOGIN_ERROR:
        ShowLoginError(payload);
        break;
    default:
        break;
    }
    return -1;
}
