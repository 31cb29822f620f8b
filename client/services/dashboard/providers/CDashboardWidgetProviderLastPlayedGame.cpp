// The last-played provider: the choice over the own list and the slaves, and the messages that re-run it.

#include "client/services/dashboard/providers/CDashboardWidgetProviderLastPlayedGame.h"

#include <cstring>
#include <utility>

#include "client/services/dashboard/DashboardMessageIds.h"
#include "client/services/dashboard/providers/DashboardValueReaders.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// A slave element: a key (cash game ids) or [key, whether queue ids]; false for anything else or an empty key.
bool ReadSlave(const CKtvVariant* pElement, TKtvString<char>& strKey, bool& bQueue)
{
    bQueue = false;
    if (!pElement)
        return false;
    if (pElement->GetType() == CKtvVariant::Type::STRING) {
        strKey = pElement->AsString();
    } else if (dbread::IsVector(pElement) && !pElement->AsVector().empty()) {
        // The array form is ["someKey", true] for queue ids; a plain string, or a second element
        // that gives no flag, stands for cash game ids.
        const CKtvVariant* pKey = dbread::At(*pElement, 0);
        if (!pKey || pKey->GetType() != CKtvVariant::Type::STRING)
            return false;
        strKey = pKey->AsString();
        bQueue = dbread::Bool(dbread::At(*pElement, 1), false);
    } else {
        return false;
    }
    return !strKey.empty();
}

// A field of a list entry (a map), looked up with a key made once.
const CKtvVariant* FieldOf(const CKtvVariant& entry, const TKtvString<char>& strKey)
{
    // The entry must be a map; both callers test that with IsMap first. An absent field gives
    // null, which the value readers receive as it is.
    const CKtvVariant::VariantMap& fields = entry.AsMap();
    const auto it = fields.find(strKey);
    return it == fields.end() ? nullptr : it->second.get();
}

// Built on the first call and then shared, so that walking long lists does not make a new string
// for each entry.
const TKtvString<char>& GameIdKey()
{
    static const TKtvString<char> s_strKey("gameId");
    return s_strKey;
}

const TKtvString<char>& TimeKey()
{
    static const TKtvString<char> s_strKey("time");
    return s_strKey;
}

} // namespace

CDashboardWidgetProviderLastPlayedGame::CDashboardWidgetProviderLastPlayedGame()
{
    // Without the database both table pointers stay null, GameExists is false for every id, and no
    // game is ever chosen. The pointers are kept for the provider's life, so the tables must
    // outlive it.
    const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase();
    if (!spDb)
        return;
    m_pCashGames = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBCashGamesTable>(*spDb);
    m_pQueues = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBSNGQueuesTable>(*spDb);
}

bool CDashboardWidgetProviderLastPlayedGame::QueryInterface(const char* pszIID, void** ppOut)
{
    if (pszIID && ppOut && std::strcmp(pszIID, IDashboardWidgetProviderLastPlayedGame::IID) == 0) {
        *ppOut = static_cast<IDashboardWidgetProviderLastPlayedGame*>(this);
        return true;
    }
    return CDashboardWidgetProviderBase::QueryInterface(pszIID, ppOut);
}

bool CDashboardWidgetProviderLastPlayedGame::OnInitializatingProvider(const CKtvVariant& entry)
{
    const CKtvVariant* pKey = dbread::Find(entry, "settingsKey");
    // The own list's key is the one required setting: without it there is nothing to choose from
    // and the initialization is refused.
    if (!pKey || pKey->GetType() != CKtvVariant::Type::STRING || pKey->AsString().empty())
        return false;
    m_strSettingsKey = pKey->AsString();
    m_bQueueMode = dbread::Bool(dbread::Find(entry, "sngQueue"), false);
    // Emptied before filling, so that initializing again does not add the slaves twice.
    m_vecSlaves.clear();
    const CKtvVariant* pSlaves = dbread::Find(entry, "settingsKeySlaves");
    if (!dbread::IsVector(pSlaves))
        return true;
    for (const auto& spSlave : pSlaves->AsVector()) {
        SSlave slave;
        // A malformed slave is left out without refusing the whole entry.
        if (ReadSlave(spSlave.get(), slave.strKey, slave.bQueue))
            m_vecSlaves.push_back(std::move(slave));
    }
    return true;
}

bool CDashboardWidgetProviderLastPlayedGame::OnStartingProvider()
{
    // The order matters: the table is taken first so that the choice uses it, and the game is
    // chosen before readiness is reported, so that a listener asking at once gets the id. The
    // start succeeds without a game too, because a later message may bring one.
    m_spSettings = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableUserSettings();
    UpdateData();
    ReportWidgetProviderReadiness();
    return true;
}

void CDashboardWidgetProviderLastPlayedGame::OnStoppingProvider()
{
    // Back to 0, so that after the next start any game found differs from the stored value and is
    // reported as a change.
    m_uChosenGame = 0;
    m_spSettings.reset();
}

bool CDashboardWidgetProviderLastPlayedGame::IsActive()
{
    // A started provider without a game counts as inactive. OnMessage therefore tests the started
    // flag instead, or such a provider could never find a game again.
    return m_uChosenGame != 0 && CDashboardWidgetProviderBase::IsActive();
}

bool CDashboardWidgetProviderLastPlayedGame::GameExists(uint32_t uId, bool bQueue) const
{
    // Id 0 stands for no game throughout this class, so it must never pass as an existing one.
    if (uId == 0)
        return false;
    if (bQueue)
        return m_pQueues && m_pQueues->IsQueueByIdExist(uId);
    return m_pCashGames && m_pCashGames->IsCashGameExist(uId);
}

bool CDashboardWidgetProviderLastPlayedGame::ChooseFromOwnList(ktvpokerlib::IKtvCommonDBUserSettingsTable& settings,
                                                               uint32_t& uGame, uint64_t& ullTime) const
{
    // A copy taken under the settings' lock: a table records its game from its own thread, and a value set again
    // frees the one stored before (the entries are shared, never changed in place).
    CKtvVariant list;
    if (!settings.GetValue(m_strSettingsKey, list) || !dbread::IsVector(&list))
        return false;
    // The first entry whose game still exists wins; times are not compared, so the list must have
    // its newest game in front. With 7, 12 and 30 in the list and 7 removed, the choice is 12.
    for (const auto& spEntry : list.AsVector()) {
        if (!spEntry || !dbread::IsMap(spEntry.get()))
            continue;
        const uint32_t uId = dashboard::GameIdOf(FieldOf(*spEntry, GameIdKey()));
        if (!GameExists(uId, m_bQueueMode))
            continue;
        // The outputs are written only on success; the caller's zeros stay otherwise.
        uGame = uId;
        ullTime = dashboard::UnsignedOf(FieldOf(*spEntry, TimeKey()));
        return true;
    }
    return false;
}

bool CDashboardWidgetProviderLastPlayedGame::AnySlavePlayedLater(ktvpokerlib::IKtvCommonDBUserSettingsTable& settings,
                                                                 uint64_t ullTime) const
{
    for (const SSlave& slave : m_vecSlaves) {
        CKtvVariant list;
        if (!settings.GetValue(slave.strKey, list) || !dbread::IsVector(&list))
            continue;
        // Unlike the own list, a slave list is walked until a match is found, so its order does
        // not matter.
        for (const auto& spEntry : list.AsVector()) {
            if (!spEntry || !dbread::IsMap(spEntry.get()))
                continue;
            const uint32_t uId = dashboard::GameIdOf(FieldOf(*spEntry, GameIdKey()));
            // Existence is tested with the slave's own kind, which may differ from this
            // provider's. The comparison is strict: against an own time of 1000, a slave game at
            // 1000 does not compete and one at 1001 does.
            if (GameExists(uId, slave.bQueue) && dashboard::UnsignedOf(FieldOf(*spEntry, TimeKey())) > ullTime)
                return true;
        }
    }
    return false;
}

void CDashboardWidgetProviderLastPlayedGame::UpdateData()
{
    // The local pointer keeps the table alive for the whole run. The lookup serves a call made
    // while no table is held, such as before the start.
    const std::shared_ptr<ktvpokerlib::IKtvCommonDBUserSettingsTable> spSettings =
        m_spSettings ? m_spSettings : ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableUserSettings();
    if (!spSettings)
        return;
    uint32_t uGame = 0;
    uint64_t ullTime = 0;
    // The slaves are asked only after the own list has supplied a time to compare with. A later
    // slave game is not taken over: the choice becomes 0 and this widget gives way.
    if (!ChooseFromOwnList(*spSettings, uGame, ullTime) || AnySlavePlayedLater(*spSettings, ullTime))
        uGame = 0;
    // Stores the new id and fetches the old one in a single step, so the new value is readable
    // before the report goes out. From 12 to 12 nothing is sent; from 12 to 0 a report is.
    if (m_uChosenGame.exchange(uGame) != uGame)
        ReportWidgetProviderDataUpdate();
}

bool CDashboardWidgetProviderLastPlayedGame::NamesWatchedKey(const CKtvVariant& changes) const
{
    if (!dbread::IsMap(&changes))
        return false;
    if (changes.KeyExists(m_strSettingsKey))
        return true;
    for (const SSlave& slave : m_vecSlaves) {
        if (changes.KeyExists(slave.strKey))
            return true;
    }
    return false;
}

int CDashboardWidgetProviderLastPlayedGame::OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant& payload)
{
    if (!m_bActive)
        return -1;
    switch (nId) {
    case dashboard::ZRM_KTVPOKERLIB_CASH_GAMES_LIST_UPDATED:
    case dashboard::ZRM_KTVPOKERLIB_GAME_RULES_UPDATED:
    case dashboard::ZRM_KTVPOKERLIB_GAME_REMOVED:
    case dashboard::ZRM_KTVPOKERLIB_SNG_QUEUES_BATCH_UPDATED:
    case dashboard::ZRM_KTVPOKERLIB_JPSNG_QUEUES_BATCH_UPDATED:
        // A game that appears or disappears can change the choice although the played lists stay
        // the same, so the choice runs again without reading the payload.
        UpdateData();
        break;
    case dashboard::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
        // This message can name settings of no interest here; the filter spares reading the lists
        // for those.
        if (NamesWatchedKey(payload))
            UpdateData();
        break;
    default:
        break;
    }
    return -1;
}
