// The tournament notice in the view harness: the notices it takes and the ones it leaves to the table, the end of
// the hand, the language and its countdown form on the test clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/tournament/CKtvPokerMttNotificationSimplePopup.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/table/tournament/support/TournamentPopupDefinitions.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace mttnotificationsimplepopuptest {

using namespace ktvpokerlib;
using Popup = CKtvPokerMttNotificationSimplePopup;

// Feeds payloads to the real notice popup and checks which of them it accepts, what it then shows
// and what takes it down again. An accepted payload sets the kind, writes the text and shows the
// popup in one step; there is no other way to show it. After that the start of a new hand or the
// end of a countdown hides it. The tests read the texts from the bound display objects and move
// the clock themselves.
constexpr int64_t NOW = 1'800'000'000;

// Turns JSON text into the variant form in which the popup takes its payloads, including ones that
// are not maps.
CKtvVariant Json(const std::string& strJson)
{
    return ktvpokertest::CViewHarnessModule::DefinitionValue(strJson);
}

class MttNotificationSimplePopupTest : public ktvpokertest::CFrameworkSuite {
protected:
    // Neither a database nor a tournament id is set up: the notice lives on the payload and the
    // labels alone. The break label is there for the countdown form, which puts the time in place
    // of {0}.
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CDateTimeUtil::SetFixedTime(NOW);
        m_localizer.Labels({{"table.tournament.notify.waitForPlayers", "Waiting"},
                            {"table.tournament.notify.handForHand", "Hand for hand"},
                            {"table.tournament.notify.break", "Break {0}"}});
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(ktvpokertest::NotificationDefinition("nt")), nullptr);
        m_spPopup = std::make_shared<Popup>();
        ASSERT_TRUE(m_upHarness->Bind(m_spPopup, "nt", nullptr));
    }
    // The popup goes first, while its display objects still exist. Nothing was installed in the
    // application factory, so there is nothing to reset there.
    void TearDown() override
    {
        m_spPopup.reset();
        m_upHarness.reset();
        CDateTimeUtil::SetFixedTime(0);
    }
    // Takes the full id, since the popup has two text objects to tell apart: "ntText" for the
    // notice and "ntTextRemaining" for the countdown.
    std::string Text(const char* pszId) const
    {
        auto* pField = static_cast<libzarn::ITextField*>(
            m_upHarness->Find(pszId)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pField->GetText().c_str();
    }
    bool Shown() const { return m_upHarness->Find("nt")->GetVisible(); }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::shared_ptr<Popup> m_spPopup;
};

// One popup runs through the whole table, so the order of the rows matters: a refused payload is
// expected to show the kind and text left by the last accepted one. The type must be a string and
// match in case, so the number 2, a list and "WAITFORPLAYERS" are all refused.
TEST_F(MttNotificationSimplePopupTest, OnlyTheTwoNoticesAreTakenAndANewOneReplacesTheShownOne)
{
    struct SCase {
        const char* pszPayload;
        bool bTaken;
        int32_t nKind;
        const char* pszText;
    } const cases[] = {
        {R"({"type": "waitforplayers"})", true, Popup::NOTICE_WAIT_FOR_PLAYERS, "Waiting"},
        {R"({"type": "handforhand"})", true, Popup::NOTICE_HAND_FOR_HAND, "Hand for hand"},
        // Everything else leaves the shown notice as it is.
        {R"({"type": "break", "breaktype": "break"})", false, Popup::NOTICE_HAND_FOR_HAND, "Hand for hand"},
        {R"({"type": "rebuybroke"})", false, Popup::NOTICE_HAND_FOR_HAND, "Hand for hand"},
        {R"({"type": 2})", false, Popup::NOTICE_HAND_FOR_HAND, "Hand for hand"},
        {R"({})", false, Popup::NOTICE_HAND_FOR_HAND, "Hand for hand"},
        {R"(["handforhand"])", false, Popup::NOTICE_HAND_FOR_HAND, "Hand for hand"},
        {R"({"type": "WAITFORPLAYERS"})", false, Popup::NOTICE_HAND_FOR_HAND, "Hand for hand"},
        {R"({"type": "waitforplayers"})", true, Popup::NOTICE_WAIT_FOR_PLAYERS, "Waiting"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszPayload);
        // The return value tells the caller whether the notice was taken; on false the payload is
        // left for someone else to handle.
        EXPECT_EQ(m_spPopup->ShowByPayloadData(Json(c.pszPayload)), c.bTaken);
        EXPECT_EQ(m_spPopup->GetNoticeKind(), c.nKind);
        EXPECT_EQ(Text("ntText"), c.pszText);
        EXPECT_TRUE(Shown());
    }
    // Refused even though a notice is on screen at this point, so a plain Show(true) cannot be
    // used to bring one back.
    EXPECT_FALSE(m_spPopup->Show(true)) << "only a notice shows it";
}

TEST_F(MttNotificationSimplePopupTest, TheEndOfTheHandHidesTheNotice)
{
    // With no earlier notice, a refused payload must leave the popup hidden and not open it empty.
    EXPECT_FALSE(m_spPopup->ShowByPayloadData(Json(R"({"type": "break"})")));
    EXPECT_FALSE(Shown());
    ASSERT_TRUE(m_spPopup->ShowByPayloadData(Json(R"({"type": "handforhand"})")));
    // Without a sender the hand's end is not the table's.
    m_upHarness->Post("", ZRM_KTVPOKERLIB_TABLE_NEW_HAND_STARTED);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_TRUE(Shown());
    // The same message as above, now sent in the name of a real object. The popup reacts to there
    // being a sender, and the notice's own text object is enough for that.
    m_upHarness->Post("ntText", ZRM_KTVPOKERLIB_TABLE_NEW_HAND_STARTED);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_FALSE(Shown());
    // The kind is cleared together with the hiding, so nothing of the old notice is left for a
    // later language or orientation change to write again.
    EXPECT_EQ(m_spPopup->GetNoticeKind(), Popup::NOTICE_NONE);
    // The next hand's notice shows it again.
    ASSERT_TRUE(m_spPopup->ShowByPayloadData(Json(R"({"type": "handforhand"})")));
    EXPECT_TRUE(Shown());
}

// Setting an end turns a shown notice into a countdown: 65 seconds left read "1:05" in the second
// text object. When the clock reaches the end, the whole popup hides.
TEST_F(MttNotificationSimplePopupTest, TheCountdownFormRunsToItsEnd)
{
    ASSERT_TRUE(m_spPopup->ShowByPayloadData(Json(R"({"type": "waitforplayers"})")));
    m_spPopup->SetCounterEndTime(NOW + 65);
    m_upHarness->Post("nt", 275);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(Text("ntTextRemaining"), "Break 1:05");
    EXPECT_TRUE(m_upHarness->Find("ntTextRemaining")->GetVisible());
    CDateTimeUtil::SetFixedTime(NOW + 65);
    m_upHarness->Post("nt", 275);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_FALSE(Shown());
    // Shown once more first, so that the hiding checked below is caused by the past end and is not
    // left over from the countdown.
    ASSERT_TRUE(m_spPopup->ShowByPayloadData(Json(R"({"type": "waitforplayers"})")));
    // An end already behind the clock hides the popup within this call, with no message needed.
    m_spPopup->SetCounterEndTime(NOW - 1);
    EXPECT_FALSE(m_spPopup->GetVisible()) << "an end already past";
}

// New labels alone do not change what is on screen; the text is looked up again when the posted
// message arrives.
TEST_F(MttNotificationSimplePopupTest, ALanguageChangeAndAnOrientationChangeRewriteTheText)
{
    ASSERT_TRUE(m_spPopup->ShowByPayloadData(Json(R"({"type": "handforhand"})")));
    m_localizer.Labels({{"table.tournament.notify.handForHand", "Main par main"}});
    m_upHarness->Post("", 4108);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(Text("ntText"), "Main par main");
    const auto eOrientation = static_cast<libzarn::IDevice::eDeviceOrientation>(1);
    m_spPopup->OnBeforeOrientationChanged(eOrientation);
    EXPECT_FALSE(Shown());
    // The popup comes back with its text although no payload is given again, so the kind of notice
    // must outlast the hiding before the change.
    m_spPopup->OnOrientationChanged(eOrientation, m_upHarness->Stage());
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Text("ntText"), "Main par main");
}

} // namespace mttnotificationsimplepopuptest
