// The Dutch, Danish, German and Estonian items' own rules: the NL balance on balance updates, the lookups that
// depend on a container being there, the German item without clock or messages, and the Danish clock ids outside
// landscape.

#include <gtest/gtest.h>

#include <string>

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/tools/CKtvFormatAmount.h"
#include "pokerlib/tests/ui/jurisdiction/support/CJurisdictionSuite.h"
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemDE.h"
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemDK.h"
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemEE.h"
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemNL.h"

namespace {

using namespace ktvpokerlib;
using NL = CKtvPokerJurisdictionUIItemNL;

class JurisdictionItemsTest : public ktvpokertest::CJurisdictionSuite {
protected:
    // The expected text comes from the database's own formatter, so these tests check which amount
    // is written and not how euros are spelled. The amount is in cents, 123456 being 1234.56
    // euros.
    std::string Euros(int64_t llCents) const
    {
        return m_db.Formatter()->FormatEuro(llCents, libzarn::FORMAT_AMOUNT_AUTO).c_str();
    }
};

TEST_F(JurisdictionItemsTest, TheDutchBalanceFollowsUpdatesWhileShownAndIsRewrittenAtTheNextShowing)
{
    // Set before Build, because the container shows the item at once and the balance is written
    // then.
    m_db->SetEuros(123456);
    Build("NL");
    EXPECT_TRUE(Visible("tableBalanceNLContainer"));
    EXPECT_EQ(Euros(123456), Text("tableBalanceNLBalanceText"));
    m_db->SetEuros(99);
    EXPECT_EQ(-1, Send("", NL::ZRM_KTVPOKERLIB_BALANCE_UPDATED)) << "others see the update too";
    EXPECT_EQ(Euros(99), Text("tableBalanceNLBalanceText"));
    NL* pItem = Item<NL>();
    ASSERT_NE(pItem, nullptr);
    ASSERT_TRUE(pItem->Show(false));
    EXPECT_FALSE(Visible("tableBalanceNLContainer"));
    // The amount changes while the item is hidden. The update message leaves the old text of 99
    // cents in place, and it is Show(true) that reads the balance afresh and writes 5000.
    m_db->SetEuros(5000);
    Send("", NL::ZRM_KTVPOKERLIB_BALANCE_UPDATED);
    EXPECT_EQ(Euros(99), Text("tableBalanceNLBalanceText")) << "hidden: unchanged";
    ASSERT_TRUE(pItem->Show(true));
    EXPECT_EQ(Euros(5000), Text("tableBalanceNLBalanceText"));
}

TEST_F(JurisdictionItemsTest, ADutchLayoutWithoutBalanceShowsClockAndButtonsAndLooksItsObjectsUpAtEveryShowing)
{
    // Leaves the balance container out of the layout. The other parts of the item do not depend on
    // it and are shown as usual.
    Build("NL", {"tableBalanceNLContainer"});
    NL* pItem = Item<NL>();
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(nullptr, pItem->GetObjects()->pBalanceText) << "the text is looked up only below a found container";
    EXPECT_TRUE(Visible("login_duration_container"));
    EXPECT_EQ("00:59", Text("login_duration_text"));
    EXPECT_TRUE(Visible("NLJurisdictionSpecialButtonsContainer"));
    ASSERT_TRUE(pItem->Show(false));
    // A balance container added to the layout later is found at the next showing.
    m_upHarness->Build(ktvpokertest::JurisdictionObject("group", "tableBalanceNLContainer",
                                                        ktvpokertest::JurisdictionObject("text", "tableBalanceNLBalanceText")));
    // An amount not used before in this test, so the text can only have been written by the
    // showing that follows.
    m_db->SetEuros(700);
    ASSERT_TRUE(pItem->Show(true));
    EXPECT_EQ(Euros(700), Text("tableBalanceNLBalanceText"));
}

TEST_F(JurisdictionItemsTest, AnEstonianLayoutWithoutLoginContainerShowsNothingAndNeverLooksTheTextUp)
{
    // The item is still created for this layout, but the text inside the missing container is not
    // looked up, so its pointer stays null.
    Build("EE", {"login_duration_container"});
    auto* pItem = Item<CKtvPokerJurisdictionUIItemEE>();
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(nullptr, pItem->GetObjects()->pLoginText);
    // With no clock text found, a tick has no owner here and is passed on.
    EXPECT_EQ(-1, Send("", libzarn::ZRM_STAGE_TIMER));
}

TEST_F(JurisdictionItemsTest, TheGermanItemShowsOnlyItsButtonsAndHandlesNoMessage)
{
    Build("DE");
    ASSERT_NE(Item<CKtvPokerJurisdictionUIItemDE>(), nullptr);
    EXPECT_TRUE(Visible("DEJurisdictionSpecialButtonsContainer"));
    EXPECT_EQ("", Text("login_duration_text")) << "no clock";
    // A timer value of 0 means that no timer was started on the text.
    EXPECT_EQ(0, Object("login_duration_text")->GetTimerSetValue());
    // The item is called directly, past the container, and the sender is the very text whose ticks
    // other items consume. All three messages come back as not handled.
    for (int nId : {libzarn::ZRM_STAGE_TIMER, libzarn::ZRM_LCLICK_END, NL::ZRM_KTVPOKERLIB_BALANCE_UPDATED})
        EXPECT_EQ(-1, Item<CKtvPokerJurisdictionUIItemDE>()->OnMessage(Object("login_duration_text"), nId, CKtvVariant()));
    // The logout is handled by the container, which hides the item. The buttons go with it, while
    // the login container, which this item does not use, stays as it was.
    Send("", CKtvPokerJurisdictionUIContainer::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED);
    EXPECT_FALSE(Visible("DEJurisdictionSpecialButtonsContainer"));
    EXPECT_TRUE(Visible("login_duration_container")) << "never touched";
}

TEST_F(JurisdictionItemsTest, TheDanishClockUsesTheExtendedTopBarOutsideLandscape)
{
    // Has to come before Build, since the item picks its clock ids while it is built and shown
    // there.
    libzarn::CDevice::SetDeviceOrientationForTesting(1);
    Build("DK");
    EXPECT_EQ("00:59", Text("extended_top_bar_login_duration_text"));
    EXPECT_TRUE(Visible("extended_top_bar_login_duration_container"));
    EXPECT_EQ(1000, Object("extended_top_bar_login_duration_text")->GetTimerSetValue());
    EXPECT_EQ("", Text("login_duration_text")) << "the landscape text is not used";
    // 61 seconds after the login the clock reads 01:01. The tick has to come from the extended top
    // bar's text, the one that carries the timer in this orientation.
    CDateTimeUtil::SetFixedTime(LOGIN_TIME + 61);
    EXPECT_EQ(0, Send("extended_top_bar_login_duration_text", libzarn::ZRM_STAGE_TIMER));
    EXPECT_EQ("01:01", Text("extended_top_bar_login_duration_text"));
}

} // namespace
