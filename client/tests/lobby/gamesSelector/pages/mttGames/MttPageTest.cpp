// The tournaments page in the real container: page types 1 to 100 and the schedule pages they make, the choice of a schedule by the static filter
// tags that a filter message (110250) carries or of the first schedule with an outside filter, the fallback, and
// a tournament's lobby (110206): its detached window raised when the service has one, nothing for tournament 0.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/lobby/gamesSelector/pages/mttGames/CLobbyGamesSelectorMttPage.h"
#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttSchedulePage.h"
#include "client/lobby/history/CLobbyHistoryViewPageBase.h"
#include "client/lobby/mtt/detached/IDetachedSpecificMttLobbyService.h"
#include "client/tests/lobby/gamesSelector/pages/support/CGamesPageSuite.h"
#include "pokerlib/db/DBValueReaders.h"

namespace mttpage {

using Page = CLobbyGamesSelectorMttPage;

// Answers for the tournaments it is told have a window, and records what it was asked.
class CFakeDetachedLobbies : public IDetachedSpecificMttLobbyService {
public:
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return MESSAGE_PASSED_ON; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    // Records the request and reports success, so a test can tell a window that was raised from
    // one that was merely asked about.
    bool OpenTournamentView(uint64_t nId) override
    {
        vecOpened.push_back(nId);
        return true;
    }
    // Records the question before answering it, so an id that has no window still leaves a trace
    // in vecAsked. With the default nWindowOf of 0 the id 0 would be answered with true, which is
    // why the cases for tournament 0 expect that no question is asked at all.
    bool IsTournamentViewOpened(uint64_t nId) override
    {
        vecAsked.push_back(nId);
        return nId == nWindowOf;
    }
    // The one id that is answered with true; the tournament lobby test sets it to 7301 for each
    // case.
    uint64_t nWindowOf = 0;
    std::vector<uint64_t> vecAsked;
    std::vector<uint64_t> vecOpened;
};

// Entries of types 0 and 101 (never offered), the tickets tab, the first schedule and schedules with static
// filters: of the types that filter tags choose (2, 6 and above) and of one that they do not (4).
constexpr const char* PAGES = R"([
    {"pageType": 0}, {"pageType": 3, "menuDynamicTitleLangId": "lobby.tickets"},
    {"pageType": 1, "pageCreationData": {"dataProviderStaticFilter": {"tags": ["pko"]}}},
    {"pageType": 2, "pageCreationData": {"dataProviderStaticFilter": {"tags": ["pko", "deep"]}}},
    {"pageType": 6, "pageCreationData": {"dataProviderStaticFilter": {"tags": ["pko"]}}},
    {"pageType": 7, "pageCreationData": {"dataProviderStaticFilter": {"tags": []}}},
    {"pageType": 4, "pageCreationData": {"dataProviderStaticFilter": {"tags": ["bounty"]}}},
    {"pageType": 101, "pageCreationData": {"dataProviderStaticFilter": {"tags": ["bounty"]}}},
    {"pageType": 8, "pageCreationData": {"dataProviderStaticFilter": "bounty"}},
    {"pageType": 100, "pageCreationData": {"dataProviderStaticFilter": {"tags": ["bounty"]}}},
    {"pageType": 5}])";

class MttPageTest : public ktvclienttest::CGamesPageSuite {
protected:
    void SetUp() override
    {
        CGamesPageSuite::SetUp();
        // The callback holds a pointer to this fixture and reads m_bService at the time of each
        // query, so a test may switch the service off after SetUp has run. TearDown has to take
        // the callback away again before the fixture is destroyed.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (!m_bService || std::strcmp(pszIID, IDetachedSpecificMttLobbyService::IID) != 0)
                return false;
            *ppService = static_cast<IDetachedSpecificMttLobbyService*>(&m_detached);
            return true;
        });
    }
    void TearDown() override
    {
        // The base closes down while the service query is still installed, so a query made during
        // that step still finds a living fake. The callback is removed afterwards, while
        // m_detached still exists.
        CGamesPageSuite::TearDown();
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    }
    // Leaves the page loaded but out of view, so the filter message arrives at a hidden frame. The
    // assertion here ends just this helper; the calling test goes on after a failure.
    void OpenHidden()
    {
        Open(Page::VIEW_TYPE, PAGES);
        HideByOtherView();
        ASSERT_FALSE(Frame()->GetVisible());
    }
    // The page types in the order of the frame's list. A position in this result is also the index
    // that Visit, GetCurrentPageIndex and ExternalParamsAt work with.
    std::vector<int> Types() const
    {
        std::vector<int> vec;
        for (const auto& page : Frame()->GetAvailablePages())
            vec.push_back(page.nPageType);
        return vec;
    }

    CFakeDetachedLobbies m_detached;
    bool m_bService = true;
};

// PAGES names no layout prefixes in its entries, so the entries are listed and can be visited, but
// no visit leaves an instance in a sub-page pool.
TEST_F(MttPageTest, TypesUpTo100AreOfferedAndAnEntryWithoutItsLayoutsCreatesNoSubPage)
{
    Open(Page::VIEW_TYPE, PAGES);
    ASSERT_NE(PageAs<Page>(), nullptr);
    EXPECT_EQ(PageAs<Page>()->GetSupportedPageTypesCount(), 100);
    // Types 0 and 101 are dropped and the rest keep the order of the definition. Later
    // expectations count in this list: index 1 is type 1, index 2 is type 2, index 3 is type 6 and
    // index 7 is type 100.
    EXPECT_EQ(Types(), (std::vector<int>{3, 1, 2, 6, 7, 4, 8, 100, 5}));
    for (int n = 0; n < 9; ++n)
        Visit(n);
    for (const auto& [nType, pool] : Frame()->GetSubPagePools())
        EXPECT_TRUE(pool.vecInstances.empty()) << nType;
    EXPECT_FALSE(PageAs<Page>()->HasLobbyView()) << "a page without its container has no embedded lobby view";
}

// Every type but the tickets (3, whose view these layouts cannot build) and the hand history (5, the history page)
// gets a schedule page of its own entry's layouts, shown when visited.
TEST_F(MttPageTest, EveryTypeButTheTicketsAndHistoryViewsCreatesASchedule)
{
    const std::string strSchedule = R"("pageCreationData": {"pageContainerDefPrefix": "defSched",
        "listViewDataProviderPrefix": "defSched"})";
    std::string strPages;
    const int types[] = {1, 2, 3, 4, 5, 6, 100};
    // All entries share one layout text, so any difference in what a visit creates comes from the
    // page type alone.
    for (int nType : types)
        strPages += std::string(strPages.empty() ? "" : ", ") + R"({"pageType": )" + std::to_string(nType) + ", " +
                    strSchedule + "}";
    Open(Page::VIEW_TYPE, "[" + strPages + "]");
    // This has to hold before the loop below, which uses one index for both the types array and
    // the frame's list.
    ASSERT_EQ(Types(), (std::vector<int>{1, 2, 3, 4, 5, 6, 100}));
    for (size_t n = 0; n < std::size(types); ++n) {
        SCOPED_TRACE(types[n]);
        Visit(static_cast<int>(n));
        const auto it = Frame()->GetSubPagePools().find(types[n]);
        const bool bSchedule = types[n] != Page::PAGE_TYPE_TICKETS && types[n] != Page::PAGE_TYPE_HISTORY;
        // A type without a pool and a type with an empty pool both count as zero instances, so the
        // tickets tab passes either way.
        const size_t nInstances = it == Frame()->GetSubPagePools().end() ? 0 : it->second.vecInstances.size();
        // A fatal assertion, because the code below dereferences the iterator and takes the front
        // of the instances; neither is valid for a missing or empty pool.
        ASSERT_EQ(nInstances, types[n] == Page::PAGE_TYPE_TICKETS ? 0u : 1u);
        if (types[n] == Page::PAGE_TYPE_HISTORY) {
            EXPECT_NE(dynamic_cast<CLobbyHistoryViewPageBase*>(it->second.vecInstances.front().get()), nullptr);
        }
        if (!bSchedule)
            continue;
        // The cast proves the class of the page: an instance of another class gives null and stops
        // the test at the next line.
        auto* pSchedule = dynamic_cast<CLobbyGamesSelectorMttSchedulePage*>(it->second.vecInstances.front().get());
        ASSERT_NE(pSchedule, nullptr);
        EXPECT_TRUE(pSchedule->GetVisible());
        EXPECT_NE(pSchedule->GetListDataProvider(), nullptr);
    }
}

TEST_F(MttPageTest, TheFiltersTagsChooseTheScheduleAllOfWhoseStaticTagsTheyHold)
{
    // Traced against PAGES: "pko" alone fails type 2, which also needs "deep", and lands on type 6
    // at index 3, although type 1 carries the same tag earlier. "deep" alone fits no schedule; the
    // empty tag list of type 7 does not count as a match, so the first schedule at index 1 is
    // taken. "bounty" passes over type 4 and over type 8, whose filter is a text and not a map,
    // and reaches type 100 at index 7.
    struct SCase {
        const char* pszName;
        const char* pszPayload;
        int nChosen;
        // True where the outside filter must arrive in the parameters of the chosen page. It is
        // false for the tag "nothing" even though that message carries an outside filter: a text
        // among the tags takes precedence, also when no schedule has it.
        bool bFilterHandedOver;
    } const cases[] = {
        {"both tags of the type-2 schedule", R"({"tags": ["deep", "pko"]})", 2, false},
        {"one tag twice is not two tags", R"({"tags": ["pko", "pko"]})", 3, false},
        {"one of two tags: the first schedule of type 6 and above that has it", R"({"tags": ["pko"]})", 3, false},
        {"tags of a type-4 schedule only reach type 100", R"({"tags": ["bounty"]})", 7, false},
        {"a tag no schedule has: the first schedule", R"({"tags": ["deep"]})", 1, false},
        {"tags before an outside filter", R"({"tags": ["nothing"], "externalFilterSetupData": {"a": 1}})", 1, false},
        {"an outside filter goes to the first schedule", R"({"tags": [], "externalFilterSetupData": {"a": 1}})", 1,
         true},
        {"no texts among the tags", R"({"tags": [1, 2], "externalFilterSetupData": {"a": 1}})", 1, true},
        {"neither", R"({"filter": 1})", 1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The page is opened again for each case, because the check below looks at the parameters
        // of all entries and must not meet a filter from the case before.
        OpenHidden();
        Broadcast(Page::ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER, c.pszPayload);
        EXPECT_EQ(Frame()->GetCurrentPageIndex(), c.nChosen);
        // Looks at all entries and not just the chosen one, so a filter handed to a second page as
        // well would be noticed.
        for (int n = 0; n < static_cast<int>(Frame()->GetAvailablePages().size()); ++n) {
            const CKtvVariant params = ExternalParamsAt(n);
            const CKtvVariant* pFilter = ktvpokerlib::dbread::Find(params, "externalFilterSetupData");
            const bool bExpected = c.bFilterHandedOver && n == 1;
            EXPECT_EQ(pFilter != nullptr, bExpected) << n;
            // The expectation above does not stop the test, so the pointer is tested again before
            // it is dereferenced.
            if (bExpected && pFilter) {
                EXPECT_EQ(ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(*pFilter, "a")), 1);
            }
        }
    }
}

TEST_F(MttPageTest, ATournamentsLobbyIsRaisedInItsDetachedWindow)
{
    struct SCase {
        const char* pszName;
        const char* pszPayload;
        // Questions and openings are kept apart: 7302 is asked about but not opened, while the
        // payloads that yield no tournament must not even lead to a question.
        std::vector<uint64_t> vecAsked;
        std::vector<uint64_t> vecOpened;
    } const cases[] = {
        {"the tournament's number", "7301", {7301}, {7301}},
        {"the tournament in a map", R"({"tourId": 7301})", {7301}, {7301}},
        {"a tournament without a window", R"({"tourId": 7302})", {7302}, {}},
        {"the number 0", "0", {}, {}},
        {"tournament 0 in a map", R"({"tourId": 0})", {}, {}},
        {"a map without the key", R"({"trid": 7301})", {}, {}},
        {"an empty map", "{}", {}, {}},
        {"the number as text, as a link gives it", R"({"tourId": "7301"})", {7301}, {7301}},
        {"text that is no number", R"({"tourId": "73a1"})", {}, {}},
        {"empty text", R"({"tourId": ""})", {}, {}},
        {"a negative number as text", R"({"tourId": "-7301"})", {}, {}},
        {"text past 64 bits", R"({"tourId": "18446744073709551616"})", {}, {}},
        {"a negative number", "-7301", {}, {}},
        {"a number past 32 bits", "9223372036854775807", {9223372036854775807ULL}, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Assigning a new fake empties both records but keeps the object's address, so the
        // callback installed in SetUp stays valid.
        m_detached = CFakeDetachedLobbies();
        m_detached.nWindowOf = 7301;
        Open(Page::VIEW_TYPE, PAGES);
        Broadcast(Page::ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY, c.pszPayload);
        EXPECT_EQ(m_detached.vecAsked, c.vecAsked);
        EXPECT_EQ(m_detached.vecOpened, c.vecOpened);
        // Raising the detached window, or failing to, leaves the games selector itself in view.
        EXPECT_TRUE(Frame()->GetVisible());
    }
    // A decimal number counts as an id when it has no fraction: 12.0 gives 12, while 12.5 gives 0,
    // the value for no tournament.
    EXPECT_EQ(Page::TournamentIdOf(ktvpokertest::Json(R"({"tourId": 12.0})")), 12u);
    EXPECT_EQ(Page::TournamentIdOf(ktvpokertest::Json(R"({"tourId": 12.5})")), 0u);
}

TEST_F(MttPageTest, WithoutTheDetachedLobbiesServiceATournamentsLobbyAsksNothing)
{
    // Takes effect although SetUp has already installed the callback, because the callback reads
    // the flag when it is queried.
    m_bService = false;
    Open(Page::VIEW_TYPE, PAGES);
    Broadcast(Page::ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY, "7301");
    EXPECT_TRUE(m_detached.vecAsked.empty());
    EXPECT_TRUE(Frame()->GetVisible());
    // Sent to the same page after the lobby message, to show that it still reacts to the
    // disconnection when the service was never there.
    Broadcast(Page::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED);
    EXPECT_TRUE(Frame()->GetAvailablePages().empty()) << "the frame lets go of its list";
}

} // namespace mttpage
