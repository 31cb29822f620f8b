// The schedule page on a harness stage with the real list view, the real list provider over the real tournaments
// table fed "trnupdate" records, the real user settings and the real filter and legend views: the header's sorting
// (valid and broken column keys), the expanded row's buttons with their pending guards, the favourites star, the
// refresh pacing in virtual time, the lobby view covering the list, showing and hiding (the self-posted hiding
// message coming back after a new showing), pause and resume, the lobby's stages hidden, and the outside filter.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttListDataProvider.h"
#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttSchedulePage.h"
#include "client/tests/lobby/gamesSelector/pages/mttGames/schedule/support/CScheduleTestBench.h"
#include "framework/base/IDataObserver.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/lists/CListView.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/services/xmpp/support/CTestJuggler.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

// This file's helpers in a namespace of their own: the unity build puts the other schedule tests beside them.
namespace mttschedulepagetest {

namespace {

using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;
using Page = CLobbyGamesSelectorMttSchedulePage;
using Provider = CLobbyGamesSelectorMttListDataProvider;

// The tests' present moment: SetUp fixes the clock to it and the tournaments' start times are
// offsets from it, so +3600 is a start at 13:00 and +7200 one at 14:00.
constexpr int64_t NOON = 1767268800; // 2026-01-01 12:00:00 UTC
// MakeAndShow writes this number and the next as literals in its show parameters, so a change here
// has to be made there too, or the counts of these messages stay at 0.
constexpr int SHOW_MESSAGE = 300001;
constexpr int HIDE_MESSAGE = 300002;

// The buttons and the star stand directly in the host, not in a row of the list, so a test can
// click them whatever rows the list has made. "elsewhere" is a sender that means nothing to the
// page.
constexpr const char* HOST_TREE = R"({"type": "group", "id": "schedHost", "width": 960, "height": 600, "children": [
    {"type": "button", "id": "mttScheduleExpandedRowButtonLobby"},
    {"type": "button", "id": "mttScheduleExpandedRowButtonRegister"},
    {"type": "button", "id": "mttScheduleExpandedRowButtonUnregister"},
    {"type": "button", "id": "mttScheduleExpandedRowButtonOpenTable"},
    {"type": "group", "id": "schedPageListItemFavorites"},
    {"type": "button", "id": "elsewhere"}]})";

// A page tree: its header columns (with these tags) and their arrows, the list, the legend and the filter view's
// container.
std::string PageTree(const std::string& strRoot, const std::vector<std::string>& vecColumnTags)
{
    // Each child is written with a trailing comma and space. That stays valid JSON because the
    // list view follows them in the tree, even when there are no columns at all.
    std::string strChildren;
    for (size_t n = 0; n < vecColumnTags.size(); ++n) {
        // A column and its arrow share the number n: column 1 of "schedPage" is
        // "schedPageHeaderSortableColumn1" and its arrow "schedPageColumnSortOrderIndicator1". The
        // tag is pasted in as raw JSON, so "{}" gives a column whose tag has no key.
        const std::string strN = std::to_string(n);
        strChildren += R"({"type": "text", "id": ")" + strRoot + "HeaderSortableColumn" + strN +
                       R"(", "width": 80, "height": 20, "tag": )" + vecColumnTags[n] + "}, ";
        strChildren += R"({"type": "image", "id": ")" + strRoot + "ColumnSortOrderIndicator" + strN +
                       R"(", "visible": false}, )";
    }
    // The root's tag names the legend by its object id, while the filter's container is named by
    // the creation parameters in Make. Both ids are built from the root's name, so a renamed
    // suffix has to be changed on both sides.
    return R"({"type": "group", "id": ")" + strRoot + R"(", "width": 940, "height": 560,
        "tag": {"legendViewObjId": ")" + strRoot + R"(Legend"}, "children": [)" + strChildren +
           R"({"type": "listview", "id": ")" + strRoot + R"(ListView", "y": 40, "width": 900, "height": 400},
            {"type": "group", "id": ")" + strRoot + R"(Legend", "children": [
                {"type": "button", "id": ")" + strRoot + R"(LegendButtonExpand"},
                {"type": "group", "id": ")" + strRoot + R"(LegendExpandedViewContainer"},
                {"type": "group", "id": ")" + strRoot + R"(LegendClosedViewContainer"}]},
            {"type": "group", "id": ")" + strRoot + R"(Filter", "children": []}]})";
}

// Builds the definitions a page looks up by prefix: "schedPage" with an orientation behind it for
// the tree, "sched" for the provider's config and row layouts. Both orientations get the same
// tree. The config's paths and the row layouts come from the same key and path arrays, so the
// paths point at objects the rows really have.
std::string Definitions()
{
    using ktvclienttest::RowLayout;
    using ktvclienttest::RowPaths;
    const std::string strPaths = RowPaths(Provider::NORMAL_ROW_PATH_KEYS.data(), Provider::NORMAL_ROW_PATHS);
    const std::string strExpandedPaths = RowPaths(Provider::EXPANDED_ROW_PATH_KEYS.data(), Provider::EXPANDED_ROW_PATHS);
    const std::string strSorted = PageTree("schedPage", {R"({"sortByInternalValue": 0})",
                                                         R"({"sortByInternalValue": 3})",
                                                         R"({"sortByInternalValue": 5})"});
    // Seven columns, of which index 1 with key 4 is the usable one the test sorts by first.
    // Indexes 2 to 6 are the faulty tags in the order the test clicks them: no key, 6, 7, -1 and a
    // text.
    const std::string strBroken = PageTree("brokenPage", {R"({"sortByInternalValue": 2})",
                                                          R"({"sortByInternalValue": 4})", "{}",
                                                          R"({"sortByInternalValue": 6})",
                                                          R"({"sortByInternalValue": 7})",
                                                          R"({"sortByInternalValue": -1})",
                                                          R"({"sortByInternalValue": "1"})"});
    const std::string strBare = PageTree("barePage", {});
    return R"({"schedPageLandscape": )" + strSorted + R"(, "schedPagePortrait": )" + strSorted +
           R"(, "brokenPageLandscape": )" + strBroken + R"(, "brokenPagePortrait": )" + strBroken +
           R"(, "barePageLandscape": )" + strBare + R"(, "barePagePortrait": )" + strBare +
           R"(, "emptyPageLandscape": {}, "emptyPagePortrait": {},
        "schedDataProviderConfig": {"childrenPatterns": {"portrait": )" + strPaths + R"(, "landscape": )" + strPaths +
           R"(}, "childrenPatternsExpandedRow": {"portrait": )" + strExpandedPaths + R"(, "landscape": )" +
           strExpandedPaths + R"(}},
        "schedDataProviderItemLandscape": )" +
           RowLayout(Provider::NORMAL_ROW_PATH_KEYS.data(), Provider::NORMAL_ROW_PATHS) +
           R"(, "schedDataProviderExpandedItemLandscape": )" +
           RowLayout(Provider::EXPANDED_ROW_PATH_KEYS.data(), Provider::EXPANDED_ROW_PATHS) + "}";
}

// Counts the provider's announcements.
class CCountingObserver : public libzarn::IDataObserver {
public:
    // The count is atomic, so the test's thread can read it even if an announcement comes from
    // another thread.
    void OnChanged() override { ++nChanged; }
    void OnInvalidated() override {}
    std::atomic<int> nChanged{0};
};

// Holds the database, the harness stage and one page for each test. Tests call Make or
// MakeAndShow, send messages with Click or Post, which also deliver them, and then look at the
// page, its provider and the harness's record of posted messages.
class MttSchedulePageTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Set before the records go in and before a page exists, so nothing here is worked out
        // from the real time.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOON);
        m_spFormatter->Setup("en_US");
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        // The tests rely on 7301 being row 0 in the initial sort, and on it having a template
        // while 7302 has none: a favourites list can show 7301 but not 7302.
        m_db.Push(7301, "Sandbox Evening", R"("time": )" + std::to_string(NOON + 3600) + R"(, "templateId": 301)");
        m_db.Push(7302, "Night Turbo", R"("time": )" + std::to_string(NOON + 7200));
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(HOST_TREE));
        // Kept in a member because the page is given its address in Bind and in Create.
        m_definitions = CViewHarnessModule::Definitions(Definitions());
    }
    void TearDown() override
    {
        // Has to come first: stopping the worker joins it, and a worker still held at the gate
        // would never leave, so dropping the page would wait for ever.
        m_gate.Release();
        // The page goes before the harness, since it is bound to an object on the harness's stage.
        m_spPage.reset();
        m_upHarness.reset();
        // The formatter and the fixed time are set through static calls and outlive the fixture,
        // so both are put back for the tests that run next in the same process.
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    // A page of the tree, bound to the host; the filter view only when asked.
    void Make(const char* pszTree = "schedPage", bool bFilterView = false)
    {
        m_spPage = std::make_shared<Page>();
        // The text is left without its closing brace until it is handed to SetCreationParams, so
        // that the filter view's id can still be appended as one more member.
        std::string strCreation = std::string(R"({"pageContainerDefPrefix": ")") + pszTree +
                                  R"(", "listViewDataProviderPrefix": "sched")";
        if (bFilterView)
            strCreation += std::string(R"(, "filterViewObjId": ")") + pszTree + R"(Filter")";
        m_spPage->SetCreationParams(Json((strCreation + "}").c_str()));
        ASSERT_TRUE(m_upHarness->Bind(m_spPage, "schedHost", &m_definitions));
    }
    // With bHoldWorker the worker waits at the start of its first pass until the test lets it go: the only
    // rebuilds announced are the test's own.
    void MakeAndShow(const char* pszTree = "schedPage", bool bHoldWorker = false)
    {
        // The order matters: Make creates the provider the hook is set on, and the hook has to be
        // in place before Show starts the worker, or the first pass could run past the gate
        // unheld.
        Make(pszTree);
        if (bHoldWorker) {
            m_gate.HoldAt(Provider::PASS_STEP_WOKEN);
            Rows().SetPassHookForTesting(m_gate.Hook());
        }
        // Given before Show, as the showing is what posts the first of these messages.
        m_spPage->SetShowParams(Json(R"({"msgIdPageShow": 300001, "msgIdPageHide": 300002})"));
        ASSERT_TRUE(m_spPage->Show(true));
        // The rows at once, on this thread, as the worker makes them.
        ASSERT_TRUE(Rows().RunDataUpdatePass());
        // The two tournaments pushed in SetUp, with no row expanded. Tests that expand one count a
        // third row.
        ASSERT_EQ(Rows().GetCount(), 2);
        Pump();
    }
    // Usable only once the page has been created: before that GetListDataProvider returns null and
    // this would dereference it.
    Provider& Rows() { return *m_spPage->GetListDataProvider(); }
    // The helpers that use ASSERT_ macros are void because those macros leave the function with a
    // plain return.
    void Pump() { ASSERT_TRUE(m_upHarness->Pump()); }
    // A click on the object of that id, handed to the page.
    void Click(const std::string& strId)
    {
        m_upHarness->Post(strId, Page::ZRM_LCLICK_END);
        Pump();
    }
    // An empty target sends the message without a sender, as a broadcast. A named one makes that
    // object the sender, which the page treats differently for the same id. The pump delivers it
    // before returning, so expectations can follow directly.
    void Post(const std::string& strTarget, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        m_upHarness->Post(strTarget, nId, payload);
        Pump();
    }
    // The harness keeps what was posted until ClearPosted, so these counts add up over a test: a
    // third popup is seen as 3, not as 1.
    size_t PostedCount(int nId) const { return m_upHarness->Posted(nId).size(); }
    // This is a toggle: called again while the first row's tournament is expanded, it closes that
    // row.
    void ExpandFirstRow() { Post("schedPageListView", Page::ZRM_ITEM_SELECTED_CLICKED, Json(R"({"selection": 0})")); }
    // Needs a page that has been shown, since the display set is made with the first tree. An
    // index beyond the columns throws from at() instead of reading past the end.
    std::shared_ptr<libzarn::CImage> Indicator(size_t n) const
    {
        return m_spPage->GetCurrentDisplaySet()->vecSortIndicators.at(n);
    }
    // Waits for the worker to have left (stopping joins it, so this is at once after a stop).
    static bool WorkerStopped(Provider& provider)
    {
        // Up to 5000 sleeps of at least a millisecond, so a worker that does not leave gives a
        // false after some seconds instead of a test that hangs.
        for (int n = 0; n < 5000 && provider.IsWorkerRunning(); ++n)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return !provider.IsWorkerRunning();
    }
    // Reads the settings table itself and not the page's copy, so it shows that a toggled star was
    // really stored.
    CKtvVariant StoredFavorites()
    {
        CKtvVariant value;
        m_db.Tables().m_settings.GetValue(Page::SETTINGS_KEY_USER_FAVORITES_TOURNAMENTS_LIST, value);
        return value;
    }

    // Members are destroyed in reverse order: the database, the services and the gate, declared
    // before the page and the harness, outlive both. The worker reads the tables and may be inside
    // the gate's hook, so the page must not be moved above them.
    ktvclienttest::CScheduleTestDatabase m_db;
    ktvclienttest::CScheduleServices m_services;
    ktvclienttest::CPassGate m_gate;
    ktvpokertest::CTestJuggler m_juggler;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(
            Json(R"({"euro": {"default": {"currency": "EUR{amount}"}}})"));
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<Page> m_spPage;
};

TEST_F(MttSchedulePageTest, CreateNeedsTheContainerThePrefixesAndAWorkingListOnce)
{
    // Each refused case differs from the accepted first one in a single point: page prefix
    // missing, page prefix empty, provider prefix missing, provider prefix without definitions,
    // and no container.
    struct SCase {
        const char* pszCreation;
        const char* pszContainer;
        bool bCreated;
    } const cases[] = {
        {R"({"pageContainerDefPrefix": "schedPage", "listViewDataProviderPrefix": "sched"})", "schedHost", true},
        {R"({"listViewDataProviderPrefix": "sched"})", "schedHost", false},
        {R"({"pageContainerDefPrefix": "", "listViewDataProviderPrefix": "sched"})", "schedHost", false},
        {R"({"pageContainerDefPrefix": "schedPage"})", "schedHost", false},
        {R"({"pageContainerDefPrefix": "schedPage", "listViewDataProviderPrefix": "unknown"})", "schedHost", false},
        {R"({"pageContainerDefPrefix": "schedPage", "listViewDataProviderPrefix": "sched"})", "", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszCreation);
        // A new page for each case, since a page that was created refuses a second Create and
        // would spoil the cases after it.
        Page page;
        page.SetCreationParams(Json(c.pszCreation));
        // The last case's empty id stands for a container that is not there.
        const auto spContainer = m_upHarness->Find(c.pszContainer);
        EXPECT_EQ(page.Create(spContainer, &m_definitions), c.bCreated);
        // A failed creation must not leave a half-made provider behind: callers can take a null
        // provider as the sign that the page is unusable.
        EXPECT_EQ(page.GetListDataProvider() != nullptr, c.bCreated);
        if (c.bCreated) {
            EXPECT_FALSE(page.Create(spContainer, &m_definitions)) << "once";
        }
    }
    // Here the container is right and the definitions are missing. The same page then shows that
    // Show reports false on a page that was never created.
    Page page;
    EXPECT_FALSE(page.Create(m_upHarness->Find("schedHost"), nullptr));
    EXPECT_FALSE(page.Show(true)) << "no stage";
}

TEST_F(MttSchedulePageTest, HeaderClicksToggleTheCurrentColumnAndStartAnotherAscending)
{
    MakeAndShow();
    EXPECT_EQ(m_spPage->GetSortColumnIndex(), 0u);
    EXPECT_TRUE(Indicator(0)->GetVisible());
    EXPECT_TRUE(Indicator(0)->GetFlipTextureV()) << "flipped while ascending";
    // Starting from column 0 ascending, a click on the current column turns the direction and a
    // click on another starts ascending. The last step goes back to column 1, left descending two
    // steps earlier, and expects ascending: a column's direction is not remembered.
    struct SStep {
        const char* pszColumn;
        size_t nIndex;
        int nKey;
        bool bAscending;
    } const steps[] = {
        {"schedPageHeaderSortableColumn0", 0, 0, false}, {"schedPageHeaderSortableColumn0", 0, 0, true},
        {"schedPageHeaderSortableColumn1", 1, 3, true},  {"schedPageHeaderSortableColumn1", 1, 3, false},
        {"schedPageHeaderSortableColumn2", 2, 5, true},  {"schedPageHeaderSortableColumn1", 1, 3, true},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(std::string(step.pszColumn) + (step.bAscending ? " ascending" : " descending"));
        Click(step.pszColumn);
        EXPECT_EQ(m_spPage->GetSortColumnIndex(), step.nIndex);
        EXPECT_EQ(m_spPage->GetSortInternalValue(), step.nKey);
        EXPECT_EQ(m_spPage->IsAscending(), step.bAscending);
        // The page and the provider each hold the sort, so both are checked: a page that moved its
        // arrow without passing the sort on would show rows in the old order.
        EXPECT_EQ(Rows().GetSortColumn(), step.nKey);
        EXPECT_EQ(Rows().IsSortAscending(), step.bAscending);
        // Exactly one arrow may be visible, so the one of the column left behind has to be hidden
        // by the same click.
        for (size_t n = 0; n < 3; ++n)
            EXPECT_EQ(Indicator(n)->GetVisible(), n == step.nIndex) << n;
        EXPECT_EQ(Indicator(step.nIndex)->GetFlipTextureV(), step.bAscending);
    }
    // The search goes from key to column: key 5 is in the third tag, hence 2. An unknown key gives
    // 0, which cannot be told from a match in the first column.
    EXPECT_EQ(m_spPage->GetSortByColumnIndexByInternalValue(5), 2u);
    EXPECT_EQ(m_spPage->GetSortByColumnIndexByInternalValue(4), 0u) << "no such column";
    // The disconnection sets the sort back, shown or not.
    Post("", Page::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED);
    // The last step left column 1 with key 3, so index 0 and key 0 can only come from the
    // disconnection.
    EXPECT_EQ(m_spPage->GetSortColumnIndex(), 0u);
    EXPECT_EQ(m_spPage->GetSortInternalValue(), 0);
    EXPECT_TRUE(m_spPage->IsAscending());
}

TEST_F(MttSchedulePageTest, AColumnWithoutAValidKeySetsTheSortBackToTheFirstColumnAscending)
{
    MakeAndShow("brokenPage");
    // No key, 6, 7, -1 and a text.
    const char* columns[] = {"brokenPageHeaderSortableColumn2", "brokenPageHeaderSortableColumn3",
                             "brokenPageHeaderSortableColumn4", "brokenPageHeaderSortableColumn5",
                             "brokenPageHeaderSortableColumn6"};
    // Every round first moves to column 1 descending, so that the fallback has to change the
    // index, the key and the direction. From the initial state a click that did nothing would look
    // the same.
    for (const char* pszColumn : columns) {
        SCOPED_TRACE(pszColumn);
        // The second column (key 4) descending first.
        Click("brokenPageHeaderSortableColumn1");
        // The first click comes from another column and so sorts ascending, the second turns it to
        // descending.
        Click("brokenPageHeaderSortableColumn1");
        ASSERT_EQ(m_spPage->GetSortInternalValue(), 4);
        ASSERT_FALSE(m_spPage->IsAscending());
        Click(pszColumn);
        EXPECT_EQ(m_spPage->GetSortColumnIndex(), 0u);
        // The key falls back to 0 and not to the 2 in this tree's first column tag: the reset is
        // to a fixed state, not to a click on column 0.
        EXPECT_EQ(m_spPage->GetSortInternalValue(), 0);
        EXPECT_TRUE(m_spPage->IsAscending());
        EXPECT_EQ(Rows().GetSortColumn(), 0);
        EXPECT_TRUE(Indicator(0)->GetVisible());
    }
    // The tree has seven columns, 0 to 6, so 7 is the first index past the end. The call reports
    // false and the sort is column 0 ascending afterwards.
    EXPECT_FALSE(m_spPage->SetupSortByColumn(7)) << "beyond the columns";
    EXPECT_EQ(m_spPage->GetSortColumnIndex(), 0u);
    EXPECT_TRUE(m_spPage->IsAscending());
}

TEST_F(MttSchedulePageTest, WithoutHeaderColumnsClicksPassAndNothingIsSorted)
{
    MakeAndShow("barePage");
    // Even index 0 is refused when the tree has no columns, so code that sets the sort back must
    // not count on a first column.
    EXPECT_FALSE(m_spPage->SetupSortByColumn(0));
    m_upHarness->ClearPosted();
    Click("elsewhere");
    // Handed to the page directly, because a posted click does not give back its result. Passed on
    // means that the page leaves the click for others to handle.
    EXPECT_EQ(m_spPage->OnMessage(m_upHarness->Find("elsewhere").get(), Page::ZRM_LCLICK_END, CKtvVariant()),
              Page::MESSAGE_PASSED_ON);
    // With no column to sort by, the provider stays at key 0 ascending.
    EXPECT_EQ(Rows().GetSortColumn(), 0);
    EXPECT_TRUE(Rows().IsSortAscending());
}

TEST_F(MttSchedulePageTest, RegisteringAsksForOnePopupUntilTheServerOrThePopupAnswers)
{
    MakeAndShow();
    // The button acts on the expanded row's tournament. With no row expanded there is no id to ask
    // for, so no popup may be requested.
    Click("mttScheduleExpandedRowButtonRegister");
    EXPECT_EQ(PostedCount(Page::ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_SHOW), 0u) << "no row is expanded";
    ExpandFirstRow();
    EXPECT_EQ(PostedCount(Page::GM_KTVPOKER_MTT_SCHEDULE_ROW_CLICKED), 1u);
    ASSERT_EQ(Rows().GetExpandedRowTournamentId(), 7301u);
    // Three ways a pending registration ends: the popup closing, the server's acceptance and the
    // server's refusal. The popup's result clears the guard even with a null payload, the server's
    // answers name tournament 7301.
    struct SAnswer {
        int nId;
        const char* pszPayload;
    } const answers[] = {{Page::ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_RESULT, "null"},
                         {Page::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADDED, R"({"trid": 7301})"},
                         {Page::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADD_FAILED, R"({"trid": 7301})"}};
    size_t nExpected = 0;
    for (const SAnswer& answer : answers) {
        SCOPED_TRACE(answer.nId);
        Click("mttScheduleExpandedRowButtonRegister");
        // The second click falls on the pending guard. Without it the player would get two popups
        // for one tournament.
        Click("mttScheduleExpandedRowButtonRegister");
        ++nExpected;
        const auto vecShown = m_upHarness->Posted(Page::ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_SHOW);
        // Earlier rounds stay in the record, so the rounds expect 1, 2 and 3 popups. A third round
        // reaching 3 also proves that the answer before it had really cleared the guard.
        ASSERT_EQ(vecShown.size(), nExpected) << "two clicks, one popup";
        EXPECT_EQ(vecShown.back().payload.AsUInt64(), 7301u);
        EXPECT_TRUE(m_spPage->IsRegistrationPending());
        Post("", answer.nId, Json(answer.pszPayload));
        EXPECT_FALSE(m_spPage->IsRegistrationPending());
    }
    Click("mttScheduleExpandedRowButtonLobby");
    const auto vecLobby = m_upHarness->Posted(Page::ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY);
    ASSERT_EQ(vecLobby.size(), 1u);
    EXPECT_EQ(vecLobby[0].payload.AsUInt64(), 7301u);
    // A hide clears the guard.
    Click("mttScheduleExpandedRowButtonRegister");
    // No answer has come for this click. Were the guard kept over the hiding, the button would
    // stay dead when the page is shown again.
    ASSERT_TRUE(m_spPage->Show(false));
    EXPECT_FALSE(m_spPage->IsRegistrationPending());
}

TEST_F(MttSchedulePageTest, UnregisteringNeedsTheRegistrationsInstanceAndWaitsForTheAnswer)
{
    // The worker held: a pass of its own, begun before the registration, would hand back the rows without it.
    MakeAndShow("schedPage", true);
    ExpandFirstRow();
    // The row is expanded but its record has no registration, so there is no instance to
    // unregister and the guard must stay down.
    Click("mttScheduleExpandedRowButtonUnregister");
    EXPECT_FALSE(m_spPage->IsUnregistrationPending()) << "not registered: nothing is sent";
    // Changes the tables only. The broadcast that follows is what makes the page take the
    // registration into the expanded row's record.
    m_db.Register(7301);
    Post("", Page::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADDED, Json(R"({"trid": 7301})"));
    ASSERT_TRUE(Rows().GetExpandedRowTournamentRecord().KeyExists("__registered"));
    // The answers are messages alone and the database keeps the registration, so the second round
    // can unregister once more and meet the failure answer with the guard up.
    for (int nAnswer : {Page::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_REMOVED,
                        Page::ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_REMOVE_FAILED}) {
        SCOPED_TRACE(nAnswer);
        Click("mttScheduleExpandedRowButtonUnregister");
        EXPECT_TRUE(m_spPage->IsUnregistrationPending());
        Post("", nAnswer, Json(R"({"trid": 7301})"));
        EXPECT_FALSE(m_spPage->IsUnregistrationPending());
    }
}

TEST_F(MttSchedulePageTest, AFavouriteIsAddedWithItsMessageAndRemovedWithoutOne)
{
    MakeAndShow("schedPage", true);
    // One star in the host serves for every template: the page reads the template's id from its
    // tag at the click.
    auto spStar = m_upHarness->Find("schedPageListItemFavorites");
    Click("schedPageListItemFavorites");
    EXPECT_EQ(PostedCount(Page::GM_KTVPOKER_MTT_SCHEDULE_FAVORITE_ADDED), 0u) << "no template on the star";
    // The tag belongs to an object on the stage, so it is changed under the stage's lock.
    m_upHarness->Stage()->Lock();
    spStar->SetTag(Json(R"({"templateId": 301})"));
    m_upHarness->Stage()->Unlock();
    auto spObserver = std::make_shared<CCountingObserver>();
    // Registered after the page is shown and with the worker held, so the count starts at 0 and
    // grows only by what the clicks cause.
    Rows().RegisterDataSetObserver(spObserver);
    Click("schedPageListItemFavorites");
    const auto vecAdded = m_upHarness->Posted(Page::GM_KTVPOKER_MTT_SCHEDULE_FAVORITE_ADDED);
    ASSERT_EQ(vecAdded.size(), 1u);
    EXPECT_EQ(vecAdded[0].payload.AsInt(), 301);
    // The template's number becomes a text key with the value true, so 301 is stored under "301".
    EXPECT_EQ(StoredFavorites(), Json(R"({"301": true})"));
    EXPECT_TRUE(m_spPage->GetScheduleFavorites().KeyExists("301"));
    // One announcement for a toggle, so the list redraws its stars once.
    EXPECT_EQ(spObserver->nChanged.load(), 1);
    Click("schedPageListItemFavorites");
    EXPECT_EQ(PostedCount(Page::GM_KTVPOKER_MTT_SCHEDULE_FAVORITE_ADDED), 1u) << "none for the removal";
    // The removal takes the key out and does not store it as false, so the stored object does not
    // grow with templates that were once starred.
    EXPECT_EQ(StoredFavorites(), Json("{}"));
    EXPECT_EQ(spObserver->nChanged.load(), 2);
    // Hidden, the page holds none; shown, the stored ones again.
    Click("schedPageListItemFavorites");
    // Let go before the page hides, because hiding leads to a stop that joins the worker.
    m_gate.Release();
    ASSERT_TRUE(m_spPage->Show(false));
    // The page's copy is dropped on hiding and read back from the settings on showing, so what
    // comes back below is what had been stored.
    EXPECT_TRUE(m_spPage->GetScheduleFavorites().AsMap().empty());
    ASSERT_TRUE(m_spPage->Show(true));
    EXPECT_TRUE(m_spPage->GetScheduleFavorites().KeyExists("301"));
}

// The favourites list: the worker reads the page's favourites (under the stage lock, as a copy) while stars are
// toggled on this thread.
TEST_F(MttSchedulePageTest, AFavouritesScheduleListsTheStarredTemplatesWhileStarsChangeDuringRebuilds)
{
    // A second template, so that two favourites can be toggled in turn. 7302 has no template and
    // stays out of this list.
    m_db.Push(7303, "Late Stack", R"("time": )" + std::to_string(NOON + 9000) + R"(, "templateId": 303)");
    m_spPage = std::make_shared<Page>();
    m_spPage->SetCreationParams(Json(R"({"pageContainerDefPrefix": "schedPage", "listViewDataProviderPrefix": "sched",
        "dataProviderStaticFilter": {"__favorites": true}})"));
    ASSERT_TRUE(m_upHarness->Bind(m_spPage, "schedHost", &m_definitions));
    ASSERT_TRUE(m_spPage->Show(true));
    // Run on this thread, so the count below belongs to a finished pass and not to one the worker
    // may still be making.
    ASSERT_TRUE(Rows().RunDataUpdatePass());
    EXPECT_EQ(Rows().GetCount(), 0) << "no favourites";
    auto spStar = m_upHarness->Find("schedPageListItemFavorites");
    const auto star = [&](int nTemplate) {
        m_upHarness->Stage()->Lock();
        spStar->SetTag(Json(("{\"templateId\": " + std::to_string(nTemplate) + "}").c_str()));
        m_upHarness->Stage()->Unlock();
        Click("schedPageListItemFavorites");
    };
    // Even rounds click 301 and odd ones 303, fifty times each. An even number of toggles ends
    // where it began, with both unstarred.
    for (int n = 0; n < 100; ++n) {
        // Asked for before each click, so that the worker's passes can overlap the change of the
        // favourites on this thread.
        Rows().RequestDataUpdate();
        star(n % 2 ? 303 : 301);
    }
    // Each star toggled fifty times: none left.
    star(303);
    // All toggles are done by now, so this pass sees the final favourites: 303 alone, which leaves
    // the single row 7303.
    ASSERT_TRUE(Rows().RunDataUpdatePass());
    ASSERT_EQ(Rows().GetCount(), 1);
    EXPECT_EQ(Rows().GetTournamentId(0), 7303u);
    EXPECT_EQ(StoredFavorites(), Json(R"({"303": true})"));
}

TEST_F(MttSchedulePageTest, StoredFavouritesOfAnotherKindReadAsNone)
{
    // A list, a plain text, and an object in which one entry can be kept. There "abc" is not a
    // number and "303" is false, which leaves "302". Values of the wrong kind must read as no
    // favourites and not stop the page from showing.
    const char* stored[] = {R"([301, 302])", R"("301")", R"({"abc": true, "302": true, "303": false})"};
    const std::vector<std::string> kept[] = {{}, {}, {"302"}};
    Make();
    for (size_t n = 0; n < std::size(stored); ++n) {
        SCOPED_TRACE(stored[n]);
        // Written while the page is hidden, because the favourites are read at the showing.
        m_db.Tables().m_settings.SetValue(Page::SETTINGS_KEY_USER_FAVORITES_TOURNAMENTS_LIST,
                                          CViewHarnessModule::DefinitionValue(stored[n]));
        ASSERT_TRUE(m_spPage->Show(true));
        std::vector<std::string> vecKeys;
        for (const auto& [strKey, spValue] : m_spPage->GetScheduleFavorites().AsMap())
            vecKeys.push_back(strKey.c_str());
        EXPECT_EQ(vecKeys, kept[n]);
        // Needed between rounds: a page already shown refuses another Show(true) and would not
        // read the next value.
        ASSERT_TRUE(m_spPage->Show(false));
    }
}

TEST_F(MttSchedulePageTest, AShownScheduleAsksForARebuildTwoSecondsAfterShowingAndTenAfterEachOne)
{
    // The worker is held because a rebuild of its own would be announced and would arm a request
    // at a moment the test does not control.
    MakeAndShow("schedPage", true);
    EXPECT_TRUE(m_spPage->IsRefreshPending());
    // One millisecond short of the two seconds, so the single step that follows proves the exact
    // limit.
    m_juggler.Advance(1999);
    Pump();
    EXPECT_EQ(PostedCount(Page::GM_KTVPOKER_MTT_SCHEDULE_REFRESH_REQUEST), 0u);
    m_juggler.Advance(1);
    Pump();
    EXPECT_EQ(PostedCount(Page::GM_KTVPOKER_MTT_SCHEDULE_REFRESH_REQUEST), 1u);
    // The request is a single shot. A page whose list is not rebuilt afterwards does not ask again
    // by itself.
    EXPECT_FALSE(m_spPage->IsRefreshPending());
    // Each rebuild shown arms the next request, one at a time.
    Post("", Page::GM_KTVPOKER_MTT_SCHEDULE_DATA_REFRESHED, Json(R"({"refreshed": true})"));
    // Sent while the first one's request is still waiting. If it armed another, the count after
    // ten seconds would be 3 and not 2.
    Post("", Page::GM_KTVPOKER_MTT_SCHEDULE_DATA_REFRESHED, Json(R"({"refreshed": true})"));
    m_juggler.Advance(9999);
    Pump();
    EXPECT_EQ(PostedCount(Page::GM_KTVPOKER_MTT_SCHEDULE_REFRESH_REQUEST), 1u);
    m_juggler.Advance(1);
    Pump();
    EXPECT_EQ(PostedCount(Page::GM_KTVPOKER_MTT_SCHEDULE_REFRESH_REQUEST), 2u);
    // Time for three more requests passes, but no rebuild was announced since the last one, so
    // nothing was armed.
    m_juggler.Advance(30000);
    Pump();
    EXPECT_EQ(PostedCount(Page::GM_KTVPOKER_MTT_SCHEDULE_REFRESH_REQUEST), 2u) << "nothing without a rebuild";
    // Hidden, nothing more comes.
    Post("", Page::GM_KTVPOKER_MTT_SCHEDULE_DATA_REFRESHED, Json(R"({"refreshed": true})"));
    m_gate.Release();
    // The announcement just before had armed a request. Hiding has to cancel it, or it would ask
    // for a rebuild of a list nobody sees.
    ASSERT_TRUE(m_spPage->Show(false));
    EXPECT_FALSE(m_spPage->IsRefreshPending());
    m_juggler.Advance(30000);
    Pump();
    EXPECT_EQ(PostedCount(Page::GM_KTVPOKER_MTT_SCHEDULE_REFRESH_REQUEST), 2u);
}

TEST_F(MttSchedulePageTest, ARebuildNotMadeByTheWorkerIsShownByThePage)
{
    MakeAndShow("schedPage", true);
    auto spObserver = std::make_shared<CCountingObserver>();
    Rows().RegisterDataSetObserver(spObserver);
    // A payload whose "refreshed" is the boolean true means the rows were already shown, so the
    // page adds no announcement of its own. Anything else, even the number 1, a missing key or
    // null, makes the page announce the change once.
    struct SCase {
        const char* pszPayload;
        int nNotified;
    } const cases[] = {{R"({"refreshed": true})", 0}, {R"({"refreshed": false})", 1}, {"{}", 1}, {"null", 1},
                       {R"({"refreshed": 1})", 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszPayload);
        const int nBefore = spObserver->nChanged.load();
        Post("", Page::GM_KTVPOKER_MTT_SCHEDULE_DATA_REFRESHED, Json(c.pszPayload));
        EXPECT_EQ(spObserver->nChanged.load() - nBefore, c.nNotified);
    }
}

TEST_F(MttSchedulePageTest, TheLanguageTheTimeZoneAndATournamentsChangeReachTheRowsShown)
{
    MakeAndShow("schedPage", true);
    auto spObserver = std::make_shared<CCountingObserver>();
    Rows().RegisterDataSetObserver(spObserver);
    // Pushes the same id with a new name. The tables change at once, the record shown has to be
    // read again, which the tournament's own message in the last case brings about.
    m_db.Push(7301, "Sandbox Evening Deluxe");
    struct SCase {
        int nId;
        const char* pszPayload;
        // The offset 120 counts when it first arrives. The same value again changes nothing,
        // settings without an offset do not concern the list, and an offset given as text is
        // ignored, so these three announce nothing.
        int nNotified;
    } const cases[] = {
        {Page::ZRM_LANGUAGE_CHANGED, "null", 1},
        {Page::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, R"({"timeZoneOffset": 120})", 1},
        {Page::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, R"({"timeZoneOffset": 120})", 0},
        {Page::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, R"({"other": 1})", 0},
        {Page::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, R"({"timeZoneOffset": "120"})", 0},
        {Page::ZRM_KTVPOKERLIB_TOURNAMENT_CANCELLED, "7301", 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.nId) + " " + c.pszPayload);
        const int nBefore = spObserver->nChanged.load();
        Post("", c.nId, Json(c.pszPayload));
        EXPECT_EQ(spObserver->nChanged.load() - nBefore, c.nNotified);
    }
    EXPECT_EQ(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(Rows().GetItem(0), "tname")),
              TKtvString<char>("Sandbox Evening Deluxe"))
        << "the record shown is read again";
    // A view's own message of these ids is no broadcast.
    const int nBefore = spObserver->nChanged.load();
    Post("elsewhere", Page::ZRM_LANGUAGE_CHANGED);
    EXPECT_EQ(spObserver->nChanged.load(), nBefore);
}

TEST_F(MttSchedulePageTest, WhileTheLobbyViewCoversTheListNoRebuildIsAskedAndItsClosingAsksAtOnce)
{
    MakeAndShow();
    // The worker is stopped first, so that if it runs later in the test, a request made after this
    // point has started it.
    Rows().NotifyOwnerListVisiblityState(false);
    ASSERT_TRUE(WorkerStopped(Rows()));
    Post("", Page::GM_KTVPOKER_MTT_LOBBY_VIEW_SHOWN);
    EXPECT_TRUE(m_spPage->IsLobbyViewOpen());
    EXPECT_FALSE(m_spPage->IsRefreshPending());
    // Covered, the page still consumes the request, so nobody else handles it, but it does not
    // pass it to the provider.
    EXPECT_EQ(m_spPage->OnMessage(nullptr, Page::GM_KTVPOKER_MTT_SCHEDULE_REFRESH_REQUEST, CKtvVariant()),
              Page::MESSAGE_CONSUMED);
    EXPECT_FALSE(Rows().IsWorkerRunning()) << "no rebuild asked";
    // Requests are counted from here, so the check below does not depend on how many were posted
    // before.
    const size_t nRequests = PostedCount(Page::GM_KTVPOKER_MTT_SCHEDULE_REFRESH_REQUEST);
    Post("", Page::GM_KTVPOKER_MTT_LOBBY_VIEW_HIDDEN);
    EXPECT_FALSE(m_spPage->IsLobbyViewOpen());
    // The closing does not wait out the usual delay: a request is posted at once, and the same
    // pump delivers it to the page.
    EXPECT_EQ(PostedCount(Page::GM_KTVPOKER_MTT_SCHEDULE_REFRESH_REQUEST), nRequests + 1);
    EXPECT_TRUE(Rows().IsWorkerRunning()) << "the request the closing posted started a rebuild";
}

TEST_F(MttSchedulePageTest, ShowingAndHidingTwiceDoNothingAndEmptyShowParametersKeepTheMessages)
{
    MakeAndShow();
    // The false tells the caller that nothing changed, and the count of 1 that no second show
    // message was posted.
    EXPECT_FALSE(m_spPage->Show(true));
    EXPECT_EQ(PostedCount(SHOW_MESSAGE), 1u);
    ASSERT_TRUE(m_spPage->Show(false));
    EXPECT_FALSE(m_spPage->Show(false));
    Pump();
    EXPECT_EQ(PostedCount(HIDE_MESSAGE), 1u);
    // Empty parameters leave the earlier ids in force, so the next showing and hiding bring both
    // counts to 2.
    m_spPage->SetShowParams(Json("{}"));
    ASSERT_TRUE(m_spPage->Show(true));
    ASSERT_TRUE(m_spPage->Show(false));
    Pump();
    EXPECT_EQ(PostedCount(SHOW_MESSAGE), 2u);
    EXPECT_EQ(PostedCount(HIDE_MESSAGE), 2u);
    // Parameters that are not empty replace both ids: the show id becomes 0, which posts nothing,
    // and the hide id, not given here, becomes 0 too.
    m_spPage->SetShowParams(Json(R"({"msgIdPageShow": 0, "other": 1})"));
    ASSERT_TRUE(m_spPage->Show(true));
    Pump();
    EXPECT_EQ(PostedCount(SHOW_MESSAGE), 2u) << "a show parameter of 0 is none";
    EXPECT_EQ(m_spPage->GetHideMessageId(), 0);
}

TEST_F(MttSchedulePageTest, HidingStopsTheWorkerAndDropsTheFilterUnlessThePageWasShownAgainMeanwhile)
{
    MakeAndShow();
    // The filter serves as a mark: as long as it is applied, the clean-up that follows a hiding
    // has not run.
    Post("", Page::GM_KTVPOKER_MTT_SCHEDULE_FILTER_CHANGED, Json(R"({"tags": ["turbo"]})"));
    ASSERT_TRUE(Rows().IsUserFilterApplied());
    // Hidden and shown again before the hiding's message is handled: that message is stale.
    ASSERT_TRUE(m_spPage->Show(false));
    // No pump between the two calls, so the hiding's message is still in the queue when the page
    // is visible again. Handled as if it were current, it would stop the worker and drop the
    // filter of a page in use.
    ASSERT_TRUE(m_spPage->Show(true));
    Pump();
    EXPECT_TRUE(Rows().IsUserFilterApplied());
    EXPECT_TRUE(Rows().IsWorkerRunning());
    // Hidden for good.
    ASSERT_TRUE(m_spPage->Show(false));
    // Show(false) only posts the message. The stop, which waits for the worker, is left to the
    // message's handling, so the filter is still there until the pump.
    EXPECT_TRUE(Rows().IsUserFilterApplied()) << "not under the hiding's stage lock";
    Pump();
    EXPECT_FALSE(Rows().IsUserFilterApplied());
    EXPECT_FALSE(Rows().IsWorkerRunning());
    // The hiding stops the provider but does not take it from the page: it can still be asked for
    // its rows.
    EXPECT_TRUE(m_spPage->GetListDataProvider()->GetCount() >= 0);
}

TEST_F(MttSchedulePageTest, PauseStopsTheWorkerAndResumeAsksForARebuildOnlyWhileShown)
{
    MakeAndShow();
    ASSERT_TRUE(Rows().IsWorkerRunning());
    // Reaches the page directly, so no pump is needed before the checks.
    ktvpokertest::CHeadlessFramework::EnterBackground();
    EXPECT_FALSE(Rows().IsWorkerRunning());
    EXPECT_FALSE(m_spPage->IsRefreshPending());
    // Handed over here: the window hands out no messages while the application is in the background.
    m_spPage->OnMessage(nullptr, Page::GM_KTVPOKER_MTT_SCHEDULE_DATA_REFRESHED, Json(R"({"refreshed": true})"));
    EXPECT_FALSE(m_spPage->IsRefreshPending()) << "a rebuild announced before the pause arms nothing";
    ktvpokertest::CHeadlessFramework::EnterForeground();
    // The resume asks for a rebuild, and the request is what starts the stopped worker again.
    EXPECT_TRUE(Rows().IsWorkerRunning());
    ASSERT_TRUE(m_spPage->Show(false));
    // Delivers the hiding's message, which is what stops the worker. Without it the next check
    // would find the worker still running.
    Pump();
    ASSERT_FALSE(Rows().IsWorkerRunning());
    ktvpokertest::CHeadlessFramework::EnterBackground();
    ktvpokertest::CHeadlessFramework::EnterForeground();
    EXPECT_FALSE(Rows().IsWorkerRunning()) << "a hidden page listens to neither";
}

TEST_F(MttSchedulePageTest, TheLobbysStagesHiddenStopTheRebuildsAndShownAgainAskForOne)
{
    MakeAndShow();
    // The payload is the bare boolean: false for hidden, true for shown. The page itself stays
    // shown, only its list becomes inactive.
    Post("", Page::ZRM_KTVPOKERLIB_LOBBY_STAGES_SHOWN, CKtvVariant(false));
    EXPECT_FALSE(m_spPage->IsListActive());
    EXPECT_FALSE(m_spPage->IsRefreshPending());
    EXPECT_FALSE(Rows().IsWorkerRunning());
    // A rebuild announced on its way before the stop arms nothing, and a request finds the list stopped.
    Post("", Page::GM_KTVPOKER_MTT_SCHEDULE_DATA_REFRESHED, Json(R"({"refreshed": true})"));
    EXPECT_FALSE(m_spPage->IsRefreshPending());
    // With the list inactive the request must not reach the provider, since asking it for an
    // update would start the worker again.
    Post("", Page::GM_KTVPOKER_MTT_SCHEDULE_REFRESH_REQUEST);
    EXPECT_FALSE(Rows().IsWorkerRunning());
    // The resume comes while the page is shown but its list is inactive, which tells the two
    // conditions apart: being shown is not enough.
    ktvpokertest::CHeadlessFramework::EnterForeground();
    EXPECT_FALSE(Rows().IsWorkerRunning()) << "resume only while the list is active";
    Post("", Page::ZRM_KTVPOKERLIB_LOBBY_STAGES_SHOWN, CKtvVariant(true));
    EXPECT_TRUE(m_spPage->IsListActive());
    EXPECT_TRUE(Rows().IsWorkerRunning());
}

TEST_F(MttSchedulePageTest, ARowClickFromTheListExpandsItAndAnotherSendersDoesNot)
{
    MakeAndShow("schedPage", true);
    // The same message and payload as a real row click, differing in the sender alone, so the page
    // has to check where it comes from.
    Post("elsewhere", Page::ZRM_ITEM_SELECTED_CLICKED, Json(R"({"selection": 0})"));
    // An id of 0 stands for no expanded row.
    EXPECT_EQ(Rows().GetExpandedRowTournamentId(), 0u);
    EXPECT_EQ(PostedCount(Page::GM_KTVPOKER_MTT_SCHEDULE_ROW_CLICKED), 0u);
    ExpandFirstRow();
    EXPECT_EQ(Rows().GetExpandedRowTournamentId(), 7301u);
    EXPECT_EQ(Rows().GetCount(), 3) << "the expanded row below the first";
    ExpandFirstRow();
    EXPECT_EQ(Rows().GetExpandedRowTournamentId(), 0u) << "the expanded tournament's row closes it";
    // The click that closes the row is reported as well, so listeners cannot take this message as
    // a sign that a row was opened.
    EXPECT_EQ(PostedCount(Page::GM_KTVPOKER_MTT_SCHEDULE_ROW_CLICKED), 2u);
    // Showing again opens the list with no row expanded.
    ExpandFirstRow();
    ASSERT_TRUE(m_spPage->Show(false));
    ASSERT_TRUE(m_spPage->Show(true));
    EXPECT_EQ(Rows().GetExpandedRowTournamentId(), 0u);
}

TEST_F(MttSchedulePageTest, AnOrientationChangeHidesThePageAndBringsItBackWithItsListAndSort)
{
    MakeAndShow();
    // Moves the sort away from the initial one, so that column 1 with key 3 after the change can
    // only be the sort that was kept.
    Click("schedPageHeaderSortableColumn1");
    // The plain pointer is kept to compare identities: after the change the page must give back
    // this very set and not a new one.
    Page::__SDisplayObjectsSet__* pSet = m_spPage->GetCurrentDisplaySet();
    ASSERT_NE(pSet, nullptr);
    ASSERT_EQ(pSet->spListView->GetDataProvider(), m_spPage->GetListDataProvider());
    const auto eLandscape = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    // The test holds the stage's lock around each of the two callbacks while the page is shown.
    m_upHarness->Stage()->Lock();
    m_spPage->OnBeforeOrientationChanged(eLandscape);
    m_upHarness->Stage()->Unlock();
    EXPECT_FALSE(pSet->spRoot->GetVisible());
    // Taken off the list view only: the page keeps its provider and puts the same one back after
    // the change.
    EXPECT_EQ(pSet->spListView->GetDataProvider(), nullptr) << "no rows are asked for meanwhile";
    EXPECT_FALSE(Indicator(1)->GetVisible());
    m_upHarness->Stage()->Lock();
    m_spPage->OnOrientationChanged(eLandscape, m_upHarness->Stage());
    m_upHarness->Stage()->Unlock();
    EXPECT_EQ(m_spPage->GetCurrentDisplaySet(), pSet) << "the stage's tree is kept";
    EXPECT_TRUE(pSet->spRoot->GetVisible());
    EXPECT_EQ(pSet->spListView->GetDataProvider(), m_spPage->GetListDataProvider());
    EXPECT_EQ(m_spPage->GetSortInternalValue(), 3);
    // The tree is kept, but its arrow was hidden before the change, so the page has to show the
    // one of the current column again.
    EXPECT_TRUE(Indicator(1)->GetVisible());
    EXPECT_FALSE(Indicator(0)->GetVisible());
    EXPECT_EQ(Rows().GetSortColumn(), 3);
    // Hidden, a change leaves the tree hidden.
    ASSERT_TRUE(m_spPage->Show(false));
    // The page is hidden now, so the pair of callbacks that made the root visible above must leave
    // it alone.
    m_spPage->OnBeforeOrientationChanged(eLandscape);
    m_spPage->OnOrientationChanged(eLandscape, m_upHarness->Stage());
    EXPECT_FALSE(pSet->spRoot->GetVisible());
}

TEST_F(MttSchedulePageTest, AnOutsideFilterReachesTheListThroughTheFilterView)
{
    Make("schedPage", true);
    // The filter view does not exist until the page is first shown, so a filter from outside has
    // nothing to go through before that.
    EXPECT_EQ(m_spPage->GetFilterView(), nullptr) << "made with the first tree";
    ASSERT_TRUE(m_spPage->Show(true));
    ASSERT_NE(m_spPage->GetFilterView(), nullptr);
    ASSERT_NE(m_spPage->GetLegendView(), nullptr);
    EXPECT_TRUE(m_spPage->GetFilterView()->GetVisible());
    EXPECT_TRUE(m_spPage->GetLegendView()->GetVisible());
    Pump();
    ASSERT_FALSE(Rows().IsUserFilterApplied());
    // Refused: the data has neither the "externalFilterSetupData" wrapper nor the target
    // tournament that the message below carries.
    EXPECT_FALSE(m_spPage->ApplyExternalFilterData(Json(R"({"tags": ["turbo"]})")));
    Post("", Page::ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER,
         Json(R"({"externalFilterSetupData": {"tags": ["turbo"], "targetTournamentId": 7301}})"));
    EXPECT_TRUE(Rows().IsUserFilterApplied());
    // Receiving the filter marks it as applied. The rows change with the next pass, run here at
    // once so that the count is certain.
    ASSERT_TRUE(Rows().RunDataUpdatePass());
    // The tournament's id is the name searched; a record without tags passes a tag criterion.
    ASSERT_EQ(Rows().GetCount(), 1);
    // 7302 also has no tags, so it is the tournament's id in the filter that leaves 7301 as the
    // single row.
    EXPECT_EQ(Rows().GetTournamentId(0), 7301u);
    // An empty filter from the view clears it and asks for a rebuild.
    Post("", Page::GM_KTVPOKER_MTT_SCHEDULE_FILTER_CHANGED, Json("{}"));
    EXPECT_FALSE(Rows().IsUserFilterApplied());
}

} // namespace

} // namespace mttschedulepagetest
