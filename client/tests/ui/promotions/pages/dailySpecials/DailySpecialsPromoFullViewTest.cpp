// The daily-specials week view on a harness stage over the real daily-specials table: the days' banners, lines,
// labels and today's header colours, the day to open on, the selection with its scale, z-order and glow, the
// selected day's texts and read-more link, and the shown and hidden notices.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/tests/ui/promotions/pages/dailySpecials/support/CDailySpecialsPagesFixture.h"
#include "client/ui/promotions/pages/dailySpecials/CDailySpecialsPromoFullView.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"

namespace ktvpokertest {
namespace {

// Exercises the week view by calling it directly: the fixture builds a popup with seven days and
// fills the calendar, a test creates the view on it, opens it with a payload and passes clicks to
// its message handler. Results are read from the display objects by id and from the view's
// selected index. Definitions, calendar and provider item have to be in place before the view is
// created and shown. Since no frame runs between two clicks, tweens move on only when the view
// itself finishes them.
constexpr const char* POPUP = "dailySpecialsFullViewPopup";
// Colours are compared as the packed ARGB number. Normal and today's values differ for both the
// header and its text, so a day that gets the wrong pair fails.
constexpr uint32_t HEADER_NORMAL = 4286611584u;
constexpr uint32_t HEADER_TODAY = 4294944000u;
constexpr uint32_t HEADER_TEXT_NORMAL = 4294967295u;
constexpr uint32_t HEADER_TEXT_TODAY = 4278190080u;

class DailySpecialsPromoFullViewTest : public CDailySpecialsPagesSuite {
protected:
    void SetUp() override
    {
        CDailySpecialsPagesSuite::SetUp();
        ASSERT_TRUE(m_upHarness->Build(WeekViewTree()));
        // Only event 3 has a non-monetary banner text, which leaves event 2 to show the fallback.
        // The {2} in the description is where the event's time range goes.
        m_upLocalizer->Labels({{"dailySpecialsFullView.text.descriptionEvent3", "From {2}"},
                               {"dailySpecialsFullView.bannerText.eventNonMonetary3", "Free play"}});
        // Monday to Sunday: events 1 to 3, a day without an event, a day left out, event 6, and event 7.
        Calendar(R"([{"id":1},{"id":2},{"id":3,"start":1773172800,"end":1773190800},{"id":0},{"id":-1},{"id":6},{"id":7}])");
    }
    void TearDown() override
    {
        // The view is released before the base fixture takes down what it was created on.
        m_spView.reset();
        CDailySpecialsPagesSuite::TearDown();
    }
    // strExtra is spliced into the view's configuration and therefore starts with a comma when it
    // is not empty. The result is that of Create(), so a test can also expect a refusal.
    bool Make(const std::string& strExtra = "")
    {
        m_definitions = CViewHarnessModule::Definitions(DailySpecialsDefinitions("", strExtra));
        m_spView = std::make_shared<CDailySpecialsPromoFullView>();
        return m_spView->Create(Find(POPUP), &m_definitions);
    }
    // The payload goes in before Show(), which reads it. Returns false when the view is open
    // already.
    bool Open(const char* pszPayload = "{}")
    {
        m_spView->SetShowParams(Json(pszPayload));
        return m_spView->Show(true);
    }
    // Days count from 0, Monday first: Item(2, "Banner") is
    // "dailySpecialsFullViewPopupEventItem2Banner", Wednesday's banner.
    static std::string Item(int n, const char* pszPart = "") { return std::string(POPUP) + "EventItem" + std::to_string(n) + pszPart; }
    // Plays the end of a left click without going through the stage. 0 means the view handled it,
    // -1 that it did not.
    int Click(const std::string& strId) { return m_spView->OnMessage(Find(strId).get(), libzarn::ZRM_LCLICK_END, CKtvVariant()); }
    std::string Texture(const std::string& strId) const
    {
        // Stays empty when the object is not an image, just as for an image without a texture.
        std::string str;
        if (auto* pImage = dynamic_cast<libzarn::CImage*>(Find(strId).get()))
            pImage->GetTextureName(str);
        return str;
    }
    // The id must exist in the built tree, since the found object is used without a check; the
    // same holds for FontColour().
    uint32_t Colour(const std::string& strId) const { return Find(strId)->GetColor().m_uARGB; }
    uint32_t FontColour(const std::string& strId) const
    {
        // The cast is right only because the interface asked for is the text field's own.
        auto* pText = static_cast<libzarn::ITextField*>(Find(strId)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
        return pText->GetFontColor().m_uARGB;
    }

    CKtvObject m_definitions;
    std::shared_ptr<CDailySpecialsPromoFullView> m_spView;
};

TEST_F(DailySpecialsPromoFullViewTest, CreationNeedsItsConfigurationAndProviderItem)
{
    EXPECT_TRUE(Make());
    EXPECT_FALSE(m_spView->Create(Find(POPUP), &m_definitions)) << "a second time";
    // Each refusal is set up alone: the provider item is put back before the tag is changed, so
    // only one thing is missing at a time.
    m_helper.pDaily = nullptr;
    EXPECT_FALSE(Make()) << "no daily-specials item";
    m_helper.pDaily = m_upItem.get();
    Find(POPUP)->SetTag(Json(R"({"configurationDefId": "missing"})"));
    EXPECT_FALSE(Make()) << "the tag names no definition";
    Find(POPUP)->SetTag(CKtvVariant());
    EXPECT_FALSE(Make()) << "no tag";
}

TEST_F(DailySpecialsPromoFullViewTest, TheDaysShowTheirEventsAndTodaysHeader)
{
    ASSERT_TRUE(Make());
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Visible(POPUP));
    // Opening asks for the textures of the whole week once, not once for each day.
    EXPECT_EQ(m_upItem->nWeekTextureRequests, 1);
    EXPECT_EQ(Texture(Item(2, "Banner")), "bannerDailySpecialsEvent3");
    EXPECT_EQ(Texture(Item(5, "Banner")), "bannerDailySpecialsEvent6");
    EXPECT_EQ(Texture(Item(3, "Banner")), "") << "no event";
    EXPECT_EQ(Colour(Item(2, "Line")), 4294901760u) << "the event's own line colour";
    EXPECT_EQ(Colour(Item(5, "Line")), 4278190335u) << "the default entry's";
    EXPECT_EQ(LangIdOf(Item(2, "Description")), "dailySpecialsFullView.bannerText.event3");
    EXPECT_EQ(LangIdOf(Item(2, "Label")), "dailySpecialsFullView.label.hot");
    EXPECT_EQ(FontColour(Item(2, "Label")), 4278255360u);
    // Index 3 has id 0, a day without an event, and shows the no-event image. Index 4 has id -1, a
    // day left out, and shows neither that nor a description. The other two are ordinary events.
    struct SCase {
        int nItem;
        bool bNoEvent;
        bool bDescription;
    } const cases[] = {{2, false, true}, {3, true, false}, {4, false, false}, {6, false, true}};
    for (const SCase& test : cases) {
        EXPECT_EQ(Visible(Item(test.nItem, "NoEvent")), test.bNoEvent) << test.nItem;
        EXPECT_EQ(Visible(Item(test.nItem, "Description")), test.bDescription) << test.nItem;
    }
    // Monday is today.
    EXPECT_EQ(Colour(Item(0, "Header")), HEADER_TODAY);
    EXPECT_EQ(FontColour(Item(0, "HeaderText")), HEADER_TEXT_TODAY);
    for (int n = 1; n < 7; ++n) {
        EXPECT_EQ(Colour(Item(n, "Header")), HEADER_NORMAL) << n;
        EXPECT_EQ(FontColour(Item(n, "HeaderText")), HEADER_TEXT_NORMAL) << n;
    }
}

TEST_F(DailySpecialsPromoFullViewTest, NonMonetaryJurisdictionsReadTheirOwnBannerTextWhenItExists)
{
    // Set before the view is made and opened, so the banner texts are chosen with it.
    m_helper.bMonetary = false;
    ASSERT_TRUE(Make());
    ASSERT_TRUE(Open());
    // Event 3 has its own non-monetary label from SetUp; event 2 has none and keeps the ordinary
    // one.
    EXPECT_EQ(LangIdOf(Item(2, "Description")), "dailySpecialsFullView.bannerText.eventNonMonetary3");
    EXPECT_EQ(LangIdOf(Item(1, "Description")), "dailySpecialsFullView.bannerText.event2") << "no such label";
}

TEST_F(DailySpecialsPromoFullViewTest, TheDayToOpenOn)
{
    // Whatever does not name an event of the week falls back to today, index 0. The largest id is
    // 2^32 + 3: cut down to 32 bits it would become 3 and wrongly open index 2.
    struct SCase {
        const char* pszName;
        const char* pszPayload;
        int nSelected;
    } const cases[] = {
        {"an event of the week", R"({"eventId": 3})", 2},
        {"not in the week: today", R"({"eventId": 9})", 0},
        {"0 names no event", R"({"eventId": 0})", 0},
        {"a negative id", R"({"eventId": -1})", 0},
        {"not a number", R"({"eventId": "3"})", 0},
        {"beyond int", R"({"eventId": 4294967299})", 0},
        {"nothing asked", "{}", 0},
    };
    ASSERT_TRUE(Make());
    // One view serves all cases, so each has to leave nothing behind: after hiding, both the
    // selection and the asked event are back at -1.
    for (const SCase& test : cases) {
        ASSERT_TRUE(Open(test.pszPayload)) << test.pszName;
        EXPECT_EQ(m_spView->GetSelectedIndex(), test.nSelected) << test.pszName;
        ASSERT_TRUE(m_spView->Show(false));
        EXPECT_EQ(m_spView->GetSelectedIndex(), -1);
        EXPECT_EQ(m_spView->GetPendingEventId(), -1) << test.pszName << ": hiding forgets the request";
    }
}

TEST_F(DailySpecialsPromoFullViewTest, ASecondRequestWhileOpenChangesNothing)
{
    ASSERT_TRUE(Make());
    ASSERT_TRUE(Open(R"({"eventId": 3})"));
    // Event 6 would be index 5. The refused Show() keeps index 2 and also drops the request, so it
    // cannot come up at the next opening.
    m_spView->SetShowParams(Json(R"({"eventId": 6})"));
    EXPECT_FALSE(m_spView->Show(true));
    EXPECT_EQ(m_spView->GetSelectedIndex(), 2);
    EXPECT_EQ(m_spView->GetPendingEventId(), -1);
}

TEST_F(DailySpecialsPromoFullViewTest, TheSelectedDayShowsItsTexts)
{
    ASSERT_TRUE(Make());
    ASSERT_TRUE(Open(R"({"eventId": 3})"));
    const std::string strName = std::string(POPUP) + "TextSelectedEventName";
    const std::string strLayout = std::string(POPUP) + "SelectedEventDataLayout";
    EXPECT_EQ(LangIdOf(strName), "dailySpecialsFullView.text.nameEvent3");
    // Wednesday 20:00 to 01:00 UTC, in the player's zone (CET).
    EXPECT_EQ(TextOf(std::string(POPUP) + "TextSelectedEventDescription"), "From 21:00-02:00\xC2\xA0" "CET");
    EXPECT_TRUE(Visible(strLayout));
    // This day has id 0: it can still be selected, but the layout with the texts is hidden, and
    // the next click on a real event brings it back.
    EXPECT_EQ(Click(Item(3)), 0);
    EXPECT_EQ(m_spView->GetSelectedIndex(), 3);
    EXPECT_FALSE(Visible(strLayout)) << "a day without an event";
    EXPECT_EQ(Click(Item(5)), 0);
    EXPECT_EQ(LangIdOf(strName), "dailySpecialsFullView.text.nameEvent6");
    EXPECT_TRUE(Visible(strLayout));
    // The selected day again: nothing is redone.
    static_cast<libzarn::ITextField*>(Find(strName)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))->SetTextLangId("kept");
    // The id put in by hand above would be overwritten if the texts were set again, so its
    // survival proves that the click did no work.
    EXPECT_EQ(Click(Item(5)), 0);
    EXPECT_EQ(LangIdOf(strName), "kept");
}

TEST_F(DailySpecialsPromoFullViewTest, SelectionScalesOrdersAndLightsTheDay)
{
    struct SCase {
        const char* pszName;
        const char* pszConfiguration;
        float fSelected;
    } const cases[] = {
        {"tweened", R"(, "scaleFactorItemSelected": 1.25, "localZOrderSelected": 5, "localZOrderNormal": 1)", 1.25f},
        {"no tween time", R"(, "timeTweenItemSelect": 0, "scaleFactorItemSelected": 1.25, "localZOrderSelected": 5, "localZOrderNormal": 1)", 1.0f},
    };
    // Each case needs an untouched stage. Calling TearDown() and then SetUp() keeps the pairs
    // balanced with the calls the test framework makes around the test.
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.pszName);
        TearDown();
        SetUp();
        ASSERT_TRUE(Make(test.pszConfiguration));
        ASSERT_TRUE(Open(R"({"eventId": 2})"));
        // Day 1 is selected by opening. This click starts to grow day 2 and to shrink day 1.
        EXPECT_EQ(Click(Item(2)), 0);
        // Selecting the next day finishes the running tweens first.
        EXPECT_EQ(Click(Item(5)), 0);
        // Day 1 is back at 1.0 because the last click finished its shrinking. Day 2 was brought to
        // its full 1.25 by the same click, and its own shrinking has only begun. With a tween time
        // of 0 it stands at 1.0.
        EXPECT_FLOAT_EQ(Find(Item(1))->GetScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(Find(Item(2))->GetScaleX(), test.fSelected);
        // Z-order does not wait for the tweens: the days given up have the normal value at once,
        // and the selected one has 5.
        EXPECT_EQ(Find(Item(1))->GetLocalZOrder(), 1);
        EXPECT_EQ(Find(Item(2))->GetLocalZOrder(), 1);
        EXPECT_EQ(Find(Item(5))->GetLocalZOrder(), 5);
        // Without a glow filter the glow image marks the selected day.
        EXPECT_FALSE(Visible(Item(2, "Glow")));
        EXPECT_TRUE(Visible(Item(5, "Glow")));
        // Hiding the view clears the selection, and the glow has to go with it.
        ASSERT_TRUE(m_spView->Show(false));
        EXPECT_FALSE(Visible(Item(5, "Glow")));
    }
}

TEST_F(DailySpecialsPromoFullViewTest, AGlowFilterReplacesTheGlowImage)
{
    // A vector fills the portrait slot, then the landscape one the desktop uses.
    ASSERT_TRUE(Make(R"(, "glowFilterDataSelectedItem": [{"filter": "blur"}, {"filter": "glow", "filter_data": {"blur": 2}}])"));
    // Nothing is asked for, so today, index 0, is selected and gets the filter.
    ASSERT_TRUE(Open());
    ASSERT_NE(Find(Item(0, "Banner"))->GetFilter(), nullptr);
    EXPECT_FALSE(Visible(Item(0, "Glow")));
    EXPECT_EQ(Click(Item(1)), 0);
    // The filter moves with the selection: the day given up must lose it, or two days would look
    // selected.
    EXPECT_EQ(Find(Item(0, "Banner"))->GetFilter(), nullptr);
    EXPECT_NE(Find(Item(1, "Banner"))->GetFilter(), nullptr);
}

TEST_F(DailySpecialsPromoFullViewTest, AShortWeekLeavesTheOtherDaysAlone)
{
    // Replaces the week from SetUp before the view is made: two entries for seven laid-out days.
    Calendar(R"([{"id":1},{"id":2}])");
    ASSERT_TRUE(Make());
    ASSERT_TRUE(Open());
    EXPECT_EQ(Texture(Item(1, "Banner")), "bannerDailySpecialsEvent2");
    for (int n = 2; n < 7; ++n) {
        EXPECT_EQ(Texture(Item(n, "Banner")), "") << n;
        EXPECT_TRUE(Visible(Item(n, "NoEvent"))) << n << ": as laid out";
    }
    // A day beyond the list can be clicked and the click is handled, but it has no texts to show.
    EXPECT_EQ(Click(Item(4)), 0);
    EXPECT_FALSE(Visible(std::string(POPUP) + "SelectedEventDataLayout"));
}

TEST_F(DailySpecialsPromoFullViewTest, ReadMoreOpensTheSelectedDaysLink)
{
    std::vector<std::string> vecOpened;
    // A deep link would be recorded with a "!" at its end, so the plain names expected below also
    // check that flag.
    CKtvPokerLibApplicationFactory::SetAppLinkOpener(
        [&vecOpened](const TKtvString<char>& strLink, bool bDeep) { vecOpened.push_back(std::string(strLink.c_str()) + (bDeep ? "!" : "")); });
    // One link for each day by index. Tuesday's is empty, and touching it must open nothing: three
    // touches, two links opened.
    m_upItem->vecLinks = {"mondayRules", "", "wednesdayRules"};
    ASSERT_TRUE(Make());
    ASSERT_TRUE(Open());
    const auto spLink = Find(std::string(POPUP) + "ReadMoreLinkContainer");
    spLink->DispatchEventWith(libzarn::IDisplayObject::EVENT_TOUCH_END, false, nullptr);
    EXPECT_EQ(Click(Item(1)), 0);
    spLink->DispatchEventWith(libzarn::IDisplayObject::EVENT_TOUCH_END, false, nullptr);
    EXPECT_EQ(Click(Item(2)), 0);
    spLink->DispatchEventWith(libzarn::IDisplayObject::EVENT_TOUCH_END, false, nullptr);
    EXPECT_EQ(vecOpened, (std::vector<std::string>{"mondayRules", "wednesdayRules"}));
}

TEST_F(DailySpecialsPromoFullViewTest, CloseObjectsHideItAndTheStageIsTold)
{
    ASSERT_TRUE(Make());
    for (const char* pszCloser : {"ButtonClose", "OuterQuad"}) {
        // Drops the notices of the previous round, so that each closer is judged by its own pair.
        m_upHarness->ClearPosted();
        ASSERT_TRUE(Open());
        EXPECT_EQ(Click(std::string(POPUP) + pszCloser), 0) << pszCloser;
        EXPECT_FALSE(m_spView->GetVisible()) << pszCloser;
        EXPECT_FALSE(Visible(POPUP)) << pszCloser;
        // The notices are posted, not sent directly, and have to be delivered before they can be
        // read.
        m_upHarness->Pump();
        // Other messages reach the stage too; only these two ids are kept, in the order they
        // arrived.
        std::vector<int> vecIds;
        for (const auto& posted : m_upHarness->Posted())
            if (posted.nId == CDailySpecialsPromoFullView::ZRM_KTVPOKERLIB_DAILY_SPECIALS_FULL_VIEW_SHOWN ||
                posted.nId == CDailySpecialsPromoFullView::ZRM_KTVPOKERLIB_DAILY_SPECIALS_FULL_VIEW_HIDDEN)
                vecIds.push_back(posted.nId);
        // Written as numbers, so the check covers the values of the two constants as well as the
        // order, shown before hidden.
        EXPECT_EQ(vecIds, (std::vector<int>{210296, 210297})) << pszCloser;
    }
    // Hidden, it handles nothing.
    EXPECT_EQ(Click(Item(1)), -1);
}

TEST_F(DailySpecialsPromoFullViewTest, AnimatedDaysAreSelectedOnlyOnceTheLastOneStops)
{
    // The old harness is destroyed before the new one is made; assigning directly would build the
    // second while the first still existed.
    m_upHarness.reset();
    m_upHarness = std::make_unique<CViewHarnessModule>();
    ASSERT_TRUE(m_upHarness->IsUp());
    ASSERT_TRUE(m_upHarness->Build(WeekViewTree(7, true)));
    Calendar(R"([{"id":1},{"id":2},{"id":3},{"id":0},{"id":-1},{"id":6},{"id":7}])");
    ASSERT_TRUE(Make());
    // Event 6 is at index 5, but the choice has to wait until the days have finished animating.
    ASSERT_TRUE(Open(R"({"eventId": 6})"));
    EXPECT_EQ(m_spView->GetSelectedIndex(), -1) << "nothing selected while the days animate";
    // Only the holder of the last day, index 6, counts as the end. An earlier one is not handled
    // and returns -1, while the last returns 0 and makes the selection.
    EXPECT_EQ(m_spView->OnMessage(Find(Item(2, "Holder")).get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant()), -1);
    EXPECT_EQ(m_spView->GetSelectedIndex(), -1) << "not the last day's animation";
    EXPECT_EQ(m_spView->OnMessage(Find(Item(6, "Holder")).get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant()), 0);
    EXPECT_EQ(m_spView->GetSelectedIndex(), 5) << "the asked day";
    EXPECT_TRUE(Visible(Item(5, "Glow")));
}

TEST_F(DailySpecialsPromoFullViewTest, NewEventsAreShownAtOnce)
{
    ASSERT_TRUE(Make());
    ASSERT_TRUE(Open());
    // Changes the first day's event from 1 to 5 while the view is open.
    Calendar(R"([{"id":5},{"id":2}])");
    // Sent without a sender. The view acts on it and still returns -1, so the result does not tell
    // whether the update was taken; the banner does.
    EXPECT_EQ(m_spView->OnMessage(nullptr, CDailySpecialsPromoFullView::ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED, CKtvVariant()), -1);
    EXPECT_EQ(Texture(Item(0, "Banner")), "bannerDailySpecialsEvent5");
}

} // namespace
} // namespace ktvpokertest
