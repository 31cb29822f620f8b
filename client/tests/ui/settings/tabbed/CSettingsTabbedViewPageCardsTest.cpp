// The cards page inside the settings popup on a headless stage, with the real settings tables and texture
// services answering as the real ones: the French toggle, loading states, the grid's hit test, card backs and the
// rabbit-hunt options.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/tests/ui/settings/tabbed/support/CSettingsTextureServices.h"
#include "client/tests/ui/settings/tabbed/support/CSettingsGridClick.h"
#include "client/tests/ui/settings/tabbed/support/CSettingsPagesDefinitions.h"
#include "client/tests/ui/settings/tabbed/support/CSettingsPopupFixture.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewPageCards.h"
#include "client/ui/settings/tabbed/providers/CSettingsTabbedViewPageCardsDecksListDataProvider.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/lists/CListView.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace cardspagetest {

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CDateTimeUtil;
using Page = CSettingsTabbedViewPageCards;

namespace {

constexpr const char* DECKS_LIST = "settingsPopupCardsPageCardDecksListView";
constexpr const char* BACKS_LIST = "settingsPopupCardsPageCardBacksListView";
constexpr const char* FRENCH_TOGGLE = "settingsPopupCardsPageToggleFrenchDeck";

// The clock is fixed for every test of the suite, since the page stores the time of a deck change
// and the tests compare it exactly.
class SettingsPageCardsTest : public ktvclienttest::CSettingsPopupSuite {
protected:
    void SetUp() override
    {
        CSettingsPopupSuite::SetUp();
        CDateTimeUtil::SetFixedTime(1'700'000'000);
    }
    void TearDown() override
    {
        // The base is torn down while the clock is still fixed. The reset must follow, because the
        // fixed time is held statically and would otherwise reach the tests run later.
        CSettingsPopupSuite::TearDown();
        CDateTimeUtil::Reset();
    }
    bool MakeCardsPopup(int nLayout = 1)
    {
        if (!MakePopup(ktvclienttest::PopupDefinitions(
                           R"({"pageType": 2, "pageCreationData": {"pageContainerDefPrefix": "cpDef"}})",
                           ktvclienttest::CardsPageDefinitions()),
                       nLayout))
            return false;
        m_spPopup->m_vecApplicationTypes = {2};
        return Open();
    }
    Page* CardsPage() const { return dynamic_cast<Page*>(m_spPopup->GetCreatedPage(2)); }
    libzarn::CListView* List(const char* pszId) const
    {
        return dynamic_cast<libzarn::CListView*>(m_upHarness->Find(pszId).get());
    }
    // The player clicks at x pixels right of the list's left edge on the row.
    int ClickAt(const char* pszList, int nRow, int nX)
    {
        return ktvclienttest::ClickGridList(*m_upHarness, CardsPage(), pszList, nRow, nX);
    }
    // Cells start 60 pixels apart, and 25 pixels in is well inside a cell: cell 1 is clicked at
    // 85.
    int ClickCell(const char* pszList, int nRow, int nCell) { return ClickAt(pszList, nRow, nCell * 60 + 25); }
    void Toggle(bool bOn)
    {
        m_upHarness->Find(FRENCH_TOGGLE)->SetSelectedState(bOn);
        m_upHarness->Post(FRENCH_TOGGLE, 110218, CKtvVariant(bOn));
        m_upHarness->Pump();
    }
    // The texture services finished the deck they were loading and announce it.
    void FinishLoading()
    {
        // The flag is cleared before the message goes out, so a page that asks the services while
        // handling it finds the loading finished.
        m_textures.SetLoading(false);
        Broadcast(ktvpokerlib::IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED,
                  CKtvVariant(m_textures.GetCurrentCardsDeckId()));
    }
    bool UserValue(const char* pszKey, CKtvVariant& value) { return m_spDatabase->User().GetValue(pszKey, value); }
    uint64_t ChangedAt()
    {
        CKtvVariant value;
        // 0 stands for "never stored", which the fixed time cannot be mistaken for.
        return UserValue(Page::DECK_CHANGED_AT_KEY, value) ? dbread::UInt64(&value) : 0;
    }
    bool Enabled(const char* pszId) { return m_upHarness->Find(pszId)->GetEnabled(); }
    bool Visible(const char* pszId) { return m_upHarness->Find(pszId)->GetVisible(); }
    std::vector<std::string> ListedDecks()
    {
        std::vector<std::string> vec;
        TKtvString<char> strId;
        // Walks the indices until the provider refuses one, so a comparison with the result checks
        // the order and the length of the list together.
        for (size_t i = 0; CardsPage()->GetDecksProvider()->GetCardDeckIdAtIndex(i, strId); ++i)
            vec.push_back(strId.c_str());
        return vec;
    }

    // As a member it is made anew for each test, so the recorded requests start empty and can be
    // compared as whole lists.
    ktvclienttest::CSettingsTextureServices m_textures;
};

// Needs no popup or stage, because the target deck is worked out from the two arguments alone.
TEST(SettingsPageCardsFrenchTarget, AddsOrRemovesOnlyTheFrenchPart)
{
    // The ending is recognised in any letter case and is added only if absent: "classic-Fr" stays
    // as it is when switched on, and "four-color-FR" loses its ending when switched off. The
    // hyphen is part of the ending, so the bare name "fr" is left alone.
    struct SCase {
        const char* pszDeck;
        bool bOn;
        const char* pszTarget;
    } cases[] = {
        {"classic", true, "classic-fr"},    {"classic-fr", false, "classic"}, {"four-color", true, "four-color-fr"},
        {"four-color", false, "four-color"}, {"four-color-FR", false, "four-color"}, {"classic-Fr", true, "classic-Fr"},
        {"", true, "-fr"},                  {"fr", false, "fr"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.pszDeck) + (c.bOn ? " on" : " off"));
        EXPECT_EQ(std::string(Page::FrenchToggleTarget(c.pszDeck, c.bOn).c_str()), c.pszTarget);
    }
}

TEST_F(SettingsPageCardsTest, FrenchToggleSwitchesToTheFrenchDeckAndBack)
{
    for (const char* pszDeck : {"classic", "four", "classic-fr", "four-fr"})
        m_textures.AddDeck(pszDeck);
    m_textures.SetCurrent("classic");
    m_spDatabase->m_strJurisdiction = "FR";
    ASSERT_TRUE(MakeCardsPopup());
    EXPECT_TRUE(Visible("settingsPopupCardsPageContainerFrenchDeck"));
    EXPECT_FALSE(m_upHarness->Find(FRENCH_TOGGLE)->GetSelectedState());
    // While a plain deck is current, the list leaves out the French ones.
    EXPECT_EQ(ListedDecks(), (std::vector<std::string>{"classic", "four"}));

    Toggle(true);
    // The request names the French form of the current deck, so the player keeps the same style of
    // cards.
    EXPECT_EQ(m_textures.DeckRequests(), std::vector<std::string>{"classic-fr"});
    EXPECT_EQ(ChangedAt(), 1'700'000'000u);
    // While the French deck loads, the toggle cannot be touched.
    EXPECT_FALSE(m_upHarness->Find(FRENCH_TOGGLE)->GetTouchable());
    FinishLoading();
    EXPECT_TRUE(m_upHarness->Find(FRENCH_TOGGLE)->GetTouchable());
    EXPECT_TRUE(m_upHarness->Find(FRENCH_TOGGLE)->GetSelectedState());
    // The list turns over to the French decks only after the loading has finished and the French
    // deck is the current one.
    EXPECT_EQ(ListedDecks(), (std::vector<std::string>{"classic-fr", "four-fr"}));

    // The clock moves on by 100 seconds, so the second switch must write a time of its own and
    // cannot pass with the first one's.
    CDateTimeUtil::SetFixedTime(1'700'000'100);
    Toggle(false);
    EXPECT_EQ(m_textures.DeckRequests(), (std::vector<std::string>{"classic-fr", "classic"}));
    EXPECT_EQ(ChangedAt(), 1'700'000'100u);
}

TEST_F(SettingsPageCardsTest, LoadingDeckDisablesBothListsUntilItIsLoaded)
{
    // At index 1 this deck has blue and the next one has green, so a later click on that cell
    // tells whether the list of backs was filled again for the new deck.
    m_textures.AddDeck("classic", {{"red", "backRed"}, {"blue", "backBlue"}});
    m_textures.AddDeck("four", {{"red", "backRed"}, {"green", "backGreen"}, {"blue", "backBlue"}});
    m_textures.SetCurrent("classic");
    ASSERT_TRUE(MakeCardsPopup());
    ASSERT_TRUE(Enabled(DECKS_LIST));
    ASSERT_EQ(ClickCell(DECKS_LIST, 0, 1), 0);
    EXPECT_EQ(m_textures.DeckRequests(), std::vector<std::string>{"four"});
    // The backs belong to the deck, so both lists are locked while it loads, not just the one that
    // was clicked.
    EXPECT_FALSE(Enabled(DECKS_LIST));
    EXPECT_FALSE(Enabled(BACKS_LIST));
    // While loading, neither list chooses anything.
    ClickCell(DECKS_LIST, 0, 0);
    ClickCell(BACKS_LIST, 0, 1);
    // The counts must stay as they were: the clicks are sent straight to the page, which has to
    // refuse them itself.
    EXPECT_EQ(m_textures.DeckRequests().size(), 1u);
    EXPECT_TRUE(m_textures.BackRequests().empty());

    FinishLoading();
    EXPECT_TRUE(Enabled(DECKS_LIST));
    EXPECT_TRUE(Enabled(BACKS_LIST));
    // The new deck's three backs are listed: the third cell chooses green.
    ASSERT_EQ(ClickCell(BACKS_LIST, 0, 1), 0);
    EXPECT_EQ(m_textures.BackRequests(), std::vector<std::string>{"green"});
    // Choosing a back locks its list too, until a message of its own reports the change; the deck
    // message plays no part here.
    EXPECT_FALSE(Enabled(BACKS_LIST));
    Broadcast(ktvpokerlib::IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_BACK_CHANGED, CKtvVariant("green"));
    EXPECT_TRUE(Enabled(BACKS_LIST));
}

TEST_F(SettingsPageCardsTest, GridClicksCountCellsByTheItemsPerRow)
{
    std::vector<std::string> vecDecks;
    // With three cells in a row, eleven decks fill rows 0 to 2 and leave two in row 3. Row 2, cell
    // 1 is 2 * 3 + 1 = 7, and row 3, cell 1 is 10, the last deck. Row 3, cell 2 would be 11, which
    // does not exist.
    for (int i = 0; i < 11; ++i) {
        vecDecks.push_back("deck" + std::to_string(i));
        m_textures.AddDeck(vecDecks.back());
    }
    m_textures.SetCurrent("deck0");
    ASSERT_TRUE(MakeCardsPopup());
    struct SCase {
        int nRow;
        int nX;
        const char* pszRequested;
    } cases[] = {
        {2, 60 + 25, "deck7"}, // the second cell of the third row
        {3, 2 * 60 + 25, nullptr}, // past the last deck
        {3, 60, "deck10"},     // the cell's left edge
        {1, 55, nullptr},      // between two cells
        {4, 25, nullptr},      // no such row
        {-1, 25, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nRow * 1000 + c.nX);
        m_textures.SetLoading(false);
        // Each case starts from deck0 again, because a deck that is already current is not
        // requested a second time.
        m_textures.SetCurrent("deck0");
        // Requests pile up over the cases, so a click is judged by whether the count grew, not by
        // the list as a whole.
        const size_t nBefore = m_textures.DeckRequests().size();
        ClickAt(DECKS_LIST, c.nRow, c.nX);
        const bool bRequested = m_textures.DeckRequests().size() > nBefore;
        ASSERT_EQ(bRequested, c.pszRequested != nullptr);
        if (bRequested) {
            EXPECT_EQ(m_textures.DeckRequests().back(), c.pszRequested);
        }
        // Also tells the page that the loading is over, which unlocks the lists for the next case.
        FinishLoading();
    }
}

TEST_F(SettingsPageCardsTest, RabbitHuntShowsTheDefaultWithoutWritingIt)
{
    ASSERT_TRUE(MakeCardsPopup());
    const auto radio = [this](int i) {
        return m_upHarness->Find("settingsPopupCardsPageRadioButtonRabbitHuntFeature" + std::to_string(i))
            ->GetSelectedState();
    };
    CKtvVariant value;
    // Option 2 is the default for a key that is not stored.
    EXPECT_TRUE(radio(2));
    EXPECT_FALSE(radio(0) || radio(1));
    // Showing the default must not write it, or the key would look like the player's own choice.
    EXPECT_FALSE(UserValue(Page::RABBIT_HUNT_KEY, value));
    EXPECT_TRUE(Visible("settingsPopupCardsPageRabbitHuntFeatureMainContainer"));

    Click("settingsPopupCardsPageRabbitHuntFeatureOptionContainer0");
    ASSERT_TRUE(UserValue(Page::RABBIT_HUNT_KEY, value));
    // The option's index is stored as an int, and the first option as a real 0, which is not the
    // same as a missing key.
    EXPECT_EQ(value.GetType(), CKtvVariant::Type::INT);
    EXPECT_EQ(dbread::Int(&value), 0);
    EXPECT_TRUE(radio(0));
    EXPECT_FALSE(radio(2));
    // Another window stores 1: the page shows it from its next showing on.
    m_spDatabase->User().SetValue(Page::RABBIT_HUNT_KEY, CKtvVariant(1));
    m_upHarness->Pump();
    // Unlike the tagged toggles, these radio buttons do not follow the table while the page is
    // visible.
    EXPECT_TRUE(radio(0));
    Close();
    ASSERT_TRUE(Open());
    EXPECT_TRUE(radio(1));
}

TEST_F(SettingsPageCardsTest, ConfigurationHidesTheRabbitHuntOptions)
{
    // Put into the configuration before the popup is made, and so in place by the time the page
    // decides what to show.
    m_spDatabase->m_mapConfig["disableRabbitHuntFeature"] = CKtvVariant(true);
    ASSERT_TRUE(MakeCardsPopup());
    EXPECT_FALSE(Visible("settingsPopupCardsPageRabbitHuntFeatureMainContainer"));
}

TEST_F(SettingsPageCardsTest, FrenchDeckOutsideFranceStillListsFrenchDecks)
{
    m_textures.AddDeck("classic-fr", {{"red", "backRed"}});
    m_textures.AddDeck("four-fr");
    m_textures.AddDeck("classic");
    m_textures.SetCurrent("classic-fr");
    m_spDatabase->m_strJurisdiction = "NL";
    ASSERT_TRUE(MakeCardsPopup());
    EXPECT_FALSE(Visible("settingsPopupCardsPageContainerFrenchDeck"));
    // The toggle follows the current deck's name even in a hidden container; the jurisdiction
    // decides only whether the container is shown.
    EXPECT_TRUE(m_upHarness->Find(FRENCH_TOGGLE)->GetSelectedState());
    // The plain deck is left out for the same reason: the current deck, not the jurisdiction,
    // selects which kind is listed.
    EXPECT_EQ(ListedDecks(), (std::vector<std::string>{"classic-fr", "four-fr"}));
    // One card back only: no choice to show.
    EXPECT_FALSE(Visible("settingsPopupCardsPageContainerCardBacks"));
    EXPECT_TRUE(Visible("settingsPopupCardsPageContainerCardDecks"));
}

TEST_F(SettingsPageCardsTest, RefusedDeckRequestStoresNothing)
{
    m_textures.AddDeck("classic");
    m_textures.AddDeck("four");
    m_textures.SetCurrent("classic");
    ASSERT_TRUE(MakeCardsPopup());
    // The current deck is not requested again; an unknown French deck is refused (-1).
    ClickCell(DECKS_LIST, 0, 0);
    // The first cell is the current deck, and choosing it again must not start a loading that
    // would lock the lists for nothing.
    EXPECT_TRUE(m_textures.DeckRequests().empty());
    Toggle(true);
    // The request does reach the services and is recorded, although no deck of that name was
    // added.
    EXPECT_EQ(m_textures.DeckRequests(), std::vector<std::string>{"classic-fr"});
    // The time of change is stored only for a request that was accepted, so a refused one leaves
    // no trace in the settings.
    EXPECT_EQ(ChangedAt(), 0u);
    // After a refusal no loaded message would come to unlock the list, so it must not have been
    // disabled.
    EXPECT_TRUE(Enabled(DECKS_LIST));
}

} // namespace

} // namespace cardspagetest
