// Fuzzes the server and configuration data the multiplier views and the tournament stats page read. The first
// byte chooses the input (its value modulo 8; 4 to 7 are the popup's); the rest is JSON:
//   0  the stats page: {"record": a tournament record as "trnupdate" brings it, "aliases": [current, others...],
//      "expired": [[alias, number, valid until]...], "lead": switch seconds, "now": the clock}; the page opens,
//      refreshes on a hero update and fires its switch timer
//   1  the game-type selector: {"config": "gameTypePagerConfiguration", "tags": a queue's game tags}; every row is
//      built, fresh and recycled, in both orientations, and selected by the tags
//   2  the play page's queue set: {"queues": [queue payloads as "sngupdate" brings them], "aux": [[queue id,
//      leaderboard rows, promo tags]...], "tickets": a "gettourtickets" answer, "stored": the stored buy-in,
//      "show": show parameters, "moves": slider positions, "updates": queue ids of queue updates}; the page opens,
//      takes the moves and the updates
//   3  the play page's daily specials: {"event": [id, start, end, table type, games, tags], "promo": [max rounds,
//      played, active], "now": the clock, "queues": as 2, "show": show parameters}; the page opens in daily-specials
//      mode and its countdown ticks
//   4  the buy-in popup: {"queues", "tickets": as 2, "tables": the stored table count, "config": the popup's
//      configuration, "open": a queue id, "layout": 0 table or 1 lobby, "steps": ["next", "prev", "play", "close",
//      "cash", "tickets", a table-count button's index, {"type": a selector row}, {"broadcast": a message id}]};
//      the popup opens and takes the steps
// Checks: no abort; the stats page's switch timer is off or between 16 ms and 24 h, the players-left and top
// percent values are digits; the selected row is one of the rows or none, and its tags are the row's; the play
// page's selected queue is a listed one or none, its digit cells show only '0'-'9', '-' or blank, and its
// countdown timer is off or ticks every second; the popup's Play is usable only for a queue the table holds.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/CKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/tests/support/CFakePromotions.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/tests/ui/buyin/support/ZentrixBuyInDefinition.h"
#include "pokerlib/ui/buyin/CZentrixBuyInPopup.h"
#include "pokerlib/ui/buyin/CZentrixBuyInPopupGameTypeSelectorDataProvider.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/tests/ui/pages/support/CPlayPageDatabase.h"
#include "pokerlib/tests/ui/pages/support/PlayPageDefinition.h"
#include "pokerlib/tests/ui/pages/support/StatsPageParts.h"
#include "pokerlib/ui/pages/CKtvPokerPlayZenTrixViewPage.h"
#include "pokerlib/ui/pages/CKtvPokerStatsViewPage.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
using Page = ktvpokerlib::CKtvPokerStatsViewPage;
using Selector = ktvpokerlib::CZentrixBuyInPopupGameTypeSelectorDataProvider;

// Serves the stats page, the selector, the play page and the popup alike; the message tells which
// rule was broken.
const CFuzzCheck Check("ui multiplier");

// Parses a definition given as text, either a literal or one assembled at run time as in
// RunStatsPage.
CKtvVariant Json(const std::string& strText)
{
    return CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(strText.data()), strText.size());
}

// Stands in for a missing key with the shared empty variant, so readers and definitions always get
// something to look at. The result refers into the input.
const CKtvVariant& Part(const CKtvVariant& input, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(input, pszKey);
    return pValue ? *pValue : CKtvVariant::ms_varEmpty;
}

using ktvpokertest::CStatsDatabase;

// A "getplayerprofile" answer: the first alias is the current one, all of them the identities.
CKtvVariant Profile(const CKtvVariant& aliases, const CKtvVariant& expired)
{
    CKtvVariant identities(CKtvVariant::VariantVector{});
    // Builds one [alias, 501] pair for each alias. An entry that is no text still gets a pair,
    // with whatever dbread::String makes of it.
    for (size_t i = 0; i < dbread::VectorSize(&aliases); ++i) {
        CKtvVariant identity(CKtvVariant::VariantVector{});
        identity.AsVector().push_back(std::make_shared<CKtvVariant>(dbread::String(dbread::At(aliases, i))));
        identity.AsVector().push_back(std::make_shared<CKtvVariant>(501));
        identities.AsVector().push_back(std::make_shared<CKtvVariant>(identity));
    }
    // The answer is read by position, so the literal provides the slots that are filled below: 0
    // for the current identity, 1 for the list of identities and 6 for the expired aliases. Adding
    // or removing an element shifts them.
    CKtvVariant profile = Json(R"([["", 501], [], 0, 14, [[], [], []], [[], [], [], []], [], [3, 0]])");
    // With no aliases, slot 0 keeps the literal's pair while slot 1 becomes an empty list. With
    // ["a", "b"], slot 0 is the pair of "a" and slot 1 holds both pairs.
    if (!identities.AsVector().empty())
        *profile.AsVector()[0] = *identities.AsVector()[0];
    *profile.AsVector()[1] = identities;
    // Anything but a list leaves the literal's empty one. The entries inside the list are not
    // looked at, so malformed ones reach the profile table.
    if (dbread::IsVector(&expired))
        *profile.AsVector()[6] = expired;
    CKtvVariant payload;
    payload.AddToMap("profile", profile);
    return payload;
}

// An empty text does not count as digits. "120" passes; "1,200", "-3" and "5%" do not.
bool IsDigits(const std::string& str)
{
    return !str.empty() && str.find_first_not_of("0123456789") == std::string::npos;
}

// Gives the text a player would see. A child that is missing, hidden or no text field gives an
// empty text, which callers have to treat as nothing shown.
std::string ShownText(libzarn::CStage& stage, const char* pszChild)
{
    libzarn::IDisplayObject* pChild = stage.GetDisplayObject(std::string("fuzzStats") + pszChild);
    auto* pField = pChild && pChild->GetVisible() ? static_cast<libzarn::ITextField*>(pChild->QueryInterface(
                                                        libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                                                  : nullptr;
    return pField ? std::string(pField->GetText().c_str()) : std::string();
}

// Compares what is on the stage with the rules, without asking the page, so it can run after any
// message.
void CheckStatsPage(libzarn::CStage& stage)
{
    libzarn::IDisplayObject* pValue = stage.GetDisplayObject(std::string("fuzzStats") + Page::CHILD_STACK_BB_VALUE);
    const long long llTimer = pValue ? pValue->GetTimerSetValue() : 0;
    // 0 stands for a timer that is off. A running one must respect the page's limits however odd
    // the "lead", the clock or the record's times are, because all three come from the input.
    Check(llTimer == 0 || (llTimer >= Page::SWITCH_TIMER_MIN_MS && llTimer <= Page::SWITCH_TIMER_MAX_MS),
          "a switch timer outside its range");
    for (const char* pszChild : {Page::CHILD_PLAYERS_LEFT_VALUE, Page::CHILD_TOP_PERCENT_VALUE,
                                 Page::CHILD_MONEY_VALUE}) {
        const std::string strText = ShownText(stage, pszChild);
        // Empty is accepted, since a value may be hidden when the record does not provide it.
        Check(strText.empty() || IsDigits(strText), "a count that is not digits");
    }
}

// Sets up the database, the formatter and the clock before the page exists, then follows one page
// from opening through an update and two timer messages to closing. The factory and the clock are
// shared by the whole process, hence the reset at the end.
void RunStatsPage(libzarn::CStage& stage, const CKtvVariant& input)
{
    auto spDatabase = std::make_shared<CStatsDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant()));
    // A fixed time makes a run repeatable, since the page's time arithmetic then depends on the
    // input alone. The second argument serves when "now" gives no number.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(dbread::Int64(dbread::Find(input, "now"), 1'800'000'000));
    spDatabase->m_profile.Update(Profile(Part(input, "aliases"), Part(input, "expired")), "getplayerprofile");
    CKtvVariant record;
    // The same 7 is given to SetTournamentId and sent with the hero update below. With different
    // numbers the page would look for a record that is not there.
    record.AddToMap("trid", 7);
    record.AddToMap("rules", Part(input, "record"));
    spDatabase->m_tournaments.Update(record, "rules", 0.0);

    // Opens the group and its list of children. The closing "]}" follows only when the finished
    // text is parsed.
    std::string strRoot = R"({"type": "group", "id": "fuzzStats", "children": [)";
    bool bFirst = true;
    for (const char* pszChild :
         {Page::CHILD_CURRENT_LEADER_ICON, Page::CHILD_PAY_JUMP_ICON, Page::CHILD_CURRENT_LEADER_ALIAS,
          Page::CHILD_CURRENT_LEADER_CHIPS, Page::CHILD_PLAYERS_LEFT_VALUE, Page::CHILD_MONEY_OR_PRIZE_TEXT,
          Page::CHILD_MONEY_VALUE, Page::CHILD_TOP_PERCENT_TEXT, Page::CHILD_TOP_PERCENT_VALUE,
          Page::CHILD_AVERAGE_TEXT, Page::CHILD_AVERAGE_VALUE, Page::CHILD_STACK_BB_TEXT, Page::CHILD_STACK_BB_VALUE}) {
        // The type follows from the name: a suffix that contains "Icon" becomes an image, any
        // other a text. A new child that is an image therefore needs "Icon" in its name or a case
        // of its own.
        const bool bImage = std::strstr(pszChild, "Icon") != nullptr;
        // The comma goes before an entry, except the first one, so the list has none at its end.
        strRoot += std::string(bFirst ? "" : ",") + R"({"type": ")" + (bImage ? "image" : "text") +
                   R"(", "id": "fuzzStats)" + pszChild + R"("})";
        bFirst = false;
    }
    CKtvVariant definitions;
    // The key is the prefix "fuzzPage" from the creation parameters below, followed by the
    // orientation.
    definitions.AddToMap("fuzzPageLandscape", Json(strRoot + "]}"));
    CKtvVariant configuration;
    configuration.AddToMap("langIdAbbreviation", "fuzz.");
    // Goes in with whatever type and size the input gives it, even negative or huge. The timer
    // check in CheckStatsPage is what holds the page to its range.
    configuration.AddToMap("updateStackInBBBeforeNextLevelTime", Part(input, "lead"));
    definitions.AddToMap(Page::DEF_CONFIGURATION, configuration);
    CKtvObject object(&definitions.AsMap());

    std::shared_ptr<libzarn::IDisplayObject> spHolder =
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            Json(R"({"type": "group", "id": "fuzzHolder"})"));
    stage.AddChild(spHolder, true);
    {
        // The block ends the page's life before the factory is reset, so its destructor still
        // finds the database and the formatter.
        Page page;
        page.SetCreationParams(Json(R"({"pageContainerDefPrefix": "fuzzPage"})"));
        // The definitions are complete and fixed apart from "lead", so a refusal is a failure.
        Check(page.Create(spHolder, &object), "the stats page is not created");
        page.SetTournamentId(7);
        Check(page.Show(true), "the stats page does not open");
        CheckStatsPage(stage);
        page.OnMessage(nullptr, Page::ZRM_KTVPOKERLIB_TOURNAMENT_HERO_DATA_UPDATED, CKtvVariant(7ULL));
        // The first timer message comes from the page's container, the second from the stack
        // value, the object whose timer CheckStatsPage reads. The page is checked after both.
        page.OnMessage(page.GetPageContainerDispObject(), Page::ZRM_TIMER, CKtvVariant());
        CheckStatsPage(stage);
        page.OnMessage(stage.GetDisplayObject(std::string("fuzzStats") + Page::CHILD_STACK_BB_VALUE), Page::ZRM_TIMER,
                       CKtvVariant());
        CheckStatsPage(stage);
        page.Show(false);
    }
    // Undone so that the next input does not inherit this database or this time.
    CKtvPokerLibApplicationFactory::Reset();
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
}

void RunSelector(const CKtvVariant& input)
{
    CKtvVariant definitions;
    definitions.AddToMap("fuzzRowLandscape", Json(R"({"type": "group", "children": [{"type": "image"},
        {"type": "image"}, {"type": "group", "children": [{"type": "image"}]}]})"));
    CKtvObject object(&definitions.AsMap());
    Selector selector;
    // A configuration may be refused, and then there are no rows to check.
    if (!selector.Initialize(Part(input, "config"), &object))
        return;
    // Comes before the selection, whose result is an index into the rows built here.
    selector.RebuildAvailableItemsList();
    Selector::Tags tags;
    const CKtvVariant& queueTags = Part(input, "tags");
    // Takes at most 64 tags and copies each one, so the list handed to the selector is independent
    // of the input.
    for (size_t i = 0; i < dbread::VectorSize(&queueTags) && i < 64; ++i)
        tags.push_back(std::make_shared<CKtvVariant>(*dbread::At(queueTags, i)));
    const int32_t nSelected = selector.SetSelectedItemByGameTags(tags);
    // -1 means that no row matches. With three rows the valid results are -1, 0, 1 and 2.
    Check(nSelected == -1 || (nSelected >= 0 && nSelected < selector.GetCount()), "a selection outside the rows");
    Selector::Tags selectedTags;
    // A row that was found by its tags must be able to name them, so an empty list is a failure
    // too.
    if (nSelected >= 0)
        Check(selector.GetSelectedItemGameTags(selectedTags) && !selectedTags.empty(), "the selected row has no tags");
    // Rows are built per orientation, although only a landscape row is defined above; the second
    // round shows how the selector copes without a portrait one.
    for (const auto eOrientation :
         {libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, static_cast<libzarn::IDevice::eDeviceOrientation>(1)}) {
        selector.NotifyOrientationChanged(eOrientation);
        // Starts empty for each orientation, so a row built for one is not offered for reuse in
        // the other.
        std::shared_ptr<libzarn::IDisplayObject> spRecycled;
        // Covers the index before the first row and the one behind the last. The limit of 64 keeps
        // a long configuration from taking over the run.
        for (int i = -1; i <= selector.GetCount() && i < 64; ++i) {
            if (auto spRow = selector.GetDisplayObject(i, spRecycled))
                spRecycled = spRow;
            // Once more without a row to recycle, to take the path that builds one.
            selector.GetDisplayObject(i, nullptr);
        }
    }
}


using PlayPage = ktvpokerlib::CKtvPokerPlayZenTrixViewPage;
using Aux = ktvpokerlib::IKtvPokerDBJPSNGAuxiliaryDataTable;

// The services of the play page: the promotions helper with its items, no tables manager or jurisdiction.
struct SPlayServices {
    // RunPlayPageDailySpecials points this helper at the two items below. Keeping all three in one
    // struct gives them the same lifetime, so the pointers stay valid as long as the helper does.
    ktvpokertest::CFakePromotionsHelper promotions;
    ktvpokertest::CFakeDailySpecialsItem daily;
    ktvpokertest::CFakeLaunchItem launch;
};

// Reads a row as [value, name, amount]. When it is no list the readers get null and fall back on
// their defaults, so a malformed row becomes a plain record instead of being dropped.
Aux::SJPSNGLeaderboardRecord LeaderboardRow(const CKtvVariant* pRow)
{
    Aux::SJPSNGLeaderboardRecord row;
    row.m_iValue = dbread::Int(dbread::IsVector(pRow) ? dbread::At(*pRow, 0) : nullptr);
    row.m_strName = dbread::String(dbread::IsVector(pRow) ? dbread::At(*pRow, 1) : nullptr);
    row.m_llAmount = dbread::Int64(dbread::IsVector(pRow) ? dbread::At(*pRow, 2) : nullptr);
    return row;
}

// Fills the tables the play page and the popup read, and has to run before either opens. The
// limits of 64 and 16 bound the work per input, not what the tables accept.
void FillPlayDatabase(ktvpokertest::CPlayPageDatabase& database, const CKtvVariant& input)
{
    const CKtvVariant& queues = Part(input, "queues");
    // The payloads go through the real table's Update, so malformed queues are sorted out there
    // and not here.
    for (size_t i = 0; i < dbread::VectorSize(&queues) && i < 64; ++i)
        database.m_queues.Update(*dbread::At(queues, i), "rules");
    const CKtvVariant& aux = Part(input, "aux");
    // An entry is [queue id, rows, tags]. Its id need not belong to a listed queue, so data
    // without a queue is covered as well.
    for (size_t i = 0; i < dbread::VectorSize(&aux) && i < 64; ++i) {
        const CKtvVariant& entry = *dbread::At(aux, i);
        auto spData = std::make_shared<Aux::SJPSNGGameAuxiliaryData>();
        const CKtvVariant* pRows = dbread::IsVector(&entry) ? dbread::At(entry, 1) : nullptr;
        for (size_t n = 0; n < dbread::VectorSize(pRows) && n < 16; ++n)
            spData->m_vecLeaderboard.push_back(LeaderboardRow(dbread::At(*pRows, n)));
        const CKtvVariant* pTags = dbread::IsVector(&entry) ? dbread::At(entry, 2) : nullptr;
        for (size_t n = 0; n < dbread::VectorSize(pTags) && n < 16; ++n)
            spData->m_vecPromoTags.push_back(dbread::String(dbread::At(*pTags, n)));
        // Stored by id, so of two entries with the same id the later one counts. An entry that is
        // no list still gets an empty record, under the id that UInt gives for null.
        database.m_aux.m_mapData[dbread::UInt(dbread::IsVector(&entry) ? dbread::At(entry, 0) : nullptr)] = spData;
    }
    // Without the key nothing is stored, which is the state before the server has answered and
    // differs from an answer without tickets.
    if (const CKtvVariant* pTickets = dbread::Find(input, "tickets"))
        database.m_tourTickets.Update(*pTickets, false);
    // The name must match "settingsStoreKey" in WithPlayPage, or the page would not find the
    // stored buy-in.
    if (const CKtvVariant* pStored = dbread::Find(input, "stored"))
        database.m_storingSettings.Set("fuzzLastBuyIn", *pStored);
}

// The ids are "pp", the name and a number: three cells of "ZentrixPromoDigit" end in 0, 1 and 2. A
// cell that is missing or of another class counts as blank, the same as a digit of 0.
void CheckCells(libzarn::CStage& stage, const char* pszName, int nCount)
{
    for (int n = 0; n < nCount; ++n) {
        auto* pCell = dynamic_cast<ktvpokerlib::CDigitalDigitCell*>(
            stage.GetDisplayObject("pp" + std::string(pszName) + std::to_string(n)));
        const char c = pCell ? pCell->GetDigit() : 0;
        Check(c == 0 || c == '-' || (c >= '0' && c <= '9'), "a digit cell shows another character");
    }
}

// Holds after any message, whatever the queues looked like, so the runs call it after each move,
// update and tick.
void CheckPlayPage(libzarn::CStage& stage, PlayPage& page)
{
    const uint32_t nSelected = page.GetSelectedGameId();
    // Starts as true when nothing is selected; otherwise one of the listed games has to carry the
    // selected id.
    bool bListed = nSelected == PlayPage::NO_GAME;
    for (const PlayPage::Game& game : page.GetGames())
        bListed = bListed || game.first == nSelected;
    Check(bListed, "the selected queue is not listed");
    CheckCells(stage, "GameStartCountdownDigit", 4);
    CheckCells(stage, "ZentrixPromoDigit", 3);
    libzarn::IDisplayObject* pCountdown = stage.GetDisplayObject(std::string("ppGameStartCountdownLayout"));
    const long long llTimer = pCountdown ? pCountdown->GetTimerSetValue() : 0;
    // Stricter than on the stats page: a running countdown has exactly one valid interval, and 0
    // means off.
    Check(llTimer == 0 || llTimer == PlayPage::COUNTDOWN_INTERVAL_MS, "a countdown timer of another interval");
}

// Opens a play page on a fresh holder with the input's show parameters over the page's own.
template <typename TRun>
void WithPlayPage(libzarn::CStage& stage, const CKtvVariant& input, const TRun& run)
{
    // A new holder per call, under which the page builds its own container.
    std::shared_ptr<libzarn::IDisplayObject> spHolder =
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            Json(R"({"type": "group", "id": "fuzzPlayHolder"})"));
    stage.AddChild(spHolder, true);
    CKtvVariant definitions = Json(ktvpokertest::PlayPageDefinitions());
    CKtvObject object(&definitions.AsMap());
    // The base every run starts from. The filter tag and the store key here are what the fixed
    // setup relies on.
    CKtvVariant show = Json(R"({"settingsStoreKey": "fuzzLastBuyIn", "gameTypeFilter": {"tags": ["zx"]}})");
    const CKtvVariant& extra = Part(input, "show");
    // The input's keys are laid over the base one by one: {"settingsStoreKey": "x"} replaces that
    // key and leaves the filter alone. If "show" is no map, the base stands unchanged.
    if (dbread::IsMap(&extra)) {
        for (const auto& entry : extra.AsMap())
            show.AsMap()[entry.first] = entry.second;
    }
    PlayPage page;
    page.SetCreationParams(Json(R"({"pageContainerDefPrefix": "ppPage"})"));
    Check(page.Create(spHolder, &object), "the play page is not created");
    // Given before Show, because the page chooses its queues and its mode when it opens.
    page.SetShowParams(show);
    page.Show(true);
    CheckPlayPage(stage, page);
    // The caller's messages arrive while the page is open and checked once. The second check
    // covers what the last message left behind, also when the caller checked nothing itself.
    run(page);
    CheckPlayPage(stage, page);
    page.Show(false);
}

void RunPlayPageQueues(libzarn::CStage& stage, const CKtvVariant& input)
{
    auto spDatabase = std::make_shared<ktvpokertest::CPlayPageDatabase>();
    SPlayServices services;
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant()));
    // The tables are complete before the page opens, so its first selection already works on the
    // fuzzed queues.
    FillPlayDatabase(*spDatabase, input);
    WithPlayPage(stage, input, [&](PlayPage& page) {
        const CKtvVariant& moves = Part(input, "moves");
        for (size_t i = 0; i < dbread::VectorSize(&moves) && i < 32; ++i) {
            // Positions are passed on unlimited, so negative ones and ones behind the last queue
            // must leave a valid selection too.
            page.OnMessage(&stage, PlayPage::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_SLIDER_CHANGED,
                           CKtvVariant(dbread::Int(dbread::At(moves, i))));
            CheckPlayPage(stage, page);
        }
        const CKtvVariant& updates = Part(input, "updates");
        for (size_t i = 0; i < dbread::VectorSize(&updates) && i < 32; ++i) {
            // The id may name a queue the page does not show or the table does not hold. Such an
            // update must not disturb the selection.
            page.OnMessage(nullptr, PlayPage::ZRM_KTVPOKERLIB_JPSNG_QUEUE_UPDATED,
                           CKtvVariant(dbread::UInt(dbread::At(updates, i))));
            CheckPlayPage(stage, page);
        }
    });
    // WithPlayPage has destroyed its page by now, so nothing uses the database when the factory
    // lets go of it.
    CKtvPokerLibApplicationFactory::Reset();
}

// Adds to the queue run a promotions service, an event for today and a fixed clock, and forces the
// page into its daily-specials mode. The page then lives through four points in time and an event
// update.
void RunPlayPageDailySpecials(libzarn::CStage& stage, const CKtvVariant& input)
{
    auto spDatabase = std::make_shared<ktvpokertest::CPlayPageDatabase>();
    SPlayServices services;
    services.promotions.pDaily = &services.daily;
    services.promotions.pLaunch = &services.launch;
    const int64_t nNow = dbread::Int64(dbread::Find(input, "now"), 1'800'000'000);
    ktvpokerlib::CDateTimeUtil::SetFixedTime(nNow);
    const CKtvVariant& event = Part(input, "event");
    // Without a list no event is set, which covers a day that has none.
    if (dbread::IsVector(&event)) {
        auto spEvent = std::make_shared<ktvpokertest::CFakeDailySpecialsItem::EventRecord>();
        spEvent->nId = dbread::Int(dbread::At(event, 0));
        spEvent->ullStart = dbread::UInt64(dbread::At(event, 1));
        spEvent->ullEnd = dbread::UInt64(dbread::At(event, 2));
        // A missing table type becomes -1 instead of the reader's usual default, so that it stays
        // apart from a type given as 0.
        spEvent->nEventTableType = dbread::Int(dbread::At(event, 3), -1);
        const CKtvVariant* pGames = dbread::At(event, 4);
        for (size_t i = 0; i < dbread::VectorSize(pGames) && i < 64; ++i)
            spEvent->vecGameIds.push_back(dbread::Int(dbread::At(*pGames, i)));
        const CKtvVariant* pTags = dbread::At(event, 5);
        for (size_t i = 0; i < dbread::VectorSize(pTags) && i < 16; ++i)
            spEvent->vecTags.push_back(dbread::String(dbread::At(*pTags, i)));
        services.daily.spToday = spEvent;
    }
    const CKtvVariant& promo = Part(input, "promo");
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant()));
    // The lambda refers to the local services, so the factory must be reset before this function
    // returns.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&](const char* pszIID, void** ppService) {
        // Compares the text and not the pointer, since equal identifiers may lie at different
        // addresses. Any other service is reported as not available, and the page has to do
        // without it.
        if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
            return false;
        *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&services.promotions);
        return true;
    });
    FillPlayDatabase(*spDatabase, input);
    // One promo applies to all the listed queues, with a record of its own for each. [5, 2] means
    // at most 5 rounds and 2 played, and it is active, as a missing third element counts as true.
    if (dbread::IsVector(&promo)) {
        const CKtvVariant& queues = Part(input, "queues");
        for (size_t i = 0; i < dbread::VectorSize(&queues) && i < 64; ++i) {
            auto spData = std::make_shared<ktvpokerlib::SZentrixLaunchPromoJackpotHitData>();
            spData->m_uMaxRounds = dbread::UInt(dbread::At(promo, 0));
            spData->m_uTournamentsPlayed = dbread::UInt(dbread::At(promo, 1));
            spData->m_bActive = dbread::Bool(dbread::At(promo, 2), true);
            // The key is read from the raw payload, so a queue that the table refused still gets
            // an entry. Queues with the same id share the last one.
            services.launch.m_mapData[dbread::UInt(dbread::Find(*dbread::At(queues, i), "sngid"))] = spData;
        }
    }
    CKtvVariant withDaily = input;
    // The input may be a list or a plain value, while the code below writes into a map, so another
    // type is replaced by an empty one. "show" gets the same treatment in the next step.
    if (!dbread::IsMap(&withDaily))
        withDaily = CKtvVariant(CKtvVariant::VariantMap());
    CKtvVariant show = dbread::IsMap(dbread::Find(withDaily, "show")) ? *dbread::Find(withDaily, "show")
                                                                     : CKtvVariant(CKtvVariant::VariantMap());
    // Written after the input's own show parameters, so the input cannot switch the mode off.
    // WithPlayPage then lays it over its base like any other key.
    show.AsMap()["dailySpecialsPromoPage"] = std::make_shared<CKtvVariant>(true);
    withDaily.AsMap()["show"] = std::make_shared<CKtvVariant>(show);
    WithPlayPage(stage, withDaily, [&](PlayPage& page) {
        libzarn::IDisplayObject* pCountdown = stage.GetDisplayObject(std::string("ppGameStartCountdownLayout"));
        // The steps count from "now" and not from each other: 1'800'000'000 is followed by
        // 1'800'000'059, 1'800'003'600 and 1'800'086'400. They come after a minute less a second,
        // an hour and a day.
        for (const int64_t nStep : {0LL, 59LL, 3600LL, 86400LL}) {
            // The clock moves on from the input's "now" without passing the range's end.
            const int64_t nAt = nNow > INT64_MAX - nStep ? INT64_MAX : nNow + nStep;
            ktvpokerlib::CDateTimeUtil::SetFixedTime(nAt);
            // Sent by hand as the countdown's own timer message, so no real second has to pass.
            // The page must find the new remaining time from the clock set just before.
            page.OnMessage(pCountdown, PlayPage::ZRM_TIMER, CKtvVariant());
            CheckPlayPage(stage, page);
        }
        // Comes when the clock is a day ahead, so the page refreshes with an event that may have
        // ended meanwhile.
        page.OnMessage(nullptr, PlayPage::ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED,
                       CKtvVariant(page.GetSelectedGameId()));
    });
    // Also drops the service query, whose references end with this function.
    CKtvPokerLibApplicationFactory::Reset();
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
}

using Popup = ktvpokerlib::CZentrixBuyInPopup;

void CheckPopup(libzarn::CStage& stage, const Popup& popup, ktvpokertest::CPlayPageDatabase& database)
{
    // A queue the table lost (or never held) may stay named, but nothing can be joined on it.
    const uint32_t nQueue = popup.GetQueueId();
    // An id of 0 stands for no queue and is not looked up.
    const auto spRecord = nQueue != 0 ? database.m_queues.GetQueueById(nQueue) : nullptr;
    libzarn::IDisplayObject* pPlay = stage.GetDisplayObject(std::string("zxButtonPlay"));
    // Reads as a condition with a consequence: if the popup is visible and its Play button exists
    // and is enabled, the table must hold the queue. A hidden popup or a disabled button passes
    // with any id.
    Check(!popup.GetVisible() || !pPlay || !pPlay->GetEnabled() || spRecord != nullptr,
          "Play is usable without a queue");
}

// One of the popup's steps: a click on a child, a selector row chosen or a broadcast.
void PopupStep(libzarn::CStage& stage, Popup& popup, const CKtvVariant& step)
{
    // Clicks the child whose id is "zx" and the suffix. A child the definition lacks is skipped,
    // so no click arrives without a sender.
    const auto click = [&](const std::string& strSuffix) {
        if (libzarn::IDisplayObject* pChild = stage.GetDisplayObject("zx" + strSuffix))
            popup.OnMessage(pChild, libzarn::ZRM_LCLICK_END, CKtvVariant());
    };
    if (dbread::IsNumber(&step)) {
        // The remainder maps any number onto four buttons: 6 clicks "zxSelectGames2".
        click("SelectGames" + std::to_string(dbread::UInt(&step) % 4));
    } else if (const CKtvVariant* pRow = dbread::Find(step, "type")) {
        // The row is passed on as it is, so the selector also meets indices outside its rows and
        // values that are no numbers.
        CKtvVariant selection;
        selection.AddToMap("selection", *pRow);
        popup.OnMessage(stage.GetDisplayObject(std::string("zxGameTypeSelector")), libzarn::ZRM_ITEM_SELECTED,
                        selection);
    } else if (const CKtvVariant* pId = dbread::Find(step, "broadcast")) {
        // Takes any message id from the input, not just those the popup knows, with neither sender
        // nor data.
        popup.OnMessage(nullptr, dbread::Int(pId), CKtvVariant());
    } else {
        const std::string strStep = dbread::String(&step).c_str();
        static const std::pair<const char*, const char*> s_clicks[] = {
            {"next", "SelectNextBuyIn"}, {"prev", "SelectPrevBuyIn"}, {"play", "ButtonPlay"},
            {"close", "ButtonClose"},    {"cash", "PaymentMethodCashButton"},
            {"tickets", "PaymentMethodTicketButton"}};
        // Compares with the short names used in the input. A text that matches none clicks
        // nothing, and the step passes without effect.
        for (const auto& [pszStep, pszChild] : s_clicks) {
            if (strStep == pszStep)
                click(pszChild);
        }
    }
}

void RunPopup(libzarn::CStage& stage, const CKtvVariant& input)
{
    auto spDatabase = std::make_shared<ktvpokertest::CPlayPageDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant()));
    FillPlayDatabase(*spDatabase, input);
    // Set before the popup exists, so it can find the count when it opens. Without the key the
    // setting stays unset, as for a player who has not chosen yet.
    if (const CKtvVariant* pTables = dbread::Find(input, "tables"))
        spDatabase->m_storingSettings.Set(Popup::SETTING_NUMBER_OF_TABLES, *pTables);
    std::shared_ptr<libzarn::IDisplayObject> spRoot =
        libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            Json(ktvpokertest::ZentrixBuyInDefinition("zx")));
    if (!spRoot)
        return;
    stage.AddChild(spRoot, true);
    CKtvVariant definitions = Json(R"({"zxRowLandscape": {"type": "group", "children": [{"type": "image"},
        {"type": "image"}, {"type": "image"}]}, "zxRowPortrait": {"type": "group", "children": [{"type": "image"}]}})");
    // The rows above are fixed and just the configuration is fuzzed. If the input has none, an
    // empty variant is stored under the key.
    definitions.AsMap()["zxConfig"] = std::make_shared<CKtvVariant>(Part(input, "config"));
    CKtvObject object(&definitions.AsMap());
    {
        // The block destroys the popup before the factory is reset below, while the database it
        // reads is still installed.
        Popup popup;
        Check(popup.Create(spRoot, &object), "the popup is not created");
        // The queue id may be unknown to the table, and the popup must open nevertheless. Any
        // layout other than 1 means the table layout.
        popup.Open(dbread::UInt(dbread::Find(input, "open")),
                   dbread::Int(dbread::Find(input, "layout")) == 1 ? Popup::POPUP_LAYOUT_LOBBY
                                                                    : Popup::POPUP_LAYOUT_TABLE);
        CheckPopup(stage, popup, *spDatabase);
        const CKtvVariant& steps = Part(input, "steps");
        // At most 32 steps, with a check after each, since a broken state might be hidden again by
        // the next one.
        for (size_t i = 0; i < dbread::VectorSize(&steps) && i < 32; ++i) {
            PopupStep(stage, popup, *dbread::At(steps, i));
            CheckPopup(stage, popup, *spDatabase);
        }
        popup.Show(false);
    }
    CKtvPokerLibApplicationFactory::Reset();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    // Asked first, so that a type registered earlier is not registered twice. The play page's
    // definition needs the digit cell and CheckCells looks for its class.
    if (pCreator && !pCreator->IsObjectRegisteredByType("digitaldigitcell"))
        pCreator->Register("digitaldigitcell", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
    // The check box is needed in the same way by the definitions used above and is guarded alike.
    if (pCreator && !pCreator->IsObjectRegisteredByType(ktvpokerlib::CCheckBox2::TYPE_NAME))
        pCreator->Register(ktvpokerlib::CCheckBox2::TYPE_NAME, &ktvpokerlib::CCheckBox2::CreateWithInit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Guards both data[0] and size - 1, which would wrap around for an empty input.
    if (size == 0)
        return 0;
    // Seeds begin with the digit of their selector; the popup takes 4 to 7.
    const uint8_t nSelector = data[0] % 8;
    const CKtvVariant input = CFuzzJson::Parse(data + 1, size - 1);
    // The stage gets the window's address, so the window is declared before it and outlives it.
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(320, 240));
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    // The digit '0' has the code 48, a multiple of 8, so '0' to '7' select 0 to 7. The popup takes
    // half of the values and therefore half of all selector bytes.
    if (nSelector == 0)
        RunStatsPage(*spStage, input);
    else if (nSelector == 1)
        RunSelector(input);
    else if (nSelector == 2)
        RunPlayPageQueues(*spStage, input);
    else if (nSelector == 3)
        RunPlayPageDailySpecials(*spStage, input);
    else
        RunPopup(*spStage, input);
    return 0;
}
