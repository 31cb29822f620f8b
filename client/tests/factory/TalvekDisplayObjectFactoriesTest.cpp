// The library's built display-object types and GPU programs as the application hands them to the framework.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "client/factory/CTalvekDisplayObjectFactories.h"
#include "client/factory/CTalvekLibraryFactory.h"
#include "framework/app/CBoss.h"
#include "framework/render/CGPUProgramDefinitionsRegistrator.h"
#include "pokerlib/displayobject/bars/CCircleFreeShapeGradientProgressBar.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/displayobject/bars/CKtvPokerPlayerTurnTimer.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/displayobject/cards/CKtvPokerPlayingCard3D.h"
#include "pokerlib/displayobject/layout/CRepeatedObjectLayout.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/displayobject/controls/CCheckBox2Frame.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/displayobject/sliders/CStepsBetSlider2.h"
#include "pokerlib/displayobject/controls/CToggle.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackRenderer.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace {

// Creates display objects by layout type name through the framework's creator and checks by cast
// that the expected class or interface comes back. Each test first supplies the factories through
// CTalvekDisplayObjectFactories, then has CTalvekLibraryFactory hand them to the creator it takes
// from CBoss; only a type with a factory is handed over, so the order matters. The first test also
// runs the GPU program registrations twice and counts the resulting definitions. Factories and
// program registrations are static state shared by the tests, which is why the fixture resets them
// at tear-down.
class TalvekDisplayObjectFactoriesTest : public ktvpokertest::CFrameworkSuite {
protected:
    void TearDown() override { CTalvekLibraryFactory::ResetForTesting(); }
};

TEST_F(TalvekDisplayObjectFactoriesTest, TheTableObjectsAndTheirProgramsAreRegistered)
{
    // This has to come before RegisterDisplayObjects, which passes on only the types that already
    // have a factory; in the reverse order the creations below would find nothing under their
    // names.
    CTalvekDisplayObjectFactories::RegisterBuiltDisplayObjects();
    CTalvekLibraryFactory::RegisterDisplayObjects();
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    // A fatal assertion, because the creator is dereferenced from here on and a null pointer would
    // end the whole test process instead of this test.
    ASSERT_NE(pCreator, nullptr);
    CKtvVariant definition;
    definition.Reset(CKtvVariant::Type::MAP, true);
    definition.AddToMap("type", CKtvVariant(TKtvString<char>("playerturntimer")));
    // The cast gives null both when the creator returns nothing and when it returns an object of
    // another class, so one check covers a missing registration and a wrong factory.
    EXPECT_NE(std::dynamic_pointer_cast<CKtvPokerPlayerTurnTimer>(
                  pCreator->CreateDisplayObjectFromDefWithChildren(definition)),
              nullptr);
    // The same map is reused for each type: adding "type" again replaces the earlier value, so
    // this request asks for "circleprogressbar" and no longer for "playerturntimer".
    definition.AddToMap("type", CKtvVariant(TKtvString<char>("circleprogressbar")));
    EXPECT_NE(std::dynamic_pointer_cast<ktvpokerlib::CCircleProgressBar>(
                  pCreator->CreateDisplayObjectFromDefWithChildren(definition)),
              nullptr);
    definition.AddToMap("type", CKtvVariant(TKtvString<char>("circlefreeshapegradientprogressbar")));
    EXPECT_NE(std::dynamic_pointer_cast<ktvpokerlib::CCircleFreeShapeGradientProgressBar>(
                  pCreator->CreateDisplayObjectFromDefWithChildren(definition)),
              nullptr);
    definition.AddToMap("type", CKtvVariant(TKtvString<char>("ktvpokeravatar")));
    EXPECT_NE(std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerAvatar>(
                  pCreator->CreateDisplayObjectFromDefWithChildren(definition)),
              nullptr);
    definition.AddToMap("type", CKtvVariant(TKtvString<char>("ktvpokerplayingcard3d")));
    EXPECT_NE(std::dynamic_pointer_cast<CKtvPokerPlayingCard3D>(
                  pCreator->CreateDisplayObjectFromDefWithChildren(definition)),
              nullptr);

    // Twice, as two application objects would: each program's definitions enter the registry once.
    EXPECT_GE(CTalvekLibraryFactory::RegisterGPUPrograms(), 3);
    // The return value counts the registrations that were run, not the definitions that were new,
    // so the second call is again expected to give at least 3. That nothing was doubled is shown
    // only by the count over the built list below. The lower bound leaves room for further
    // programs beside the three named there.
    EXPECT_GE(CTalvekLibraryFactory::RegisterGPUPrograms(), 3);
    // Definitions are built for a described driver: here the Metal bit, version "1" and 16
    // samplers. A program that has no definition for this description would be absent from the
    // list and fail the count below.
    libzarn::CGPUProgramDefinition::SGPUProgramDefinitionBuildParams metal;
    metal.m_nDriverTypeBit = libzarn::CGPUProgramDefinition::SUPPORTED_DRIVER_METAL;
    metal.m_strDriverVersion = "1";
    metal.m_nMaxSamplers = 16;
    libzarn::CGPUProgramDefinitionsRegistrator::DefinitionList built;
    libzarn::CGPUProgramDefinitionsRegistrator::GetInstance()->BuildDefinitions(metal, built);
    for (const char* pszName : {ktvpokerlib::CCircleProgressBar::GPU_PROGRAM_NAME,
                                ktvpokerlib::CCircleFreeShapeGradientProgressBar::GPU_PROGRAM_NAME,
                                ktvpokerlib::CKtvPokerAvatar::GPU_PROGRAM_NAME}) {
        // Counting tells the two failures apart: 0 means the program was not registered or not
        // built for Metal, 2 means the second registration call added its definition again.
        const auto count = std::count_if(built.begin(), built.end(),
                                         [&](const auto& d) { return d->GetGPUProgramName() == pszName; });
        EXPECT_EQ(count, 1) << pszName;
    }
}

TEST_F(TalvekDisplayObjectFactoriesTest, TheChipTowerIsCreatedByItsNameWithItsDefinition)
{
    CTalvekDisplayObjectFactories::RegisterBuiltDisplayObjects();
    CTalvekLibraryFactory::RegisterDisplayObjects();
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    ASSERT_NE(pCreator, nullptr);
    CKtvVariant definition;
    definition.Reset(CKtvVariant::Type::MAP, true);
    definition.AddToMap("type", CKtvVariant(TKtvString<char>("chipstackrenderer")));
    // A value other than the type name shows that the factory passes the definition on to the
    // object: the 6 given here must come back as 6u from GetMaxChipsTowerHeight below.
    definition.AddToMap("chipsTowerHeightLimit", CKtvVariant(6));
    auto spTower = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerTableChipStackRenderer>(
        pCreator->CreateDisplayObjectFromDefWithChildren(definition));
    // Fatal, since the next line calls through the pointer.
    ASSERT_NE(spTower, nullptr);
    EXPECT_EQ(spTower->GetMaxChipsTowerHeight(), 6u);
}

TEST_F(TalvekDisplayObjectFactoriesTest, TheAnimationAndLayoutHelpersAreCreatedByTheirNames)
{
    CTalvekDisplayObjectFactories::RegisterBuiltDisplayObjects();
    CTalvekLibraryFactory::RegisterDisplayObjects();
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    ASSERT_NE(pCreator, nullptr);
    CKtvVariant definition;
    // The variant is not reset to a map first, unlike in the tests above; AddToMap on a fresh
    // variant has to make it a map for the creations below to work.
    definition.AddToMap("type", "digitaldigit");
    // The shared pointer is tested as a bool, so a null result, from an unknown name or from a
    // wrong class, fails here.
    EXPECT_TRUE(std::dynamic_pointer_cast<ktvpokerlib::CDigitalDigitCell>(
        pCreator->CreateDisplayObjectFromDef(definition)));
    definition.AddToMap("type", "repeatedobjectlayout");
    EXPECT_TRUE(std::dynamic_pointer_cast<ktvpokerlib::CRepeatedObjectLayout>(
        pCreator->CreateDisplayObjectFromDef(definition)));
    definition.AddToMap("type", "spineanimation");
    EXPECT_TRUE(std::dynamic_pointer_cast<ktvpokerlib::CSpineAnimation>(
        pCreator->CreateDisplayObjectFromDef(definition)));
}

TEST_F(TalvekDisplayObjectFactoriesTest, TheInputControlsAreRegistered)
{
    CTalvekDisplayObjectFactories::RegisterBuiltDisplayObjects();
    CTalvekLibraryFactory::RegisterDisplayObjects();
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    ASSERT_NE(pCreator, nullptr);
    // Builds a new definition on every call, so no key of one type carries over to the next. The
    // creator is captured as a plain pointer copy, which is fine because the lambda does not leave
    // the test.
    auto make = [pCreator](const char* pszType) {
        CKtvVariant definition;
        definition.Reset(CKtvVariant::Type::MAP, true);
        definition.AddToMap("type", CKtvVariant(TKtvString<char>(pszType)));
        return pCreator->CreateDisplayObjectFromDefWithChildren(definition);
    };
    // The users reach the bet-slider interfaces by a cast of the display object.
    EXPECT_NE(dynamic_cast<ktvpokerlib::IKtvBetSlider*>(make("slider").get()), nullptr);
    // The cast goes from the display object to an interface, so it succeeds only if the object's
    // class implements that interface. The temporary shared pointer keeps the object alive until
    // the end of the statement, long enough for the comparison; the raw pointer must not be
    // stored. If nothing is created, the cast of null gives null and the check fails without a
    // crash.
    EXPECT_NE(dynamic_cast<ktvpokerlib::IKtvStepsBetSlider*>(make("stepsbetslider2").get()), nullptr);
    // The steps slider must also answer as a plain bet slider, so that users who know only
    // IKtvBetSlider can drive it.
    EXPECT_NE(dynamic_cast<ktvpokerlib::IKtvBetSlider*>(make("stepsbetslider2").get()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ktvpokerlib::CCheckBox2>(make("checkbox2")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ktvpokerlib::CCheckBox2Frame>(make("checkbox2frame")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ktvpokerlib::CToggle>(make("toggle")), nullptr);
}

} // namespace
