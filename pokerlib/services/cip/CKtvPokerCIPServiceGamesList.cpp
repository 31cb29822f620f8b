// The casino games service's games list: the request, its answer on the listener's worker, the parse on the work
// thread and the order of a category's games.

#include "pokerlib/services/cip/CKtvPokerCIPService.h"

#include <algorithm>

#include "framework/app/CDevice.h"
#include "framework/app/CGameModulesManager.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/http/HttpHeaderHelpers.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "shared/http/CKtvHttpListener2.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/sync/KtvSyncEvent.h"

namespace ktvpokerlib {

namespace {

using Str = TKtvString<char>;
using Type = CKtvVariant::Type;
using Lock = std::lock_guard<std::recursive_mutex>;

// Only this status has its body read as a games list; an answer with another status is just
// logged.
constexpr int kHttpOk = 200;

// A missing device object counts as a desktop, so the request then goes out without its
// "platformtype" field.
bool IsDesktop()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return !pDevice || pDevice->GetDeviceType() == libzarn::IDevice::DEVICE_TYPE_DESKTOP;
}

// A missing key and a value of another type both give the empty string; a number is not turned
// into text.
Str StringOr(const CKtvVariant& map, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    return pValue && pValue->GetType() == Type::STRING ? pValue->AsString() : Str();
}

// Only a real boolean counts: a missing key, the number 1 and the text "true" all read as false.
bool BoolOr(const CKtvVariant& map, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    return pValue && pValue->GetType() == Type::BOOL && pValue->AsBool();
}

// The [category, order] pair of a tags entry: an array of exactly two entries.
const CKtvVariant* TagPair(const CKtvVariant* pEntry)
{
    // Callers read entries 0 and 1 without checking the length again, so a tag such as [category]
    // alone has to be turned away here.
    return dbread::VectorSize(pEntry) == 2 ? pEntry : nullptr;
}

// The query hands the service back as an untyped pointer. The caller casts the result on to the
// interface whose id it passed, so the id and that cast must name the same interface.
IKtvPokerLibService* FindService(const char* pszIID)
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(pszIID, &pService))
        return nullptr;
    return static_cast<IKtvPokerLibService*>(pService);
}

} // namespace

// True means only that the request was posted; the outcome comes later through one of the two
// callbacks. False means that a needed part was missing or the post failed, and then no request
// stays current.
bool CKtvPokerCIPService::RequestServerGamesList()
{
    if (!m_bInitialized || !m_pTokenData || !m_pAppConfig)
        return false;
    CKtvVariant base;
    if (!m_pAppConfig->GetValue("pokercapi", base) || base.GetType() != Type::STRING || base.AsString().empty())
        return false;
    auto* pPool = static_cast<IHttpListenerPoolService*>(FindService(IHttpListenerPoolService::IID));
    std::shared_ptr<CKtvHttpListener2> spListener = pPool ? pPool->GetHttpListener() : nullptr;
    if (!spListener)
        return false;
    Str strUrl = base.AsString();
    // Reading the last character needs a non-empty string, which the check of the setting above
    // has ensured. A base ending in "api" becomes "api/" before the path is added, and one that
    // already ends in a slash is left alone.
    if (strUrl.back() != '/')
        strUrl += "/";
    strUrl += GAMES_LIST_PATH;
    CKtvVariant body(CKtvVariant::VariantMap{});
    body.AddToMap("playerid", m_pTokenData->GetPlayerID());
    body.AddToMap("ketratoken", m_pTokenData->GetPassword());
    if (!IsDesktop())
        body.AddToMap("platformtype", Str("mobile"));
    // The callbacks hold a plain pointer to the service and may run after it is gone, so each goes
    // through this weak token before it touches a member.
    CKtvLifeToken::Weak life = m_life.GetWeak();
    spListener->SetHttpRequestCompleteCallback([this, life](CKtvHttpListener2* pListener, int nHttpStatus) {
        life.RunIfAlive([&] { OnHttpOperationCompleted(pListener, nHttpStatus); });
    });
    spListener->SetHttpRequestErrorCallback([this, life](CKtvHttpListener2* pListener, int nCode, int nHttpStatus) {
        life.RunIfAlive([&] { OnHttpOperationError(pListener, nCode, nHttpStatus); });
    });
    // The listener is current before the answer can arrive: the worker may answer before the post returns.
    Lock lock(m_mutex);
    // Replacing the listener also retires an earlier request: both callbacks compare their
    // listener with this one and ignore an answer that belongs to another.
    m_spListRequestListener = spListener;
    const bool bPosted =
        spListener->HttpPost(strUrl, KtvJsonStringify(body, false), &g_vecHttpHeaderContentTypeAppJson);
    // The mutex is recursive, so a callback run inside the post on this same thread may already
    // have changed the current listener. The comparison makes sure that only this request's
    // listener is dropped.
    if (!bPosted && m_spListRequestListener == spListener)
        m_spListRequestListener.reset();
    return bPosted;
}

// Takes in the raw list only; the games table is rebuilt from it later by ParseGamesListData. An
// answer with neither a "games" array nor an "errorcode" leaves the table as it was.
void CKtvPokerCIPService::OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpStatus)
{
    Lock lock(m_mutex);
    // An answer to a request that has been replaced or already settled must not overwrite the
    // newer state.
    if (!pListener || pListener != m_spListRequestListener.get())
        return;
    if (nHttpStatus == kHttpOk) {
        const std::vector<unsigned char>& vecBody = pListener->GetResponseData();
        CKtvVariant answer;
        // The body is a plain byte vector without a terminating zero, so its length has to be
        // passed along.
        dbread::ParseJsonText(Str(reinterpret_cast<const char*>(vecBody.data()), vecBody.size()), answer);
        // The previous raw list goes before the new one is checked, so an unreadable answer leaves
        // no old list behind for a later parse.
        m_varRawGames = CKtvVariant();
        const CKtvVariant* pGames = dbread::IsMap(&answer) ? dbread::Find(answer, "games") : nullptr;
        if (dbread::IsVector(pGames)) {
            // An empty array is accepted as well: the event is set, and parsing such a list leaves
            // no games and m_bAvailable false.
            m_varRawGames = *pGames;
            KtvSetEvent(m_pDataReadyEvent);
        } else if (dbread::IsMap(&answer) && dbread::Find(answer, "errorcode")) {
            // Only the table goes: the categories, the availability and the free spins stay as they were.
            m_mapGames.clear();
            WriteLog("[CIP] The games list was refused by the server");
        }
    } else {
        WriteLog(Str("[CIP] The games list answered with HTTP status ") + Str(std::to_string(nHttpStatus)));
    }
    // Dropped last, since the response bytes used above belong to the listener and it may die with
    // this reference. From here on, a further callback for the same request is ignored.
    m_spListRequestListener.reset();
}

// A failed transfer ends the request but leaves the raw list and the parsed games untouched.
void CKtvPokerCIPService::OnHttpOperationError(CKtvHttpListener2* pListener, int nTransferCode, int)
{
    Lock lock(m_mutex);
    if (!pListener || pListener != m_spListRequestListener.get())
        return;
    WriteLog(Str("[CIP] The games list request failed with ") + Str(std::to_string(nTransferCode)));
    m_spListRequestListener.reset();
}

// Rebuilds the table and the categories from the raw list in one hold of the lock, so a reader
// that takes the lock sees either the old state or the new one, not the cleared table in between.
void CKtvPokerCIPService::ParseGamesListData()
{
    libzarn::CGameModulesManager* pModules = GameModules();
    {
        Lock lock(m_mutex);
        m_mapGames.clear();
        m_vecCategories.clear();
        std::vector<Str> vecCategories;
        for (size_t i = 0; i < dbread::VectorSize(&m_varRawGames); ++i) {
            const CKtvVariant* pElement = dbread::At(m_varRawGames, i);
            const CKtvVariant* pId = dbread::IsMap(pElement) ? dbread::Find(*pElement, "gameid") : nullptr;
            // One entry without a text id is passed over; the rest of the list still counts.
            if (!pId || pId->GetType() != Type::STRING)
                continue;
            SGameData game;
            game.m_strGameId = pId->AsString();
            const CKtvVariant* pPlatform = dbread::Find(*pElement, "gameplatform");
            // A native game is kept only if its module is registered here, because LaunchGame
            // opens it by its own id. A missing or different platform leaves m_bWebGame at its
            // default of true.
            if (pPlatform && pPlatform->GetType() == Type::STRING && pPlatform->AsString() == "native") {
                if (!pModules || !pModules->IsGameModuleRegistered(game.m_strGameId))
                    continue;
                game.m_bWebGame = false;
            }
            game.m_strFullName = StringOr(*pElement, "fullname");
            game.m_bKeepAspectRatio = BoolOr(*pElement, "keepaspectratio");
            if (const CKtvVariant* pResolutions = dbread::Find(*pElement, "resolutions"))
                game.m_varResolutions = *pResolutions;
            if (const CKtvVariant* pTags = dbread::Find(*pElement, "tags"))
                game.m_varTags = *pTags;
            game.m_strOrientation = StringOr(*pElement, "orientation");
            game.m_bNew = BoolOr(*pElement, "new");
            // Reached only by games that passed the checks above, so a category held solely by
            // unregistered native games is not offered.
            for (size_t t = 0; t < dbread::VectorSize(&game.m_varTags); ++t) {
                if (const CKtvVariant* pPair = TagPair(dbread::At(game.m_varTags, t)))
                    vecCategories.push_back(dbread::String(dbread::At(*pPair, 0)));
            }
            // An id that appears twice in the list keeps the later record.
            m_mapGames[game.m_strGameId] = std::move(game);
        }
        // The sort has to come first, as unique drops only equal neighbours: slots, cards, slots
        // becomes cards, slots, slots and then cards, slots.
        std::sort(vecCategories.begin(), vecCategories.end());
        vecCategories.erase(std::unique(vecCategories.begin(), vecCategories.end()), vecCategories.end());
        m_vecCategories = std::move(vecCategories);
        m_bAvailable = !m_mapGames.empty();
    }
    // The fresh records start with a free-spins count of 0, so the counts have to be asked for
    // again after each rebuild.
    RequestFreeSpins();
}

bool CKtvPokerCIPService::GetGamesCategoriesList(std::vector<TKtvString<char>>& out)
{
    if (!m_bInitialized || !m_bStarted)
        return false;
    Lock lock(m_mutex);
    // Replaces whatever out held, also when there are no categories and the result is false.
    out.assign(m_vecCategories.begin(), m_vecCategories.end());
    return !out.empty();
}

// The caller must hold m_mutex for as long as it uses the result, because the pointers lead into
// m_mapGames and a new parse clears it. With games a, b and c at orders 2, 1 and 2, the result is
// b, a, c.
std::vector<const IKtvPokerCIPService::SGameData*> CKtvPokerCIPService::OrderedGamesOf(const TKtvString<char>& strCategory)
{
    std::vector<std::pair<int32_t, const SGameData*>> vecOrdered;
    for (const auto& [strId, game] : m_mapGames) {
        for (size_t t = 0; t < dbread::VectorSize(&game.m_varTags); ++t) {
            const CKtvVariant* pPair = TagPair(dbread::At(game.m_varTags, t));
            const CKtvVariant* pName = pPair ? dbread::At(*pPair, 0) : nullptr;
            if (!pName || dbread::String(pName) != strCategory)
                continue;
            vecOrdered.emplace_back(dbread::Int(dbread::At(*pPair, 1)), &game);
            // A game that names the same category twice is listed once, at the order of its first
            // matching tag.
            break;
        }
    }
    // Stable: games of equal order stay in game-id order.
    std::stable_sort(vecOrdered.begin(), vecOrdered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const SGameData*> vecGames;
    vecGames.reserve(vecOrdered.size());
    for (const auto& entry : vecOrdered)
        vecGames.push_back(entry.second);
    return vecGames;
}

bool CKtvPokerCIPService::GetShortGamesListByCategoryOrdered(const TKtvString<char>& strCategory,
                                                             std::vector<SGameEntry>& out)
{
    if (!m_bInitialized || !m_bStarted || strCategory.empty())
        return false;
    Lock lock(m_mutex);
    // Cleared only after the checks, so a refused call leaves out alone. An unknown category gives
    // true with an empty list.
    out.clear();
    for (const SGameData* pGame : OrderedGamesOf(strCategory))
        out.emplace_back(pGame->m_strGameId, pGame->m_strFullName);
    return true;
}

bool CKtvPokerCIPService::GetGamesListByCategoryOrdered(const TKtvString<char>& strCategory,
                                                        std::vector<SGameData>& out)
{
    if (!m_bInitialized || !m_bStarted || strCategory.empty())
        return false;
    Lock lock(m_mutex);
    // The records are copied while the lock is held, so the caller's list stays valid after the
    // next parse. Entries already in out are kept, and an unknown category adds nothing.
    for (const SGameData* pGame : OrderedGamesOf(strCategory))
        out.push_back(*pGame);
    return true;
}

} // namespace ktvpokerlib
