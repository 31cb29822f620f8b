// The sports predictor page hosted as the promotions window drives it, against a campaign item the test sets up:
// leg-prize items and their prize lines, correct predictions, the mission panel and its countdown on real digit
// cells, the header button and the predictions view it opens, the banner and the notices the page posts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/sportspredictor/support/CFakeSportsPredictorItem.h"
#include "pokerlib/tests/ui/promotions/sportspredictor/support/SportsPredictorDefinitions.h"
#include "pokerlib/ui/promotions/sportspredictor/CSportsPredictorPromoPredictionsView.h"
#include "pokerlib/ui/promotions/sportspredictor/CSportsPredictorPromoViewPage.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using ktvpokerlib::CSportsPredictorPromoViewPage;
using ktvpokertest::CFakeSportsPredictorItem;
using ktvpokertest::CViewHarnessModule;
namespace spdef = ktvpokertest::sportspredictor;

namespace {

// SetUp pins the clock to this instant, and the tests write expiries as offsets from it, so
// countdown strings can be compared exactly. It lies in mid-January 2027, so one day later is
// still 2027 in every time zone, which the expiry test at the end relies on.
constexpr int64_t PAGE_NOW = 1'800'000'000;
// Opaque green and, below, opaque red as ARGB values: the digit separator must carry the first
// while time is left and the second once the mission has expired.
constexpr uint32_t ACTIVE = 4278255360u;
constexpr uint32_t EXPIRED = 4294901760u;

std::string PageText(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    auto* pText = spObject ? static_cast<libzarn::ITextField*>(
                                 spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           : nullptr;
    return pText ? pText->GetText().c_str() : "<none>";
}

// A null object counts as hidden. EXPECT_FALSE on this therefore also passes when the object was
// never created.
bool PageShown(const std::shared_ptr<libzarn::IDisplayObject>& spObject) { return spObject && spObject->GetVisible(); }

// Each test first shapes m_item, then calls Open to build a page from it, and afterwards reads
// display objects through Set. Changes to m_item after Open reach the page through a notice, a
// timer tick or a click.
class SportsPredictorPromoViewPageTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        // The creator belongs to the CBoss singleton, so the type may already be registered.
        // Digits depends on this registration because it casts the cells to CDigitalDigitCell.
        if (!pCreator->IsObjectRegisteredByType("digitaldigit"))
            pCreator->Register("digitaldigit", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
        ktvpokerlib::CDateTimeUtil::SetFixedTime(PAGE_NOW);
        // The number closing a prize key is the second value of a leg's prize pair: {5, 1} reads
        // prize1 and shows "a ticket". The mission label likewise ends in the step number, 12.
        m_localizer.Labels({{"units.day", "day"}, {"units.days", "days"}, {"units.hour", "hour"},
                            {"units.hours", "hours"}, {"sportspredictor.prizes.prize1", "a ticket"},
                            {"sportspredictor.prizes.prize2", "chips"}, {"spp.button", "Predict"},
                            {"srv.mission.step.desc.12", "Play {0} hands at {1}"}});
        m_item.customData = CViewHarnessModule::DefinitionValue(
            R"({"pageConfigurationDefId": "sppConfig", "cpViewBannerTextures": {"football": [{"id": "b1"}]}})");
        // The legXMission string is left out on purpose, so MissionTexts can check the fallback
        // wording before supplying its own.
        m_item.mapStrings = {{"sportspredictor.text.correctXColon", "Correct {0}:"},
                             {"sportspredictor.text.legXColon", "Leg {0}:"},
                             {"sportspredictor.text.correctPredictions", "Correct predictions"},
                             {"sportspredictor.text.prizesTitleLeg1", "Leg one"}};
        // Three legs is the default. Tests that depend on another number resize or reassign the
        // vector before Open.
        m_item.vecLegs.resize(3);
        m_upHarness = std::make_unique<CViewHarnessModule>();
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, which
        // copes with a harness or page that is null.
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(spdef::Host()));
        m_definitions = CViewHarnessModule::Definitions(spdef::Definitions());
    }
    void TearDown() override
    {
        // The page goes first because it was created on an object found in the harness.
        m_upPage.reset();
        m_upHarness.reset();
        // The fixed time is static and would outlast this fixture, so PAGE_NOW must not be left in
        // place for later tests.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }

    // May be called repeatedly, as the table tests do: the assignment destroys the previous page
    // before Create runs on the new one. A failed ASSERT here leaves only Open, not the calling
    // test, which then goes on with a page that isn't ready.
    void Open()
    {
        m_upPage = std::make_unique<CSportsPredictorPromoViewPage>();
        ASSERT_TRUE(m_upPage->Create(&m_item, m_upHarness->Find("sppPages"), &m_definitions));
        m_upPage->SetPromotionProviderItem(&m_item);
        ASSERT_TRUE(m_upPage->Show(true));
    }
    // Dereferences without a check, so Open must have succeeded. Call it again after an
    // orientation change rather than keeping the reference, since the current set is looked up on
    // each call.
    const CSportsPredictorPromoViewPage::__SDisplayObjectsSet__& Set() const { return *m_upPage->GetCurrentSet(); }
    int Notice(int nId) { return m_upPage->OnMessage(nullptr, nId, CKtvVariant()); }
    // Joins the cells in order, with '_' for a cell whose digit is the null character, so an unset
    // cell differs from a "0". Three hours and five minutes read "0305".
    std::string Digits() const
    {
        std::string str;
        for (const auto& spCell : Set().vecDigitCells) {
            const char c = dynamic_cast<ktvpokerlib::CDigitalDigitCell*>(spCell.get())->GetDigit();
            str += c ? c : '_';
        }
        return str;
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    // The page receives plain pointers to m_item and m_definitions. Both are declared before
    // m_upPage, so they outlive it even without the reset in TearDown.
    CFakeSportsPredictorItem m_item;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::unique_ptr<CSportsPredictorPromoViewPage> m_upPage;
};

TEST_F(SportsPredictorPromoViewPageTest, CountdownTexts)
{
    struct SCase {
        const char* pszName;
        // Seconds from PAGE_NOW to the expiry; a negative value lies in the past.
        int64_t llLeft;
        // A non-empty value selects the digit checks. When it is empty the row expects words, and
        // uColour is not looked at.
        std::string strDigits;
        std::string strText;
        uint32_t uColour;
    };
    // Under a day the digits show hours and minutes with seconds dropped: 11130 s gives "0305",
    // and a single second gives "0000" but still in the active colour. From the day rows on, words
    // show days and hours, separated by two blanks: 90050 s is "1 day  1 hour", and zero hours
    // takes the singular. Zero seconds left already counts as expired, and older expiries stay at
    // "0000".
    const SCase aCases[] = {
        {"3 h 05", 3 * 3600 + 5 * 60 + 30, "0305", "", ACTIVE},
        {"59:59", 59 * 60 + 59, "0059", "", ACTIVE},
        {"one second", 1, "0000", "", ACTIVE},
        {"1 day 1 hour", 86400 + 3600 + 50, "", "1 day  1 hour", 0},
        {"2 days", 2 * 86400, "", "2 days  0 hour", 0},
        {"3 days 5 hours", 3 * 86400 + 5 * 3600, "", "3 days  5 hours", 0},
        {"expired", 0, "0000", "", EXPIRED},
        {"long expired", -86400 * 9, "0000", "", EXPIRED},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_item.mission.missionId = 4;
        m_item.mission.expires = static_cast<uint64_t>(PAGE_NOW + c.llLeft);
        Open();
        ASSERT_EQ(Set().vecDigitCells.size(), 4u);
        EXPECT_TRUE(PageShown(Set().spMission));
        // Checked for every row, so the timer must run for expired missions and for the word form
        // too.
        EXPECT_EQ(Set().spMission->GetTimerSetValue(), CSportsPredictorPromoViewPage::MISSION_TIMER_MS);
        if (!c.strDigits.empty()) {
            EXPECT_EQ(Digits(), c.strDigits);
            EXPECT_TRUE(PageShown(Set().spTimeLeftDigits));
            EXPECT_FALSE(PageShown(Set().spMissionTimeLeftTimer));
            // Fatal, because the next line indexes the vector.
            ASSERT_EQ(Set().vecSeparators.size(), 1u);
            EXPECT_EQ(Set().vecSeparators[0]->GetColor().m_uARGB, c.uColour);
        } else {
            EXPECT_EQ(PageText(Set().spMissionTimeLeftTimer), c.strText);
            EXPECT_TRUE(PageShown(Set().spMissionTimeLeftTimer));
            EXPECT_FALSE(PageShown(Set().spTimeLeftDigits));
        }
    }
}

TEST_F(SportsPredictorPromoViewPageTest, CountdownWordsWithoutLocalizer)
{
    // Starts as true so that the false expected below proves the call wrote it. With no localizer
    // the unit words must come from built-in English text: 93600 s is one day and two hours.
    bool bDigits = true;
    EXPECT_EQ(std::string(CSportsPredictorPromoViewPage::MissionTimeLeftText(86400 + 7200, nullptr, bDigits).c_str()),
              "1 day  2 hours");
    EXPECT_FALSE(bDigits);
}

TEST_F(SportsPredictorPromoViewPageTest, TimerTickRedrawsAndHidingStopsIt)
{
    m_item.mission.missionId = 4;
    m_item.mission.expires = static_cast<uint64_t>(PAGE_NOW + 120);
    Open();
    EXPECT_EQ(Digits(), "0002");
    // Moves the clock to 60 s past the expiry. The digits are redrawn by the timer message, which
    // the test sends by hand with the mission panel as sender instead of waiting a minute.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(PAGE_NOW + 180);
    m_upPage->OnMessage(Set().spMission.get(), CSportsPredictorPromoViewPage::ZRM_TIMER, CKtvVariant());
    EXPECT_EQ(Digits(), "0000");
    // After the expiry the countdown keeps its minute timer while shown.
    EXPECT_EQ(Set().spMission->GetTimerSetValue(), CSportsPredictorPromoViewPage::MISSION_TIMER_MS);
    ASSERT_TRUE(m_upPage->Show(false));
    EXPECT_EQ(Set().spMission->GetTimerSetValue(), 0);
}

TEST_F(SportsPredictorPromoViewPageTest, NoMissionHidesThePanelWithoutTimer)
{
    // The mission in m_item is left at its defaults, which the page must treat as no mission.
    Open();
    EXPECT_FALSE(PageShown(Set().spMission));
    EXPECT_EQ(Set().spMission->GetTimerSetValue(), 0);
}

TEST_F(SportsPredictorPromoViewPageTest, MissionTexts)
{
    struct SCase {
        const char* pszName;
        size_t nLegs;
        const char* pszLegTemplate;
        int32_t nMax;
        bool bLegShown;
        std::string strLeg;
        std::string strProgress;
    };
    // legIndex counts from zero, so 1 reads as leg 2. A blank is added after the campaign text
    // only if it lacks one. A maximum of 0 leaves the progress empty, while 2 of 1 is shown as it
    // is, without clamping. With a single leg the leg label is hidden, although the progress still
    // appears.
    const SCase aCases[] = {
        {"fallback", 3, nullptr, 5, true, "LEG 2 MISSION: ", "2/5"},
        {"campaign text gets a blank", 3, "Leg {0} mission:", 0, true, "Leg 2 mission: ", ""},
        {"campaign text with its blank", 2, "Leg {0} mission: ", 1, true, "Leg 2 mission: ", "2/1"},
        {"one leg", 1, "Leg {0} mission:", 5, false, "", "2/5"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_item.vecLegs.resize(c.nLegs);
        // m_item lives through all rows, so a template from an earlier row would otherwise leak
        // into one that expects the fallback.
        m_item.mapStrings.erase("sportspredictor.text.legXMission");
        if (c.pszLegTemplate)
            m_item.mapStrings["sportspredictor.text.legXMission"] = c.pszLegTemplate;
        m_item.mission.missionId = 4;
        m_item.mission.legIndex = 1;
        m_item.mission.current = 2;
        m_item.mission.max = c.nMax;
        // Selects the label "srv.mission.step.desc.12" from SetUp; the two stepParams fill {0} and
        // {1} in order.
        m_item.mission.step = 12;
        m_item.mission.completed = true;
        m_item.mission.stepParams = {std::make_shared<CKtvVariant>("20"), std::make_shared<CKtvVariant>("cash tables")};
        m_item.mission.expires = static_cast<uint64_t>(PAGE_NOW + 600);
        Open();
        EXPECT_EQ(PageShown(Set().spMissionLegNo), c.bLegShown);
        if (c.bLegShown) {
            EXPECT_EQ(PageText(Set().spMissionLegNo), c.strLeg);
        }
        EXPECT_EQ(PageText(Set().spMissionProgress), c.strProgress);
        EXPECT_EQ(PageText(Set().spMissionAction), "Play 20 hands at cash tables");
        EXPECT_TRUE(PageShown(Set().spMissionCompleted));
    }
}

TEST_F(SportsPredictorPromoViewPageTest, LegPrizeItemsGrowAndHideBeyondTheLegs)
{
    Open();
    ASSERT_EQ(Set().vecLegPrizes.size(), 3u);
    EXPECT_EQ(PageText(Set().vecLegPrizes[0].spTitle), "Leg one");
    for (const auto& record : Set().vecLegPrizes)
        EXPECT_TRUE(PageShown(record.spRoot));
    // Dropping a leg must hide its item, not remove it: the record and the child object both
    // remain, so the counts stay at 3. The page learns of the new size from the notice.
    m_item.vecLegs.resize(2);
    Notice(ktvpokerlib::ISportsPredictorPromotionProviderItem::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED);
    ASSERT_EQ(Set().vecLegPrizes.size(), 3u);
    EXPECT_TRUE(PageShown(Set().vecLegPrizes[1].spRoot));
    EXPECT_FALSE(PageShown(Set().vecLegPrizes[2].spRoot));
    EXPECT_EQ(Set().spLegsPrizes->GetChildrenCount(), 3);
}

TEST_F(SportsPredictorPromoViewPageTest, ExpandingShowsThePrizeLinesAndCollapsingEmptiesThem)
{
    // Each pair is the number of correct predictions and the prize number, and each gives one line
    // in the order stored.
    m_item.vecLegs[0].prizes = {{5, 1}, {4, 2}};
    Open();
    // This reference is used across both clicks, which is valid only while vecLegPrizes isn't
    // resized.
    const auto& record = Set().vecLegPrizes[0];
    EXPECT_EQ(m_upPage->OnMessage(record.spRoot.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()),
              libzarn::IWindowMessageCallback::MESSAGE_CONSUMED);
    EXPECT_EQ(PageText(record.spPrizes), "Correct 5: a ticket\nCorrect 4: chips");
    EXPECT_TRUE(PageShown(record.spPrizes));
    auto* pExpand = static_cast<libzarn::IImage*>(record.spExpand->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
    EXPECT_TRUE(pExpand->GetFlipTextureV());
    // Reading the prizes must release the item as often as it locks it; a missing unlock would
    // show up as a difference here.
    EXPECT_EQ(m_item.nLocks, m_item.nUnlocks);
    // The same click toggles: the second one empties the text and turns the arrow texture back.
    m_upPage->OnMessage(record.spRoot.get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
    EXPECT_EQ(PageText(record.spPrizes), "");
    EXPECT_FALSE(pExpand->GetFlipTextureV());
}

TEST_F(SportsPredictorPromoViewPageTest, ExpandedItemSurvivesAnOrientationChange)
{
    m_item.vecLegs[1].prizes = {{3, 1}};
    Open();
    m_upPage->OnMessage(Set().vecLegPrizes[1].spRoot.get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
    // The step before the change must empty the expanded lines, and the step after it must select
    // the same leg again and refill them. Both calls are needed, in this order.
    m_upPage->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_EQ(PageText(Set().vecLegPrizes[1].spPrizes), "");
    libzarn::IStage* pStage = m_upHarness->Stage();
    m_upPage->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, pStage);
    EXPECT_TRUE(Set().vecLegPrizes[1].spRoot->GetSelectedState());
    EXPECT_EQ(PageText(Set().vecLegPrizes[1].spPrizes), "Correct 3: a ticket");
    EXPECT_TRUE(PageShown(Set().spRoot));
}

TEST_F(SportsPredictorPromoViewPageTest, CorrectPredictionsStopAtTheFirstUnknownLeg)
{
    struct SCase {
        const char* pszName;
        std::vector<std::pair<int32_t, int32_t>> vecCorrect;
        bool bShown;
        std::string strText;
    };
    // A negative first number means the leg's result is unknown. The list ends there, so the third
    // leg's 3/5 in the first row is dropped although known, while 0/5 is a known result and is
    // listed. An unknown first leg hides the whole field. The title gets a line break only when
    // there is more than one leg.
    const SCase aCases[] = {
        {"unknown leg ends the list", {{2, 5}, {-1, 5}, {3, 5}}, true, "Correct predictions\nLEG 1: 2/5"},
        {"every leg", {{2, 5}, {0, 5}}, true, "Correct predictions\nLEG 1: 2/5\nLEG 2: 0/5"},
        {"one leg: no line break after the title", {{3, 4}}, true, "Correct predictionsLEG 1: 3/4"},
        {"nothing known", {{-1, 5}, {2, 5}}, false, ""},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // assign replaces the legs of the previous row, and the row's length sets the leg count,
        // which decides on the line break.
        m_item.vecLegs.assign(c.vecCorrect.size(), {});
        for (size_t n = 0; n < c.vecCorrect.size(); ++n)
            m_item.vecLegs[n].correct = c.vecCorrect[n];
        Open();
        EXPECT_EQ(PageShown(Set().spCorrectPredictions), c.bShown);
        if (c.bShown) {
            EXPECT_EQ(PageText(Set().spCorrectPredictions), c.strText);
        }
        EXPECT_EQ(m_item.nLocks, m_item.nUnlocks);
    }
}

TEST_F(SportsPredictorPromoViewPageTest, HeaderButtonTwiceMakesOneView)
{
    m_item.vecLegs[0].events.resize(1);
    Open();
    // The literal pins the message id's value, so renumbering the constant makes this fail.
    EXPECT_EQ(m_upPage->GetCustomButtonMessageId(), 110354);
    EXPECT_EQ(std::string(m_upPage->GetCustomButtonLabelText().c_str()), "Predict");
    auto spButton = m_upHarness->Find("spHost");
    EXPECT_EQ(m_upPage->OnMessage(spButton.get(), CSportsPredictorPromoViewPage::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_CUSTOM_BUTTON,
                                  CKtvVariant()),
              libzarn::IWindowMessageCallback::MESSAGE_CONSUMED);
    const auto spView = m_upPage->GetPredictionsView();
    ASSERT_TRUE(spView);
    EXPECT_TRUE(spView->GetVisible());
    // Hiding the view first shows that the second press makes the existing view visible again; the
    // comparison below shows that it is the same object.
    spView->Show(false);
    m_upPage->OnMessage(spButton.get(), CSportsPredictorPromoViewPage::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_CUSTOM_BUTTON,
                        CKtvVariant());
    EXPECT_EQ(m_upPage->GetPredictionsView(), spView);
    EXPECT_TRUE(spView->GetVisible());
    // Hiding the page hides the view.
    ASSERT_TRUE(m_upPage->Show(false));
    EXPECT_FALSE(spView->GetVisible());
}

TEST_F(SportsPredictorPromoViewPageTest, HeaderButtonWithoutCategoryLayoutOpensNothing)
{
    // The press finds no predictions layout for this category, so the view pointer must stay null
    // instead of holding an empty view.
    m_item.strCategory = "tennis";
    Open();
    m_upPage->OnMessage(nullptr, CSportsPredictorPromoViewPage::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_CUSTOM_BUTTON, CKtvVariant());
    EXPECT_FALSE(m_upPage->GetPredictionsView());
}

TEST_F(SportsPredictorPromoViewPageTest, ButtonPropertiesOnlyWhileALegIsOpen)
{
    Open();
    const CKtvVariant& props = m_upPage->GetCustomButtonProperties();
    ASSERT_EQ(props.GetType(), CKtvVariant::Type::MAP);
    EXPECT_NE(props.AsMap().find("alpha"), props.AsMap().end());
    // With no leg open for predictions the properties change from a map to NONE once the notice
    // arrives.
    m_item.bPossible = false;
    Notice(ktvpokerlib::ISportsPredictorPromotionProviderItem::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_PROMO_UPDATED);
    EXPECT_EQ(m_upPage->GetCustomButtonProperties().GetType(), CKtvVariant::Type::NONE);
    ASSERT_TRUE(m_upHarness->Pump());
    // The count covers the whole test, so Open and the notice together must post exactly one
    // button message.
    EXPECT_EQ(m_upHarness->Posted(ktvpokerlib::IPromotionPagesView::ZRM_KTVPOKERLIB_SPORTS_PREDICTOR_BUTTON).size(), 1u);
}

TEST_F(SportsPredictorPromoViewPageTest, BannerByCategory)
{
    struct SCase {
        const char* pszName;
        const char* pszCustom;
        const char* pszCategory;
        bool bFound;
    };
    // A plain vector is used whatever the category. A map is searched by the lower-case category,
    // so "FootBall" finds "football"; a category without an entry, or a value that is neither
    // vector nor map, gives no banner.
    const SCase aCases[] = {
        {"vector", R"({"pageConfigurationDefId": "sppConfig", "cpViewBannerTextures": [{"id": "a"}, {"id": "b"}]})",
         "football", true},
        {"map by lower-case category", R"({"pageConfigurationDefId": "sppConfig", "cpViewBannerTextures": {"football": [{"id": "b1"}]}})",
         "FootBall", true},
        {"map without the category", R"({"pageConfigurationDefId": "sppConfig", "cpViewBannerTextures": {"tennis": []}})",
         "football", false},
        {"text", R"({"pageConfigurationDefId": "sppConfig", "cpViewBannerTextures": "b"})", "football", false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_item.customData = CViewHarnessModule::DefinitionValue(c.pszCustom);
        m_item.strCategory = c.pszCategory;
        Open();
        CKtvVariant banner;
        EXPECT_EQ(m_upPage->GetPageBannerDefinition(banner), c.bFound);
        if (c.bFound) {
            EXPECT_EQ(banner.GetType(), CKtvVariant::Type::VECTOR);
        }
    }
}

TEST_F(SportsPredictorPromoViewPageTest, CreateNeedsItsConfiguration)
{
    // A local page is used instead of Open because Create itself is under test. The two failed
    // calls must leave the page usable, as the third succeeds; the fourth repeats the same
    // arguments and must fail, since a page can be created only once.
    CSportsPredictorPromoViewPage page;
    m_item.customData = CViewHarnessModule::DefinitionValue(R"({"pageConfigurationDefId": "missing"})");
    EXPECT_FALSE(page.Create(&m_item, m_upHarness->Find("sppPages"), &m_definitions));
    EXPECT_FALSE(page.Create(nullptr, m_upHarness->Find("sppPages"), &m_definitions));
    m_item.customData = CViewHarnessModule::DefinitionValue(R"({"pageConfigurationDefId": "sppConfig"})");
    EXPECT_TRUE(page.Create(&m_item, m_upHarness->Find("sppPages"), &m_definitions));
    EXPECT_FALSE(page.Create(&m_item, m_upHarness->Find("sppPages"), &m_definitions));
}

TEST_F(SportsPredictorPromoViewPageTest, ShowingAsksForTheCampaignAndFillsTheExpiry)
{
    m_item.ullExpires = static_cast<uint64_t>(PAGE_NOW + 86400);
    Open();
    // Create, setting the item and showing the page must together ask for the campaign exactly
    // once.
    EXPECT_EQ(m_item.nCampaignRequests, 1);
    // Only the year and its dash are compared, which leaves the rest of the date format open.
    EXPECT_NE(PageText(Set().spExpiredValue).find("2027-"), std::string::npos);
}

} // namespace
