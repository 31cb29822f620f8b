// The players-waiting screen: the seat walk as a table of cases (joined and awaited players by the queue's second
// value, the players needed to start, a configured order of images, a descending order), and on a stage the
// textures of the seat images, the waiting text per table kind and the sit-and-go's game texts.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/render/IVideoDriver.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/table/widgets/CKtvPokerTablePlayersWaitingScreen.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/AssetsGroupRemoval.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/table/tournament/support/CTournamentInfoDatabase.h"
#include "pokerlib/tests/ui/support/CViewStage.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/variant/CKtvObject.h"

using Screen = ktvpokerlib::CKtvPokerTablePlayersWaitingScreen;
using ktvpokertest::Json;

namespace {

// Checks the waiting screen at two levels. PlanSeats is called on its own with numbers and an
// optional order, and its result is read as a string of looks. The fixture then runs a real screen
// on a stage: SetGameIdAndType picks the game, UpdatePlayersQueueInfo brings the two queue
// numbers, Show makes the screen visible, and Seats and Text read back what the objects hold. The
// last test goes one step further and compares pixels of a presented frame with the same letters.
constexpr uint32_t WS_QUEUE = 31;

// The looks as a string: J joined, W waiting, - hidden.
std::string Looks(const std::vector<Screen::eSeatLook>& vecLooks)
{
    std::string str;
    for (Screen::eSeatLook eLook : vecLooks)
        str += eLook == Screen::SEAT_JOINED ? 'J' : eLook == Screen::SEAT_WAITING ? 'W' : '-';
    return str;
}

TEST(PlayersWaitingScreenSeatsTest, TheWalkMarksJoinedAndAwaitedPlayers)
{
    // Without an order, llSeats - 1 images are shown and the joined ones come first: 6 seats with
    // 2 missing show 5 images, of which 5 - 2 = 3 are joined, JJJWW. A number in llToStart
    // replaces the seats in the joined count only: 3 to start with 1 missing gives 3 - 1 - 1 = 1,
    // JWWWW, still over 5 images. A negative llB stands for an unknown queue and leaves the shown
    // seats waiting.
    struct SCase {
        const char* pszWhat;
        // Image indices as JSON, or null for no order. The images are walked upwards, and an image
        // is shown once its index reaches the current entry, which then gives way to the next.
        // With [5, 1, 0], images 0 to 4 are hidden and 5 is shown; 6 and 7 are already past the
        // entries 1 and 0, so they are shown too. An entry beyond the last image, such as 9 of 8,
        // hides the rest.
        const char* pszOrder;
        int64_t llSeats;
        int64_t llToStart;
        int64_t llB;
        size_t nImages;
        // One letter per image, so its length equals nImages.
        const char* pszLooks;
    } const cases[] = {
        {"six seats, two missing", nullptr, 6, 0, 2, 8, "JJJWW---"},
        {"six seats, none missing", nullptr, 6, 0, 0, 8, "JJJJJ---"},
        {"six seats, more missing than seats", nullptr, 6, 0, 7, 8, "WWWWW---"},
        {"no queue information yet", nullptr, 6, 0, -1, 8, "WWWWW---"},
        {"three to start", nullptr, 6, 3, 0, 8, "JJWWW---"},
        {"three to start, one missing", nullptr, 6, 3, 1, 8, "JWWWW---"},
        {"fewer images than seats", nullptr, 9, 0, 0, 4, "JJJJ"},
        {"no seats", nullptr, 0, 0, 0, 4, "----"},
        {"the configured order", "[1, 2, 4, 5, 6]", 6, 0, 2, 8, "-JJ-JWW-"},
        {"a descending order hides what it passed", "[5, 1, 0]", 6, 0, 0, 8, "-----JJJ"},
        {"an order past the images", "[9]", 6, 0, 0, 8, "--------"},
        {"huge numbers stay bounded", "[-5, 2000000000]", INT32_MAX, INT32_MAX, INT32_MIN, 4, "W---"},
    };
    for (const SCase& c : cases) {
        // PlanSeats takes the order by address, so the variant has to live through the call; a
        // case without an order passes a null pointer and not an empty variant.
        const CKtvVariant order = c.pszOrder ? Json(c.pszOrder) : CKtvVariant();
        EXPECT_EQ(Looks(Screen::PlanSeats(c.pszOrder ? &order : nullptr, c.llSeats, c.llToStart, c.llB, c.nImages)),
                  c.pszLooks)
            << c.pszWhat;
    }
}

// Builds the layout with seven seat images appended in a loop. Image i starts at x = 10 + 40 * i,
// y = 150 and is 20 by 20, so its centre is (20 + 40 * i, 160), the point the drawing test
// samples. The confVarName in the tag names the wsConf entry of the definitions.
std::string ScreenLayout()
{
    std::string str = R"({"type": "group", "id": "ws", "width": 320, "height": 240, "tag": {"confVarName": "wsConf"},
        "children": [{"type": "text", "id": "wsQueueText", "width": 300, "height": 20},
                     {"type": "group", "id": "wsButtonClose", "width": 20, "height": 20},
                     {"type": "text", "id": "wsGameTypeText", "width": 300, "height": 20},
                     {"type": "text", "id": "wsGameStakeText", "width": 300, "height": 20})";
    for (int i = 0; i < 7; ++i)
        str += R"(, {"type": "image", "id": "wsPlayerSit)" + std::to_string(i) + R"(", "x": )" +
               std::to_string(10 + 40 * i) + R"(, "y": 150, "width": 20, "height": 20})";
    return str + "]}";
}

class PlayersWaitingScreenTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The screen is handed neither the database nor the formatter, so both are installed in
        // the application factory before it is created.
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        m_localizer.Labels({{"ws.sng", "Waiting for {0} players"}, {"ws.cash", "{0} seated, {1} waiting"},
                            {"common.gameType.texas", "Texas"}, {"common.tableType.sng6", "Six"}});
        // The rules supply what the sit-and-go test expects: minimumPlayers becomes the 6 seats,
        // buyIn the formatted 1100, and the tag sng6 the label "Six".
        m_spDatabase->m_queues.Update(
            Json((R"({"sngid":)" + std::to_string(WS_QUEUE) + R"(,"rules":{"buyIn":1100,"minimumPlayers":6,)"
                  R"("tournamentType":"sng","type":"NL","game":"HoldEm","tournamentTags":["sng6"]}})")
                     .c_str()),
            "rules");
        // playerSeatsConf is keyed by the number of seats; the order for 6 leaves out images 0 and
        // 3, which is why the expected strings have a dash in those two places. waitingText is
        // keyed by the table type, so a cash game and a sit-and-go get different labels.
        m_defs = Json(R"({"wsConf": {"textures": {"waitingPlayer": "seatWaiting", "joinedPlayer": "seatJoined"},
            "playerSeatsConf": {"6": [1, 2, 4, 5, 6]}, "waitingText": {"0": "ws.cash", "2": "ws.sng"}}})");
        m_upStage = std::make_unique<ktvpokertest::CViewStage>();
        m_spRoot = m_upStage->Add(ScreenLayout().c_str());
        ASSERT_NE(m_spRoot, nullptr);
        m_upScreen = std::make_unique<Screen>();
        // This wrapper ends with SetUp, while the map it is built on stays in the member m_defs
        // for as long as the screen lives.
        CKtvObject definitions(&m_defs.AsMap());
        ASSERT_TRUE(m_upScreen->Create(m_spRoot, &definitions));
    }
    void TearDown() override
    {
        // Goes from the user to the used: the screen, the root reference, the stage, and the
        // factory's shared services last, so that they are still installed while the screen is
        // destroyed.
        m_upScreen.reset();
        m_spRoot.reset();
        m_upStage.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    libzarn::IDisplayObject* Object(const std::string& strId)
    {
        return m_upStage->Stage()->GetDisplayObjectPtr(strId).get();
    }
    std::string Text(const char* pszId)
    {
        return static_cast<libzarn::ITextField*>(Object(pszId)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
            ->GetText()
            .c_str();
    }
    // Each seat image: J joined, W waiting, - hidden.
    std::string Seats()
    {
        std::string str;
        for (int i = 0; i < 7; ++i) {
            libzarn::IDisplayObject* pSeat = Object("wsPlayerSit" + std::to_string(i));
            std::string strTexture;
            static_cast<libzarn::IImage*>(pSeat->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                ->GetTextureName(strTexture);
            // Visibility is tested first, so a hidden seat gives a dash whatever texture it still
            // holds. A question mark means a shown seat with neither texture and fails the
            // comparison.
            str += !pSeat->GetVisible() ? '-' : strTexture == "seatJoined" ? 'J' : strTexture == "seatWaiting" ? 'W' : '?';
        }
        return str;
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::shared_ptr<ktvpokertest::CTournamentInfoDatabase> m_spDatabase =
        std::make_shared<ktvpokertest::CTournamentInfoDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    CKtvVariant m_defs;
    std::unique_ptr<ktvpokertest::CViewStage> m_upStage;
    std::shared_ptr<libzarn::IDisplayObject> m_spRoot;
    std::unique_ptr<Screen> m_upScreen;
};

TEST_F(PlayersWaitingScreenTest, ASitAndGoFillsItsSeatsAsPlayersJoin)
{
    EXPECT_FALSE(m_spRoot->GetVisible());
    EXPECT_FALSE(Object("wsButtonClose")->GetVisible());
    m_upScreen->SetGameIdAndType(WS_QUEUE, ktvpokerlib::POKER_TABLE_TYPE_SNG);
    EXPECT_EQ(m_upScreen->GetSeats(), 6);
    // With 4 missing, 5 - 4 = 1 of the shown seats is joined: image 1 gets J and images 2, 4, 5
    // and 6 get W.
    m_upScreen->UpdatePlayersQueueInfo(0, 4);
    EXPECT_TRUE(m_upScreen->Show(true));
    EXPECT_FALSE(m_upScreen->Show(true)) << "unchanged";
    EXPECT_TRUE(m_spRoot->GetVisible());
    EXPECT_EQ(Seats(), "-JW-WWW");
    EXPECT_EQ(Text("wsQueueText"), "Waiting for 4 players");
    EXPECT_EQ(Text("wsGameTypeText"), "Texas");
    EXPECT_EQ(Text("wsGameStakeText"),
              "Six " + std::string(m_spFormatter->FormatEuro(1100, libzarn::FORMAT_AMOUNT_AUTO_GROUPED).c_str()));
    // The screen is already shown, so the update has to reach the images and the text without
    // another Show.
    m_upScreen->UpdatePlayersQueueInfo(0, 0);
    EXPECT_EQ(Seats(), "-JJ-JJJ");
    EXPECT_EQ(Text("wsQueueText"), "Waiting for 0 players");

    // The same game with another kind keeps the first kind; game 0 never sets one.
    m_upScreen->SetGameIdAndType(WS_QUEUE, ktvpokerlib::POKER_TABLE_TYPE_CASH);
    EXPECT_EQ(m_upScreen->GetTableType(), ktvpokerlib::POKER_TABLE_TYPE_SNG);
    // This screen is never created, so its type is set and read without any display object behind
    // it.
    Screen fresh;
    fresh.SetGameIdAndType(0, ktvpokerlib::POKER_TABLE_TYPE_SNG);
    EXPECT_EQ(fresh.GetTableType(), -1);
    EXPECT_TRUE(m_upScreen->Show(false));
    EXPECT_FALSE(m_spRoot->GetVisible());
}

TEST_F(PlayersWaitingScreenTest, ACashGameShowsBothNumbers)
{
    m_spDatabase->m_cashGames.Add(9, "HoldEm", "NL", "trad", 0);
    // For a cash game the number of seats comes from m_uExtraValue of the game's record, and the
    // stake text is the record's name as it stands.
    m_spDatabase->m_cashGames.m_games.back().m_uExtraValue = 6;
    m_spDatabase->m_cashGames.m_games.back().m_strName = "NL 0.10/0.20";
    m_upScreen->SetGameIdAndType(9, ktvpokerlib::POKER_TABLE_TYPE_CASH);
    EXPECT_EQ(m_upScreen->GetSeats(), 6);
    // The cash label uses both numbers, the first as {0} and the second as {1}; the sit-and-go
    // label shows only the second.
    m_upScreen->UpdatePlayersQueueInfo(3, 2);
    ASSERT_TRUE(m_upScreen->Show(true));
    EXPECT_EQ(Text("wsQueueText"), "3 seated, 2 waiting");
    EXPECT_EQ(Text("wsGameStakeText"), "NL 0.10/0.20");
    // No label was given for this key, so the key itself appears; it joins the game's "trad" and
    // "HoldEm".
    EXPECT_EQ(Text("wsGameTypeText"), "handHistory.tradHoldEm");
}

// Drawn on the headless root window: each shown seat in its texture's colour, the hidden ones not drawn.
TEST_F(PlayersWaitingScreenTest, TheSeatsAreDrawnWithTheJoinedAndTheAwaitedPictures)
{
    constexpr const char* GROUP = "waitingscreenframes";
    // Makes a 16 by 16 opaque texture of one colour and registers it under a name from wsConf. The
    // shared group name lets the end of the test remove both textures in one call.
    const auto addSolid = [](const char* pszName, std::array<uint8_t, 3> rgb) {
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        ASSERT_NE(pDriver, nullptr);
        std::vector<unsigned char> pixels;
        for (int i = 0; i < 16 * 16; ++i)
            pixels.insert(pixels.end(), {rgb[0], rgb[1], rgb[2], 0xFF});
        libzarn::CBoss::GetInstance()->GetSharedAssetsManager()->AddTexture(
            pszName, pDriver->AddTexture(pixels.data(), 16, 16, libzarn::ECF_A8R8G8B8, false, false, false, false),
            GROUP);
    };
    const std::array<uint8_t, 3> JOINED = {20, 200, 40}, WAITING = {200, 30, 30};
    addSolid("seatJoined", JOINED);
    addSolid("seatWaiting", WAITING);
    m_upScreen->SetGameIdAndType(WS_QUEUE, ktvpokerlib::POKER_TABLE_TYPE_SNG);
    m_upScreen->UpdatePlayersQueueInfo(0, 2);
    ASSERT_TRUE(m_upScreen->Show(true));
    // Two missing give three joined and two awaited seats beside two hidden ones, so a single
    // frame covers the three looks.
    ASSERT_EQ(Seats(), "-JJ-JWW");
    const std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    // This point lies left of the first image and below the whole row, which spans y 150 to 170,
    // so it gives the colour a hidden seat must leave visible.
    const std::array<uint8_t, 3> background = frame->Rgb(5, 230);
    for (int i = 0; i < 7; ++i) {
        const std::array<uint8_t, 3> pixel = frame->Rgb(20 + 40 * i, 160);
        const char cLook = Seats()[static_cast<size_t>(i)];
        const std::array<uint8_t, 3> expected = cLook == 'J' ? JOINED : cLook == 'W' ? WAITING : background;
        for (size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(pixel[c], expected[c], 2) << "seat " << i << " (" << cLook << ") channel " << c;
    }
    // The screen is hidden before its textures are removed, so no visible seat refers to them any
    // more.
    m_upScreen->Show(false);
    EXPECT_TRUE(ktvpokertest::RemoveAssetsGroup(GROUP, false));
}

} // namespace
