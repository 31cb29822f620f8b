// The French time-limit information popup: the limit in hours and minutes, the description's colour, text and
// touchability by the time left against "timeLimitColors", the refresh on a time-limit update while shown, and the
// close button passing its click on.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/jurisdiction/support/CJurisdictionTestDatabase.h"
#include "pokerlib/ui/compliance/CInterdictionFrInfoPopup.h"
#include "pokerlib/ui/compliance/CTimeLimitFrInfoPopup.h"

namespace {

using InfoPopup = ktvpokerlib::CTimeLimitFrInfoPopup;
using ktvpokertest::CViewHarnessModule;

// Sets the limit and the time left in a test database, shows the popup and reads back its limit
// text and description. The colour steps sit in the tag of the layout's container, so the popup is
// bound without definitions. A shown popup reads the database again when the update message
// arrives; a hidden one ignores the message and picks up the current values at its next show. The
// last test builds the interdiction popup on the same stage and checks which of its areas close
// it.
constexpr uint32_t kFirst = 0xFFFF0000, kSecond = 0xFFFFAA00, kThird = 0xFF00FF00;

// Each colour step pairs an upper bound in minutes with a colour, in rising order. The decimals
// are the constants above, such as 4294945280 for 0xFFFFAA00.
const std::string kInfoLayout = R"({"type": "group", "id": "timelimitFRInfoPopup", "width": 300, "height": 200,
    "visible": false, "tag": {"timeLimitColors": [[0, 4294901760], [15, 4294945280], [60, 4278255360]]},
    "children": [{"type": "group", "id": "timelimitFRInfoPopupButtonClose", "width": 20, "height": 20},
    {"type": "text", "id": "timelimitFRInfoPopupTextTimeLimitValue", "width": 200, "height": 20},
    {"type": "text", "id": "timelimitFRInfoPopupTextDescription", "width": 200, "height": 20}]})";

class TimeLimitFrInfoPopupTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The sentence and the link label are two separate texts, which the popup joins with a
        // space into "Change it on your account".
        m_localizer.Labels({{"timeLimitFrInfoPopup.text.yourPlayingTimeLimit", "{0} h {1} min"},
                            {"timeLimitFrInfoPopup.text.youCanModifyLimitOn", "Change it on"},
                            {"timeLimitFrInfoPopup.label.deeplink", "your account"},
                            {"timeLimitFrInfoPopup.text.timeLimitReached", "Reached"},
                            {"timeLimitFrInfoPopup.text.notMuchTimeLeftWarning", "{0} min left"}});
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(kInfoLayout), nullptr);
        m_spPopup = std::make_shared<InfoPopup>();
        ASSERT_TRUE(m_upHarness->Bind(m_spPopup, InfoPopup::CONTAINER_ID, nullptr));
    }
    void TearDown() override
    {
        // The popup is released while the stage it is bound to still exists.
        m_spPopup.reset();
        m_upHarness.reset();
    }
    // The suffix follows the container's id. The tests use the result without a null check, so the
    // ids in the layout must match and belong to text fields.
    libzarn::CTextField* Text(const char* pszSuffix) const
    {
        return dynamic_cast<libzarn::CTextField*>(
            m_upHarness->Find(std::string(InfoPopup::CONTAINER_ID) + pszSuffix).get());
    }

    // Members are destroyed in reverse order, so the database and the localizer outlast the stage
    // and the popup that read them.
    ktvpokertest::CScopedJurisdictionDatabase m_database;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<InfoPopup> m_spPopup;
};

TEST_F(TimeLimitFrInfoPopupTest, TheDescriptionFollowsTheTimeLeftAgainstTheColourSteps)
{
    // The first step whose bound is not below the time left is taken: -5 and 0 fall under 0, 10
    // lies above 0 and within 15, 45 lies above 15 and within 60. 120 is beyond the last bound and
    // gets the grey 0xFFCCCCCC. The first two steps replace the link with a notice, so the
    // description takes touches only from the third step on.
    const struct {
        int nTimeLeft;
        const char* pszText;
        uint32_t uColor;
        bool bTouchable;
    } cases[] = {
        {-5, "Reached", kFirst, false},
        {0, "Reached", kFirst, false},
        {10, "10 min left", kSecond, false},
        {45, "Change it on your account", kThird, true},
        {120, "Change it on your account", 0xFFCCCCCC, true},
    };
    for (const auto& c : cases) {
        m_database->SetTimeLimit(R"({"timelimit": 150, "timeleft": )" + std::to_string(c.nTimeLeft) + "}");
        // The hide makes the following show a real change, so it reads the new time left and
        // returns true. Its own result is ignored, because in the first round the popup is hidden
        // already.
        m_spPopup->Show(false);
        ASSERT_TRUE(m_spPopup->Show(true));
        // The limit of 150 minutes splits into 150 / 60 = 2 hours and a rest of 30 minutes,
        // whatever time is left.
        EXPECT_EQ("2 h 30 min", std::string(Text("TextTimeLimitValue")->GetText().c_str()));
        libzarn::CTextField* pDescription = Text("TextDescription");
        EXPECT_EQ(c.pszText, std::string(pDescription->GetText().c_str())) << c.nTimeLeft;
        EXPECT_EQ(c.uColor, pDescription->GetColor().m_uARGB) << c.nTimeLeft;
        EXPECT_EQ(c.bTouchable, pDescription->GetTouchable()) << c.nTimeLeft;
    }
}

TEST_F(TimeLimitFrInfoPopupTest, AnUpdateRefreshesOnlyAShownPopupAndCloseIsPassedOn)
{
    m_database->SetTimeLimit(R"({"timelimit": 60, "timeleft": 120})");
    // The message is delivered while the popup is hidden, so the empty text shows that the popup
    // ignored it and that the show does the first fill.
    m_upHarness->Post("", ktvpokerlib::ZRM_KTVPOKERLIB_TIME_LIMIT_UPDATED, CKtvVariant());
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ("", std::string(Text("TextTimeLimitValue")->GetText().c_str())) << "hidden: nothing changes";
    ASSERT_TRUE(m_spPopup->Show(true));
    // A rest of zero minutes is still written out, 60 minutes being 1 hour and 0.
    EXPECT_EQ("1 h 0 min", std::string(Text("TextTimeLimitValue")->GetText().c_str()));
    // Both texts must follow the update: 95 minutes is 1 h 35 min, and 10 minutes left moves the
    // description from the link to the warning.
    m_database->SetTimeLimit(R"({"timelimit": 95, "timeleft": 10})");
    m_upHarness->Post("", ktvpokerlib::ZRM_KTVPOKERLIB_TIME_LIMIT_UPDATED, CKtvVariant());
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ("1 h 35 min", std::string(Text("TextTimeLimitValue")->GetText().c_str()));
    EXPECT_EQ("10 min left", std::string(Text("TextDescription")->GetText().c_str()));
    auto spClose = m_upHarness->Find("timelimitFRInfoPopupButtonClose");
    EXPECT_EQ(1, m_spPopup->OnMessage(spClose.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()));
    EXPECT_FALSE(m_spPopup->GetVisible());
    // The inside check answers for a popup that is hidden by now. It accepts the description,
    // where the link is, and refuses the stage around it.
    EXPECT_TRUE(m_spPopup->IsTouchIsInsideOneTouchCloseLayerItem(Text("TextDescription")));
    EXPECT_FALSE(m_spPopup->IsTouchIsInsideOneTouchCloseLayerItem(m_upHarness->Stage()));
    ASSERT_TRUE(m_upHarness->Pump());
    // The refresh in between posts no second shown notice, so one show and one close leave one
    // notice each.
    EXPECT_EQ(1u, m_upHarness->Posted(InfoPopup::ZRM_KTVPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_SHOWN).size());
    EXPECT_EQ(1u, m_upHarness->Posted(InfoPopup::ZRM_KTVPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_HIDDEN).size());
}

TEST_F(TimeLimitFrInfoPopupTest, TheInterdictionPopupClosesOnItsButtonAndKeepsItsTextsInside)
{
    ASSERT_NE(m_upHarness->Build(R"({"type": "group", "id": "interdictionFrInfoPopup", "width": 300, "height": 200,
        "visible": false, "children": [
        {"type": "group", "id": "interdictionFrInfoPopupButtonClose", "width": 20, "height": 20},
        {"type": "group", "id": "interdictionFrInfoPopupTextTitleContainer", "width": 200, "height": 20},
        {"type": "group", "id": "interdictionFrInfoPopupTextDescriptionContainer", "width": 200, "height": 20}]})"),
              nullptr);
    auto spPopup = std::make_shared<ktvpokerlib::CInterdictionFrInfoPopup>();
    ASSERT_TRUE(m_upHarness->Bind(spPopup, ktvpokerlib::CInterdictionFrInfoPopup::CONTAINER_ID, nullptr));
    ASSERT_TRUE(spPopup->Show(true));
    // A second show reports false because nothing changes, and the popup stays visible.
    EXPECT_FALSE(spPopup->Show(true));
    EXPECT_TRUE(m_upHarness->Find("interdictionFrInfoPopup")->GetVisible());
    for (const char* pszInside : {"interdictionFrInfoPopupTextTitleContainer",
                                  "interdictionFrInfoPopupTextDescriptionContainer", "interdictionFrInfoPopupButtonClose"})
        EXPECT_TRUE(spPopup->IsTouchIsInsideOneTouchCloseLayerItem(m_upHarness->Find(pszInside).get())) << pszInside;
    auto spTitle = m_upHarness->Find("interdictionFrInfoPopupTextTitleContainer");
    // A click on the title is answered with -1 and has no effect here, whereas the close button
    // below hides the popup and returns 1.
    EXPECT_EQ(-1, spPopup->OnMessage(spTitle.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()));
    EXPECT_TRUE(spPopup->GetVisible()) << "a link area does not close it";
    auto spClose = m_upHarness->Find("interdictionFrInfoPopupButtonClose");
    EXPECT_EQ(1, spPopup->OnMessage(spClose.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()));
    EXPECT_FALSE(spPopup->GetVisible());
    // The hidden notice is queued by the close, so the pump has to run before the posts are
    // counted.
    ASSERT_TRUE(m_upHarness->Pump());
    using Interdiction = ktvpokerlib::CInterdictionFrInfoPopup;
    EXPECT_EQ(1u, m_upHarness->Posted(Interdiction::ZRM_KTVPOKERLIB_INTERDICTION_FR_INFO_POPUP_HIDDEN).size());
}

} // namespace
