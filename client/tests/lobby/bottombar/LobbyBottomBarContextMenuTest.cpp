// The bottom bar's context menu on a harness stage: items shown only while a promotion is active (with and
// without the promotions service), the per-item badges with set, dismiss and re-arm, an item whose id list is not
// three long, the global reset drawn at the next rebuild, and the item views' icon, colour and badge.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/bottombar/CTalvekLobbyBottomBarContextMenu.h"
#include "client/lobby/bottombar/CTalvekLobbyBottomBarContextMenuDataProvider.h"
#include "client/tests/lobby/bottombar/support/CLobbyBarTestDatabase.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/menus/support/CTestSlideMenu.h"

using ktvpokertest::CViewHarnessModule;

namespace {

using CMenu = ktvpokertest::TTestSlideMenu<CTalvekLobbyBottomBarContextMenu>;

// The prefix ctxMenu in the tag has to match the start of the keys in DEFINITIONS,
// ctxMenuItemsList and ctxMenuItemObjectLandscape, and the list pattern "0" picks the first child,
// the listview.
constexpr const char* TREE = R"({"type": "group", "id": "root", "width": 320, "height": 240, "children": [
    {"type": "group", "id": "ctx", "width": 160, "height": 240, "visible": false,
     "tag": {"itemsDefPrefix": "ctxMenu", "menuListPattern": "0", "marginStart": -1.0, "marginNormal": 0.0,
             "messageAttentionIndicatorGlobalReset": 120099},
     "children": [{"type": "listview", "id": "ctxList", "width": 160, "height": 240}]}]})";

// Promotions (badge 120001-3, coloured), Missions (only with an active promotion), Loyalty (two ids: no badge),
// Shop (condition 1: always; badge 120021-3).
constexpr const char* DEFINITIONS = R"({
  "ctxMenuItemsList": [
    {"text": "Promotions", "icon": "iconPromo", "mainTextColor": 4278255360,
     "attentionSignUpdateMessages": [120001, 120002, 120003]},
    {"text": "Missions", "showFilterConditionType": 0},
    {"text": "Loyalty", "attentionSignUpdateMessages": [120011, 120012]},
    {"text": "Shop", "showFilterConditionType": 1, "attentionSignUpdateMessages": [120021, 120022, 120023]}],
  "ctxMenuItemObjectLandscape": {"type": "group", "width": 160, "height": 40,
    "tag": {"patterns": {"icon": "0", "text": "1", "attentionIndicator": "2"}},
    "children": [{"type": "image", "width": 20, "height": 20}, {"type": "text", "width": 100, "height": 20},
                 {"type": "group", "width": 8, "height": 8}]}})";

// Answers from plain fields, so a test can switch promotions on or off after the menu has been
// bound.
class CFakePromotions : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return false; }
    bool IsAnyActivePromotionExists(const ktvpokerlib::SPromotionServiceFilter* pFilter) override
    {
        // The flag is sticky: once a filter has been passed it stays true, so a single check after
        // several cases covers every call made in them.
        bFilterPassed = bFilterPassed || pFilter != nullptr;
        return bActive;
    }
    bool bActive = false;
    bool bFilterPassed = false;
};

class LobbyBottomBarContextMenuTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(TREE));
        m_definitions = CViewHarnessModule::Definitions(DEFINITIONS);
    }
    void TearDown() override
    {
        // The menu goes before the harness that holds the display objects it was bound to. The
        // empty query then replaces the lambda from OfferPromotions, which captures this fixture
        // and would dangle in the next test.
        m_spMenu.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::SetServiceQuery({});
    }
    void OfferPromotions()
    {
        // The pointer is cast to the interface before it becomes a void*, because the receiver can
        // only turn it back into that interface. Other service ids get false and leave the output
        // untouched.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_promotions);
            return true;
        });
    }
    void Bind()
    {
        // A failed ASSERT here ends only this helper, not the calling test, which would then go on
        // with a menu that is not properly bound.
        m_spMenu = std::make_shared<CMenu>();
        ASSERT_TRUE(m_upHarness->Bind(m_spMenu, "ctx", &m_definitions));
        ASSERT_NE(m_spMenu->GetContextMenuDataProvider(), nullptr);
    }
    // Dereferences without a check, so it may be used only after Bind has succeeded.
    CTalvekLobbyBottomBarContextMenuDataProvider& Provider() { return *m_spMenu->GetContextMenuDataProvider(); }
    std::vector<std::string> ShownTexts()
    {
        std::vector<std::string> vec;
        // Indices count the shown items, so an item that was filtered out leaves no gap.
        for (int i = 0; i < Provider().GetCount(); ++i)
            vec.push_back(std::string(Provider().GetItem(i).GetFromMap("text")->AsString().c_str()));
        return vec;
    }
    // The badges of the shown items, in order.
    std::vector<bool> Badges()
    {
        std::vector<bool> vec;
        for (int i = 0; i < Provider().GetCount(); ++i)
            vec.push_back(Provider().IsAttentionIndicatorVisible(i));
        return vec;
    }
    // Calls the menu directly, without source object or payload, so the effect can be checked as
    // soon as it returns.
    void Send(int nId) { m_spMenu->OnMessage(nullptr, nId, CKtvVariant()); }

    // Declared first, so it is constructed before the other members and destroyed after them.
    ktvpokertest::CLobbyBarTestDatabase m_db;
    CFakePromotions m_promotions;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    // Bind receives the address of this object, so it is a member rather than a local of the
    // helper.
    CKtvObject m_definitions;
    std::shared_ptr<CMenu> m_spMenu;
};

TEST_F(LobbyBottomBarContextMenuTest, AnItemOfConditionZeroShowsOnlyWhileAPromotionIsActive)
{
    const struct {
        const char* pszName;
        bool bService;
        bool bActive;
        std::vector<std::string> shown;
    } cases[] = {
        {"no promotions service", false, false, {"Promotions", "Loyalty", "Shop"}},
        {"no active promotion", true, false, {"Promotions", "Loyalty", "Shop"}},
        {"an active promotion", true, true, {"Promotions", "Missions", "Loyalty", "Shop"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Removes the service a previous case may have offered, otherwise the case without a
        // service would still find one.
        CKtvPokerLibApplicationFactory::SetServiceQuery({});
        if (c.bService)
            OfferPromotions();
        m_promotions.bActive = c.bActive;
        Bind();
        m_spMenu->Refilter();
        EXPECT_EQ(ShownTexts(), c.shown);
        // Released before its harness is replaced; the next case then binds a new menu to a
        // freshly built tree.
        m_spMenu.reset();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->Build(TREE));
    }
    // One check for all three cases, since the flag is never cleared in between.
    EXPECT_FALSE(m_promotions.bFilterPassed) << "asked without a filter";
}

TEST_F(LobbyBottomBarContextMenuTest, ItemBadgesFollowTheirOwnMessagesAndIgnoreAListNotThreeLong)
{
    // The service is offered but inactive, so Missions stays out and Shop sits at position 2.
    OfferPromotions();
    Bind();
    // Shown: Promotions, Loyalty, Shop.
    const struct {
        int nMessage;
        // The state expected after this step, building on the steps before it, since one menu runs
        // through them all.
        std::vector<bool> badges;
    } steps[] = {
        {120001, {true, false, false}},  {120011, {true, false, false}}, {120012, {true, false, false}},
        {120021, {true, false, true}},   {120002, {false, false, true}}, {120001, {false, false, true}},
        {120003, {false, false, true}},  {120001, {true, false, true}},  {120023, {true, false, false}},
    };
    // 120001 lights Promotions, while 120011 and 120012 do nothing because Loyalty has only two
    // ids. 120002 dismisses Promotions, so the next 120001 has no effect; 120003 re-arms it
    // without lighting it, and the 120001 after that lights it again. Shop goes on with 120021 and
    // off with 120023.
    for (const auto& step : steps) {
        Send(step.nMessage);
        EXPECT_EQ(Badges(), step.badges) << "after " << step.nMessage;
    }
    // The badge belongs to the configured item, not to the position: with Missions shown it stays on Shop.
    m_promotions.bActive = true;
    m_spMenu->Refilter();
    // Only Promotions is still lit here, since 120023 put out the badge of Shop. Missions enters
    // unlit at position 1 and the list grows to four.
    EXPECT_EQ(Badges(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(LobbyBottomBarContextMenuTest, TheGlobalResetClearsEveryBadgeAndItemViewsShowTheirState)
{
    // No promotions service is offered, so the rows are Promotions 0, Loyalty 1 and Shop 2.
    Bind();
    Send(120001);
    Send(120021);
    // Null means there is no view to reuse yet; the later calls pass this one back in and then
    // inspect it, so they depend on its being refilled in place.
    auto spView = Provider().GetDisplayObject(0, nullptr);
    ASSERT_NE(spView, nullptr);
    // The paths are those of the patterns in the item template: "0" icon, "1" text, "2" badge.
    auto child = [](const std::shared_ptr<libzarn::IDisplayObject>& spItem, const char* pszPath) {
        return libzarn::CDisplayObject::GetChildByIndexPattern(spItem.get(), pszPath);
    };
    EXPECT_TRUE(child(spView, "2")->GetVisible());
    EXPECT_TRUE(child(spView, "0")->GetVisible());
    // 4278255360 is 0xFF00FF00, the mainTextColor of Promotions. It does not fit a signed 32-bit
    // int, hence the unsigned literal.
    EXPECT_EQ(child(spView, "1")->GetColor().m_uARGB, 4278255360u);
    // Loyalty: no icon, no badge.
    Provider().GetDisplayObject(1, spView);
    // The reused view had both icon and badge visible for Promotions, so filling it for Loyalty
    // must hide them explicitly.
    EXPECT_FALSE(child(spView, "2")->GetVisible());
    EXPECT_FALSE(child(spView, "0")->GetVisible());
    Send(120099);
    EXPECT_EQ(Badges(), (std::vector<bool>{false, false, false}));
    // Shop had been lit by 120021, so a hidden badge here shows that the reset reaches the drawn
    // view too.
    Provider().GetDisplayObject(2, spView);
    EXPECT_FALSE(child(spView, "2")->GetVisible()) << "redrawn at the rebuild";
    // After the reset a set message lights again (nothing is left dismissed).
    Send(120002);
    // Without this reset the following 120001 would be ignored, as 120002 has just dismissed the
    // badge.
    Send(120099);
    Send(120001);
    EXPECT_EQ(Badges(), (std::vector<bool>{true, false, false}));
}

TEST_F(LobbyBottomBarContextMenuTest, WithoutTheResetKeyTheMessageIsNoReset)
{
    // The tag has no messageAttentionIndicatorGlobalReset, so 120099 is an ordinary unknown
    // message for this menu.
    ASSERT_TRUE(m_upHarness->Build(R"({"type": "group", "id": "ctx2", "width": 160, "height": 240,
        "tag": {"itemsDefPrefix": "ctxMenu", "menuListPattern": "0"},
        "children": [{"type": "listview", "width": 160, "height": 240}]})"));
    m_spMenu = std::make_shared<CMenu>();
    ASSERT_TRUE(m_upHarness->Bind(m_spMenu, "ctx2", &m_definitions));
    Send(120001);
    Send(120099);
    // A missing reset key must not be taken as id 0, or this message would clear the badges.
    Send(0);
    EXPECT_TRUE(Provider().IsAttentionIndicatorVisible(0));
    // Only three rows are shown, so 7 and -1 are both outside the list and must give false rather
    // than read past it.
    EXPECT_FALSE(Provider().IsAttentionIndicatorVisible(7));
    EXPECT_FALSE(Provider().IsAttentionIndicatorVisible(-1));
}

} // namespace
