// The built display-object types reach the framework's creator under their layout names and build their classes.

#include <gtest/gtest.h>

#include <memory>

#include "client/factory/CTalvekDisplayObjectFactories.h"
#include "client/factory/CTalvekLibraryFactory.h"
#include "framework/app/CBoss.h"
#include "pokerlib/displayobject/CDigitalDigitCell.h"
#include "pokerlib/displayobject/CRepeatedObjectLayout.h"
#include "pokerlib/displayobject/CSpineAnimation.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace {

class TalvekDisplayObjectFactoriesTest : public ktvpokertest::CFrameworkSuite {
protected:
    void TearDown() override { CTalvekLibraryFactory::ResetForTesting(); }
};

TEST_F(TalvekDisplayObjectFactoriesTest, BuiltTypesAreCreatedByTheirNames)
{
    CTalvekDisplayObjectFactories::RegisterBuiltDisplayObjects();
    CTalvekLibraryFactory::RegisterDisplayObjects();
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    ASSERT_NE(pCreator, nullptr);
    CKtvVariant definition;
    definition.AddToMap("type", "digitaldigit");
    EXPECT_TRUE(std::dynamic_pointer_cast<ktvpokerlib::CDigitalDigitCell>(
        pCreator->CreateDisplayObjectFromDef(definition)));
    definition.AddToMap("type", "repeatedobjectlayout");
    EXPECT_TRUE(std::dynamic_pointer_cast<ktvpokerlib::CRepeatedObjectLayout>(
        pCreator->CreateDisplayObjectFromDef(definition)));
    definition.AddToMap("type", "spineanimation");
    EXPECT_TRUE(std::dynamic_pointer_cast<ktvpokerlib::CSpineAnimation>(
        pCreator->CreateDisplayObjectFromDef(definition)));
}

} // namespace
