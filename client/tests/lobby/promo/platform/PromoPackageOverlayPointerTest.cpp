// The promotion package overlay in the headless root window, driven by the window's pointer: an item clicked
// selects it and swaps the timelines for its details, clicked again brings them back, and the details button
// posts the item's view id; what the window draws is read back. Each case runs on the overlay bound alone and on
// the one the lobby's content area makes when it is asked for its child view 16, the window's messages reaching
// it through the container; there the close button returns the content area to its main-menu view.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>
#include <string>

#include "client/lobby/container/CLobbySDIContainer.h"
#include "client/lobby/promo/CTalvekLobbyPromoPackageOverlayView.h"
#include "client/tests/lobby/container/support/CFakeChildView.h"
#include "client/tests/lobby/promo/support/CPromoPackageFakes.h"
#include "client/tests/lobby/promo/support/CPromoPackageTestDefinitions.h"
#include "framework/base/TPoint.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using ktvclienttest::promo::CFakePackageService;
using ktvclienttest::promo::CFakePromotionsHelper;
using ktvclienttest::promo::CScopedPackageServices;
using ktvpokerlib::CDateTimeUtil;
using ktvpokertest::CHeadlessWindows;
using ktvpokertest::CViewHarnessModule;
using Overlay = CTalvekLobbyPromoPackageOverlayView;

namespace {

constexpr uint64_t kDaySeconds = 86400;
constexpr uint64_t kFirstDay = 1798416000; // 2026-12-28 00:00 UTC

CKtvVariant ParsedJson(const std::string& strJson)
{
    CKtvObject object = CViewHarnessModule::Definitions(R"({"v": )" + strJson + "}");
    CKtvVariant value;
    object.GetParameter("v", value);
    return value;
}

// The test tree placed by layout parameters, as the window's layout pass places the bundle's objects.
std::string Laid(const std::string& strTree)
{
    std::string str = std::regex_replace(strTree, std::regex(R"re("width": (\d+), "height": (\d+))re"),
                                         R"re("layout_gravity": "top|left", "layout_size": [$1, $2])re");
    str = std::regex_replace(str, std::regex(R"re("x": (\d+))re"), R"re("layout_marginLeft": $1)re");
    return std::regex_replace(str, std::regex(R"re("y": (\d+))re"), R"re("layout_marginTop": $1)re");
}

// The content area around the overlay: its page view, and a main-menu view (a recording fake) beside view 16.
constexpr const char* CONTAINER_TREE = R"({"type": "framelayout", "id": "sdi", "width": 800, "height": 500,
    "tag": {"configurationId": "sdiConfig"}, "children": [
        {"type": "framelayout", "id": "sdiPageView", "width": 800, "height": 500}]})";
constexpr int MAIN_MENU_VIEW = 2;

std::string ContainerDefinitions()
{
    const std::string strOverlay = ktvclienttest::promo::OverlayDefinitions(2);
    std::string strCreation = ktvclienttest::promo::CREATION_PARAMS;
    strCreation = strCreation.substr(6, strCreation.size() - 7); // the value of "v"
    return strOverlay.substr(0, strOverlay.size() - 1) + R"(, "sdiConfig": {"supportedViews": [
        {"viewType": 2, "availableInMainMenu": true},
        {"viewType": 16, "messagesToClose": [210331], "viewCreationData": )" + strCreation + "}]}}";
}

// Whether the case runs through the content area.
class PromoPackageOverlayPointerTest : public ktvpokertest::CFrameworkSuite, public ::testing::WithParamInterface<bool> {
protected:
    static bool ThroughContainer() { return GetParam(); }
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CDateTimeUtil::SetFixedTime(static_cast<int64_t>(kFirstDay + 5 * kDaySeconds + 3600));
        m_upServices = std::make_unique<CScopedPackageServices>(&m_package, &m_helper);
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ktvclienttest::promo::RegisterPackageTypes();
        ASSERT_TRUE(m_upHarness->Build(Laid(ThroughContainer() ? CONTAINER_TREE : ktvclienttest::promo::HOST_TREE)));
        m_definitions = CViewHarnessModule::Definitions(
            Laid(ThroughContainer() ? ContainerDefinitions() : ktvclienttest::promo::OverlayDefinitions(2)));
        m_package.nStart = kFirstDay;
        m_package.nEnd = kFirstDay + 30 * kDaySeconds;
        m_package.params = ParsedJson(R"({"pkg": {"assets": {"groupName": "groupA", "textures": {"all": []}}}})");
        for (int n = 0; n < 2; ++n) {
            CFakePackageService::SItem item;
            item.nStart = kFirstDay + static_cast<uint64_t>(n) * 20 * kDaySeconds;
            item.nEnd = item.nStart + 10 * kDaySeconds;
            item.params = ParsedJson(R"({"promotionId": "p)" + std::to_string(n) + R"(", "pkg": {"textTextFieldTitle": "Item )" +
                               std::to_string(n) + R"(", "colorDecoration": 4278190335,
                               "messageIdViewDetails": 210290, "messageParamViewDetails": {"page": )" +
                               std::to_string(n + 3) + "}}}");
            m_package.vecItems.push_back(std::move(item));
        }
        if (ThroughContainer()) {
            OpenThroughContainer();
        } else {
            m_spView = std::make_shared<Overlay>();
            CKtvVariant creation;
            CViewHarnessModule::Definitions(ktvclienttest::promo::CREATION_PARAMS).GetParameter("v", creation);
            m_spView->SetCreationParams(creation);
            ASSERT_TRUE(m_upHarness->Bind(m_spView, "host", &m_definitions));
            ASSERT_TRUE(m_spView->Show(true));
        }
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // The content area made hidden, then asked for view 16 as the lobby asks for it: it shows itself on that view,
    // the overlay created by the container's own factory in its page view.
    void OpenThroughContainer()
    {
        CLobbySDIContainer::RegisterChildViewFactory(MAIN_MENU_VIEW, [this] {
            return std::make_unique<ktvclienttest::CFakeChildView>(MAIN_MENU_VIEW, m_spShared);
        });
        m_spContainer = std::make_shared<CLobbySDIContainer>();
        ASSERT_TRUE(m_upHarness->Bind(m_spContainer, "sdi", &m_definitions));
        ASSERT_FALSE(m_spContainer->GetVisible());
        m_spContainer->ShowOrSelectChildViewByType(CLobbySDIContainer::SDI_CHILD_VIEW_PROMO_PACKAGE, CKtvVariant(), false);
        ASSERT_TRUE(m_spContainer->GetVisible());
        ASSERT_EQ(m_spContainer->GetCurrentChildViewType(), CLobbySDIContainer::SDI_CHILD_VIEW_PROMO_PACKAGE);
        EXPECT_EQ(m_spContainer->GetCreatedChildView(MAIN_MENU_VIEW), nullptr) << "the main-menu view not made";
        auto* pOverlay = dynamic_cast<Overlay*>(
            m_spContainer->GetCreatedChildView(CLobbySDIContainer::SDI_CHILD_VIEW_PROMO_PACKAGE));
        ASSERT_NE(pOverlay, nullptr) << "view 16 is the package overlay";
        // Held through the container, which owns it.
        m_spView = std::shared_ptr<Overlay>(m_spContainer, pOverlay);
    }
    void TearDown() override
    {
        if (m_spView)
            m_spView->Show(false);
        m_spView.reset();
        m_spContainer.reset();
        m_upHarness.reset();
        CLobbySDIContainer::ResetChildViewFactories();
        m_upServices.reset();
        CDateTimeUtil::Reset();
    }
    std::shared_ptr<libzarn::IDisplayObject> Find(const std::string& strSuffix) { return m_upHarness->Find("ov" + strSuffix); }
    // The object's rectangle in the window.
    libzarn::TRect<int> Bounds(const std::string& strSuffix)
    {
        libzarn::TRect<int> rect;
        auto spObject = Find(strSuffix);
        EXPECT_TRUE(spObject) << strSuffix;
        m_upHarness->Stage()->Lock();
        if (spObject)
            spObject->GetBounds(nullptr, rect);
        m_upHarness->Stage()->Unlock();
        return rect;
    }
    static libzarn::TPoint<int> Centre(const libzarn::TRect<int>& rect)
    {
        return libzarn::TPoint<int>((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    // A press and release at the object's centre, then the messages it gave handed out.
    void ClickAt(const std::string& strSuffix)
    {
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value()) << "the window drawn before the click";
        CHeadlessWindows::UserClick(m_upHarness->Window(), Centre(Bounds(strSuffix)));
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value()) << "the click handled on a frame";
        ASSERT_TRUE(m_upHarness->Pump());
    }
    // Blue pixels about the point: the scale's one-pixel ticks may cross a bar at any column.
    static bool Blue(const ktvpokertest::SPresentedFrame& frame, const libzarn::TPoint<int>& pt)
    {
        for (int x = pt.x - 3; x <= pt.x + 3; ++x) {
            const auto rgb = frame.Rgb(x, pt.y);
            if (rgb[0] < 60 && rgb[1] < 60 && rgb[2] > 200)
                return true;
        }
        return false;
    }
    bool BlueAt(const std::string& strSuffix)
    {
        const auto frame = ktvpokertest::PresentRootWindow();
        EXPECT_TRUE(frame.has_value());
        return frame && Blue(*frame, Centre(Bounds(strSuffix)));
    }
    // Frames drawn over at least this much of the clock and one more: the window's juggler advances the tweens by
    // the time between frames, so a tween of that length has ended, and its last values are read after a present.
    void DrawFor(int nMs)
    {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(nMs))
            ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
        ASSERT_TRUE(ktvpokertest::PresentRootWindow().has_value());
    }
    float ScaleX(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
    {
        m_upHarness->Stage()->Lock();
        const float f = spObject->GetScaleX();
        m_upHarness->Stage()->Unlock();
        return f;
    }

    CFakePackageService m_package;
    CFakePromotionsHelper m_helper;
    std::unique_ptr<CScopedPackageServices> m_upServices;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<ktvclienttest::CFakeChildView::SShared> m_spShared =
        std::make_shared<ktvclienttest::CFakeChildView::SShared>();
    std::shared_ptr<CLobbySDIContainer> m_spContainer;
    std::shared_ptr<Overlay> m_spView;
};

TEST_P(PromoPackageOverlayPointerTest, ClickingAnItemSwapsTheTimelinesForItsDetailsAndBack)
{
    EXPECT_TRUE(BlueAt("PromoItemTimeline0")) << "the first item's bar drawn in its decoration colour";
    EXPECT_TRUE(BlueAt("PromoItemTimeline1"));

    ClickAt("PromoItem0");
    EXPECT_EQ(m_spView->GetSelectedItem(), 0);
    auto spItem = Find("PromoItem0");
    DrawFor(1000);
    EXPECT_NEAR(ScaleX(spItem), 1.1f, 0.001f) << "the selected item grown to its scale";
    EXPECT_TRUE(BlueAt("ItemDetailsTimeline")) << "the details panel's bar drawn";
    const libzarn::TRect<int> details = Bounds("ItemDetailsTimeline");
    const libzarn::TPoint<int> ptOther = Centre(Bounds("PromoItemTimeline1"));
    if (ptOther.x < details.left || ptOther.x >= details.right) {
        EXPECT_FALSE(BlueAt("PromoItemTimeline1")) << "the package timelines hidden";
    }

    ClickAt("PromoItem1");
    EXPECT_EQ(m_spView->GetSelectedItem(), 1) << "another item takes the selection";
    DrawFor(1000);
    EXPECT_NEAR(ScaleX(spItem), 1.0f, 0.001f) << "the first item shrunk back";

    ClickAt("PromoItem1");
    EXPECT_EQ(m_spView->GetSelectedItem(), -1) << "clicked again, the item is deselected";
    EXPECT_TRUE(BlueAt("PromoItemTimeline0")) << "the package timelines drawn again";
    EXPECT_TRUE(BlueAt("PromoItemTimeline1"));
}

TEST_P(PromoPackageOverlayPointerTest, TheDetailsButtonPostsTheSelectedItemsViewId)
{
    for (int nItem : {0, 1}) {
        SCOPED_TRACE(nItem);
        ClickAt("PromoItem" + std::to_string(nItem));
        ASSERT_EQ(m_spView->GetSelectedItem(), nItem);
        m_upHarness->ClearPosted();
        ClickAt("ItemDetailsButtonView");
        const auto vecPosted = m_upHarness->Posted(210290);
        ASSERT_EQ(vecPosted.size(), 1u);
        EXPECT_EQ(vecPosted.front().payload.AsMap().at("page")->AsInt(), nItem + 3);
        ClickAt("PromoItem" + std::to_string(nItem));
        ASSERT_EQ(m_spView->GetSelectedItem(), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Opened, PromoPackageOverlayPointerTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ThroughTheContentArea" : "BoundAlone";
                         });

// The content area's own cases.
class PromoPackageOverlayContentAreaTest : public PromoPackageOverlayPointerTest {};

// The overlay is drawn in the container's page view, and its close button gives the content area back to its
// main-menu view, which hides the overlay.
TEST_P(PromoPackageOverlayContentAreaTest, ViewSixteenIsTheOverlayAndItsCloseButtonLeavesIt)
{
    auto spPageView = m_upHarness->Find("sdiPageView");
    auto spRoot = Find("");
    ASSERT_TRUE(spPageView && spRoot);
    m_upHarness->Stage()->Lock();
    EXPECT_EQ(spRoot->GetParent(), spPageView.get()) << "built in the page view";
    const bool bShown = spRoot->GetVisible();
    m_upHarness->Stage()->Unlock();
    EXPECT_TRUE(bShown);
    EXPECT_TRUE(BlueAt("PromoItemTimeline0")) << "the overlay drawn in the content area";

    ClickAt("ButtonClose");
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_spContainer->GetCurrentChildViewType(), MAIN_MENU_VIEW) << "back to the main-menu view";
    EXPECT_FALSE(m_spView->GetVisible());
    m_upHarness->Stage()->Lock();
    const bool bStillShown = spRoot->GetVisible();
    m_upHarness->Stage()->Unlock();
    EXPECT_FALSE(bStillShown) << "the overlay's tree hidden";
    EXPECT_FALSE(BlueAt("PromoItemTimeline0")) << "and no longer drawn";
}

INSTANTIATE_TEST_SUITE_P(Opened, PromoPackageOverlayContentAreaTest, ::testing::Values(true),
                         [](const ::testing::TestParamInfo<bool>&) { return std::string("ThroughTheContentArea"); });

} // namespace
