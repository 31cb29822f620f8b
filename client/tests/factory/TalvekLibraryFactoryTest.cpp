// The library's factory functions on the application's side: display-object types, GPU programs, the module
// limit.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "client/factory/CTalvekLibraryFactory.h"
#include "framework/app/CBoss.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace {

// Checks the static tables of CTalvekLibraryFactory directly: the type names, the factories set
// for them and the GPU program registrations. Factories and registrations are added first and then
// carried out by the Register calls, whose return values say how many took effect. Since this
// state is shared by the whole process, it is reset both before and after each test.
class TalvekLibraryFactoryTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The application's start registers its own programs and types in this process too: each test starts without.
    void SetUp() override
    {
        // The override replaces the suite's own SetUp, so that one must be called explicitly, and
        // it runs before the reset.
        ktvpokertest::CFrameworkSuite::SetUp();
        CTalvekLibraryFactory::ResetForTesting();
    }
    void TearDown() override { CTalvekLibraryFactory::ResetForTesting(); }
};

TEST_F(TalvekLibraryFactoryTest, TheTypeTableHasTheLibrarysNamesInOrder)
{
    const auto& names = CTalvekLibraryFactory::GetDisplayObjectTypeNames();
    // Fatal, because front() and back() are undefined on an empty vector.
    ASSERT_EQ(21u, names.size());
    EXPECT_STREQ("slider", names.front());
    EXPECT_STREQ("gameLabAccordion", names.back());
    EXPECT_TRUE(CTalvekLibraryFactory::InitializeFactory());
    EXPECT_EQ(21, CTalvekLibraryFactory::GetMaximumOpenedGameModulesCount());
}

TEST_F(TalvekLibraryFactoryTest, OnlyTypesWithAFactoryAreRegistered)
{
    // The table holds "gameLabAccordion"; a name differing only in the case of its first letter is
    // refused, so names must match exactly.
    EXPECT_FALSE(CTalvekLibraryFactory::SetDisplayObjectFactory("GameLabAccordion", [](const CKtvVariant&) {
        return std::shared_ptr<libzarn::IDisplayObject>();
    }));
    // A factory that returns null is enough here, as the test only registers the type and never
    // creates an object.
    ASSERT_TRUE(CTalvekLibraryFactory::SetDisplayObjectFactory("toggle", [](const CKtvVariant&) {
        return std::shared_ptr<libzarn::IDisplayObject>();
    }));
    // One of the 21 names has a factory, so the result is 1 and "slider" stays unknown to the
    // creator.
    EXPECT_EQ(1, CTalvekLibraryFactory::RegisterDisplayObjects());
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    ASSERT_NE(nullptr, pCreator);
    EXPECT_TRUE(pCreator->IsObjectRegisteredByType("toggle"));
    EXPECT_FALSE(pCreator->IsObjectRegisteredByType("slider"));
    // The creator keeps the first factory: a second registration adds nothing.
    EXPECT_EQ(0, CTalvekLibraryFactory::RegisterDisplayObjects());
}

TEST_F(TalvekLibraryFactoryTest, GPUProgramsRegisterInTheirOrder)
{
    std::vector<int> calls;
    CTalvekLibraryFactory::AddGPUProgramRegistration([&] { calls.push_back(1); });
    // An empty function is ignored: three are added, but only 2 are counted and the order stays 1,
    // 2.
    CTalvekLibraryFactory::AddGPUProgramRegistration(nullptr);
    CTalvekLibraryFactory::AddGPUProgramRegistration([&] { calls.push_back(2); });
    EXPECT_EQ(2, CTalvekLibraryFactory::RegisterGPUPrograms());
    EXPECT_EQ((std::vector<int>{1, 2}), calls);
}

} // namespace
