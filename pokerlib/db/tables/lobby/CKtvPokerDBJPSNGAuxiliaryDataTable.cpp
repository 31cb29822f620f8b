/*
 * Keeps jackpot sit-and-go data per game (promo tags and a leaderboard) filled by an HTTP fetch
 * that renews itself. RequestUpdate starts a transfer; its completion callback parses the body,
 * stores the games, broadcasts and schedules the next RequestUpdate after a delay taken from the
 * answer. m_spListener marks the one current request, and callbacks from another listener are
 * ignored. The mutex is recursive because Store and ScheduleRefresh lock it again under the
 * completion handler, while parsing runs without it. Callbacks enter the table through a weak life
 * token, which the destructor ends before it resets.
 */
#include "pokerlib/db/tables/lobby/CKtvPokerDBJPSNGAuxiliaryDataTable.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "shared/defparser/CKtvDefParserException.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/http/CKtvHttpListener2.h"

namespace ktvpokerlib {

namespace {

bool IsNumber(const CKtvVariant& value)
{
    // Relies on the order of the enumerators: each kind from BYTE up to DOUBLE counts as a number.
    return value.GetType() >= CKtvVariant::Type::BYTE && value.GetType() <= CKtvVariant::Type::DOUBLE;
}

long long NumberAt(const CKtvVariant& entry, int nIndex)
{
    // A row too short for nIndex, a null element and a non-number all read as 0, so callers need
    // no length check.
    const CKtvVariant* pValue = nIndex < static_cast<int>(entry.GetSize()) ? entry.VectorAt(nIndex) : nullptr;
    if (!pValue || !IsNumber(*pValue))
        return 0;
    if (pValue->GetType() == CKtvVariant::Type::FLOAT || pValue->GetType() == CKtvVariant::Type::DOUBLE) {
        const double d = pValue->AsDouble();
        // Casting a double outside the range of long long is undefined, so the bounds sit just
        // inside it. NaN fails both comparisons and gives 0 too; 12.9 becomes 12 and 1e19 becomes
        // 0.
        return d >= -9.2e18 && d <= 9.2e18 ? static_cast<long long>(d) : 0;
    }
    return pValue->AsInt64();
}

TKtvString<char> TextOf(const CKtvVariant* pValue)
{
    // Null and containers give an empty text, while other scalars are converted, so a numeric tag
    // is not lost.
    if (!pValue || pValue->GetType() == CKtvVariant::Type::VECTOR || pValue->GetType() == CKtvVariant::Type::MAP)
        return TKtvString<char>();
    return pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : pValue->ToString();
}

// A decimal key; anything else (or a value out of range) is game 0.
uint32_t GameIdOf(const TKtvString<char>& strKey)
{
    // Ten digits are the most a uint32_t needs, and the limit keeps strtoull far from overflow.
    // "12a" and "-1" stop here; "4294967296" passes but fails the range test below, so it is game
    // 0 as well.
    if (strKey.empty() || strKey.size() > 10 || !std::all_of(strKey.begin(), strKey.end(), ::isdigit))
        return 0;
    const unsigned long long ull = std::strtoull(strKey.c_str(), nullptr, 10);
    return ull <= UINT32_MAX ? static_cast<uint32_t>(ull) : 0;
}

std::shared_ptr<const IKtvPokerDBJPSNGAuxiliaryDataTable::SJPSNGGameAuxiliaryData>
BuildGame(uint32_t uId, const CKtvVariant& value)
{
    auto spGame = std::make_shared<IKtvPokerDBJPSNGAuxiliaryDataTable::SJPSNGGameAuxiliaryData>();
    spGame->m_iGameId = static_cast<int32_t>(uId);
    // A value that is no map still yields a record with just the id, and storing it replaces what
    // the game had before.
    if (value.GetType() != CKtvVariant::Type::MAP)
        return spGame;
    if (const CKtvVariant* pTags = value.GetFromMap("promotags"); pTags && pTags->GetType() == CKtvVariant::Type::VECTOR)
        for (const auto& spTag : pTags->AsVector())
            spGame->m_vecPromoTags.push_back(TextOf(spTag.get()));
    const CKtvVariant* pBoard = value.GetFromMap("leaderboard");
    if (pBoard && pBoard->GetType() == CKtvVariant::Type::VECTOR) {
        for (const auto& spEntry : pBoard->AsVector()) {
            // A malformed row is dropped alone; the other rows keep the order of the answer.
            if (!spEntry || spEntry->GetType() != CKtvVariant::Type::VECTOR)
                continue;
            IKtvPokerDBJPSNGAuxiliaryDataTable::SJPSNGLeaderboardRecord record;
            // Clamped before the narrowing cast: 3000000000 is stored as 2147483647 instead of
            // wrapping to a negative number.
            record.m_iValue = static_cast<int32_t>(std::clamp<long long>(NumberAt(*spEntry, 0), INT32_MIN, INT32_MAX));
            record.m_strName = spEntry->GetSize() > 1 ? TextOf(spEntry->VectorAt(1)) : TKtvString<char>();
            record.m_llAmount = NumberAt(*spEntry, 2);
            record.m_llExtraValue = NumberAt(*spEntry, 3);
            spGame->m_vecLeaderboard.push_back(std::move(record));
        }
    }
    return spGame;
}

CKtvVariant Parse(const std::vector<unsigned char>& vecBody)
{
    CKtvVariant answer;
    // The parser takes the length as an int, so a larger body is refused and reads as an empty
    // answer.
    if (vecBody.size() > static_cast<size_t>(INT32_MAX))
        return answer;
    const std::string strText(vecBody.begin(), vecBody.end());
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()),
                                                   std::set<TKtvString<char>>(), std::vector<TKtvString<char>>());
        parser.ParseJson(answer); // what was read before an error is kept
    } catch (const ktvdefparser::CKtvDefParserException&) {
    }
    return answer;
}

} // namespace

CKtvPokerDBJPSNGAuxiliaryDataTable::CKtvPokerDBJPSNGAuxiliaryDataTable(IKtvPokerAppDB* pOwner) : m_pOwner(pOwner)
{
}

CKtvPokerDBJPSNGAuxiliaryDataTable::~CKtvPokerDBJPSNGAuxiliaryDataTable()
{
    // The token ends before the teardown, so a delayed call or HTTP callback that fires from here
    // on finds it dead and does not touch the members.
    m_life.End();
    Reset();
}

std::shared_ptr<const IKtvPokerDBJPSNGAuxiliaryDataTable::SJPSNGGameAuxiliaryData>
CKtvPokerDBJPSNGAuxiliaryDataTable::GetGameAuxiliaryData(uint32_t uGameId)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_mapGames.find(uGameId);
    // The caller shares ownership of a const record. Store replaces the pointer in the map and
    // never edits the record, so a reader keeps a consistent snapshot across updates and Reset.
    return it == m_mapGames.end() ? nullptr : it->second;
}

void CKtvPokerDBJPSNGAuxiliaryDataTable::Reset()
{
    // Both handles are moved into locals so that the listener is aborted and the delayed call
    // dropped after the lock is released.
    std::shared_ptr<CKtvHttpListener2> spListener;
    std::shared_ptr<libzarn::IAnimateable> spRefresh;
    {
        std::lock_guard lock(m_mutex);
        spListener = std::move(m_spListener); // a late answer of this listener is no longer current
        spRefresh = std::move(m_spRefresh);   // dropping the handle cancels the call
        m_mapGames.clear();
    }
    if (spListener) {
        spListener->SetHttpRequestCompleteCallback(nullptr);
        spListener->SetHttpRequestErrorCallback(nullptr);
        spListener->AbortOperation();
    }
}

void CKtvPokerDBJPSNGAuxiliaryDataTable::SetBroadcastUpdateMessageId(int nId)
{
    std::lock_guard lock(m_mutex);
    m_nBroadcastId = nId;
}

bool CKtvPokerDBJPSNGAuxiliaryDataTable::IsRefreshPending()
{
    std::lock_guard lock(m_mutex);
    // RequestUpdate takes the handle out when the delayed call fires, so a call that has already
    // run does not count as pending.
    return m_spRefresh != nullptr;
}

bool CKtvPokerDBJPSNGAuxiliaryDataTable::IsFetching()
{
    std::lock_guard lock(m_mutex);
    return m_spListener != nullptr;
}

void CKtvPokerDBJPSNGAuxiliaryDataTable::RequestUpdate(const CKtvVariant&)
{
    // Declared before the lock, so on every return path the lock is released first and the old
    // handles are destroyed after it.
    std::shared_ptr<libzarn::IAnimateable> spCancelled;
    std::shared_ptr<CKtvHttpListener2> spReplaced;
    std::unique_lock lock(m_mutex);
    // A manual request replaces the scheduled one, which keeps a single refresh chain. The early
    // returns below schedule nothing new, but a fetch already running goes on and schedules the
    // next refresh when it completes.
    spCancelled = std::move(m_spRefresh);
    // Looked up on first use: an owner builds its table registry after its members.
    if (!m_pConfig && m_pOwner)
        m_pConfig = QueryAppDBTable<IKtvCommonDBAppConfigTable>(*m_pOwner);
    CKtvVariant address;
    if (!m_pConfig || !m_pConfig->GetValue("jpsngleaderboard", address) ||
        address.GetType() != CKtvVariant::Type::STRING || address.AsString().empty())
        return;
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IHttpListenerPoolService::IID, &pService))
        return;
    std::shared_ptr<CKtvHttpListener2> spListener = static_cast<IHttpListenerPoolService*>(pService)->GetHttpListener();
    if (!spListener)
        return;
    // The new listener becomes current before the download starts, so even a very early callback
    // passes the identity check. From here on the callbacks of the old one are stale.
    spReplaced = std::exchange(m_spListener, spListener);
    const CKtvLifeToken::Weak life = m_life.GetWeak();
    spListener->SetHttpRequestCompleteCallback([this, life](CKtvHttpListener2* pListener, int) {
        life.RunIfAlive([&] { OnHttpOperationCompleted(pListener); });
    });
    spListener->SetHttpRequestErrorCallback([this, life](CKtvHttpListener2* pListener, int, int) {
        life.RunIfAlive([&] { OnHttpOperationError(pListener); });
    });
    spListener->SetFailOnError(false); // an answer of any code is read alike
    // If the transfer cannot start, no callback is relied on to clear the member, so IsFetching
    // turns false here. The replaced listener is still aborted below.
    if (!spListener->HttpDownloadBuffer(address.AsString()))
        m_spListener.reset();
    lock.unlock();
    if (spReplaced) {
        spReplaced->SetHttpRequestCompleteCallback(nullptr);
        spReplaced->SetHttpRequestErrorCallback(nullptr);
        spReplaced->AbortOperation();
    }
}

bool CKtvPokerDBJPSNGAuxiliaryDataTable::ReleaseIfCurrent(CKtvHttpListener2* pListener)
{
    std::lock_guard lock(m_mutex);
    // A late error of a replaced listener must not clear the newer request, so the pointer has to
    // match.
    if (!pListener || m_spListener.get() != pListener)
        return false;
    m_spListener.reset();
    return true;
}

void CKtvPokerDBJPSNGAuxiliaryDataTable::OnHttpOperationCompleted(CKtvHttpListener2* pListener)
{
    std::unique_lock lock(m_mutex);
    if (!pListener || m_spListener.get() != pListener)
        return; // an answer of a replaced or reset request stores nothing and schedules nothing
    // Copied under the lock, so the parsing below works on its own bytes while other threads use
    // the table.
    const std::vector<unsigned char> vecBody = pListener->GetResponseData();
    lock.unlock();
    SAnswer answer = ReadAnswer(vecBody); // built outside the lock
    lock.lock();
    // The lock was open during parsing, so Reset or a new RequestUpdate may have replaced the
    // listener meanwhile. The parsed answer is then dropped.
    if (m_spListener.get() != pListener)
        return;
    Store(answer);
    ScheduleRefresh(answer.nDelayMs);
    m_spListener.reset(); // the pool keeps its own reference, so the listener never ends on its own worker
}

void CKtvPokerDBJPSNGAuxiliaryDataTable::OnHttpOperationError(CKtvHttpListener2* pListener)
{
    // No refresh: after a failed transfer the next fetch comes with the next login.
    ReleaseIfCurrent(pListener);
}

CKtvPokerDBJPSNGAuxiliaryDataTable::SAnswer
CKtvPokerDBJPSNGAuxiliaryDataTable::ReadAnswer(const std::vector<unsigned char>& vecBody)
{
    SAnswer result;
    if (vecBody.empty())
        return result;
    const CKtvVariant answer = Parse(vecBody);
    // An unreadable body leaves the default delay of 300000 ms in the result, so the refresh chain
    // survives a bad answer.
    if (answer.GetType() != CKtvVariant::Type::MAP)
        return result;
    const CKtvVariant* pGames = answer.GetFromMap("jpsngs");
    if (pGames && pGames->GetType() == CKtvVariant::Type::MAP) {
        // Set even for an empty map: such an answer stores nothing but is still announced.
        result.bHasGames = true;
        for (const auto& [strKey, spValue] : pGames->AsMap()) {
            const uint32_t uId = GameIdOf(strKey);
            result.vecGames.emplace_back(uId, BuildGame(uId, spValue ? *spValue : CKtvVariant()));
        }
    }
    const CKtvVariant* pInterval = answer.GetFromMap("interval");
    if (!pInterval || !IsNumber(*pInterval))
        return result;
    // A floating value is clamped before the cast to stay in range. An interval of 60 gives 60000
    // ms, 5 is raised to 30000, 100000 is cut to 86400 seconds and so 86400000 ms, and 0.5
    // truncates to 0 and keeps the default.
    const long long llSeconds = pInterval->GetType() == CKtvVariant::Type::DOUBLE ||
                                        pInterval->GetType() == CKtvVariant::Type::FLOAT
                                    ? static_cast<long long>(std::clamp(pInterval->AsDouble(), -1.0, 1e9))
                                    : pInterval->AsInt64();
    // A non-positive interval would fetch every frame; a huge one would overflow the juggler's delay.
    if (llSeconds > 0)
        result.nDelayMs = std::clamp<long long>(std::min<long long>(llSeconds, kMaxIntervalMs / 1000) * 1000,
                                                kMinIntervalMs, kMaxIntervalMs);
    return result;
}

void CKtvPokerDBJPSNGAuxiliaryDataTable::Store(SAnswer& answer)
{
    if (!answer.bHasGames)
        return;
    std::lock_guard lock(m_mutex);
    for (auto& [uId, spGame] : answer.vecGames)
        m_mapGames[uId] = std::move(spGame); // games the answer does not name keep their data
    // Sent with the lock held, after the whole answer is stored; an id of 0 or less means no
    // announcement.
    if (m_nBroadcastId > 0)
        CKtvPokerDBAnnouncer::Broadcast(m_nBroadcastId);
}

// Runs the same read and store steps as a completed fetch but schedules nothing; the caller gets
// the delay instead.
long long CKtvPokerDBJPSNGAuxiliaryDataTable::ApplyAnswer(const std::vector<unsigned char>& vecBody)
{
    SAnswer answer = ReadAnswer(vecBody);
    Store(answer);
    return answer.nDelayMs;
}

void CKtvPokerDBJPSNGAuxiliaryDataTable::ScheduleRefresh(long long nDelayMs)
{
    const CKtvLifeToken::Weak life = m_life.GetWeak();
    std::shared_ptr<libzarn::IAnimateable> spCall = CKtvPokerDBScheduler::DelayCall(
        [this, life](const CKtvVariant&) { life.RunIfAlive([&] { RequestUpdate(CKtvVariant()); }); }, nDelayMs);
    // Declared ahead of the guard, so the previous handle, whose release cancels its call, is
    // dropped after this guard has unlocked.
    std::shared_ptr<libzarn::IAnimateable> spReplaced;
    std::lock_guard lock(m_mutex);
    spReplaced = std::exchange(m_spRefresh, std::move(spCall));
}

} // namespace ktvpokerlib
