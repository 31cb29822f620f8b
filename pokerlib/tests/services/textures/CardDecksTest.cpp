// Card decks and card backs on the real assets manager: the deck listing, choosing and switching decks with their
// return codes and messages, atlas release order, mipmaps, and the card-back list, keys and per-deck flag.

#include <gtest/gtest.h>

#include "framework/assets/CTextureAtlas.h"
#include "pokerlib/tests/services/textures/support/CTextureServicesFixture.h"

namespace ktvpokertest {
namespace {

using Timing = CAnsweringFileCache::ETiming;
using Messages = std::vector<std::pair<int, std::string>>;

constexpr int LOADED = Service::ZRM_KTVPOKERLIB_CARD_DECK_LOADED;
constexpr int STARTED = Service::ZRM_KTVPOKERLIB_CARD_DECK_LOADING_STARTED;
constexpr int BACK = Service::ZRM_KTVPOKERLIB_CARD_BACK_CHANGED;

// Broadcasts returns what was sent since the last look, so each comparison covers only the steps
// just before it. Most tests begin with StartWithClassic, which clears the messages of the
// start-up load.
class CardDecksTest : public CTextureServicesFixture {
protected:
    bool Atlas(const char* pszDeck)
    {
        // The service's deck ids leave out the "atlas_cards_" prefix that the assets manager uses,
        // so it is put back here.
        return pAssets->GetTextureAtlas(std::string("atlas_cards_") + pszDeck) != nullptr;
    }
    // Started with the classic deck stored and loaded.
    void StartWithClassic(const std::string& strExtra = "")
    {
        Settings().SetValue("userCardDeckId", CKtvVariant("classic"));
        // A failed ASSERT leaves only this helper, and the calling test runs on. Look at the first
        // reported failure before the ones that follow it.
        ASSERT_TRUE(Start(strExtra));
        Settle();
        ASSERT_TRUE(Atlas("classic"));
        // Drops the messages of the start-up load, which would otherwise appear in the first
        // comparison of each test.
        witness.Collect();
    }
};

TEST_F(CardDecksTest, TheListingFollowsTheLocalizedFlag)
{
    // The edge cases are in the ids: "big-" ends in a dash with no language after it and counts as
    // not localized, "other_deck" lacks the prefix, and the last definition has no id at all.
    const std::string strDecks = R"([{"id": "atlas_cards_classic"}, {"id": "atlas_cards_classic-de"},
                                     {"id": "atlas_cards_big-"}, {"id": "other_deck"}, {"file": "x.png"}])";
    struct SCase {
        const char* pszFlag;
        const char* pszLanguage;
        std::vector<TKtvString<char>> vecIds;
    };
    // With the flag at its default, "DE" finds classic-de whatever the letter case, and "fr" finds
    // nothing and does not fall back on the plain decks. With the flag off the language is ignored
    // and all three decks are listed.
    const SCase cases[] = {
        {"", "", {"classic", "big-"}},
        {"", "DE", {"classic-de"}},
        {"", "fr", {}},
        {R"("separateLocalizedCardDecks": false)", "", {"classic", "classic-de", "big-"}},
        {R"("separateLocalizedCardDecks": false)", "de", {"classic", "classic-de", "big-"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.pszFlag) + " / " + c.pszLanguage);
        ASSERT_TRUE(Initialize(c.pszFlag, strDecks));
        // The stale entry shows that the list is replaced, not added to.
        std::vector<TKtvString<char>> vecIds{"stale"};
        EXPECT_TRUE(spService->GetAvailableCardDeckIds(c.pszLanguage, vecIds));
        EXPECT_EQ(vecIds, c.vecIds);
    }
    ASSERT_TRUE(Initialize("", "{}"));
    std::vector<TKtvString<char>> vecIds{"stale"};
    EXPECT_TRUE(spService->GetAvailableCardDeckIds("", vecIds));
    EXPECT_TRUE(vecIds.empty());
}

TEST_F(CardDecksTest, SwitchingReleasesThePreviousAtlasOnlyAfterTheNewOneCompleted)
{
    StartWithClassic();
    EXPECT_EQ(Settings().String("userCardDeckId"), "classic");
    // The return codes are 1 for the deck that is already current, 0 for a load begun, 2 while
    // another switch is running and -1 for a deck that cannot be loaded.
    EXPECT_EQ(spService->SetCurrentCardsDeckId("classic"), 1);
    EXPECT_EQ(Broadcasts(), Messages{});

    spFiles->SetTiming(Timing::Held);
    EXPECT_EQ(spService->SetCurrentCardsDeckId("fourcolor"), 0);
    EXPECT_TRUE(spService->IsCardsDeckLoading());
    // A running switch is checked before the id: even the current deck and an unknown one get 2
    // here, though they give 1 and -1 when nothing is loading.
    EXPECT_EQ(spService->SetCurrentCardsDeckId("classic"), 2);
    EXPECT_EQ(spService->SetCurrentCardsDeckId("nope"), 2);
    spFiles->ReleaseHeld();
    // The files have arrived but the transaction is not complete, so the old atlas must still be
    // there for the cards being drawn.
    EXPECT_TRUE(Atlas("classic"));
    EXPECT_EQ(spService->GetCurrentCardsDeckId(), "classic");
    ASSERT_EQ(CompleteTransaction(), Service::ZRM_ASSETS_LOAD_COMPLETED);
    EXPECT_FALSE(spService->IsCardsDeckLoading());
    EXPECT_EQ(spService->GetCurrentCardsDeckId(), "fourcolor");
    EXPECT_EQ(Settings().String("userCardDeckId"), "fourcolor");
    EXPECT_TRUE(Atlas("fourcolor"));
    EXPECT_FALSE(Atlas("classic"));
    EXPECT_EQ(Broadcasts(), (Messages{{STARTED, ""}, {LOADED, "fourcolor"}}));

    // No definition, or one without a file: refused and never left loading.
    EXPECT_EQ(spService->SetCurrentCardsDeckId("nope"), -1);
    EXPECT_EQ(spService->SetCurrentCardsDeckId("nofile"), -1);
    // A loading state left behind by a refused id would make later choices return 2.
    EXPECT_FALSE(spService->IsCardsDeckLoading());
    EXPECT_EQ(Broadcasts(), Messages{});
}

TEST_F(CardDecksTest, ADeckThatFailsToLoadLeavesThePreviousOneCurrent)
{
    StartWithClassic();
    // This deck passes the check of its definition, hence 0, and fails only during the load. The
    // failure shows in the messages as a start with no loaded message after it.
    EXPECT_EQ(spService->SetCurrentCardsDeckId("missing"), 0);
    Settle();
    EXPECT_FALSE(spService->IsCardsDeckLoading());
    EXPECT_EQ(spService->GetCurrentCardsDeckId(), "classic");
    EXPECT_EQ(Settings().String("userCardDeckId"), "classic");
    EXPECT_TRUE(Atlas("classic"));
    EXPECT_EQ(Broadcasts(), (Messages{{STARTED, ""}}));
}

TEST_F(CardDecksTest, OnlyTheLatestDeckRequestChangesTheCurrentDeck)
{
    // The start-up load of classic is still fetching when the user picks fourcolor.
    Settings().SetValue("userCardDeckId", CKtvVariant("classic"));
    spFiles->SetTiming(Timing::Held);
    ASSERT_TRUE(Start());
    // The answer is 0 and not 2: a start-up load in progress does not block a choice, unlike a
    // switch begun through this method.
    EXPECT_EQ(spService->SetCurrentCardsDeckId("fourcolor"), 0);
    // Only the files of fourcolor are let through, so the later request completes first and
    // classic arrives afterwards.
    spFiles->ReleaseHeld("cards/fourcolor.png");
    spFiles->ReleaseHeld("cards/fourcolor.xml");
    ASSERT_EQ(CompleteTransaction(), Service::ZRM_ASSETS_LOAD_COMPLETED);
    EXPECT_EQ(spService->GetCurrentCardsDeckId(), "fourcolor");
    spFiles->ReleaseHeld();
    Settle();
    EXPECT_EQ(spService->GetCurrentCardsDeckId(), "fourcolor");
    EXPECT_EQ(Settings().String("userCardDeckId"), "fourcolor");
    EXPECT_FALSE(spService->IsCardsDeckLoading());
    EXPECT_FALSE(Atlas("classic"));
    // Both loads announced their start, but only the deck that became current is announced as
    // loaded.
    EXPECT_EQ(Broadcasts(), (Messages{{STARTED, ""}, {STARTED, ""}, {LOADED, "fourcolor"}}));
}

TEST_F(CardDecksTest, ThreeMipmapsMeanFiveFilesAndTheLocalCopiesAreLoaded)
{
    Deck("mipped", {"mipped/card-as"}, 3);
    Settings().SetValue("userCardDeckId", CKtvVariant("mipped"));
    ASSERT_TRUE(Initialize("", R"([{"id": "atlas_cards_mipped", "file": "cards/mipped.png",
        "atlas": "cards/mipped.xml", "smoothing": true,
        "mipmaps": ["cards/mipped_1.png", "cards/mipped_2.png", "cards/mipped_3.png"]}])"));
    ASSERT_TRUE(spService->StartService());
    Settle();
    // The order is fixed too: the image, its atlas description, then the mipmaps as the definition
    // lists them.
    EXPECT_EQ(spFiles->Requested(), (std::vector<std::string>{"cards/mipped.png", "cards/mipped.xml",
                                                              "cards/mipped_1.png", "cards/mipped_2.png",
                                                              "cards/mipped_3.png"}));
    EXPECT_TRUE(Atlas("mipped"));
    EXPECT_EQ(Broadcasts(), (Messages{{STARTED, ""}, {LOADED, "mipped"}}));
}

TEST_F(CardDecksTest, CardBacksListKeysAndMessages)
{
    StartWithClassic();
    // The test application names no partner: the default back id is empty.
    ASSERT_EQ(spService->GetCurrentDeckCardBackId(), "");
    using Backs = std::vector<std::pair<TKtvString<char>, TKtvString<char>>>;
    // The second value is the deck's prefix "classic/card-back-" followed by the id. An id that
    // begins with a dash therefore gives a double one, as in "classic/card-back--ccb-alpha".
    const Backs once{{"", "classic/card-back-"},
                     {"-ccb-alpha", "classic/card-back--ccb-alpha"},
                     {"-ccb-zeta", "classic/card-back--ccb-zeta"},
                     {"ccb-blue", "classic/card-back-ccb-blue"},
                     {"ccb-red", "classic/card-back-ccb-red"}};
    Backs vecBacks;
    EXPECT_TRUE(spService->GetAvailableCardBackIdsForTheCurrentDeck(vecBacks));
    EXPECT_EQ(vecBacks, once);
    // Unlike the deck listing, this call appends: a vector that is used again holds all five backs
    // twice.
    EXPECT_TRUE(spService->GetAvailableCardBackIdsForTheCurrentDeck(vecBacks));
    Backs twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(vecBacks, twice);

    EXPECT_EQ(spService->SetCurrentDeckCardBackId("blue"), 0);
    EXPECT_EQ(Settings().String("userCardBack"), "blue");
    // The deck has no gold back, so the call returns 1 and falls back to the default, which is
    // empty here. It also announces that change.
    EXPECT_EQ(spService->SetCurrentDeckCardBackId("gold"), 1);
    EXPECT_EQ(spService->GetCurrentDeckCardBackId(), "");
    EXPECT_EQ(spService->SetCurrentDeckCardBackId(""), -1);
    EXPECT_EQ(spService->SetCurrentDeckCardBackId("blue"), 0);
    // Four calls gave three messages: the empty id was refused with -1 and announced nothing.
    EXPECT_EQ(Broadcasts(), (Messages{{BACK, "blue"}, {BACK, ""}, {BACK, "blue"}}));

    // Per deck: nothing stored for classic, so the default back; then the deck's own key.
    spService->SetCardBackUsePerDeck(true);
    EXPECT_EQ(spService->GetCurrentDeckCardBackId(), "");
    EXPECT_TRUE(Settings().m_values["useCardBackPerDeck"].AsBool());
    EXPECT_EQ(spService->SetCurrentDeckCardBackId("ccb-red"), 0);
    // The key for a single deck is "userCardBack-" plus the deck id. The shared key keeps "blue"
    // for the time when the per-deck flag goes off.
    EXPECT_EQ(Settings().String("userCardBack-classic"), "ccb-red");
    EXPECT_EQ(Settings().String("userCardBack"), "blue");
    spService->SetCardBackUsePerDeck(true);
    // The first message comes from switching the flag on, since the back in use went from blue to
    // the default. Setting the flag to the value it already had sends nothing.
    EXPECT_EQ(Broadcasts(), (Messages{{BACK, ""}, {BACK, "ccb-red"}}));
    // Back to one back for all decks through a settings change.
    spService->OnMessage(nullptr, Service::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                         Json(R"({"useCardBackPerDeck": false})"));
    EXPECT_FALSE(spService->GetCardBackUsePerDeck());
    // With the flag off the shared key counts again, so blue returns without anyone choosing it.
    EXPECT_EQ(Broadcasts(), (Messages{{BACK, "blue"}}));
}

TEST_F(CardDecksTest, ASettingsChangeSwitchesTheDeckAndWrongKindsAreIgnored)
{
    StartWithClassic();
    for (const char* pszChange : {R"({"userCardDeckId": 7})", R"({"userCardDeckId": ["fourcolor"]})",
                                  R"({"useCardBackPerDeck": "yes", "tableBackground": {"a": 1}})"}) {
        // A valid change returns -1 as well, so the return value says nothing about whether a
        // change was accepted; the state has to be checked.
        EXPECT_EQ(spService->OnMessage(nullptr, Service::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                                       Json(pszChange)),
                  -1);
        EXPECT_FALSE(spService->IsCardsDeckLoading()) << pszChange;
    }
    EXPECT_FALSE(spService->GetCardBackUsePerDeck());
    EXPECT_EQ(spService->OnMessage(nullptr, Service::ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                                   Json(R"({"userCardDeckId": "fourcolor"})")),
              -1);
    EXPECT_TRUE(spService->IsCardsDeckLoading());
    Settle();
    EXPECT_EQ(spService->GetCurrentCardsDeckId(), "fourcolor");
    // These are all the messages since the start, so the three malformed changes announced nothing
    // either.
    EXPECT_EQ(Broadcasts(), (Messages{{STARTED, ""}, {LOADED, "fourcolor"}}));
}

} // namespace
} // namespace ktvpokertest
