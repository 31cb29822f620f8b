// The prize drop's animation and win popup on a stage: the Spine by orientation with its configuration from the
// theme or the definitions, a finished celebration letting the next one play, the tier's icon (the theme's
// texture, else the definitions' colour) and the described prize, the popup's notices, its rotation and its
// language change.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/table/promotions/CKtvPrizeDropPromoTableAnimation.h"
#include "pokerlib/table/promotions/CKtvPrizeDropPromoTableWinPopup.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"
#include "pokerlib/tests/support/CFakeThemeService.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "shared/variant/CKtvObject.h"

namespace {

using namespace ktvpokerlib;
using Animation = CKtvPrizeDropPromoTableAnimation;
using Popup = CKtvPrizeDropPromoTableWinPopup;
using Spine = CSpineAnimation;

// Drives the two prize drop controllers on a real stage, with definitions built here and a theme
// service that a test can fill or switch off. SetUp writes the layouts, tier colours and Spine
// settings, and MakeAnimation or MakePopup then creates a controller in the container, so the
// tests prepare the theme before that call. After it they call the controller, send it messages by
// hand and read the result from objects looked up by id on the stage. SpineFiles returns bare JSON
// members without braces, because its callers splice them into an enclosing object.
std::string SpineFiles()
{
    const std::string strDir = std::string(KTV_POKERLIB_REFERENCE_DIR) + "/../../../assets/spine/itm/";
    return R"("atlas": ")" + strDir + R"(itm.atlas", "dataFile": ")" + strDir + R"(itm.json")";
}

class PrizeDropPromoTableViewsTest : public ktvpokertest::CDisplayObjectStageFixture {
protected:
    void SetUp() override
    {
        // The base goes first: the container below is added to the stage it provides.
        CDisplayObjectStageFixture::SetUp();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        // The type is registered only when the creator does not know it yet, so a creator that
        // already has it is left alone.
        if (!pCreator->IsObjectRegisteredByType("spineanimation"))
            pCreator->Register("spineanimation", &Spine::CreateWithInit);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // m_bTheme is read at each query, not when the lambda is installed, so a test can
            // switch the theme off after SetUp. Any other service is refused as well.
            if (!m_bTheme || std::strcmp(pszIID, IKtvAppGlobalThemeService::IID) != 0)
                return false;
            *ppService = static_cast<IKtvAppGlobalThemeService*>(&m_theme);
            return true;
        });
        m_localizer.Labels({{Popup::DESCRIPTION_KEY, "You won {0}!"}});
        auto spContainer = libzarn::CFrameLayout::Create();
        spContainer->SetID("dropContainer");
        m_spStage->AddChild(spContainer, false);
        // The colours are decimal ARGB values: 4278190335 is 0xFF0000FF and 4278255360 is
        // 0xFF00FF00. They form a list, so tier 0 takes the first and tier 1 the second.
        m_definitions.SetParameter("prizeDropPromoConfiguration", Json(("{\"tierIconColors\": [4278190335, 4278255360],"
            "\"defaultAnimations\": {\"landscape\": \"rain\", \"portrait\": \"burst\"},"
            "\"spineAnimationObjectProps\": {" + SpineFiles() + "}}").c_str()));
        // The id is the prefix given in MakeAnimation plus the orientation. Only landscape layouts
        // are defined in this fixture, so its tests stay in landscape.
        m_definitions.SetParameter("defDropAnimationLandscape", Json(R"({"type": "group", "id": "drop", "children": [
            {"type": "spineanimation", "id": "dropTheme"}]})"));
        m_definitions.SetParameter("defDropPopupLandscape", Json(("{\"type\": \"group\", \"id\": \"win\", \"children\": ["
            "{\"type\": \"spineanimation\", \"id\": \"winAnimationAppear\", \"defaultAnimation\": \"burst\", " + SpineFiles() + "},"
            "{\"type\": \"image\", \"id\": \"winTierIcon\"}, {\"type\": \"text\", \"id\": \"winPrizeDescriptionText\"}]}").c_str()));
    }
    void TearDown() override
    {
        // The controllers are released before the base takes down the stage they were created on.
        m_spAnimation.reset();
        m_spPopup.reset();
        CKtvPokerLibApplicationFactory::Reset();
        CDisplayObjectStageFixture::TearDown();
    }
    void MakeAnimation()
    {
        m_spAnimation = std::make_shared<Animation>();
        // The prefix is set before Create, which needs it to find the layout: "defDropAnimation"
        // and "Landscape" give the definition stored in SetUp.
        m_spAnimation->SetDefinitionIdPrefix("defDropAnimation");
        // A failed ASSERT leaves this helper only and the calling test runs on, which is why the
        // tests check the objects they fetch for null.
        ASSERT_TRUE(m_spAnimation->Create(m_spStage->GetDisplayObjectPtr("dropContainer"), &m_definitions));
    }
    void MakePopup()
    {
        m_spPopup = std::make_shared<Popup>();
        m_spPopup->SetDefinitionIdPrefix("defDropPopup");
        ASSERT_TRUE(m_spPopup->Create(m_spStage->GetDisplayObjectPtr("dropContainer"), &m_definitions));
    }
    // Looked up afresh at each call; null when no such object is on the stage or when it is not a
    // Spine.
    Spine* Theme() { return dynamic_cast<Spine*>(m_spStage->GetDisplayObject("dropTheme")); }

    ktvpokertest::CFakeThemeService m_theme;
    bool m_bTheme = true;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    // Create receives a raw pointer to this, so it stands before the controllers: members are
    // destroyed in reverse order and the definitions outlast both.
    CKtvObject m_definitions;
    std::shared_ptr<Animation> m_spAnimation;
    std::shared_ptr<Popup> m_spPopup;
};

TEST_F(PrizeDropPromoTableViewsTest, TheAnimationPlaysOnceAtATimeAndAFinishedOneLetsTheNextDropPlay)
{
    MakeAnimation();
    EXPECT_FALSE(m_spAnimation->Show(true)) << "only a start shows it";
    ASSERT_TRUE(m_spAnimation->StartAnimation(3));
    ASSERT_NE(Theme(), nullptr);
    EXPECT_TRUE(Theme()->IsPlaying());
    EXPECT_EQ(Theme()->GetCurrentAnimationId(), "rain") << "the landscape animation";
    EXPECT_TRUE(m_spStage->GetDisplayObject("drop")->GetVisible());
    EXPECT_FALSE(m_spAnimation->StartAnimation(3)) << "refused while it plays";

    // The Spine's end: the celebration is over and the next drop plays it again.
    Theme()->Play(false);
    // The test plays the part of the Spine here: it has been stopped by hand above, and the
    // message that reports the end is delivered directly with the Spine as its sender.
    EXPECT_EQ(m_spAnimation->OnMessage(Theme(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant()), 0);
    EXPECT_FALSE(m_spAnimation->GetVisible());
    EXPECT_FALSE(Theme()->GetVisible());
    // Had the end not been taken in, this start would be refused like the second one above.
    EXPECT_TRUE(m_spAnimation->StartAnimation(1));
    EXPECT_TRUE(Theme()->IsPlaying());
    // Hiding in the middle of a run must also stop the Spine, not just make the group invisible.
    EXPECT_TRUE(m_spAnimation->Show(false));
    EXPECT_FALSE(Theme()->IsPlaying());
    EXPECT_FALSE(m_spStage->GetDisplayObject("drop")->GetVisible());
}

TEST_F(PrizeDropPromoTableViewsTest, TheThemeGivesTheAnimationsConfigurationAndTheDefinitionsWhatItLacks)
{
    struct SCase {
        const char* pszName;
        const char* pszTheme; // the theme's "prizeDropTableAnimation", or null for no theme service
        const char* pszLandscape;
        bool bPropsFromTheme;
    };
    // The two settings fall back separately. In the second case the theme names "bubble" but has
    // no Spine properties, so the animation names come from the theme and the properties from the
    // definitions.
    const SCase aCases[] = {
        {"no theme", nullptr, "rain", false},
        {"the theme names the animations only", R"({"prizeDropDefaultAnimations": {"landscape": "bubble"}})", "bubble",
         false},
        {"the theme gives both", R"({"prizeDropDefaultAnimations": {"landscape": "burst"},
                                     "prizeDropSpineAnimationObjectProps": {"speed": 2}})", "burst", true},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_bTheme = c.pszTheme != nullptr;
        // Emptied for each case, so that an entry left by the case before cannot answer for this
        // one.
        m_theme.m_properties.Reset(CKtvVariant::Type::MAP);
        if (c.pszTheme)
            m_theme.m_properties.AddToMap("prizeDropTableAnimation", Json(c.pszTheme));
        MakeAnimation();
        const CKtvVariant* pAnimations = m_spAnimation->GetDefaultAnimations();
        ASSERT_NE(pAnimations, nullptr);
        EXPECT_EQ(pAnimations->GetFromMap("landscape")->AsString(), c.pszLandscape);
        const CKtvVariant* pProps = m_spAnimation->GetSpineObjectProps();
        ASSERT_NE(pProps, nullptr);
        // "speed" stands only in the theme's properties and "atlas" only in the definitions', so
        // the two checks together show that one source is taken whole and the two are not merged.
        EXPECT_EQ(pProps->KeyExists("speed"), c.bPropsFromTheme);
        EXPECT_EQ(pProps->KeyExists("atlas"), !c.bPropsFromTheme);
    }
}

TEST_F(PrizeDropPromoTableViewsTest, TheTierPicksItsIconColourCountingFromZeroAndATierOutsideTheListChangesNothing)
{
    m_bTheme = false;
    struct SCase {
        int32_t nTier;
        uint32_t uColor;
    };
    // A marker colour that is in neither list entry; finding it afterwards proves that nothing was
    // written.
    const uint32_t uUntouched = 0xFF123456;
    // The list has two colours, so tier 2 is the first one past its end. INT32_MIN tests the lower
    // bound at the far end of the range.
    const SCase aCases[] = {{0, 4278190335u}, {1, 4278255360u}, {2, uUntouched}, {-1, uUntouched}, {INT32_MIN, uUntouched}};
    MakePopup();
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.nTier);
        m_spPopup->SetPrizeAndTier("$5", c.nTier);
        // The popup is shown first so that the icon is on the stage; the marker then overwrites
        // whatever showing it has set, and SetupUIElements is run again by itself.
        ASSERT_TRUE(m_spPopup->Show(true));
        auto* pIcon = dynamic_cast<libzarn::CImage*>(m_spStage->GetDisplayObject("winTierIcon"));
        ASSERT_NE(pIcon, nullptr);
        pIcon->SetColor(libzarn::SColor(uUntouched));
        m_spPopup->SetupUIElements();
        EXPECT_EQ(pIcon->GetColor().m_uARGB, c.uColor);
        // Hidden again because showing a popup that is already shown returns false, which would
        // fail the next round's ASSERT.
        ASSERT_TRUE(m_spPopup->Show(false));
    }
}

TEST_F(PrizeDropPromoTableViewsTest, TheThemesTierTexturesGoBeforeTheColoursAndATierOutsideTheirListChangesNothing)
{
    m_theme.m_properties.Reset(CKtvVariant::Type::MAP);
    // The number 7 in the middle is an entry that is not a texture name, while the list still has
    // three places, so "goldIcon" belongs to tier 2 and not to tier 1.
    m_theme.m_properties.AddToMap("prizeDropCPViewTierIconTextureIds", Json(R"(["bronzeIcon", 7, "goldIcon"])"));
    struct SCase {
        int32_t nTier;
        const char* pszTexture;
    };
    const uint32_t uUntouched = 0xFF123456;
    // A tier whose entry is no name (1) or lies outside the list keeps the icon as it was, colour included.
    const SCase aCases[] = {{0, "bronzeIcon"}, {2, "goldIcon"}, {1, "untouched"}, {3, "untouched"}, {-1, "untouched"}};
    MakePopup();
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.nTier);
        m_spPopup->SetPrizeAndTier("$5", c.nTier);
        ASSERT_TRUE(m_spPopup->Show(true));
        auto* pIcon = dynamic_cast<libzarn::CImage*>(m_spStage->GetDisplayObject("winTierIcon"));
        ASSERT_NE(pIcon, nullptr);
        // Texture and colour both get a marker. Tier 1 is the telling case: the definitions hold
        // 0xFF00FF00 for it, yet the icon must keep 0xFF123456, since a theme list with a useless
        // entry still rules out the colours.
        pIcon->SetTexture(std::string("untouched"));
        pIcon->SetColor(libzarn::SColor(uUntouched));
        m_spPopup->SetupUIElements();
        std::string strTexture;
        pIcon->GetTextureName(strTexture);
        EXPECT_EQ(strTexture, c.pszTexture);
        EXPECT_EQ(pIcon->GetColor().m_uARGB, uUntouched) << "the definitions' colours are not used beside the theme's";
        ASSERT_TRUE(m_spPopup->Show(false));
    }
}

TEST_F(PrizeDropPromoTableViewsTest, ThePopupDescribesThePrizeAnnouncesEachChangeAndStandsStillWhenRotated)
{
    MakePopup();
    // The prize carries a printf mark, a placeholder and a dollar sign. Only the {0} of the label
    // may be replaced; a second pass over the result would damage the text.
    m_spPopup->SetPrizeAndTier("%s {1} $5", 0);
    EXPECT_FALSE(m_spPopup->Show(false)) << "nothing changes";
    ASSERT_TRUE(m_spPopup->Show(true));
    EXPECT_FALSE(m_spPopup->Show(true));
    auto* pText = dynamic_cast<libzarn::CTextField*>(m_spStage->GetDisplayObject("winPrizeDescriptionText"));
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(pText->GetText(), "You won %s {1} $5!") << "the prize is text, never a pattern";
    auto* pAppear = dynamic_cast<Spine*>(m_spStage->GetDisplayObject("winAnimationAppear"));
    ASSERT_NE(pAppear, nullptr);
    EXPECT_TRUE(pAppear->IsPlaying());

    m_localizer.Labels({{Popup::DESCRIPTION_KEY, "Gewonnen: {0}"}});
    // The text is built again from the stored prize while the popup stays shown, with no new call
    // to SetPrizeAndTier.
    EXPECT_EQ(m_spPopup->OnMessage(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, CKtvVariant()), -1);
    EXPECT_EQ(pText->GetText(), "Gewonnen: %s {1} $5");

    m_spPopup->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_FALSE(pAppear->IsPlaying());
    m_spPopup->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_spStage.get());
    EXPECT_FALSE(pAppear->IsPlaying()) << "not played again";
    // Frames count from zero, so the last is the count less one: the appearance is shown as
    // finished instead of starting over.
    EXPECT_EQ(pAppear->GetCurrentFrame(), pAppear->GetFrameCount() - 1);
    EXPECT_TRUE(m_spStage->GetDisplayObject("win")->GetVisible());

    ASSERT_TRUE(m_spPopup->Show(false));
    ASSERT_TRUE(m_spPopup->Show(true));
    // Two shows and one hide took effect. The refused calls, the language change and the rotation
    // must add no notice, or the counts below would be higher.
    const auto vecShown = m_window.Payloads(Popup::ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_TABLE_WIN_POPUP_SHOWN);
    const auto vecHidden = m_window.Payloads(Popup::ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_TABLE_WIN_POPUP_HIDDEN);
    EXPECT_EQ(vecShown.size(), 2u);
    EXPECT_EQ(vecHidden.size(), 1u);
    for (const CKtvVariant& payload : vecShown)
        EXPECT_EQ(payload.GetType(), CKtvVariant::Type::NONE) << "an empty payload";
}

} // namespace
