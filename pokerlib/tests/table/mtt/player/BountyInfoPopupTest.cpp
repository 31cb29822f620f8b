// The player bounty info popup: placement over the seat's bounty container in each quadrant of the table, the
// seat badges it hides and shows again, its texts and its refresh when the stage is resized.

#include <gtest/gtest.h>

#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/layouts/CGravity.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/mtt/player/CKtvPokerTableJpPkoPlayerBountyInfoPopup.h"
#include "pokerlib/tests/table/mtt/support/CJpPkoTableFixture.h"

namespace ktvpokertest {
namespace {

using namespace ktvpokerlib;
using Popup = CKtvPokerTableJpPkoPlayerBountyInfoPopup;
using Gravity = libzarn::CGravity;

// Opens the popup over seats in different places and compares the layout params, texts, colours
// and posted messages that result. SetUp builds the popup's display tree and its configuration;
// each test then makes its seats, creates a popup on that tree and calls ShowForPlayer with a
// payload of seat index and bounty record. The popup finds the seat through m_jpPkoTable and
// expresses its place as a gravity and margins relative to the viewport. It talks to the seat
// badges only by messages, one when it opens on a seat and one when it leaves it, and m_window
// records both.
class BountyInfoPopupTest : public CJpPkoTableFixture {
protected:
    void SetUp() override
    {
        CJpPkoTableFixture::SetUp();
        auto root = libzarn::CFrameLayout::Create();
        root->SetID("info");
        root->SetLayoutParams(libzarn::CLayoutParams());
        // The tag leads the popup to its settings: "configurationId" names the key under which
        // m_definitions holds them, here "infoConfig".
        root->SetTag(Json(R"({"configurationId": "infoConfig"})"));
        auto add = [&](const char* id, std::shared_ptr<libzarn::IDisplayObject> object) {
            object->SetID(id);
            root->AddChild(object, false);
        };
        add("infoImageBackground", libzarn::CImage::Create());
        add("infoImageSeparator", libzarn::CImage::Create());
        add("infoImageLevel", libzarn::CImage::Create());
        add("infoTextMinBountyValue", libzarn::CTextField::Create());
        add("infoTextAvgBountyValue", libzarn::CTextField::Create());
        add("infoTextMaxBountyValue", libzarn::CTextField::Create());
        m_spStage->AddChild(root, false);
        m_spRoot = root;
        // Two colours only, so the default payload's level 2 takes the last one, 4278255360.
        m_definitions.SetParameter("infoConfig", Json(R"({"colorLevels": {"default": [4278190335, 4278255360]}})"));
    }
    // The record is pasted in as JSON text, so callers must pass a complete JSON value.
    static CKtvVariant Payload(int seat, const char* bounty = R"({"level": 2, "min": 10, "avg": 50, "max": 90})")
    {
        return Json(("{\"idxPlayer\": " + std::to_string(seat) + ", \"bountyData\": " + bounty + "}").c_str());
    }
    std::unique_ptr<Popup> MakePopup()
    {
        auto popup = std::make_unique<Popup>(&m_jpPkoTable);
        EXPECT_TRUE(popup->Create(m_spRoot, &m_definitions));
        return popup;
    }
    // Gives the container's bounds in stage coordinates, from which the expected margins are
    // worked out.
    libzarn::TRect<int> BountyRect(const MttSeat& seat)
    {
        libzarn::TRect<int> r;
        seat.GetJpPkoBountyContainerObj()->GetBounds(m_spStage.get(), r);
        return r;
    }

    std::shared_ptr<libzarn::IDisplayObject> m_spRoot;
};

TEST_F(BountyInfoPopupTest, PlacedOverTheBountyContainerInEachQuadrant)
{
    // The stage is 1000 by 600 here. The gravity names the corner nearest to the seat, and the
    // margins are measured from that corner's two edges.
    struct Case {
        const char* name;
        libzarn::TPoint<int> pos;
        bool right;
        int gravity;
    } cases[] = {
        {"top left", {100, 100}, false, Gravity::LEFT | Gravity::TOP},
        {"top right", {700, 100}, true, Gravity::RIGHT | Gravity::TOP},
        {"bottom left", {100, 450}, false, Gravity::LEFT | Gravity::BOTTOM},
        {"bottom right", {700, 450}, true, Gravity::RIGHT | Gravity::BOTTOM},
    };
    // Each case adds a seat of its own under the next index, and the payload has to name that same
    // index.
    int seatIndex = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto seat = MakeMttSeat(seatIndex, "ann", false, c.pos);
        if (c.right) {
            ASSERT_TRUE(seat->Configure(6, Json(R"({"avatar_align": "right"})")));
            // Applies the right alignment to the display objects; it must happen before the
            // container's bounds are read.
            seat->ConfigureDisplayObjects();
        }
        auto popup = MakePopup();
        ASSERT_TRUE(popup->ShowForPlayer(Payload(seatIndex), libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE));
        const libzarn::TRect<int> r = BountyRect(*seat);
        const libzarn::CLayoutParams& p = *m_spRoot->GetLayoutParams();
        EXPECT_EQ(p.m_nGravity, c.gravity);
        EXPECT_EQ(p.m_nMarginModeLeft, libzarn::CLayoutParams::MARGIN_VIEWPORT_WIDTH);
        EXPECT_EQ(p.m_nMarginModeRight, libzarn::CLayoutParams::MARGIN_VIEWPORT_WIDTH);
        // Only the margin on the gravity's side is set, the other is 0. A container whose left
        // edge is at 120 gives 120 / 1000 = 0.12; on the right side a right edge at 950 gives
        // (1000 - 950) / 1000 = 0.05.
        EXPECT_FLOAT_EQ(p.m_fMarginValueLeft, c.right ? 0.0f : r.left / 1000.0f);
        EXPECT_FLOAT_EQ(p.m_fMarginValueRight, c.right ? (1000 - r.right) / 1000.0f : 0.0f);
        // Compares with the full BOTTOM value, so that sharing just some of its bits does not
        // count as bottom.
        const bool bottom = (c.gravity & Gravity::BOTTOM) == Gravity::BOTTOM;
        EXPECT_FLOAT_EQ(p.m_fMarginValueTop, bottom ? 0.0f : r.top / 600.0f);
        EXPECT_FLOAT_EQ(p.m_fMarginValueBottom, bottom ? (600 - r.bottom) / 600.0f : 0.0f);
        // Closes this popup before the next case makes another one on the same root.
        popup->Show(false);
        ++seatIndex;
    }
}

TEST_F(BountyInfoPopupTest, PortraitUsesTheHeightUnitAndTheDesignedHeight)
{
    auto seat = MakeMttSeat(0, "ann", false, {100, 450});
    m_spStage->SetLayoutDesignedAspectRatio(0.5f);
    // The designed height of 1600 becomes the divisor for both directions, while the distance to
    // the bottom is still taken from the stage's real height. A bottom edge at 480 gives (600 -
    // 480) / 1600 = 0.075.
    m_spStage->SetLayoutDesignedSize(800, 1600);
    auto popup = MakePopup();
    ASSERT_TRUE(popup->ShowForPlayer(Payload(0), 1));
    const libzarn::TRect<int> r = BountyRect(*seat);
    const libzarn::CLayoutParams& p = *m_spRoot->GetLayoutParams();
    EXPECT_EQ(p.m_nMarginModeLeft, libzarn::CLayoutParams::MARGIN_VIEWPORT_HEIGHT);
    EXPECT_EQ(p.m_nMarginModeBottom, libzarn::CLayoutParams::MARGIN_VIEWPORT_HEIGHT);
    EXPECT_FLOAT_EQ(p.m_fMarginValueLeft, r.left / 1600.0f);
    EXPECT_FLOAT_EQ(p.m_fMarginValueBottom, (600 - r.bottom) / 1600.0f);
}

TEST_F(BountyInfoPopupTest, ShowsAmountsAndLevelColoursAndHidesTheSeatBadge)
{
    MakeMttSeat(3, "ann", false);
    auto popup = MakePopup();
    // A payload without "idxPlayer" is refused. The message list below holds only seat 3, so the
    // refusal posted nothing.
    EXPECT_FALSE(popup->ShowForPlayer(Json(R"({"bountyData": {"level": 1}})"), 2));
    ASSERT_TRUE(popup->ShowForPlayer(Payload(3), 2));
    const auto* set = popup->GetCurrentSet();
    EXPECT_TRUE(m_spRoot->GetVisible());
    EXPECT_EQ(set->spMin->GetText(), "10");
    EXPECT_EQ(set->spAvg->GetText(), "50");
    EXPECT_EQ(set->spMax->GetText(), "90");
    EXPECT_EQ(set->spBackground->GetColor().m_uARGB, 4278255360u);
    EXPECT_EQ(set->spSeparator->GetColor().m_uARGB, 4278255360u);
    EXPECT_EQ(m_window.Ints(ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_FOR_PLAYER), std::vector<int>{3});
    // Without a level the colours stay; missing amounts are empty.
    ASSERT_TRUE(popup->ShowForPlayer(Payload(3, R"({"min": 4})"), 2));
    EXPECT_EQ(set->spMin->GetText(), "4");
    // The earlier "50" must be cleared, or the popup would mix amounts from two records.
    EXPECT_EQ(set->spAvg->GetText(), "");
    EXPECT_EQ(set->spBackground->GetColor().m_uARGB, 4278255360u);
}

TEST_F(BountyInfoPopupTest, MovingToAnotherSeatShowsTheFirstBadgeAgainAndClosingPostsOnce)
{
    MakeMttSeat(0, "ann", false);
    MakeMttSeat(1, "bob", false, {700, 100});
    auto popup = MakePopup();
    ASSERT_TRUE(popup->ShowForPlayer(Payload(0), 2));
    // Moves on without a close in between, so the popup itself has to tell seat 0 that it has
    // left; otherwise that seat's badge would stay hidden.
    ASSERT_TRUE(popup->ShowForPlayer(Payload(1), 2));
    EXPECT_EQ(m_window.Ints(ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_FOR_PLAYER), (std::vector<int>{0, 1}));
    EXPECT_EQ(m_window.Ints(ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_POPUP_CLOSED), std::vector<int>{0});
    EXPECT_TRUE(popup->Show(false));
    // Closing a closed popup returns false and posts nothing, which the list of exactly two
    // closings below confirms.
    EXPECT_FALSE(popup->Show(false));
    EXPECT_EQ(m_window.Ints(ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_POPUP_CLOSED), (std::vector<int>{0, 1}));
    // Closing leaves no trace of the last seat: no index, no resize listener and no texts.
    EXPECT_EQ(popup->GetPlayerIndex(), -1);
    EXPECT_FALSE(popup->HasResizeListener());
    EXPECT_EQ(popup->GetCurrentSet()->spMin->GetText(), "");
}

TEST_F(BountyInfoPopupTest, ResizeRepositionsTheShownPopup)
{
    auto seat = MakeMttSeat(0, "ann", false, {100, 100});
    auto popup = MakePopup();
    ASSERT_TRUE(popup->ShowForPlayer(Payload(0), 2));
    ASSERT_TRUE(popup->HasResizeListener());
    // Takes the seat from the upper to the lower half of the 600 high stage. The popup follows
    // only when the resize event below makes it measure again, which turns its gravity from top to
    // bottom.
    seat->GetDisplayGroup()->SetPos(100, 500);
    m_spStage->DispatchEventWith("resize", false, nullptr);
    EXPECT_EQ(m_spRoot->GetLayoutParams()->m_nGravity, Gravity::LEFT | Gravity::BOTTOM);
}

TEST_F(BountyInfoPopupTest, SeatWithoutBountyContainerKeepsThePlacement)
{
    // Built by hand instead of with MakeMttSeat, since this plain container offers no bounty
    // container to place the popup over.
    auto seat = std::make_shared<ktvpokerlib::CKtvPokerTablePlayerContainer>(&m_jpPkoTable);
    seat->SetCommonConfig(Json(COMMON_CONFIG));
    ASSERT_TRUE(seat->Create(AddSeatTree(0), &m_definitions));
    m_jpPkoTable.m_vecSeats = {seat};
    libzarn::CLayoutParams params;
    // The value only has to be recognisable afterwards: the popup still opens, but must leave the
    // gravity as it was.
    params.m_nGravity = 0x11;
    m_spRoot->SetLayoutParams(params);
    auto popup = MakePopup();
    ASSERT_TRUE(popup->ShowForPlayer(Payload(0), 2));
    EXPECT_EQ(m_spRoot->GetLayoutParams()->m_nGravity, 0x11);
}

TEST_F(BountyInfoPopupTest, LevelTextureMaskFromTheConfiguration)
{
    // The mask is for a level number, so "%d" is accepted. One with "%s" is ignored in favour of
    // the default and Create still succeeds, while an empty mask makes Create fail.
    struct Case {
        const char* masks;
        bool created;
        const char* mask;
    } cases[] = {
        {R"({"default": "lvl/%d"})", true, "lvl/%d"},
        {R"({"default": "lvl/%s"})", true, Popup::DEFAULT_LEVEL_TEXTURE_MASK},
        {R"({"default": ""})", false, Popup::DEFAULT_LEVEL_TEXTURE_MASK},
    };
    for (const Case& c : cases) {
        m_definitions.SetParameter("infoConfig", Json((std::string(R"({"prefixFormatLevelTextureId": )") + c.masks + "}").c_str()));
        // A new popup for each case, so that no mask is carried over from the one before.
        Popup popup(&m_jpPkoTable);
        EXPECT_EQ(popup.Create(m_spRoot, &m_definitions), c.created) << c.masks;
        EXPECT_EQ(popup.GetLevelTextureMask(), c.mask) << c.masks;
    }
    Popup popup(&m_jpPkoTable);
    // An empty configuration is enough for Create, and the default mask stays in force.
    m_definitions.SetParameter("infoConfig", Json("{}"));
    ASSERT_TRUE(popup.Create(m_spRoot, &m_definitions));
    // Without such a texture the plain id is used.
    EXPECT_EQ(popup.LevelTextureId(2, "en"), "mttjppko/imgLevelLabel2");
}

} // namespace
} // namespace ktvpokertest
