// The predictions view drawn on the headless root window: a leg with a stored prediction still open to the leg's
// end, a decided event the player won, a decided event the player lost and a cancelled one, against its reference
// frame within 2 per channel. The marks are plain colour blocks so that the frame shows which marks are on.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/sportspredictor/support/CFakeSportsPredictorItem.h"
#include "pokerlib/tests/ui/promotions/sportspredictor/support/SportsPredictorDefinitions.h"
#include "pokerlib/tests/ui/support/CViewStageFrame.h"
#include "pokerlib/ui/promotions/sportspredictor/CSportsPredictorPromoPredictionsView.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace {

namespace spdef = ktvpokertest::sportspredictor;
using Prediction = ktvpokerlib::ISportsPredictorPromotionProviderItem::SPredictionData;
constexpr int kFrameTolerance = 2;
constexpr int64_t FRAME_NOW = 1'800'000'000;

std::string Block(int nLeft, int nTop, int nWidth, int nHeight, const char* pszColour, const std::string& strId = "",
                  const std::string& strChildren = "", const char* pszType = "quad")
{
    std::string str = std::string(R"({"type": ")") + pszType + R"(", "layout_size": [)" + std::to_string(nWidth) + ", " +
                      std::to_string(nHeight) + R"(], "width": )" + std::to_string(nWidth) + R"(, "height": )" +
                      std::to_string(nHeight) + R"(, "layout_gravity": "left|top", "layout_marginLeft": )" +
                      std::to_string(nLeft) + R"(, "layout_marginTop": )" + std::to_string(nTop);
    if (pszColour)
        str += R"(, "color": )" + std::string(pszColour);
    if (!strId.empty())
        str += R"(, "id": ")" + strId + R"(")";
    if (!strChildren.empty())
        str += R"(, "children": [)" + strChildren + "]";
    return str + "}";
}

// One option: ready (green), confirmed (blue), selection (white), win (gold) and loss (red) marks nested.
std::string Option(int nLeft)
{
    return Block(nLeft, 10, 60, 40, nullptr,
                 "", Block(0, 0, 60, 40, "[40, 160, 60]") + ", " + Block(5, 5, 50, 30, "[40, 80, 200]") + ", " +
                         Block(10, 10, 40, 20, "[240, 240, 240]") + ", " + Block(15, 25, 30, 10, "[230, 190, 30]") +
                         ", " + Block(15, 25, 30, 10, "[200, 40, 40]"),
                 "framelayout");
}

// An event slot in the children order the patterns name: highlight, two team images, two team texts, the options,
// the event time and the cancelled container.
std::string EventItem()
{
    const std::string strOptions = Option(70) + ", " + Option(140) + ", " + Option(210);
    return Block(0, 0, 300, 60, nullptr, "",
                 Block(0, 0, 300, 60, "[90, 70, 20]") + ", " + Block(4, 10, 1, 1, nullptr, "", "", "image") + ", " +
                     Block(20, 10, 1, 1, nullptr, "", "", "image") + ", " + Block(0, 0, 0, 0, nullptr, "", "", "text") +
                     ", " + Block(0, 0, 0, 0, nullptr, "", "", "text") + ", " +
                     Block(0, 0, 300, 60, nullptr, "", strOptions, "framelayout") + ", " +
                     Block(0, 0, 0, 0, nullptr, "", "", "text") + ", " +
                     Block(280, 0, 20, 60, "[120, 120, 120]", "", Block(0, 0, 0, 0, nullptr, "", "", "text")),
                 "framelayout");
}

std::string FrameDefinitions()
{
    const std::string V = spdef::VIEW_ID;
    spdef::SViewLayout layout;
    layout.nSlots = 1;
    layout.nLegs = 1;
    const std::string strRoot =
        Block(0, 0, 320, 240, nullptr, V,
              Block(0, 0, 320, 240, "[20, 30, 40]") + ", " +
                  Block(10, 0, 300, 240, nullptr, V + "ContainerEventItems", "", "linearlayout").replace(0, 1, R"({"orientation": "vertical", )") +
                  ", " + Block(10, 250, 10, 10, "[255, 0, 255]", V + "ContainerConfirmation"),
              "framelayout");
    return R"({"spvConfig": )" + spdef::ViewConfiguration(layout) + R"(, "defSpvLandscape": )" + strRoot +
           R"(, "defSpvEventLandscape": )" + EventItem() + "}";
}

Prediction FrameEvent(uint64_t ullId, int32_t nResult, int32_t nSelection, bool bConfirmed, uint64_t ullTime)
{
    Prediction event;
    event.id = ullId;
    event.result = nResult;
    event.selection = nSelection;
    event.confirmed = bConfirmed;
    event.eventTime = ullTime;
    event.teams = {1, 2};
    return event;
}

class SportsPredictorPromoPredictionsViewFramesTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(FRAME_NOW);
    }
    void TearDown() override
    {
        m_spView.reset();
        m_upHarness.reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    ktvpokertest::CFakeSportsPredictorItem m_item;
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<ktvpokerlib::CSportsPredictorPromoPredictionsView> m_spView;
};

TEST_F(SportsPredictorPromoPredictionsViewFramesTest, LegWithStoredPredictionAndDecidedEventsMatchesItsFrame)
{
    m_item.vecLegs.resize(1);
    m_item.vecLegs[0].events = {
        FrameEvent(1, -1, 2, true, FRAME_NOW + 3600), // stored on option 2, not started: blue and white on option 2
        FrameEvent(2, 0, 0, true, FRAME_NOW - 3600),  // won on option 0: gold
        FrameEvent(3, 2, 0, true, FRAME_NOW - 3600),  // lost on option 0: red
        FrameEvent(4, 3, 1, true, FRAME_NOW - 3600),  // cancelled: grey block, no confirmed marks
    };
    m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
    ASSERT_TRUE(m_upHarness->IsUp());
    ASSERT_TRUE(m_upHarness->Build(spdef::Host()));
    m_definitions = ktvpokertest::CViewHarnessModule::Definitions(FrameDefinitions());
    m_spView = std::make_shared<ktvpokerlib::CSportsPredictorPromoPredictionsView>(&m_item);
    ASSERT_TRUE(m_upHarness->Bind(m_spView, spdef::VIEW_ID, &m_definitions));
    ASSERT_TRUE(m_spView->Show(true));
    ASSERT_EQ(m_spView->GetCurrentSet()->vecEventItems.size(), 4u);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(ktvpokertest::CViewStageFrame::Check("predictions-leg", "sportspredictor", kFrameTolerance), "");
}

} // namespace
