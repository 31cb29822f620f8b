// Fuzzes the multiplier-21 item's progress queue and the launch promotion's table nudge. The input is one JSON
// object:
//   {"steps": [ {"push": "campaignUpdate" customData of any shape} | {"ready": table instance} |
//               {"done": update id} | {"advance": milliseconds} | {"close": table instance} |
//               {"change": a 108728 payload of any kind} | {"open": table instance} ],
//    "nudge": {"rules": "tableNudgesEligibility" of any shape, "filters": "gamesAvailabilityFilters",
//              "queues": [{"id", "buyIn", "tags"}], "kind": table type, "table": table id, "end": seconds from now,
//              "active": bool}}
// Checks: no abort or UB; at most one update is started and it is the first queued; started update ids strictly
// increase; once the steps end the queue drains within a bounded number of time-outs; a nudge answer is -1, 0 or
// a delay never above the phase's time left.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "framework/animation/CJuggler.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/CKtvPokerTokenData.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/promogames/CKtvPokerDBPromoGamesContainerTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerPromoEligibilityTable.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderTokensTiersPromoGames.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderZentrixPromo.h"
#include "pokerlib/services/promotions/providers/zentrix21/CPromotionProviderItemZentrix21.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/tests/services/promotions/providers/support/CFakeLaunchPromoTable.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CFakeUserSettingsTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
using Record = ktvpokerlib::IPromotionProviderItemZentrix21::SProgressUpdateRecord;
constexpr CFuzzCheck Check("fuzz_pokerlib_promo_games");
// Bounds both the steps RunQueue plays and the queue records RunNudge loads; entries past the 64th
// are ignored, so a long list still gets its first 64 run.
constexpr size_t kMaxSteps = 64;
constexpr size_t kMaxInput = 64 * 1024;
// The clock is frozen at this value for the whole run. The promotion times in RunQueue are written
// around it: visible from 1000 s before to 2000 s after, running from 500 s before to 1000 s
// after. Moving it means moving them too.
constexpr int64_t kNow = 1'800'000'000;

class CFuzzDatabase : public ktvpokertest::CStubAppDatabase {
public:
    // Matches the interface id by text and hands out a pointer to one of the members. The
    // static_cast to the exact interface matters because the caller gets a void* and reads it back
    // as that interface; a plain member address could point at the wrong base. For an unknown id
    // it answers false and leaves *ppTable untouched.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        using namespace ktvpokerlib;
        if (std::strcmp(pszIID, IKtvPokerTokenData::IID) == 0)
            *ppTable = static_cast<IKtvPokerTokenData*>(&token);
        else if (std::strcmp(pszIID, IKtvPokerPromoEligibilityTable::IID) == 0)
            *ppTable = static_cast<IKtvPokerPromoEligibilityTable*>(&eligibility);
        else if (std::strcmp(pszIID, IKtvPokerDBPromoGamesContainerTable::IID) == 0)
            *ppTable = static_cast<IKtvPokerDBPromoGamesContainerTable*>(&container);
        else if (std::strcmp(pszIID, IKtvPokerDBSNGQueuesTable::IID) == 0)
            *ppTable = static_cast<IKtvPokerDBSNGQueuesTable*>(&queues);
        else if (std::strcmp(pszIID, IKtvPokerDBZentrixLaunchPromoTable::IID) == 0)
            *ppTable = static_cast<IKtvPokerDBZentrixLaunchPromoTable*>(&launch);
        else if (std::strcmp(pszIID, IKtvCommonDBUserSettingsTable::IID) == 0)
            *ppTable = static_cast<IKtvCommonDBUserSettingsTable*>(&settings);
        else
            return false;
        return true;
    }

    // The database owns its tables by value, so the pointers handed out above are valid only while
    // the database lives.
    ktvpokerlib::CKtvPokerTokenData token{this};
    ktvpokerlib::CKtvPokerPromoEligibilityTable eligibility{"desktop"};
    ktvpokerlib::CKtvPokerDBPromoGamesContainerTable container{this};
    ktvpokerlib::CKtvPokerDBSNGQueuesTable queues;
    ktvpokertest::CFakeLaunchPromoTable launch;
    ktvpokertest::CFakeUserSettingsTable settings;
};

class COpenTables : public ktvpokertest::CFakeTablesManager {
public:
    // A name counts as open only while it is in setOpen, which the "open" and "close" steps edit.
    // All open names share the one fake module, so the name decides whether a table is found, not
    // which one.
    std::shared_ptr<ktvpokerlib::IKtvPokerTable> GetTable(const TKtvString<char>& strInstance) override
    {
        return setOpen.count(strInstance.c_str()) ? spTable : nullptr;
    }
    std::set<std::string> setOpen;
    std::shared_ptr<ktvpokertest::CFakeTableModule> spTable = std::make_shared<ktvpokertest::CFakeTableModule>("t");
};

CKtvVariant Json(const char* pszText) { return CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(pszText), std::strlen(pszText)); }

// Follows the queue: at most one started update, the first; started ids strictly increasing.
class CQueueWatch {
public:
    explicit CQueueWatch(ktvpokerlib::CPromotionProviderItemZentrix21& item) : m_item(item) {}
    // Walks the ids 1 to ullHighest, which relies on updates being numbered from 1 in the order
    // they were accepted. An id without a record is no longer queued and is skipped.
    void Look(uint64_t ullHighest)
    {
        int nStarted = 0;
        // Stays true until one queued id has been passed. With ids 2 and 3 queued, id 1 is skipped
        // without clearing it, 2 may be started, and a started 3 would fail the check.
        bool bFirst = true;
        for (uint64_t ullId = 1; ullId <= ullHighest; ++ullId) {
            Record record;
            if (!m_item.GetProgressUpdateRecord(ullId, record))
                continue;
            if (record.m_bStarted) {
                ++nStarted;
                Check(bFirst, "only the first queued update is started");
                // An update can stay started over several calls, so the order is checked only when
                // the id changes. After 2, seeing 2 again is ignored, 3 passes and 1 fails. The
                // initial 0 lies below the first id.
                if (ullId != m_ullLastStarted) {
                    Check(ullId > m_ullLastStarted, "started ids strictly increase");
                    m_ullLastStarted = ullId;
                }
            }
            bFirst = false;
        }
        Check(nStarted <= 1, "at most one update started");
    }

private:
    ktvpokerlib::CPromotionProviderItemZentrix21& m_item;
    uint64_t m_ullLastStarted = 0;
};

// Builds the message from the inside out, since each finished map is moved into its parent:
// {"data": {"tags": ["campaignUpdate"], "payLoad": {"zentrix21": {"customData": custom}}}}. Only
// custom comes from the input, so its odd shapes arrive inside a well-formed envelope.
void PushUpdate(ktvpokerlib::CPromotionProviderTokensTiersPromoGames& provider, const CKtvVariant& custom)
{
    CKtvVariant::VariantMap game;
    game["customData"] = std::make_shared<CKtvVariant>(custom);
    CKtvVariant::VariantMap payload;
    payload["zentrix21"] = std::make_shared<CKtvVariant>(CKtvVariant(std::move(game)));
    CKtvVariant::VariantMap data;
    data["tags"] = std::make_shared<CKtvVariant>(Json(R"(["campaignUpdate"])"));
    data["payLoad"] = std::make_shared<CKtvVariant>(CKtvVariant(std::move(payload)));
    CKtvVariant::VariantMap record;
    record["data"] = std::make_shared<CKtvVariant>(CKtvVariant(std::move(data)));
    provider.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED,
                       CKtvVariant(std::make_shared<CKtvVariant>(CKtvVariant(std::move(record)))));
}

void RunQueue(const CKtvVariant* pSteps, CFuzzDatabase& database, COpenTables& tables, libzarn::CJuggler& juggler)
{
    ktvpokerlib::CPromotionProviderTokensTiersPromoGames provider;
    // The definition has to list "zentrix21", because the item is looked up by that id below.
    Check(provider.InitializePromotionProvider(Json(R"({"id": "promogames", "items": [{"id": "zentrix21"}]})")),
          "the provider initialises");
    // The container is filled before the provider starts, so the promotion is already in the table
    // at that moment.
    database.container.Update(Json(R"({"zentrix21":{"tiers":[[1]],"visibleStartingTime":1799999000,
        "visibleEndingTime":1800002000,"startingTime":1799999500,"endingTime":1800001000}})"), "promoInfo");
    provider.StartPromotionProvider();
    // Null if the id is unknown or the item has another type; the check must come before the watch
    // takes a reference. The pointer is borrowed from the provider and is not used after
    // DestroyPromotionProvider.
    auto* pItem = dynamic_cast<ktvpokerlib::CPromotionProviderItemZentrix21*>(provider.GetPromotionProviderItemById("zentrix21"));
    Check(pItem != nullptr, "the multiplier-21 item exists");
    CQueueWatch watch(*pItem);
    // Counts accepted updates only. It serves as the highest id for the watch and sets the bound
    // of the draining loop, so counting a rejected push would weaken both.
    uint64_t ullPushed = 0;
    // IsVector is tested first, so AsVector is not reached when "steps" is missing or is no list.
    for (size_t i = 0; dbread::IsVector(pSteps) && i < pSteps->AsVector().size() && i < kMaxSteps; ++i) {
        const CKtvVariant* pStep = dbread::At(*pSteps, i);
        if (!dbread::IsMap(pStep))
            continue;
        // Only the first key found in this order is acted on: a step {"push": {}, "done": 1} is
        // just a push.
        if (const CKtvVariant* pPush = dbread::Find(*pStep, "push")) {
            const size_t nBefore = pItem->QueuedUpdatesCount();
            PushUpdate(provider, *pPush);
            // Acceptance is read from the queue's growth, because OnMessage's result says nothing
            // here; a payload that queues nothing adds 0.
            ullPushed += pItem->QueuedUpdatesCount() > nBefore ? 1 : 0;
        } else if (const CKtvVariant* pReady = dbread::Find(*pStep, "ready")) {
            pItem->ReportTableReadyForProgressUpdate(dbread::String(pReady));
        } else if (const CKtvVariant* pDone = dbread::Find(*pStep, "done")) {
            pItem->ReportProgressUpdateCompleted(dbread::UInt64(pDone));
        } else if (const CKtvVariant* pAdvance = dbread::Find(*pStep, "advance")) {
            // The remainder keeps one step below 20 s: 25000 advances the clock by 5000 ms.
            juggler.AdvanceTime(static_cast<long long>(dbread::UInt(pAdvance) % 20'000));
        } else if (const CKtvVariant* pClose = dbread::Find(*pStep, "close")) {
            // The name is removed before the message goes out, so a lookup made while handling it
            // no longer finds the table.
            tables.setOpen.erase(dbread::String(pClose).c_str());
            provider.OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTIONS_TABLE_MODULE_DESTROYED, *pClose);
        } else if (const CKtvVariant* pOpen = dbread::Find(*pStep, "open")) {
            // Opening only makes the name findable; no message is sent. Opening the same name
            // twice changes nothing, and one "close" removes it.
            tables.setOpen.insert(dbread::String(pOpen).c_str());
        } else if (const CKtvVariant* pChange = dbread::Find(*pStep, "change")) {
            // The payload goes straight to the provider while the container table keeps its data,
            // so the two may disagree.
            provider.OnMessage(nullptr, ktvpokerlib::IKtvPokerDBPromoGamesContainerTable::ZRM_KTVPOKERLIB_PROMO_GAMES_LIST_UPDATED,
                               *pChange);
        }
        watch.Look(ullPushed);
        // The answers are ignored; the calls run the getters on whatever state the step has left.
        pItem->GetRecentMultipers();
        pItem->GetDailyAttempts();
        pItem->IsActiveCollectingTokens();
    }
    // No display reports any more: every update ends by its start guard and completion time-out.
    for (size_t nPass = 0; nPass < 2 * ullPushed + 2 && pItem->QueuedUpdatesCount() > 0; ++nPass) {
        juggler.AdvanceTime(6'000);
        watch.Look(ullPushed);
    }
    Check(pItem->QueuedUpdatesCount() == 0, "the queue drains");
    provider.DestroyPromotionProvider();
}

// Loads the queues and the launch round into the tables first, then builds the provider's
// definition, and only then asks its one question, so the answer is worked out from complete data.
void RunNudge(const CKtvVariant& nudge, CFuzzDatabase& database)
{
    const CKtvVariant* pQueues = dbread::Find(nudge, "queues");
    for (size_t i = 0; dbread::IsVector(pQueues) && i < pQueues->AsVector().size() && i < kMaxSteps; ++i) {
        const CKtvVariant* pQueue = dbread::At(*pQueues, i);
        if (!dbread::IsMap(pQueue))
            continue;
        // The type is fixed while buy-in and tags come from the input, so the records vary in just
        // what the rules and filters can be set against. Tags are left out, not stored empty, when
        // the input has none.
        CKtvVariant::VariantMap rules;
        rules["type"] = std::make_shared<CKtvVariant>(TKtvString<char>("JPSNG"));
        rules["buyIn"] = std::make_shared<CKtvVariant>(dbread::Int64(dbread::Find(*pQueue, "buyIn")));
        if (const CKtvVariant* pTags = dbread::Find(*pQueue, "tags"))
            rules["tournamentTags"] = std::make_shared<CKtvVariant>(*pTags);
        CKtvVariant::VariantMap record;
        record["sngid"] = std::make_shared<CKtvVariant>(static_cast<int64_t>(dbread::UInt(dbread::Find(*pQueue, "id"))));
        record["rules"] = std::make_shared<CKtvVariant>(CKtvVariant(std::move(rules)));
        database.queues.Update(CKtvVariant(std::move(record)), "rules");
    }
    // The remainder keeps the sign, so the end lies within 99,999 s on either side of the frozen
    // clock. An "end" of -250000 becomes -50000 and gives 1,799,950,000, a phase already over. The
    // sum stays positive, so the cast to uint64_t below loses nothing.
    const int64_t llEnd = kNow + dbread::Int64(dbread::Find(nudge, "end")) % 100'000;
    database.launch.bTimeBased = true;
    // "active" counts as true when the input lacks it, so a short input still gets an active
    // round.
    database.launch.spNext = ktvpokertest::CFakeLaunchPromoTable::Round(
        dbread::Int(dbread::Find(nudge, "jackpot")), dbread::Bool(dbread::Find(nudge, "active"), true),
        static_cast<uint64_t>(llEnd));
    CKtvVariant::VariantMap definition;
    definition["id"] = std::make_shared<CKtvVariant>(TKtvString<char>("zentrixpromo"));
    definition["icon"] = std::make_shared<CKtvVariant>(TKtvString<char>("zp"));
    // The input's rules go under "timebased", in line with bTimeBased set above. Without rules the
    // eligibility map is still present, but empty.
    CKtvVariant::VariantMap nudges;
    if (const CKtvVariant* pRules = dbread::Find(nudge, "rules"))
        nudges["timebased"] = std::make_shared<CKtvVariant>(*pRules);
    definition["tableNudgesEligibility"] = std::make_shared<CKtvVariant>(CKtvVariant(std::move(nudges)));
    if (const CKtvVariant* pFilters = dbread::Find(nudge, "filters"))
        definition["gamesAvailabilityFilters"] = std::make_shared<CKtvVariant>(*pFilters);
    ktvpokerlib::CPromotionProviderZentrixPromo provider;
    // The id and icon are always given, so start-up is expected to succeed whatever shape the
    // rules and filters have.
    Check(provider.InitializePromotionProvider(CKtvVariant(std::move(definition))), "the launch provider initialises");
    provider.StartPromotionProvider();
    const int64_t llAnswer = provider.IsTableEligibleToShowNudge(dbread::Int(dbread::Find(nudge, "kind")),
                                                                 dbread::UInt64(dbread::Find(nudge, "table")));
    Check(llAnswer >= -1, "a nudge answer is -1, 0 or a delay");
    // With "end" at 300 the delay may be up to 300; with -5 the bound is 0, so only -1 and 0 pass.
    // The frozen clock makes the bound exact, as no time passes during the call.
    Check(llAnswer <= std::max<int64_t>(0, llEnd - kNow), "a delay is never above the phase's time left");
    provider.IsPromotionProviderItemActive(nullptr);
    provider.GetPromotionProviderItemProgressData();
    provider.StopPromotionProvider();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > kMaxInput)
        return 0;
    const CKtvVariant input = CFuzzJson::Parse(pData, nSize);
    // Both early returns come before any process-wide setting is changed, so they need no
    // clean-up.
    if (!dbread::IsMap(&input))
        return 0;
    ktvpokerlib::CDateTimeUtil::SetFixedTime(kNow);
    // A new database for each input keeps tables filled by one input from influencing the next.
    auto spDatabase = std::make_shared<CFuzzDatabase>();
    spDatabase->token.SetTokenData(Json(R"({"status":"ok","tokendata":{"jurisdiction":"SE","country":"SE"}})"));
    COpenTables tables;
    auto spJuggler = std::make_shared<libzarn::CJuggler>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    // The lambda holds tables by reference, so the Reset below has to run before this function
    // returns.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&tables](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerTablesManager::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&tables);
        return true;
    });
    // The scheduler gets the same juggler that RunQueue advances; with another one the time-outs
    // would not fire and the queue could not drain.
    ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(spJuggler);
    RunQueue(dbread::Find(input, "steps"), *spDatabase, tables, *spJuggler);
    // The nudge runs on the database the queue has already used, so the promotion loaded there is
    // still in the container.
    if (const CKtvVariant* pNudge = dbread::Find(input, "nudge"); dbread::IsMap(pNudge))
        RunNudge(*pNudge, *spDatabase);
    // libFuzzer calls this function again and again in one process, so the juggler, the factory
    // and the clock are put back while the locals they refer to are still alive.
    ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
    CKtvPokerLibApplicationFactory::Reset();
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    return 0;
}
