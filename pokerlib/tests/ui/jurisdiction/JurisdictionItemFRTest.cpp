// The French item and compliance bar: the counter's elapsed time and its colour by the time left, the reading of
// the colour steps, the elements that follow whether a time limit is set, the clicks that ask for the information
// popups, and the compliance bar with its placeholder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/tests/ui/jurisdiction/support/CJurisdictionSuite.h"
#include "pokerlib/ui/jurisdiction/CKtvComplianceBarFr.h"
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemFR.h"

namespace {

using namespace ktvpokerlib;
using FR = CKtvPokerJurisdictionUIItemFR;
using ktvpokertest::CJurisdictionTestDatabase;

// The same value as 4294901760, the colour of the 600 step in kSteps; kC2 is 4278255360, the
// colour of the 1800 step.
constexpr uint32_t kC1 = 0xFFFF0000;
constexpr uint32_t kC2 = 0xFF00FF00;
// Each step pairs an upper bound of the time left, in seconds, with a colour written in decimal. A
// time left of 1200 is past the 600 step and is held by the 1800 one; 5000 is held by neither.
const std::string kSteps = "[[600, 4294901760], [1800, 4278255360]]";

class JurisdictionItemFRTest : public ktvpokertest::CJurisdictionSuite {
protected:
    uint32_t Color(const std::string& strId) const { return Object(strId)->GetColor().m_uARGB; }
    // Pumps first so that messages still queued are counted, then gives one number for each
    // message with this id: 0 without a payload, 1 with one. A result of {0} therefore means
    // exactly one message, carrying nothing. The list is not cleared here, so a later call sees
    // the earlier messages again until ClearPosted.
    std::vector<int64_t> Posted(int nId) const
    {
        EXPECT_TRUE(m_upHarness->Pump());
        std::vector<int64_t> vec;
        for (const auto& posted : m_upHarness->Posted(nId))
            vec.push_back(posted.payload.GetType() == CKtvVariant::Type::NONE ? 0 : 1);
        return vec;
    }
    // Writes the table and nothing else. The item takes the values over when Build shows it, at
    // the update message while it is shown, or at the next Show(true). The limit itself is a fixed
    // 7200, so a limit counts as set after this call.
    void Limit(int nLeft, int nElapsed)
    {
        m_db->SetTimeLimit("{\"timelimit\": 7200, \"timeleft\": " + std::to_string(nLeft) +
                           ", \"timeelapsed\": " + std::to_string(nElapsed) + "}");
    }
};

TEST_F(JurisdictionItemFRTest, TheCounterTakesTheColourOfTheFirstStepHoldingTheTimeLeft)
{
    struct SRow {
        const char* pszSteps;
        int nLeft;
        uint32_t uColor;
    };
    const std::string strUnsorted = "[[1800, 4278255360], [600, 4294901760]]";
    // The bounds are inclusive: 1800 still takes the second step and 600 the first. Above the last
    // bound the default colour applies, and a negative time left falls into the first step. The
    // steps are tried in the order written, without sorting: in the unsorted list 300 meets the
    // 1800 step first and gets kC2, where kSteps gives kC1.
    const SRow rows[] = {
        {kSteps.c_str(), 5000, jurisdictionui::DEFAULT_TIME_LIMIT_COLOR}, {kSteps.c_str(), 1800, kC2},
        {kSteps.c_str(), 1200, kC2}, {kSteps.c_str(), 600, kC1}, {kSteps.c_str(), 300, kC1},
        {kSteps.c_str(), -5, kC1}, {strUnsorted.c_str(), 300, kC2},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::string(row.pszSteps) + " " + std::to_string(row.nLeft));
        Limit(row.nLeft, 3600);
        Build("FR", {}, row.pszSteps);
        EXPECT_EQ("1:00:00", Text("timeLImitCounterFRText"));
        EXPECT_EQ(row.uColor, Color("timeLImitCounterFRText"));
        // The widget around the text is coloured too, so both objects have to agree in every row.
        EXPECT_EQ(row.uColor, Color("timeLImitCounterFRWidget"));
    }
}

TEST_F(JurisdictionItemFRTest, WithoutStepsTheColoursAreLeftAlone)
{
    // With kSteps, 10 seconds left would give kC1. The empty step string leaves the widget at full
    // white, while the elapsed 59 seconds are still written.
    Limit(10, 59);
    Build("FR", {}, "");
    EXPECT_EQ("00:59", Text("timeLImitCounterFRText"));
    EXPECT_EQ(0xFFFFFFFFu, Color("timeLImitCounterFRWidget"));
}

TEST_F(JurisdictionItemFRTest, OnlyWholeStepsOfTheIntRangeAreRead)
{
    struct SRow {
        const char* pszValue;
        std::vector<std::pair<int32_t, uint32_t>> vecSteps;
    };
    // A value that is not an array of arrays yields no steps, even a string whose text looks like
    // one. Otherwise a bad step is dropped alone and its neighbours stay: 2147483648 is one past
    // the int range and goes, 2147483647 is kept. The colour has to fit 0 to 4294967295. A number
    // with a fraction is refused but 700.0 counts as 700; strings and booleans are not converted,
    // and a third element is ignored.
    const SRow rows[] = {
        {R"({"a": 1})", {}},
        {R"("[[600, 1]]")", {}},
        {R"([[600]])", {}},
        {R"([600, 1])", {}},
        {R"([[2147483648, 1], [2147483647, 2], [-2147483648, 3], [-2147483649, 4]])",
         {{2147483647, 2}, {-2147483648, 3}}},
        {R"([[10, -1], [11, 4294967296], [12, 4294967295], [13, 0]])", {{12, 4294967295u}, {13, 0}}},
        {R"([[600.5, 1], [700.0, 2], ["800", 3], [900, 1.5], [1e300, 5], [true, 6]])", {{700, 2}}},
        {R"([[600, 1, "extra"]])", {{600, 1}}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.pszValue);
        const CKtvVariant value = CJurisdictionTestDatabase::Json(row.pszValue);
        const auto vecRead = jurisdictionui::ReadTimeLimitColors(&value);
        std::vector<std::pair<int32_t, uint32_t>> vecGot;
        for (const auto& spStep : vecRead)
            vecGot.emplace_back(dbread::Int(dbread::At(*spStep, 0)), dbread::UInt(dbread::At(*spStep, 1)));
        // Comparing whole vectors also checks that the steps keep their order.
        EXPECT_EQ(row.vecSteps, vecGot);
    }
}

TEST_F(JurisdictionItemFRTest, TheCounterTopBarAndInterdictionShowOnlyWhileALimitIsSet)
{
    // The null limit is what marks the limit as not set; the zeros beside it do not matter for
    // that.
    m_db->SetTimeLimit(R"({"timelimit": null, "timeleft": 0, "timeelapsed": 0})");
    Build("FR", {}, kSteps);
    auto* pItem = Item<FR>();
    ASSERT_NE(pItem, nullptr);
    const char* const limited[] = {"timeLImitCounterFRContainer", "timeLImitCounterFRText",
                                   "FRJurisdictionExtendedTopBarContainer", "FRJurisdictionInterdictionContainer"};
    for (const char* pszId : limited)
        EXPECT_FALSE(Visible(pszId)) << pszId;
    EXPECT_TRUE(Visible("FRJurisdictionSpecialButtonsContainer")) << "the buttons follow the item alone";
    // 125 seconds read as 02:05, and 1000 left is past the 600 step but within the 1800 one, hence
    // kC2 below.
    Limit(1000, 125);
    EXPECT_EQ(-1, Send("", FR::ZRM_KTVPOKERLIB_TIME_LIMIT_UPDATED)) << "others see the update too";
    for (const char* pszId : limited)
        EXPECT_TRUE(Visible(pszId)) << pszId;
    EXPECT_EQ("02:05", Text("timeLImitCounterFRText"));
    EXPECT_EQ(kC2, Color("timeLImitCounterFRText"));
    ASSERT_TRUE(pItem->Show(false));
    // Values unlike the shown ones, so that an update taken while hidden would be noticed. At the
    // next showing 4000 seconds give 1:06:40, and 100 left falls into the 600 step.
    Limit(100, 4000);
    Send("", FR::ZRM_KTVPOKERLIB_TIME_LIMIT_UPDATED);
    EXPECT_FALSE(Visible("timeLImitCounterFRContainer")) << "hidden: the update does nothing";
    EXPECT_EQ("02:05", Text("timeLImitCounterFRText"));
    ASSERT_TRUE(pItem->Show(true));
    EXPECT_EQ("1:06:40", Text("timeLImitCounterFRText")) << "the next showing writes the current values";
    EXPECT_EQ(kC1, Color("timeLImitCounterFRText"));
}

TEST_F(JurisdictionItemFRTest, WithoutTheTimeLimitTableTheElementsShowWithTheItemAndTheTextStaysUnwritten)
{
    // Has to be cleared before Build, which already shows the item. A table that is absent differs
    // from a null limit: here the elements are shown, there they are hidden.
    m_db->m_bWithTimeLimit = false;
    Build("FR", {}, kSteps);
    EXPECT_TRUE(Visible("timeLImitCounterFRContainer"));
    EXPECT_TRUE(Visible("FRJurisdictionInterdictionContainer"));
    EXPECT_EQ("", Text("timeLImitCounterFRText"));
}

TEST_F(JurisdictionItemFRTest, ClicksOnTheCounterAndTheInterdictionAskForTheirPopupsOnlyWhileShown)
{
    Limit(1000, 10);
    Build("FR", {}, kSteps);
    // Drops whatever the building posted, so that the lists below hold the results of the clicks
    // alone.
    m_upHarness->Pump();
    m_upHarness->ClearPosted();
    EXPECT_EQ(0, Send("timeLImitCounterFRContainer", libzarn::ZRM_LCLICK_END)) << "the click is consumed";
    EXPECT_EQ(std::vector<int64_t>{0}, Posted(FR::ZRM_KTVPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_SHOW));
    EXPECT_EQ(-1, Send("timeLImitCounterFRContainer", libzarn::ZRM_LCLICK)) << "only the release";
    // The top bar is visible along with the counter but is no click target, so its click is passed
    // on.
    EXPECT_EQ(-1, Send("FRJurisdictionExtendedTopBarContainer", libzarn::ZRM_LCLICK_END));
    EXPECT_EQ(0, Send("FRJurisdictionInterdictionContainer", libzarn::ZRM_LCLICK_END));
    EXPECT_EQ(std::vector<int64_t>{0}, Posted(FR::ZRM_KTVPOKERLIB_INTERDICTION_FR_INFO_POPUP_SHOW));
    // Nothing was cleared since the first click, so a single entry proves that the interdiction
    // click did not ask for the time limit popup as well.
    EXPECT_EQ(std::vector<int64_t>{0}, Posted(FR::ZRM_KTVPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_SHOW)) << "once";
    ASSERT_TRUE(Item<FR>()->Show(false));
    m_upHarness->ClearPosted();
    EXPECT_EQ(-1, Send("timeLImitCounterFRContainer", libzarn::ZRM_LCLICK_END)) << "hidden: passed on";
    EXPECT_TRUE(Posted(FR::ZRM_KTVPOKERLIB_TIME_LIMIT_FR_INFO_POPUP_SHOW).empty());
}

TEST_F(JurisdictionItemFRTest, TheStepsAreReadFromTheFirstStageWithACounterOnly)
{
    Limit(300, 10);
    // The list names the ids left out of the layout. Without the counter's container the item
    // exists but has read no steps.
    Build("FR", {"timeLImitCounterFRContainer"}, "");
    ASSERT_NE(Item<FR>(), nullptr);
    EXPECT_TRUE(Item<FR>()->GetTimeLimitColors().empty());
    // The second stage is the first one with a counter, so moving there reads kSteps, and 300 left
    // gives kC1.
    libzarn::IStage* pFirst = BuildOther(kSteps);
    m_upContainer->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    m_upContainer->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, pFirst);
    EXPECT_EQ(kC1, Object("timeLImitCounterFRText", m_upOther.get())->GetColor().m_uARGB);
    auto upThird = std::make_unique<ktvpokertest::CViewHarnessModule>();
    // This one step, 4278190335, would hold 300 as well and give another colour. Seeing kC1 on the
    // third stage shows that the steps of the second are kept.
    upThird->Build(ktvpokertest::JurisdictionLayout({}, "[[100000, 4278190335]]"));
    m_upContainer->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    m_upContainer->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, upThird->Stage());
    EXPECT_EQ(kC1, upThird->Find("timeLImitCounterFRText")->GetColor().m_uARGB) << "the later stage's tag is not read";
    // The third stage is a local and dies at the end of this body, before the fixture's members.
    // The container is released first, while the stage it now works on still exists.
    m_upContainer.reset();
}

TEST_F(JurisdictionItemFRTest, TheComplianceBarShowsAndHidesItsPlaceholderWithIt)
{
    Build("");
    // Both objects are hidden by hand first, so that being visible later can come only from the
    // bar.
    Object("complianceBarFr")->SetVisible(false);
    Object("complianceBarFrContainerFake")->SetVisible(false);
    CKtvComplianceBarFr bar;
    // Without a link object there is nothing to work on, and creation is refused.
    EXPECT_FALSE(bar.Create(nullptr, nullptr));
    ASSERT_TRUE(bar.Create(m_upHarness->Find("complianceBarFr"), nullptr));
    EXPECT_FALSE(Visible("complianceBarFr")) << "nothing shown at creation";
    // Show reports whether the state changed, so repeating the current state gives false.
    EXPECT_FALSE(bar.Show(false)) << "already hidden";
    ASSERT_TRUE(bar.Show(true));
    EXPECT_TRUE(bar.GetVisible());
    EXPECT_TRUE(Visible("complianceBarFr"));
    EXPECT_TRUE(Visible("complianceBarFrContainerFake"));
    EXPECT_TRUE(Object("complianceBarFr")->HasEventListener(CJurisdictionTestDatabase::LINK_EVENT));
    ASSERT_TRUE(bar.Show(false));
    EXPECT_FALSE(Visible("complianceBarFr"));
    EXPECT_FALSE(Visible("complianceBarFrContainerFake"));
}

TEST_F(JurisdictionItemFRTest, AComplianceBarWithoutItsLinkObjectShowsOnlyThePlaceholder)
{
    Build("");
    Object("complianceBarFrContainerFake")->SetVisible(false);
    CKtvComplianceBarFr bar;
    // This shared pointer keeps the object alive after it leaves the stage, which the last check
    // needs.
    const std::shared_ptr<libzarn::IDisplayObject> spLink = m_upHarness->Find("complianceBarFr");
    ASSERT_TRUE(bar.Create(spLink, nullptr));
    // The stage stays locked while its object tree is changed.
    m_upHarness->Stage()->Lock();
    spLink->RemoveFromParent(true);
    m_upHarness->Stage()->Unlock();
    // The showing still succeeds without the link object, as the placeholder is handled
    // separately.
    ASSERT_TRUE(bar.Show(true));
    EXPECT_TRUE(Visible("complianceBarFrContainerFake"));
    EXPECT_FALSE(spLink->HasEventListener(CJurisdictionTestDatabase::LINK_EVENT)) << "nothing attached";
}

} // namespace
