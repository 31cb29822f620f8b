// The welcome screen over the real Game Lab accordion, check-box frame and user settings table on a headless stage,
// with a fake daily-specials item and a fixed clock: which pages a show lists, the settings it writes, the
// do-not-show box, the controls per page, the touch cover during a real page change, and the adapter's attaching.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/lobby/welcome/CTalvekWelcomeScreen.h"
#include "client/lobby/welcome/CTalvekWelcomeScreenAccordionPagesAdapter.h"
#include "client/tests/lobby/welcome/support/CWelcomeFakes.h"
#include "client/tests/lobby/welcome/support/CWelcomeTestDefinitions.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/tests/support/CManualClock.h"
#include "pokerlib/displayobject/controls/CCheckBox2Frame.h"
#include "pokerlib/displayobject/accordion/CGameLabSectionPagesAccordion.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using ktvpokertest::CFakeDailySpecialsItem;
using ktvpokertest::CFakePromotionsHelper;
using ktvclienttest::welcome::CScopedWelcomeServices;
using ktvclienttest::welcome::CWelcomeDatabase;
using ktvpokerlib::CDateTimeUtil;
using ktvpokertest::CViewHarnessModule;
using Screen = CTalvekWelcomeScreen;

namespace {

// Noon, twelve hours past the midnight in TODAY: 1798459200 - 43200 = 1798416000. Having the clock
// away from midnight shows that the screen stores the start of the day and not the moment of the
// show.
constexpr int64_t NOW = 1798459200; // 2026-12-28 12:00 UTC
constexpr int64_t TODAY = 1798416000;

// The helpers find each control as "ws" plus a suffix, so ids here and suffixes in the tests must
// agree. The root starts invisible, so a visible root proves that Show ran through. The cover
// starts hidden too.
constexpr const char* TREE = R"({"type": "framelayout", "id": "ws", "width": 800, "height": 500, "visible": false,
  "children": [
    {"type": "button", "id": "wsButtonClose"}, {"type": "button", "id": "wsButtonPrevPage"},
    {"type": "button", "id": "wsButtonNextPage"}, {"type": "quad", "id": "wsPreventTouchCover", "visible": false},
    {"type": "gameLabAccordion", "id": "wsAccordionCtrl", "width": 700, "height": 300, "animatePageChange": true,
     "durationAnimationPageChangeBySwipe": 300},
    {"type": "checkbox2frame", "id": "wsCheckboxDoNotShow", "width": 20, "height": 20,
     "overlay": [{"type": "quad", "width": 20, "height": 20}], "backgroundData": {"indexPattern": "0"}},
    {"type": "text", "id": "wsTextLabelCheckboxDoNotShow", "text": ""}]})";

// Runs the screen without a message loop. SetUp installs the services and builds the tree, Make
// creates a screen over some pages, ShowAndLay shows it and attaches the pages, and Click hands
// messages straight to the screen. Settings live in m_spDatabase and not in the screen, so they
// carry over from one Make to the next within a test.
class WelcomeScreenTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The code under test takes today's date from CDateTimeUtil, so pinning it keeps the day
        // comparisons independent of the machine's date.
        CDateTimeUtil::SetFixedTime(NOW);
        // The helper holds a plain pointer to m_item, so a test can change the item's fields later
        // and the screen's next query sees them.
        m_helper.pDaily = &m_item;
        m_upServices = std::make_unique<CScopedWelcomeServices>(m_spDatabase, &m_helper);
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        // Has to come before Build, since the tree names the gameLabAccordion and checkbox2frame
        // types. It also has to follow the harness, because it returns quietly when there is no
        // display-object creator to register with.
        ktvclienttest::welcome::RegisterWelcomeTypes();
        ASSERT_TRUE(m_upHarness->Build(TREE));
        Accordion()->SetClock(m_spClock);
    }
    void TearDown() override
    {
        // The screen goes first because it works on the harness's objects and asks the services;
        // both must still exist while it is destroyed.
        m_upScreen.reset();
        m_upHarness.reset();
        m_upServices.reset();
        // The fixed time is global, so leaving it set would carry this date into tests that run
        // later in the same process.
        CDateTimeUtil::Reset();
    }
    // The screen over the pages given (page entries as JSON, the faces of the shared definitions).
    Screen& Make(const std::string& strPages)
    {
        // Splices the entries into the "pages" array and appends the shared faces as sibling keys.
        // WithExclude must fill in its marker, because %EXCLUDE% left in the text would not be
        // valid JSON. The result is kept in a member because Create receives its address.
        m_definitions = CViewHarnessModule::Definitions(
            R"({"defLobbyWelcomeScreenConfiguration": {"prefixPageBaseDefId": "pb", "prefixPageBookmarkDefId": "bm",
                "pages": [)" + strPages + "]}, " +
            ktvclienttest::welcome::WithExclude(ktvclienttest::welcome::FaceDefinitions(), false) + "}");
        m_upScreen = std::make_unique<Screen>();
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns a reference.
        EXPECT_TRUE(m_upScreen->Create(m_upHarness->Find("ws"), &m_definitions));
        return *m_upScreen;
    }
    // Lays the accordion out as a frame would, which attaches its pages.
    void Lay()
    {
        using MC = libzarn::CMeasureConstraint;
        // Measuring and laying out happen under the stage lock, as does UpdateFrame in the
        // page-change test.
        m_upHarness->Stage()->Lock();
        Accordion()->Measure(MC::Make(700, MC::AT_MOST), MC::Make(300, MC::AT_MOST));
        Accordion()->Layout(0, 0, Accordion()->GetMeasuredWidth(), Accordion()->GetMeasuredHeight());
        m_upHarness->Stage()->Unlock();
    }
    bool ShowAndLay()
    {
        // The layout runs even when Show fails, so callers can check the result without the tree
        // being left in a different state.
        const bool bShown = m_upScreen->Show(true);
        Lay();
        return bShown;
    }
    void Click(const char* pszSuffix)
    {
        // Delivers the click straight to the screen with the control as sender, so no touch
        // handling is involved. The layout afterwards attaches whatever page the click selected,
        // before the test looks at it.
        m_upScreen->OnMessage(m_upHarness->Find(std::string("ws") + pszSuffix).get(), 514, CKtvVariant());
        Lay();
    }
    void Tick(bool bTicked)
    {
        // The state is set before the message because the screen should find the box already in
        // its new state when it handles the click.
        CheckBox()->SetSelectedState(bTicked);
        Click("CheckboxDoNotShow");
    }
    ktvpokerlib::CGameLabSectionPagesAccordion* Accordion()
    {
        // An unchecked cast: it holds only while the tree in the harness has an accordion under
        // this id.
        return static_cast<ktvpokerlib::CGameLabSectionPagesAccordion*>(m_upHarness->Find("wsAccordionCtrl").get());
    }
    ktvpokerlib::CCheckBox2Frame* CheckBox()
    {
        return static_cast<ktvpokerlib::CCheckBox2Frame*>(m_upHarness->Find("wsCheckboxDoNotShow").get());
    }
    // An empty suffix asks for the root "ws" itself.
    bool Visible(const char* pszSuffix) { return m_upHarness->Find(std::string("ws") + pszSuffix)->GetVisible(); }
    std::vector<int> Notices()
    {
        // Pumping first brings posted messages into the record. The list keeps posting order and
        // is not cleared here, so tests call ClearPosted before the step they measure.
        EXPECT_TRUE(m_upHarness->Pump());
        std::vector<int> vec;
        for (const CViewHarnessModule::SPosted& posted : m_upHarness->Posted()) {
            if (posted.nId == Screen::GM_KTVPOKER_WELCOME_SCREEN_SHOWN || posted.nId == Screen::GM_KTVPOKER_WELCOME_SCREEN_HIDDEN)
                vec.push_back(posted.nId);
        }
        return vec;
    }
    void Store(const char* pszKey, const std::string& strJson)
    {
        // Wraps the value as the member "v" of an object, so that bare JSON such as [5, 17], "x"
        // or a number can be parsed and then taken out as a variant.
        CKtvObject object = CViewHarnessModule::Definitions(R"({"v": )" + strJson + "}");
        CKtvVariant value;
        object.GetParameter("v", value);
        m_spDatabase->m_settings.SetValue(pszKey, value);
    }
    std::vector<int64_t> Ids(const char* pszKey)
    {
        CKtvVariant value;
        std::vector<int64_t> vec;
        // {-1} marks a setting that is absent or not a list, which keeps it apart from {}, a
        // stored list with no entries.
        if (!m_spDatabase->m_settings.GetValue(pszKey, value) || value.GetType() != CKtvVariant::Type::VECTOR)
            return {-1};
        for (const auto& spId : value.AsVector())
            vec.push_back(spId->AsInt64());
        return vec;
    }

    // The three entries differ in which filter can drop them: kDay by its day setting, kPromo by
    // its event list, kThird by neither, so kThird is there to keep a show from being empty.
    static inline const std::string kDay = R"({"id": "welcome", "settingsKeyShowTime": "day"})";
    static inline const std::string kPromo = R"({"id": "promo", "settingsKeyDoNotShow": "dns"})";
    static inline const std::string kThird = R"({"id": "third"})";
    std::shared_ptr<CWelcomeDatabase> m_spDatabase = std::make_shared<CWelcomeDatabase>();
    CFakeDailySpecialsItem m_item;
    CFakePromotionsHelper m_helper;
    std::unique_ptr<CScopedWelcomeServices> m_upServices;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<ktvtest::CManualClock> m_spClock = std::make_shared<ktvtest::CManualClock>();
    // Declared before m_upScreen, so it is destroyed after the screen that was given its address.
    CKtvObject m_definitions;
    std::unique_ptr<Screen> m_upScreen;
};

TEST_F(WelcomeScreenTest, CreateNeedsTheContainerAndThePagesOfTheConfiguration)
{
    // An empty "pages" list is enough for Create; it is the absence of the key that makes it fail.
    struct SCase {
        const char* pszWhat;
        const char* pszDefinitions;
        bool bExpected;
    } const cases[] = {
        {"pages", R"({"defLobbyWelcomeScreenConfiguration": {"pages": []}})", true},
        {"no pages", R"({"defLobbyWelcomeScreenConfiguration": {}})", false},
        {"no configuration", R"({"other": {}})", false},
    };
    for (const SCase& test : cases) {
        CKtvObject definitions = CViewHarnessModule::Definitions(test.pszDefinitions);
        Screen screen;
        EXPECT_EQ(screen.Create(m_upHarness->Find("ws"), &definitions), test.bExpected) << test.pszWhat;
    }
    // Uses the definitions that passed above, so the null container alone accounts for the
    // failure.
    CKtvObject definitions = CViewHarnessModule::Definitions(cases[0].pszDefinitions);
    Screen screen;
    EXPECT_FALSE(screen.Create(nullptr, &definitions));
    EXPECT_FALSE(screen.Show(true)) << "not created";
}

TEST_F(WelcomeScreenTest, APageShownTodayIsSkippedUntilTomorrowUnlessItForcesItself)
{
    Make(kDay + "," + kThird);
    ASSERT_TRUE(ShowAndLay());
    CKtvVariant stored;
    ASSERT_TRUE(m_spDatabase->m_settings.GetValue("day", stored));
    // The type is checked as well as the number, because AsInt64 alone would not tell how the
    // value was stored.
    EXPECT_EQ(stored.GetType(), CKtvVariant::Type::UINT64);
    EXPECT_EQ(stored.AsInt64(), TODAY) << "being the current page counts as shown today";
    ASSERT_TRUE(m_upScreen->Show(false));
    ASSERT_TRUE(ShowAndLay());
    // The first show stored TODAY under "day", so "welcome" drops out of the second show and
    // "third" moves to the front.
    EXPECT_EQ(m_upScreen->GetAvailablePageIds(), std::vector<std::string>{"third"});
    m_upScreen->Show(false);

    // Noon of the next day: the stored 1798416000 is no longer the current midnight, and "welcome"
    // is listed again.
    CDateTimeUtil::SetFixedTime(NOW + 86400);
    ASSERT_TRUE(ShowAndLay());
    EXPECT_EQ(m_upScreen->GetAvailablePageIds(), (std::vector<std::string>{"welcome", "third"}));
    m_upScreen->Show(false);

    // The show just before made "welcome" current on the new day, so without the force flag this
    // single page would be filtered out and Show would return false.
    Make(R"({"id": "welcome", "settingsKeyShowTime": "day", "forceShowForToday": true})");
    EXPECT_TRUE(ShowAndLay());
}

TEST_F(WelcomeScreenTest, WhenEveryPageWasShownTodayNothingShowsAndNothingIsPosted)
{
    Store("day", std::to_string(TODAY));
    Make(kDay);
    m_upScreen->SetShowParams(CKtvVariant("from the menu"));
    m_upHarness->ClearPosted();
    EXPECT_FALSE(m_upScreen->Show(true));
    EXPECT_TRUE(Notices().empty());
    // The parameters are dropped although the show failed, so they cannot leak into a later one.
    EXPECT_EQ(m_upScreen->GetShowParams().GetType(), CKtvVariant::Type::NONE);
    EXPECT_FALSE(Visible(""));
}

TEST_F(WelcomeScreenTest, ShowingAndHidingPostTheirNoticesAndTheCloseButtonHides)
{
    Make(kThird);
    m_upHarness->ClearPosted();
    ASSERT_TRUE(ShowAndLay());
    EXPECT_TRUE(Visible(""));
    // The refused second show must also post nothing: the list at the end expects exactly one
    // SHOWN notice.
    EXPECT_FALSE(m_upScreen->Show(true)) << "already shown";
    Click("ButtonClose");
    EXPECT_FALSE(m_upScreen->GetVisible());
    EXPECT_FALSE(Visible(""));
    EXPECT_EQ(Notices(), (std::vector<int>{Screen::GM_KTVPOKER_WELCOME_SCREEN_SHOWN, Screen::GM_KTVPOKER_WELCOME_SCREEN_HIDDEN}));
}

TEST_F(WelcomeScreenTest, PreviousAndNextFollowTheCurrentPage)
{
    struct SStep {
        const char* pszClick;
        int nIndex;
        bool bPrevious;
        // The first row has no click and checks the state right after the show. The repeated Next
        // on index 2 shows that the last page neither wraps round nor runs past the end.
        bool bNext;
    } const steps[] = {
        {nullptr, 0, false, true},
        {"ButtonNextPage", 1, true, true},
        {"ButtonNextPage", 2, true, false},
        {"ButtonNextPage", 2, true, false},
        {"ButtonPrevPage", 1, true, true},
    };
    Make(kDay + "," + kPromo + "," + kThird);
    ASSERT_TRUE(ShowAndLay());
    for (const SStep& step : steps) {
        if (step.pszClick)
            Click(step.pszClick);
        EXPECT_EQ(Accordion()->GetCurrentPageIndex(), step.nIndex) << step.nIndex;
        EXPECT_EQ(Visible("ButtonPrevPage"), step.bPrevious) << step.nIndex;
        EXPECT_EQ(Visible("ButtonNextPage"), step.bNext) << step.nIndex;
    }
    m_upScreen->Show(false);

    Make(kThird);
    ASSERT_TRUE(ShowAndLay());
    EXPECT_FALSE(Visible("ButtonPrevPage")) << "a single page";
    EXPECT_FALSE(Visible("ButtonNextPage")) << "a single page";
}

TEST_F(WelcomeScreenTest, TheDoNotShowBoxEditsTheEventListOfItsPage)
{
    struct SCase {
        const char* pszWhat;
        const char* pszStored; // nullptr: no setting
        int32_t nEvent;
        bool bTicked;
        std::vector<int64_t> expected; // {-1}: no setting
    } const cases[] = {
        {"tick without a setting", nullptr, 17, true, {17}},
        {"untick without a setting", nullptr, 17, false, {-1}},
        {"untick removes the event", "[5, 17]", 17, false, {5}},
        {"tick appends at the end", "[17, 5]", 18, true, {17, 5, 18}},
        {"tick of a listed event adds no duplicate", "[17]", 17, true, {17}},
        {"a setting of another kind becomes a list", R"("x")", 17, true, {17}},
        {"no active event stores nothing", "[5]", 0, true, {5}},
        {"a negative event stores nothing", "[5]", -3, true, {5}},
    };
    for (const SCase& test : cases) {
        m_upScreen.reset();
        // The old services must be gone before new ones are made. Assigning directly would
        // construct the new object first and then destroy the old one, whose destructor resets the
        // factory and would remove the database just installed.
        m_upServices.reset();
        m_spDatabase = std::make_shared<CWelcomeDatabase>();
        m_upServices = std::make_unique<CScopedWelcomeServices>(m_spDatabase, &m_helper);
        if (test.pszStored)
            Store("dns", test.pszStored);
        m_item.nActiveEventId = test.nEvent;
        // Forced, because the row that starts with event 17 already listed would otherwise have
        // its page filtered out, leaving no box to tick.
        Make(R"({"id": "promo", "settingsKeyDoNotShow": "dns", "forceShowForDoNotShow": true})");
        ASSERT_TRUE(ShowAndLay()) << test.pszWhat;
        Tick(test.bTicked);
        EXPECT_EQ(Ids("dns"), test.expected) << test.pszWhat;
        m_upScreen->Show(false);
    }
}

TEST_F(WelcomeScreenTest, TheDoNotShowListKeepsTheNewestEvents)
{
    std::string strIds = "[";
    // Stores 1 to 70 in order, oldest first, as ticking appends at the end.
    for (int i = 1; i <= 70; ++i)
        strIds += std::to_string(i) + (i < 70 ? "," : "]");
    Store("dns", strIds);
    m_item.nActiveEventId = 100;
    Make(kPromo);
    ASSERT_TRUE(ShowAndLay());
    Tick(true);
    std::vector<int64_t> expected;
    // Adding 100 makes 71 entries and 64 are kept, so the seven oldest, 1 to 7, fall off the
    // front: 8 to 70 are 63 entries, plus 100.
    for (int i = 8; i <= 70; ++i)
        expected.push_back(i);
    expected.push_back(100);
    EXPECT_EQ(Ids("dns"), expected);
}

TEST_F(WelcomeScreenTest, AnEventSwitchedOffHidesItsPageAndTicksTheBox)
{
    struct SCase {
        const char* pszWhat;
        std::string strEntry;
        int32_t nEvent;
        bool bListed;
        bool bTicked;
    } const cases[] = {
        {"switched off", kPromo, 17, false, false},
        {"switched off, forced", R"({"id": "promo", "settingsKeyDoNotShow": "dns", "forceShowForDoNotShow": true})", 17,
         true, true},
        {"another event", kPromo, 18, true, false},
        {"no event", kPromo, 0, true, false},
        {"the provider's own id: filtered, never ticked",
         R"({"id": "dailyspecials", "settingsKeyDoNotShow": "dns", "forceShowForDoNotShow": true})", 17, true, false},
    };
    for (const SCase& test : cases) {
        // Written anew for each row, because unticking in the forced row empties the list.
        Store("dns", "[17]");
        m_item.nActiveEventId = test.nEvent;
        Make(test.strEntry + "," + kThird);
        ASSERT_TRUE(ShowAndLay()) << test.pszWhat;
        // kThird always follows the entry under test, so "third" at the front means that entry was
        // filtered out.
        EXPECT_EQ(m_upScreen->GetAvailablePageIds().front() != "third", test.bListed) << test.pszWhat;
        EXPECT_EQ(CheckBox()->GetSelectedState(), test.bTicked) << test.pszWhat;
        if (test.bListed) {
            Tick(false);
            // Only a box that started ticked stands for event 17, so unticking removes it and
            // leaves {}. In the other listed rows the event is 18, none, or on a page that does
            // not tick, and 17 must stay.
            EXPECT_EQ(Ids("dns"), std::vector<int64_t>(test.bTicked ? std::vector<int64_t>{} : std::vector<int64_t>{17}))
                << test.pszWhat;
        }
        m_upScreen->Show(false);
    }
}

TEST_F(WelcomeScreenTest, TheCheckBoxShowsOnlyForAPageThatOffersItsLabel)
{
    m_localizer.Labels({{"welcomeScreen.page.dailySpecials.textDoNotShow", "Hide {0}"}});
    // Today's event and the label text are both set up before the show, since the screen decides
    // on the box when the page becomes current.
    m_item.spToday = std::make_shared<CFakeDailySpecialsItem::EventRecord>();
    m_item.spToday->nId = 17;
    Make(R"({"id": "dailySpecials", "prefixPageDefId": "ds"},)" + kThird);
    ASSERT_TRUE(ShowAndLay());
    EXPECT_TRUE(Visible("CheckboxDoNotShow")) << "the daily-specials page with today's event";
    Click("ButtonNextPage");
    EXPECT_FALSE(Visible("CheckboxDoNotShow")) << "a plain page";
}

TEST_F(WelcomeScreenTest, DuringAPageChangeTheCoverTakesTouchesAndTheControlsHide)
{
    Make(kDay + "," + kPromo);
    ASSERT_TRUE(ShowAndLay());
    Accordion()->BrowseToPage(1, ktvpokerlib::IGameLabSectionPagesAccordion::ANIMATION_PAGE_CHANGE_BY_SWIPE);
    bool bSeenRunning = false;
    // The first pass runs whether or not the animation has started, since it may only become
    // active in UpdateFrame. The limit of 1000 frames keeps an animation that does not end from
    // hanging the test.
    for (int nFrame = 0; nFrame < 1000 && (nFrame == 0 || Accordion()->IsAnimationActive()); ++nFrame) {
        m_upHarness->Stage()->Lock();
        Accordion()->UpdateFrame(16);
        m_upHarness->Stage()->Unlock();
        if (Accordion()->IsAnimationActive()) {
            bSeenRunning = true;
            EXPECT_TRUE(Visible("PreventTouchCover"));
            EXPECT_FALSE(Visible("ButtonPrevPage"));
            EXPECT_FALSE(Visible("ButtonNextPage"));
            EXPECT_FALSE(Visible("CheckboxDoNotShow"));
        }
    }
    Lay();
    // The checks in the loop run only while the animation is active; without this one the test
    // could pass having checked none of them.
    EXPECT_TRUE(bSeenRunning);
    EXPECT_EQ(Accordion()->GetCurrentPageIndex(), 1);
    EXPECT_FALSE(Visible("PreventTouchCover"));
    EXPECT_TRUE(Visible("ButtonPrevPage"));
    // Page 1 is the last of two, so only Previous comes back after the change.
    EXPECT_FALSE(Visible("ButtonNextPage"));
}

TEST_F(WelcomeScreenTest, AttachingAPageAsItsBookmarkNeitherShowsItNorTouchesTheControls)
{
    Make(kDay + "," + kPromo + "," + kThird);
    ASSERT_TRUE(ShowAndLay());
    ITalvekWelcomeScreenPage* pPage = m_upScreen->GetPageInstance(2);
    ASSERT_TRUE(pPage);
    // Page and button are put into the state that a real attach would reverse, so that a bookmark
    // attach changing either one would show.
    pPage->Show(false);
    m_upHarness->Find("wsButtonNextPage")->SetVisible(false);
    CTalvekWelcomeScreenAccordionPagesAdapter adapter(m_upScreen.get());
    adapter.OnPageAttached(2, true);
    EXPECT_FALSE(pPage->GetVisible());
    EXPECT_FALSE(Visible("ButtonNextPage"));
    adapter.OnPageAttached(2, false);
    EXPECT_TRUE(pPage->GetVisible());
    // Page 2 was attached but page 0 is still current, so Next appears. Had the controls followed
    // the attached page, the last of three, it would stay hidden.
    EXPECT_TRUE(Visible("ButtonNextPage")) << "the controls follow the current page";
    EXPECT_EQ(adapter.GetPagesCount(), 3);
    EXPECT_FALSE(adapter.GetPageContainerInstance(3)) << "outside the list";
}

TEST_F(WelcomeScreenTest, ALayoutWithoutTheAccordionShowsNothing)
{
    m_upHarness->Build(R"({"type": "framelayout", "id": "bare", "children": [{"type": "button", "id": "bareButtonClose"}]})");
    m_definitions = CViewHarnessModule::Definitions(R"({"defLobbyWelcomeScreenConfiguration": {"pages": [{"id": "x"}]}})");
    Screen screen;
    // Create succeeds here, since it needs only the container and the pages; the lack of an
    // accordion shows up in Show, which returns false before posting a notice.
    ASSERT_TRUE(screen.Create(m_upHarness->Find("bare"), &m_definitions));
    m_upHarness->ClearPosted();
    EXPECT_FALSE(screen.Show(true));
    EXPECT_TRUE(Notices().empty());
}

} // namespace
