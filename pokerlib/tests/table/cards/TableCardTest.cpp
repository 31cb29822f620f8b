// The table card and the seat's hole card: texture names by deck, back and code, the flip, the channel numbers and
// what they read and write, the deal, reveal and clear rules with and without a table that turns animations off,
// the highlight lift and the hole card's own rules.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/events/CEventListener.h"
#include "pokerlib/table/cards/CKtvPokerTableCardBase.h"
#include "pokerlib/table/cards/CKtvPokerTablePlayerCard.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"
#include "pokerlib/tests/support/CFakeTableModule.h"

namespace {

using ktvpokerlib::CKtvPokerTableCardBase;
using ktvpokerlib::CKtvPokerTablePlayerCard;
using Card = CKtvPokerTableCardBase;

// A table whose settings and skip state the test sets.
class CCardsTable : public ktvpokertest::CFakeTableModule {
public:
    // The name goes straight to the fake module. Neither override below depends on it, so what a
    // card sees of this table is m_settings and m_bSkipped.
    CCardsTable() : CFakeTableModule("cards-table") {}
    ktvpokerlib::CKtvPokerTableSettingsCache* GetCachedSettings() override { return &m_settings; }
    bool IsTableActionSkipped() override { return m_bSkipped; }
    // The switch travels the same way as a settings change: a map variant holding one key is
    // merged through Update, so the cache does its own parsing and the test writes no field of it
    // directly.
    void SetCardAnimations(bool on)
    {
        CKtvVariant changes;
        changes.Reset(CKtvVariant::Type::MAP);
        changes.AddToMap("cardMovementAnimations", CKtvVariant(on));
        m_settings.Update(&changes);
    }

    ktvpokerlib::CKtvPokerTableSettingsCache m_settings;
    // Starts false, so until a test sets it the animation setting alone decides whether a card on
    // this table animates.
    bool m_bSkipped = false;
};

// GetTextureName reports through an out parameter. The string starts empty, so an image without a
// texture compares equal to "" in the tests below.
std::string TextureName(const std::shared_ptr<libzarn::CImage>& image)
{
    std::string name;
    image->GetTextureName(name);
    return name;
}

// Holds the timelines, the table and the helpers the card tests share. The five timelines have
// different keys or lengths so that a test can tell from the card's state which of them was
// loaded.
class TableCardTest : public ktvpokertest::CDisplayObjectStageFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the tests use the stage and the recording window that
        // come with it.
        CDisplayObjectStageFixture::SetUp();
        // Runs for 200: the card slides from y 40 to 0 while it turns from back to face. Halfway,
        // at 100, y is 20.
        m_deal = Json(R"([{"time":0,"card_y":40,"fliprotation":0},{"time":200,"card_y":0,"fliprotation":180}])");
        // Has no fliprotation key, so this deal never turns the card. Its length of 300, against
        // 200 for the face-up deal, is what GetTimeLength is checked against.
        m_dealFaceDown = Json(R"([{"time":0,"card_y":40},{"time":300,"card_y":0}])");
        m_reveal = Json(R"([{"time":0,"fliprotation":0},{"time":100,"fliprotation":180}])");
        m_clear = Json(R"([{"time":0,"alpha":1},{"time":100,"alpha":0}])");
        m_fold = Json(R"([{"time":0,"card_x":0},{"time":150,"card_x":-30}])");
    }

    // Returns the pointer with its own type, so a hole card keeps methods such as
    // SetLocalPlayerFlag after the call. Passing false for withTimelines leaves the card without
    // keys, which makes a deal place it directly instead of playing.
    template <typename T>
    std::shared_ptr<T> OnStage(std::shared_ptr<T> card, bool withTimelines = true)
    {
        if (withTimelines) {
            card->SetDealAnimationTimeLine(&m_deal);
            card->SetDealFaceDownAnimationTimeLine(&m_dealFaceDown);
            card->SetRevealAnimationTimeLine(&m_reveal);
            card->SetClearAnimationTimeLine(&m_clear);
            card->SetFoldAnimationTimeLine(&m_fold);
        }
        m_spStage->AddChild(card, false);
        return card;
    }
    // Counts the stop messages recorded so far, whichever card sent them. A test that deals more
    // than once therefore takes the count first and compares the difference.
    size_t Stops() { return m_window.Payloads(libzarn::ZRM_ANIMATION_STOPPED).size(); }

    CKtvVariant m_deal, m_dealFaceDown, m_reveal, m_clear, m_fold;
    CCardsTable m_table;
};

TEST(TableCardCodeTest, CodesAreLowerCasedKeptOrTurnedUnknown)
{
    // A card code is one rank and one suit character in either case. "1s" fails on its rank, "ax"
    // on its suit, "a" and "asd" on their length. The words "none" and "unknown" match in lower
    // case only, so "NONE" becomes "unknown", while an empty code stays empty.
    const struct {
        const char* pszIn;
        const char* pszOut;
    } cases[] = {{"as", "as"},       {"AS", "as"},       {"Td", "td"},     {"9H", "9h"},   {"2c", "2c"},
                 {"qS", "qs"},       {"", ""},           {"unknown", "unknown"}, {"none", "none"},
                 {"1s", "unknown"},  {"ax", "unknown"},  {"a", "unknown"}, {"asd", "unknown"},
                 {"NONE", "unknown"}, {"Unknown", "unknown"}, {"no", "unknown"}, {"  ", "unknown"}};
    for (const auto& c : cases)
        EXPECT_EQ(std::string(Card::NormalizeCardCode(Card::Str(c.pszIn)).c_str()), c.pszOut) << c.pszIn;
}

TEST_F(TableCardTest, TextureNamesFollowDeckBackAndCode)
{
    auto card = OnStage(Card::Create());
    // A new card already has a back texture: the deck folder, then "card-back", with no suffix
    // while no back id is set.
    EXPECT_EQ(card->GetCardId(), "none");
    EXPECT_EQ(TextureName(card->GetBackImage()), "normal/card-back");
    card->SetCardBackId("gold");
    EXPECT_EQ(TextureName(card->GetBackImage()), "normal/card-back-gold");

    // The arguments after the code are the dealer position, whether the card is dealt face down,
    // whether a clear uses the fold timeline, and whether to animate.
    card->Deal("As", {0, 0}, false, false, false);
    EXPECT_EQ(card->GetCardId(), "as");
    EXPECT_EQ(TextureName(card->GetFaceImage()), "normal/card-as");

    // Changing the deck renames the textures of both images at once and keeps the back id and the
    // card code: "normal/card-as" becomes "fourcolor/card-as" without a new deal.
    card->ChangeDeckId("fourcolor");
    EXPECT_EQ(TextureName(card->GetBackImage()), "fourcolor/card-back-gold");
    EXPECT_EQ(TextureName(card->GetFaceImage()), "fourcolor/card-as");
    // An empty id drops the suffix together with its dash, giving "card-back" and not
    // "card-back-".
    card->SetCardBackId("");
    EXPECT_EQ(TextureName(card->GetBackImage()), "fourcolor/card-back");
}

TEST_F(TableCardTest, CodesWithoutAFaceSetNoFaceTexture)
{
    struct SCase {
        const char* given;
        const char* stored;
    } cases[] = {{"unknown", "unknown"}, {"", ""},        {"Xs", "unknown"}, {"a", "unknown"},
                 {"Asd", "unknown"},     {"1h", "unknown"}, {"tC", "tc"},    {"9D", "9d"}};
    for (const SCase& c : cases) {
        // A new card per case, because dealing over an already dealt card follows the reveal rules
        // and would mix the cases.
        auto card = OnStage(Card::Create());
        card->Deal(c.given, {0, 0}, false, false, false);
        EXPECT_EQ(card->GetCardId(), c.stored) << c.given;
        // Length tells the stored values apart: a valid code has two characters, while "unknown"
        // has seven and the empty code none.
        const bool face = std::string(c.stored).size() == 2;
        EXPECT_EQ(TextureName(card->GetFaceImage()), face ? std::string("normal/card-") + c.stored : "") << c.given;
        // These deals are face up, which ends at 180 for a known card. An unknown card has no face
        // to show and stays at 0.
        if (std::string(c.stored) == "unknown") {
            EXPECT_FLOAT_EQ(card->GetFlipRotation(), 0.0f) << "an unknown card shows its back: " << c.given;
        }
    }
}

TEST_F(TableCardTest, FlipTurnsBackAndFaceOppositeWays)
{
    auto card = OnStage(Card::Create());
    card->Deal("Kh", {0, 0}, true, false, false);
    // The images are half a turn apart. At flip 0 the back is at 0 and the face at -180; at flip
    // 180 the back is at 180 and the face at 0. The highlight turns with the face.
    for (float flip : {0.0f, 180.0f}) {
        card->SetFlipRotation(flip);
        EXPECT_FLOAT_EQ(card->GetBackImage()->GetRotationY(), flip);
        EXPECT_FLOAT_EQ(card->GetFaceImage()->GetRotationY(), flip - 180.0f);
        EXPECT_FLOAT_EQ(card->GetHighlightImage()->GetRotationY(), flip - 180.0f);
    }
    auto unknown = OnStage(Card::Create());
    unknown->Deal("unknown", {0, 0}, false, false, false);
    // The setter itself refuses to turn an unknown card, so a timeline or a caller that asks for
    // 180 still leaves the back showing.
    unknown->SetFlipRotation(180.0f);
    EXPECT_FLOAT_EQ(unknown->GetFlipRotation(), 0.0f);
}

TEST_F(TableCardTest, ChannelNumbers)
{
    auto card = Card::Create();
    // The card's own channels follow on from the inherited ones, which end at "frame" with 17. "z"
    // is taken over by the card as 44, while "x" keeps its inherited 0. Names are case-sensitive,
    // so "Card_x" gives -1 like any unknown name.
    const std::pair<const char*, int> names[] = {
        {"card_x", 18},         {"card_y", 19},          {"card_z", 20},         {"dealer_x", 21},
        {"dealer_y", 22},       {"table_x", 23},         {"table_y", 24},        {"card_scale", 25},
        {"fliprotation", 26},   {"card_rotation", 27},   {"perspective", 28},    {"card_revealed_x", 29},
        {"card_revealed_y", 30}, {"card_dealt_scale", 31}, {"card_scale_x", 32},  {"card_scale_y", 33},
        {"camera_from_x", 34},  {"camera_to_x", 37},     {"camera_rot_z", 42},   {"enableDepthTest", 43},
        {"z", 44},              {"x", 0},                {"skew", 9},            {"rotationy", 13},
        {"frame", 17},          {"Card_x", -1},          {"", -1}};
    for (const auto& [name, channel] : names)
        EXPECT_EQ(card->GetChannelTypeByName(name), channel) << name;

    CKtvVariant out;
    // 45 is one past the last channel, 44, so the write is refused. The next call uses a valid
    // channel but has no object to write to, and is refused as well.
    EXPECT_FALSE(card->SetChildObjPropertyValue(45, card.get(), CKtvVariant(1)));
    EXPECT_FALSE(card->SetChildObjPropertyValue(18, nullptr, CKtvVariant(1)));
    // The camera channels are write-only: a timeline may set one, but reading it back reports
    // failure.
    EXPECT_TRUE(card->SetChildObjPropertyValue(Card::CHANNEL_CAMERA_FROM_X, card.get(), CKtvVariant(3.0f)));
    EXPECT_FALSE(card->GetChildObjPropertyValue(Card::CHANNEL_CAMERA_FROM_X, card.get(), out));
    EXPECT_TRUE(card->SetChildObjPropertyValue(Card::CHANNEL_CARD_Y, card.get(), CKtvVariant(25)));
    ASSERT_TRUE(card->GetChildObjPropertyValue(Card::CHANNEL_CARD_Y, card.get(), out));
    EXPECT_EQ(out.AsInt(), 25);
    // The depth goes to the back and face images alike, which keeps the two at the same depth
    // while the card turns.
    EXPECT_TRUE(card->SetChildObjPropertyValue(Card::CHANNEL_DEPTH, card.get(), CKtvVariant(7)));
    EXPECT_EQ(card->GetBackImage()->GetPosZ(), 7);
    EXPECT_EQ(card->GetFaceImage()->GetPosZ(), 7);
    EXPECT_NE(card->GetPosZ(), 7) << "\"z\" is the images' depth, not the card's";
}

TEST_F(TableCardTest, NamedPropertiesReachTheCard)
{
    auto card = Card::Create();
    // These properties work before any deal and without a stage. The flip to 180 is accepted here
    // because the card's code is "none", not "unknown".
    card->SetPropertyValue("card_y", CKtvVariant(12));
    card->SetPropertyValue("fliprotation", CKtvVariant(180.0f));
    card->SetPropertyValue("perspective", CKtvVariant(0.5f));
    // Set through the method and read back by name below, which shows that both routes reach the
    // same stored position.
    card->SetTablePos({100, 50});
    CKtvVariant out;
    ASSERT_TRUE(card->GetPropertyValue("card_y", out));
    EXPECT_EQ(out.AsInt(), 12);
    ASSERT_TRUE(card->GetPropertyValue("fliprotation", out));
    EXPECT_FLOAT_EQ(out.AsFloat(), 180.0f);
    ASSERT_TRUE(card->GetPropertyValue("perspective", out));
    EXPECT_FLOAT_EQ(out.AsFloat(), 0.5f);
    ASSERT_TRUE(card->GetPropertyValue("table_x", out));
    EXPECT_EQ(out.AsInt(), 100);
}

TEST_F(TableCardTest, TimelineKeysDriveTheCardItself)
{
    auto card = OnStage(Card::Create());
    card->Deal("Qd", {0, 0}, false, false, true);
    ASSERT_TRUE(card->IsPlaying());
    EXPECT_EQ(card->GetTimelineState(), Card::TIMELINE_DEAL);
    // The first key is applied as soon as the deal starts, before any frame update, so the card
    // doesn't appear at its end position for a frame.
    EXPECT_EQ(card->GetFaceImage()->GetPosY(), 40);
    // 100 of 200 is halfway between 40 and 0, hence 20.
    card->UpdateFrame(100);
    EXPECT_EQ(card->GetFaceImage()->GetPosY(), 20);
    // The time adds up to 250, past the end at 200. The card stops on the last key instead of
    // running beyond it, and posts one stop message.
    card->UpdateFrame(150);
    EXPECT_FALSE(card->IsPlaying());
    EXPECT_EQ(card->GetFaceImage()->GetPosY(), 0);
    EXPECT_FLOAT_EQ(card->GetFlipRotation(), 180.0f);
    EXPECT_EQ(Stops(), 1u);
}

TEST_F(TableCardTest, SameCardAgainOnlySetsTheFlip)
{
    auto card = OnStage(Card::Create());
    card->Deal("2c", {0, 0}, false, false, false);
    // Taken after the first deal so that whatever that deal posted doesn't count. The repeated
    // deal must add nothing, although it asks for animation.
    const size_t stops = Stops();
    card->Deal("2c", {0, 0}, false, false, true);
    EXPECT_FALSE(card->IsPlaying());
    EXPECT_EQ(card->GetTimelineState(), Card::TIMELINE_DEAL);
    EXPECT_EQ(Stops(), stops);
    EXPECT_FLOAT_EQ(card->GetFlipRotation(), 180.0f);
}

TEST_F(TableCardTest, FaceDownThenUpRevealsOnce)
{
    auto card = OnStage(Card::Create());
    card->Deal("Jh", {0, 0}, true, false, false);
    EXPECT_TRUE(card->IsCardDealtFaceDown());
    EXPECT_EQ(card->GetTimelineState(), Card::TIMELINE_DEAL_FACE_DOWN);
    // The code is the same, but the card was dealt face down, so turning it up counts as a reveal
    // and not as a repeated deal.
    card->Deal("Jh", {0, 0}, false, false, true);
    EXPECT_TRUE(card->IsCardDealtFaceDownRevealed());
    EXPECT_EQ(card->GetTimelineState(), Card::TIMELINE_REVEAL);
    EXPECT_TRUE(card->IsPlaying());
    // Well past the reveal's length of 100, so the animation has ended before the third deal.
    card->UpdateFrame(500);
    EXPECT_FALSE(card->IsPlaying());
    card->Deal("Jh", {0, 0}, false, false, true);
    EXPECT_FALSE(card->IsPlaying()) << "a revealed card is not revealed again";
    EXPECT_FLOAT_EQ(card->GetFlipRotation(), 180.0f);
}

TEST_F(TableCardTest, DifferentCardOverADealtOneReveals)
{
    auto card = OnStage(Card::Create());
    card->Deal("3s", {0, 0}, false, false, false);
    // The new face texture is in place as soon as the reveal starts; it doesn't wait for the turn
    // to finish.
    card->Deal("4s", {0, 0}, false, false, true);
    EXPECT_EQ(card->GetTimelineState(), Card::TIMELINE_REVEAL);
    EXPECT_EQ(TextureName(card->GetFaceImage()), "normal/card-4s");
}

TEST_F(TableCardTest, WithoutTimelinesARevealedCardShowsItsFaceUnlessStillFaceDown)
{
    struct SCase {
        const char* first;
        bool firstFaceDown;
        const char* second;
        bool secondFaceDown;
        float flip;
    } cases[] = {
        {"unknown", false, "qs", false, 180.0f}, // an opponent's back turned at a showdown
        {"3s", false, "4s", false, 180.0f},      // a different card over a dealt one
        {"jh", true, "jh", false, 180.0f},       // the face-down card revealed
        {"jh", true, "qd", true, 0.0f},          // a new code for a card still face down
    };
    for (const SCase& c : cases)
        for (const bool hole : {false, true}) {
            // Naming Card as the template argument gives both branches the same pointer type, so
            // the table card and the hole card go through identical calls.
            auto card = hole ? OnStage<Card>(ktvpokerlib::CKtvPokerTablePlayerCard::Create(), false)
                             : OnStage(Card::Create(), false);
            card->Deal(c.first, {0, 0}, c.firstFaceDown, false, true);
            // There is no timeline whose last key could set the flip, so the deal has to set it
            // itself: 180 when the second deal is face up, 0 when it is still face down.
            card->Deal(c.second, {0, 0}, c.secondFaceDown, false, true);
            const std::string label = std::string(c.first) + " then " + c.second + (hole ? " (hole card)" : "");
            EXPECT_FLOAT_EQ(card->GetFlipRotation(), c.flip) << label;
            // Checks the image as well as the stored value, since a flip that was stored but not
            // applied would leave the wrong side showing.
            EXPECT_FLOAT_EQ(card->GetBackImage()->GetRotationY(), c.flip) << label;
        }
}

TEST_F(TableCardTest, FaceDownDealAndDealAreSeparateTimelines)
{
    auto card = OnStage(Card::Create());
    card->Deal("unknown", {0, 0}, true, false, false);
    EXPECT_EQ(card->GetTimelineState(), Card::TIMELINE_DEAL_FACE_DOWN);
    EXPECT_EQ(card->GetTimeLength(), 300);
    // The same unknown card dealt face up loads the deal timeline, not the face-down one kept from before.
    card->Deal("unknown", {0, 0}, false, false, false);
    EXPECT_EQ(card->GetTimelineState(), Card::TIMELINE_DEAL);
    EXPECT_EQ(card->GetTimeLength(), 200);
    const size_t stops = Stops();
    card->Deal("unknown", {0, 0}, false, false, true);
    EXPECT_EQ(Stops(), stops) << "a deal already loaded is not started again";
}

TEST_F(TableCardTest, NoneClearsAndClearingAnUndealtCardDoesNothing)
{
    auto card = OnStage(Card::Create());
    // Animation is requested and a clear timeline is set, yet nothing is loaded, because the card
    // was never dealt.
    card->Clear(false, true);
    EXPECT_FALSE(card->IsPlaying());
    EXPECT_EQ(card->GetTimelineState(), Card::TIMELINE_NONE);

    card->Deal("8h", {0, 0}, false, false, false);
    // The code "none" turns the deal into a clear. The fourth argument picks the fold timeline
    // over the clear timeline, and the card stops counting as dealt right away, while the fold is
    // still playing.
    card->Deal("none", {0, 0}, false, true, true);
    EXPECT_FALSE(card->IsDealt());
    EXPECT_EQ(card->GetTimelineState(), Card::TIMELINE_FOLD);
    EXPECT_TRUE(card->IsPlaying()) << "a card with no owner table animates its clear";

    card->Deal("8h", {0, 0}, false, false, false);
    // Without animation the images are hidden within the call, and the face also loses its
    // texture.
    card->Clear(false, false);
    EXPECT_FALSE(card->GetFaceImage()->GetVisible());
    EXPECT_FALSE(card->GetBackImage()->GetVisible());
    EXPECT_FALSE(card->GetShadowImage()->GetVisible());
    EXPECT_EQ(TextureName(card->GetFaceImage()), "");
}

TEST_F(TableCardTest, AnimationsOffOrSkippedFinishAtOnce)
{
    // Either condition is enough by itself: the setting turned off, or the table skipping its
    // action while the setting is on.
    struct SCase {
        bool animationsOn;
        bool skipped;
    } cases[] = {{false, false}, {true, true}};
    for (const SCase& c : cases) {
        m_table.SetCardAnimations(c.animationsOn);
        m_table.m_bSkipped = c.skipped;
        auto card = OnStage(Card::Create());
        // The owner has to be set before the deal, because the card asks it whether to animate.
        // With no owner the card would play the timeline.
        card->SetTableOwner(&m_table);
        const size_t stops = Stops();
        card->Deal("Ac", {0, 0}, false, false, true);
        EXPECT_FALSE(card->IsPlaying());
        // The animation is jumped to its end, not left out: the frame stands at the deal's full
        // length of 200 and the stop message is still posted, so code waiting for it carries on.
        EXPECT_EQ(card->GetCurrentFrame(), 200);
        EXPECT_EQ(Stops(), stops + 1);
        card->Clear(false, true);
        EXPECT_FALSE(card->IsPlaying());
        EXPECT_FALSE(card->GetFaceImage()->GetVisible());
    }
}

TEST_F(TableCardTest, DealWithoutKeysPlacesTheCardAndNotifies)
{
    auto card = OnStage(Card::Create(), false);
    int stopEvents = 0;
    // The lambda counts through a reference to the local variable, so the counter must exist for
    // as long as the card can dispatch the event.
    auto listener = libzarn::CEventListener::Create("animation_stop", [&](libzarn::IEvent*) { ++stopEvents; });
    card->AddEventListener(listener);
    // Moves the card off its resting place first, so that the y of 0 after the deal proves the
    // deal placed it.
    card->SetCardY(30);
    card->Deal("5d", {0, 0}, false, false, true);
    EXPECT_FALSE(card->IsPlaying());
    EXPECT_EQ(card->GetFaceImage()->GetPosY(), 0);
    EXPECT_FLOAT_EQ(card->GetFlipRotation(), 180.0f);
    // The end is announced in two ways, as a window message and as an event on the card, and a
    // deal without keys must send both once.
    EXPECT_EQ(Stops(), 1u);
    EXPECT_EQ(stopEvents, 1);
}

TEST_F(TableCardTest, HidingTheHighlightReturnsTheFace)
{
    // The tag map carries the card's settings: "brand" becomes the card back id, and the highlight
    // offset is added to the face's y, so a negative value lifts it.
    auto card = Card::CreateWithInit(Json(R"({"tag":{"highlight_card_offset":-8,"brand":"red"}})"));
    auto* table = dynamic_cast<Card*>(card.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetCardBackId(), "red");
    table->SetCardY(20);
    table->ShowCardHighlight(true);
    // 20 plus the offset of -8 gives 12. Hiding the highlight must take the same 8 back, or the
    // face would drift with each showing.
    EXPECT_EQ(table->GetFaceImage()->GetPosY(), 12);
    EXPECT_TRUE(table->GetHighlightImage()->GetVisible());
    table->ShowCardHighlight(true);
    EXPECT_EQ(table->GetFaceImage()->GetPosY(), 12) << "the lift applies once";
    table->ShowCardHighlight(false);
    EXPECT_EQ(table->GetFaceImage()->GetPosY(), 20);
    EXPECT_FALSE(table->GetHighlightImage()->GetVisible());
}

TEST_F(TableCardTest, DealerPositionIsRelativeToTheCard)
{
    auto card = OnStage(Card::Create());
    // The position is set before the deal because the dealer point is given relative to it: 30 -
    // 100 = -70 and 10 - 40 = -30.
    card->SetPos(100, 40);
    card->Deal("6c", {30, 10}, false, false, false);
    EXPECT_EQ(card->GetDealerPos().x, -70);
    EXPECT_EQ(card->GetDealerPos().y, -30);
}

TEST_F(TableCardTest, ResetReturnsToAFreshCard)
{
    auto card = OnStage(Card::Create());
    // Dealt with animation on, so the reset has to stop a running timeline as well as forget the
    // card.
    card->Deal("7c", {0, 0}, true, false, true);
    card->ResetCard();
    EXPECT_EQ(card->GetCardId(), "none");
    EXPECT_FALSE(card->IsDealt());
    EXPECT_FALSE(card->IsPlaying());
    EXPECT_EQ(card->GetTimelineState(), Card::TIMELINE_NONE);
    EXPECT_FLOAT_EQ(card->GetAlpha(), 0.0f);
}

TEST_F(TableCardTest, OpponentsKnownFaceUpCardReveals)
{
    // An opponent's known card dealt face up is a reveal even on the first deal. The local
    // player's own card takes the normal deal, and so does an opponent's card whose reveal
    // timeline has no keys.
    struct SCase {
        bool local;
        bool emptyReveal;
        int state;
    } cases[] = {{false, false, Card::TIMELINE_REVEAL}, {true, false, Card::TIMELINE_DEAL},
                 {false, true, Card::TIMELINE_DEAL}};
    CKtvVariant empty = Json("[]");
    for (const SCase& c : cases) {
        auto card = OnStage(CKtvPokerTablePlayerCard::Create());
        // The flag is set before the deal, since the deal uses it to choose the timeline.
        card->SetLocalPlayerFlag(c.local);
        if (c.emptyReveal)
            card->SetRevealAnimationTimeLine(&empty);
        card->Deal("Td", {0, 0}, false, false, true);
        EXPECT_EQ(card->GetTimelineState(), c.state) << c.local << c.emptyReveal;
    }
    // An unknown card has no face to reveal, so it takes the normal deal although it isn't marked
    // as the local player's.
    auto unknown = OnStage(CKtvPokerTablePlayerCard::Create());
    unknown->Deal("unknown", {0, 0}, false, false, true);
    EXPECT_EQ(unknown->GetTimelineState(), Card::TIMELINE_DEAL);
}

TEST_F(TableCardTest, HoleCardLiftAppliesAtOnceAndItsIdClears)
{
    auto card = OnStage(CKtvPokerTablePlayerCard::Create());
    card->SetCardY(50);
    // The lift is subtracted from y for the face, back and highlight: 50 - 10 = 40. The shadow
    // stays at 50, which is what makes the card look raised.
    card->SetCardZ(10);
    EXPECT_EQ(card->GetShadowImage()->GetPosY(), 50);
    EXPECT_EQ(card->GetFaceImage()->GetPosY(), 40);
    EXPECT_EQ(card->GetBackImage()->GetPosY(), 40);
    EXPECT_EQ(card->GetHighlightImage()->GetPosY(), 40);

    auto base = OnStage(Card::Create());
    base->SetCardY(50);
    base->SetCardZ(10);
    EXPECT_EQ(base->GetFaceImage()->GetPosY(), 50) << "the table card applies the lift with the next y";

    card->SetLocalPlayerFlag(true);
    card->Deal("Ks", {0, 0}, false, false, false);
    // Forgets the code and the face texture and turns the card back to 0, but leaves it dealt.
    // This differs from Clear, after which the card is no longer dealt.
    card->ClearCardId();
    EXPECT_EQ(card->GetCardId(), "none");
    EXPECT_EQ(TextureName(card->GetFaceImage()), "");
    EXPECT_FLOAT_EQ(card->GetFlipRotation(), 0.0f);
    EXPECT_TRUE(card->IsDealt());
}

TEST_F(TableCardTest, TouchReleaseOnFaceOrBackPostsAClickEnd)
{
    auto card = OnStage(Card::Create());
    // Set on the card and passed on to both images, because the touch events arrive at the images
    // and not at the card.
    card->SetTouchable(true);
    EXPECT_TRUE(card->GetFaceImage()->GetTouchable());
    EXPECT_TRUE(card->GetBackImage()->GetTouchable());
    CKtvVariant data = Json(R"({"xstage":3})");
    // The event's data becomes the payload of the click message. Null data is allowed and still
    // posts a message, with an empty variant as its payload.
    card->GetFaceImage()->DispatchEventWith(libzarn::IDisplayObject::EVENT_TOUCH_END, false, &data);
    card->GetBackImage()->DispatchEventWith(libzarn::IDisplayObject::EVENT_TOUCH_END, false, nullptr);
    const std::vector<CKtvVariant> clicks = m_window.Payloads(libzarn::ZRM_LCLICK_END);
    // A fatal check, because the lines below index both entries.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].GetFromMap("xstage")->AsInt(), 3);
    EXPECT_EQ(clicks[1].GetType(), CKtvVariant::Type::NONE);
}

} // namespace
