// The paged-navigation display objects reach the framework's creator under their layout type names.

#include <gtest/gtest.h>

#include <memory>

#include "client/factory/CTalvekLibraryFactory.h"
#include "client/factory/CTalvekPagedNavigationFactories.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "pokerlib/displayobject/accordion/CGameLabSectionPagesAccordion.h"
#include "pokerlib/displayobject/navigation/CProgressPageIndicator.h"
#include "pokerlib/displayobject/navigation/CPromoViewTabControl.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace {

// Checks that the paged-navigation types can be created from layout definitions. Install supplies
// their factories to CTalvekLibraryFactory, RegisterDisplayObjects passes them to the framework's
// creator, and the creator then builds each one from a definition made by Typed. The factories are
// static, so they are reset after the test.
class TalvekPagedNavigationFactoriesTest : public ktvpokertest::CFrameworkSuite {
protected:
    void TearDown() override { CTalvekLibraryFactory::ResetForTesting(); }
};

// Makes a minimal definition of the given type. Every type receives "swipeEnabled" as false,
// though only the accordion is checked for it.
CKtvVariant Typed(const char* type)
{
    CKtvVariant definition;
    definition.Reset(CKtvVariant::Type::MAP);
    definition.AddToMap("type", CKtvVariant(type));
    definition.AddToMap("swipeEnabled", CKtvVariant(false));
    return definition;
}

TEST_F(TalvekPagedNavigationFactoriesTest, TheThreeTypesAreCreatedByName)
{
    // Must succeed before RegisterDisplayObjects runs, as types without a factory are passed over
    // there.
    ASSERT_TRUE(CTalvekPagedNavigationFactories::Install());
    CTalvekLibraryFactory::RegisterDisplayObjects();
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    ASSERT_NE(nullptr, pCreator);
    auto accordion = std::dynamic_pointer_cast<ktvpokerlib::CGameLabSectionPagesAccordion>(
        pCreator->CreateDisplayObjectFromDefWithChildren(Typed("gameLabAccordion")));
    // Fatal, because the accordion is dereferenced next.
    ASSERT_NE(nullptr, accordion);
    // Matches the false that Typed put into the definition, so the setting is seen on the created
    // object.
    EXPECT_FALSE(accordion->GetSwipeEnabled());
    // The definition says nothing about touch, so this is the state the accordion has by itself:
    // turning swiping off must not make it untouchable.
    EXPECT_TRUE(accordion->GetTouchable());
    EXPECT_NE(nullptr, std::dynamic_pointer_cast<ktvpokerlib::CPromoViewTabControl>(
                           pCreator->CreateDisplayObjectFromDefWithChildren(Typed("promoviewtabctrl"))));
    EXPECT_NE(nullptr, std::dynamic_pointer_cast<ktvpokerlib::CProgressPageIndicator>(
                           pCreator->CreateDisplayObjectFromDefWithChildren(Typed("progresspageindicator"))));
}

} // namespace
