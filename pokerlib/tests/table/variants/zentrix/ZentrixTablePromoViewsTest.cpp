// The multiplier table's promotion views as the table creates them, on a harness stage standing in for its
// layout and additional stages: the token win overlay on its request (or the end reported when it cannot be
// made), the nudge and the boost view at the hand-over, the boost animation when the table shows and the prize
// popup on the view's request, which becomes the one-touch layer's item.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "framework/displayobj/animations/IAnimation.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/variants/zentrix/CZentrix21TableProgressNudge.h"
#include "pokerlib/table/variants/zentrix/CZentrix21TokenWinAnimation.h"
#include "pokerlib/table/variants/zentrix/CZentrixBoostPrizeInfoPopup.h"
#include "pokerlib/table/variants/zentrix/CZentrixBoostPromoTableView.h"
#include "pokerlib/table/variants/zentrix/CZentrixTablePromoViews.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawMessageIds.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/table/variants/zentrix/support/Zentrix21TokenWinLayout.h"
#include "pokerlib/tests/ui/lobby/support/CFakeMultiplierPromotions.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CZentrix21TokenWinAnimation;
using ktvpokerlib::CZentrixBoostPromoTableView;
using ktvpokerlib::CZentrixTablePromoViews;

// The multiplier promotions with a boost provider that can be present or not.
class CBoostPromotionsHelper : public CFakeMultiplierPromotionsHelper {
public:
    // Answers for the id "zentboost" alone, and with null while bBoost is off. The provider is a
    // member, so the returned pointer is valid as long as the helper.
    ktvpokerlib::IPromotionProvider* GetPromotionProviderById(const TKtvString<char>& strId, bool) override
    {
        return bBoost && strId == "zentboost" ? &provider : nullptr;
    }
    bool bBoost = true;
    CStubPromotionProvider provider;
};

// Without bTokenWin the overlay's container is absent and the overlay cannot be made. The nudge
// and the popup start hidden, so a test that finds them visible knows they were shown. The boost
// view's tag "boostChildren" is the prefix of the key "boostChildrenLandscape" in the definitions.
std::string PromoTableLayout(bool bTokenWin)
{
    return std::string(R"({"type": "group", "width": 320, "height": 240, "children": [)") +
           (bTokenWin ? TokenWinLayout(true, "zentrix21TokenWinAnimation") + "," : std::string()) +
           R"({"type": "group", "id": "zentrix21TableProgressNudge", "width": 100, "height": 40, "visible": false,
               "children": [{"type": "group", "id": "zentrix21TableProgressNudgeButtonClose"}]},
              {"type": "group", "id": "zentrixBoostPromoTableView", "width": 200, "height": 100,
               "tag": {"prefixChildrenObjsDef": "boostChildren"}},
              {"type": "group", "id": "zentrixBoostPromoPrizePopup", "width": 100, "height": 60, "visible": false,
               "children": [{"type": "text", "id": "zentrixBoostPromoPrizePopupTextPrize"}]}]})";
}

// The id passed here must equal the one given to TokenWinLayout, since the definition keys are
// built from it.
std::string PromoTableDefinitions()
{
    std::string strDefinitions = TokenWinDefinitions("", TokenWinFourColored(), TOKEN_WIN_COLORS, TOKEN_WIN_COLORS,
                                                     "zentrix21TokenWinAnimation");
    // The string is a complete JSON object. Dropping its last character, the closing brace, lets
    // one more key be appended, and the new text closes the object again.
    strDefinitions.pop_back();
    // The theme animation does not play by itself and lasts 100000 ms, so IsPlaying turns true
    // only by a start and does not run out before the check.
    return strDefinitions + R"(, "boostChildrenLandscape": [
        {"type": "tweenanimation", "id": "zentrixBoostPromoTableViewAnimationTheme0", "play": false,
         "tweens": [{"time": 0, "alpha": 1}, {"time": 100000, "alpha": 1}]}]})";
}

class ZentrixTablePromoViewsTest : public CFrameworkSuite {
protected:
    // Tests also call TearDown and SetUp themselves to begin a row afresh. That renews the harness
    // but not m_item and m_helper, whose switches keep the value of the previous row unless the
    // row sets them.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Only the promotions helper is offered; a request for another service is answered with
        // false.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_helper);
            return true;
        });
        // The helper points at m_item, and game 41 is the one eligible game, which is the queue id
        // that Make sets.
        m_helper.pZentrix21 = &m_item;
        m_item.vecEligible = {41};
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
    }
    // The views go first because their host callbacks use the harness. The factory is reset as
    // well, since its query captures this fixture.
    void TearDown() override
    {
        m_spViews.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    // Has to follow SetUp, which creates the harness. The views reach the table only through the
    // callbacks filled in here.
    void Make(bool bTokenWin = true)
    {
        ASSERT_TRUE(m_upHarness->Build(PromoTableLayout(bTokenWin)));
        m_definitions = CViewHarnessModule::Definitions(PromoTableDefinitions());
        CZentrixTablePromoViews::SHost host;
        // The same harness stage is returned for whatever stage type is asked for.
        host.fnStage = [this](int) { return static_cast<libzarn::IStage*>(m_upHarness->Stage()); };
        host.fnRegister = [this](const std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView>& spView,
                                 const std::shared_ptr<libzarn::IWindowMessageCallback>&, int nStageType) {
            m_upHarness->RegisterCommonUIView(spView);
            m_nRegistered += nStageType > 0 ? 1 : 0;
        };
        // Keeps the last item handed over, so a test can compare it with the popup.
        host.fnSetOneTouchItem = [this](ktvpokerlib::IKtvOneTouchCloseLayerUIItem* pItem) { m_pOneTouchItem = pItem; };
        host.fnInstance = [] { return TKtvString<char>("table-9"); };
        // The host keeps a pointer, so the definitions live in a member declared before the views
        // and outlast them.
        host.pDefinitions = &m_definitions;
        m_spViews = std::make_shared<CZentrixTablePromoViews>(std::move(host));
        m_spViews->SetQueueId(41);
    }
    // Pumps before reading, so that messages posted while pumping are in the count too.
    size_t Count(int nId)
    {
        EXPECT_TRUE(m_upHarness->Pump());
        return m_upHarness->Posted(nId).size();
    }
    // The result tells who deals with the message: 0 means the views have consumed it, -1 that the
    // table goes on with its own handling.
    int Message(int nId, const CKtvVariant& payload = CKtvVariant())
    {
        return m_spViews->OnMessage(nullptr, nId, payload);
    }
    // Has to come before the hand-over message, at which the boost view is created from this data.
    void HelloWithBoost(const char* pszBoost)
    {
        CKtvVariant boost;
        ktvpokerlib::dbread::ParseJsonText(pszBoost, boost);
        m_spViews->SetBoostData(boost);
    }

    // The promotion fakes are declared before the views, which use them through the service query,
    // so they are destroyed after them.
    CFakeZentrix21Item m_item;
    CBoostPromotionsHelper m_helper;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<CZentrixTablePromoViews> m_spViews;
    ktvpokerlib::IKtvOneTouchCloseLayerUIItem* m_pOneTouchItem = nullptr;
    int m_nRegistered = 0;
};

TEST_F(ZentrixTablePromoViewsTest, ATokenWinRequestStartsTheOverlayMadeOnceOrReportsItsEnd)
{
    CKtvVariant request;
    ktvpokerlib::dbread::ParseJsonText(R"({"tier": 2, "x": 30, "y": 40})", request);
    // The pass with the layout must be the last one: the lines after the loop go on with its views
    // and expect the overlay to exist.
    for (bool bLayout : {false, true}) {
        TearDown();
        SetUp();
        Make(bLayout);
        // The request is consumed in both passes, even when no overlay can be made.
        EXPECT_EQ(Message(CZentrix21TokenWinAnimation::ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_SHOW, request), 0);
        // Exactly one of the two messages is posted per pass: HIDDEN without the layout, SHOWN
        // with it.
        EXPECT_EQ(Count(CZentrix21TokenWinAnimation::ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_SHOWN), bLayout ? 1u : 0u);
        EXPECT_EQ(Count(CZentrix21TokenWinAnimation::ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_HIDDEN),
                  bLayout ? 0u : 1u)
            << "whoever waits for the overlay's end is released";
        EXPECT_EQ(m_spViews->GetTokenWinAnimation() != nullptr, bLayout);
    }
    // Holding the first overlay keeps it alive, so a newly made one could not have the same
    // address and pass the comparison.
    const auto spFirst = m_spViews->GetTokenWinAnimation();
    Message(CZentrix21TokenWinAnimation::ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_SHOW, request);
    EXPECT_EQ(m_spViews->GetTokenWinAnimation(), spFirst) << "later wins reuse the overlay";
}

TEST_F(ZentrixTablePromoViewsTest, TheHandOverShowsTheBoostViewAndTheTableStartsItThenThePopupFollows)
{
    Make();
    // The prize id 6 is what the view must report after the hand-over.
    HelloWithBoost(R"({"animationtime": 0, "prizeid": 6})");
    EXPECT_EQ(Message(ktvpokerlib::ZRM_KTVPOKERLIB_ZENTRIX_DRAW_TRANSITION_TABLE), -1) << "the table goes on";
    ASSERT_NE(m_spViews->GetBoostView(), nullptr);
    EXPECT_TRUE(m_spViews->GetBoostView()->GetVisible());
    EXPECT_EQ(m_spViews->GetBoostView()->GetPrizeId(), 6);
    // Creation and start are two steps: the hand-over makes the view visible, and this later
    // message starts its animation.
    EXPECT_EQ(Message(ktvpokerlib::ZRM_KTVPOKERLIB_ZENTRIX_DRAW_STAGE_UPDATE), -1);
    auto spTheme = m_upHarness->Find("zentrixBoostPromoTableViewAnimationTheme0");
    // QueryInterface gives an untyped pointer, so the cast must name the very interface that was
    // asked for.
    auto* pTheme = static_cast<libzarn::IAnimation*>(spTheme->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
    EXPECT_TRUE(pTheme->IsPlaying()) << "the table shown starts the boost animation";
    EXPECT_EQ(Message(CZentrixBoostPromoTableView::ZRM_KTVPOKERLIB_ZENTBOOST_PRIZE_POPUP_SHOW), 0);
    ASSERT_NE(m_spViews->GetBoostPopup(), nullptr);
    EXPECT_TRUE(m_spViews->GetBoostPopup()->GetVisible());
    // The popup is compared as the one-touch interface, the type under which it was registered.
    EXPECT_EQ(m_pOneTouchItem, m_spViews->GetBoostPopup().get());
}

// Two conditions are needed for the view, a prize id of at least 1 and a boost provider. The first
// two rows fail the former and the last row, with prize 3, the latter.
TEST_F(ZentrixTablePromoViewsTest, NoBoostViewWithoutAPrizeOrWithoutThePromotion)
{
    struct SCase {
        const char* pszWhat;
        const char* pszBoost;
        bool bPromotion;
    };
    for (const SCase& c : {SCase{"no prize", R"({"animationtime": 100})", true},
                           SCase{"prize 0", R"({"prizeid": 0})", true},
                           SCase{"no boost promotion", R"({"prizeid": 3})", false}}) {
        TearDown();
        SetUp();
        // Set in every row because the helper survives the TearDown and SetUp above.
        m_helper.bBoost = c.bPromotion;
        Make();
        HelloWithBoost(c.pszBoost);
        Message(ktvpokerlib::ZRM_KTVPOKERLIB_ZENTRIX_DRAW_TRANSITION_TABLE);
        EXPECT_EQ(m_spViews->GetBoostView(), nullptr) << c.pszWhat;
        // A popup asked for without a won prize has nothing to show.
        Message(CZentrixBoostPromoTableView::ZRM_KTVPOKERLIB_ZENTBOOST_PRIZE_POPUP_SHOW);
        // The popup depends on the prize alone here, so the check is left out when the views hold
        // a prize id of 1 or more.
        if (m_spViews->GetBoostPrizeId() < 1) {
            EXPECT_EQ(m_spViews->GetBoostPopup(), nullptr) << c.pszWhat;
        }
    }
}

// The second and third row each change one thing against the first: the collecting flag, or the
// queue id from 41 to 42, which is not in the eligible list.
TEST_F(ZentrixTablePromoViewsTest, TheNudgeComesAtTheHandOverOnlyForAnEligibleCollectingGame)
{
    struct SCase {
        const char* pszWhat;
        bool bCollecting;
        uint32_t uQueue;
        bool bNudge;
    };
    for (const SCase& c : {SCase{"eligible", true, 41, true}, SCase{"not collecting", false, 41, false},
                           SCase{"another game", true, 42, false}}) {
        TearDown();
        SetUp();
        m_item.bCollecting = c.bCollecting;
        Make();
        // Replaces the 41 set by Make, and must do so before the hand-over, where eligibility is
        // decided.
        m_spViews->SetQueueId(c.uQueue);
        Message(ktvpokerlib::ZRM_KTVPOKERLIB_ZENTRIX_DRAW_TRANSITION_TABLE);
        // A nudge that was never made and one that is made but hidden both count as not shown.
        const bool bShown = m_spViews->GetProgressNudge() && m_spViews->GetProgressNudge()->GetVisible();
        EXPECT_EQ(bShown, c.bNudge) << c.pszWhat;
    }
    // The views of the last row show no nudge, so this also covers the message arriving with
    // nothing to hide; it is left to the table.
    EXPECT_EQ(Message(CZentrixTablePromoViews::ZRM_KTVPOKERLIB_ZUMBRA_TABLE_NUDGE_CTRL_SHOWN), -1);
    // The new views rely on m_item still collecting, as the last row left it, and on Make setting
    // queue 41 again.
    TearDown();
    SetUp();
    Make();
    Message(ktvpokerlib::ZRM_KTVPOKERLIB_ZENTRIX_DRAW_TRANSITION_TABLE);
    ASSERT_TRUE(m_spViews->GetProgressNudge() && m_spViews->GetProgressNudge()->GetVisible());
    Message(CZentrixTablePromoViews::ZRM_KTVPOKERLIB_ZUMBRA_TABLE_NUDGE_CTRL_SHOWN);
    EXPECT_FALSE(m_spViews->GetProgressNudge()->GetVisible()) << "another table nudge took the place";
}

} // namespace
} // namespace ktvpokertest
