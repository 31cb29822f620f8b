// The daily-specials welcome page with a fake provider item and promotions helper, the real tournaments table fed
// as the server would, a fixed clock and the UTC zone: the event's texts and times, the tournaments it counts, the
// non-monetary description, the check-box label, the buttons and the read-more link.

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/welcome/CTalvekWelcomeScreenDailySpecialsPage.h"
#include "client/tests/lobby/welcome/support/CWelcomeFakes.h"
#include "client/tests/lobby/welcome/support/CWelcomeTestDefinitions.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/services/promotions/providers/dailyspecials/CDailySpecialsPromotionProvider.h"
#include "pokerlib/tests/services/promotions/providers/dailyspecials/support/CDailySpecialsSuite.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

using ktvpokertest::CFakeDailySpecialsItem;
using ktvpokertest::CFakePromotionsHelper;
using ktvclienttest::welcome::CScopedWelcomeServices;
using ktvclienttest::welcome::CWelcomeDatabase;
using ktvpokerlib::CDateTimeUtil;
using ktvpokertest::CViewHarnessModule;
using Page = CTalvekWelcomeScreenDailySpecialsPage;

namespace {

// The id "host" matters: Shown() looks this layout up by it and gives it to the page as container.
constexpr const char* HOST = R"({"type": "framelayout", "id": "host", "width": 320, "height": 240})";
constexpr const char* PARAMS = R"({"prefixPageBaseDefId": "pb", "prefixPageBookmarkDefId": "bm", "prefixPageDefId": "ds"})";
// The bytes C2 A0 are a no-break space in UTF-8, so a comparison with an ordinary space before the
// zone name would fail. The hex escape ends at the U because that is no hex digit.
constexpr const char* ZONE = "\xC2\xA0UTC";
// Label ids are compared in full, so a test joins this prefix with the last part, as in LANG +
// "textStarts".
constexpr const char* LANG = "welcomeScreen.page.dailySpecials.";

// Seconds since 1970 for a time on 28 December 2026. tm_year counts from 1900 (here 126) and
// tm_mon from 0, so 11 is December. timegm reads the fields as UTC, which keeps the result
// independent of the time zone of the machine running the tests.
int64_t At(int nHour, int nMinute = 0)
{
    struct tm fields {};
    fields.tm_year = 2026 - 1900;
    fields.tm_mon = 11;
    fields.tm_mday = 28;
    fields.tm_hour = nHour;
    fields.tm_min = nMinute;
    return static_cast<int64_t>(timegm(&fields));
}

// The text the page is expected to show for a time: Time(16, 30) gives "16:30", the no-break space
// and "UTC". Five characters and the terminator fit the buffer of eight.
std::string Time(int nHour, int nMinute = 0)
{
    char sz[8];
    std::snprintf(sz, sizeof(sz), "%02d:%02d", nHour, nMinute);
    return std::string(sz) + ZONE;
}

// Loads a zone table holding nothing but UTC and then selects that zone by name, so the expected
// texts need no offset or daylight-saving rule. The ASSERT macros return without a value, which is
// why the function is void.
void UseUtc()
{
    constexpr const char* ZONES = R"({"timezones": {"UTC": [["UTC", "", 0, 253402300799]]}, "rules": {}})";
    CKtvVariant zones;
    ktvdefparser::CKtvDefinitionParser2 parser(ZONES, static_cast<int>(std::strlen(ZONES)), {}, {});
    ASSERT_TRUE(parser.ParseJson(zones));
    ASSERT_TRUE(CDateTimeUtil::InitializeTimeZoneDB(zones));
    CDateTimeUtil::SetTimeZone("UTC", false);
}

// A test fills m_item through Event() and the tournaments through m_spDatabase, then calls
// Shown(), which builds a page over both, and reads the result by child index. In the content, 0
// is the name, 1 the description, 3 and 4 the start label and time, 5 and 6 the end label and
// time, 7 the full-view button, 8 the join button and 9 the read-more link.
class WelcomeScreenDailySpecialsPageTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The date utility keeps static state, so it is reset before this test's zone and clock
        // are set, and again in TearDown for the tests that follow.
        CDateTimeUtil::Reset();
        UseUtc();
        // Noon lies two hours before the start that Event() sets, so the event is of today but has
        // not begun.
        CDateTimeUtil::SetFixedTime(At(12));
        // The helper gets a plain pointer to the item, and the services one to the helper. Both
        // are members of the fixture and so outlive the page that reads them.
        m_helper.pDaily = &m_item;
        m_upServices = std::make_unique<CScopedWelcomeServices>(m_spDatabase, &m_helper);
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(HOST));
        // The ids end in the event id, 17. The description takes the start as {0}, the end as {1}
        // and the whole span as {2}, so one text checks all three.
        m_localizer.Labels({{"welcomeScreen.page.dailySpecials.nameEvent17", "Happy hour"},
                            {"welcomeScreen.page.dailySpecials.descriptionEvent17", "From {0} to {1}: {2}"},
                            {"welcomeScreen.page.dailySpecials.textDoNotShow", "Hide {0}"}});
    }
    void TearDown() override
    {
        // The page goes first because its objects hang in the harness's tree and it reads the
        // services; each thing released here is no longer used by what remains.
        m_upPage.reset();
        m_upHarness.reset();
        m_upServices.reset();
        CDateTimeUtil::Reset();
    }
    // Today's event 17 of that table type from 14:00 to 20:00, with the tags.
    void Event(int32_t nTableType, std::vector<TKtvString<char>> vecTags = {"daily"}, int nEndHour = 20)
    {
        // A new record each time, so nothing from an earlier case of a loop stays in today's
        // event.
        m_item.spToday = std::make_shared<CFakeDailySpecialsItem::EventRecord>();
        m_item.spToday->nId = 17;
        m_item.spToday->nEventTableType = nTableType;
        m_item.spToday->ullStart = static_cast<uint64_t>(At(14));
        m_item.spToday->ullEnd = static_cast<uint64_t>(At(nEndHour));
        m_item.spToday->vecTags = std::move(vecTags);
    }
    // Every call makes a new page and destroys the one before, so references and child pointers
    // from an earlier call are no longer valid. Texts are filled in for the data present at this
    // point, so the event and the tournaments have to be set first.
    Page& Shown(bool bExcludeStarted = false)
    {
        // The helpers return the members of a JSON object without its braces, which are added
        // here. The result is kept in a fixture member because the page is given its address.
        m_definitions = CViewHarnessModule::Definitions(
            "{" + ktvclienttest::welcome::WithExclude(ktvclienttest::welcome::FaceDefinitions(), bExcludeStarted) + "}");
        m_upPage = std::make_unique<Page>();
        // The parser helper yields an object while the page wants a variant, so the parameters are
        // wrapped under the key "v" and taken out again.
        CKtvObject params = CViewHarnessModule::Definitions(std::string(R"({"v": )") + PARAMS + "}");
        CKtvVariant value;
        params.GetParameter("v", value);
        m_upPage->SetCreationParams(value);
        // EXPECT instead of ASSERT, since ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(m_upPage->Create(m_upHarness->Find("host"), &m_definitions));
        m_upPage->Show(true);
        return *m_upPage;
    }
    // Walks from the page root to its third child, to that one's first child, and then to the
    // index asked for. The pointer is borrowed from the tree and lasts as long as the page.
    libzarn::IDisplayObject* Content(int nIndex)
    {
        return m_upPage->GetPageContainerDisplayObjectPtr()->GetChildAt(2)->GetChildAt(0)->GetChildAt(nIndex).get();
    }
    // The index must be that of a text field, as LangId() and Text() use the result without
    // checking it.
    libzarn::ITextField* Field(int nIndex)
    {
        return static_cast<libzarn::ITextField*>(Content(nIndex)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    }
    // The id set on the field, not the translated text, so labels that the localizer was not given
    // can be checked too.
    std::string LangId(int nIndex) { return std::string(Field(nIndex)->GetTextLangId()); }
    std::string Text(int nIndex) { return std::string(Field(nIndex)->GetText()); }
    bool Visible(int nIndex) { return Content(nIndex)->GetVisible(); }

    std::shared_ptr<CWelcomeDatabase> m_spDatabase = std::make_shared<CWelcomeDatabase>();
    CFakeDailySpecialsItem m_item;
    CFakePromotionsHelper m_helper;
    std::unique_ptr<CScopedWelcomeServices> m_upServices;
    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::unique_ptr<Page> m_upPage;
};

TEST_F(WelcomeScreenDailySpecialsPageTest, ACashEventShowsItsNameIconDescriptionAndStartAndEnd)
{
    // The end is moved to 18:00 so that it differs from the default of 20:00.
    Event(0, {"daily"}, 18);
    Shown();
    EXPECT_EQ(LangId(0), std::string(LANG) + "nameEvent17");
    // In full "From 14:00 UTC to 18:00 UTC: 14:00-18:00 UTC": the span names the zone once, after
    // its end.
    EXPECT_EQ(Text(1), "From " + Time(14) + " to " + Time(18) + ": 14:00-" + Time(18));
    EXPECT_EQ(LangId(3), std::string(LANG) + "textStarts");
    EXPECT_EQ(Text(4), Time(14));
    EXPECT_EQ(LangId(5), std::string(LANG) + "textEnds");
    EXPECT_EQ(Text(6), Time(18));
    for (int nIndex : {4, 5, 6})
        EXPECT_TRUE(Visible(nIndex)) << nIndex;
}

// With the event from 14:00 to 20:00, the second case keeps two of seven tournaments: 13:59 and
// 20:01 fall outside, one has no time, one is cancelled and one has another tag. When a single
// tournament remains, as at 16:30 in the third case, it is announced as the last start and the
// ends line is hidden.
TEST_F(WelcomeScreenDailySpecialsPageTest, ATournamentEventCountsItsTournamentsInsideTheEvent)
{
    struct STournament {
        int64_t nTime; // -1: no "time"
        const char* pszStatus;
        const char* pszTag;
    };
    struct SCase {
        const char* pszWhat;
        std::vector<STournament> tournaments;
        // When set, a tournament counts if its status is NOT_STARTED or empty: of 15:00, 16:00 and
        // 17:00 in that case, the running one at 16:00 drops out and the last start is 17:00.
        bool bExcludeStarted;
        std::vector<TKtvString<char>> vecTags;
        const char* pszStartsLabel;
        std::string strStarts; // empty: hidden
        const char* pszEndsLabel;
        std::string strEnds; // empty: the ends line hidden
    } const cases[] = {
        {"three", {{At(15), "", "daily"}, {At(16, 30), "REGISTERING", "daily"}, {At(19), "", "daily"}}, false, {"daily"},
         "textFirstStarts", Time(15), "textLastStarts", Time(19)},
        {"the boundaries count, the rest never",
         {{At(14), "", "daily"}, {At(20), "", "daily"}, {At(13, 59), "", "daily"}, {At(20, 1), "", "daily"},
          {-1, "", "daily"}, {At(16), "CANCELLED", "daily"}, {At(17), "", "other"}},
         false, {"daily"}, "textFirstStarts", Time(14), "textLastStarts", Time(20)},
        {"one", {{At(16, 30), "", "daily"}, {At(21), "", "daily"}}, false, {"daily"}, "textLastStarts", Time(16, 30),
         nullptr, ""},
        {"none", {{At(16), "CANCELLED", "daily"}}, false, {"daily"}, "noMoreGamesForToday", "", nullptr, ""},
        {"only those not started, and those without status",
         {{At(15), "NOT_STARTED", "daily"}, {At(16), "RUNNING", "daily"}, {At(17), "", "daily"}}, true, {"daily"},
         "textFirstStarts", Time(15), "textLastStarts", Time(17)},
        {"an event without tags asks for nothing", {{At(15), "", "daily"}}, false, {}, "noMoreGamesForToday", "",
         nullptr, ""},
    };
    for (const SCase& test : cases) {
        // The table is shared by all cases; without the reset, tournaments of one case would be
        // counted in the next.
        m_spDatabase->m_tournaments.Reset();
        for (size_t i = 0; i < test.tournaments.size(); ++i)
            m_spDatabase->AddTournament(100 + i, test.tournaments[i].nTime, test.tournaments[i].pszStatus,
                                        test.tournaments[i].pszTag);
        Event(1, test.vecTags);
        Shown(test.bExcludeStarted);
        // The start label is checked in every case because it also carries the message that no
        // more games come today; the time beside it is then hidden.
        EXPECT_EQ(LangId(3), std::string(LANG) + test.pszStartsLabel) << test.pszWhat;
        EXPECT_EQ(Visible(4), !test.strStarts.empty()) << test.pszWhat;
        if (!test.strStarts.empty()) {
            EXPECT_EQ(Text(4), test.strStarts) << test.pszWhat;
        }
        EXPECT_EQ(Visible(5), test.pszEndsLabel != nullptr) << test.pszWhat;
        EXPECT_EQ(Visible(6), !test.strEnds.empty()) << test.pszWhat;
        // The end label and the end time are set together in the cases, so one condition covers
        // both.
        if (test.pszEndsLabel) {
            EXPECT_EQ(LangId(5), std::string(LANG) + test.pszEndsLabel) << test.pszWhat;
            EXPECT_EQ(Text(6), test.strEnds) << test.pszWhat;
        }
    }
}

TEST_F(WelcomeScreenDailySpecialsPageTest, ANonMonetaryJurisdictionTakesItsOwnDescriptionOnlyWhenTheLabelExists)
{
    Event(0);
    m_helper.bMonetary = false;
    Shown();
    // rfind with position 0 can match at the start alone, which makes this a test for a prefix.
    EXPECT_EQ(Text(1).rfind("From ", 0), 0u) << "no non-monetary label: the ordinary description";
    // The id has "NonMonetary" between the usual name and the event id. The page is shown again
    // afterwards because the description is filled in when it is shown.
    m_localizer.Labels({{"welcomeScreen.page.dailySpecials.descriptionEventNonMonetary17", "Play money {0}"}});
    Shown();
    EXPECT_EQ(Text(1), "Play money " + Time(14));
}

TEST_F(WelcomeScreenDailySpecialsPageTest, TheCheckBoxLabelNeedsTodaysEvent)
{
    Shown();
    TKtvString<char> strLabel;
    EXPECT_FALSE(m_upPage->GetDoNotShowCheckBoxTextLabel(strLabel));
    // The page is not shown again: the label is composed from today's event at the time of the
    // call. The name label "Happy hour" replaces {0} in "Hide {0}".
    Event(0);
    EXPECT_TRUE(m_upPage->GetDoNotShowCheckBoxTextLabel(strLabel));
    EXPECT_EQ(std::string(strLabel), "Hide Happy hour");
}

TEST_F(WelcomeScreenDailySpecialsPageTest, TheButtonsPostTheirMessageAndThenClose)
{
    struct SCase {
        const char* pszWhat;
        int nButton;
        bool bEvent;
        std::vector<int> expected; // 0: the join message, whatever its id
    } const cases[] = {
        {"full view", 7, true, {Page::ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW, Page::GM_KTVPOKER_WELCOME_SCREEN_CLOSED}},
        {"join", 8, true, {0, Page::GM_KTVPOKER_WELCOME_SCREEN_CLOSED}},
        {"join without an event only closes", 8, false, {Page::GM_KTVPOKER_WELCOME_SCREEN_CLOSED}},
    };
    for (const SCase& test : cases) {
        // Clears the event left by the case before, so that the last case really runs without one.
        m_item.spToday.reset();
        if (test.bEvent)
            Event(0);
        Shown();
        // Drains what creating and showing the page posted, so that the list cleared next holds
        // only what the click causes.
        ASSERT_TRUE(m_upHarness->Pump());
        m_upHarness->ClearPosted();
        EXPECT_EQ(m_upPage->OnMessage(Content(test.nButton), Page::ZRM_LCLICK_END, CKtvVariant()), 0) << test.pszWhat;
        ASSERT_TRUE(m_upHarness->Pump());
        std::vector<int> vecPosted;
        for (const CViewHarnessModule::SPosted& posted : m_upHarness->Posted()) {
            // Pump() puts a marker message of its own into the record, which is not part of what
            // the page sent.
            if (posted.nId != CViewHarnessModule::PUMP_MARKER_ID)
                vecPosted.push_back(posted.nId);
        }
        // An ASSERT, because the loop below indexes the expected list with positions of the posted
        // one.
        ASSERT_EQ(vecPosted.size(), test.expected.size()) << test.pszWhat;
        for (size_t i = 0; i < vecPosted.size(); ++i) {
            // For the join message it is enough that something other than the close message comes
            // first; its order before the close is what counts.
            if (test.expected[i] == 0)
                EXPECT_NE(vecPosted[i], Page::GM_KTVPOKER_WELCOME_SCREEN_CLOSED) << test.pszWhat;
            else
                EXPECT_EQ(vecPosted[i], test.expected[i]) << test.pszWhat;
        }
    }
}

TEST_F(WelcomeScreenDailySpecialsPageTest, TheReadMoreLinkOpensTodaysLinkAsAnAppLink)
{
    std::vector<std::pair<std::string, bool>> vecOpened;
    // Stands in for opening links: it records the text and the flag in call order.
    CKtvPokerLibApplicationFactory::SetAppLinkOpener(
        [&](const TKtvString<char>& strLink, bool bDeepLink) { vecOpened.emplace_back(std::string(strLink), bDeepLink); });
    Event(0);
    Shown();
    Content(9)->DispatchEventWith(libzarn::IDisplayObject::EVENT_TOUCH_END, false, nullptr);
    EXPECT_TRUE(vecOpened.empty()) << "no link today";
    // Set after the page was shown, so the second touch finds it only because the link is read
    // from the item on touch and not kept from creation.
    m_item.strReadMore = "https://127.0.0.1/daily";
    Content(9)->DispatchEventWith(libzarn::IDisplayObject::EVENT_TOUCH_END, false, nullptr);
    ASSERT_EQ(vecOpened.size(), 1u);
    EXPECT_EQ(vecOpened[0].first, "https://127.0.0.1/daily");
    EXPECT_FALSE(vecOpened[0].second);
}

} // namespace

// The promotions service of the application: the daily-specials item is the real provider.
class CRealDailySpecialsHelper : public CFakePromotionsHelper {
public:
    // Answers for the daily-specials interface with the real provider, whatever bOnlyActive says.
    // Other ids, and every id while pProvider is null, go to the fake.
    bool QueryProviderItem(const char* pszIID, bool bOnlyActive, void** ppItem) override
    {
        if (pProvider && std::strcmp(pszIID, ktvpokerlib::IDailySpecialsPromotionProviderItem::IID) == 0) {
            *ppItem = static_cast<ktvpokerlib::IDailySpecialsPromotionProviderItem*>(pProvider);
            return true;
        }
        return CFakePromotionsHelper::QueryProviderItem(pszIID, bOnlyActive, ppItem);
    }
    // Not owned; the test keeps the provider alive while the page uses it.
    ktvpokerlib::CDailySpecialsPromotionProvider* pProvider = nullptr;
};

TEST_F(WelcomeScreenDailySpecialsPageTest, TheRealProvidersEventOfTheServersScheduleIsShown)
{
    // The fixture's services are dropped first because the provider is started over a database of
    // its own. They are made again below, with the helper that hands out this provider.
    m_upServices.reset();
    auto spDailyDatabase = std::make_shared<ktvpokertest::CDailySpecialsTestDatabase>();
    // The schedule below refers to this table by its id, 101.
    spDailyDatabase->cash.Add(101, "Holdem", "NL", "trad", 0);
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDailyDatabase);
    ktvpokertest::CRequestRecorder requests;
    auto upProvider = std::make_unique<ktvpokerlib::CDailySpecialsPromotionProvider>();
    ASSERT_TRUE(upProvider->InitializePromotionProvider(
        ktvpokertest::Json(R"({"id": "dailyspecials", "icon": "ds", "promoTitle": "Daily", "events": {"17": {}}})")));
    ASSERT_TRUE(upProvider->StartPromotionProvider());
    // 28 December 2026 is a Monday: the first day of the week.
    spDailyDatabase->daily.Update(ktvpokertest::Json(
        ("{\"events\":[" + ktvpokertest::WeekJson({{0, ktvpokertest::DayJson(17, 0, At(14), At(18), "[101]")}}) + "]}")
            .c_str()));
    // The update message is handed to the provider directly, so no message pump has to run before
    // the new schedule is taken in.
    upProvider->OnMessage(nullptr, ktvpokerlib::CKtvPokerDBDailySpecialsPromo::ZRM_KTVPOKERLIB_DAILY_SPECIALS_PROMO_UPDATED,
                          CKtvVariant());
    // Checked before the page is built, so that a schedule the provider did not accept shows up
    // here and not as wrong texts.
    ASSERT_TRUE(upProvider->IsPromotionProviderItemActive(nullptr));
    CRealDailySpecialsHelper helper;
    helper.pProvider = upProvider.get();
    m_upServices = std::make_unique<CScopedWelcomeServices>(m_spDatabase, &helper);
    Shown();
    EXPECT_EQ(LangId(0), std::string(LANG) + "nameEvent17");
    EXPECT_EQ(Text(4), Time(14));
    EXPECT_EQ(Text(6), Time(18));
    // The page reads from the provider, so it is destroyed before the provider is stopped and
    // released.
    m_upPage.reset();
    upProvider->StopPromotionProvider();
    upProvider.reset();
}
