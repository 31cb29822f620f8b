// The series and generic series pages over the real tournaments table: the tours listed (order, late registration,
// entry, cut at the texts), the period text's bytes in the player's zone, the leaderboard elements, and the buttons.

#include <gtest/gtest.h>

#include <string>

#include "client/tests/ui/promotions/pages/virtual/support/CVirtualPromoPagesFixture.h"
#include "client/ui/promotions/pages/virtual/CGenericMTTVirtualPromoViewPage.h"
#include "client/ui/promotions/pages/virtual/CSeriesMTTVirtualPromoViewPage.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokertest {
namespace {

constexpr const char* NBSP = "\xC2\xA0";
constexpr const char* SERIES_ROOT = "srPage";

// The number of tours sets how many tour texts the layout has, and with it the longest list the
// page can show.
std::string SeriesDefinitions(int nTours)
{
    return R"({"defSeriesMTTVirtualPromoViewPageLandscape": )" +
           VirtualPageTree(SERIES_ROOT,
                           {"frame:ReadMoreLayout", "button:ButtonOpenLeaderboards", "button:ButtonOpenTournaments", "TextPeriod",
                            "TextBuyInInfo", "TextQualifierInfo", "TextLeaderboardsInfo", "TextDynamicActivationInfo",
                            "tours:" + std::to_string(nTours)}) +
           "}";
}

class SeriesMTTVirtualPromoViewPageTest : public CVirtualPromoPagesSuite {
protected:
    // Takes the interface type, so any page view can be passed; the id names the object that acts
    // as the click's sender.
    int Click(ktvpokerlib::IPromotionPagesView& page, const char* pszId)
    {
        return page.OnMessage(Find(pszId).get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
    }
    // A hidden text gives "-" whatever it contains, so text left from an earlier showing is not
    // mistaken for a listed tour.
    std::string Tour(int n) { return Visible("srPageTour" + std::to_string(n)) ? TextOf("srPageTour" + std::to_string(n)) : "-"; }
};

// The present is Monday 10:00 UTC. Tournaments 3, 4 and 6 cannot be entered and 9 has another tag,
// which leaves 5, 2, 1, 7 and 8 in order of start. Numbers 2 and 1 start together, so the higher
// buy-in of 50 comes first, and with four texts number 8 drops out.
TEST_F(SeriesMTTVirtualPromoViewPageTest, ListsEnterableToursByTimeThenHigherBuyIn)
{
    const int64_t NOW = MONDAY + 10 * 3600;
    AddTournament(1, MONDAY + 19 * 3600, R"("buyIn":10)");
    AddTournament(2, MONDAY + 19 * 3600, R"("buyIn":50)");
    // Running: late registration closed, and open but entry not allowed.
    AddTournament(3, MONDAY + 9 * 3600, R"("buyIn":10,"tournamentStatus":"RUNNING","registrationCloses":)" + std::to_string(NOW - 1));
    AddTournament(4, MONDAY + 9 * 3600,
                  R"("buyIn":10,"tournamentStatus":"RUNNING","entryAllowed":false,"registrationCloses":)" + std::to_string(NOW + 600));
    AddTournament(5, MONDAY + 8 * 3600,
                  R"("buyIn":10,"tournamentStatus":"LATE_REGISTRATION","registrationCloses":)" + std::to_string(NOW + 600));
    AddTournament(6, MONDAY + 21 * 3600, R"("buyIn":10,"tournamentStatus":"ENDED")");
    AddTournament(7, MONDAY + 22 * 3600, R"("buyIn":10,"tournamentStatus":"NOT_STARTED")");
    AddTournament(8, MONDAY + 23 * 3600, R"("buyIn":10)"); // one tournament more than texts
    AddTournament(9, MONDAY + 20 * 3600, R"("buyIn":10)", R"(["other"])");
    m_item.tags = Json(R"(["series"])");
    CSeriesMTTVirtualPromoViewPage page;
    ASSERT_TRUE(Make(page, SeriesDefinitions(4)));
    ASSERT_TRUE(page.Show(true));
    // Times in CET, one hour east of UTC.
    EXPECT_EQ(Tour(0), "9 Mar, 09:00 - T5");
    EXPECT_EQ(Tour(1), "9 Mar, 20:00 - T2");
    EXPECT_EQ(Tour(2), "9 Mar, 20:00 - T1");
    EXPECT_EQ(Tour(3), "9 Mar, 23:00 - T7");
}

// One tour for two texts hides the second text. Afterwards the item loses its tags, and an item
// without tags must match no tournament rather than every one.
TEST_F(SeriesMTTVirtualPromoViewPageTest, FewerToursThanTextsHideTheRestAndNoTagsListNothing)
{
    AddTournament(1, MONDAY + 19 * 3600, R"("buyIn":10)");
    m_item.tags = Json(R"(["series"])");
    CSeriesMTTVirtualPromoViewPage page;
    ASSERT_TRUE(Make(page, SeriesDefinitions(2)));
    ASSERT_TRUE(page.Show(true));
    EXPECT_EQ(Tour(0), "9 Mar, 20:00 - T1");
    EXPECT_EQ(Tour(1), "-");
    // The series loses its tags: after the next showing nothing is listed.
    ASSERT_TRUE(page.Show(false));
    m_item.tags = CKtvVariant();
    ASSERT_TRUE(page.Show(true));
    EXPECT_EQ(Tour(0), "-");
}

// Monday 12:00 UTC becomes 13:00 CET and Wednesday 20:00 becomes 21:00. The texts are compared
// byte by byte because a no-break space looks like an ordinary one.
TEST_F(SeriesMTTVirtualPromoViewPageTest, PeriodTextWithNoBreakSpacesAndTheZone)
{
    m_item.bPeriod = true;
    m_item.ullPeriodStart = MONDAY + 12 * 3600;
    m_item.ullPeriodEnd = MONDAY + 2 * DAY + 20 * 3600;
    CSeriesMTTVirtualPromoViewPage page;
    ASSERT_TRUE(Make(page, SeriesDefinitions(1)));
    ASSERT_TRUE(page.Show(true));
    // A std::string is needed so that the literals below can be joined with +. The single ordinary
    // space in the expected text stands after the dash, the one place where the line may break.
    const std::string strNb = NBSP;
    EXPECT_EQ(TextOf("srPageTextPeriod"),
              "9" + strNb + "Mar," + strNb + "13:00" + strNb + "CET" + strNb + "- 11" + strNb + "Mar," + strNb + "21:00" + strNb + "CET");
    EXPECT_TRUE(Visible("srPageTextPeriod"));
    // Without a zone setting: no abbreviation.
    m_spDb->settings.SetValue("timeZone", CKtvVariant(""));
    // The language message makes the shown page build its texts again, so the changed setting
    // takes effect without hiding and showing.
    page.OnMessage(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, CKtvVariant());
    EXPECT_EQ(TextOf("srPageTextPeriod").find("CET"), std::string::npos);
    // A period no longer known leaves no old period behind.
    m_item.bPeriod = false;
    page.OnMessage(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, CKtvVariant());
    // The field is emptied but stays visible.
    EXPECT_EQ(TextOf("srPageTextPeriod"), "");
    EXPECT_TRUE(Visible("srPageTextPeriod"));
}

// With tags the message carries them as a filter. Without tags the schedule is still opened, but
// the message has no payload.
TEST_F(SeriesMTTVirtualPromoViewPageTest, TournamentsButtonOpensTheScheduleFilteredToTheSeries)
{
    struct SCase {
        const char* pszTags;
        bool bPayload;
    } const cases[] = {{R"(["series","big"])", true}, {nullptr, false}};
    for (const SCase& test : cases) {
        Fresh();
        m_item.tags = test.pszTags ? Json(test.pszTags) : CKtvVariant();
        CSeriesMTTVirtualPromoViewPage page;
        ASSERT_TRUE(Make(page, SeriesDefinitions(1)));
        // The witness is created before the click on the hidden page, so the count of one further
        // down also proves that this first click broadcast nothing.
        CBroadcastWitness witness;
        // Hidden: nothing.
        EXPECT_EQ(Click(page, "srPageButtonOpenTournaments"), -1);
        ASSERT_TRUE(page.Show(true));
        EXPECT_EQ(Click(page, "srPageButtonOpenTournaments"), 0);
        int nSeen = 0;
        for (const auto& message : witness.Collect()) {
            if (message.id != CVirtualPromoViewPageBase::ZRM_KTVPOKERLIB_TOURNAMENT_SCHEDULE_FILTERED_OPEN)
                continue;
            ++nSeen;
            // The payload is a map only when there are tags, so its type is checked before the
            // lookup; otherwise the filter stays null.
            const CKtvVariant* pFilter = ktvpokerlib::dbread::IsMap(&message.payload)
                                             ? ktvpokerlib::dbread::Find(message.payload, "externalFilterSetupData")
                                             : nullptr;
            if (test.bPayload) {
                ASSERT_TRUE(pFilter);
                const CKtvVariant* pTags = ktvpokerlib::dbread::Find(*pFilter, "tags");
                ASSERT_EQ(ktvpokerlib::dbread::VectorSize(pTags), 2u);
                // Checking the second tag shows that the whole list is passed on, not just its
                // first entry. The size assertion before it keeps the index in range.
                EXPECT_EQ(std::string(pTags->AsVector()[1]->AsString().c_str()), "big");
            } else {
                EXPECT_EQ(message.payload.GetType(), CKtvVariant::Type::NONE);
            }
        }
        EXPECT_EQ(nSeen, 1) << (test.pszTags ? test.pszTags : "no tags");
    }
}

// The leaderboard button and its text are shown to monetary players only. The provider id is the
// same in both cases, and the page answers 0 to the click even while the button is hidden.
TEST_F(SeriesMTTVirtualPromoViewPageTest, LeaderboardElementsFollowTheJurisdiction)
{
    for (bool bMonetary : {true, false}) {
        Fresh();
        m_item.bMonetary = bMonetary;
        CSeriesMTTVirtualPromoViewPage page;
        ASSERT_TRUE(Make(page, SeriesDefinitions(1)));
        ASSERT_TRUE(page.Show(true));
        EXPECT_EQ(Visible("srPageButtonOpenLeaderboards"), bMonetary);
        EXPECT_EQ(Visible("srPageTextLeaderboardsInfo"), bMonetary);
        // Without the opt-in feature the opted-in text stays hidden.
        EXPECT_FALSE(Visible("srPageTextDynamicActivationInfo"));
        EXPECT_EQ(std::string(page.GetLeaderboardProviderId().c_str()), "leaderboard");
        EXPECT_EQ(Click(page, "srPageButtonOpenLeaderboards"), 0);
    }
}

// The generic page: the configuration names its root id and prefix; children by index paths on the root's tag.
std::string GenericDefinitions(bool bKeepTag)
{
    // The layout's root is called "built" on purpose: the tests look for "gnPage", so the page has
    // to apply the id from its configuration. The paths in the tag count the root's children from
    // "0" to "6". The tag option is an optional member with its own trailing comma, which keeps
    // the JSON valid with and without it.
    return std::string(R"({"weeklyConfig": {"pageContainerId": "gnPage", "containerDefPrefix": "defWeekly",)") +
           (bKeepTag ? R"("keepContainerTag": true,)" : "") +
           R"("langIds": {"buttonOpenTournaments": "gn.tours", "textPromoInfo": "gn.info", "textPromoInfoNonMonetary": "gn.free"}},
        "defWeeklyLandscape": {"type": "framelayout", "id": "built", "width": 400, "height": 300,
            "tag": {"childrenPatterns": {"buttonOpenLeaderboards": "0", "buttonOpenTournaments": "1", "textPromoInfo": "2",
                    "textPeriod": "3", "textLeaderboardsInfo": "4", "textDynamicActiationInfo": "5", "containerTourItems": "6"}},
            "children": [
            {"type": "button", "id": "gnLb", "width": 60, "height": 20, "text": "x"},
            {"type": "button", "id": "gnTours", "width": 60, "height": 20, "text": "x"},
            {"type": "text", "id": "gnInfo", "width": 300, "height": 20},
            {"type": "text", "id": "gnPeriod", "width": 300, "height": 20},
            {"type": "text", "id": "gnLbInfo", "width": 300, "height": 20},
            {"type": "text", "id": "gnDynamic", "width": 300, "height": 20},
            {"type": "linearlayout", "id": "gnTourItems", "children": [{"type": "text", "id": "gnTour0", "width": 300, "height": 20}]}]}})";
}

// Creation needs a configuration id that is not empty and names an existing definition; an empty
// id, an unknown one and a missing key are all refused.
TEST_F(SeriesMTTVirtualPromoViewPageTest, GenericPageNeedsItsConfiguration)
{
    struct SCase {
        const char* pszCustom;
        bool bCreated;
    } const cases[] = {
        {R"({"pageConfigurationDefId": "weeklyConfig"})", true},
        {R"({"pageConfigurationDefId": ""})", false},
        {R"({"pageConfigurationDefId": "missingConfig"})", false},
        {"{}", false},
    };
    for (const SCase& test : cases) {
        m_item.custom = Json(test.pszCustom);
        CGenericMTTVirtualPromoViewPage page;
        EXPECT_EQ(Make(page, GenericDefinitions(false)), test.bCreated) << test.pszCustom;
    }
    // Without a root id the configuration is refused.
    m_item.custom = Json(R"({"pageConfigurationDefId": "weeklyConfig"})");
    // The loop left the custom data at "{}", so a valid id is set again first; otherwise creation
    // would fail for that reason instead of the one tested here.
    std::string strNoRoot = GenericDefinitions(false);
    // Cuts the six letters of "gnPage" out of the text, which turns the root id into an empty
    // string while its key stays in place.
    strNoRoot.replace(strNoRoot.find("gnPage"), 6, "");
    CGenericMTTVirtualPromoViewPage page;
    EXPECT_FALSE(Make(page, strNoRoot));
}

// The configuration has no leaderboard id, so the button and both related texts must stay hidden.
// The player is non-monetary, which also selects "gn.free" for the information text.
TEST_F(SeriesMTTVirtualPromoViewPageTest, GenericPageWithoutLeaderboardIdNeverShowsLeaderboardElements)
{
    AddTournament(1, MONDAY + 19 * 3600, R"("buyIn":10)");
    m_item.tags = Json(R"(["series"])");
    m_item.bMonetary = false;
    for (bool bKeepTag : {false, true}) {
        m_item.custom = Json(R"({"pageConfigurationDefId": "weeklyConfig"})");
        CGenericMTTVirtualPromoViewPage page;
        ASSERT_TRUE(Make(page, GenericDefinitions(bKeepTag)));
        ASSERT_TRUE(page.Show(true));
        const auto spRoot = Find("gnPage");
        ASSERT_TRUE(spRoot);
        EXPECT_TRUE(spRoot->GetVisible());
        // The root's tag carries the child paths used while the page is built. Afterwards it is
        // still a map only if the configuration asks to keep it.
        EXPECT_EQ(ktvpokerlib::dbread::IsMap(&spRoot->GetTag()), bKeepTag);
        EXPECT_FALSE(Visible("gnLb"));
        EXPECT_FALSE(Visible("gnLbInfo"));
        EXPECT_FALSE(Visible("gnDynamic"));
        EXPECT_EQ(LangIdOf("gnInfo"), "gn.free");
        EXPECT_EQ(TextOf("gnTour0"), "9 Mar, 20:00 - T1");
        // The set-up before the loop serves the first pass alone. After Fresh() the tournament,
        // tags and flag are put back so that the second pass runs under the same conditions; the
        // custom data is set at the top of each pass.
        Fresh();
        AddTournament(1, MONDAY + 19 * 3600, R"("buyIn":10)");
        m_item.tags = Json(R"(["series"])");
        m_item.bMonetary = false;
    }
}

} // namespace
} // namespace ktvpokertest
