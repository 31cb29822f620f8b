// The seats' bounty badges: the text badge's width and second icon, the knockout badge's colours by level, its
// hiding while the info popup shows its seat, and its click.

#include <gtest/gtest.h>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/mtt/player/CPlayerBountyBadge.h"
#include "pokerlib/table/mtt/player/CPlayerJPPKOBountyBadge.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CPlayerBountyBadge;
using ktvpokerlib::CPlayerJPPKOBountyBadge;
namespace dbread = ktvpokerlib::dbread;

// Checks two kinds of seat badge on a hand-built container: one shows a text with an optional
// second icon, the other takes its colours from a bounty record's level. Both follow the same
// order of calls: SetDispObjContainer, then Create, then SetBounty, after which the tests read the
// display objects through GetCurrentSet. The knockout badge also gets its settings from
// m_definitions under CONFIG_ID, so these must be in place before Create. Its visibility depends
// on two things, a record worth showing and no info popup open on its seat. Messages are passed in
// directly through OnMessage, and what a badge posts is read from m_window.
class BountyBadgesTest : public CSeatsStageFixture {
protected:
    // A bounty container at (30, 8): background (right padding 6), icon 20 wide, second icon 14 wide, text.
    std::shared_ptr<libzarn::IDisplayObject> AddContainer()
    {
        auto container = libzarn::CFrameLayout::Create();
        container->SetID("bounty");
        container->SetPos(30, 8);
        auto background = libzarn::CImage::Create();
        background->SetPadding(0, 0, 6, 0);
        container->AddChild(background, false);
        auto icon = libzarn::CImage::Create();
        icon->SetSize(20, 10);
        container->AddChild(icon, false);
        auto second = libzarn::CImage::Create();
        second->SetSize(14, 10);
        container->AddChild(second, false);
        // The order of the children counts: the configuration in MakeKnockoutBadge names them by
        // index, "0" for the background, "1" for the icon and "3" for this text, leaving out the
        // second icon at 2.
        container->AddChild(libzarn::CTextField::Create(), false);
        m_spStage->AddChild(container, false);
        return container;
    }
    std::unique_ptr<CPlayerJPPKOBountyBadge> MakeKnockoutBadge(int seat = 2)
    {
        // Levels count from 1 into these lists, so level 2 takes the second entry of each:
        // 4278255360 for the background and 4278190082 for icon and text.
        m_definitions.SetParameter(CPlayerJPPKOBountyBadge::CONFIG_ID, Json(R"({
            "childrenPatterns": [{"imgBackground": "0", "imgBountyIcon": "1", "imgBountyText": "3"}],
            "colorBackgroundLevels": {"default": [4278190335, 4278255360, 4294901760]},
            "colorElementsLevels": {"default": [4278190081, 4278190082, 4278190083]}})"));
        auto badge = std::make_unique<CPlayerJPPKOBountyBadge>(seat);
        badge->SetDispObjContainer(AddContainer());
        // EXPECT rather than ASSERT, because googletest's ASSERT macros cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(badge->Create(m_spStage, &m_definitions));
        return badge;
    }
    static uint32_t ColorOf(const std::shared_ptr<libzarn::IDisplayObject>& object) { return object->GetColor().m_uARGB; }
};

TEST_F(BountyBadgesTest, TextBadgeWidthCountsTheSecondIconOnlyWithItsFlag)
{
    CPlayerBountyBadge badge;
    badge.SetDispObjContainer(AddContainer());
    // The text badge needs no definitions, so null is enough here.
    ASSERT_TRUE(badge.Create(m_spStage, nullptr));
    // The text starts after the visible icons: at 20 behind the first alone, at 20 + 14 = 34 with
    // the second. The last case repeats the first to show that the shift is undone when the flag
    // goes away.
    struct Case {
        bool second;
        int textX;
    } cases[] = {{false, 20}, {true, 34}, {false, 20}};
    for (const Case& c : cases) {
        badge.SetBounty("$5", c.second);
        const auto* set = badge.GetCurrentSet();
        const libzarn::TRect<int>& bounds = set->spText->GetTextBounds();
        EXPECT_EQ(set->spText->GetPosX(), c.textX);
        EXPECT_EQ(set->spSecondIcon->GetVisible(), c.second);
        // The root spans icons, text and the background's right padding of 6. A text 30 wide with
        // both icons gives 30 + 34 + 6 = 70.
        EXPECT_EQ(set->spRoot->GetWidth(), bounds.right - bounds.left + c.textX + 6);
        EXPECT_EQ(set->spBackground->GetWidth(), set->spRoot->GetWidth());
        EXPECT_TRUE(set->spRoot->GetVisible());
    }
}

TEST_F(BountyBadgesTest, EmptyTextHidesAndForgetsTextAndFlag)
{
    CPlayerBountyBadge badge;
    badge.SetDispObjContainer(AddContainer());
    ASSERT_TRUE(badge.Create(m_spStage, nullptr));
    badge.SetBounty("$5", true);
    badge.OffsetPosition({4, -3});
    // The offset is added to the container's own position: (30 + 4, 8 - 3).
    EXPECT_EQ(badge.GetCurrentSet()->spRoot->GetPos(), libzarn::TPoint<int>(34, 5));
    // The flag is passed as true on purpose: an empty text wins over it, and GetSecondIcon must be
    // false afterwards.
    badge.SetBounty("", true);
    EXPECT_FALSE(badge.GetVisible());
    EXPECT_FALSE(badge.GetCurrentSet()->spRoot->GetVisible());
    EXPECT_TRUE(badge.GetBountyText().empty());
    EXPECT_FALSE(badge.GetSecondIcon());
}

TEST_F(BountyBadgesTest, TextBadgeNeedsItsContainer)
{
    CPlayerBountyBadge badge;
    // Without SetDispObjContainer there is nothing to build on, and Create reports it by returning
    // false.
    EXPECT_FALSE(badge.Create(m_spStage, nullptr));
}

TEST_F(BountyBadgesTest, KnockoutBadgeColoursByLevel)
{
    auto badge = MakeKnockoutBadge();
    const auto* set = badge->GetCurrentSet();
    // All rows run on one badge, so the colours a row expects may come from an earlier one and the
    // order matters. Level 2 sets the second colours, levels 4 and 0 find no entry and keep them,
    // and level 1 then changes them. An empty object or an array hides the badge but leaves the
    // colours alone.
    struct Case {
        const char* record;
        bool shown;
        uint32_t background;
        uint32_t elements;
    } cases[] = {
        {R"({"level": 2, "avg": 10})", true, 4278255360u, 4278190082u},
        {R"({"level": 4})", true, 4278255360u, 4278190082u},  // beyond the lists: colours kept
        {R"({"level": 0, "min": 1})", true, 4278255360u, 4278190082u},
        {R"({"level": 1})", true, 4278190335u, 4278190081u},
        {R"({"min": 3})", true, 4278190335u, 4278190081u},    // no level: colours kept
        {R"({})", false, 4278190335u, 4278190081u},
        {R"([1, 2])", false, 4278190335u, 4278190081u},
    };
    for (const Case& c : cases) {
        badge->SetBounty(Json(c.record));
        set = badge->GetCurrentSet();
        ASSERT_NE(set, nullptr) << c.record;
        EXPECT_EQ(badge->GetVisible(), c.shown) << c.record;
        EXPECT_EQ(set->spRoot->GetVisible(), c.shown) << c.record;
        EXPECT_EQ(ColorOf(set->spBackground), c.background) << c.record;
        EXPECT_EQ(ColorOf(set->spBountyIcon), c.elements) << c.record;
        EXPECT_EQ(ColorOf(set->spBountyText), c.elements) << c.record;
    }
}

TEST_F(BountyBadgesTest, InfoPopupOnItsSeatHidesTheBadgeUntilItLeaves)
{
    auto badge = MakeKnockoutBadge(2);
    badge->SetBounty(Json(R"({"level": 1})"));
    // Holds the root itself, so its visibility can be followed across the messages and records
    // below.
    const auto root = badge->GetCurrentSet()->spRoot;
    // Another seat's popup leaves it alone.
    EXPECT_EQ(badge->OnMessage(m_spStage.get(), ktvpokerlib::ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_FOR_PLAYER, CKtvVariant(3)), -1);
    EXPECT_TRUE(root->GetVisible());
    // The badge returns -1 for its own seat too, so the result does not tell whether it acted;
    // only the visibility does.
    EXPECT_EQ(badge->OnMessage(m_spStage.get(), ktvpokerlib::ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_FOR_PLAYER, CKtvVariant(2)), -1);
    EXPECT_FALSE(root->GetVisible());
    // A new record recolours but does not show it.
    badge->SetBounty(Json(R"({"level": 3})"));
    EXPECT_FALSE(root->GetVisible());
    EXPECT_EQ(ColorOf(badge->GetCurrentSet()->spBackground), 4294901760u);
    // Closing brings the badge back by itself, without another SetBounty.
    badge->OnMessage(m_spStage.get(), ktvpokerlib::ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_POPUP_CLOSED, CKtvVariant(2));
    EXPECT_TRUE(root->GetVisible());
}

TEST_F(BountyBadgesTest, BadgeHiddenWhilePopupShowedItsSeatShowsAgainAfterTheClose)
{
    auto badge = MakeKnockoutBadge(2);
    badge->SetBounty(Json(R"({"level": 1})"));
    badge->OnMessage(m_spStage.get(), ktvpokerlib::ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_FOR_PLAYER, CKtvVariant(2));
    badge->SetBounty(Json("{}"));  // hidden meanwhile
    badge->OnMessage(m_spStage.get(), ktvpokerlib::ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_POPUP_CLOSED, CKtvVariant(2));
    // The close lifts the block although there is no record to show at that moment. Otherwise the
    // next record would stay hidden.
    EXPECT_TRUE(badge->IsAllowedToShow());
    badge->SetBounty(Json(R"({"level": 2})"));
    EXPECT_TRUE(badge->GetVisible());
    EXPECT_TRUE(badge->GetCurrentSet()->spRoot->GetVisible());
}

TEST_F(BountyBadgesTest, ClickAsksForTheInfoPopupWithSeatAndRecord)
{
    auto badge = MakeKnockoutBadge(2);
    badge->SetBounty(Json(R"({"level": 2, "min": 5, "avg": 7, "max": 9})"));
    // Drops earlier messages, so that the count below covers only the two clicks.
    m_window.Clear();
    // The sender decides: a click on the stage is passed over with -1, one on the badge's root is
    // taken with 0. The single payload below proves that the first click posted nothing.
    EXPECT_EQ(badge->OnMessage(m_spStage.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), -1);
    EXPECT_EQ(badge->OnMessage(badge->GetCurrentSet()->spRoot.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    const auto posted = m_window.Payloads(ktvpokerlib::ZRM_KTVPOKERLIB_JPPKO_BOUNTY_INFO_POPUP_SHOW);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(dbread::Int(dbread::Find(posted[0], "idxPlayer")), 2);
    // The whole record travels with the click, so the popup can show the amounts without asking
    // the badge again.
    const CKtvVariant* bounty = dbread::Find(posted[0], "bountyData");
    ASSERT_NE(bounty, nullptr);
    EXPECT_EQ(dbread::Int(dbread::Find(*bounty, "avg")), 7);
}

TEST_F(BountyBadgesTest, WithoutConfigurationTheBadgeNeverShows)
{
    CPlayerJPPKOBountyBadge badge(1);
    badge.SetDispObjContainer(AddContainer());
    // A missing configuration does not fail Create, but the badge then stays hidden even for a
    // record with a valid level.
    ASSERT_TRUE(badge.Create(m_spStage, &m_definitions));
    badge.SetBounty(Json(R"({"level": 1})"));
    EXPECT_FALSE(badge.GetVisible());
}

TEST_F(BountyBadgesTest, ConfigurationWithoutPatternsOrNegativeSeatFailsCreate)
{
    // A configuration that is there must have "childrenPatterns"; colours alone are not enough for
    // Create.
    m_definitions.SetParameter(CPlayerJPPKOBountyBadge::CONFIG_ID, Json(R"({"colorBackgroundLevels": {}})"));
    CPlayerJPPKOBountyBadge badge(1);
    EXPECT_FALSE(badge.Create(m_spStage, &m_definitions));
    CPlayerJPPKOBountyBadge negative(-1);
    EXPECT_FALSE(negative.Create(m_spStage, &m_definitions));
}

} // namespace
} // namespace ktvpokertest
