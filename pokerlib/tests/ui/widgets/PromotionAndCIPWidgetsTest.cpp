// The table's promotions button and the lobby's casino-games button in a harness: the attention marker with the
// selected state, the four tints with the precedence of their keys, the free-spins marker, hover and presses.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/widgets/support/CFakeCIPService.h"
#include "pokerlib/ui/widgets/CKtvGenericCIPWidgetCtrl.h"
#include "pokerlib/ui/widgets/CKtvPromotionWidgetControl.h"

using ktvpokerlib::CKtvGenericCIPWidgetCtrl;
using ktvpokerlib::CKtvPromotionWidgetControl;
using ktvpokertest::CViewHarnessModule;

namespace {

// Colours are ARGB with full alpha. The tags below give the same values in decimal because JSON
// has no hexadecimal numbers: 4294901760 is RED, 4278255360 GREEN, 4278190335 BLUE, 4286611584
// GREY and 4294967295 WHITE.
constexpr uint32_t WHITE = 0xFFFFFFFFu;
constexpr uint32_t RED = 0xFFFF0000u;
constexpr uint32_t GREEN = 0xFF00FF00u;
constexpr uint32_t BLUE = 0xFF0000FFu;
constexpr uint32_t GREY = 0xFF808080u;

class PromotionWidgetTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The steps depend on each other, and && stops at the first that fails. The button starts
    // invisible in the layout, so its being visible later is the work of Show.
    bool Make()
    {
        return m_harness.IsUp() &&
               m_harness.Build(R"({"type": "group", "id": "root", "width": 320, "height": 240, "children": [
                   {"type": "group", "id": "tablePromotions", "width": 40, "height": 40, "visible": false,
                    "touchable": true, "tag": {"colorNormalState": 4294967295, "colorSelectedState": 4294901760},
                    "children": [{"type": "image", "id": "tablePromotionsImage", "width": 40, "height": 40},
                      {"type": "image", "id": "tablePromotionsHighlightIndicator", "width": 8, "height": 8}]}]})") &&
               m_harness.Bind(m_spWidget, "tablePromotions", nullptr);
    }
    bool Marker() { return m_harness.Find("tablePromotionsHighlightIndicator")->GetVisible(); }
    void Send(const std::string& strTarget, int nId)
    {
        // Post only queues the message; Pump lets the widget handle it, so the effect can be
        // checked as soon as Send returns.
        m_harness.Post(strTarget, nId);
        ASSERT_TRUE(m_harness.Pump());
    }

    ktvpokertest::CFakeAttentionPromotionsService m_promotions;
    // Takes the address of m_promotions, so it must be declared after it. The widget and the
    // harness come later still and are destroyed while the services are in place.
    ktvpokertest::CScopedWidgetServices m_services{nullptr, &m_promotions};
    CViewHarnessModule m_harness;
    std::shared_ptr<CKtvPromotionWidgetControl> m_spWidget = std::make_shared<CKtvPromotionWidgetControl>();
};

TEST_F(PromotionWidgetTest, TheMarkerFollowsAttentionUnlessSelected)
{
    // Set before Show, since the first check expects the marker without any attention message
    // having been sent.
    m_promotions.m_bAttention = true;
    ASSERT_TRUE(Make());
    ASSERT_TRUE(m_spWidget->Show(true));
    EXPECT_TRUE(Marker()) << "the service asks for attention on opening";
    Send("", CKtvPromotionWidgetControl::ZRM_KTVPOKERLIB_PROMOTION_ATTENTION_OFF);
    EXPECT_FALSE(Marker());
    Send("tablePromotions", CKtvPromotionWidgetControl::ZRM_KTVPOKERLIB_COMBINED_PROMOTIONS_VIEW_SHOWN);
    EXPECT_TRUE(m_spWidget->GetSelectedState());
    EXPECT_EQ(m_harness.Find("tablePromotionsImage")->GetColor().m_uARGB, RED);
    // Arrives while the button is selected, so it must neither show the marker now nor be
    // remembered for later.
    Send("", CKtvPromotionWidgetControl::ZRM_KTVPOKERLIB_PROMOTION_ATTENTION_ON);
    EXPECT_FALSE(Marker()) << "selected: no marker";
    // The fake still has m_bAttention set at this point, so the check on the marker would also
    // fail if deselecting asked the service again and followed its answer.
    Send("tablePromotions", CKtvPromotionWidgetControl::ZRM_KTVPOKERLIB_COMBINED_PROMOTIONS_VIEW_HIDDEN);
    EXPECT_EQ(m_harness.Find("tablePromotionsImage")->GetColor().m_uARGB, WHITE);
    EXPECT_FALSE(Marker()) << "deselecting does not bring the earlier attention back";
    Send("", CKtvPromotionWidgetControl::ZRM_KTVPOKERLIB_PROMOTION_ATTENTION_ON);
    EXPECT_TRUE(Marker()) << "a new attention message after deselecting";
}

TEST_F(PromotionWidgetTest, APressOpensThePromotionsAndADisconnectionCloses)
{
    ASSERT_TRUE(Make());
    ASSERT_TRUE(m_spWidget->Show(true));
    // Turns the marker on by message, so that its disappearance after the press means something.
    Send("", CKtvPromotionWidgetControl::ZRM_KTVPOKERLIB_PROMOTION_ATTENTION_ON);
    ASSERT_TRUE(Marker());
    Send("tablePromotions", libzarn::ZRM_LCLICK);
    EXPECT_FALSE(Marker()) << "a press hides the marker";
    const auto posted = m_harness.Posted(CKtvPromotionWidgetControl::ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_OPEN_AT_TABLE);
    // Must be fatal, because the next line reads posted[0].
    ASSERT_EQ(posted.size(), 1u);
    // The request to open goes to the stage, not to the button that was pressed.
    EXPECT_EQ(posted[0].strTarget, m_harness.Stage()->GetID());
    // Selects the button first, otherwise the last check would hold even if closing left the
    // selection alone.
    Send("tablePromotions", CKtvPromotionWidgetControl::ZRM_KTVPOKERLIB_COMBINED_PROMOTIONS_VIEW_SHOWN);
    Send("", ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED);
    // The control's own flag and the display object's visibility are checked separately, since one
    // could change without the other.
    EXPECT_FALSE(m_spWidget->GetVisible());
    EXPECT_FALSE(m_harness.Find("tablePromotions")->GetVisible());
    EXPECT_FALSE(m_spWidget->GetSelectedState()) << "closing deselects";
}

// The lobby's casino button at (100, 100) with the tag keys given; its image and marker found by pattern or by id.
std::string CasinoButtonDefinition(const std::string& strTag, bool bPatterns)
{
    // The comma is added only when other keys come first, so an empty tag still gives valid JSON.
    // The patterns "0" and "1" match the order of the children below: image first, marker second.
    const std::string strPatterns =
        bPatterns ? std::string(strTag.empty() ? "" : ", ") +
                        R"("childrenPatterns": {"buttonImage": "0", "containerFreeSpinsIndicator": "1"})"
                  : "";
    // With patterns the children are named "xImage" and "xContainerFreeSpinsIndicator", so a
    // lookup by the button's id plus a suffix finds nothing and only the patterns can lead to
    // them.
    const std::string strPrefix = bPatterns ? "x" : "lobbyCasino";
    return R"({"type": "group", "id": "root", "width": 320, "height": 240, "children": [
        {"type": "group", "id": "lobbyCasino", "x": 100, "y": 100, "width": 40, "height": 40, "visible": false,
         "touchable": true, "tag": {)" + strTag + strPatterns + R"(},
         "children": [{"type": "image", "id": ")" + strPrefix + R"(Image", "width": 40, "height": 40},
           {"type": "image", "id": ")" + strPrefix + R"(ContainerFreeSpinsIndicator", "width": 8, "height": 8}]}]})";
}

class GenericCIPWidgetTest : public ktvpokertest::CFrameworkSuite {
protected:
    bool Make(const std::string& strTag)
    {
        return m_harness.IsUp() && m_harness.Build(CasinoButtonDefinition(strTag, false)) &&
               m_harness.Bind(m_spWidget, "lobbyCasino", nullptr);
    }
    uint32_t Tint() { return m_harness.Find("root")->GetChildAt(0)->GetChildAt(0)->GetColor().m_uARGB; }
    // Goes by position rather than id: the root's first child is the button, and the button's
    // second child is the marker.
    bool Marker() { return m_harness.Find("root")->GetChildAt(0)->GetChildAt(1)->GetVisible(); }
    void Send(const std::string& strTarget, int nId)
    {
        m_harness.Post(strTarget, nId);
        ASSERT_TRUE(m_harness.Pump());
    }

    ktvpokertest::CFakeCIPService m_cip;
    // Needs m_cip to exist already, hence the order. Tests change m_cip's fields later through the
    // same object and send a message to make the widget look again.
    ktvpokertest::CScopedWidgetServices m_services{&m_cip, nullptr};
    CViewHarnessModule m_harness;
    std::shared_ptr<CKtvGenericCIPWidgetCtrl> m_spWidget = std::make_shared<CKtvGenericCIPWidgetCtrl>();
};

TEST_F(GenericCIPWidgetTest, TintsPerStateWithTheKeysInOrder)
{
    // The expected colours show the fallbacks. Hover without its own key takes the colour of the
    // same state without hover, but a missing selected colour gives white, not the normal colour:
    // with only red set, the selected button is WHITE.
    struct SCase {
        const char* pszWhat;
        const char* pszTag;
        uint32_t uNormal, uHover, uSelected, uHoverSelected;
    } const cases[] = {
        {"only the normal colour", R"("colorNormalState": 4294901760)", RED, RED, WHITE, WHITE},
        {"normal and selected", R"("colorNormalState": 4294901760, "colorSelectedState": 4278255360)", RED, RED, GREEN,
         GREEN},
        {"every key", R"("colorNormalState": 4294901760, "colorHoverNormalState": 4278190335,
            "colorSelectedState": 4278255360, "colorHoverSelectedState": 4286611584)",
         RED, BLUE, GREEN, GREY},
        {"none", "", WHITE, WHITE, WHITE, WHITE},
    };
    for (bool bPatterns : {false, true}) {
        for (const SCase& c : cases) {
            SCOPED_TRACE(std::string(c.pszWhat) + (bPatterns ? ", children by pattern" : ", children by id"));
            // A new harness and widget for each case, so no hover or selection is left from the
            // one before. The casino service still comes from the fixture.
            CViewHarnessModule harness;
            auto spWidget = std::make_shared<CKtvGenericCIPWidgetCtrl>();
            ASSERT_TRUE(harness.Build(CasinoButtonDefinition(c.pszTag, bPatterns)));
            ASSERT_TRUE(harness.Bind(spWidget, "lobbyCasino", nullptr));
            ASSERT_TRUE(spWidget->Show(true));
            auto tint = [&] { return harness.Find("root")->GetChildAt(0)->GetChildAt(0)->GetColor().m_uARGB; };
            // The ASSERT returns from the lambda only; the checks after it still run.
            auto send = [&](const char* pszTarget, int nId) {
                harness.Post(pszTarget, nId);
                ASSERT_TRUE(harness.Pump());
            };
            EXPECT_EQ(tint(), c.uNormal);
            // The messages walk through all four states and back to the start, with hover and
            // selection overlapping in the middle. For "every key" the tints read RED, BLUE, GREY,
            // GREEN, RED.
            send("lobbyCasino", libzarn::ZRM_MOUSE_OVER);
            EXPECT_EQ(tint(), c.uHover);
            send("lobbyCasino", CKtvGenericCIPWidgetCtrl::ZRM_KTVPOKERLIB_CIP_LOBBY_VIEW_SHOWN);
            EXPECT_EQ(tint(), c.uHoverSelected);
            send("lobbyCasino", libzarn::ZRM_MOUSE_LEAVE);
            EXPECT_EQ(tint(), c.uSelected);
            send("lobbyCasino", CKtvGenericCIPWidgetCtrl::ZRM_KTVPOKERLIB_CIP_LOBBY_VIEW_HIDDEN);
            EXPECT_EQ(tint(), c.uNormal);
        }
    }
}

TEST_F(GenericCIPWidgetTest, TheFreeSpinsMarker)
{
    // Set before Show, which has to display the marker without an update message.
    m_cip.m_uFreeSpins = 3;
    ASSERT_TRUE(Make(""));
    ASSERT_TRUE(m_spWidget->Show(true));
    EXPECT_TRUE(Marker()) << "free spins held";
    Send("lobbyCasino", libzarn::ZRM_LCLICK_END);
    EXPECT_FALSE(Marker()) << "a press hides it";
    EXPECT_EQ(m_harness.Posted(CKtvGenericCIPWidgetCtrl::ZRM_KTVPOKERLIB_CIP_GAME_LAUNCH).size(), 1u);
    Send("lobbyCasino", CKtvGenericCIPWidgetCtrl::ZRM_KTVPOKERLIB_CIP_LOBBY_VIEW_SHOWN);
    // There are still 3 spins here, so an update that looked at the count alone would show the
    // marker again.
    Send("", CKtvGenericCIPWidgetCtrl::ZRM_KTVPOKERLIB_CIP_GAMES_DATA_UPDATED);
    EXPECT_FALSE(Marker()) << "hidden while the casino lobby is open";
    // Unlike the promotions button, this one brings its marker back on deselecting, because it
    // goes by the spins still held.
    Send("lobbyCasino", CKtvGenericCIPWidgetCtrl::ZRM_KTVPOKERLIB_CIP_LOBBY_VIEW_HIDDEN);
    EXPECT_TRUE(Marker()) << "back when it closes with spins left";
    m_cip.m_uFreeSpins = 0;
    // Changing the fake does not tell the widget anything; this message makes it read the count
    // again.
    Send("", CKtvGenericCIPWidgetCtrl::ZRM_KTVPOKERLIB_CIP_GAMES_LIST_UPDATED);
    EXPECT_FALSE(Marker()) << "no spins left";
}

TEST_F(GenericCIPWidgetTest, KeptMarkerWhenResetOnClickIsOff)
{
    m_cip.m_uFreeSpins = 2;
    // This key turns off both ways of hiding: the marker has to outlast the press and the opening
    // of the casino lobby.
    ASSERT_TRUE(Make(R"("resetFreeSpinsIndicatorOnClick": false)"));
    ASSERT_TRUE(m_spWidget->Show(true));
    Send("lobbyCasino", libzarn::ZRM_LCLICK_END);
    Send("lobbyCasino", CKtvGenericCIPWidgetCtrl::ZRM_KTVPOKERLIB_CIP_LOBBY_VIEW_SHOWN);
    EXPECT_TRUE(Marker());
}

TEST_F(GenericCIPWidgetTest, AvailabilityOpensAndCloses)
{
    m_cip.m_bAvailable = false;
    ASSERT_TRUE(Make(""));
    // Show refuses while the casino is unavailable, and the widget stays bound: the later Show
    // succeeds without another Bind.
    EXPECT_FALSE(m_spWidget->Show(true));
    EXPECT_FALSE(m_spWidget->GetVisible());
    m_cip.m_bAvailable = true;
    ASSERT_TRUE(m_spWidget->Show(true));
    EXPECT_TRUE(m_harness.Find("lobbyCasino")->GetVisible());
    m_cip.m_bAvailable = false;
    // Losing availability while the button is shown closes it on the next list update, both the
    // control and its display object.
    Send("", CKtvGenericCIPWidgetCtrl::ZRM_KTVPOKERLIB_CIP_GAMES_LIST_UPDATED);
    EXPECT_FALSE(m_spWidget->GetVisible());
    EXPECT_FALSE(m_harness.Find("lobbyCasino")->GetVisible());
    // Takes the place of the fixture's services for the rest of the test, so it comes after the
    // checks that need them.
    ktvpokertest::CScopedWidgetServices none(nullptr, nullptr);
    // A separate widget, because m_spWidget was already created while the service was there.
    CKtvGenericCIPWidgetCtrl widget;
    EXPECT_FALSE(widget.Create(m_harness.Find("lobbyCasino"), nullptr)) << "no casino service";
}

} // namespace
