/*
 * Turns the words of a launch text into framework messages. InitializeService stores the
 * configured paths and SetAppURLScheme the prefix; StartService needs both before it listens for
 * launch events and handles the text already waiting. From there control runs through
 * HandleLaunchText to HandlePiece, which posts the message or keeps it in a single pending slot.
 * OnMessage follows the login and start-up notices and empties that slot through DeliverPending.
 * The mutex guards the state flags and the slot, and is released before a message goes out.
 */
#include "client/deeplink/CAppUriSchemeDeeplinkService.h"

#include <optional>
#include <string>
#include <vector>

#include "client/log/CClientLog.h"
#include "framework/app/CBoss.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"
#include "framework/window/CWindowsManager.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/services/startup/IKtvPokerValidUserStartupService.h"
#include "pokerlib/services/xmpp/CXmppConnectionManager.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"

namespace {

using Str = TKtvString<char>;

constexpr int LOBBY_SHOW_CHILD_VIEW = 110197;
constexpr int VALID_USER_STARTUP_FINISHED = 109031;
constexpr const char* USER_STARTUP_SERVICE_IID = ktvpokerlib::IKtvPokerValidUserStartupService::IID;

// Null or a variant that is not a map gives null, so lookups can be nested with no test between
// them, as InitializeService does for its two keys.
const CKtvVariant* MapEntry(const CKtvVariant* pMap, const char* pszKey)
{
    return pMap && pMap->GetType() == CKtvVariant::Type::MAP ? pMap->GetFromMap(pszKey) : nullptr;
}

// Integer and floating types only: a BOOL or a text such as "12" is no number here, so a
// "messageId" written that way yields 0.
bool IsNumber(const CKtvVariant* p)
{
    if (!p)
        return false;
    switch (p->GetType()) {
    case CKtvVariant::Type::BYTE: case CKtvVariant::Type::INT16: case CKtvVariant::Type::UINT16:
    case CKtvVariant::Type::INT: case CKtvVariant::Type::UINT: case CKtvVariant::Type::INT64:
    case CKtvVariant::Type::UINT64: case CKtvVariant::Type::FLOAT: case CKtvVariant::Type::DOUBLE:
        return true;
    default:
        return false;
    }
}

// A message id from the configuration: a number that fits int32, else 0 (nothing is delivered).
int32_t MessageIdOf(const CKtvVariant* pEntry, bool& bPresent)
{
    const CKtvVariant* pId = MapEntry(pEntry, "messageId");
    // Tells a missing id from an unusable one: both return 0, but an id of the wrong type or out
    // of range still counts as present.
    bPresent = pId != nullptr;
    if (!IsNumber(pId))
        return 0;
    const long long n = pId->AsInt64();
    // The range is tested in 64 bits before narrowing: 2147483648 gives 0 instead of wrapping to a
    // negative id, and -5 gives 0 as well.
    return n > 0 && n <= INT32_MAX ? static_cast<int32_t>(n) : 0;
}

bool BroadcastOf(const CKtvVariant* pEntry)
{
    const CKtvVariant* p = MapEntry(pEntry, "messageBroadcast");
    // Only a BOOL holding true asks for a broadcast; a missing entry, the number 1 or the text
    // "true" means a post to the root window.
    return p && p->GetType() == CKtvVariant::Type::BOOL && p->AsBool();
}

bool IsParameterName(const Str& strName)
{
    if (strName.empty() || strName.size() > CAppUriSchemeDeeplinkService::MAX_PARAMETER_LENGTH)
        return false;
    for (char c : strName) {
        // Explicit ranges do not depend on the locale, and bytes of multi-byte characters fail
        // them: "tab_2" passes, "tab-2" does not.
        const bool bOk = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!bOk)
            return false;
    }
    return true;
}

} // namespace

CAppUriSchemeDeeplinkService::CAppUriSchemeDeeplinkService() = default;

CAppUriSchemeDeeplinkService::~CAppUriSchemeDeeplinkService()
{
    // The listener's callback holds a bare pointer to this object, so the listener has to be
    // removed before the members go.
    StopService();
}

bool CAppUriSchemeDeeplinkService::InitializeService(const CKtvVariant& config)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    // A second call is refused and the first paths stay in use; stopping does not clear them, so a
    // later start works with the same table.
    if (m_bInitialized)
        return false;
    const CKtvVariant* pPaths = MapEntry(MapEntry(&config, "appUriSchemeDeeplinkService"), "paths");
    if (!pPaths || pPaths->GetType() != CKtvVariant::Type::MAP)
        return false;
    // Written once, before the service can start, which is why HandlePiece reads the paths without
    // taking the mutex.
    m_varPaths = *pPaths;
    m_bInitialized = true;
    return true;
}

void CAppUriSchemeDeeplinkService::DestroyService()
{
    StopService();
}

void CAppUriSchemeDeeplinkService::SetAppURLScheme(const TKtvString<char>& strScheme)
{
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    m_strScheme = strScheme;
}

bool CAppUriSchemeDeeplinkService::StartService()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtx);
        if (m_bStarted || !m_bInitialized || m_strScheme.empty())
            return false;
        // Set before any text is handled, because HandleLaunchText drops everything while the
        // service is not started. It also makes a second start return false.
        m_bStarted = true;
    }
    if (m_bAttachToBoss) {
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance()) {
            auto spListener = libzarn::CEventListener::Create(libzarn::CBoss::EVENT_APP_INVOKE,
                                                              [this](libzarn::IEvent* pEvent) {
                                                                  if (pEvent)
                                                                      OnAppInvokeEventHandler(pEvent);
                                                              });
            pBoss->AddEventListener(spListener);
            std::lock_guard<std::recursive_mutex> lock(m_mtx);
            m_spAppInvokeListener = spListener;
        }
    }
    // A link that launched the application came before the listener existed, so the waiting text
    // is fetched here; the null event selects that source.
    OnAppInvokeEventHandler(nullptr);
    return true;
}

bool CAppUriSchemeDeeplinkService::StopService()
{
    std::shared_ptr<libzarn::CEventListener> spListener;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtx);
        if (!m_bStarted)
            return false;
        // Cleared before the listener is removed, so HandleLaunchText and OnMessage turn away
        // whatever still arrives in between.
        m_bStarted = false;
        // Moved out under the lock and removed after it, so that the framework is not called while
        // the mutex is held.
        spListener = std::move(m_spAppInvokeListener);
        // A link still waiting for the login is dropped with the stop; a later start does not
        // bring it back.
        ClearPostLoginData();
    }
    if (spListener) {
        if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
            pBoss->RemoveEventListener(spListener);
    }
    return true;
}

void CAppUriSchemeDeeplinkService::ClearPostLoginData()
{
    // StopService and DeliverPending already hold the mutex when they call this, which works only
    // because it is recursive.
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    m_varPendingPayload = CKtvVariant();
    // Zero marks the slot as empty; DeliverPending tests the id alone, not the payload.
    m_nPendingId = 0;
    m_bPendingBroadcast = false;
}

bool CAppUriSchemeDeeplinkService::IsStarted() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    return m_bStarted;
}

int CAppUriSchemeDeeplinkService::GetPendingId() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    return m_nPendingId;
}

CKtvVariant CAppUriSchemeDeeplinkService::GetPendingPayload() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    return m_varPendingPayload;
}

void CAppUriSchemeDeeplinkService::OnAppInvokeEventHandler(libzarn::IEvent* pEvent)
{
    // Each launch text is taken from the application as it is handled, so that a later start of the service (after a
    // logout, a lost connection, another login) never carries out the same link again.
    ktvpokerlib::CKtvPokerLibApp* pApp = m_fnStartupParameters ? nullptr : ktvpokerlib::CKtvPokerLibApp::GetPokerLibApp();
    Str strText;
    if (pEvent) {
        // The cast relies on a launch event carrying a string of exactly this type as its user
        // data. A null pointer leaves the text empty, and nothing is handled.
        if (const auto* pUrl = static_cast<const Str*>(pEvent->GetUserData()))
            strText = *pUrl;
        if (pApp)
            pApp->TakeLaunchText(); // the event's own link, kept for a service that was not listening
    } else if (m_fnStartupParameters) {
        // With an injected source pApp is null, so the application's own launch text stays
        // untouched, for events too.
        strText = m_fnStartupParameters();
    } else if (pApp) {
        strText = pApp->TakeLaunchText();
    }
    HandleLaunchText(strText);
}

void CAppUriSchemeDeeplinkService::HandleLaunchText(const TKtvString<char>& strText)
{
    if (!IsStarted())
        return;
    std::vector<Str> vecPieces;
    strText.Tokenize(vecPieces, ' ');
    for (const Str& strPiece : vecPieces) {
        // Words without the scheme are passed over, so ordinary launch arguments may stand beside
        // a link. The comparison is case-sensitive.
        if (strPiece.empty() || m_strScheme.empty() || strPiece.compare(0, m_strScheme.size(), m_strScheme) != 0)
            continue;
        if (!HandlePiece(strPiece))
            break;
    }
}

bool CAppUriSchemeDeeplinkService::HandlePiece(const TKtvString<char>& strPiece)
{
    // Split into the path and the query first (at the first "?", so that a "/" in a value leaves the path alone),
    // the query into its pairs, and only then decode each part once: an escaped "&", "=", "?" or blank stays inside
    // its name or value.
    const size_t nQuery = strPiece.find('?');
    // Without a query nQuery is npos, and substr then takes the whole piece.
    const Str strPathPart = strPiece.substr(0, nQuery);
    std::vector<Str> vecParts;
    if (strPathPart.Tokenize(vecParts, "//") < 2)
        return true;
    const std::optional<Str> path = KtvPercentDecoded(vecParts.back());
    // The lookup takes a C string, which ends at the first zero byte: without the test for one,
    // "table%00x" would match the entry "table".
    const CKtvVariant* pEntry = !path || path->empty() || path->find('\0') != std::string::npos
                                    ? nullptr
                                    : m_varPaths.GetFromMap(path->c_str());
    if (!pEntry || pEntry->GetType() != CKtvVariant::Type::MAP)
        return false;

    CKtvVariant payload;
    int32_t nId = 0;
    bool bBroadcast = false;
    bool bFound = false;
    bool bIdPresent = false;
    const CKtvVariant* pParams = MapEntry(pEntry, "params");
    // A "params" of another type counts as missing, so the path's own message applies further
    // down.
    if (pParams && pParams->GetType() != CKtvVariant::Type::MAP)
        pParams = nullptr;
    size_t nAdded = 0;
    if (nQuery != std::string::npos) {
        std::vector<Str> vecPairs;
        Str(strPiece.substr(nQuery + 1)).Tokenize(vecPairs, '&');
        for (const Str& strPair : vecPairs) {
            std::vector<Str> vecNameValue;
            // Exactly two parts are needed: "id" alone or "a=b=c" is skipped, while the rest of
            // the link is still read.
            if (strPair.Tokenize(vecNameValue, '=') != 2)
                continue;
            const std::optional<Str> name = KtvPercentDecoded(vecNameValue[0]);
            const std::optional<Str> value = KtvPercentDecoded(vecNameValue[1]);
            if (!name || !value)
                continue;
            // A copy, since a configured "replaceWith" may rename the parameter before it enters
            // the payload.
            Str strName = *name;
            const Str& strValue = *value;
            // Outside input from any page: only short, plain names and values, and only a few of them.
            if (!IsParameterName(strName) || strValue.size() > MAX_PARAMETER_LENGTH ||
                strValue.find('\0') != std::string::npos || nAdded >= MAX_PARAMETERS)
                continue;
            // A parameter the table does not know still goes into the payload, but only a known
            // one sets bFound and chooses the message.
            if (const CKtvVariant* pParam = MapEntry(pParams, strName.c_str())) {
                bFound = true;
                const CKtvVariant* pReplace = MapEntry(pParam, "replaceWith");
                // The configured name has to pass the same test as the link's own; if it fails,
                // the original name stays.
                if (pReplace && pReplace->GetType() == CKtvVariant::Type::STRING && IsParameterName(pReplace->AsString()))
                    strName = pReplace->AsString();
                // A value may have a message of its own: "tab=2" looks for an entry "2" under
                // "tab", and without one the path's messageId is used. When a link names several
                // known parameters, the last one decides the id.
                const CKtvVariant* pValueEntry = strValue.empty() ? nullptr : MapEntry(pParam, strValue.c_str());
                if (pValueEntry && pValueEntry->GetType() == CKtvVariant::Type::MAP) {
                    nId = MessageIdOf(pValueEntry, bIdPresent);
                    // A value entry without its own flag keeps what an earlier parameter set,
                    // false at first; the path's flag is not consulted.
                    if (MapEntry(pValueEntry, "messageBroadcast"))
                        bBroadcast = BroadcastOf(pValueEntry);
                } else {
                    nId = MessageIdOf(pEntry, bIdPresent);
                    bBroadcast = BroadcastOf(pEntry);
                }
            }
            payload.AddToMap(strName.c_str(), strValue);
            // Counts only what was added, so a skipped pair takes none of the 16 places.
            ++nAdded;
        }
    }
    // Only a path without a "params" map may act on its own. Where the map exists, a link that
    // names none of its parameters does nothing.
    if (!bFound && !pParams) {
        nId = MessageIdOf(pEntry, bIdPresent);
        bFound = bIdPresent;
        bBroadcast = BroadcastOf(pEntry);
    }
    // Such a link is dropped, not held, and true lets the next word be tried.
    if (!bFound || nId <= 0 || !HasTokenTable())
        return true;
    // A link without accepted parameters sends an empty map, so the receiver gets the same type
    // either way.
    if (payload.GetType() != CKtvVariant::Type::MAP)
        payload = CKtvVariant(CKtvVariant::VariantMap());
    // The path is one of the configured names (the link's own values are never written).
    if (IsLoggedIn()) {
        CClientLog::GetInstance().Write(Str().Format("Link \"%s\" opened (message %d)", path->c_str(), nId));
        PostHandledMessage(nId, payload, bBroadcast);
        return true;
    }
    CClientLog::GetInstance().Write(Str().Format("Link \"%s\" held until the login (message %d)", path->c_str(), nId));
    std::lock_guard<std::recursive_mutex> lock(m_mtx);
    // The three fields change under one lock, so DeliverPending cannot pair the id of one link
    // with the payload of another. A later link overwrites an earlier one.
    m_nPendingId = nId;
    m_varPendingPayload = payload;
    m_bPendingBroadcast = bBroadcast;
    return true;
}

bool CAppUriSchemeDeeplinkService::HasTokenTable() const
{
    // An injected login check also stands in for the token table, so links can be handled with no
    // database.
    return m_fnLoginCheck || ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableToken() != nullptr;
}

bool CAppUriSchemeDeeplinkService::IsLoggedIn() const
{
    if (m_fnLoginCheck)
        return m_fnLoginCheck();
    const std::shared_ptr<ktvpokerlib::IKtvPokerTokenData> spToken =
        ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableToken();
    if (!spToken || !spToken->IsValid())
        return false;
    const auto spXmpp = CKtvPokerLibApplicationFactory::GetXmppConnectionManager();
    // The connection's live state is asked rather than m_bLoggedIn, which changes only while the
    // service is started.
    return spXmpp && spXmpp->GetConnectionState(false) == ktvpokerlib::connection::STATE_LOGGED_IN;
}

void CAppUriSchemeDeeplinkService::PostHandledMessage(int nId, const CKtvVariant& payload, bool bBroadcast)
{
    if (nId <= 0)
        return;
    // Goes out ahead of the link's own message, and is posted to the root window even when that
    // message is a broadcast.
    Deliver(LOBBY_SHOW_CHILD_VIEW, CKtvVariant(), false);
    Deliver(nId, payload, bBroadcast);
}

void CAppUriSchemeDeeplinkService::Deliver(int nId, const CKtvVariant& payload, bool bBroadcast)
{
    // An injected delivery receives both messages of a link, and the framework is not called at
    // all.
    if (m_fnDelivery) {
        m_fnDelivery(nId, payload, bBroadcast);
        return;
    }
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss)
        return;
    if (bBroadcast) {
        pBoss->BroadcastFrameworkMessage(nId, payload);
        return;
    }
    libzarn::CWindowsManager* pWindows = pBoss->GetWindowsManager();
    libzarn::IWindow* pRoot = pWindows ? pWindows->GetRootWindow() : nullptr;
    if (!pRoot)
        return;
    std::shared_ptr<libzarn::IDisplayObject> spTarget;
    // LOBBY_SHOW_CHILD_VIEW is posted with a null target, other ids with the root's primary stage;
    // if there is no stage, their target is null too.
    if (nId != LOBBY_SHOW_CHILD_VIEW) {
        if (libzarn::IStage* pStage = pRoot->GetPrimaryStage())
            spTarget = pStage->GetSelfDisplayObjectPtr();
    }
    pRoot->PostDisplayObjectMessage(spTarget, nId, payload);
}

void CAppUriSchemeDeeplinkService::DeliverPending()
{
    int32_t nId = 0;
    CKtvVariant payload;
    bool bBroadcast = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mtx);
        // An empty slot is the normal case, since OnMessage calls this on each login whether or
        // not a link is held.
        if (m_nPendingId <= 0)
            return;
        nId = m_nPendingId;
        payload = m_varPendingPayload;
        bBroadcast = m_bPendingBroadcast;
        // Emptied under the same lock as the read and before posting: a second caller, or a
        // handler that leads back here, finds nothing, so the link goes out once.
        ClearPostLoginData();
    }
    CClientLog::GetInstance().Write(Str().Format("A held link opened after the login (message %d)", nId));
    PostHandledMessage(nId, payload, bBroadcast);
}

int CAppUriSchemeDeeplinkService::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    if (pSender)
        return -1;
    // Where this login's start-up messages stand, followed while stopped too: their end is said once.
    if (nId == VALID_USER_STARTUP_FINISHED || nId == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED ||
        nId == ktvpokerlib::IKtvPokerValidUserStartupService::ZRM_KTVPOKERLIB_VALID_USER_STARTUP_STARTED) {
        std::lock_guard<std::recursive_mutex> lock(m_mtx);
        // One assignment serves three ids: the end of the start-up messages sets the flag, their
        // start or a disconnection clears it.
        m_bStartupFinished = nId == VALID_USER_STARTUP_FINISHED;
    }
    if (!IsStarted())
        return -1;
    if (nId == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        std::lock_guard<std::recursive_mutex> lock(m_mtx);
        // From here a held link waits for the next login notice, even if the start-up messages end
        // first.
        m_bLoggedIn = false;
    }
    if (nId == VALID_USER_STARTUP_FINISHED) {
        // The start-up messages may end before the login itself is through (the link's request would then go
        // nowhere): the login delivers in that case.
        bool bLoggedIn = false;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mtx);
            bLoggedIn = m_bLoggedIn;
        }
        if (bLoggedIn)
            DeliverPending();
    } else if (nId == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN ||
               nId == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE) {
        if (nId == ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE) {
            const CKtvVariant* pState = MapEntry(&data, "state");
            // A missing or non-numeric state, or any state but logged in, ends here and leaves
            // m_bLoggedIn as it was.
            if (!IsNumber(pState) || pState->AsInt64() != ktvpokerlib::connection::STATE_LOGGED_IN)
                return -1;
        }
        {
            std::lock_guard<std::recursive_mutex> lock(m_mtx);
            m_bLoggedIn = true;
        }
        // With the start-up messages service present, their end (109031) delivers: the lobby is ready for the link
        // only then. Their end may come before the login reaches this service, and it is not said again: a start-up
        // that has already ended for this login delivers now.
        void* pStartup = nullptr;
        bool bFinished = false;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mtx);
            bFinished = m_bStartupFinished;
        }
        // If the start-up ended first, the link goes now; if the login came first, the
        // VALID_USER_STARTUP_FINISHED branch above sends it later. Without the start-up service no
        // such end would come, so waiting would hold the link for good. Only the query's result
        // matters, pStartup is not used.
        if (bFinished || !CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(USER_STARTUP_SERVICE_IID, &pStartup))
            DeliverPending();
    }
    return -1;
}
