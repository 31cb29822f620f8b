/*
 * Feeds arbitrary input to one of two lobby sub-pages, together with real tables, fake services
 * and a clock that stands still between steps. Run installs the database and the service query,
 * Feed fills both and fixes the time, and the "multiplier" flag then chooses DriveMultiplier or
 * DriveLevelled. Both show the page, send it a bounded series of messages and watch the fake sound
 * manager for loops left playing. The database outlives the run but the services do not, so Run
 * withdraws the query before they are destroyed.
 */
#pragma once
// The levelled cash play sub-page and the multiplier play sub-page under input of any kind, for the games lists
// target. Levelled cash ("multiplier" false or absent): "games" and "pool" into the real cash-games table,
// "tickets" into the real cash-game tickets table, "stored" under the last-game key, "showData" over the page's
// ("stakesThemedData" keys and "objectsProperties" of any kind), "scores" (game id to amounts, at most 1,000 each),
// today's "event" ("start", "end" in seconds from now) with its "promoted" ids, then "ops" in sequence: {"id":
// 0 to 13 for 4105, 108714, 110303, 514 on a step or play, 275, 108713, 109033, 109040, 109104, 110197,
// 110211 and 514 on the Game Lab, "payload", "tick" (seconds the clock moves), "hide"}. Multiplier ("multiplier"
// true): "queues" into the real queues table and "ops" with ids for 109093, 110197, 110211, 110208, "payload" and
// "hide". Sound handles start at "firstHandle"
// (0 among them). Never a crash or undefined behaviour; the selected index is -1 or in range; the countdown's
// digits are only 0 to 9 or nothing; never two loops at once; every loop started is stopped once the page is hidden.

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/gamesSelector/pages/vortan20Games/CLobbyGameSelectorVortan20PlaySubPage.h"
#include "client/lobby/gamesSelector/pages/zentrixGames/CLobbyGamesSelectorZenTrixPlaySubPage.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/pages/CPageIndicator.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/settings/CKtvCommonDBUserSettingsTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/tests/support/CFakePokerSoundsManager.h"
#include "pokerlib/tests/support/CFakePromotions.h"
#include "pokerlib/tests/support/CFakeTablesManager.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

// Run changes the factory's database, its service query and the fixed time, which belong to the
// whole process, so runs must follow one another and not overlap.
class CVortan20FuzzRun {
public:
    // Runs one input (a map) with tables and services of its own in the library's factory, then gives the factory
    // back the database it had and no services.
    static void Run(const CKtvVariant& input)
    {
        namespace dbread = ktvpokerlib::dbread;
        static const std::shared_ptr<CDatabase> s_spDatabase = std::make_shared<CDatabase>();
        const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spPrevious = CKtvPokerLibApplicationFactory::GetAppDatabase();
        // Built anew for each input, so handles, scores and events of an earlier run are gone.
        CServices services;
        // The range takes in negative handles, zero and ordinary ones: an input of 5000 becomes
        // 1000, and one of -9 becomes -2.
        services.sounds.HandOutFeatureHandlesFrom(std::clamp<int64_t>(dbread::Int64(dbread::Find(input, "firstHandle")),
                                                                      -2, 1000));
        CKtvPokerLibApplicationFactory::SetAppDatabase(s_spDatabase);
        // The database and the query are both in place before Feed and before a page is created,
        // so lookups made during creation already reach them.
        services.Offer();
        Feed(*s_spDatabase, services, input);
        if (dbread::Bool(dbread::Find(input, "multiplier")))
            DriveMultiplier(input, services);
        else
            DriveLevelled(input, services);
        // The installed query holds a pointer to the local services object, so it has to be
        // removed before Run returns. The drive methods can return early, and this clean-up still
        // follows.
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
        CKtvPokerLibApplicationFactory::SetAppDatabase(spPrevious);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }

private:
    static constexpr CFuzzCheck Check{"fuzz_client_games_lists"};
    // Applies to games, pool, tickets, queues and promoted ids, each counted separately.
    static constexpr size_t MAX_ENTRIES = 64;
    static constexpr size_t MAX_SCORES = 1000;
    static constexpr size_t MAX_OPS = 24;
    // The point from which the event's start and end and the steps' ticks are counted. Being
    // fixed, it gives the same input the same times in each run.
    static constexpr int64_t NOW = 1798459200;
    // Indexed by an op's id modulo 14, so id 17 gives entry 3. Number 514 stands in four places
    // because Sender chooses a different object for each of them; a change in the order here must
    // be matched by the cases there.
    static constexpr int LEVELLED_MESSAGES[] = {4105, 108714, 110303, 514, 514, 514, 275,
                                                108713, 109033, 109040, 109104, 110197, 110211, 514};
    // Indexed by an op's id modulo 4. These messages are sent without a sender, so the position
    // has no second meaning.
    static constexpr int MULTIPLIER_MESSAGES[] = {109093, 110197, 110211, 110208};

    // Adds four real tables to the stub, held by value so that the pointers handed out stay good
    // as long as the database does.
    class CDatabase : public ktvpokertest::CStubAppDatabase {
    public:
        bool QueryAppDBTable(const char* pszIID, void** ppTable) override
        {
            using namespace ktvpokerlib;
            // Each match is cast to its interface before it becomes a void*, so the address
            // returned is the one the caller will read as that interface. An unknown id gives
            // false, with *ppTable left as it was.
            void* pTable = nullptr;
            if (std::strcmp(pszIID, IKtvPokerDBCashGamesTable::IID) == 0)
                pTable = static_cast<IKtvPokerDBCashGamesTable*>(&cashGames);
            else if (std::strcmp(pszIID, IKtvPokerDBCashGamesTicketsTable::IID) == 0)
                pTable = static_cast<IKtvPokerDBCashGamesTicketsTable*>(&tickets);
            else if (std::strcmp(pszIID, IKtvCommonDBUserSettingsTable::IID) == 0)
                pTable = static_cast<IKtvCommonDBUserSettingsTable*>(&settings);
            else if (std::strcmp(pszIID, IKtvPokerDBSNGQueuesTable::IID) == 0)
                pTable = static_cast<IKtvPokerDBSNGQueuesTable*>(&queues);
            if (!pTable)
                return false;
            *ppTable = pTable;
            return true;
        }
        ktvpokerlib::CKtvPokerDBCashGamesTable cashGames;
        ktvpokerlib::CKtvPokerDBCashGamesTicketsTable tickets;
        ktvpokerlib::CKtvCommonDBUserSettingsTable settings;
        ktvpokerlib::CKtvPokerDBSNGQueuesTable queues;
    };

    class CScoresManager : public ktvpokertest::CFakeTablesManager {
    public:
        // Returns false and leaves vecScores alone when the game has no entry. A game with an
        // empty list returns true and empties vecScores, so the page can meet both cases.
        bool GetCashGameTopScores(uint32_t uKey, std::vector<int64_t>& vecScores) override
        {
            auto it = mapScores.find(uKey);
            if (it == mapScores.end())
                return false;
            vecScores = it->second;
            return true;
        }
        std::map<uint32_t, std::vector<int64_t>> mapScores;
    };

    // The fakes for one run. The promotions helper points at the daily and bingo items beside it,
    // and the query points at the whole struct, so it must not be copied or moved once offered.
    struct CServices {
        void Offer()
        {
            promotions.pDaily = &daily;
            promotions.pBingo = &bingo;
            tables.m_nSpecificFits = 1;
            // Captures this, not a copy of the fakes, so what FeedServices writes later is seen by
            // pages that ask through the query.
            CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
                using namespace ktvpokerlib;
                void* pService = nullptr;
                if (std::strcmp(pszIID, IKtvPokerSoundsManager::IID) == 0)
                    pService = static_cast<IKtvPokerSoundsManager*>(&sounds);
                else if (std::strcmp(pszIID, IKtvPokerTablesManager::IID) == 0)
                    pService = static_cast<IKtvPokerTablesManager*>(&tables);
                else if (std::strcmp(pszIID, IPromotionsHelperService::IID) == 0)
                    pService = static_cast<IPromotionsHelperService*>(&promotions);
                if (!pService)
                    return false;
                *ppService = pService;
                return true;
            });
        }
        ktvpokertest::CFakePokerSoundsManager sounds;
        CScoresManager tables;
        ktvpokertest::CFakeDailySpecialsItem daily;
        ktvpokertest::CFakeBingoItem bingo;
        ktvpokertest::CFakePromotionsHelper promotions;
    };

    static CKtvVariant Parse(const std::string& strText)
    {
        CKtvVariant value;
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(value);
        return value;
    }

    // Copies at most 64 entries, so a list of 100 gives its first 64. It starts from an empty
    // vector, so the tables receive a vector even when there is nothing to copy; the entries
    // themselves can still be of any kind.
    static CKtvVariant Bounded(const CKtvVariant* pList)
    {
        namespace dbread = ktvpokerlib::dbread;
        CKtvVariant out(CKtvVariant::VariantVector{});
        for (size_t n = 0; n < dbread::VectorSize(pList) && n < MAX_ENTRIES; ++n) {
            const CKtvVariant* pEntry = dbread::At(*pList, n);
            out.AddToVector(pEntry ? CKtvVariant().CopyFrom(*pEntry) : CKtvVariant());
        }
        return out;
    }

    // Called once per run, before there is a page, so unlike a refresh it never changes the tables
    // under a visible one.
    static void Feed(CDatabase& db, CServices& services, const CKtvVariant& input)
    {
        namespace dbread = ktvpokerlib::dbread;
        // The clock is fixed before the tables are filled, so whatever reads the time during an
        // update already sees NOW.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        CKtvVariant games;
        games.AddToMap("cashgames", Bounded(dbread::Find(input, "games")));
        db.cashGames.Update(games);
        db.cashGames.UpdatePool(Bounded(dbread::Find(input, "pool")));
        CKtvVariant tickets;
        tickets.AddToMap("cgtickets", Bounded(dbread::Find(input, "tickets")));
        db.tickets.Update(tickets, false);
        // The key has to be the one ShowData names as "settingsStoreKey", or the page would look
        // for its last game elsewhere.
        if (const CKtvVariant* pStored = dbread::Find(input, "stored"))
            db.settings.SetValue("fuzzVortan20LastGame", CKtvVariant().CopyFrom(*pStored));
        // The database is shared between runs, so the queues of the previous input are dropped
        // before the new ones are pushed.
        db.queues.Reset();
        const CKtvVariant* pQueues = dbread::Find(input, "queues");
        for (size_t n = 0; n < dbread::VectorSize(pQueues) && n < MAX_ENTRIES; ++n) {
            const CKtvVariant* pQueue = dbread::At(*pQueues, n);
            db.queues.Update(pQueue ? *pQueue : CKtvVariant(), "rules");
        }
        FeedServices(services, input);
    }

    // Turns the parts of the input that are not table rows into the state of the fakes: scores,
    // today's event and promoted games.
    static void FeedServices(CServices& services, const CKtvVariant& input)
    {
        namespace dbread = ktvpokerlib::dbread;
        if (const CKtvVariant* pScores = dbread::Find(input, "scores"); dbread::IsMap(pScores)) {
            for (const auto& [strKey, spList] : pScores->AsMap()) {
                std::vector<int64_t> vecAmounts;
                // A null list leaves vecAmounts empty, and the game is still recorded, with no
                // scores.
                for (size_t n = 0; spList && n < dbread::VectorSize(spList.get()) && n < MAX_SCORES; ++n)
                    vecAmounts.push_back(dbread::Int64(dbread::At(*spList, n)));
                // Keys are text and are read as leading decimal digits: "12abc" gives game 12 and
                // "abc" gives 0. Keys that come to the same number overwrite one another.
                services.tables.mapScores[static_cast<uint32_t>(std::strtoul(strKey.c_str(), nullptr, 10))] = vecAmounts;
            }
        }
        if (const CKtvVariant* pEvent = dbread::Find(input, "event"); dbread::IsMap(pEvent)) {
            services.daily.spToday = std::make_shared<ktvpokertest::CFakeDailySpecialsItem::EventRecord>();
            // The offset is limited before it is added, so NOW + llStart cannot overflow 64 bits
            // whatever the input holds.
            const int64_t llStart = std::clamp<int64_t>(dbread::Int64(dbread::Find(*pEvent, "start")), -1000000000000LL, 1000000000000LL);
            const int64_t llEnd = std::clamp<int64_t>(dbread::Int64(dbread::Find(*pEvent, "end")), -1000000000000LL, 1000000000000LL);
            // A moment before zero becomes 0, because the cast to unsigned would turn a negative
            // one into a huge time. An offset of 60 gives 1798459260, while -1000000000000 gives
            // 0. Nothing puts start before end, so an event can end before it begins.
            services.daily.spToday->ullStart = static_cast<uint64_t>(std::max<int64_t>(0, NOW + llStart));
            services.daily.spToday->ullEnd = static_cast<uint64_t>(std::max<int64_t>(0, NOW + llEnd));
        }
        // Added whether or not the input has an event, so promoted games can exist without one.
        const CKtvVariant* pPromoted = dbread::Find(input, "promoted");
        for (size_t n = 0; n < dbread::VectorSize(pPromoted) && n < MAX_ENTRIES; ++n)
            services.daily.AddTodayGame(0, dbread::UInt(dbread::At(*pPromoted, n)));
    }

    // Serves both pages: "defFuzzV20" and "defFuzzZx" are the prefixes the two drive methods pass.
    // The object "fzvBadge" is the one that ShowData's default "objectsProperties" refers to, so
    // the two ids must agree.
    static constexpr const char* LEVELLED_DEFINITIONS = R"({
      "defFuzzV20Landscape": {"type": "group", "id": "fzv", "width": 640, "height": 400, "children": [
        {"type": "button", "id": "fzvButtonStakePrev"}, {"type": "button", "id": "fzvButtonStakeNext"},
        {"type": "group", "id": "fzvButtonExtendedAreaStakePrev", "touchable": true},
        {"type": "group", "id": "fzvButtonExtendedAreaStakeNext", "touchable": true},
        {"type": "text", "id": "fzvTextGameData"}, {"type": "text", "id": "fzvTextBuyInValue"},
        {"type": "text", "id": "fzvTextPlayersCount"},
        {"type": "pageindicator", "id": "fzvPageIndicator", "width": 100, "height": 10,
         "item_normal": {"type": "quad", "width": 8, "height": 8}, "item_selected": {"type": "quad", "width": 8,
         "height": 8}},
        {"type": "quad", "id": "fzvTicketIndicator"}, {"type": "quad", "id": "fzvBingoPromoIndicator"},
        {"type": "quad", "id": "fzvBadge"}, {"type": "button", "id": "fzvContainerGameLab"},
        {"type": "button", "id": "fzvButtonPlay"},
        {"type": "group", "id": "fzvContainerHighScores", "children": [{"type": "text", "id": "fzvTextHighScoreValue0"},
          {"type": "text", "id": "fzvTextHighScoreValue1"}, {"type": "text", "id": "fzvTextHighScoreValue2"}]},
        {"type": "group", "id": "fzvGameStartCountdownLayout", "children": [
          {"type": "digitaldigit", "id": "fzvGameStartCountdownDigit0"},
          {"type": "digitaldigit", "id": "fzvGameStartCountdownDigit1"},
          {"type": "digitaldigit", "id": "fzvGameStartCountdownDigit2"},
          {"type": "digitaldigit", "id": "fzvGameStartCountdownDigit3"},
          {"type": "digitaldigit", "id": "fzvGameStartCountdownDigit4"}]}]},
      "defFuzzZxLandscape": {"type": "group", "id": "fzz", "width": 640, "height": 400, "children": [
        {"type": "slider", "id": "fzzBuyInSlider", "width": 200, "height": 20},
        {"type": "text", "id": "fzzPrizePoolValueText"}, {"type": "text", "id": "fzzBuyInValueText"},
        {"type": "button", "id": "fzzButtonPlay"}]}})";

    // The stage keeps a pointer to the window, so the caller must declare the window first and
    // keep it until the stage is gone.
    static std::shared_ptr<libzarn::CStage> MakeStage(ktvtest::CRecordingWindow& window)
    {
        auto spStage = std::make_shared<libzarn::CStage>(&window);
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        // The creator is shared by the whole process, so the type is registered on the first run
        // and found there afterwards. It must be known before a page is built from definitions
        // that use "digitaldigit".
        if (!pCreator->IsObjectRegisteredByType("digitaldigit"))
            pCreator->Register("digitaldigit", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
        spStage->AddChild(pCreator->CreateDisplayObjectFromDefWithChildren(
                              Parse(R"({"type": "group", "width": 640, "height": 400, "id": "fuzzV20Host"})")),
                          true);
        return spStage;
    }

    // Shared by both drive methods. One loop playing is allowed, as is none; a second handle means
    // one was started before the other had stopped.
    static void CheckSounds(const CServices& services)
    {
        Check(services.sounds.PlayingHandles().size() <= 1, "never two loops at once");
    }

    // Runs after the first show and after each op, so a broken rule is caught at the step that
    // caused it, also while the page is hidden.
    static void CheckLevelled(const CLobbyGameSelectorVortan20PlaySubPage& page, const CServices& services)
    {
        const int32_t nIndex = page.GetSelectedIndex();
        // With no games nothing can be below the count, so -1 is then the one index accepted.
        Check(nIndex == -1 || (nIndex >= 0 && nIndex < page.GetGamesCount()), "the selected index is -1 or in range");
        Check(page.GetGamesCount() == static_cast<int32_t>(page.GetGames().size()), "the count is the list's");
        if (const auto* pSet = page.GetCurrentDisplaySet()) {
            for (const auto& spCell : pSet->vecCountdownDigits) {
                const char c = spCell->GetDigit();
                // The first value is the null character, an empty cell, and not the digit '0'.
                Check(c == 0 || (c >= '0' && c <= '9'), "countdown digits are 0 to 9");
            }
        }
        CheckSounds(services);
    }

    // Gives the object that goes with a position in LEVELLED_MESSAGES. The pointer still belongs
    // to the display set, so it is fetched again for each op and not kept.
    static libzarn::IDisplayObject* Sender(const CLobbyGameSelectorVortan20PlaySubPage& page, size_t nKind)
    {
        const auto* pSet = page.GetCurrentDisplaySet();
        // Without a display set the message is still sent, with a null sender.
        if (!pSet)
            return nullptr;
        switch (nKind) {
        case 0:
            return pSet->spPageIndicator.get();
        case 3:
            // Positions 3, 4 and 5 carry the same message number. They cover a step back by the
            // button, a step forward by its extended area, and Play.
            return pSet->spButtonStakePrev.get();
        case 4:
            return pSet->spButtonExtendedAreaStakeNext.get();
        case 5:
            return pSet->spButtonPlay.get();
        case 6:
            return pSet->spGameStartCountdownLayout.get();
        case 13:
            return pSet->spContainerGameLab.get();
        default:
            return nullptr;
        }
    }

    // Starts from defaults that give the page a store key and one themed stake, then puts the
    // input's keys over them. Replacing "stakesThemedData" swaps the whole value; it is not merged
    // with the default one.
    static CKtvVariant ShowData(const CKtvVariant& input)
    {
        namespace dbread = ktvpokerlib::dbread;
        CKtvVariant showData = Parse(R"({"playButtonMessage": 210256, "settingsStoreKey": "fuzzVortan20LastGame",
            "stakesThemedData": {"100": {"objectsProperties": [{"id": "fzvBadge", "visible": true}]}}})");
        if (const CKtvVariant* pShow = dbread::Find(input, "showData"); dbread::IsMap(pShow)) {
            for (const auto& [strKey, spValue] : pShow->AsMap())
                showData.AddToMap(strKey.c_str(), spValue ? CKtvVariant().CopyFrom(*spValue) : CKtvVariant());
        }
        return showData;
    }

    // Shows the page, then for each op may toggle it, moves the clock, sends one message and
    // checks. In that order the message is handled at the new time and in the new visibility.
    static void DriveLevelled(const CKtvVariant& input, CServices& services)
    {
        namespace dbread = ktvpokerlib::dbread;
        ktvtest::CRecordingWindow window(libzarn::TSize<int>(640, 400));
        std::shared_ptr<libzarn::CStage> spStage = MakeStage(window);
        CKtvVariant definitions = Parse(LEVELLED_DEFINITIONS);
        CKtvObject object(&definitions.AsMap());
        {
            // The page lives in a block of its own so that its destructor has run before the last
            // sound check, while the stage and the definitions it was created from are still
            // alive.
            CLobbyGameSelectorVortan20PlaySubPage page;
            page.SetCreationParams(Parse(R"({"pageContainerDefPrefix": "defFuzzV20"})"));
            if (!page.Create(spStage->GetDisplayObjectPtr("fuzzV20Host"), &object))
                return;
            page.SetShowParams(ShowData(input));
            page.Show(true);
            CheckLevelled(page, services);
            const CKtvVariant* pOps = dbread::Find(input, "ops");
            int64_t llNow = NOW;
            for (size_t n = 0; n < dbread::VectorSize(pOps) && n < MAX_OPS; ++n) {
                const CKtvVariant& op = *dbread::At(*pOps, n);
                // "hide" is a toggle: the first one hides the page and the next shows it again.
                // The message below is sent either way, so a hidden page receives messages as
                // well.
                if (dbread::Bool(dbread::Find(op, "hide")))
                    page.Show(!page.GetVisible());
                // Time can stand still but not run backwards. A tick adds at most 400000 seconds,
                // so 24 ops move the clock by no more than 9600000.
                llNow += std::clamp<int64_t>(dbread::Int64(dbread::Find(op, "tick")), 0, 400000);
                ktvpokerlib::CDateTimeUtil::SetFixedTime(llNow);
                const size_t nKind = static_cast<size_t>(dbread::UInt(dbread::Find(op, "id"))) % std::size(LEVELLED_MESSAGES);
                const CKtvVariant* pPayload = dbread::Find(op, "payload");
                page.OnMessage(Sender(page, nKind), LEVELLED_MESSAGES[nKind], pPayload ? *pPayload : CKtvVariant());
                CheckLevelled(page, services);
            }
            // Hides the page whatever state the toggles left it in, so the next check holds for
            // every sequence of ops.
            page.Show(false);
            Check(services.sounds.PlayingHandles().empty(), "every loop started is stopped once hidden");
        }
        // Looks again after the destructor, which must not have started or left a loop either.
        Check(services.sounds.PlayingHandles().empty(), "no loop outlives its page");
    }

    // Follows the same course as DriveLevelled, without a moving clock and with sounds as the one
    // thing checked. The show parameters are fixed, so the input reaches the page through the
    // tables, the services and the ops.
    static void DriveMultiplier(const CKtvVariant& input, CServices& services)
    {
        namespace dbread = ktvpokerlib::dbread;
        ktvtest::CRecordingWindow window(libzarn::TSize<int>(640, 400));
        std::shared_ptr<libzarn::CStage> spStage = MakeStage(window);
        CKtvVariant definitions = Parse(LEVELLED_DEFINITIONS);
        CKtvObject object(&definitions.AsMap());
        {
            // The inner block again ends the page's life before the last check.
            CLobbyGamesSelectorZenTrixPlaySubPage page;
            page.SetCreationParams(Parse(R"({"pageContainerDefPrefix": "defFuzzZx"})"));
            if (!page.Create(spStage->GetDisplayObjectPtr("fuzzV20Host"), &object))
                return;
            page.SetShowParams(Parse(R"({"gameTypeFilter": {"gameType": "HoldEm", "tags": []}})"));
            page.Show(true);
            const CKtvVariant* pOps = dbread::Find(input, "ops");
            for (size_t n = 0; n < dbread::VectorSize(pOps) && n < MAX_OPS; ++n) {
                const CKtvVariant& op = *dbread::At(*pOps, n);
                // Toggles the page before the message is sent, so the message may find it hidden
                // or just shown again.
                if (dbread::Bool(dbread::Find(op, "hide")))
                    page.Show(!page.GetVisible());
                const size_t nKind =
                    static_cast<size_t>(dbread::UInt(dbread::Find(op, "id"))) % std::size(MULTIPLIER_MESSAGES);
                const CKtvVariant* pPayload = dbread::Find(op, "payload");
                // The sender is null, so the page has to act on the message number and the payload
                // alone. A missing payload becomes an empty variant.
                page.OnMessage(nullptr, MULTIPLIER_MESSAGES[nKind], pPayload ? *pPayload : CKtvVariant());
                CheckSounds(services);
            }
            // The ops may have ended with the page visible or hidden; this call makes it hidden in
            // both cases before the sounds are checked.
            page.Show(false);
            Check(services.sounds.PlayingHandles().empty(), "every loop started is stopped once hidden");
        }
        Check(services.sounds.PlayingHandles().empty(), "no loop outlives its page");
    }
};
