/*
 * Answers the promotions service's table and deep-link lookups with objects whose replies a test
 * controls through plain public members. CPromotionsServiceDatabase owns the fake tables and hands
 * out pointers to them by interface id, leaving other ids to CConfigAppDatabase. Flags on the
 * database withdraw a table, while members of the tables change what they report, and both take
 * effect at the next query or call. Tests pass JSON text through the free functions to get the
 * variants that the service takes as configuration and messages. The pointers handed out are
 * borrowed, so the database has to outlive whoever asked for them.
 */
#pragma once
// The promotions service's world without a framework: a database with a token, the client configuration, a high
// hand table whose answers the test sets and an eligibility table that refuses listed games, a deep-link service
// that records its requests, and the configuration and server-message records tests hand the service.

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBHighHandPromoTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBPrizeDropPromoTable.h"
#include "pokerlib/db/tables/promotions/IKtvPokerPromoEligibilityTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/deeplink/IKtvDeeplinkService.h"
#include "pokerlib/tests/support/CConfigAppDatabase.h"
#include "pokerlib/tests/support/CFakeTokenData.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace ktvpokertest {

// The value of a JSON text as the server reader builds it.
inline CKtvVariant PromotionsJson(const std::string& strText)
{
    CKtvVariant value;
    // The parser gets a pointer into strText together with its length; the text stays alive for
    // the whole call, and the parser goes away before it does.
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

// A token whose jurisdiction, player id and password are its own "jurisdiction", "playerid" and "password".
class CPromotionsTokenData : public CFakeTokenData {
public:
    TKtvString<char> GetJurisdiction() override { return Text("jurisdiction"); }
    TKtvString<char> GetPlayerID() override { return Text("playerid"); }
    TKtvString<char> GetPassword() override { return Text("password"); }

private:
    TKtvString<char> Text(const char* pszKey)
    {
        // A missing key and a value of another type both give an empty string: with {"playerid":
        // 5} the player id is "" and not "5". Nothing is kept between calls, so each getter looks
        // its parameter up again.
        CKtvVariant value;
        return GetParameter(pszKey, value) && value.GetType() == CKtvVariant::Type::STRING ? value.AsString()
                                                                                          : TKtvString<char>();
    }
};

// Inactive until a test sets bActive. The numbers are atomics, so a test may change them while
// another thread reads them; strServerId is a plain string handed out by reference, so it has to
// be set before such reads begin.
class CFakeHighHandTable : public ktvpokerlib::IKtvPokerDBHighHandPromoTable {
public:
    bool IsActive() override { return bActive.load(); }
    int GetPromoPriority() override { return nPriority.load(); }
    const TKtvString<char>& GetPromoServerId() override { return strServerId; }
    int64_t GetProgressData() override { return nProgress.load(); }
    uint64_t GetPromotionExpireDate() override { return nExpire.load(); }
    // Reports no best hand and leaves the output arguments as the caller passed them; the Omaha
    // variant does the same.
    bool GetHoldemBestHand(bool, TKtvString<char>&, TKtvString<char>&, std::vector<TKtvString<char>>&) override
    {
        return false;
    }
    bool GetOmahaBestHand(bool, TKtvString<char>&, TKtvString<char>&, std::vector<TKtvString<char>>&) override
    {
        return false;
    }
    uint64_t GetActivePeriodStartTime() override { return 0; }
    // The period's end and the expiry date are the same value, and the start is fixed at 0:
    // setting nExpire to 500 gives a period from 0 to 500 that expires at 500.
    uint64_t GetActivePeriodEndTime() override { return nExpire.load(); }

    std::atomic<bool> bActive{false};
    std::atomic<int> nPriority{1000};
    std::atomic<int64_t> nProgress{-1};
    std::atomic<uint64_t> nExpire{0};
    TKtvString<char> strServerId = "besthand";
};

// Only the active state is meant to vary here; progress is -1 for each tier and game, and the tier
// record is a null pointer, so a reader has to cope with having no record.
class CFakePrizeDropTable : public ktvpokerlib::IKtvPokerDBPrizeDropPromoTable {
public:
    bool IsActive() override { return bActive.load(); }
    int GetPromoPriority() override { return 1000; }
    const TKtvString<char>& GetPromoServerId() override { return strServerId; }
    int64_t GetProgressData() override { return -1; }
    uint64_t GetPromotionExpireDate() override { return 0; }
    int64_t GetProgressDataForTier(int) override { return -1; }
    int64_t GetTotalProgressDataByGameId(uint64_t) override { return -1; }
    std::shared_ptr<const CKtvVariant> GetTierRecord(int) override { return {}; }

    std::atomic<bool> bActive{false};
    TKtvString<char> strServerId = "prizedrop";
};

// Eligible everywhere except for the listed games.
class CFakeEligibilityTable : public ktvpokerlib::IKtvPokerPromoEligibilityTable {
public:
    // Only the game id decides. With 42 in the set, game 42 is refused for each promotion and
    // table type while 43 is accepted; the jurisdiction and country queries below still answer
    // true.
    bool IsPromotionActive(const TKtvString<char>&, ktvpokerlib::ePokerTableTypes, uint64_t nGameId) override
    {
        return setIneligibleGames.count(nGameId) == 0;
    }
    bool IsPromotionActiveByJurisdiction(const TKtvString<char>&, const TKtvString<char>&) override { return true; }
    bool IsPromotionActiveByCountry(const TKtvString<char>&, const TKtvString<char>&) override { return true; }
    uint64_t GetPromotionStartTime(const TKtvString<char>&) override { return 0; }
    uint64_t GetPromotionFinishTime(const TKtvString<char>&) override { return 0; }
    const CKtvVariant* GetPromotionOriginalRecordPointer(const TKtvString<char>&) override { return nullptr; }
    // The same 1000 as the prize drop table and the high hand table's default, so priorities tie
    // until a test changes nPriority.
    int32_t GetPromoPriority(const TKtvString<char>&) override { return 1000; }
    int32_t GetPromoDynamicActivationStatus(const TKtvString<char>&) override { return 0; }
    bool IsMonetaryMarketsOnly(const TKtvString<char>&) override { return false; }
    bool IsNonMonetaryMarketsOnly(const TKtvString<char>&) override { return false; }
    bool Parse(const CKtvVariant&) override { return true; }
    void Reset() override {}
    bool GetAvailabilityByChannelId(const CKtvVariant&) override { return true; }
    std::shared_ptr<const CKtvVariant> GetPromotionOriginalRecord(const TKtvString<char>&) override { return {}; }

    std::set<uint64_t> setIneligibleGames;
};

class CPromotionsServiceDatabase : public CConfigAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // Each pointer is cast to its interface before it is stored as void*. The caller can only
        // cast the void* back to that interface, and without the first cast the address could be
        // wrong for a class with several bases.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTokenData::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerTokenData*>(&token);
            return true;
        }
        // With the flag off the query is not refused here but falls through to the base class at
        // the end, which then decides as for any id not handled above.
        if (bHasHighHand && std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBHighHandPromoTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBHighHandPromoTable*>(&highHand);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBPrizeDropPromoTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBPrizeDropPromoTable*>(&prizeDrop);
            return true;
        }
        if (bHasEligibility && std::strcmp(pszIID, ktvpokerlib::IKtvPokerPromoEligibilityTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerPromoEligibilityTable*>(&eligibility);
            return true;
        }
        // The pointer is already of the interface type and needs no cast. The database does not
        // own it, so the test keeps the table alive as long as it can be asked for.
        if (pTournaments && std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBTournamentsDataTable::IID) == 0) {
            *ppTable = pTournaments;
            return true;
        }
        return CConfigAppDatabase::QueryAppDBTable(pszIID, ppTable);
    }

    CPromotionsTokenData token;
    CFakeHighHandTable highHand;
    CFakePrizeDropTable prizeDrop;
    CFakeEligibilityTable eligibility;
    bool bHasHighHand = true;
    bool bHasEligibility = true;
    // The tournaments table a test offers, none without.
    ktvpokerlib::IKtvPokerDBTournamentsDataTable* pTournaments = nullptr;
};

// Keeps the names of the requested views in order and drops the data sent along. Listeners are
// ignored and no event is dispatched, so a request is recorded but never answered.
class CRecordingDeeplinkService : public ktvpokerlib::IKtvDeeplinkService {
public:
    void AddEventListener(const std::shared_ptr<libzarn::CEventListener>&) override {}
    void RemoveEventListener(const std::shared_ptr<libzarn::CEventListener>&) override {}
    void RemoveEventListeners(const TKtvString<char>&) override {}
    void DispatchEvent(libzarn::IEvent*) override {}
    void DispatchEventWith(const TKtvString<char>&, bool, void*) override {}
    bool HasEventListener(const TKtvString<char>&) override { return false; }
    int64_t RequestDeeplinkData(const TKtvString<char>& strView, const CKtvVariant&) override { return Record(strView); }
    int64_t RequestDeeplinkData(const TKtvString<char>& strView, CKtvVariant&&) override { return Record(strView); }
    std::vector<std::string> Views()
    {
        // The list is copied while the lock is held, so the caller can go through the result while
        // other threads go on recording.
        std::lock_guard lock(mutex);
        return vecViews;
    }

private:
    int64_t Record(const TKtvString<char>& strView)
    {
        std::lock_guard lock(mutex);
        vecViews.push_back(strView.c_str());
        // The request id is the new length of the list, 1 for the first request and 2 for the
        // second. It is read under the same lock as the insertion, so two threads cannot get the
        // same id.
        return static_cast<int64_t>(vecViews.size());
    }

    std::mutex mutex;
    std::vector<std::string> vecViews;
};

// The service configuration of a test: the "promotionsService" block of the JSON text.
inline CKtvVariant PromotionsConfig(const char* pszBlock)
{
    // The block is pasted in as text and has to be a complete JSON value: {"promotionProviders":
    // []} becomes {"promotionsService":{"promotionProviders": []}}.
    return PromotionsJson(std::string(R"({"promotionsService":)") + pszBlock + "}");
}

// A 108996 record of the server message {"tags", "payLoad"} given as JSON text.
inline CKtvVariant ServerMessage(const char* pszData)
{
    // There are two levels of pointers: "data" holds a shared pointer to the parsed message, and
    // the returned variant holds a shared pointer to the record around it. A reader has to follow
    // both to reach "tags" and "payLoad".
    CKtvVariant::VariantMap record;
    record["data"] = std::make_shared<CKtvVariant>(PromotionsJson(pszData));
    return CKtvVariant(std::make_shared<CKtvVariant>(CKtvVariant(std::move(record))));
}

} // namespace ktvpokertest
