// The cash games page's choice of a play sub-page for a selected cash game (110239) in the real container, over
// the real cash games table: the play sub-page whose game filter names the game opens with the game selected in
// its list, at once when shown and at the next showing when hidden; a game no filter names, an unknown or
// malformed id fall back to a play sub-page; without the table nothing happens.

#include <gtest/gtest.h>

#include <string>

#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGamesSelectorCashGamesPage.h"
#include "client/tests/lobby/gamesSelector/pages/support/CGamesPageSuite.h"
#include "pokerlib/db/DBValueReaders.h"

namespace cashselection {

constexpr int SELECT_CASH_GAME = CLobbyGamesSelectorCashGamesPage::ZRM_KTVPOKERLIB_SELECT_CASH_GAME;
constexpr const char* HOLDEM_FILTER = R"({"game": "HoldEm", "type": "NL", "variant": "trad"})";
constexpr const char* OMAHA_FILTER = R"({"game": "Omaha", "type": "PL", "variant": "trad"})";
// Not checked: the play sub-page's own handling of the message may select the game too.
constexpr int ANY_SELECTION = -2;
// What a play sub-page's list selects by itself: its first game (the smallest blinds).
constexpr int HOLDEM_FIRST = 105;
constexpr int OMAHA_FIRST = 106;

// The tickets tab, two play sub-pages (hold'em, Omaha) and one whose filter lacks its variant.
std::string Pages()
{
    const std::string strCreation = ktvclienttest::CGamesPageSuite::CASH_PLAY_CREATION;
    return R"([{"pageType": 2, "menuDynamicTitleLangId": "lobby.tickets"},
        {"pageType": 1, "pageCreationData": )" + strCreation + R"(, "pageShowData": {"gameTypeFilter": )" +
           HOLDEM_FILTER + R"(}},
        {"pageType": 1, "pageCreationData": )" + strCreation + R"(, "pageShowData": {"gameTypeFilter": )" +
           OMAHA_FILTER + R"(}},
        {"pageType": 1, "pageCreationData": )" + strCreation +
           R"(, "pageShowData": {"gameTypeFilter": {"game": "Omaha", "type": "PL"}}}])";
}

class CashGamesPageSelectionTest : public ktvclienttest::CGamesPageSuite {
protected:
    void SetUp() override
    {
        CGamesPageSuite::SetUp();
        FeedCashGames(R"([[101, "Birch", "trad", "HoldEm", "NL", 5, 10, 200, 1000, 0, "", 0],
            [102, "Cedar", "trad", "Omaha", "PL", 25, 50, 1000, 5000, 0, "", 0],
            [103, "Elm", "trad", "HoldEm", "PL", 100, 200, 4000, 20000, 0, "", 0],
            [104, "Fir", "turbo", "Omaha", "PL", 100, 200, 4000, 20000, 0, "", 0],
            [105, "Aspen", "trad", "HoldEm", "NL", 1, 2, 40, 200, 0, "", 0],
            [106, "Yew", "trad", "Omaha", "PL", 1, 2, 40, 200, 0, "", 0]])");
    }
    // Opens the page with both play sub-pages made and shown listing their games, then goes to the given one.
    void OpenAt(int nStart)
    {
        Open(2, Pages());
        Visit(1);
        ListGamesOfFilter(1, HOLDEM_FILTER);
        Visit(2);
        ListGamesOfFilter(2, OMAHA_FILTER);
        Visit(1);
        Visit(2);
        Visit(nStart);
        ASSERT_EQ(Frame()->GetCurrentPageIndex(), nStart);
    }
    bool NoExternalParams() const
    {
        for (const auto& page : Frame()->GetAvailablePages()) {
            if (page.varExternalParams.GetType() != CKtvVariant::Type::NONE)
                return false;
        }
        return true;
    }
    int GameIdIn(int nIndex) const
    {
        const CKtvVariant params = ExternalParamsAt(nIndex);
        return ktvpokerlib::dbread::Int(ktvpokerlib::dbread::Find(params, "gameId"), -1);
    }
};

TEST_F(CashGamesPageSelectionTest, AShownPageOpensThePlaySubPageThatListsTheGame)
{
    struct SCase {
        const char* pszName;
        int nStart;
        const char* pszPayload;
        int nOpened;
        int nSelected;
    } const cases[] = {
        {"the second play sub-page's game", 1, R"({"selectGameId": 102})", 2, 102},
        {"the first play sub-page's game", 2, R"({"selectGameId": 101})", 1, 101},
        {"the open play sub-page's own game", 2, R"({"selectGameId": 102})", 2, ANY_SELECTION},
        {"a game no filter names keeps the play sub-page", 2, R"({"selectGameId": 104})", 2, OMAHA_FIRST},
        {"an unknown game", 2, R"({"selectGameId": 999})", 2, OMAHA_FIRST},
        {"an id as text", 1, R"({"selectGameId": "102"})", 1, HOLDEM_FIRST},
        {"an id past 32 bits", 1, R"({"selectGameId": 4294967398})", 1, HOLDEM_FIRST},
        {"a negative id", 1, R"({"selectGameId": -102})", 1, HOLDEM_FIRST},
        {"a real id", 1, R"({"selectGameId": 102.5})", 1, HOLDEM_FIRST},
        {"no id", 1, R"({"gameId": 102})", 1, HOLDEM_FIRST},
        {"no map", 1, "102", 1, HOLDEM_FIRST},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        OpenAt(c.nStart);
        Broadcast(SELECT_CASH_GAME, c.pszPayload);
        Settle();
        EXPECT_EQ(Frame()->GetCurrentPageIndex(), c.nOpened);
        EXPECT_TRUE(NoExternalParams()) << "a game to select is handed over at once or not at all";
        if (c.nSelected != ANY_SELECTION) {
            EXPECT_EQ(SelectedGameAt(c.nOpened), c.nSelected);
        }
    }
}

TEST_F(CashGamesPageSelectionTest, AHiddenPageOpensTheChosenPlaySubPageWithTheGameAtItsNextShowing)
{
    struct SCase {
        const char* pszName;
        const char* pszPayload;
        int nChosen;
        int nGameId;
        int nSelected;
    } const cases[] = {
        {"the second play sub-page's game", R"({"selectGameId": 102})", 2, 102, 102},
        {"the page it was left on", R"({"selectGameId": 101})", 1, 101, 101},
        {"a game no filter names: the first play sub-page", R"({"selectGameId": 103})", 1, -1, HOLDEM_FIRST},
        {"an unknown game: the first play sub-page", R"({"selectGameId": 0})", 1, -1, HOLDEM_FIRST},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        OpenAt(1);
        HideByOtherView();
        ASSERT_FALSE(Frame()->GetVisible());
        Broadcast(SELECT_CASH_GAME, c.pszPayload);
        EXPECT_EQ(Frame()->GetCurrentPageIndex(), c.nChosen);
        EXPECT_EQ(GameIdIn(c.nChosen), c.nGameId);
        for (int n : {0, 1, 2, 3}) {
            if (n != c.nChosen) {
                EXPECT_EQ(ExternalParamsAt(n).GetType(), CKtvVariant::Type::NONE) << n;
            }
        }
        BackFromOtherView();
        EXPECT_EQ(Frame()->GetCurrentPageIndex(), c.nChosen);
        EXPECT_EQ(SelectedGameAt(c.nChosen), c.nSelected);
        EXPECT_TRUE(NoExternalParams()) << "handed over once";
    }
}

TEST_F(CashGamesPageSelectionTest, FromTheEmptyTicketsTabTheFallbackOpensTheFirstPlaySubPage)
{
    struct SCase {
        const char* pszPayload;
        int nOpened;
    } const cases[] = {
        {R"({"selectGameId": 103})", 1},
        {R"({"selectGameId": 999})", 1},
        {R"({"selectGameId": 102})", 2},
        {R"({})", -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszPayload);
        Open(2, Pages());
        ASSERT_EQ(Frame()->GetCurrentPageIndex(), -1) << "the tickets tab has no sub-page";
        Broadcast(SELECT_CASH_GAME, c.pszPayload);
        Settle();
        EXPECT_EQ(Frame()->GetCurrentPageIndex(), c.nOpened);
    }
}

TEST_F(CashGamesPageSelectionTest, WithoutTheCashGamesTableNothingIsChosen)
{
    Tables().bCashGames = false;
    Open(2, Pages());
    Broadcast(SELECT_CASH_GAME, R"({"selectGameId": 999})");
    Settle();
    EXPECT_EQ(Frame()->GetCurrentPageIndex(), -1) << "not even the fallback";
    Visit(2);
    Broadcast(SELECT_CASH_GAME, R"({"selectGameId": 101})");
    Settle();
    EXPECT_EQ(Frame()->GetCurrentPageIndex(), 2);
    EXPECT_TRUE(NoExternalParams());
}

} // namespace cashselection
