// The level 7 records list off the desktop: both row definitions are needed, and each orientation builds its rows
// from its own definition with its own text paths; a turn switches the rows made afterwards.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel7ListDataProvider.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabAchievementsSuite.h"
#include "framework/app/CDevice.h"

namespace gamelabachievementslevel7portraitrowstest {
namespace {

using Provider = CGameLabAchievementsLevel7ListDataProvider;
using ktvpokertest::CViewHarnessModule;

// With this device type set, Initialize() demands both row definitions; with the type left alone,
// the landscape one is enough.
constexpr int TOUCH_DEVICE = 2;
// Used both for the device override and to compare with GetOrientation(), so the two numbers must
// stay equal to the framework's own orientation values.
constexpr int PORTRAIT = 1;
constexpr int LANDSCAPE = 2;
// Landscape: value 0, label 1, date 2 side by side. Portrait: the label in a heading box 0, value 1, date 2.
constexpr const char* LANDSCAPE_ROW = R"("rowLandscape": {"type": "framelayout", "width": 300, "height": 30,
    "children": [{"type": "text", "text": ""}, {"type": "text", "text": ""}, {"type": "text", "text": ""}]})";
// Both definitions have three direct children, so a child count cannot tell the rows apart. The
// path of the label can: "0/0" here, "1" in the landscape row.
constexpr const char* PORTRAIT_ROW = R"("rowPortrait": {"type": "framelayout", "width": 100, "height": 90,
    "children": [{"type": "framelayout", "width": 100, "height": 30, "children": [{"type": "text", "text": ""}]},
                 {"type": "text", "text": ""}, {"type": "text", "text": ""}]})";

class GameLabAchievementsLevel7PortraitRowsTest : public ktvclienttest::gamelab::CGameLabAchievementsSuite {
protected:
    // The device overrides are static and outlive a test. Left in place, they would make the next
    // test in the same process start as a turned touch device.
    void TearDown() override
    {
        libzarn::CDevice::SetDeviceTypeForTesting(0);
        libzarn::CDevice::SetDeviceOrientationForTesting(0);
        CGameLabAchievementsSuite::TearDown();
    }
    // Joins the fragments into one JSON object. The comma comes with the portrait fragment, so the
    // text stays valid when that one is left out.
    static CKtvObject Rows(bool bPortrait)
    {
        return CViewHarnessModule::Definitions(std::string("{") + LANDSCAPE_ROW +
                                               (bPortrait ? std::string(", ") + PORTRAIT_ROW : std::string()) + "}");
    }
    // The label key the row shows at the path.
    static std::string LabelAt(const std::shared_ptr<libzarn::IDisplayObject>& spRow, const char* pszPath)
    {
        // A null row, a path that leads nowhere and a child that is no text field all end as
        // "(none)". An existing field without a key gives "" instead, and the landscape check of
        // the value field relies on that difference.
        auto spText = spRow ? libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), pszPath) : nullptr;
        auto* pText = spText ? dynamic_cast<libzarn::ITextField*>(spText.get()) : nullptr;
        return pText ? std::string(pText->GetTextLangId().c_str()) : "(none)";
    }
};

TEST_F(GameLabAchievementsLevel7PortraitRowsTest, OffTheDesktopThePortraitRowIsNeeded)
{
    CKtvObject landscapeOnly = Rows(false);
    CKtvObject both = Rows(true);
    // This provider has to be initialized before the device type is overridden below, or it would
    // no longer count as a desktop one.
    Provider desktop(nullptr);
    EXPECT_TRUE(desktop.Initialize(&landscapeOnly, "row")) << "the desktop keeps to landscape";
    libzarn::CDevice::SetDeviceTypeForTesting(TOUCH_DEVICE);
    Provider withoutPortrait(nullptr);
    EXPECT_FALSE(withoutPortrait.Initialize(&landscapeOnly, "row"));
    Provider withBoth(nullptr);
    EXPECT_TRUE(withBoth.Initialize(&both, "row"));
}

TEST_F(GameLabAchievementsLevel7PortraitRowsTest, EachOrientationBuildsItsOwnRows)
{
    libzarn::CDevice::SetDeviceTypeForTesting(TOUCH_DEVICE);
    // Set before the provider exists, so that it starts in portrait. Later turns are reported
    // through NotifyOrientationChanged() alone; the override stays as it is.
    libzarn::CDevice::SetDeviceOrientationForTesting(PORTRAIT);
    Provider provider(nullptr);
    CKtvObject rows = Rows(true);
    ASSERT_TRUE(provider.Initialize(&rows, "row"));
    EXPECT_EQ(provider.GetOrientation(), PORTRAIT);
    // Element 0 holds the portrait paths and element 1 the landscape ones. Swapped, the portrait
    // label would be sought at "1", where that row has its value.
    const std::array<CKtvVariant, 2> patterns = {
        CViewHarnessModule::DefinitionValue(
            R"({"textMostPlayedValue": "1", "textMostPlayedString": "0/0", "textMostPlayedDate": "2"})"),
        CViewHarnessModule::DefinitionValue(
            R"({"textMostPlayedValue": "0", "textMostPlayedString": "1", "textMostPlayedDate": "2"})")};
    provider.ReadAdditionalSetupData(
        CViewHarnessModule::DefinitionValue(R"({"gameTypesOrderData": [[0, 0, "rec.a"], [1, 0, "rec.b"]]})"), patterns);
    ASSERT_EQ(provider.GetCount(), 2);

    // Record 1 is ["rec.b"] in third place, the label key. No old row is offered for reuse, so
    // this one is built from the portrait definition.
    const auto spPortrait = provider.GetDisplayObject(1, nullptr);
    ASSERT_NE(spPortrait, nullptr);
    EXPECT_EQ(spPortrait->GetChildrenCount(), 3);
    EXPECT_EQ(LabelAt(spPortrait, "0/0"), "rec.b") << "the portrait row's label in its heading box";

    EXPECT_TRUE(provider.NotifyOrientationChanged(LANDSCAPE));
    EXPECT_FALSE(provider.NotifyOrientationChanged(LANDSCAPE)) << "no turn";
    // Again without an old row: a portrait row has no label field at "1", the landscape path.
    const auto spLandscape = provider.GetDisplayObject(1, nullptr);
    ASSERT_NE(spLandscape, nullptr);
    EXPECT_EQ(LabelAt(spLandscape, "1"), "rec.b") << "the landscape row's label beside its value";
    EXPECT_EQ(LabelAt(spLandscape, "0"), "") << "the value field carries no label";

    EXPECT_TRUE(provider.NotifyOrientationChanged(PORTRAIT));
    EXPECT_EQ(LabelAt(provider.GetDisplayObject(0, nullptr), "0/0"), "rec.a") << "turned back";
}

} // namespace
} // namespace gamelabachievementslevel7portraitrowstest
