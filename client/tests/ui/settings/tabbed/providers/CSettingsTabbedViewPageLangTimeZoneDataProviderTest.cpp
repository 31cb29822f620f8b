// The time-zone list's provider filling rows on a view harness of the headless framework: a recycled row shows
// what a fresh row of the same position shows, in every order a scroll binds in.

#include <gtest/gtest.h>

#include <memory>
#include <string>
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
        m_spProvider->SetDataVector(&m_vecRows);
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

} // namespace
