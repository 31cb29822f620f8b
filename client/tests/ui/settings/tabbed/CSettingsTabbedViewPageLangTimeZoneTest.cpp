// The language and time-zone page inside the settings popup on a headless stage, with the real settings tables
// and the real time-zone database on a fixed server time: the jurisdiction filters, the rows and their texts, the
// marked rows and the clicks.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "client/tests/ui/settings/tabbed/support/CSettingsPagesDefinitions.h"
#include "client/tests/ui/settings/tabbed/support/CSettingsPopupFixture.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewPageLangTimeZone.h"
#include "framework/displayobj/lists/CListView.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace langtimezonepagetest {

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CDateTimeUtil;
using ktvpokertest::Json;
using Page = CSettingsTabbedViewPageLangTimeZone;


// Turns a calendar moment in UTC into seconds since 1970. timegm reads the fields as UTC, where
// mktime would use the zone of the machine running the tests.
int64_t Utc(int nYear, int nMonth, int nDay, int nHour, int nMinute)
{
    // Zeroed first, so the seconds and the fields not set below are 0. The year counts from 1900
    // and the month from 0: July 2024 becomes 124 and 6.
    struct tm fields {};
    fields.tm_year = nYear - 1900;
    fields.tm_mon = nMonth - 1;
    fields.tm_mday = nDay;
    fields.tm_hour = nHour;
    fields.tm_min = nMinute;
    return static_cast<int64_t>(timegm(&fields));
}


// Loads the time-zone database and stops the clock before the page exists, since the page writes
// the current offset into its time-zone rows. Tests set the jurisdiction and stored choices, call
// MakePage, and then compare the row texts, the marked index and the stored strings.
class SettingsPageLangTimeZoneTest : public ktvclienttest::CSettingsPopupSuite {
protected:
    void SetUp() override
    {
        CSettingsPopupSuite::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // an unloaded database.
        ASSERT_TRUE(CDateTimeUtil::InitializeTimeZoneDB(Json(ktvclienttest::SETTINGS_TIME_ZONES)));
        // A summer moment, which is why Berlin appears with +02:00 in the expected rows.
        CDateTimeUtil::SetFixedTime(Utc(2024, 7, 1, 12, 0));
    }
    void TearDown() override
    {
        CSettingsPopupSuite::TearDown();
        // The zone and the fixed time are static and would outlast the fixture. They are reset
        // after the popup's own teardown, and so not while the page may still use them.
        CDateTimeUtil::Reset();
    }
    // strExtra is a piece of JSON added to the page's definitions. It has to bring its own leading
    // comma, as the callers' filters do; the empty default adds nothing.
    bool MakePage(const std::string& strExtra = "")
    {
        if (!MakePopup(ktvclienttest::PopupDefinitions(
                R"({"pageType": 6, "pageCreationData": {"pageContainerDefPrefix": "ltDef"}})", ktvclienttest::LangTimeZonePageDefinitions(strExtra))))
            return false;
        m_spPopup->m_vecApplicationTypes = {6};
        return Open();
    }
    Page* LangPage() const { return dynamic_cast<Page*>(m_spPopup->GetCreatedPage(6)); }
    static std::vector<std::string> Texts(const std::vector<Page::Row>& vecRows)
    {
        std::vector<std::string> vec;
        for (const auto& row : vecRows)
            vec.push_back(row.first.c_str());
        return vec;
    }
    // Posts the list's click message with a row index counted from 0. It does not move the mark
    // itself, so a changed mark afterwards is the page's own reaction.
    void ClickRow(const char* pszList, int nRow)
    {
        CKtvVariant payload;
        payload.AddToMap("selection", nRow);
        m_upHarness->Post(pszList, libzarn::ZRM_ITEM_SELECTED_CLICKED, payload);
        m_upHarness->Pump();
    }
    std::string UserString(const char* pszKey)
    {
        CKtvVariant value;
        // The marker keeps a setting that was never stored apart from one stored as an empty
        // string.
        return m_spDatabase->User().GetValue(pszKey, value) ? std::string(dbread::String(&value).c_str()) : "<none>";
    }
};

TEST(SettingsPageLangTimeZoneFilter, IncludesWinEmptyListsKeepEverything)
{
    // EE lists "et" on both sides: "et" is kept and "en" is dropped, so a filled includes list
    // decides alone. An empty list, an unknown key, an entry that is not a map and a jurisdiction
    // without an entry filter nothing.
    const CKtvVariant map = Json(R"({"NL": {"excludes": ["da"]}, "DK": {"includes": ["da", "en"]},
        "EE": {"includes": ["et"], "excludes": ["et"]}, "SE": {"includes": []}, "DE": {"excludes": []},
        "FR": {"other": ["en"]}, "IT": ["en"]})");
    struct SCase {
        const char* pszJurisdiction;
        const char* pszCode;
        bool bKept;
    } cases[] = {
        {"NL", "da", false}, {"NL", "en", true},  {"DK", "da", true},  {"DK", "de", false},
        {"EE", "et", true},  {"EE", "en", false}, {"SE", "de", true},  {"DE", "de", true},
        {"FR", "en", true},  {"IT", "en", true},  {"", "en", true},    {"XX", "en", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.pszJurisdiction) + "/" + c.pszCode);
        EXPECT_EQ(Page::IsKeptByJurisdiction(map, c.pszJurisdiction, c.pszCode), c.bKept);
    }
    // A filter setting that is not a map at all keeps every code too, even the "da" that the real
    // map drops for NL.
    EXPECT_TRUE(Page::IsKeptByJurisdiction(CKtvVariant("text"), "NL", "da"));
}

TEST(SettingsPageLangTimeZoneText, OffsetsAtTheMomentIncludingDaylightSaving)
{
    // This test has no fixture, so it loads the database itself and resets it at the end. It needs
    // no fixed time because each case passes its own moment.
    ASSERT_TRUE(CDateTimeUtil::InitializeTimeZoneDB(Json(ktvclienttest::SETTINGS_TIME_ZONES)));
    // The Berlin moments come in pairs one minute apart, so an offset worked out from the date
    // alone would fail one of each pair. A zone the database does not know gives the bare name
    // without an offset.
    struct SCase {
        const char* pszZone;
        int64_t llAt;
        const char* pszText;
    } cases[] = {
        {"Asia/Kolkata", Utc(2024, 7, 1, 12, 0), "(UTC+05:30) Name"},
        {"America/Sao_Paulo", Utc(2024, 7, 1, 12, 0), "(UTC-03:00) Name"},
        {"America/St_Johns", Utc(2024, 7, 1, 12, 0), "(UTC-03:30) Name"},
        {"Etc/UTC", Utc(2024, 7, 1, 12, 0), "(UTC+00:00) Name"},
        // The switch days: summer time starts on 31 March and ends on 27 October at 01:00 UTC.
        {"Europe/Berlin", Utc(2024, 3, 31, 0, 59), "(UTC+01:00) Name"},
        {"Europe/Berlin", Utc(2024, 3, 31, 1, 0), "(UTC+02:00) Name"},
        {"Europe/Berlin", Utc(2024, 10, 27, 0, 59), "(UTC+02:00) Name"},
        {"Europe/Berlin", Utc(2024, 10, 27, 1, 0), "(UTC+01:00) Name"},
        {"Mars/Olympus", Utc(2024, 7, 1, 12, 0), "Name"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszText);
        EXPECT_EQ(std::string(Page::TimeZoneRowText(c.pszZone, "Name", c.llAt).c_str()), c.pszText);
    }
    CDateTimeUtil::Reset();
}

TEST_F(SettingsPageLangTimeZoneTest, JurisdictionFiltersKeepTheAvailableOrderAndTheMark)
{
    m_spDatabase->m_strJurisdiction = "DK";
    m_spDatabase->User().SetValue("language", CKtvVariant("da"));
    ASSERT_TRUE(MakePage(R"(, "settingsPopupAvailableLanguagesByJurisdiction": {"DK": {"includes": ["da", "de"]}})"));
    // The filter names "da" first, but the rows keep the order of the available languages, with
    // Deutsch before Dansk.
    EXPECT_EQ(Texts(LangPage()->GetLanguageRows()), (std::vector<std::string>{"Deutsch", "Dansk"}));
    // The mark is an index into the filtered rows: Dansk is the second of two, so 1.
    EXPECT_EQ(LangPage()->GetLanguageProvider()->GetSelectedItem(), 1);
    // Clicking the marked row writes nothing; another writes once.
    m_spDatabase->User().SetValue("language", CKtvVariant("da"));
    ClickRow("settingsPopupLangTimeZonePageLangListView", 1);
    EXPECT_EQ(UserString("language"), "da");
    ClickRow("settingsPopupLangTimeZonePageLangListView", 0);
    EXPECT_EQ(UserString("language"), "de");
    EXPECT_EQ(LangPage()->GetLanguageProvider()->GetSelectedItem(), 0);
}

TEST_F(SettingsPageLangTimeZoneTest, ConfiguredLanguagesReplaceTheDefinitionsList)
{
    // The last entry is not a pair of name and code. It is skipped without spoiling the two before
    // it.
    m_spDatabase->m_mapConfig["appSupportedLanguagesList"] = Json(R"([["Suomi", "fi"], ["Svenska", "sv"], 7])");
    ASSERT_TRUE(MakePage());
    EXPECT_EQ(Texts(LangPage()->GetLanguageRows()), (std::vector<std::string>{"Suomi", "Svenska"}));
}

TEST_F(SettingsPageLangTimeZoneTest, ListsAreBuiltWithoutJurisdictionAndTimeZonesFollowItsChange)
{
    m_spDatabase->User().SetValue("timeZone", CKtvVariant("Asia/Kolkata"));
    ASSERT_TRUE(MakePage(R"(, "settingsPopupAvailableTimeZonesByJurisdiction": {"NL": {"excludes": ["Asia/Kolkata"]}})"));
    // No jurisdiction has been set yet, so the NL filter has no effect and all five zones are
    // listed. "Nowhere" carries no offset.
    EXPECT_EQ(Texts(LangPage()->GetTimeZoneRows()),
              (std::vector<std::string>{"(UTC+02:00) Berlin", "(UTC+05:30) Kolkata", "(UTC-03:00) Sao Paulo",
                                        "(UTC+00:00) UTC", "Nowhere"}));
    EXPECT_EQ(LangPage()->GetTimeZoneProvider()->GetSelectedItem(), 1);
    // The filler row: one more row than zones, of its own view type; a click on it chooses nothing.
    EXPECT_EQ(LangPage()->GetTimeZoneProvider()->GetCount(), 6);
    // Five zones take the rows 0 to 4, so index 5 is the filler.
    EXPECT_EQ(LangPage()->GetTimeZoneProvider()->GetItemViewType(5), 1);
    ClickRow("settingsPopupLangTimeZonePageTimeZoneListView", 5);
    EXPECT_EQ(UserString("timeZone"), "Asia/Kolkata");
    Close();
    // Same time zone, new jurisdiction: the rows follow its filter.
    m_spDatabase->m_strJurisdiction = "NL";
    ASSERT_TRUE(Open());
    // The exclusion takes Kolkata out and leaves four of the five zones.
    EXPECT_EQ(Texts(LangPage()->GetTimeZoneRows()).size(), 4u);
    // The stored zone is no longer among the rows, so no row is marked.
    EXPECT_EQ(LangPage()->GetTimeZoneProvider()->GetSelectedItem(), -1);
    // Row 1 was Kolkata before and is now Sao Paulo, so the click must be resolved against the
    // rebuilt rows.
    ClickRow("settingsPopupLangTimeZonePageTimeZoneListView", 1);
    EXPECT_EQ(UserString("timeZone"), "America/Sao_Paulo");
    // The click does more than store the name: it also makes the zone the current one for the date
    // functions.
    EXPECT_EQ(std::string(CDateTimeUtil::GetCurrentZone().strName.c_str()), "America/Sao_Paulo");
}

TEST_F(SettingsPageLangTimeZoneTest, ReopeningInTheSameJurisdictionKeepsRowsAndMark)
{
    m_spDatabase->User().SetValue("language", CKtvVariant("nl"));
    ASSERT_TRUE(MakePage());
    // The address is kept because a rebuilt list would have the same texts, and comparing those
    // would not reveal the rebuild.
    const Page::Row* pFirst = LangPage()->GetLanguageRows().data();
    EXPECT_EQ(LangPage()->GetLanguageProvider()->GetSelectedItem(), 2);
    Close();
    ASSERT_TRUE(Open());
    EXPECT_EQ(LangPage()->GetLanguageRows().data(), pFirst);
    EXPECT_EQ(LangPage()->GetLanguageProvider()->GetSelectedItem(), 2);
    // A language chosen elsewhere is marked when the settings change.
    m_spDatabase->User().SetValue("language", CKtvVariant("et"));
    // The popup stays open here: pumping delivers the settings change, and the mark moves from 2
    // to 4 without a reopening.
    m_upHarness->Pump();
    EXPECT_EQ(LangPage()->GetLanguageProvider()->GetSelectedItem(), 4);
}

} // namespace langtimezonepagetest
