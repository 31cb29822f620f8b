// Seats showing emotes through the emotion widget's seat view with the framework up: the hero's shown emote is
// broadcast to the windows once per emote; an opponent's, a hiding one and one of an unknown asset are not.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/emote/CKtvPokerTableSeatEmotionWidgetView.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/emote/support/CEmoteWidgetFixture.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"

using ktvpokerlib::IKtvPokerTableChatService;

namespace {

// A seat root whose fadeable group holds the emotions container of the widget's layout.
constexpr const char* SEAT_LAYOUT = R"({"type": "group", "id": "root", "width": 320, "height": 240,
 "children": [{"type": "group", "id": "seat0", "x": 0, "y": 0, "width": 200, "height": 100, "children": [
   {"type": "group", "width": 200, "height": 100, "children": [
     {"type": "group", "x": 40, "y": 40, "width": 80, "height": 60, "visible": false, "touchable": true,
      "tag": {"configDefId": "defEmotionWidget"},
      "children": [{"type": "image", "width": 80, "height": 60},
        {"type": "group", "width": 80, "height": 60, "children": [
          {"type": "image", "width": 40, "height": 40, "visible": false},
          {"type": "packedanimation", "width": 40, "height": 40, "visible": false},
          {"type": "group", "width": 80, "height": 20, "visible": false, "children": [
            {"type": "image", "width": 80, "height": 20}, {"type": "text", "width": 80, "height": 20}]}]}]}]}]}]})";

// Paths are child indexes counted from the seat's root: "0" is the first child of "seat0", and
// "0/0" is the first child of that group, the 80 x 60 container tagged "defEmotionWidget". The tag
// names the entry of EMOTE_DEFINITIONS that describes the container's own children.
constexpr const char* SEAT_COMMON = R"([{}, {"childrenPatterns": {"fadeableGroup": "0",
    "emotionsContainer": "0/0"}}])";

// Runs the whole way from a seat to the message queue: the seat gets its emote view from the
// installed factory, the view's widget asks the fake chat service for the record, and the harness
// records what is posted. The service, the texture and the factory must be in place before
// MakeSeat is called.
class SeatEmotionWidgetViewTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IKtvPokerTableChatService::IID) != 0)
                return false;
            *ppService = static_cast<IKtvPokerTableChatService*>(&m_chat);
            return true;
        });
        // The bytes are in memory order blue, green, red, alpha, so this is an opaque red: blue
        // and green 0x10, red 0xF0, alpha 0xFF.
        ASSERT_TRUE(m_textures.AddBytes("seatEmoteRed", {0x10, 0x10, 0xF0, 0xFF}));
        m_chat.Put(ktvpokertest::ImageRecord(1, "seatEmoteRed"));
        // Has to come before a seat is created, because the view is made by the factory installed
        // at that time.
        ktvpokerlib::CKtvPokerTableSeatEmotionWidgetView::Install();
        ASSERT_TRUE(m_harness.IsUp());
        ASSERT_TRUE(m_harness.Build(SEAT_LAYOUT));
        m_definitions = ktvpokertest::CViewHarnessModule::Definitions(ktvpokertest::EMOTE_DEFINITIONS);
    }
    void TearDown() override
    {
        // The factory belongs to the class and not to this fixture, so it would otherwise still
        // serve seats of later tests.
        ktvpokerlib::IKtvPokerTableSeatEmotionView::SetFactory(nullptr);
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    }
    // Seat 0 of the table, its player the hero or not.
    std::unique_ptr<ktvpokerlib::CKtvPokerTablePlayerContainer> MakeSeat(bool bHero)
    {
        auto seat = std::make_unique<ktvpokerlib::CKtvPokerTablePlayerContainer>(&m_table);
        seat->SetCommonConfig(ktvpokertest::ParseTableJson(SEAT_COMMON));
        EXPECT_TRUE(seat->Create(m_harness.Find("seat0"), &m_definitions));
        seat->SetLocalIndex(0);
        seat->Configure(6, ktvpokertest::ParseTableJson("{}"));
        auto player = std::make_shared<ktvpokerlib::CKtvPokerTableDataPlayerState>(0);
        ktvpokertest::UpdateSeatRecord(*player, ktvpokerlib::POKER_TABLE_PLAYER_STATUS_IN_PLAY, "ann", 5000, 0, bHero);
        // The seat learns its player through this notification. Whether it counts as the local
        // player's seat follows from the record, and the broadcast depends on that, so it is
        // verified before the seat is handed out.
        seat->OnPlayerDataChangedNotify(player);
        EXPECT_EQ(seat->IsLocalPlayerSeat(), bHero);
        return seat;
    }
    // Pumps before counting, so that messages still waiting in the queue are processed first.
    size_t Broadcasts()
    {
        EXPECT_TRUE(m_harness.Pump());
        return m_harness.Posted(ktvpokerlib::ZRM_KTVPOKERLIB_TABLE_EMOTION_SHOWN).size();
    }

    // Members are destroyed in reverse order: the table and the harness go before the textures and
    // the chat service that the seats on them used.
    ktvpokertest::CFakeEmoteChatService m_chat;
    ktvpokertest::CEmoteTextures m_textures{"seatEmoteViewTest"};
    ktvpokertest::CViewHarnessModule m_harness;
    ktvpokertest::CSeatsTable m_table;
    CKtvObject m_definitions;
};

TEST_F(SeatEmotionWidgetViewTest, OnlyTheHerosShownEmoteIsBroadcastOncePerEmote)
{
    struct Case {
        const char* name;
        bool hero;
        const char* emote;
        bool shown;
        size_t broadcasts;
    };
    // The second row separates showing from broadcasting: the opponent's emote is shown, yet
    // nothing is posted. In the last three rows nothing is shown, so even the hero's seat stays
    // silent.
    const Case cases[] = {
        {"the hero's emote", true, R"({"assetid": 1, "showtime": 5})", true, 1},
        {"an opponent's emote", false, R"({"assetid": 1, "showtime": 5})", true, 0},
        {"the hero's emote hiding", true, R"({"assetid": 0, "showtime": 5})", false, 0},
        {"the hero's emote for no time", true, R"({"assetid": 1, "showtime": 0})", false, 0},
        {"the hero's unknown asset", true, R"({"assetid": 77, "showtime": 5})", false, 0},
    };
    for (const Case& c : cases) {
        // The harness is shared by the rows, so a broadcast of an earlier row would otherwise be
        // counted again.
        m_harness.ClearPosted();
        // A new seat is bound to the same "seat0" object in each round and destroyed at its end.
        auto seat = MakeSeat(c.hero);
        EXPECT_EQ(seat->ShowEmotion(ktvpokertest::ParseTableJson(c.emote)), c.shown) << c.name;
        EXPECT_EQ(Broadcasts(), c.broadcasts) << c.name;
    }
}

} // namespace
