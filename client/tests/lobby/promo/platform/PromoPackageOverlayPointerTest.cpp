// The promotion package overlay in the headless root window, driven by the window's pointer: an item clicked
// selects it and swaps the timelines for its details, clicked again brings them back, and the details button
// posts the item's view id; what the window draws is read back.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>
#include <string>

#include "client/lobby/promo/CTalvekLobbyPromoPackageOverlayView.h"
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

constexpr uint64_t DAY = 86400;
constexpr uint64_t D0 = 1798416000; // 2026-12-28 00:00 UTC

CKtvVariant Json(const std::string& strJson)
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

class PromoPackageOverlayPointerTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        CDateTimeUtil::SetFixedTime(static_cast<int64_t>(D0 + 5 * DAY + 3600));
        m_upServices = std::make_unique<CScopedPackageServices>(&m_package, &m_helper);
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ktvclienttest::promo::RegisterPackageTypes();
        ASSERT_TRUE(m_upHarness->Build(Laid(ktvclienttest::promo::HOST_TREE)));
        m_definitions = CViewHarnessModule::Definitions(Laid(ktvclienttest::promo::OverlayDefinitions(2)));
        m_package.nStart = D0;
        m_package.nEnd = D0 + 30 * DAY;
        m_package.params = Json(R"({"pkg": {"assets": {"groupName": "groupA", "textures": {"all": []}}}})");
        for (int n = 0; n < 2; ++n) {
            CFakePackageService::SItem item;
            item.nStart = D0 + static_cast<uint64_t>(n) * 20 * DAY;
            item.nEnd = item.nStart + 10 * DAY;
            item.params = Json(R"({"promotionId": "p)" + std::to_string(n) + R"(", "pkg": {"textTextFieldTitle": "Item )" +
                               std::to_string(n) + R"(", "colorDecoration": 4278190335,
                               "messageIdViewDetails": 210290, "messageParamViewDetails": {"page": )" +
                               std::to_string(n + 3) + "}}}");
            m_package.vecItems.push_back(std::move(item));
        }
        m_spView = std::make_shared<Overlay>();
        CKtvVariant creation;
        CViewHarnessModule::Definitions(ktvclienttest::promo::CREATION_PARAMS).GetParameter("v", creation);
        m_spView->SetCreationParams(creation);
        ASSERT_TRUE(m_upHarness->Bind(m_spView, "host", &m_definitions));
        ASSERT_TRUE(m_spView->Show(true));
        ASSERT_TRUE(m_upHarness->Pump());
    }
    void TearDown() override
    {
        if (m_spView)
            m_spView->Show(false);
        m_spView.reset();
        m_upHarness.reset();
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
    std::shared_ptr<Overlay> m_spView;
};

TEST_F(PromoPackageOverlayPointerTest, ClickingAnItemSwapsTheTimelinesForItsDetailsAndBack)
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

TEST_F(PromoPackageOverlayPointerTest, TheDetailsButtonPostsTheSelectedItemsViewId)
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

} // namespace
