// The replayer table's download of a hand the hand-history table lacks, the answer's hand-over to the message
// thread, the theme's colours of multiplier hands, the error box and the window title.

#include <algorithm>
#include <cctype>
#include <string>

#include "framework/assets/CLangLocalizer.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/http/HttpHeaderHelpers.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/replayer/CKtvReplayerTableColors.h"
#include "pokerlib/table/replayer/CReplayerTableLibBase.h"
#include "pokerlib/table/replayer/ReplayerMessageIds.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "pokerlib/utils/handhistory/CKtvPokerHandHistorySerializedJsonParser.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

// The player's credential goes to a secured address only.
bool IsSecureBase(const std::string& strBase)
{
    std::string strScheme = strBase.substr(0, 8);
    std::transform(strScheme.begin(), strScheme.end(), strScheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return strScheme == "https://" && strBase.size() > 8;
}

CKtvObject ParseAnswer(const std::vector<unsigned char>& vecBody)
{
    CKtvObject answer;
    // An empty answer object is this function's one failure result: no body, too large a body,
    // broken JSON and a root that is not a map all end there, and OnHttpOperationCompleted tests
    // for it. A body of exactly 8388608 bytes is still parsed, and the limit keeps the size within
    // int for the cast below.
    if (vecBody.empty() || vecBody.size() > CReplayerTableLibBase::kMaxAnswerBytes)
        return answer;
    try {
        CKtvVariant value;
        ktvdefparser::CKtvDefinitionParser2 parser(reinterpret_cast<const char*>(vecBody.data()),
                                                   static_cast<int>(vecBody.size()), {}, {});
        parser.ParseJson(value);
        if (value.GetType() == CKtvVariant::Type::MAP)
            for (const auto& [strKey, spValue] : value.AsMap())
                if (spValue)
                    answer.SetParameter(strKey, *spValue);
    } catch (...) {
        // A new object is returned instead of answer, so a throw halfway through the copy cannot
        // pass on some of the keys as if they were a whole hand.
        return CKtvObject();
    }
    return answer;
}

} // namespace

// Builds and posts the request, and returns before any result exists. The callbacks hand the
// outcome to the message thread through OnDownloadFinished. Without a configured base address, a
// token or a hand id it returns silently, while a base address that is not https opens the error
// box and sends nothing.
void CReplayerTableLibBase::RequestHandDataFromHttpApi()
{
    std::shared_ptr<IKtvCommonDBAppConfigTable> spConfig = CKtvPokerLibHelpersCollection::GetDBTableAppConfig();
    CKtvVariant base;
    if (!spConfig || !spConfig->GetValue("pokercapi", base) || base.GetType() != CKtvVariant::Type::STRING ||
        base.AsString().empty() || !m_pTokenData || m_ullHandId == 0)
        return;
    if (!IsSecureBase(base.AsString().c_str())) {
        ShowErrorOnSerializedDataHttpRequest(Str());
        return;
    }
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IHttpListenerPoolService::IID, &pService))
        return;
    std::shared_ptr<CKtvHttpListener2> spListener = static_cast<IHttpListenerPoolService*>(pService)->GetHttpListener();
    if (!spListener)
        return;
    CKtvVariant body;
    body.AddToMap("playerid", m_pTokenData->GetPlayerID());
    body.AddToMap("ketratoken", m_pTokenData->GetPassword());
    body.AddToMap("hid", static_cast<unsigned long long>(m_ullHandId));
    if (m_spParameters)
        if (const CKtvVariant* pSource = dbread::Find(m_spParameters->m_varSpecific, "replayerOpenFrom"))
            if (pSource->GetType() == CKtvVariant::Type::STRING)
                body.AddToMap("source", pSource->AsString());
    Str strLocale;
    CKtvVariant language;
    std::shared_ptr<IKtvCommonDBUserSettingsTable> spSettings = CKtvPokerLibHelpersCollection::GetDBTableUserSettings();
    if (spSettings && spSettings->GetValue("language", language) && language.GetType() == CKtvVariant::Type::STRING)
        strLocale = language.AsString();
    // The locale is the user's language setting, or else the application's default language. When
    // neither is there, the field is still sent, as empty text.
    if (strLocale.empty())
        if (CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp())
            strLocale = pApp->GetAppDefaultLanguage();
    body.AddToMap("locale", strLocale);
    uint64_t uGeneration = 0;
    {
        // The generation and the done flag change together under the lock, because
        // OnDownloadFinished reads and writes them on the listener's worker. This must come before
        // HttpPost, or the reset of the flag could wipe out a result that has already arrived.
        std::lock_guard<std::mutex> lock(m_mutexDownload);
        uGeneration = ++m_uDownloadGeneration;
        m_bDownloadDone = false;
    }
    // The callbacks hold a raw this and run on another thread, so each one goes through the weak
    // life token and does nothing once the table's token is gone.
    const CKtvLifeToken::Weak life = m_downloadLife.GetWeak();
    spListener->SetHttpRequestCompleteCallback([this, life](CKtvHttpListener2* pListener, int nCode) {
        life.RunIfAlive([&] { OnDownloadFinished(0, nCode, pListener->GetResponseData()); });
    });
    spListener->SetHttpRequestErrorCallback([this, life](CKtvHttpListener2*, int nTransfer, int nCode) {
        // The completed callback above passes transfer code 0, so an error reported with 0 becomes
        // -1 and stays distinguishable from a finished transfer.
        life.RunIfAlive([&] { OnDownloadFinished(nTransfer == 0 ? -1 : nTransfer, nCode, {}); });
    });
    spListener->SetFailOnError(false);
    // The member keeps the listener reachable for ReleaseListener, so it is set before the post
    // starts the work.
    m_pHttpListener = spListener;
    std::string strUrl(base.AsString().c_str());
    // One trailing slash is dropped because the path brings its own: a base ending in "/api/"
    // gives "/api/poker/handhistory/gethandreplay", without a double slash. back() needs non-empty
    // text, which the checks above ensure.
    if (strUrl.back() == '/')
        strUrl.pop_back();
    strUrl += "/poker/handhistory/gethandreplay";
    (void)uGeneration;
    spListener->HttpPost(strUrl.c_str(), KtvJsonStringify(body, false), &g_vecHttpHeaderContentTypeAppJson);
}

void CReplayerTableLibBase::OnDownloadFinished(int nTransferCode, int nHttpCode, const std::vector<unsigned char>& vecBody)
{
    uint64_t uGeneration = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutexDownload);
        uGeneration = m_uDownloadGeneration;
        m_bDownloadDone = true;
        m_nDownloadTransferCode = nTransferCode;
        m_nDownloadHttpCode = nHttpCode;
        // A body over the limit is stored as an empty one with its codes unchanged. With HTTP code
        // 200 it then fails in ParseAnswer and ends in the default error text.
        if (vecBody.size() > kMaxAnswerBytes)
            m_vecDownloadBody.clear();
        else
            m_vecDownloadBody = vecBody;
    }
    // Posted after the lock's scope has closed, so the message thread does not have to wait on
    // this worker when it takes the result.
    PostToMainStage(ZRM_KTVPOKERLIB_REPLAYER_INTERNAL_DOWNLOAD_DONE, CKtvVariant(static_cast<unsigned long long>(uGeneration)));
}

void CReplayerTableLibBase::ReleaseListener()
{
    // The member is emptied before the abort, so a second call, or one made while the abort is
    // running, finds no listener and does nothing.
    std::shared_ptr<CKtvHttpListener2> spListener = std::move(m_pHttpListener);
    if (spListener)
        spListener->AbortOperation();
}

void CReplayerTableLibBase::OnHttpOperationCompleted(int nHttpCode, const std::vector<unsigned char>& vecBody)
{
    if (nHttpCode != 200) {
        ReleaseListener();
        ShowErrorOnSerializedDataHttpRequest(Str());
        return;
    }
    const CKtvObject answer = ParseAnswer(vecBody);
    if (answer.GetParameters().empty()) {
        ReleaseListener();
        ShowErrorOnSerializedDataHttpRequest(Str());
        return;
    }
    bool bParsed = false;
    Str strErrorCode;
    // Parsing and applying come before the listener's release, and the error box comes last.
    // strErrorCode stays empty unless the answer named a code.
    ApplyDownloadedHand(answer, bParsed, strErrorCode);
    ReleaseListener();
    if (!bParsed)
        ShowErrorOnSerializedDataHttpRequest(strErrorCode);
}

// Nothing of the table changes until the parser has succeeded. On failure the previous hand, title
// and parameters stay, and strErrorCode is filled only from an answer whose status is "error" and
// which has an "errorcode".
void CReplayerTableLibBase::ApplyDownloadedHand(const CKtvObject& answer, bool& bParsed, Str& strErrorCode)
{
    CKtvPokerHandHistorySerializedJsonParser parser;
    bParsed = parser.Parse(answer) && parser.GetParsedHistoryData();
    if (!bParsed) {
        CKtvVariant status, code;
        if (answer.GetParameter("status", status) && status.AsString() == "error" &&
            answer.GetParameter("errorcode", code))
            strErrorCode = code.AsString();
        return;
    }
    m_pHandHistory = parser.GetParsedHistoryData();
    m_bDownloadedHand = true;
    UpdateReplayHandMessageHistoryWithAppThemeData();
    m_strReplayTitle = parser.GetGameName();
    if (m_spParameters) {
        const uint64_t uGameId = parser.GetGameId();
        const bool bMysteryProgressive = m_pHandHistory->m_bMysteryProgressive;
        // The game id goes into the parameter that belongs to the table type. ReplayTitle and
        // UpdateWindowTitle later choose the title by which of these ids is not zero, so this has
        // to happen before the layout is built.
        switch (parser.GetPokerTableType()) {
        case POKER_TABLE_TYPE_CASH:
            m_spParameters.Update([uGameId](Parameters& changed) {
                // The cash game id has 32 bits while the parsed id has 64. An id above 2147483647,
                // such as 3000000000, is stored as 0 and not as a truncated number that could name
                // another game.
                changed.m_nCashGameId = uGameId > INT32_MAX ? 0 : static_cast<int32_t>(uGameId);
            });
            break;
        case POKER_TABLE_TYPE_MTT:
            m_spParameters.Update([uGameId, bMysteryProgressive](Parameters& changed) {
                changed.m_uTournamentId = uGameId;
                changed.m_bMysteryProgressive = bMysteryProgressive;
            });
            break;
        case POKER_TABLE_TYPE_SNG:
            m_spParameters.Update([uGameId](Parameters& changed) { changed.m_uSngTournamentId = uGameId; });
            break;
        case POKER_TABLE_TYPE_ZENTRIX:
            m_spParameters.Update([uGameId](Parameters& changed) { changed.m_uSngTournamentId = uGameId; });
            if (m_varZentrixTableColors.GetType() != CKtvVariant::Type::NONE)
                CKtvReplayerTableColors::ApplyDefinitionColours(&m_varZentrixTableColors, *m_pHandHistory);
            break;
        default:
            break;
        }
    }
    // Both steps point at the last message, so the replay opens at the hand's end: 12 messages
    // give step 11. A hand without messages gives -1.
    m_iReplayStep = m_iPrevReplayStep = MessageCount() - 1;
    // The flag is set in the tournament case above, so the order matters. When
    // EnqueueJpPkoMttAssets returns true, HandleJpPkoAssetsMessage builds the layout later;
    // building it here as well would do it twice.
    if (!(m_spParameters && m_spParameters->m_bMysteryProgressive && EnqueueJpPkoMttAssets()))
        BuildReplayLayout();
}

void CReplayerTableLibBase::OnHttpOperationError(int nTransferCode, int /*nHttpCode*/)
{
    ReleaseListener();
    // An aborted transfer ends quietly, without an error box that would ask the user to close the
    // table.
    if (nTransferCode != kAbortedTransfer)
        ShowErrorOnSerializedDataHttpRequest(Str());
}

void CReplayerTableLibBase::UpdateReplayHandMessageHistoryWithAppThemeData()
{
    // The timestamp selects the theme data that applies to the hand, so a hand without one, or
    // without a positive background id, keeps its messages as they are.
    if (!m_pHandHistory || m_pHandHistory->m_ullTimestamp == 0 || m_pHandHistory->m_iBackgroundId <= 0 ||
        !m_pThemeService)
        return;
    CKtvVariant* pData = nullptr;
    if (!m_pThemeService->GetThemeCustomProperty(m_pHandHistory->m_ullTimestamp, "zentrixData", pData) || !pData)
        return;
    CKtvReplayerTableColors::ApplyThemeData(*pData, *m_pHandHistory);
}

TKtvString<char> CReplayerTableLibBase::LocalizedText(const Str& strKey, bool bMustExist)
{
    // Without a localizer the key itself serves as the text, except under bMustExist, where empty
    // text tells the caller that no label was found.
    if (!m_pLangLocalizer)
        return bMustExist ? Str() : strKey;
    if (bMustExist && !m_pLangLocalizer->IsLabelExists(strKey))
        return Str();
    return m_pLangLocalizer->GetText(strKey, true);
}

bool CReplayerTableLibBase::ShowReplayErrorBox(const Str& strText)
{
    CreateTableModalStages();
    libzarn::CStage* pModal = dynamic_cast<libzarn::CStage*>(GetActiveModalStageByCurrentOrientation());
    if (pModal) {
        pModal->Lock();
        CreateModalMsgBoxUIObject(pModal, &m_objModuleDef);
        pModal->Unlock();
    }
    ActivateOrientationChangeEventListener();
    if (!m_spFullScreenMsgBox)
        return false;
    // The button's callback captures the stage pointer by value and not the table, and it only
    // posts the close request.
    libzarn::CStage* pMain = m_pMainStage;
    m_spFullScreenMsgBox->ShowMsgBox(
        strText, 1, Str(),
        [pMain](int, const CKtvVariant&) {
            if (pMain)
                pMain->PostFrameworkMessage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
        },
        nullptr);
    return true;
}

void CReplayerTableLibBase::ShowErrorOnSerializedDataHttpRequest(const Str& strErrorCode)
{
    Str strKey = m_strErrorMessagePrefix + m_strErrorMessageDefaultCode;
    // A code from the answer is used only if it has a label. For example, an unlabelled "X" falls
    // back to "replayerTable.errorMessage.UNKNOWN".
    if (!strErrorCode.empty() && !LocalizedText(m_strErrorMessagePrefix + strErrorCode, true).empty())
        strKey = m_strErrorMessagePrefix + strErrorCode;
    // Without a message box there is no button to press, so the close request is posted at once.
    if (!ShowReplayErrorBox(LocalizedText(strKey, false))) {
        PostToMainStage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
        return;
    }
    // No replay layout is built on this path, so the ready notice that would follow it is given
    // here, once the box is up.
    OnGameLoadedAndReady();
}

TKtvString<char> CReplayerTableLibBase::SngReplayTitle(const CKtvVariant& tournament, const Str& strReplay)
{
    auto euro = [this](int64_t llAmount) {
        return m_spCurrencyFormatter ? m_spCurrencyFormatter->FormatEuro(llAmount, libzarn::FORMAT_AMOUNT_AUTO_GROUPED)
                                     : Str(std::to_string(llAmount).c_str());
    };
    const Str strBuyIn = euro(dbread::Int64(dbread::Find(tournament, "buyIn")));
    if (dbread::String(dbread::Find(tournament, "tournamentType")) == "SNG") {
        const Str strSeats(std::to_string(dbread::Int64(dbread::Find(tournament, "seats"))).c_str());
        const Str strSeatText = FormatStringWithTags(LocalizedText("common.tableType.sngSeat", false).c_str(),
                                                     strSeats.c_str());
        return strBuyIn + " " + LocalizedText("common.tableType.sng", false) + " - " + strSeatText + " - " + strReplay;
    }
    const Str strPrize = m_pHandHistory ? euro(m_pHandHistory->m_llPrizePool) : Str();
    return strBuyIn + " " + LocalizedText("common.tableType.jpsng", false) + " - " +
           LocalizedText("tournamentDetails.prizePool", false) + " " + strPrize + " - " + strReplay + " ";
}

// Needs m_spParameters, which UpdateWindowTitle checks first. An SNG id takes precedence over a
// tournament id.
TKtvString<char> CReplayerTableLibBase::ReplayTitle(const Str& strReplay)
{
    auto* pTournaments = m_pAppDB ? QueryAppDBTable<IKtvPokerDBTournamentsDataTable>(*m_pAppDB) : nullptr;
    if (m_spParameters->m_uSngTournamentId != 0) {
        if (!pTournaments)
            return Str();
        CKtvVariant data;
        if (pTournaments->GetTournamentData(m_spParameters->m_uSngTournamentId, data))
            return SngReplayTitle(data, strReplay);
        return m_strReplayTitle.empty() ? Str() : m_strReplayTitle + " - " + strReplay;
    }
    CKtvVariant data;
    Str strName;
    if (pTournaments && pTournaments->GetTournamentData(m_spParameters->m_uTournamentId, data))
        strName = dbread::String(dbread::Find(data, "tname"));
    if (strName.empty())
        strName = m_strReplayTitle;
    // A name "Cup" with the replay text "Replay" gives "Cup -  Replay"; without a name the two
    // leading spaces remain.
    return (strName.empty() ? Str() : strName + " -") + "  " + strReplay;
}

void CReplayerTableLibBase::UpdateWindowTitle()
{
    if (!m_spParameters || (m_spParameters->m_uSngTournamentId == 0 && m_spParameters->m_uTournamentId == 0)) {
        CKtvPokerTableBase::UpdateWindowTitle();
        return;
    }
    const Str strTitle = ReplayTitle(LocalizedText("common.tableTitle.replay", false));
    libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr;
    if (pWindow && !strTitle.empty())
        pWindow->SetTitle(strTitle.c_str());
}

} // namespace ktvpokerlib
