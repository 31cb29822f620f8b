// The tournament stats page, the multiplier game-type selector and the multiplier play page against bare
// baselines in the same run:
// - the stats page's refresh over a record of 10,000 player rows with the hero's three aliases (the leader first,
//   the hero last),
//   against one linear scan of the same rows comparing one alias (goal 3x);
// - a recycled selector row filled for its position, against SetTexture and two SetColor on the same row's
//   children (goal 2x);
// - the play page's handling of one queue update over 200 multiplier queues of which 20 are excluded, against
//   the queues table's id query over the same queues (goal 3x).

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/CKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/ui/buyin/CZentrixBuyInPopupGameTypeSelectorDataProvider.h"
#include "pokerlib/tests/ui/pages/support/CPlayPageDatabase.h"
#include "pokerlib/tests/ui/pages/support/PlayPageDefinition.h"
#include "pokerlib/tests/ui/pages/support/StatsPageParts.h"
#include "pokerlib/ui/pages/CKtvPokerPlayZenTrixViewPage.h"
#include "pokerlib/ui/pages/CKtvPokerStatsViewPage.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
using Page = ktvpokerlib::CKtvPokerStatsViewPage;
// Counts the ordinary players only. The hero's row is added on top, which is why the record below
// states a count of 10001.
constexpr int ROWS = 10000;

CKtvVariant Json(const std::string& text)
{
    ktvdefparser::CKtvDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    return value;
}

// Returns the process-wide creator, making it on first use. The digit cell type is registered
// under a check, because each benchmark run comes through here again with the same creator.
libzarn::CDisplayObjectsCreator* Creator()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    libzarn::CDisplayObjectsCreator* pCreator = pBoss->GetDisplayObjectsCreator();
    if (!pCreator->IsObjectRegisteredByType("digitaldigitcell"))
        pCreator->Register("digitaldigitcell", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
    return pCreator;
}

// Discards posted messages, so the recording base class does not pile them up over many
// iterations.
class CQuietWindow : public ktvtest::CRecordingWindow {
public:
    CQuietWindow() : CRecordingWindow(libzarn::TSize<int>(320, 240)) {}
    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>&, int, const CKtvVariant&) override {}
};

using ktvpokertest::CStatsDatabase;

// Sets up a shown stats page over one large tournament. The constructor goes from services to data
// to page, since the page depends on both, and the destructor undoes this in the opposite
// direction.
struct SStatsPage {
    std::shared_ptr<CStatsDatabase> spDatabase = std::make_shared<CStatsDatabase>();
    CQuietWindow window;
    std::shared_ptr<libzarn::CStage> spStage = std::make_shared<libzarn::CStage>(&window);
    // Made once the database is registered: the page takes it on construction.
    std::unique_ptr<Page> upPage;
    // A copy of the tournament record for the baseline, which keeps a pointer into it. The struct
    // therefore has to outlive the paired run.
    CKtvVariant record;

    SStatsPage()
    {
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(
            std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant()));
        // The profile lists zhero, zalt1 and zalt2 as the player's aliases. The tournament row
        // uses the last of them, so comparing with the first alias alone would not find the hero.
        spDatabase->m_profile.Update(
            Json(R"({"profile":[["zhero",501],[["zhero",501],["zalt1",502],["zalt2",503]],0,14,[[],[],[]],
                   [[],[],[],[]],[],[3,0]]})"),
            "getplayerprofile");
        std::string strPlayers;
        // Chips rise with the index while the place is index plus one: row 0 is
        // [1000,0,"player0",1,0] and row 9999 is [10999,0,"player9999",10000,0].
        for (int i = 0; i < ROWS; ++i)
            strPlayers += (i ? ",[" : "[") + std::to_string(1000 + i) + ",0,\"player" + std::to_string(i) + "\"," +
                          std::to_string(i + 1) + ",0]";
        // The table keeps the rows in alias order: the leader comes first, the hero (by an older alias) last.
        strPlayers += R"(,[5000,0,"zalt2",9,0])";
        spDatabase->m_tournaments.Update(
            Json(R"({"trid":7,"rules":{"players":[)" + strPlayers + R"(],"playersleft":900,"placesPaid":100,
                   "count":10001,"avgstack":4000,"bb":20000,"nextLevel":{"time":1,"bb":40000}}})"),
            "rules", 0.0);
        spDatabase->m_tournaments.GetTournamentData(7, record);
        std::string strRoot = R"({"type": "group", "id": "benchStats", "children": [)";
        const char* const apszTexts[] = {Page::CHILD_CURRENT_LEADER_ALIAS, Page::CHILD_CURRENT_LEADER_CHIPS,
                                         Page::CHILD_PLAYERS_LEFT_VALUE,   Page::CHILD_MONEY_OR_PRIZE_TEXT,
                                         Page::CHILD_MONEY_VALUE,          Page::CHILD_TOP_PERCENT_TEXT,
                                         Page::CHILD_TOP_PERCENT_VALUE,    Page::CHILD_AVERAGE_TEXT,
                                         Page::CHILD_AVERAGE_VALUE,        Page::CHILD_STACK_BB_TEXT,
                                         Page::CHILD_STACK_BB_VALUE};
        // Gives each text child the root's id "benchStats" plus the page's own suffix. The comma
        // test compares pointers, not text, to recognise the first entry of the array.
        for (const char* pszChild : apszTexts)
            strRoot += std::string(pszChild == apszTexts[0] ? "" : ",") + R"({"type": "text", "id": "benchStats)" +
                       pszChild + R"("})";
        CKtvVariant definitions;
        // This key is the prefix "benchPage" from the creation parameters below plus the
        // orientation, so the two strings have to change together.
        definitions.AddToMap("benchPageLandscape", Json(strRoot + "]}"));
        definitions.AddToMap(Page::DEF_CONFIGURATION, Json(R"({"updateStackInBBBeforeNextLevelTime": 60})"));
        // Built from a pointer to the map inside definitions, so definitions stays a named local
        // until the page has been created.
        CKtvObject object(&definitions.AsMap());
        auto spHolder = Creator()->CreateDisplayObjectFromDefWithChildren(Json(R"({"type": "group", "id": "holder"})"));
        spStage->AddChild(spHolder, true);
        upPage = std::make_unique<Page>();
        upPage->SetCreationParams(Json(R"({"pageContainerDefPrefix": "benchPage"})"));
        upPage->Create(spHolder, &object);
        // Selects the record stored above under trid 7, before the page is shown.
        upPage->SetTournamentId(7);
        upPage->Show(true);
    }
    // The page goes first, while the services it was built on are still registered. Left to member
    // destruction, it would go after the reset.
    ~SStatsPage()
    {
        upPage.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
};

// Calls the page's refresh directly, without a message or timer in between, so that only the
// refresh is set against the scan.
void BM_StatsPageRefresh(benchmark::State& state)
{
    SStatsPage stats;
    const CKtvVariant* pPlayers = dbread::Find(stats.record, "players");
    // Only the very last row carries this alias, so the baseline has to look at all 10,001 rows to
    // reach it.
    const TKtvString<char> strAlias = "zalt2";
    int64_t nFound = 0;
    ktvbench::RunPaired(
        state, [&] { stats.upPage->UpdateDynamicUI(); },
        [&] {
            // The loop has no early exit. It checks that the alias cell exists and is a string
            // before reading it as one, then stores the hero's 5000 chips in nFound, which
            // DoNotOptimize keeps alive so the scan is not removed.
            for (const auto& spRow : pPlayers->AsVector()) {
                const CKtvVariant* pAlias = dbread::At(*spRow, 2);
                if (pAlias && pAlias->GetType() == CKtvVariant::Type::STRING && pAlias->AsString() == strAlias)
                    nFound = dbread::Int64(dbread::At(*spRow, 0));
            }
            benchmark::DoNotOptimize(nFound);
        });
}
BENCHMARK(BM_StatsPageRefresh)->UseManualTime();

// Refills one row view for alternating positions of a two-item selector. The baseline sets the
// same children directly, using values written out by hand.
void BM_SelectorRecycledRow(benchmark::State& state)
{
    Creator();
    CKtvVariant definitions;
    // The child order here (divider, background, logo) is what the item patterns below refer to as
    // "0", "1" and "2", and what the baseline relies on when it fetches children 1 and 2.
    definitions.AddToMap("rowLandscape", Json(R"({"type": "group", "height": "33%", "children": [
        {"type": "image"}, {"type": "image"}, {"type": "image"}]})"));
    CKtvObject object(&definitions.AsMap());
    ktvpokerlib::CZentrixBuyInPopupGameTypeSelectorDataProvider selector;
    selector.Initialize(Json(R"({"itemObjDefPrefix": "row",
        "itemPatterns": {"landscape": {"itemDivider": "0", "background": "1", "imageLogo": "2"}},
        "items": [{"gameTags": ["a"], "textureLogo": "logoA"}, {"gameTags": ["b"], "textureLogo": "logoB"}]})"),
                        &object);
    selector.RebuildAvailableItemsList();
    // With item 1 selected and item 0 not, alternating the position makes the provider switch
    // between its selected and unselected look.
    selector.SetSelectedItem(1);
    // The first call passes no view and yields the row that the timed calls hand back for reuse.
    const auto spRow = selector.GetDisplayObject(0, nullptr);
    const auto spBackground = libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), "1");
    const auto spLogo = libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), "2");
    auto* pLogo = static_cast<libzarn::IImage*>(spLogo->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
    // XOR with 1 flips the value between 0 and 1, so it is always a valid index into the two
    // items.
    int nPosition = 0;
    ktvbench::RunPaired(
        state, [&] { benchmark::DoNotOptimize(selector.GetDisplayObject(nPosition ^= 1, spRow)); },
        [&] {
            // Position 1 is the selected item and takes logoB with the first colour of each pair,
            // position 0 takes logoA with the second. These choices have to match the items and
            // the selection made above.
            nPosition ^= 1;
            pLogo->SetTexture(std::string(nPosition ? "logoB" : "logoA"));
            spBackground->SetColor(nPosition ? 0xFF0000EEu : 0xFF111111u);
            spLogo->SetColor(nPosition ? 0xFFFFFFFFu : 0x80FFFFFFu);
        });
}
BENCHMARK(BM_SelectorRecycledRow)->UseManualTime();

// Each timed step tells the shown page that one queue changed. The baseline only asks the table
// for the matching ids, so the ratio shows what the page adds to that query.
void BM_PlayPageQueueUpdate(benchmark::State& state)
{
    using PlayPage = ktvpokerlib::CKtvPokerPlayZenTrixViewPage;
    auto spDatabase = std::make_shared<ktvpokertest::CPlayPageDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant()));
    // Buy-ins run through 40 values, each shared by five queues: id 1 costs 200, id 39 costs 4000,
    // id 40 costs 100 and id 41 costs 200 again.
    for (int nId = 1; nId <= 200; ++nId) {
        spDatabase->m_queues.Update(Json("{\"sngid\":" + std::to_string(nId) + R"(,"playing":3,"rules":{"buyIn":)" +
                                         std::to_string(100 * (nId % 40 + 1)) +
                                         R"(,"type":"JPSNG","game":"HoldEm","tournamentTags":["zx"]}})"),
                                    "rules");
        // Excludes ids 10, 20 and so on up to 200, which makes 20 of the 200 queues.
        if (nId % 10 == 0)
            spDatabase->m_exclusions.m_setExcluded.insert(static_cast<uint64_t>(nId));
    }
    CQuietWindow window;
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    auto spHolder = Creator()->CreateDisplayObjectFromDefWithChildren(Json(R"({"type": "group", "id": "holder"})"));
    spStage->AddChild(spHolder, true);
    CKtvVariant definitions = Json(ktvpokertest::PlayPageDefinitions());
    CKtvObject object(&definitions.AsMap());
    {
        // The inner block ends the page's life before the factory is reset below, so its
        // destructor still runs with the database registered.
        PlayPage page;
        page.SetCreationParams(Json(R"({"pageContainerDefPrefix": "ppPage"})"));
        page.Create(spHolder, &object);
        // The filter names the same game and tag that all 200 queues carry, so it rules none of
        // them out. It is set before the page is shown.
        page.SetShowParams(Json(R"({"settingsStoreKey": "benchBuyIn", "gameTypeFilter": {"gameType": "HoldEm",
            "tags": ["zx"]}})"));
        page.Show(true);
        // Built once outside the timed code. It holds the same tag as the page's filter, so the
        // baseline query covers the same queues.
        const CKtvVariant::VariantVector vecTags = {std::make_shared<CKtvVariant>("zx")};
        uint32_t nQueue = 0;
        ktvbench::RunPaired(
            state,
            [&] {
                // Cycles through the ids 1 to 200: 0 becomes 1, 199 becomes 200, and 200 wraps to
                // 1. Excluded queues get their turn as well.
                nQueue = nQueue % 200 + 1;
                page.OnMessage(nullptr, PlayPage::ZRM_KTVPOKERLIB_JPSNG_QUEUE_UPDATED, CKtvVariant(nQueue));
            },
            [&] { benchmark::DoNotOptimize(spDatabase->m_queues.GetIds("JPSNG", "HoldEm", 0, vecTags, false)); });
        // The page is hidden before it is destroyed at the end of the block.
        page.Show(false);
    }
    // Clears the registered services, so the next run starts without this run's database.
    CKtvPokerLibApplicationFactory::Reset();
}
BENCHMARK(BM_PlayPageQueueUpdate)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    // Each limit belongs to the benchmark of that name, so renaming a function means changing its
    // entry here too.
    return ktvbench::RunAndReport(argc, argv, {{"BM_StatsPageRefresh", 3.0}, {"BM_SelectorRecycledRow", 2.0}, {"BM_PlayPageQueueUpdate", 3.0}});
}
