// The jurisdiction container on a layout stage: which item the token's code builds, the item's life over logout and
// login, the link buttons up to the first gap, the login-duration clock and its timer, and the move to another
// stage on an orientation change.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/tests/ui/jurisdiction/support/CJurisdictionSuite.h"
#include "pokerlib/ui/jurisdiction/CKtvComplianceBarFr.h"
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemDE.h"
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemDK.h"
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemEE.h"
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemFR.h"
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemNL.h"
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemSE.h"

namespace {

using namespace ktvpokerlib;
using Container = CKtvPokerJurisdictionUIContainer;
constexpr auto kPortrait = static_cast<libzarn::IDevice::eDeviceOrientation>(1);

class JurisdictionUIContainerTest : public ktvpokertest::CJurisdictionSuite {};

// Every id of the layout, for checking that a code without an item leaves them all alone.
const std::vector<std::string> kAllIds = {
    "tableBalanceNLContainer", "login_duration_container", "login_duration_text",
    "extended_top_bar_login_duration_container", "NLJurisdictionSpecialButtonsContainer",
    "DKJurisdictionSpecialButtonsContainer", "DEJurisdictionSpecialButtonsContainer",
    "SEJurisdictionSpecialButtonsContainer", "FRJurisdictionSpecialButtonsContainer",
    "DKJurisdictionExtendedTopBarContainer", "timeLImitCounterFRContainer", "FRJurisdictionInterdictionContainer"};

TEST_F(JurisdictionUIContainerTest, OnlyExactlyTwoUpperCaseLettersOfTheTableMakeAnItem)
{
    struct SRow {
        const char* pszCode;
        const std::type_info* pType;
    };
    // A null type stands for no item. The first six rows miss the rule in one way each: lower
    // case, too long, empty, too short, two capitals without an item of their own, and a leading
    // space that is not trimmed.
    const SRow rows[] = {
        {"nl", nullptr}, {"NLD", nullptr}, {"", nullptr}, {"N", nullptr}, {"GB", nullptr}, {" NL", nullptr},
        {"DK", &typeid(CKtvPokerJurisdictionUIItemDK)}, {"DE", &typeid(CKtvPokerJurisdictionUIItemDE)},
        {"EE", &typeid(CKtvPokerJurisdictionUIItemEE)}, {"FR", &typeid(CKtvPokerJurisdictionUIItemFR)},
        {"NL", &typeid(CKtvPokerJurisdictionUIItemNL)}, {"SE", &typeid(CKtvPokerJurisdictionUIItemSE)},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.pszCode);
        Build(row.pszCode);
        IKtvPokerJurisdictionUIItem* pItem = m_upContainer->GetActiveItem();
        EXPECT_EQ(row.pType != nullptr, m_upContainer->GetVisible());
        if (!row.pType) {
            EXPECT_EQ(pItem, nullptr);
            // The layout's objects start out visible, so finding them all visible shows that
            // nobody hid them.
            for (const std::string& strId : kAllIds)
                EXPECT_TRUE(Visible(strId)) << strId << ": untouched without an item";
            continue;
        }
        ASSERT_NE(pItem, nullptr);
        // typeid on the dereferenced pointer gives the dynamic type, so the match is exact and not
        // merely some class derived from the interface.
        EXPECT_EQ(*row.pType, typeid(*pItem));
        EXPECT_TRUE(pItem->GetVisible());
        // The item was already made when the container was created. This login finds it in place
        // and must not replace it, which the unchanged pointer shows.
        Send("", Container::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
        EXPECT_EQ(pItem, m_upContainer->GetActiveItem()) << "a second login keeps the item";
        m_upContainer.reset();
    }
}

TEST_F(JurisdictionUIContainerTest, TheDanishItemGoesAtLogoutAndComesBackAtLoginWithTheNewLoginTime)
{
    Build("DK");
    EXPECT_TRUE(m_upContainer->GetVisible()) << "a layout built after login shows the item at once";
    EXPECT_EQ("00:59", Text("login_duration_text"));
    for (const char* pszId : {"login_duration_container", "login_duration_text", "DKJurisdictionSpecialButtonsContainer",
                              "DKJurisdictionExtendedTopBarContainer"})
        EXPECT_TRUE(Visible(pszId)) << pszId;
    // The logout is answered with -1, so other receivers get it too; the same holds for the login
    // below.
    EXPECT_EQ(-1, Send("", Container::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED));
    EXPECT_FALSE(m_upContainer->GetVisible());
    for (const char* pszId : {"login_duration_container", "login_duration_text", "DKJurisdictionSpecialButtonsContainer",
                              "DKJurisdictionExtendedTopBarContainer"})
        EXPECT_FALSE(Visible(pszId)) << pszId << " hidden with the item";
    EXPECT_EQ(0, Object("login_duration_text")->GetTimerSetValue());
    // The new login lies 7200 seconds after the old one and the time is set 3600 seconds past the
    // new one. An item that kept the old login time would read 3:00:00 instead of 1:00:00.
    m_db->m_llLoginTime = LOGIN_TIME + 7200;
    CDateTimeUtil::SetFixedTime(LOGIN_TIME + 7200 + 3600);
    EXPECT_EQ(-1, Send("", Container::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN));
    ASSERT_TRUE(m_upContainer->GetVisible());
    EXPECT_EQ("1:00:00", Text("login_duration_text")) << "counted from the new login";
    EXPECT_TRUE(Visible("DKJurisdictionExtendedTopBarContainer"));
}

TEST_F(JurisdictionUIContainerTest, LinkButtonsEndAtTheFirstGap)
{
    for (const char* pszCode : {"NL", "DK", "DE", "SE", "FR"}) {
        SCOPED_TRACE(pszCode);
        Build(pszCode);
        const std::string strButton = std::string(pszCode) + "JurisdictionSpecialActionButton";
        // Buttons are looked up by number from 0 until one is missing. The layout has 0, 1 and 3
        // but no 2, so the search ends at 2 and button 3 gets no link although it exists.
        EXPECT_TRUE(Object(strButton + "0")->HasEventListener(ktvpokertest::CJurisdictionTestDatabase::LINK_EVENT));
        EXPECT_TRUE(Object(strButton + "1")->HasEventListener(ktvpokertest::CJurisdictionTestDatabase::LINK_EVENT));
        EXPECT_FALSE(Object(strButton + "3")->HasEventListener(ktvpokertest::CJurisdictionTestDatabase::LINK_EVENT));
        EXPECT_TRUE(Visible(std::string(pszCode) + "JurisdictionSpecialButtonsContainer"));
        m_upContainer.reset();
    }
}

TEST_F(JurisdictionUIContainerTest, TheLoginClockReadsAsAClockAndTicksOnItsTimer)
{
    struct SRow {
        int64_t llSeconds;
        const char* pszText;
    };
    // Below an hour the clock has two-digit minutes and seconds. From 3600 seconds on the hours go
    // in front without padding: 3600 gives 1:00:00, and 36061 gives 10:01:01.
    const SRow texts[] = {{0, "00:00"}, {59, "00:59"}, {3599, "59:59"}, {3600, "1:00:00"}, {36000 + 61, "10:01:01"}};
    struct SItem {
        const char* pszCode;
        long long llPeriod;
    };
    // The Danish and Swedish clocks tick also in a layout without link buttons.
    const SItem items[] = {{"NL", 500}, {"DK", 1000}, {"EE", 1000}, {"SE", 1000}};
    for (const SItem& item : items) {
        SCOPED_TRACE(item.pszCode);
        // The left-out ids are the Danish and Swedish button containers; for the other two codes
        // this changes nothing they use.
        Build(item.pszCode, {"DKJurisdictionSpecialButtonsContainer", "SEJurisdictionSpecialButtonsContainer"});
        EXPECT_EQ(item.llPeriod, Object("login_duration_text")->GetTimerSetValue());
        for (const SRow& row : texts) {
            // The text is worked out from the current time less the login time and does not count
            // ticks. One tick is therefore enough to go from 00:59 to 59:59.
            CDateTimeUtil::SetFixedTime(LOGIN_TIME + row.llSeconds);
            // The item compares the sender with its own clock text. A timer message from the
            // container around that text is passed on.
            EXPECT_EQ(-1, Send("login_duration_container", libzarn::ZRM_STAGE_TIMER)) << "another object's timer";
            EXPECT_EQ(0, Send("login_duration_text", libzarn::ZRM_STAGE_TIMER)) << "a tick is consumed";
            EXPECT_EQ(row.pszText, Text("login_duration_text"));
        }
        Send("", Container::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED);
        EXPECT_EQ(0, Object("login_duration_text")->GetTimerSetValue()) << "the timer stops when hidden";
        m_upContainer.reset();
    }
}

TEST_F(JurisdictionUIContainerTest, ATokenWithoutJurisdictionAtCreationGetsTheItemAtLogin)
{
    // There is no item yet, but the container exists and listens for the login.
    Build("");
    EXPECT_FALSE(m_upContainer->GetVisible());
    // The token is read again at each login that finds no item, so the code set here takes effect
    // with the next message.
    m_db->m_token.SetJurisdiction("SE");
    Send("", Container::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    EXPECT_NE(Item<CKtvPokerJurisdictionUIItemSE>(), nullptr);
    // The logout removes the Swedish item. Without it the login would find an item in place, and a
    // login keeps the one it finds.
    Send("", Container::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED);
    m_db->m_token.SetJurisdiction("EE");
    Send("", Container::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    EXPECT_NE(Item<CKtvPokerJurisdictionUIItemEE>(), nullptr) << "a login in another country gets its item";
}

TEST_F(JurisdictionUIContainerTest, AnOrientationChangeMovesTheObjectsToTheNewStageLookedUpOncePerStage)
{
    Build("NL");
    // A second layout in its own harness, so both stages exist side by side and each can be
    // checked after the move.
    libzarn::IStage* pOther = BuildOther();
    ASSERT_NE(pOther, nullptr);
    // The move takes two calls in this order. The first hides the objects on the old stage and
    // stops their clock; the second gets the new stage, looks the objects up there and shows them.
    m_upContainer->OnBeforeOrientationChanged(kPortrait);
    EXPECT_FALSE(Visible("login_duration_container"));
    EXPECT_FALSE(Visible("tableBalanceNLContainer"));
    m_upContainer->OnOrientationChanged(kPortrait, pOther);
    EXPECT_TRUE(Visible("login_duration_container", m_upOther.get()));
    EXPECT_EQ("00:59", Text("login_duration_text", m_upOther.get()));
    EXPECT_EQ(500, Object("login_duration_text", m_upOther.get())->GetTimerSetValue());
    EXPECT_EQ(0, Object("login_duration_text")->GetTimerSetValue()) << "the old stage's clock stops";
    auto* pItem = Item<CKtvPokerJurisdictionUIItemNL>();
    ASSERT_NE(pItem, nullptr);
    // The record holds the objects found on the second stage. Going back to the first stage and
    // then here again has to give the same pointer, which shows that the records are kept per
    // stage and not looked up anew at each change.
    const auto* pRecord = pItem->GetObjects();
    m_upContainer->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    m_upContainer->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    m_upContainer->OnBeforeOrientationChanged(kPortrait);
    m_upContainer->OnOrientationChanged(kPortrait, pOther);
    EXPECT_EQ(pRecord, pItem->GetObjects()) << "the stage's record is kept";
    // After the return the kept record still works: the second stage's text is recognised as the
    // owner of the tick. The message is handed straight to the container with that object as the
    // sender.
    EXPECT_EQ(0, m_upContainer->OnMessage(Object("login_duration_text", m_upOther.get()), libzarn::ZRM_STAGE_TIMER,
                                          CKtvVariant()));
}

TEST_F(JurisdictionUIContainerTest, AnItemOutlivingItsStageLeavesTheGoneObjectsAlone)
{
    // The harness with its stage is destroyed first and the container afterwards, the reverse of
    // the usual order. The item's teardown then meets objects that are already gone. No
    // expectation follows, as getting through each round is the result being tested.
    for (const char* pszCode : {"NL", "DK", "DE", "EE", "SE", "FR"}) {
        SCOPED_TRACE(pszCode);
        Build(pszCode);
        ASSERT_TRUE(m_upContainer->GetVisible());
        m_upHarness.reset();
        m_upContainer.reset();
    }
    // Builds a new harness after the loop gave up the last one. The empty code makes no item, so
    // the bar is the one thing shown on this stage.
    Build("");
    ktvpokerlib::CKtvComplianceBarFr bar;
    ASSERT_TRUE(bar.Create(m_upHarness->Find("complianceBarFr"), nullptr));
    ASSERT_TRUE(bar.Show(true));
    // The bar is a local and is destroyed after this line, at the end of the body. It is still
    // shown then, with its stage and link object already gone.
    m_upHarness.reset();
}

} // namespace
