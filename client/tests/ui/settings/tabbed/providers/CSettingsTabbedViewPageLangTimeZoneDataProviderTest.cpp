// The time-zone list's provider filling rows on a view harness of the headless framework: a recycled row shows
// what a fresh row of the same position shows, in every order a scroll binds in, and what a fresh provider shows
// after the rows, the mark or the orientation changed, also when they change on another thread during the fills.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "client/tests/ui/settings/tabbed/support/CSettingsPagesDefinitions.h"
#include "client/ui/settings/tabbed/providers/CSettingsTabbedViewPageLangTimeZoneDataProvider.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "shared/variant/CKtvObject.h"

namespace {

using Provider = CSettingsTabbedViewPageLangTimeZoneDataProvider;
using ktvpokertest::CViewHarnessModule;

// What a filled row shows: its mark's visibility, its label's text and colour.
struct SShown {
    bool bMarked = false;
    std::string strText;
    std::string strFont;
    uint32_t uColor = 0;
    bool operator==(const SShown&) const = default;
};

class SettingsTimeZoneProviderTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        m_definitions =
            CViewHarnessModule::Definitions("{" + ktvclienttest::LangTimeZonePageDefinitions() + "}");
        m_spProvider = std::make_shared<Provider>();
        ASSERT_TRUE(m_spProvider->Initialize(&m_definitions, "settingsPopupTimeZoneList"));
        for (int i = 0; i < 6; ++i)
            m_vecRows.emplace_back(TKtvString<char>(("(UTC+0" + std::to_string(i) + ":00) Zone " +
                                                     std::to_string(i)).c_str()),
                                   static_cast<uint32_t>(i));
        m_spProvider->SetDataVector(std::make_shared<const std::vector<Provider::Row>>(m_vecRows));
        m_spProvider->SetSelectedItem(2);
    }
    void TearDown() override
    {
        m_spProvider.reset();
        m_upHarness.reset();
    }
    std::shared_ptr<libzarn::IDisplayObject> Fill(int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& spRow)
    {
        libzarn::CStage* pStage = m_upHarness->Stage();
        pStage->Lock();
        auto spFilled = m_spProvider->GetDisplayObject(nPosition, spRow);
        pStage->Unlock();
        return spFilled;
    }
    static SShown Shown(const std::shared_ptr<libzarn::IDisplayObject>& spRow)
    {
        SShown shown;
        const auto spMark = libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), "0");
        const auto spLabel = libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), "1");
        auto* pLabel = spLabel ? dynamic_cast<libzarn::ITextField*>(spLabel.get()) : nullptr;
        shown.bMarked = spMark && spMark->GetVisible();
        if (pLabel) {
            shown.strText = pLabel->GetText().c_str();
            shown.strFont = pLabel->GetFont().c_str();
            shown.uColor = pLabel->GetFontColor().m_uARGB;
        }
        return shown;
    }

    // Refills the row with the position, which then shows what a fresh row of that position shows.
    void ExpectRefilledAsFresh(const std::shared_ptr<libzarn::IDisplayObject>& spRow, int nPosition)
    {
        ASSERT_EQ(Fill(nPosition, spRow), spRow);
        const auto spFresh = Fill(nPosition, nullptr);
        ASSERT_TRUE(spFresh);
        EXPECT_EQ(Shown(spRow), Shown(spFresh));
        EXPECT_EQ(Shown(spRow).strText, m_vecRows[static_cast<size_t>(nPosition)].first.c_str());
    }

    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<Provider> m_spProvider;
    std::vector<Provider::Row> m_vecRows;
};

TEST_F(SettingsTimeZoneProviderTest, ARecycledRowShowsWhatAFreshRowOfThatPositionShows)
{
    const auto spRecycled = Fill(0, nullptr);
    ASSERT_TRUE(spRecycled);
    // Every order a scroll may bind in: down, up, jumps, the same position twice, the marked row in between.
    const std::vector<int> vecOrder = {0, 1, 2, 3, 4, 5, 5, 4, 2, 2, 0, 3, 1, 5, 2};
    for (int nPosition : vecOrder) {
        SCOPED_TRACE(nPosition);
        ExpectRefilledAsFresh(spRecycled, nPosition);
        EXPECT_EQ(Shown(spRecycled).bMarked, nPosition == 2);
    }
}

// Several recycled rows bound in turn, some let go and replaced by new ones (which may take a gone row's address):
// every fill shows what a fresh row of its position shows, whichever kept entry the search starts from.
TEST_F(SettingsTimeZoneProviderTest, RowsRecycledInTurnAndReplacedShowWhatFreshRowsShow)
{
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecRows;
    for (int i = 0; i < 4; ++i)
        vecRows.push_back(Fill(i, nullptr));
    const std::vector<int> vecOrder = {4, 5, 0, 1, 3, 2, 2, 5, 1, 0, 4, 3};
    for (size_t nStep = 0; nStep < 3 * vecOrder.size(); ++nStep) {
        SCOPED_TRACE(nStep);
        const int nPosition = vecOrder[nStep % vecOrder.size()];
        std::shared_ptr<libzarn::IDisplayObject>& spRow = vecRows[(nStep * 3) % vecRows.size()];
        if (nStep % 5 == 4) {
            // The row goes and a new one takes its place in the list.
            spRow.reset();
            spRow = Fill((nPosition + 1) % 6, nullptr);
            ASSERT_TRUE(spRow);
        }
        ExpectRefilledAsFresh(spRow, nPosition);
    }
}

// The list ends in a filler row only in an orientation whose definitions have one (here landscape): the count,
// the view types and the row made for the last position follow the orientation as it turns.
TEST_F(SettingsTimeZoneProviderTest, TheFillerRowFollowsTheOrientationsDefinitions)
{
    struct SCase {
        libzarn::IDevice::eDeviceOrientation eOrientation;
        bool bFiller;
    };
    // Any orientation but landscape is a portrait one.
    const auto ePortrait = libzarn::IDevice::eDeviceOrientation(1);
    const SCase arrCases[] = {{ePortrait, false}, {libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, true},
                              {ePortrait, false}};
    for (const SCase& test : arrCases) {
        SCOPED_TRACE(test.bFiller);
        m_spProvider->NotifyOrientationChanged(test.eOrientation);
        const int nRows = static_cast<int>(m_vecRows.size());
        ASSERT_EQ(m_spProvider->GetCount(), nRows + (test.bFiller ? 1 : 0));
        EXPECT_EQ(m_spProvider->GetViewTypeCount(), test.bFiller ? 2 : 1);
        EXPECT_EQ(m_spProvider->GetItemViewType(nRows - 1), Provider::VIEW_TYPE_ROW);
        EXPECT_EQ(m_spProvider->GetItemViewType(nRows),
                  test.bFiller ? Provider::VIEW_TYPE_FILLER : Provider::VIEW_TYPE_ROW);
        EXPECT_EQ(Fill(nRows, nullptr) != nullptr, test.bFiller);
        if (test.bFiller) {
            EXPECT_EQ(Shown(Fill(nRows, nullptr)).strText, "");
        }
        ExpectRefilledAsFresh(Fill(0, nullptr), nRows - 1);
    }
}

using Rows = std::shared_ptr<const std::vector<Provider::Row>>;

Rows RowsOf(int nGeneration, int nCount)
{
    auto spRows = std::make_shared<std::vector<Provider::Row>>();
    for (int i = 0; i < nCount; ++i)
        spRows->emplace_back(TKtvString<char>((std::to_string(nGeneration) + "/" + std::to_string(i)).c_str()),
                             static_cast<uint32_t>(i));
    return spRows;
}

// Seeded changes of the rows, the mark and the orientation interleaved with fills of kept rows: every fill shows
// what a provider made afresh with the same rows, mark and orientation shows in a fresh row.
TEST_F(SettingsTimeZoneProviderTest, FillsAfterChangesShowWhatAFreshProviderShows)
{
    const auto ePortrait = libzarn::IDevice::eDeviceOrientation(1);
    std::mt19937 random(20270104);
    Rows spRows = RowsOf(0, 5);
    int nSelected = 2;
    auto eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    m_spProvider->SetDataVector(spRows);
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecKept;
    for (int nStep = 0; nStep < 400; ++nStep) {
        SCOPED_TRACE(nStep);
        const unsigned uAction = random() % 8;
        if (uAction == 0) {
            spRows = RowsOf(nStep, static_cast<int>(random() % 9));
            m_spProvider->SetDataVector(spRows);
        } else if (uAction == 1) {
            nSelected = static_cast<int>(random() % 10) - 1;
            m_spProvider->SetSelectedItem(nSelected);
        } else if (uAction == 2) {
            eOrientation = eOrientation == ePortrait ? libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE : ePortrait;
            m_spProvider->NotifyOrientationChanged(eOrientation);
            // A list turning makes its rows anew.
            vecKept.clear();
        } else {
            Provider fresh;
            ASSERT_TRUE(fresh.Initialize(&m_definitions, "settingsPopupTimeZoneList"));
            fresh.SetDataVector(spRows);
            fresh.SetSelectedItem(nSelected);
            fresh.NotifyOrientationChanged(eOrientation);
            const int nPosition = static_cast<int>(random() % 11) - 1;
            libzarn::CStage* pStage = m_upHarness->Stage();
            pStage->Lock();
            const auto spExpected = fresh.GetDisplayObject(nPosition, nullptr);
            pStage->Unlock();
            // A kept row is handed back for item rows only, as a list recycles by view type.
            const bool bItemRow = spExpected && fresh.GetItemViewType(nPosition) == Provider::VIEW_TYPE_ROW;
            std::shared_ptr<libzarn::IDisplayObject> spKept;
            if (bItemRow && !vecKept.empty() && random() % 4 != 0)
                spKept = vecKept[random() % vecKept.size()];
            const auto spFilled = Fill(nPosition, spKept);
            ASSERT_EQ(spFilled != nullptr, spExpected != nullptr);
            if (!spFilled)
                continue;
            EXPECT_EQ(Shown(spFilled), Shown(spExpected));
            if (bItemRow && !spKept && vecKept.size() < 4)
                vecKept.push_back(spFilled);
        }
    }
}

// Rows and marks changing on another thread all through the fills: a fill shows one whole set of rows, never an
// older set than the fill before it showed, and the rows handed over stay whole while a fill reads them.
TEST_F(SettingsTimeZoneProviderTest, RowsChangedOnAnotherThreadDuringFillsShowOneWholeSetEach)
{
    m_spProvider->NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation(1));
    constexpr int GENERATIONS = 300;
    m_spProvider->SetDataVector(RowsOf(0, 4));
    std::atomic<bool> bDone{false};
    std::thread changer([&] {
        for (int n = 1; n <= GENERATIONS; ++n) {
            m_spProvider->SetDataVector(RowsOf(n, 4 + n % 5));
            m_spProvider->SetSelectedItem(n % 6);
        }
        bDone = true;
    });
    const auto spRow = Fill(0, nullptr);
    ASSERT_TRUE(spRow);
    int nLastGeneration = 0;
    int nFills = 0;
    for (int nPosition = 0; !bDone || nFills < 50; nPosition = (nPosition + 1) % 8, ++nFills) {
        const auto spFilled = Fill(nPosition, spRow);
        if (!spFilled)
            continue;
        ASSERT_EQ(spFilled, spRow);
        const std::string strText = Shown(spRow).strText;
        const size_t nSlash = strText.find('/');
        ASSERT_NE(nSlash, std::string::npos) << strText;
        const int nGeneration = std::stoi(strText.substr(0, nSlash));
        EXPECT_EQ(strText.substr(nSlash + 1), std::to_string(nPosition));
        EXPECT_GE(nGeneration, nLastGeneration);
        nLastGeneration = nGeneration;
    }
    changer.join();
    EXPECT_EQ(Shown(Fill(3, spRow)).strText, std::to_string(GENERATIONS) + "/3");
}

} // namespace
