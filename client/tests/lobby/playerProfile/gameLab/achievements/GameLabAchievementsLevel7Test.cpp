// Achievements level 7 on a headless stage with the real Game Lab table: the records from their configuration,
// values and dates from the recorded "maximumDays" with no read outside either list, the rows the provider
// builds, the provider attached while the page is shown (and around a turn of the device), and rows refreshed
// on a language change.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel7ListDataProvider.h"
#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsLevel7Page.h"
#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabAchievementsSuite.h"
#include "framework/base/IDataObserver.h"
#include "framework/displayobj/lists/CListView.h"

using ktvclienttest::gamelab::CGameLabAchievementsSuite;

namespace {

// Records by their data index 1, 0, 9 (beyond any list) and one without an index or label.
constexpr const char* kRecords =
    R"("gameTypesOrderData": [[1, 0, "rec.b"], [0, 0, "rec.a"], [9, 0, "rec.z"], [2]])";
// 2024-02-01 12:00 UTC: the same day in every zone within twelve hours of it.
constexpr const char* kNoon = "1706788800";

// Latches the first change and never resets, so it must be registered before the step under test
// and serves for one check only.
class CChangeWitness : public libzarn::IDataObserver {
public:
    void OnChanged() override { m_bChanged = true; }
    // Left empty so that a mere invalidation does not pass for a change.
    void OnInvalidated() override {}
    bool m_bChanged = false;
};

class GameLabAchievementsLevel7Test : public CGameLabAchievementsSuite {
protected:
    // Gives null when the row or child is missing or the child is no text field. In these rows
    // child 0 is the value, 1 the label and 2 the date. The pointer is raw, so the caller keeps
    // the row alive while using it.
    static libzarn::ITextField* RowText(const std::shared_ptr<libzarn::IDisplayObject>& spRow, int nChild)
    {
        auto spChild = spRow ? spRow->GetChildAt(nChild) : nullptr;
        return spChild ? dynamic_cast<libzarn::ITextField*>(spChild.get()) : nullptr;
    }
};

// A record finds its entry by its data index, not by its own position: record 0 has index 1 and so
// reads the second entry of "maximumDays".
TEST_F(GameLabAchievementsLevel7Test, RecordsTakeValuesAndDatesFromTheirEntriesAndKeepTheirTextsOtherwise)
{
    auto* pPage = Make<CGameLabAchievementsLevel7Page>(7, kRecords);
    ASSERT_NE(pPage, nullptr);
    const auto& spProvider = pPage->GetProvider();
    ASSERT_EQ(spProvider->GetCount(), 4);
    struct SStep {
        std::string strDays;
        const char* values[4];
        const char* dates[4];
    };
    // The steps share one page and build on each other, so their order matters. In the first,
    // record 0 takes [7, "01.02.2024"] with the date text as it stands, and record 1 takes [1500],
    // shown as "1,500". In the second, the 0 in [8, 0] clears the date record 0 had. Its third
    // entry, 30, shows that the lone 2 of record 3 is not used as an index: that record stays
    // empty. The last step must leave the results of the second.
    for (const SStep& step : {
             // Two entries for four records: records 2 and 3 are not reached; one element keeps the date.
             SStep{"[[1500], [7, \"01.02.2024\"]]", {"7", "1,500", "", ""}, {"01.02.2024", "", "", ""}},
             SStep{std::string("[[1500, ") + kNoon + "], [8, 0], [30, " + kNoon + "]]",
                   {"8", "1,500", "", ""}, {"", "01.02.2024", "", ""}},
             // Entries that are empty or no lists change nothing.
             SStep{"[[], \"x\", 5]", {"8", "1,500", "", ""}, {"", "01.02.2024", "", ""}},
         }) {
        // Answer() only supplies the data; the records change when the page reads them in
        // UpdatePageContentUI().
        Answer(7, "{\"maximumDays\": " + step.strDays + "}");
        pPage->UpdatePageContentUI();
        const auto records = spProvider->GetRecords();
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(std::string(records[i].strValue.c_str()), step.values[i]) << step.strDays << " record " << i;
            EXPECT_EQ(std::string(records[i].strDate.c_str()), step.dates[i]) << step.strDays << " record " << i;
        }
        EXPECT_EQ(records[3].strLabelKey, "") << "an element of one entry has no label";
    }
}

TEST_F(GameLabAchievementsLevel7Test, RowsCarryTheRecordTextsAndHideAnEmptyDate)
{
    // Supplied before Show(), which reads it. Record 0 has index 1 and gets [42, 0], record 1 gets
    // 1500 and the noon date.
    Answer(7, std::string("{\"maximumDays\": [[1500, ") + kNoon + "], [42, 0]]}");
    auto* pPage = Make<CGameLabAchievementsLevel7Page>(7, kRecords);
    ASSERT_NE(pPage, nullptr);
    ASSERT_TRUE(pPage->Show(true));
    auto* pList = pPage->GetCurrentSet()->pListViewRecords;
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->GetDataProvider(), pPage->GetProvider()) << "attached once the data were read";

    const auto& spProvider = pPage->GetProvider();
    auto spRow0 = spProvider->GetDisplayObject(0, nullptr);
    ASSERT_NE(spRow0, nullptr);
    EXPECT_EQ(TextOf(RowText(spRow0, 0)), "42");
    EXPECT_EQ(RowText(spRow0, 1)->GetTextLangId(), "rec.b");
    EXPECT_FALSE(Visible(RowText(spRow0, 2))) << "a date of 0 hides the field";
    // Row 0 has just hidden its date field, so reusing it for record 1 shows that filling a row
    // also makes the field visible again. Both pointers now name one object, which is why the
    // checks of row 0 come first.
    auto spRow1 = spProvider->GetDisplayObject(1, spRow0);
    EXPECT_EQ(spRow1, spRow0) << "a recycled row is filled again";
    EXPECT_EQ(TextOf(RowText(spRow1, 0)), "1,500");
    EXPECT_EQ(TextOf(RowText(spRow1, 2)), "01.02.2024");
    EXPECT_TRUE(Visible(RowText(spRow1, 2)));
    // With four records, 4 is the first position past the end.
    EXPECT_EQ(spProvider->GetDisplayObject(4, nullptr), nullptr);
    EXPECT_EQ(spProvider->GetDisplayObject(-1, nullptr), nullptr);

    ASSERT_TRUE(pPage->Show(false));
    EXPECT_EQ(pList->GetDataProvider(), nullptr) << "hiding detaches the provider";
}

TEST_F(GameLabAchievementsLevel7Test, TurningTheDeviceDetachesTheProviderBeforeAndAttachesItAfter)
{
    Answer(7, "{\"maximumDays\": [[5], [6]]}");
    auto* pPage = Make<CGameLabAchievementsLevel7Page>(7, kRecords);
    ASSERT_NE(pPage, nullptr);
    // Taken once before the turn; the checks during and after it look at this same list.
    auto* pList = pPage->GetCurrentSet()->pListViewRecords;
    ASSERT_NE(pList, nullptr);
    ASSERT_TRUE(pPage->Show(true));
    ASSERT_EQ(pList->GetDataProvider(), pPage->GetProvider());
    pPage->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_EQ(pList->GetDataProvider(), nullptr) << "detached before the turn";
    // The data change between the two calls, so the new value can only come from
    // OnOrientationChanged(). Record 0 with index 1 goes from 6 to 60.
    Answer(7, "{\"maximumDays\": [[70], [60]]}");
    pPage->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    EXPECT_EQ(pList->GetDataProvider(), pPage->GetProvider()) << "attached after it";
    EXPECT_EQ(pPage->GetProvider()->GetRecords()[0].strValue, "60") << "the turn re-reads the data";
}

TEST_F(GameLabAchievementsLevel7Test, ALanguageChangeRefreshesTheRowsAndAMissingRowDefinitionFailsTheCreation)
{
    auto* pPage = Make<CGameLabAchievementsLevel7Page>(7, kRecords);
    ASSERT_NE(pPage, nullptr);
    auto spWitness = std::make_shared<CChangeWitness>();
    pPage->GetProvider()->RegisterDataSetObserver(spWitness);
    // The page has not been shown here, so the refresh must reach the provider's observers without
    // Show().
    pPage->OnAppLanguageChanged();
    EXPECT_TRUE(spWitness->m_bChanged);

    std::string strDefinitions = ktvclienttest::gamelab::AchievementsDefinitions(7, kRecords);
    // Renames the first occurrence from "def..." to "xyz...", which keeps the JSON valid but makes
    // the lookup by name fail. If the name is not found at all, replace() throws
    // std::out_of_range, so a renamed definition cannot pass unnoticed.
    strDefinitions.replace(strDefinitions.find("defGameLabAchievementsLevel7PageListItemLandscape"), 3, "xyz");
    CKtvObject definitions = ktvpokertest::CViewHarnessModule::Definitions(strDefinitions);
    // Set up by hand because the result of Create() itself is checked; the creation parameters
    // have to be in place before that call.
    CGameLabAchievementsLevel7Page page;
    page.SetCreationParams(
        ktvpokertest::CViewHarnessModule::DefinitionValue(ktvclienttest::gamelab::AchievementsCreationParams(7)));
    EXPECT_FALSE(page.Create(m_upHarness->Find("host"), &definitions));
}

} // namespace
