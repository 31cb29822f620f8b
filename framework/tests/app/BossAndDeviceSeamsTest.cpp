// Test seams of the boss and the device: a sounds manager and a display-object creator handed to the boss, and a
// device type other than the desktop for the touch paths and the portrait orientation for the portrait paths.
#include <gtest/gtest.h>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/tests/support/CFakeSoundsManager.h"

namespace {

TEST(BossAndDeviceSeamsTest, AHandedInSoundsManagerIsUsedAndNeverDeleted)
{
    libzarn::CBoss* boss = libzarn::CBoss::GetInstance();
    ASSERT_NE(boss, nullptr);
    ASSERT_FALSE(boss->IsInitialized());
    ktvtest::CFakeSoundsManager sounds;
    sounds.FailFor("missing");
    boss->SetSoundsManager(&sounds);
    ASSERT_EQ(boss->GetSoundsManager(), &sounds);
    EXPECT_EQ(boss->GetSoundsManager()->Playsound("click", false, 0, nullptr, 0.5f, nullptr), 1);
    EXPECT_EQ(boss->GetSoundsManager()->Playsound("missing", true, 1, nullptr, 1.0f, nullptr), -1);
    const auto plays = sounds.Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].assetId, "click");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_TRUE(plays[1].loop);
    boss->SetSoundsManager(nullptr);
    EXPECT_EQ(boss->GetSoundsManager(), nullptr);
}

TEST(BossAndDeviceSeamsTest, AHandedInCreatorBuildsDefinitions)
{
    libzarn::CBoss* boss = libzarn::CBoss::GetInstance();
    ASSERT_NE(boss, nullptr);
    ASSERT_FALSE(boss->IsInitialized());
    boss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    ASSERT_NE(boss->GetDisplayObjectsCreator(), nullptr);
    for (const char* type : {"quad", "quadmulticolor", "framelayout", "linearlayout"})
        EXPECT_TRUE(boss->GetDisplayObjectsCreator()->IsObjectRegisteredByType(type)) << type;
    boss->SetDisplayObjectsCreator(nullptr);
    EXPECT_EQ(boss->GetDisplayObjectsCreator(), nullptr);
}

TEST(BossAndDeviceSeamsTest, TheDeviceTypeAndOrientationCanBeForcedForTests)
{
    libzarn::CDevice* device = libzarn::CDevice::GetInstance();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetDeviceType(), libzarn::IDevice::DEVICE_TYPE_DESKTOP);
    libzarn::CDevice::SetDeviceTypeForTesting(2);
    EXPECT_EQ(device->GetDeviceType(), 2);
    libzarn::CDevice::SetDeviceTypeForTesting(0);
    EXPECT_EQ(device->GetDeviceType(), libzarn::IDevice::DEVICE_TYPE_DESKTOP);
    // The orientation answers the same way: landscape unless a test asks for another.
    EXPECT_EQ(device->GetDeviceOrientation(), libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    libzarn::CDevice::SetDeviceOrientationForTesting(1);
    EXPECT_EQ(static_cast<int>(device->GetDeviceOrientation()), 1);
    libzarn::CDevice::SetDeviceOrientationForTesting(0);
    EXPECT_EQ(device->GetDeviceOrientation(), libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

} // namespace
