// The lobby module's sequences: opening tables and reporting the answers, the buy-in and ticket launches, the
// login, login failure and disconnection sequences, and the server's flash notifications.

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "client/lobby/CTalvekLobby.h"
#include "client/lobby/CWebLoginUI.h"
#include "client/lobby/TalvekLobbyIds.h"
#include "client/log/CClientLog.h"
#include "client/startup/CTalvekStartupAnswers.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "framework/tools/KtvPrintfPattern.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserLocalSettingsTable.h"
#include "pokerlib/services/startup/IKtvPokerValidUserStartupService.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyBottomBarButton.h"
#include "pokerlib/ui/notifications/CKtvPokerSystemNotificationsPopup.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

using namespace talveklobby;

namespace {

using Str = TKtvString<char>;
namespace dbread = ktvpokerlib::dbread;

const CKtvVariant* Entry(const CKtvVariant* pMap, const char* pszKey)
{
    return pMap && pMap->GetType() == CKtvVariant::Type::MAP ? pMap->GetFromMap(pszKey) : nullptr;
}

const Str* TextOf(const CKtvVariant* pValue)
{
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? &pValue->AsString() : nullptr;
}

// An integer kind, or a real that holds a whole number in the int64 range (JSON numbers are reals).
bool IsInteger(const CKtvVariant* pValue)
{
    if (!pValue)
        return false;
    const auto t = pValue->GetType();
    if (t >= CKtvVariant::Type::BYTE && t <= CKtvVariant::Type::UINT64)
        return true;
    if (t != CKtvVariant::Type::FLOAT && t != CKtvVariant::Type::DOUBLE)
        return false;
    const double d = pValue->AsDouble();
    return std::isfinite(d) && std::trunc(d) == d && d >= -9.2e18 && d <= 9.2e18;
}

// An id of at most nMax from an integer value (never negative).
std::optional<uint64_t> IdOf(const CKtvVariant* pValue, uint64_t nMax)
{
    if (!IsInteger(pValue))
        return std::nullopt;
    if (pValue->GetType() == CKtvVariant::Type::UINT64)
        return pValue->AsUInt64() <= nMax ? std::optional<uint64_t>(pValue->AsUInt64()) : std::nullopt;
    const int64_t n = pValue->AsInt64();
    return n >= 0 && static_cast<uint64_t>(n) <= nMax ? std::optional<uint64_t>(static_cast<uint64_t>(n)) : std::nullopt;
}

// A game id a link gave as a decimal text: digits only, no sign, blank or leading zero, from 1 to nMax.
std::optional<uint32_t> DecimalId(const Str& strText, uint32_t nMax)
{
    if (strText.empty() || strText[0] == '0')
        return std::nullopt;
    uint64_t n = 0;
    for (char c : strText) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + static_cast<uint64_t>(c - '0');
        if (n > nMax)
            return std::nullopt;
    }
    return static_cast<uint32_t>(n);
}

// Whether a vector of texts holds the text; a vector with another kind in it counts as holding it (dropped).
bool ListHolds(const CKtvVariant* pList, const Str& strText)
{
    if (!pList)
        return false;
    if (pList->GetType() != CKtvVariant::Type::VECTOR)
        return true;
    for (const auto& spItem : pList->AsVector()) {
        const Str* pItem = TextOf(spItem.get());
        if (!pItem || (!strText.empty() && *pItem == strText))
            return true;
    }
    return false;
}

} // namespace

TKtvString<char> CTalvekLobby::Text(const char* pszLabel) const
{
    return m_pLangLocalizer ? m_pLangLocalizer->GetText(pszLabel, true) : Str(pszLabel);
}

TKtvString<char> CTalvekLobby::FormattedText(const char* pszLabel, std::initializer_list<long long> values) const
{
    const Str strPattern = Text(pszLabel);
    std::vector<libzarn::EKtvPrintfValue> kinds(values.size(), libzarn::EKtvPrintfValue::INTEGER);
    Str strNormalized;
    if (!libzarn::KtvNormalizePrintfPattern(strPattern, kinds, &strNormalized))
        return strPattern;
    const std::vector<long long> v(values);
    char szOut[512] = {};
    if (v.size() == 2)
        std::snprintf(szOut, sizeof szOut, strNormalized.c_str(), v[0], v[1]);
    else if (v.size() == 1)
        std::snprintf(szOut, sizeof szOut, strNormalized.c_str(), v[0]);
    else
        return strPattern;
    return Str(szOut);
}

void CTalvekLobby::ShowBox(const TKtvString<char>& strText, int nButtons, int nAnswerBox)
{
    SModalMessageBoxShowData data;
    data.strText = strText;
    data.nButtons = nButtons;
    // The answer comes back as a message of the lobby's own: the box calls while it holds its stage's lock, and
    // the lobby takes its own lock before any stage's.
    if (nAnswerBox != 0) {
        libzarn::CStage* pMain = m_pMainStage;
        data.pResultFunc = new ktvpokerlib::IKtvPokerAppOneWindowModeManager::ModalResultFunction(
            [pMain, nAnswerBox](int nResult, const CKtvVariant&) {
                CKtvVariant answer;
                answer.AddToMap("box", nAnswerBox);
                answer.AddToMap("button", nResult);
                if (pMain)
                    pMain->PostFrameworkMessage(ZRM_TALVEK_LOBBY_BOX_ANSWER, answer);
            });
    }
    ShowAppModalMessageBox(data);
}

uint32_t CTalvekLobby::OpenedGamesCount()
{
    if (m_spOneWindow)
        return static_cast<uint32_t>(std::max<int64_t>(0, m_spOneWindow->GetOpenedGamesCount()));
    return m_pTablesManager ? m_pTablesManager->GetOpenedTablesCount(false, false) : 0;
}

int32_t CTalvekLobby::OpenTable(int nTableType, const CKtvVariant& params, int32_t nReportKind)
{
    if (!m_pTablesManager)
        return ktvpokerlib::IKtvPokerTablesManager::OPEN_TABLE_FAILED;
    const int32_t nCode =
        m_pTablesManager->OpenNewTable(static_cast<ktvpokerlib::IKtvPokerTablesManager::eTableType>(nTableType), params);
    HandleOpenNewTableRequestReturnCode(nCode, nReportKind);
    return nCode;
}

bool CTalvekLobby::HandleTableOpening(int nMessageId, const CKtvVariant& payload, bool& bConsumed)
{
    for (const SOpenTableRow& row : OPEN_TABLE_ROWS) {
        if (row.nMessageId != nMessageId)
            continue;
        const bool bCash = nMessageId == ZRM_KTVPOKERLIB_OPEN_CASH_TABLE;
        const Str* pText = bCash ? TextOf(Entry(&payload, "cashGameId")) : nullptr;
        // With the one window its manager opens the tables; a link's table is asked of it below.
        if (m_spOneWindow && !pText) {
            bConsumed = false;
            return true;
        }
        bConsumed = !bCash;
        if (pText)
            OpenLinkedCashTable(*pText);
        else
            OpenTable(row.nTableType, payload, row.nReportKind);
        return true;
    }
    return false;
}

void CTalvekLobby::OpenLinkedCashTable(const TKtvString<char>& strGameId)
{
    // Game ids are 32-bit here. Nothing else the link gave (instances, table addresses) is taken.
    const std::optional<uint32_t> nId = DecimalId(strGameId, INT32_MAX);
    if (!nId) {
        CClientLog::GetInstance().Write("A cash table link without a usable game id was not opened");
        return;
    }
    CKtvVariant params;
    params.AddToMap("cashGameId", static_cast<int32_t>(*nId));
    // The one window's manager takes the lobby's own request to open a table.
    if (m_spOneWindow)
        Broadcast(ZRM_KTVPOKERLIB_OPEN_CASH_TABLE, params);
    else
        OpenTable(ktvpokerlib::IKtvPokerTablesManager::TABLE_TYPE_CASH_GAME, params, OPEN_KIND_CASH);
}

void CTalvekLobby::HandleBuyInDone(int nMessageId, const CKtvVariant& payload)
{
    const CKtvVariant* pId = Entry(&payload, "id");
    const std::optional<uint64_t> nId = IdOf(pId, UINT32_MAX);
    if (!nId)
        return;
    CKtvVariant specific;
    specific.AddToMap("skipbuyinpopup", 1);
    if (const CKtvVariant* pTicket = Entry(&payload, "ticket")) {
        const std::optional<uint64_t> nTicket = IdOf(pTicket, UINT32_MAX);
        if (!nTicket)
            return;
        specific.AddToMap("ticket", static_cast<uint32_t>(*nTicket));
    }
    CKtvVariant params;
    params.AddToMap("sngId", static_cast<uint32_t>(*nId));
    params.AddToMap("instance", m_pAppDB ? m_pAppDB->GetNextUniqueInstance(true) : Str());
    params.AddToMap("specific", specific);
    if (nMessageId == ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_DONE)
        OpenTable(ktvpokerlib::IKtvPokerTablesManager::TABLE_TYPE_ZENTRIX_SNG, params, OPEN_KIND_ZENTRIX);
    else
        OpenTable(ktvpokerlib::IKtvPokerTablesManager::TABLE_TYPE_SNG, params, OPEN_KIND_SNG);
}

void CTalvekLobby::HandleCashTicketPlay(const CKtvVariant& payload)
{
    CKtvVariant params;
    const CKtvVariant* pId = &payload;
    if (payload.GetType() == CKtvVariant::Type::MAP) {
        pId = payload.GetFromMap("id");
        CKtvVariant specific;
        if (const CKtvVariant* pTicket = payload.GetFromMap("ticket")) {
            const std::optional<uint64_t> nTicket = IdOf(pTicket, UINT32_MAX);
            if (!nTicket)
                return;
            specific.AddToMap("ticket", static_cast<uint32_t>(*nTicket));
        }
        params.AddToMap("specific", specific);
    }
    const std::optional<uint64_t> nId = IdOf(pId, UINT32_MAX);
    if (!nId)
        return;
    params.AddToMap("cashGameId", static_cast<uint32_t>(*nId));
    params.AddToMap("instance", m_pAppDB ? m_pAppDB->GetNextUniqueInstance(false) : Str());
    Broadcast(ZRM_KTVPOKERLIB_OPEN_CASH_TABLE, params);
}

std::optional<TKtvString<char>> CTalvekLobby::OpenTableAnswerText(int32_t nCode, int32_t nKind)
{
    if (nCode == 0 || nCode == 3 || nCode > 4)
        return std::nullopt;
    const long long n = OpenedGamesCount();
    const long long m = m_pTablesManager ? m_pTablesManager->GetSpecificTablesLimitValue() : -1;
    if (nCode < 0)
        return Text("cip.preloader.system_error");
    if (nCode == 1)
        return FormattedText("commom.notification.max_table_reached", {n, n});
    if (nCode == 2)
        return Text("lobby.openTable.launchFailed");
    if (nKind == OPEN_KIND_MTT)
        return CTalvekStartupAnswers::ReplaceTag(Text("common.notification.cannotStartMttByTableLimit"),
                                                 Str().Format("%lld", m));
    return FormattedText("commom.notification.max_table_reached", {n, m});
}

void CTalvekLobby::HandleOpenNewTableRequestReturnCode(int32_t nCode, int32_t nKind)
{
    if (std::optional<Str> text = OpenTableAnswerText(nCode, nKind))
        ShowBox(*text, 1);
}

void CTalvekLobby::SetLoggedInControls(bool bLoggedIn)
{
    libzarn::CStage* pStage = GetActiveLayoutStageByCurrentOrientation();
    if (!pStage || !m_pCurrentRecord)
        return;
    pStage->Lock();
    if (auto sp = m_pCurrentRecord->wpMainMenuButton.lock())
        sp->SetEnabled(bLoggedIn);
    if (auto sp = m_pCurrentRecord->wpBottomBarButtons.lock())
        sp->SetVisible(bLoggedIn);
    if (auto sp = m_pCurrentRecord->wpDepositButton.lock())
        sp->SetVisible(bLoggedIn);
    if (auto sp = m_pCurrentRecord->wpLogotypeContainer.lock())
        sp->SetTouchable(bLoggedIn);
    pStage->Unlock();
}

void CTalvekLobby::OnDisconnected(const CKtvVariant& payload)
{
    m_bLoggedIn = false;
    m_bAllSetAfterLogin = false;
    for (const char* pszId : {IDENTITY_QUICK_SELECTOR, CALENDAR_POPUP, AUX_TAB_CONTROL, ZENTRIX_BUYIN_POPUP,
                              SNG_BUYIN_POPUP, MTT_BUYIN_POPUP, BUNDLE_POPUP, APP_ABOUT_POPUP, TABLE_TYPE_POPUP,
                              PRIORITY_ERRORS_BOX, TIME_LIMIT_POPUP, INTERDICTION_POPUP, CASINO_LOBBY_BUTTON, LEGEND_POPUP,
                              NEW_FEATURE_BALLOON})
        ShowView(pszId, false);
    if (auto spButton = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerLobbyBottomBarButton>(GetView(PROMOTIONS_BUTTON)))
        spButton->ResetAttentionIndicator();
    SetLoggedInControls(false);
    for (const char* pszId : {MAIN_SDI_CONTAINER, PROMO_BANNERS_CAROUSEL_CONTAINER, LOGIN_IN_PROGRESS_POPUP,
                              WELCOME_SCREEN, GIFT_SCENE})
        ShowView(pszId, false);
    const int32_t nReason = IsInteger(&payload) ? dbread::Int(&payload) : 0;
    if (nReason == 0) {
        // A logout the server closes first arrives as reason 0: the login view comes back as for any other.
        if (!m_bExitRequested)
            ShowLoginView(true);
        ReportGameModuleReadyToUse();
        return;
    }
    const bool bBox = nReason >= 2 && nReason <= 7;
    if (bBox)
        ShowBox(Text(DISCONNECTION_TEXTS[nReason]), 1, BOX_LOGGED_OUT);
    else if (!m_bExitRequested)
        ShowLoginView(true);
    if (std::shared_ptr<ktvpokerlib::CXmppConnectionManager> spXmpp = CKtvPokerLibApplicationFactory::GetXmppConnectionManager())
        spXmpp->Logout(nullptr, true);
    ReportGameModuleReadyToUse();
}

bool CTalvekLobby::IsValidUserStartupActive() const
{
    void* pService = nullptr;
    return CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerValidUserStartupService::IID,
                                                                   &pService) &&
           pService && static_cast<ktvpokerlib::IKtvPokerValidUserStartupService*>(pService)->IsActivated();
}

void CTalvekLobby::OnLoggedIn()
{
    m_bLoggedIn = true;
    ShowView(FIRST_LOGIN_VIEW, false);
    pokerapi::GetPlayerProfile();
    pokerapi::GetTourTickets();
    ReportGameModuleReadyToUse();
    ShowView(AUX_TAB_CONTROL, true);
    ShowView(MAIN_SDI_CONTAINER, true);
    ShowBannersCarouselForTheCurrentView();
    ShowLoginView(false);
    SetLoggedInControls(true);
    ShowView(NEW_FEATURE_BALLOON, true);
    if (m_pAppDB) {
        if (auto* pLocal = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBUserLocalSettingsTable>(*m_pAppDB))
            pLocal->SetValue("firstmttbreakofthesessionopened", CKtvVariant(0));
    }
    // Without an active valid-user start-up nothing else comes before the lobby is all set.
    if (!IsValidUserStartupActive()) {
        m_bAllSetAfterLogin = true;
        if (m_bGiftScenePending && ShowView(GIFT_SCENE, true))
            m_bGiftScenePending = false;
        ShowPendingWelcomeScreen();
    }
}

void CTalvekLobby::OnLoginFailed(const CKtvVariant& payload)
{
    if (std::shared_ptr<CWebLoginUI> spView = m_wpLoginView.lock(); spView && !spView->GetLastPostedTicket().empty())
        m_strLastFailedTicket = spView->GetLastPostedTicket();
    ShowLoginView(false);
    const Str* pMessage = TextOf(Entry(Entry(&payload, "details"), "message"));
    ShowBox(pMessage && !pMessage->empty() ? *pMessage : Str("Login failure!\n#UNSPECIFIED"), 1, BOX_LOGIN_FAILED);
    ReportGameModuleReadyToUse();
}

void CTalvekLobby::HandleXmppMessage(const CKtvVariant& payload)
{
    const CKtvVariant* pRecord =
        payload.GetType() == CKtvVariant::Type::VARIANT_PTR ? payload.AsVariantPtr().get() : &payload;
    for (const char* pszFlag : {"handMsg", "promogameMsg", "tableChatMsg"}) {
        const CKtvVariant* pFlag = Entry(pRecord, pszFlag);
        if (pFlag && pFlag->GetType() == CKtvVariant::Type::BOOL && pFlag->AsBool())
            return;
    }
    const CKtvVariant* pData = Entry(pRecord, "data");
    const CKtvVariant* pTags = Entry(pData, "tags");
    if (!pTags || pTags->GetType() != CKtvVariant::Type::VECTOR || pTags->GetSize() == 0)
        return;
    const Str* pKind = TextOf(pTags->VectorAt(0));
    const Str* pSubKind = pTags->GetSize() > 1 ? TextOf(pTags->VectorAt(1)) : nullptr;
    const CKtvVariant* pPayLoad = Entry(pData, "payLoad");
    if (pPayLoad && pKind && *pKind == "notify")
        HandleScopedNotifyEvent(*pPayLoad, pSubKind ? *pSubKind : Str());
}

std::optional<CTalvekLobby::SFlashNotification> CTalvekLobby::ReadFlashNotification(const CKtvVariant& payLoad,
                                                                                    const TKtvString<char>& strSubKind,
                                                                                    const TKtvString<char>& strJurisdiction,
                                                                                    const TKtvString<char>& strCountry)
{
    const CKtvVariant* pPopup = Entry(&payLoad, "popup");
    const Str* pType = TextOf(Entry(pPopup, "type"));
    if (!pType || *pType != "flash")
        return std::nullopt;
    const CKtvVariant* pScope = Entry(pPopup, "scope");
    if (!pScope)
        pScope = Entry(&payLoad, "scope");
    if (!pScope || pScope->GetType() != CKtvVariant::Type::VECTOR || pScope->GetSize() == 0)
        return std::nullopt;
    const Str* pFirstScope = TextOf(pScope->VectorAt(0));
    if (!pFirstScope || (*pFirstScope != "all" && *pFirstScope != "lobby"))
        return std::nullopt;
    const CKtvVariant* pMsg = Entry(&payLoad, "msg");
    if (!pMsg || pMsg->GetType() != CKtvVariant::Type::VECTOR || pMsg->GetSize() == 0 || !IsInteger(pMsg->VectorAt(0)))
        return std::nullopt;
    SFlashNotification record;
    record.nMessage = pMsg->VectorAt(0)->AsInt64();
    if (pMsg->GetSize() > 1) {
        if (!IsInteger(pMsg->VectorAt(1)))
            return std::nullopt;
        record.nSecondMessage = pMsg->VectorAt(1)->AsInt64();
    }
    record.strSubKind = strSubKind;
    const CKtvVariant* pProps = Entry(&payLoad, "props");
    if (const CKtvVariant* pPlaceholders = Entry(pProps, "ph")) {
        if (pPlaceholders->GetType() != CKtvVariant::Type::VECTOR)
            return std::nullopt;
        for (const auto& spItem : pPlaceholders->AsVector()) {
            const Str* pText = TextOf(spItem.get());
            if (!pText)
                return std::nullopt;
            record.vecPlaceholders.push_back(*pText);
        }
    }
    if (const CKtvVariant* pId = Entry(&payLoad, "clientFlashNotificationId")) {
        if (!IsInteger(pId))
            return std::nullopt;
        record.nId = pId->AsInt64();
    }
    if (ListHolds(Entry(pProps, "excluded"), strJurisdiction) ||
        ListHolds(Entry(pProps, "excludedcountries"), strCountry))
        return std::nullopt;
    return record;
}

void CTalvekLobby::HandleScopedNotifyEvent(const CKtvVariant& payLoad, const TKtvString<char>& strSubKind)
{
    std::shared_ptr<ktvpokerlib::IKtvPokerTokenData> spToken = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableToken();
    const std::optional<SFlashNotification> record = ReadFlashNotification(
        payLoad, strSubKind, spToken ? spToken->GetJurisdiction() : Str(), spToken ? spToken->GetCountry() : Str());
    if (!record)
        return;
    const std::optional<ktvpokerlib::SSystemNotificationData> toast = ToSystemNotification(*record);
    const std::shared_ptr<ktvpokerlib::CKtvPokerSystemNotificationsPopup> spPopup =
        CreateSystemNotificationPopupUIObject();
    if (toast && spPopup)
        spPopup->AddNotification(*toast);
}

std::optional<ktvpokerlib::SSystemNotificationData> CTalvekLobby::ToSystemNotification(const SFlashNotification& record)
{
    const auto fnFits = [](int64_t n) { return n >= INT32_MIN && n <= INT32_MAX; };
    const int64_t nBody = record.nSecondMessage.value_or(0);
    if (!fnFits(record.nMessage) || !fnFits(nBody))
        return std::nullopt;
    ktvpokerlib::SSystemNotificationData data;
    data.clientFlashNotificationId = record.nId;
    data.idSubject = static_cast<int32_t>(record.nMessage);
    data.idBody = static_cast<int32_t>(nBody);
    for (const TKtvString<char>& strValue : record.vecPlaceholders)
        data.placeHolders.push_back(std::make_shared<CKtvVariant>(strValue));
    data.result = record.strSubKind;
    return data;
}
