// A seat's emote widget with image emotes on a headless stage: what shows, hides or keeps an emote, its display
// timer, the ends by timer, click and lost chat, mirroring; the payload a seat reads and the local files allowed.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/table/emote/CKtvPokerTableEmotePayload.h"
#include "pokerlib/table/emote/CKtvPokerTableSeatEmotionWidgetView.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/emote/support/CEmoteWidgetFixture.h"

using ktvpokerlib::CKtvPokerTableEmotePayload;
using ktvpokerlib::CKtvPokerTablePlayerEmotionWidget;
using ktvpokerlib::IKtvPokerTableChatService;

namespace {

// The results OnMessage is compared with. They say who else sees the message, not whether the
// emote ended: losing chat hides the emote and still passes the message on.
constexpr int kPassedOn = libzarn::IWindowMessageCallback::MESSAGE_PASSED_ON;
constexpr int kConsumed = libzarn::IWindowMessageCallback::MESSAGE_CONSUMED;

// Each test starts with a built seat whose hidden widget is bound to the "seatEmotions" container,
// a chat service that knows assets 1, 2 and 3, and loaded textures for 1 and 2. Widget() and
// upSeat reach the same widget: the first for its own state, the second for what the display
// objects on the stage really show. Tests compare both, since the two can differ, as they do in
// the middle of an orientation change.
class EmotionWidgetTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Installed before the seat is built, because the widget's Create fails when no chat
        // service answers. Any other interface id gets false. The lambda keeps a pointer to this
        // fixture, so TearDown has to withdraw it.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IKtvPokerTableChatService::IID) != 0)
                return false;
            *ppService = static_cast<IKtvPokerTableChatService*>(&chat);
            return true;
        });
        ASSERT_TRUE(textures.Add("emoteSmile", 0xC0));
        ASSERT_TRUE(textures.Add("emoteWink", 0x40));
        chat.Put(ktvpokertest::ImageRecord(1, "emoteSmile"));
        chat.Put(ktvpokertest::ImageRecord(2, "emoteWink"));
        // The record exists but its texture is never added, so asset 3 gets past the catalogue
        // lookup and fails at the texture. Asset 77, used further down, already fails at the
        // lookup.
        chat.Put(ktvpokertest::ImageRecord(3, "notLoadedTexture"));
        upSeat = std::make_unique<ktvpokertest::CEmoteSeat>();
        ASSERT_TRUE(upSeat->Build());
    }
    void TearDown() override
    {
        // The seat goes first, while the chat service and the textures it was built with still
        // exist. The texture group is removed later, when the fixture's members are destroyed.
        upSeat.reset();
        // The query is shared by the whole library, so one left behind would call into a destroyed
        // fixture.
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    }
    CKtvPokerTablePlayerEmotionWidget& Widget() { return *upSeat->spWidget; }

    ktvpokertest::CFakeEmoteChatService chat;
    ktvpokertest::CEmoteTextures textures{"emoteWidgetTest"};
    std::unique_ptr<ktvpokertest::CEmoteSeat> upSeat;
};

TEST_F(EmotionWidgetTest, CreateNeedsTheChatServiceAndAContainerOnAStage)
{
    // The seat's own widget was created in SetUp and is not affected; the new widget gets a valid
    // container and valid definitions, so the absent service is the one thing that can make its
    // Create fail.
    CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    auto spWithoutChat = std::make_shared<CKtvPokerTablePlayerEmotionWidget>();
    EXPECT_FALSE(spWithoutChat->Create(upSeat->Root(), &upSeat->definitions));
    // The service is back before the second half, so that the null container alone explains the
    // next failure.
    CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
        if (std::strcmp(pszIID, IKtvPokerTableChatService::IID) != 0)
            return false;
        *ppService = static_cast<IKtvPokerTableChatService*>(&chat);
        return true;
    });
    auto spWithoutContainer = std::make_shared<CKtvPokerTablePlayerEmotionWidget>();
    EXPECT_FALSE(spWithoutContainer->Create(nullptr, &upSeat->definitions));
    // A widget whose Create failed has no display objects, yet it has to answer false here instead
    // of reaching for them.
    EXPECT_FALSE(spWithoutContainer->ShowEmotion(1, 4)) << "nothing to show on";
}

TEST_F(EmotionWidgetTest, AnImageShowsForItsSecondsOnTheRootTimer)
{
    // Show(true) is refused because it names no asset and no time. Show(false), in contrast, is
    // the regular way to hide.
    EXPECT_FALSE(Widget().Show(true)) << "an emote shows only through ShowEmotion";
    ASSERT_TRUE(Widget().ShowEmotion(1, 4));
    EXPECT_TRUE(Widget().GetVisible());
    EXPECT_TRUE(upSeat->RootShown());
    EXPECT_TRUE(upSeat->ImageShown());
    // Seconds become milliseconds, 4 * 1000 = 4000, and the same value is set as the timer on the
    // root container, whose timer message later ends the emote.
    EXPECT_EQ(Widget().GetDisplayTimeMs(), 4000);
    EXPECT_EQ(upSeat->Root()->GetTimerSetValue(), 4000);
    EXPECT_EQ(Widget().GetCurrentRecord().nId, 1);

    // Far too long a time is cut to a minute.
    ASSERT_TRUE(Widget().ShowEmotion(2, 100000));
    // 100000 seconds are limited to 60 before the conversion shows up in the timer, hence 60000.
    // The second request also replaces the first one without a hide in between.
    EXPECT_EQ(upSeat->Root()->GetTimerSetValue(), 60000);
    EXPECT_EQ(Widget().GetCurrentRecord().nId, 2) << "the same type reuses the image";
    EXPECT_TRUE(upSeat->ImageShown());
}

// What a second request does to a shown emote.
TEST_F(EmotionWidgetTest, RequestsThatHideOrKeepTheShownEmote)
{
    // bStillShown describes emote 1, shown before the request under test, and not the request
    // itself, which fails in every row.
    struct SCase {
        const char* pszName;
        int32_t nId;
        int32_t nSeconds;
        bool bStillShown;
    };
    // The first four rows are requests to hide: an id or a time of 0 or less. The last two ask for
    // something that cannot be shown, once because the id has no record and once because the
    // texture is absent, and such a request must leave the running emote alone.
    const SCase cases[] = {
        {"id 0 hides", 0, 4, false},
        {"a negative id hides", -5, 4, false},
        {"0 seconds hide", 1, 0, false},
        {"negative seconds hide", 2, -1, false},
        {"an unknown id keeps the emote", 77, 4, true},
        {"a texture that is not loaded keeps the emote", 3, 4, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(Widget().ShowEmotion(1, 4));
        // False is returned for a hide as well as for a failed request, so the result alone does
        // not tell whether an emote is still visible. The checks below do.
        EXPECT_FALSE(Widget().ShowEmotion(c.nId, c.nSeconds));
        EXPECT_EQ(Widget().GetVisible(), c.bStillShown);
        EXPECT_EQ(upSeat->RootShown(), c.bStillShown);
        EXPECT_EQ(upSeat->ImageShown(), c.bStillShown);
        // A timer value of 0 means that none is running. Hiding has to clear it along with the
        // current record, whose id goes back to 0.
        EXPECT_EQ(upSeat->Root()->GetTimerSetValue(), c.bStillShown ? 4000 : 0);
        EXPECT_EQ(Widget().GetCurrentRecord().nId, c.bStillShown ? 1 : 0);
        // Show(false) stands on the left of the || so that it runs in every round and leaves a
        // hidden widget for the next one. Its result must be true where an emote was still shown;
        // for an already hidden widget it is not checked.
        ASSERT_TRUE(Widget().Show(false) || !c.bStillShown);
    }
}

// The messages that end a shown emote, and what each passes on.
TEST_F(EmotionWidgetTest, TimerClickAndLostChatEndTheEmote)
{
    // bFromRoot chooses the sender: the seat's container or null. The payload matters for the chat
    // rows, where it carries the availability flag.
    struct SCase {
        const char* pszName;
        int nId;
        bool bFromRoot;
        CKtvVariant payload;
        bool bHides;
        int nResult;
    };
    // The timer appears twice with different senders: from the root it ends the emote and is
    // consumed, from elsewhere it is ignored. A chat change hides only on an explicit false; an
    // empty payload is not read as false.
    const SCase cases[] = {
        {"the display timer", libzarn::ZRM_STAGE_TIMER, true, CKtvVariant(), true, kConsumed},
        {"a click on the emote", libzarn::ZRM_LCLICK_END, true, CKtvVariant(), true, kConsumed},
        {"chat unavailable", IKtvPokerTableChatService::ZRM_KTVPOKERLIB_TABLE_CHAT_STATE_CHANGED, false,
         CKtvVariant(false), true, kPassedOn},
        {"chat available", IKtvPokerTableChatService::ZRM_KTVPOKERLIB_TABLE_CHAT_STATE_CHANGED, false,
         CKtvVariant(true), false, kPassedOn},
        {"chat change without a flag", IKtvPokerTableChatService::ZRM_KTVPOKERLIB_TABLE_CHAT_STATE_CHANGED, false,
         CKtvVariant(), false, kPassedOn},
        {"a timer of another object", libzarn::ZRM_STAGE_TIMER, false, CKtvVariant(), false, kPassedOn},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(Widget().ShowEmotion(2, 3));
        // OnMessage is called directly, without the message queue, so that its result can be
        // checked. The shared pointer keeps the sender alive during the call.
        std::shared_ptr<libzarn::IDisplayObject> spSender = c.bFromRoot ? upSeat->Root() : nullptr;
        EXPECT_EQ(Widget().OnMessage(spSender.get(), c.nId, c.payload), c.nResult);
        EXPECT_EQ(Widget().GetVisible(), !c.bHides);
        EXPECT_EQ(upSeat->RootShown(), !c.bHides);
        // Rows that leave the emote visible need this, so that the next round starts from a hidden
        // widget.
        Widget().Show(false);
    }
    // Hidden, the widget consumes nothing.
    EXPECT_EQ(Widget().OnMessage(upSeat->Root().get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), kPassedOn);
}

TEST_F(EmotionWidgetTest, APostedClickHidesTheEmote)
{
    ASSERT_TRUE(Widget().ShowEmotion(1, 1));
    // Unlike the direct calls above, this click travels through the message queue, which proves
    // that the widget really listens to its container. Nothing happens until Pump delivers it.
    upSeat->upHarness->Post("seatEmotions", libzarn::ZRM_LCLICK_END);
    ASSERT_TRUE(upSeat->upHarness->Pump());
    EXPECT_FALSE(Widget().GetVisible());
    EXPECT_FALSE(upSeat->ImageShown()) << "the image's texture is cleared";
    EXPECT_EQ(upSeat->Root()->GetTimerSetValue(), 0);
}

TEST_F(EmotionWidgetTest, MirroringMovesTheItemsToTheRightAndFlipsTheBackground)
{
    ASSERT_TRUE(Widget().ShowEmotion(1, 4));
    const auto& set = upSeat->Set();
    Widget().SetPlayerHorzMirroredView(true);
    // The items start at x 0 and move to 80, the width that the layout gives both the container
    // and the items group. Mirroring works on an emote already on show.
    EXPECT_EQ(set.spContainerItems->GetPosX(), 80);
    EXPECT_TRUE(set.spBackground->GetFlipTextureU());
    Widget().SetPlayerHorzMirroredView(false);
    // Turning mirroring off must restore the starting position exactly; a shift added on each call
    // would drift away from 0.
    EXPECT_EQ(set.spContainerItems->GetPosX(), 0);
    EXPECT_FALSE(set.spBackground->GetFlipTextureU());
    EXPECT_FALSE(Widget().IsMirrored());
}

TEST_F(EmotionWidgetTest, AnOrientationChangeRebuildsTheEmoteWithTheTimeLeft)
{
    ASSERT_TRUE(Widget().ShowEmotion(1, 4));
    Widget().SetPlayerHorzMirroredView(true);
    const auto eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    // The lock spans both calls, so a thread that takes the stage lock cannot run between the
    // taking down and the rebuilding and find half an emote.
    upSeat->upHarness->Stage()->Lock();
    Widget().OnBeforeOrientationChanged(eOrientation);
    // Between the two calls the display objects are hidden and the image has lost its texture,
    // while the widget still reports itself visible. That difference is how a rebuild differs from
    // a hide.
    EXPECT_FALSE(upSeat->RootShown());
    EXPECT_FALSE(upSeat->ImageShown());
    EXPECT_TRUE(Widget().GetVisible()) << "the emote itself stays";
    Widget().OnOrientationChanged(eOrientation, upSeat->upHarness->Stage());
    upSeat->upHarness->Stage()->Unlock();
    EXPECT_TRUE(upSeat->RootShown());
    EXPECT_TRUE(upSeat->ImageShown());
    EXPECT_TRUE(upSeat->Set().spBackground->GetFlipTextureU()) << "mirrored again";
    // The time left depends on how long the steps above took, so a range is checked. More than
    // 4000 would mean that the rotation had prolonged the emote.
    const long long llTimer = upSeat->Root()->GetTimerSetValue();
    EXPECT_GE(llTimer, 16);
    EXPECT_LE(llTimer, 4000) << "what is left of the time, never more";
}

TEST_F(EmotionWidgetTest, ThePayloadOfAnEmoteMessage)
{
    // Missing "showtime": the chat service's 5 s.
    ASSERT_TRUE(Widget().ShowEmotionFromPayload(CKtvVariant(CKtvVariant::VariantMap{
        {"assetid", std::make_shared<CKtvVariant>(1)}})));
    // GetItemVisibilityTime of the fake service answers 5, and 5 * 1000 = 5000.
    EXPECT_EQ(Widget().GetDisplayTimeMs(), 5000);
    // A plain text is not a map, even when it spells the key. Reading fails before the widget is
    // touched, so the emote from above stays.
    EXPECT_FALSE(Widget().ShowEmotionFromPayload(CKtvVariant("assetid")));
    EXPECT_TRUE(Widget().GetVisible()) << "a payload without an asset id changes nothing";
    // A "showtime" of 0 is a value and not a missing one: it does not fall back to 5 seconds but
    // hides the emote.
    EXPECT_FALSE(Widget().ShowEmotionFromPayload(CKtvVariant(CKtvVariant::VariantMap{
        {"assetid", std::make_shared<CKtvVariant>(1)}, {"showtime", std::make_shared<CKtvVariant>(0)}})));
    EXPECT_FALSE(Widget().GetVisible());
}

TEST(EmotePayloadTest, ReadsAndClampsTheAssetAndTheSeconds)
{
    struct SCase {
        const char* pszName;
        CKtvVariant payload;
        bool bRead;
        int32_t nAssetId;
        int32_t nSeconds;
    };
    // Builds the payload of a row. An empty variant leaves its key out altogether, which is how
    // the rows for a missing id and a missing time are made.
    auto Map = [](CKtvVariant assetId, CKtvVariant seconds) {
        CKtvVariant::VariantMap map;
        if (assetId.GetType() != CKtvVariant::Type::NONE)
            map["assetid"] = std::make_shared<CKtvVariant>(assetId);
        if (seconds.GetType() != CKtvVariant::Type::NONE)
            map["showtime"] = std::make_shared<CKtvVariant>(seconds);
        return CKtvVariant(std::move(map));
    };
    // Three outcomes for the seconds: readable ones are limited to 0 to 60 (-30 gives 0, 61 gives
    // 60), unreadable or missing ones become the default. An id has no default, so without a
    // readable one the whole read fails. Ids too large for 32 bits end at 2147483647; the unsigned
    // row holds 2^64 - 1, which would turn into -1 if it were cast to a signed type.
    const SCase cases[] = {
        {"integers", Map(CKtvVariant(7), CKtvVariant(4)), true, 7, 4},
        {"decimal texts", Map(CKtvVariant("7"), CKtvVariant("4")), true, 7, 4},
        {"a fraction is cut", Map(CKtvVariant(7.9), CKtvVariant(4.5)), true, 7, 4},
        {"no showtime: the default", Map(CKtvVariant(7), CKtvVariant()), true, 7, 5},
        {"an unreadable showtime: the default", Map(CKtvVariant(7), CKtvVariant("soon")), true, 7, 5},
        {"0 seconds stay 0", Map(CKtvVariant(7), CKtvVariant(0)), true, 7, 0},
        {"negative seconds are 0", Map(CKtvVariant(7), CKtvVariant(-30)), true, 7, 0},
        {"a minute at most", Map(CKtvVariant(7), CKtvVariant(61)), true, 7, 60},
        {"beyond 64 bits", Map(CKtvVariant(7), CKtvVariant(1e300)), true, 7, 60},
        {"a huge id is clamped", Map(CKtvVariant(static_cast<long long>(1) << 40), CKtvVariant(4)), true,
         2147483647, 4},
        {"an unsigned huge id", Map(CKtvVariant(static_cast<unsigned long long>(-1)), CKtvVariant(4)), true,
         2147483647, 4},
        {"no asset id", Map(CKtvVariant(), CKtvVariant(4)), false, -1, -1},
        {"a text id", Map(CKtvVariant("seven"), CKtvVariant(4)), false, -1, -1},
        {"an id of trailing junk", Map(CKtvVariant("7x"), CKtvVariant(4)), false, -1, -1},
        {"not a map", CKtvVariant(7), false, -1, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Starting from -1 shows that a failed read leaves the output untouched: the failing rows
        // expect the same -1 afterwards. The 5 passed to Read is the default time.
        CKtvPokerTableEmotePayload::SEmote emote{-1, -1};
        EXPECT_EQ(CKtvPokerTableEmotePayload::Read(c.payload, 5, emote), c.bRead);
        EXPECT_EQ(emote.nAssetId, c.nAssetId);
        EXPECT_EQ(emote.nShowSeconds, c.nSeconds);
    }
}

TEST(EmotePayloadTest, LocalFilesOnlyUnderTheApplicationAndTheCache)
{
    struct SCase {
        const char* pszPath;
        bool bAllowed;
    };
    // A path is accepted when it starts with "app:/", "cache:/" or "cache:app:/" and ends in a
    // file name. Two dots in a row are refused wherever they stand, even at the start of a plain
    // name such as "..hidden.kpaf". Backslashes and the line break are refused too, as are the
    // other schemes and paths without one.
    const SCase cases[] = {
        {"app:/assets/emotes/smile.kpaf", true},
        {"cache:/cached/smile.kpaf", true},
        {"cache:app:/assets/emotes/smile.kpaf", true},
        {"app:/assets/../../etc/passwd", false},
        {"cache:/..", false},
        {"app:/assets/emotes/..hidden.kpaf", false},
        {"/etc/passwd", false},
        {"doc:/smile.kpaf", false},
        {"temp:/smile.kpaf", false},
        {"cache:doc:/smile.kpaf", false},
        {"app:relative.kpaf", false},
        {"app:/", false},
        {"app:/assets/emotes/", false},
        {"emotes/smile.kpaf", false},
        {"https://cdn.example/smile.kpaf", false},
        {"app:/assets\\smile.kpaf", false},
        {"app:/assets/emotes/smile.kpaf\n", false},
        {"", false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CKtvPokerTableEmotePayload::IsAllowedLocalFile(c.pszPath), c.bAllowed) << c.pszPath;
}

} // namespace

namespace {

// The seats make their emote view from the class-wide factory: once installed, it is the widget's.
TEST_F(EmotionWidgetTest, TheInstalledSeatViewShowsAndHidesThroughTheWidget)
{
    // From here on Make returns widget-backed views. The factory is taken out again right after
    // the one view is made, before any ASSERT can leave the test early, so later tests do not
    // inherit it.
    ktvpokerlib::CKtvPokerTableSeatEmotionWidgetView::Install();
    std::unique_ptr<ktvpokerlib::IKtvPokerTableSeatEmotionView> upView =
        ktvpokerlib::IKtvPokerTableSeatEmotionView::Make(nullptr);
    ktvpokerlib::IKtvPokerTableSeatEmotionView::SetFactory(nullptr);
    // The cast proves which kind of view the factory made and gives access to GetWidget.
    auto* pView = dynamic_cast<ktvpokerlib::CKtvPokerTableSeatEmotionWidgetView*>(upView.get());
    ASSERT_NE(pView, nullptr);

    // A seat of its own whose container no widget is bound to yet (one harness at a time).
    upSeat.reset();
    ktvpokertest::CEmoteSeat other;
    // The harness is built directly instead of through CEmoteSeat::Build, which would bind that
    // seat's own widget to the container. Here the view has to create its widget on it.
    ASSERT_TRUE(other.upHarness->IsUp() && other.upHarness->Build(ktvpokertest::EMOTE_LAYOUT));
    other.definitions = ktvpokertest::CViewHarnessModule::Definitions(ktvpokertest::EMOTE_DEFINITIONS);
    ASSERT_TRUE(pView->Create(other.Root(), &other.definitions));
    // Mirroring is set before any emote is shown, and the widget must remember it.
    pView->SetPlayerHorzMirroredView(true);
    EXPECT_TRUE(pView->GetWidget()->IsMirrored());
    ASSERT_TRUE(pView->ShowEmotion(1, 3));
    EXPECT_TRUE(pView->GetWidget()->GetVisible());
    EXPECT_EQ(pView->GetWidget()->GetDisplayTimeMs(), 3000);
    EXPECT_EQ(pView->OnMessage(nullptr, 0, CKtvVariant()), kPassedOn);
    pView->Show(false);
    EXPECT_FALSE(pView->GetWidget()->GetVisible());
    EXPECT_FALSE(pView->ShowEmotion(0, 3)) << "no asset";
}

} // namespace
