// The two small services of the tables manager: the cash-game top scores asked of the server once per period while
// views subscribe, and the temporary initial buy-ins of cash tables kept per instance in the user settings.

#include <algorithm>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/xmpp/CXmppScheduler.h"
#include "pokerlib/table/CKtvPokerTablesManager.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

// Two independent parts, each under its own recursive mutex. A first subscription sends the top
// scores request at once or after a delay, and then a repeating call goes on until the last
// subscriber leaves or StopTopScores runs; that call's pointer doubles as the sign that requests
// are scheduled. The buy-in methods read one map from the user settings, change a copy of it and
// write it back while holding their lock. Without a database or settings table they store nothing
// and read 0.
constexpr const char* TEMP_BUY_INS_KEY = "tempStoredCashGamesInitialBuyIns";

// The table comes back as a raw pointer, so the caller passes in the shared pointer that holds the
// database and must keep it for as long as it uses the table. Null when there is no database.
IKtvCommonDBUserSettingsTable* UserSettings(std::shared_ptr<IKtvPokerAppDB>& spDatabase)
{
    spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    return spDatabase ? QueryAppDBTable<IKtvCommonDBUserSettingsTable>(*spDatabase) : nullptr;
}

// Callers pass the complete map, including the entries that stay, not just the changed one.
void WriteTempBuyIns(IKtvCommonDBUserSettingsTable& settings, CKtvVariant&& value)
{
    CKtvVariant changes;
    changes.AddToMap(TEMP_BUY_INS_KEY, std::move(value));
    settings.UpdateSettings(changes, false);
}

long long PeriodMs(uint64_t nSeconds)
{
    return static_cast<long long>(nSeconds) * 1000;
}

} // namespace

// Zero selects 60 seconds and larger values stop at one day: 0 gives 60, 30 stays 30, 100000 gives
// 86400.
uint64_t CKtvPokerTablesManager::ClampTopScoresRepeatTime(uint64_t nSeconds)
{
    return nSeconds == 0 ? 60 : std::min<uint64_t>(nSeconds, 86'400);
}

bool CKtvPokerTablesManager::SendTopScoresRequest()
{
    // Recorded before sending, whatever the request returns. The floor of 1 keeps a real request
    // apart from 0, which means that none was sent yet.
    m_nLastTopScoresRequestTime = static_cast<uint64_t>(std::max<int64_t>(CDateTimeUtil::GetTimestamp(), 1));
    return pokerapi::GetTopStackList();
}

void CKtvPokerTablesManager::StartTopScoresRepeat()
{
    // Called with m_mutexTopScores held.
    std::shared_ptr<libzarn::IJuggler> spJuggler = CXmppScheduler::GetJuggler();
    // Sends nothing now, so callers send the first request themselves. Without a juggler the
    // pointer stays null, and the next new subscriber tries to schedule again.
    m_pTopScoresRequestCall =
        spJuggler ? spJuggler->RepeatCall([this](const CKtvVariant&) { SendTopScoresRequest(); },
                                          PeriodMs(m_nTopScoresRequestRepeatTime), 0, CKtvVariant())
                  : nullptr;
}

bool CKtvPokerTablesManager::SubscribeCashGamesTopScoresUpdate(const TKtvString<char>& strSubscriberId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTopScores);
    // A repeated id is accepted but not stored twice, so one unsubscription is enough to remove
    // it.
    if (std::find(m_vecTopScoresSubscribers.begin(), m_vecTopScoresSubscribers.end(), strSubscriberId) !=
        m_vecTopScoresSubscribers.end())
        return true;
    m_vecTopScoresSubscribers.push_back(strSubscriberId);
    // A waiting or repeating call already serves the newcomer.
    if (m_pTopScoresRequestCall)
        return true;
    const uint64_t nPeriod = m_nTopScoresRequestRepeatTime;
    const uint64_t nNow = static_cast<uint64_t>(std::max<int64_t>(CDateTimeUtil::GetTimestamp(), 0));
    const uint64_t nLast = m_nLastTopScoresRequestTime;
    // With a period of 60, a last request at 1000 and now 1045, 45 seconds have passed, so the
    // call below waits 15 seconds (15000 ms); from 1060 on the request goes out at once. A clock
    // set back also sends at once, and testing it first keeps the unsigned subtraction from
    // wrapping.
    if (nLast == 0 || nNow < nLast || nNow - nLast >= nPeriod) {
        SendTopScoresRequest();
        StartTopScoresRepeat();
        return true;
    }
    // The last request is younger than the period: the first one waits for the rest of it.
    std::shared_ptr<libzarn::IJuggler> spJuggler = CXmppScheduler::GetJuggler();
    m_pTopScoresRequestCall = spJuggler ? spJuggler->DelayCall(
                                              [this](const CKtvVariant&) {
                                                  // The delayed call does not run under the
                                                  // subscriber's lock, so it takes the mutex itself
                                                  // before it reads or replaces the call pointer.
                                                  std::lock_guard<std::recursive_mutex> lockCall(m_mutexTopScores);
                                                  // Null means that the last subscriber left or
                                                  // everything was stopped before this call got the
                                                  // lock; going on would restart requests nobody
                                                  // wants.
                                                  if (!m_pTopScoresRequestCall)
                                                      return;
                                                  SendTopScoresRequest();
                                                  StartTopScoresRepeat();
                                              },
                                              PeriodMs(nPeriod - (nNow - nLast)), CKtvVariant())
                                        : nullptr;
    return true;
}

bool CKtvPokerTablesManager::UnsubscribeCashGamesTopScoresUpdate(const TKtvString<char>& strSubscriberId)
{
    // Declared before the lock, so it is destroyed after the lock is released: the stopped call's
    // reference is let go with the mutex free.
    std::shared_ptr<libzarn::IAnimateable> spStopped;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTopScores);
    auto it = std::find(m_vecTopScoresSubscribers.begin(), m_vecTopScoresSubscribers.end(), strSubscriberId);
    if (it == m_vecTopScoresSubscribers.end())
        return false;
    *it = std::move(m_vecTopScoresSubscribers.back());
    // The last entry has taken the removed one's place, so the order of subscribers is not kept.
    // The last request time stays too, which makes a quick new subscription wait out the rest of
    // the period.
    m_vecTopScoresSubscribers.pop_back();
    // Stopped under the same lock, so a subscription that comes next starts the requests again.
    if (m_vecTopScoresSubscribers.empty())
        spStopped = std::move(m_pTopScoresRequestCall);
    return true;
}

bool CKtvPokerTablesManager::GetCashGameTopScores(uint32_t nKey, std::vector<int64_t>& vecScores)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTopScores);
    // An unknown key leaves the caller's vector untouched; a known one overwrites it with a copy.
    auto it = m_mapCashGamesTopScores.find(nKey);
    if (it == m_mapCashGamesTopScores.end())
        return false;
    vecScores = it->second;
    return true;
}

void CKtvPokerTablesManager::StopTopScores()
{
    std::shared_ptr<libzarn::IAnimateable> spStopped;
    std::lock_guard<std::recursive_mutex> lock(m_mutexTopScores);
    spStopped = std::move(m_pTopScoresRequestCall);
    m_pTopScoresRequestCall.reset();
    // Back to "none sent yet", so the first subscription after a stop asks at once instead of
    // waiting for the old period.
    m_nLastTopScoresRequestTime = 0;
    m_vecTopScoresSubscribers.clear();
    m_mapCashGamesTopScores.clear();
}

void CKtvPokerTablesManager::StoreTempCashGameInitialBuyInValue(const TKtvString<char>& strInstance, int64_t nValue)
{
    // Held from the read to the write; otherwise two tables storing at the same time could each
    // write a map without the other's entry.
    std::lock_guard<std::recursive_mutex> lock(m_mutexTempBuyIns);
    std::shared_ptr<IKtvPokerAppDB> spDatabase;
    IKtvCommonDBUserSettingsTable* pSettings = UserSettings(spDatabase);
    if (!pSettings || strInstance.empty())
        return;
    CKtvVariant stored;
    // A setting of another kind (from the cache or the settings server) is replaced by a new map.
    if (!pSettings->GetValue(TEMP_BUY_INS_KEY, stored) || stored.GetType() != CKtvVariant::Type::MAP)
        stored = CKtvVariant(CKtvVariant::VariantMap{});
    CKtvVariant copy;
    copy.CopyFrom(stored);
    copy.AddToMap(strInstance.c_str(), CKtvVariant(static_cast<long long>(nValue)));
    WriteTempBuyIns(*pSettings, std::move(copy));
}

// Zero stands for no database, no map, no entry or a value that is not a number, so a stored 0
// cannot be told from a missing one.
int64_t CKtvPokerTablesManager::GetStoredTempCashGameInitialBuyInValueByInstance(const TKtvString<char>& strInstance)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTempBuyIns);
    std::shared_ptr<IKtvPokerAppDB> spDatabase;
    IKtvCommonDBUserSettingsTable* pSettings = UserSettings(spDatabase);
    CKtvVariant stored;
    if (!pSettings || !pSettings->GetValue(TEMP_BUY_INS_KEY, stored) || stored.GetType() != CKtvVariant::Type::MAP)
        return 0;
    auto it = stored.AsMap().find(strInstance);
    if (it == stored.AsMap().end() || !it->second)
        return 0;
    // The range test relies on the numeric kinds lying between BYTE and DOUBLE in the enum; a kind
    // added among them would be read as a number here.
    const CKtvVariant::Type eType = it->second->GetType();
    return eType >= CKtvVariant::Type::BYTE && eType <= CKtvVariant::Type::DOUBLE ? it->second->AsInt64() : 0;
}

// Keeps the entries for which the predicate returns true. The predicate runs with the buy-in mutex
// held.
template <typename Keep>
void CKtvPokerTablesManager::TrimStoredTempCashGameInitialBuyIns(const Keep& fnKeep)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTempBuyIns);
    std::shared_ptr<IKtvPokerAppDB> spDatabase;
    IKtvCommonDBUserSettingsTable* pSettings = UserSettings(spDatabase);
    CKtvVariant stored;
    if (!pSettings || !pSettings->GetValue(TEMP_BUY_INS_KEY, stored) || stored.GetType() != CKtvVariant::Type::MAP)
        return;
    CKtvVariant::VariantMap entries = stored.AsMap();
    const size_t nBefore = entries.size();
    std::erase_if(entries, [&](const auto& entry) { return !fnKeep(entry.first); });
    // Erasing can only shrink the map, so an equal size means that nothing went and the settings
    // are not written.
    if (entries.size() != nBefore)
        WriteTempBuyIns(*pSettings, CKtvVariant(std::move(entries)));
}

void CKtvPokerTablesManager::RemoveStoredTempCashGameInitialBuyIn(const TKtvString<char>& strInstance)
{
    // Keeps all names but this one; an instance without a stored buy-in therefore causes no write.
    TrimStoredTempCashGameInitialBuyIns([&](const TKtvString<char>& strStored) { return strStored != strInstance; });
}

void CKtvPokerTablesManager::RemoveExpiredInstancesFromStoredTempCashGameInitialBuyIns()
{
    // Taken before the buy-in mutex and held throughout, because the predicate reads the server's
    // list and the tables. Code that needs both locks must take them in this order to avoid a
    // deadlock. With A, B and C stored, A reported by the server and B open, just C is removed.
    std::lock_guard<std::recursive_mutex> lockTables(m_mutexTables);
    // The instances the server still reports, and those with a table open or loading, keep their buy-in.
    TrimStoredTempCashGameInitialBuyIns([&](const TKtvString<char>& strStored) {
        return std::find(m_vecServerTableInstances.begin(), m_vecServerTableInstances.end(), strStored) !=
                   m_vecServerTableInstances.end() ||
               IsTableExistsByInstance(strStored);
    });
}

} // namespace ktvpokerlib
