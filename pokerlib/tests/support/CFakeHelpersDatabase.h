/*
 * Code under test asks the database for a table by interface id and gets a pointer to one of its
 * member tables, already converted to that interface. Tests fill the same members directly, so
 * what they set is what the next read returns. Most update and reset calls are empty, which keeps
 * those values in place. The scoped class at the end puts a database in the application factory,
 * where the library looks for it, and must outlive the code that reads from it.
 */
#pragma once
// An application database with every table the shared helpers and the availability filter read, each held in
// plain members a test (or fuzz target) sets: token parameters and jurisdiction, configuration, user settings,
// balance, games exclusions, today's daily-specials event, cash games and tournaments. Not thread-safe: set up
// first, then read.

#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBDailySpecialsPromo.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/db/tables/settings/IKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/tests/support/CFakeTokenData.h"
#include "pokerlib/tests/support/CFakeUserSettingsTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"

namespace ktvpokertest {

// Adds a settable jurisdiction to the token data; the other token parameters come from the base
// class.
class CJurisdictionTokenData : public CFakeTokenData {
public:
    TKtvString<char> GetJurisdiction() override { return m_strJurisdiction; }
    TKtvString<char> m_strJurisdiction;
};

// Both getters look the key up in the same variant, so they agree on which keys exist.
class CFakeAppConfigTable : public ktvpokerlib::IKtvCommonDBAppConfigTable {
public:
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& value) override
    {
        CKtvVariant* pValue = nullptr;
        // On a missing key the caller's value is left as it was, so a default placed there
        // beforehand survives.
        if (!m_values.GetExistingValueRaw(strKey, pValue))
            return false;
        value = *pValue;
        return true;
    }
    // The pointer leads to the entry found in m_values. The caller does not own it and should not
    // keep it across a change of the configuration.
    bool GetValueRaw(const TKtvString<char>& strKey, CKtvVariant*& pValue) override
    {
        return m_values.GetExistingValueRaw(strKey, pValue);
    }
    // A single variant rather than a std::map, so a test can assign a whole configuration at once.
    CKtvVariant m_values;
};

// Only the currency and its rate can be set; the amounts are fixed, and Update and Reset change
// nothing.
class CFakeBalanceTable : public ktvpokerlib::IKtvPokerDBBalanceTable {
public:
    TKtvString<char> GetCurrency() override { return m_strCurrency; }
    int64_t GetEuros() override { return 0; }
    int64_t GetNative() override { return 0; }
    double GetCurrencyRate() override { return m_dRate; }
    int64_t GetOverdraftAmount() override { return -1; }
    int64_t GetBonusPoints() override { return 0; }
    void Reset() override {}
    void Update(const CKtvVariant&) override {}
    void UpdateBonusPoints(const CKtvVariant&) override {}
    void SetBroadcastBalanceUpdateMessageId(int) override {}
    void SetBroadcastBonusPointsUpdateMessageId(int) override {}
    TKtvString<char> m_strCurrency;
    // Zero until set, so a test of code that converts amounts has to give a rate first.
    double m_dRate = 0.0;
};

// Active unless the filter value is the text "excluded".
class CFakeGamesExclusionTable : public ktvpokerlib::IKtvPokerGamesExclusionByJurisdictionHelperTable {
public:
    bool IsGameActiveByFilterValue(const CKtvVariant& value) override
    {
        // The type is tested first, so AsString is called on text values only. The text "excluded"
        // gives false, while a number or any other text gives true.
        return !(value.GetType() == CKtvVariant::Type::STRING && value.AsString() == "excluded");
    }
};

class CFakeDailySpecialsTable : public ktvpokerlib::IKtvPokerDBDailySpecialsPromo {
public:
    bool GetTodayEventRecord(SKtvPokerDBDailySpecialsPromoEventRecord& record) override
    {
        // The flag decides, not the record: filling m_event without setting m_bHasEvent still
        // reports no event, and the caller's record stays untouched.
        if (m_bHasEvent)
            record = m_event;
        return m_bHasEvent;
    }
    bool GetTomorrowEventRecord(SKtvPokerDBDailySpecialsPromoEventRecord&) override { return false; }
    bool GetWeekEvents(int, std::vector<SKtvPokerDBDailySpecialsPromoEventRecord>&) override { return false; }
    void Reset() override {}
    void Update(const CKtvVariant&) override {}
    bool m_bHasEvent = false;
    SKtvPokerDBDailySpecialsPromoEventRecord m_event;
};

// Matches an empty text as any and requires every flag bit: the filters' tests choose their games by it.
class CFakeCashGamesTable : public ktvpokerlib::IKtvPokerDBCashGamesTable {
public:
    using Record = ktvpokerlib::__SCashGameDBTableRecord__;
    // Returns matching games in the order they were added and ignores the last argument. The flag
    // test needs all the requested bits: for nFlags 5 a game with flags 7 passes (7 & 5 is 5), one
    // with flags 4 fails (4 & 5 is 4), and nFlags 0 lets every game through.
    RecordList GetFilteredGamesList(const TKtvString<char>& strGame, const TKtvString<char>& strType,
                                    const TKtvString<char>& strVariant, uint32_t nFlags, bool) override
    {
        RecordList list;
        for (const Record& game : m_games) {
            if ((strGame.empty() || game.m_strGame == strGame) && (strType.empty() || game.m_strType == strType) &&
                (strVariant.empty() || game.m_strVariant == strVariant) && (game.m_uFlags & nFlags) == nFlags)
                list.push_back(game);
        }
        return list;
    }
    // This overload finds no games whatever m_games holds; a test that needs matches must go
    // through the overload with separate arguments.
    RecordList GetFilteredGamesList(const CKtvVariant&) override { return {}; }
    bool GetCashGameRecord(uint32_t nId, Record& record) override
    {
        // A linear search in which the first match wins. Add does not check for a repeated id, so
        // a second game with the same id is never found here, though the filtered list can return
        // both. Without a match the record is left alone.
        for (const Record& game : m_games) {
            if (game.m_uId == nId) {
                record = game;
                return true;
            }
        }
        return false;
    }
    bool IsCashGameExist(uint32_t nId) override
    {
        // The record is a throwaway: sharing the search keeps this answer in step with
        // GetCashGameRecord.
        Record record;
        return GetCashGameRecord(nId, record);
    }
    bool HasCashGamesRecords() override { return !m_games.empty(); }
    void GetFilteredGamesListByCashTicketData(const ktvpokerlib::CCashGameTicketDBTableRecord&, RecordList&) override {}
    // Unlike Update, this really empties the table, so games must be added again after code under
    // test resets it.
    void Reset() override { m_games.clear(); }
    void Update(const CKtvVariant&) override {}
    void UpdatePool(const CKtvVariant&) override {}
    void SetBroadcastGamesListUpdateMessageId(int) override {}
    void SetBroadcastPoolUpdateMessageId(int) override {}
    bool IsSupportedCashGame(const Record&) override { return true; }
    // Appends a game with just the fields that the lookup and the filter compare; a test needing
    // others must edit m_games itself.
    void Add(uint32_t nId, const char* pszGame, const char* pszType, const char* pszVariant, uint32_t nFlags)
    {
        Record game;
        game.m_uId = nId;
        game.m_strGame = pszGame;
        game.m_strType = pszType;
        game.m_strVariant = pszVariant;
        game.m_uFlags = nFlags;
        m_games.push_back(game);
    }
    RecordList m_games;
};

class CFakeTournamentsTable : public ktvpokerlib::IKtvPokerDBTournamentsDataTable {
public:
    bool GetTournamentData(uint64_t nId, CKtvVariant& dataOut) override
    {
        // Uses find rather than operator[], which would create an empty tournament for an unknown
        // id and make it appear to exist. dataOut is written only on success.
        const auto it = m_data.find(nId);
        if (it == m_data.end())
            return false;
        dataOut = it->second;
        return true;
    }
    // The helpers read tournaments by id only; the rest of the table does nothing here.
    int32_t GetMttValidList(const CKtvVariant&, std::vector<CKtvVariant>&) override { return 0; }
    void GetMttValidListWithSeparatedPinned(const CKtvVariant&, std::vector<CKtvVariant>&,
                                            std::vector<CKtvVariant>&) override {}
    int32_t GetValidMttsCount(const CKtvVariant&) override { return 0; }
    // Listeners are kept weakly, as the real table keeps them, with their tournament.
    void ListenTournamentUpdate(uint64_t nId, const std::shared_ptr<libzarn::CEventListener>& spListener) override
    {
        // Entries are neither merged nor removed: listening twice gives two, and expired ones
        // stay. The table does not notify anyone itself, so a test walks m_listeners, locks each
        // pointer and skips those that come back null.
        m_listeners.emplace_back(nId, spListener);
    }
    void SubscribeTournamentUpdateMessageBroadcast(uint64_t) override {}
    void UnsubscribeTournamentUpdateMessageBroadcast(uint64_t) override {}
    void Update(const CKtvVariant&, const TKtvString<char>&, double) override {}
    void SetHeroPlayerEyeMode(uint64_t, bool) override {}
    void SetHeroPlayerEyeModeAutomaticallyOnRegistrationToMtt(bool) override {}
    bool IsJPPKOTournament(uint64_t) override { return false; }
    bool GetNumberOfPlayersOnEachBountyLevelAsVector(uint64_t, std::vector<int32_t>&) override { return false; }
    // Clears the tournaments but keeps the listeners, so a test can still see who was listening.
    void Reset() override { m_data.clear(); }
    void HandleAddPlayer(const CKtvVariant&, const TKtvString<char>&) override {}
    void HandleRemovePlayer(const CKtvVariant&, const TKtvString<char>&) override {}
    void HandleGetRegistrations(const CKtvVariant&) override {}
    void HandleLeave(const CKtvVariant&, const TKtvString<char>&) override {}
    void HandleNotifyTour(const CKtvVariant&) override {}
    void UpdateMap(const CKtvVariant&, CKtvVariant&) override {}
    // Both eligibility checks accept every tournament, so neither country nor brand rules one out
    // in a test.
    bool IsTournamentEligibleByCountry(const CKtvVariant&) override { return true; }
    bool IsTournamentEligibleByBrand(const CKtvVariant&) override { return true; }
    int32_t GetValidMttsInt(const CKtvVariant&, std::vector<CKtvVariant>*) override { return 0; }
    std::map<uint64_t, CKtvVariant> m_data;
    std::vector<std::pair<uint64_t, std::weak_ptr<libzarn::CEventListener>>> m_listeners;
};

class CFakeHelpersDatabase : public CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        void* pTable = Find(pszIID);
        // The missing name is compared by its text, and an empty m_strMissing hides nothing.
        // Setting it to IKtvPokerDBBalanceTable::IID makes the balance query fail while the other
        // tables are still found. On failure ppTable is not written, so callers must go by the
        // return value.
        if (!pTable || (m_strMissing.size() && m_strMissing == pszIID))
            return false;
        *ppTable = pTable;
        return true;
    }

    // The tables are held by value, so the pointers handed out by QueryAppDBTable are valid only
    // as long as this database lives.
    CJurisdictionTokenData m_token;
    CFakeAppConfigTable m_config;
    CFakeUserSettingsTable m_settings;
    CFakeBalanceTable m_balance;
    CFakeGamesExclusionTable m_exclusions;
    CFakeDailySpecialsTable m_dailySpecials;
    CFakeCashGamesTable m_cashGames;
    CFakeTournamentsTable m_tournaments;
    // One interface id the database pretends not to know.
    std::string m_strMissing;

private:
    // Ids are compared by their characters, not by address. Each table is cast to its interface
    // before it becomes a void*, because the caller turns that pointer back into the interface,
    // and a void* made from the concrete class could point elsewhere if the interface is not its
    // first base. A new table needs both a member and a branch here.
    void* Find(const char* pszIID)
    {
        using namespace ktvpokerlib;
        if (std::strcmp(pszIID, IKtvPokerTokenData::IID) == 0)
            return static_cast<IKtvPokerTokenData*>(&m_token);
        if (std::strcmp(pszIID, IKtvCommonDBAppConfigTable::IID) == 0)
            return static_cast<IKtvCommonDBAppConfigTable*>(&m_config);
        if (std::strcmp(pszIID, IKtvCommonDBUserSettingsTable::IID) == 0)
            return static_cast<IKtvCommonDBUserSettingsTable*>(&m_settings);
        if (std::strcmp(pszIID, IKtvPokerDBBalanceTable::IID) == 0)
            return static_cast<IKtvPokerDBBalanceTable*>(&m_balance);
        if (std::strcmp(pszIID, IKtvPokerGamesExclusionByJurisdictionHelperTable::IID) == 0)
            return static_cast<IKtvPokerGamesExclusionByJurisdictionHelperTable*>(&m_exclusions);
        if (std::strcmp(pszIID, IKtvPokerDBDailySpecialsPromo::IID) == 0)
            return static_cast<IKtvPokerDBDailySpecialsPromo*>(&m_dailySpecials);
        if (std::strcmp(pszIID, IKtvPokerDBCashGamesTable::IID) == 0)
            return static_cast<IKtvPokerDBCashGamesTable*>(&m_cashGames);
        if (std::strcmp(pszIID, IKtvPokerDBTournamentsDataTable::IID) == 0)
            return static_cast<IKtvPokerDBTournamentsDataTable*>(&m_tournaments);
        // An id without a branch ends as a failed query, the same result as for a table named in
        // m_strMissing.
        return nullptr;
    }
};

// Registers a new helpers database with the factory for its lifetime.
class CScopedHelpersDatabase {
public:
    CScopedHelpersDatabase() : m_spDatabase(std::make_shared<CFakeHelpersDatabase>())
    {
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
    }
    // Resets the factory as a whole rather than putting back an earlier database, so these scopes
    // should not be nested.
    ~CScopedHelpersDatabase() { CKtvPokerLibApplicationFactory::Reset(); }
    CScopedHelpersDatabase(const CScopedHelpersDatabase&) = delete;
    CScopedHelpersDatabase& operator=(const CScopedHelpersDatabase&) = delete;

    // Gives access to the tables for setting them up; the pointer belongs to this scope and must
    // not be deleted or kept beyond it.
    CFakeHelpersDatabase* operator->() { return m_spDatabase.get(); }

private:
    // Ownership is shared with whoever else holds the pointer, so the database can outlive this
    // scope if code under test keeps a copy.
    std::shared_ptr<CFakeHelpersDatabase> m_spDatabase;
};

} // namespace ktvpokertest
