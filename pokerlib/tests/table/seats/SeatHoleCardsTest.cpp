// A seat's hole cards: the hero's face-down second card by mode and first card, its reveal by timer, touch and
// message (once, and never by an answer of an earlier deal), the street that ends it, folded faces and a deck
// change, the layout with its scatter, the winning-card highlight and the end of the hero's deal.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/cards/CKtvPokerTablePlayerCard.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatHoleCards.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"

namespace {

using namespace ktvpokerlib;
using Card = CKtvPokerTableCardBase;
using HoleCards = CKtvPokerTableSeatHoleCards;

// Texture services whose current deck the test sets.
class CDeckTextures : public ktvpokertest::CFakeTextureServices {
public:
    TKtvString<char> GetCurrentCardsDeckId() override { return m_strDeck; }
    // The first part of a card's texture name: with "classic" the ace of spades is
    // "classic/card-as". A seat takes up a change when it gets the deck-loaded message.
    TKtvString<char> m_strDeck = "classic";
};

// A table whose face-down mode and spectating flag the test sets.
class CHoleCardsTable : public ktvpokertest::CSeatsTable {
public:
    int32_t GetDealHeroHandCardsFaceDownMode() override { return m_nMode; }
    bool IsSpectatingTable() override { return m_bSpectating; }
    // As the cases below show, 1 deals the hero's second card face down whatever the first is, 2
    // does so when the first is an ace, and 0 and 3 leave it face up.
    int32_t m_nMode = 0;
    bool m_bSpectating = false;
};

// Wraps the output parameter so that a name can be compared in one expression. An image whose
// texture was cleared gives an empty text.
std::string TextureName(const std::shared_ptr<libzarn::CImage>& image)
{
    std::string name;
    image->GetTextureName(name);
    return name;
}

// Asks the card for one of its own animation channels, passing the card as the object too, and
// turns the variant into a number.
double ChannelValue(const std::shared_ptr<CKtvPokerTablePlayerCard>& card, int channel)
{
    CKtvVariant value;
    card->GetChildObjPropertyValue(channel, card.get(), value);
    return dbread::Double(&value);
}

// Seats here stand on a table whose mode, spectating flag and street a test sets first. Records go
// in through OnPlayerDataChangedNotify, and timers take effect through Run.
class SeatHoleCardsTest : public ktvpokertest::CSeatsStageFixture {
protected:
    // Two card layouts, one for each avatar side, and "hero_cards", which replaces them when the
    // player is the hero. "handCardsOwner" keeps the cards on the seat's own group. The table
    // position is given in table terms, so a card at (10, 20) sees it at 400 - 10 = 390 and 300 -
    // 20 = 280.
    static constexpr const char* SEAT_ENTRY = R"({"handCardsOwner": true, "cards_table_pos": [400, 300],
        "cards": {"avatar_left_aligned": [{"pos": [10, 20], "card_rotation": 5, "card_scale": 0.5},
                                          {"pos": [40, 20]}],
                  "avatar_right_aligned": [{"pos": [70, 20]}, {"pos": [100, 20]}]},
        "hero_cards": [{"pos": [0, 50]}, {"pos": [30, 50], "card_revealed_offset": [3, 4]}]})";

    void SetUp() override
    {
        CSeatsStageFixture::SetUp();
        // Street 0 is before the flop, where a face-down card can exist. The flop test moves on to
        // 1.
        m_cardsTable.m_state.m_nStreet = 0;
    }
    // A seat on the stage with the reveal image "seat<n>FaceDownHoleCardRevealImage" beside it.
    std::unique_ptr<Seat> MakeCardsSeat(int n = 0, const std::string& entry = SEAT_ENTRY)
    {
        // On the stage before the seat is created, because the seat refers to it by this name and
        // not through its own tree.
        auto reveal = libzarn::CImage::Create();
        reveal->SetID(("seat" + std::to_string(n) + "FaceDownHoleCardRevealImage").c_str());
        reveal->SetVisible(false);
        m_spStage->AddChild(reveal, false);
        auto seat = std::make_unique<Seat>(&m_cardsTable);
        seat->SetCommonConfig(Json(COMMON_CONFIG));
        EXPECT_TRUE(seat->Create(AddSeatTree(n), &m_definitions));
        // The index is set before Configure, so the seat is configured as the one whose number is
        // also in the reveal image's name.
        seat->SetLocalIndex(n);
        seat->Configure(6, Json(entry.c_str()));
        return seat;
    }
    // A new record each time, even with equal cards, so passing it twice imitates a table that
    // reports an unchanged player again.
    std::shared_ptr<Player> Cards(int n, std::vector<TKtvString<char>> cards, bool hero = true,
                                  int status = POKER_TABLE_PLAYER_STATUS_IN_PLAY)
    {
        auto player = Record(n, status, "ann", 5000, 0, hero);
        player->UpdateCards(cards);
        return player;
    }
    // A reference into the seat: it follows later changes and must not outlive the seat.
    static const std::vector<std::shared_ptr<CKtvPokerTablePlayerCard>>& CardsOf(const Seat& seat)
    {
        return seat.GetHoleCards()->GetCards();
    }
    // Steps the juggler and hands what it posted to the seat, as the message thread would.
    void Run(Seat& seat, long long ms)
    {
        // A due timer only posts its reveal, and the card turns when Deliver hands that message
        // over. A test that wants the message left waiting calls Step on its own.
        Step(ms, 250);
        m_window.Deliver(seat);
    }

    CDeckTextures m_textures;
    CHoleCardsTable m_cardsTable;
};

// Mode and first card decide together, and spectating overrules both. "Ah" beside "as" shows that
// neither the suit nor the case of the letters matters.
TEST_F(SeatHoleCardsTest, TheHerosSecondCardIsDealtFaceDownByModeAndFirstCard)
{
    struct Case {
        int mode;
        bool spectating;
        const char* first;
        bool faceDown;
    };
    const Case cases[] = {
        {2, false, "as", true},  {2, false, "Ah", true},  {2, false, "kd", false}, {1, false, "kd", true},
        {1, false, "as", true},  {0, false, "as", false}, {1, true, "as", false},  {3, false, "as", false},
    };
    for (const Case& c : cases) {
        // Set before the record arrives, since that is when the seat decides how to deal the
        // second card.
        m_cardsTable.m_nMode = c.mode;
        m_cardsTable.m_bSpectating = c.spectating;
        auto seat = MakeCardsSeat();
        seat->OnPlayerDataChangedNotify(Cards(0, {c.first, "7c"}));
        const auto& cards = CardsOf(*seat);
        ASSERT_EQ(cards.size(), 2u);
        const std::string label = std::to_string(c.mode) + " " + c.first + (c.spectating ? " spectating" : "");
        EXPECT_EQ(seat->IsPlayerHandCardDealtFaceDown(), c.faceDown) << label;
        // Both cards accept touches while the second is face down, so a touch on either can reveal
        // it.
        EXPECT_EQ(cards[0]->GetTouchable(), c.faceDown) << label;
        EXPECT_EQ(cards[1]->GetTouchable(), c.faceDown) << label;
        // SEAT_ENTRY names no reveal time, so a pending timer here shows that a default applies.
        EXPECT_EQ(seat->GetHoleCards()->IsAutoRevealPending(), c.faceDown) << label;
        // Flip rotation 0 shows the back of the card and 180 its face.
        EXPECT_EQ(cards[1]->GetFlipRotation(), c.faceDown ? 0.0f : 180.0f) << label;
        // The same record again neither restarts the timer nor turns the card.
        seat->OnPlayerDataChangedNotify(Cards(0, {c.first, "7c"}));
        EXPECT_EQ(seat->IsPlayerHandCardDealtFaceDown(), c.faceDown) << label;
        // Empties the stage so that the next round's seat and reveal image do not stand beside
        // older ones with the same ids.
        m_spStage->RemoveChildren(0, -1, false);
    }
}

// "timeFaceDownCardAutoReveal" is in milliseconds. A value of 100 or less means no automatic
// reveal at all, not an immediate one.
TEST_F(SeatHoleCardsTest, TheAutomaticRevealComesAtItsTimeOrNeverBelow101Milliseconds)
{
    m_cardsTable.m_nMode = 1;
    struct Case {
        int ms;
        // For 101 the check comes at 250, the step Run uses, and not at the exact millisecond.
        long long revealedAfter;  // 0: never
    };
    for (const Case c : {Case{10000, 10000}, Case{101, 250}, Case{100, 0}, Case{0, 0}}) {
        auto seat = MakeCardsSeat(0, R"({"handCardsOwner": true, "timeFaceDownCardAutoReveal": )" +
                                         std::to_string(c.ms) + "}");
        seat->OnPlayerDataChangedNotify(Cards(0, {"as", "kd"}));
        ASSERT_TRUE(seat->IsPlayerHandCardDealtFaceDown()) << c.ms;
        // For 10000 this runs 9750 first, sends the same record, then runs the last 250 below. Had
        // the record restarted the countdown, the card would still be face down at the end.
        if (c.revealedAfter > 250) {
            Run(*seat, c.revealedAfter - 250);
            // A record on every change of the table does not restart the countdown.
            seat->OnPlayerDataChangedNotify(Cards(0, {"as", "kd"}));
            EXPECT_TRUE(seat->IsPlayerHandCardDealtFaceDown()) << c.ms;
        }
        // The cases that never reveal wait 20000, twice the longest time used here.
        Run(*seat, c.revealedAfter ? 250 : 20000);
        const auto& cards = CardsOf(*seat);
        EXPECT_EQ(!seat->IsPlayerHandCardDealtFaceDown(), c.revealedAfter != 0) << c.ms;
        EXPECT_EQ(cards[1]->IsCardDealtFaceDownRevealed(), c.revealedAfter != 0) << c.ms;
        // A card that stays face down must also stay touchable, or the hero could not turn it by
        // hand.
        EXPECT_EQ(cards[0]->GetTouchable(), c.revealedAfter == 0) << c.ms;
        m_spStage->RemoveChildren(0, -1, false);
    }
}

// Touch, cleared attention and a changed stage state lead to the same end: the reveal image goes,
// the timer stops and the card counts as revealed, after which further requests have no effect.
TEST_F(SeatHoleCardsTest, EachWayOfRevealingTurnsTheCardUpOnceAndCancelsTheTimer)
{
    m_cardsTable.m_nMode = 2;
    struct Case {
        const char* name;
        int id;
        // Whether the message comes from card 0 or has no sender. Card 0 is the face-up one, so
        // the touch need not hit the hidden card.
        bool onCard;
        bool withInstance;
        bool turnsAtOnce;
    };
    const Case cases[] = {
        {"touch on card 0", libzarn::ZRM_LCLICK_END, true, false, true},
        {"attention cleared", ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED, false, false, true},
        // The stage state change only marks the card revealed; the next record turns it.
        {"stage state changed", ZRM_KTVPOKERLIB_TABLE_STAGE_STATE_CHANGED, false, true, false},
    };
    for (const Case& c : cases) {
        auto seat = MakeCardsSeat();
        seat->OnPlayerDataChangedNotify(Cards(0, {"ac", "9d"}));
        const auto& cards = CardsOf(*seat);
        const auto reveal = seat->GetHoleCards()->GetRevealImage();
        ASSERT_NE(reveal, nullptr);
        // Shown by hand, because the end of the deal that normally shows it is not played here.
        // Otherwise its hiding could not be seen.
        reveal->SetVisible(true);
        CKtvVariant payload;
        if (c.withInstance) {
            payload.Reset(CKtvVariant::Type::MAP);
            // The stage state message names the table it is about, so the payload carries this
            // table's instance.
            payload.AddToMap("instance", CKtvVariant(m_cardsTable.GetTableInstance()));
        }
        seat->OnMessage(c.onCard ? cards[0].get() : nullptr, c.id, payload);
        EXPECT_FALSE(reveal->GetVisible()) << c.name;
        EXPECT_FALSE(seat->GetHoleCards()->IsAutoRevealPending()) << c.name;
        // False for the stage state change, although image and timer are already gone at this
        // point. The record sent next completes the turn.
        EXPECT_EQ(cards[1]->IsCardDealtFaceDownRevealed(), c.turnsAtOnce) << c.name;
        seat->OnPlayerDataChangedNotify(Cards(0, {"ac", "9d"}));
        EXPECT_TRUE(cards[1]->IsCardDealtFaceDownRevealed()) << c.name;
        EXPECT_FALSE(cards[0]->GetTouchable()) << c.name;
        EXPECT_FALSE(cards[1]->GetTouchable()) << c.name;
        // Every later way does nothing: the reveal image stays as the table put it.
        reveal->SetVisible(true);
        // Touches the second card this time, and then the other ways follow. Any of them that
        // still acted would hide the image again.
        seat->OnMessage(cards[1].get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
        seat->OnMessage(nullptr, ZRM_KTVPOKERLIB_TABLE_ATTENTION_CLEARED, CKtvVariant());
        seat->RevealFaceDownHoleCard();
        EXPECT_TRUE(reveal->GetVisible()) << c.name;
        EXPECT_EQ(cards[1]->GetFlipRotation(), 180.0f) << c.name;
        m_spStage->RemoveChildren(0, -1, false);
    }
}

// The reveal travels as a posted message, so it can arrive after its hand is over. The seat has to
// tell that it belongs to an earlier deal.
TEST_F(SeatHoleCardsTest, ARevealPostedForAnEarlierDealLeavesTheNewDealFaceDown)
{
    m_cardsTable.m_nMode = 1;
    auto seat = MakeCardsSeat(0, R"({"handCardsOwner": true, "timeFaceDownCardAutoReveal": 1000})");
    seat->OnPlayerDataChangedNotify(Cards(0, {"as", "kd"}));
    // The reveal of the first hand is posted but not yet handled when the hand ends and the next one deals.
    Step(1000, 250);
    // Emptying the cards ends the first hand while its reveal still waits in the window's queue.
    seat->OnPlayerDataChangedNotify(Cards(0, {}));
    seat->StartNewHand();
    seat->OnPlayerDataChangedNotify(Cards(0, {"2s", "3d"}));
    // The old reveal arrives only now, with the new hand's second card already face down.
    m_window.Deliver(*seat);
    EXPECT_TRUE(seat->IsPlayerHandCardDealtFaceDown());
    // The old message must not stop the new countdown either, which then reveals the card after
    // its own 1000 ms.
    EXPECT_TRUE(seat->GetHoleCards()->IsAutoRevealPending());
    Run(*seat, 1000);
    EXPECT_FALSE(seat->IsPlayerHandCardDealtFaceDown());
}

// From the flop on, the second card is shown without waiting for timer or touch.
TEST_F(SeatHoleCardsTest, TheFlopEndsThePendingRevealAndDealsTheCardFaceUp)
{
    m_cardsTable.m_nMode = 1;
    auto seat = MakeCardsSeat();
    seat->OnPlayerDataChangedNotify(Cards(0, {"as", "kd"}));
    ASSERT_TRUE(seat->IsPlayerHandCardDealtFaceDown());
    m_cardsTable.m_state.m_nStreet = 1;
    // The cards are the same as before, so the changed street alone makes the seat turn the card
    // up.
    seat->OnPlayerDataChangedNotify(Cards(0, {"as", "kd"}));
    EXPECT_FALSE(seat->GetHoleCards()->IsAutoRevealPending());
    EXPECT_TRUE(CardsOf(*seat)[1]->IsCardDealtFaceDownRevealed());
    EXPECT_FALSE(CardsOf(*seat)[0]->GetTouchable());
    // Longer than the reveal time could need, to show that nothing left over turns the card again.
    Run(*seat, 20000);
    EXPECT_EQ(CardsOf(*seat)[1]->GetFlipRotation(), 180.0f);
}

// The folded images take their faces from the last cards the hero held, since the record of a
// folded hero carries none.
TEST_F(SeatHoleCardsTest, AFoldedHeroKeepsTheFacesAndADeckChangeRepointsThem)
{
    auto seat = MakeCardsSeat();
    auto hero = Cards(0, {"as", "kd"});
    seat->OnPlayerDataChangedNotify(hero);
    // A reference to the seat's own list, so the checks below see each change without asking
    // again.
    const auto& folded = seat->GetHoleCards()->GetFoldedCardImages();
    ASSERT_EQ(folded.size(), 2u);
    EXPECT_FALSE(folded[0]->GetVisible()) << "hidden while in play";
    // Cards go before the status changes, so the seat can no longer read the faces from this
    // record.
    hero->UpdateCards({});
    Update(*hero, POKER_TABLE_PLAYER_STATUS_FOLDED, "ann", 5000, 0, true);
    seat->OnPlayerDataChangedNotify(hero);
    EXPECT_TRUE(folded[0]->GetVisible());
    EXPECT_EQ(TextureName(folded[0]), "classic/card-as");
    EXPECT_EQ(TextureName(folded[1]), "classic/card-kd");
    // The two images lie 10 apart in depth, -340 and -330, which keeps their order fixed where
    // they overlap.
    EXPECT_EQ(folded[0]->GetPosZ(), -340);
    EXPECT_EQ(folded[1]->GetPosZ(), -330);
    // The fake answers with the new deck first, then the message makes the seat ask for it. The
    // other way round, the old names would stay.
    m_textures.m_strDeck = "fourcolor";
    seat->OnMessage(nullptr, IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED, CKtvVariant());
    EXPECT_EQ(TextureName(folded[0]), "fourcolor/card-as");
    EXPECT_EQ(TextureName(folded[1]), "fourcolor/card-kd");
    EXPECT_EQ(CardsOf(*seat)[0]->GetDeckId(), "fourcolor");
    // A new hand clears texture as well as visibility, so an old face cannot come back when the
    // image is next shown.
    seat->StartNewHand();
    EXPECT_FALSE(folded[0]->GetVisible());
    EXPECT_EQ(TextureName(folded[0]), "");
    EXPECT_EQ(CardsOf(*seat)[0]->GetCardId(), Card::CARD_NONE);
    // Faces shown on request stay until the next hand's cards come.
    seat->ShowFoldedCardCurrentFaces({"2h", "3h"});
    EXPECT_TRUE(folded[1]->GetVisible());
    EXPECT_EQ(TextureName(folded[1]), "fourcolor/card-3h");
}

// Mode 1 would give a hero a face-down card here, so the difference comes from the record's hero
// flag alone.
TEST_F(SeatHoleCardsTest, OpponentsOnlyGetNoFoldedImagesAndNoFaceDownCard)
{
    m_cardsTable.m_nMode = 1;
    auto seat = MakeCardsSeat();
    auto opponent = Cards(0, {"as", "kd"}, false);
    seat->OnPlayerDataChangedNotify(opponent);
    EXPECT_TRUE(seat->GetHoleCards()->GetFoldedCardImages().empty());
    EXPECT_FALSE(seat->IsPlayerHandCardDealtFaceDown());
    EXPECT_FALSE(CardsOf(*seat)[0]->GetTouchable());
}

// Positions come from the hero layout, from the avatar's side, or from a map under the number of
// hole cards. Cards on the seat's own group use them as they are; cards on the table's common
// group have the seat's and the avatar's place added.
TEST_F(SeatHoleCardsTest, CardsFollowTheLayoutOfTheirSideAndScatterOnTheTable)
{
    struct Case {
        const char* entry;
        bool hero;
        libzarn::TPoint<int> first, second;
    };
    // The root is at (100, 100) and the avatar at (10, 4) on the left, (110, 4) on the right.
    const Case cases[] = {
        {SEAT_ENTRY, false, {10, 20}, {40, 20}},
        {R"({"handCardsOwner": true, "avatar_align": "right",
             "cards": {"avatar_right_aligned": [{"pos": [70, 20]}, {"pos": [100, 20]}]}})", false, {70, 20}, {100, 20}},
        {SEAT_ENTRY, true, {0, 50}, {30, 50}},
        // Without an entry the second card keeps its place.
        {R"({"handCardsOwner": true, "cards": {"avatar_left_aligned": [{"pos": [5, 6]}]}})", false, {5, 6}, {0, 0}},
        // The hole-card count's own layout map.
        {R"({"handCardsOwner": true, "cards": {"2": {"avatar_left_aligned": [{"pos": [1, 2]}, {"pos": [3, 4]}]}}})",
         false, {1, 2}, {3, 4}},
    };
    for (const Case& c : cases) {
        auto seat = MakeCardsSeat(0, c.entry);
        // The hero flag chooses between "hero_cards" and the layout of the avatar's side for the
        // same SEAT_ENTRY.
        seat->OnPlayerDataChangedNotify(Cards(0, {"as", "kd"}, c.hero));
        const auto& cards = CardsOf(*seat);
        EXPECT_EQ(cards[0]->GetPos(), c.first) << c.entry;
        EXPECT_EQ(cards[1]->GetPos(), c.second) << c.entry;
        m_spStage->RemoveChildren(0, -1, false);
    }
    // Cards on the table's common group are placed beside the avatar.
    auto group = libzarn::CFrameLayout::Create();
    // Found by this id, and used because the entry below has no "handCardsOwner". It must be on
    // the stage before the seat is made.
    group->SetID("playersCardsGroup");
    m_spStage->AddChild(group, false);
    auto seat = MakeCardsSeat(0, R"({"cards": {"avatar_left_aligned": [{"pos": [1, 2]}, {"pos": [3, 4]}]}})");
    ASSERT_EQ(CardsOf(*seat).size(), 2u);
    EXPECT_EQ(CardsOf(*seat)[0]->GetParent(), group.get());
    // The seat's 100, the avatar's 10 and the card's 1 give 111 across; 100 + 4 + 2 = 106 down.
    EXPECT_EQ(CardsOf(*seat)[0]->GetPos(), libzarn::TPoint<int>(111, 106));

    auto scattered = MakeCardsSeat(1);
    const auto& cards = CardsOf(*scattered);
    EXPECT_EQ(ChannelValue(cards[0], Card::CHANNEL_CARD_ROTATION), 5.0);
    std::set<int> offsets;
    for (int i = 0; i < 64; ++i) {
        // Each refresh works out the place on the table again, which gives a fresh scatter for the
        // second card.
        scattered->RefreshCardDeck();
        EXPECT_EQ(ChannelValue(cards[0], Card::CHANNEL_TABLE_X), 390.0) << "the first card does not scatter";
        EXPECT_EQ(ChannelValue(cards[0], Card::CHANNEL_TABLE_Y), 280.0);
        // Without scatter the second card's channel would be 400 - 40 = 360 across and 300 - 20 =
        // 280 down, so what remains is the scatter itself, from -16 to 15.
        const int dx = static_cast<int>(ChannelValue(cards[1], Card::CHANNEL_TABLE_X)) - 360;
        const int dy = static_cast<int>(ChannelValue(cards[1], Card::CHANNEL_TABLE_Y)) - 280;
        EXPECT_TRUE(dx >= -16 && dx < 16 && dy >= -16 && dy < 16) << dx << ", " << dy;
        offsets.insert(dx);
    }
    // Two different values in 64 tries are enough. The test does not depend on a particular random
    // sequence.
    EXPECT_GT(offsets.size(), 1u) << "the second card lands at varying places";
}

// The cards lie on the seat's fading group, which may lay out its children (a frame or a plate image): a layout pass
// leaves the cards and the hero's folded faces where the seat's layout put them.
TEST_F(SeatHoleCardsTest, CardsAndFoldedFacesKeepTheirPlacesWhenTheirGroupLaysOutItsChildren)
{
    // Or-ed with a size for Measure, so the group is told its width and height rather than asked
    // for them.
    constexpr int EXACTLY = 0x40000000;
    auto seat = MakeCardsSeat();
    auto hero = Cards(0, {"as", "kd"});
    seat->OnPlayerDataChangedNotify(hero);
    // Folding without cards makes the folded faces visible, so both kinds of children are on the
    // group when it lays them out.
    hero->UpdateCards({});
    Update(*hero, POKER_TABLE_PLAYER_STATUS_FOLDED, "ann", 5000, 0, true);
    seat->OnPlayerDataChangedNotify(hero);
    const auto group = FadeableGroup(*seat);
    ASSERT_TRUE(group);
    const auto& cards = CardsOf(*seat);
    const auto& folded = seat->GetHoleCards()->GetFoldedCardImages();
    ASSERT_EQ(cards.size(), 2u);
    ASSERT_EQ(folded.size(), 2u);
    // Cards and faces must really be children of this group, otherwise the passes below would
    // prove nothing about them.
    ASSERT_EQ(cards[0]->GetParent(), group.get());
    ASSERT_EQ(folded[0]->GetParent(), group.get());
    // The "hero_cards" positions of SEAT_ENTRY, shared by each card and its folded face.
    const libzarn::TPoint<int> places[2] = {{0, 50}, {30, 50}};
    // An odd size that differs from the group's 120 by 40, so stretching by the layout would be
    // noticed.
    cards[1]->SetSize(7, 9);
    for (int pass = 0; pass < 2; ++pass) {
        group->Measure(EXACTLY | 120, EXACTLY | 40);
        // The second pass is one wider, 121, so the group lays out for bounds that have changed.
        group->Layout(0, 0, 120 + pass, 40);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(cards[i]->GetPos(), places[i]) << "card " << i << ", pass " << pass;
            EXPECT_EQ(folded[i]->GetPos(), places[i]) << "folded face " << i << ", pass " << pass;
        }
        EXPECT_EQ(cards[1]->GetWidth(), 7) << "the card keeps its own size";
        EXPECT_EQ(cards[1]->GetHeight(), 9);
    }
}

// The text is a list of card codes parted by blanks, in either case. Words that are no card of
// this seat, such as "none", light nothing.
TEST_F(SeatHoleCardsTest, WinningCardsLightByTheirCodes)
{
    struct Case {
        const char* text;
        bool first, second;
    };
    const Case cases[] = {{"as kd", true, true}, {"AS", true, false}, {"qh jh kd", false, true},
                          {"", false, false},    {"none", false, false}};
    // One seat serves all the cases, so each call must also put out what the last one lit: "AS"
    // after "as kd" has to darken the second card.
    auto seat = MakeCardsSeat();
    seat->OnPlayerDataChangedNotify(Cards(0, {"as", "kd"}, false));
    const auto& cards = CardsOf(*seat);
    for (const Case& c : cases) {
        seat->HighlightWinningCards(c.text);
        EXPECT_EQ(cards[0]->GetHighlightImage()->GetVisible(), c.first) << c.text;
        EXPECT_EQ(cards[1]->GetHighlightImage()->GetVisible(), c.second) << c.text;
    }
}

// Here the winning hand comes with the player's record, and "highlightWinningHand" decides whether
// it is used.
TEST_F(SeatHoleCardsTest, TheRecordsWinningCardsAreLitOnlyWithTheSetting)
{
    struct Case {
        bool setting;
        const char* winning;  // this seat's entry of the result's winning hands; null: no result
        bool first, second;
    };
    const Case cases[] = {
        {true, "as kd 7c 7h 7s", true, true}, {true, "kd qs js ts 9s", false, true},
        {false, "as kd 7c 7h 7s", false, false}, {true, nullptr, false, false}, {true, "", false, false},
    };
    auto seat = MakeCardsSeat();
    const auto& cards = CardsOf(*seat);
    for (const Case& c : cases) {
        m_cardsTable.Set("highlightWinningHand", c.setting);
        auto player = Cards(0, {"as", "kd"}, false);
        // Lit before, so that a record without a winning hand has something to clear.
        seat->HighlightWinningCards("as kd");
        // The winning text is set into the last list of the result, as the pair of seat 0 and its
        // cards. With null the record carries no result, which differs from a result with an empty
        // text.
        if (c.winning)
            player->UpdateMessageSpecificData(std::make_shared<CKtvPokerTableTagData>(
                "finished",
                ktvpokertest::ParseTableJson(std::string(R"([0,0,[[[0,100]]],[],[],[],[[0,")") + c.winning +
                                             "\"]]]")
                    .AsVector(),
                0));
        // With the setting off or no winning hand, the record has to put out the light set by hand
        // above.
        seat->OnPlayerDataChangedNotify(player);
        const std::string name = std::string(c.setting ? "on " : "off ") + (c.winning ? c.winning : "(none)");
        EXPECT_EQ(cards[0]->GetHighlightImage()->GetVisible(), c.first) << name;
        EXPECT_EQ(cards[1]->GetHighlightImage()->GetVisible(), c.second) << name;
    }
}

// The deal is over when the hero's last card stops moving. Only then does the seat mark it, show
// the reveal image and post a change of player data.
TEST_F(SeatHoleCardsTest, TheEndOfTheHerosDealShowsTheRevealImageAndTellsTheTable)
{
    m_cardsTable.m_nMode = 1;
    auto seat = MakeCardsSeat();
    seat->OnPlayerDataChangedNotify(Cards(0, {"as", "kd"}));
    const auto& cards = CardsOf(*seat);
    // The first card's stop is answered with -1 and changes nothing, as the second card is still
    // on its way.
    EXPECT_EQ(seat->OnMessage(cards[0].get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant()), -1);
    EXPECT_FALSE(seat->IsPreFlopCardsDealt());
    // The seat moves after it was configured (its stage laid it out): the image follows it when shown.
    seat->GetDisplayGroup()->SetPos(200, 100);
    // Records sent earlier may already have posted such messages, so the new one is found by
    // count.
    const size_t before = m_window.Payloads(ZRM_KTVPOKERLIB_TABLE_PLAYER_DATA_CHANGED).size();
    EXPECT_EQ(seat->OnMessage(cards[1].get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant()), 0);
    EXPECT_TRUE(seat->IsPreFlopCardsDealt());
    EXPECT_TRUE(seat->GetHoleCards()->GetRevealImage()->GetVisible());
    // The last hero card's place on the seat, plus the seat's own.
    EXPECT_EQ(seat->GetHoleCards()->GetRevealImage()->GetPosX(), 230);
    // 100 + 50 = 150, and across 200 + 30 = 230. The "card_revealed_offset" of (3, 4) in the entry
    // is not part of the image's place.
    EXPECT_EQ(seat->GetHoleCards()->GetRevealImage()->GetPosY(), 150);
    const auto told = m_window.Payloads(ZRM_KTVPOKERLIB_TABLE_PLAYER_DATA_CHANGED);
    // Must stop the test if nothing new was posted, since back() would then give an older message
    // or fail on an empty list.
    ASSERT_GT(told.size(), before);
    EXPECT_EQ(told.back().AsString(), "seats-instance");
    libzarn::TRect<int> bounds;
    EXPECT_TRUE(seat->GetPlayerHandCardsBounds(bounds));
    // The new hand undoes both results of the deal, so the next one has to reach its own end
    // before the image shows again.
    seat->StartNewHand();
    EXPECT_FALSE(seat->IsPreFlopCardsDealt());
    EXPECT_FALSE(seat->GetHoleCards()->GetRevealImage()->GetVisible());
}

} // namespace
