// The table's French time-limit warning: a time left at or below the threshold arms it, the end of the hand shows
// it on the modal stage, and a table shows it once; time-left values that are no 32-bit number arm nothing.

#include <gtest/gtest.h>

#include <string>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/tests/support/CManualClock.h"
#include "pokerlib/db/tables/account/IKtvPokerDBTimeLimitFr.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/table/module/support/CDirectTable.h"
#include "pokerlib/ui/compliance/CTimeLimitFrWarningMessagePopup.h"

namespace {

using ktvpokertest::CDirectTable;
using ktvpokertest::CDirectTableStage;
using ktvpokertest::CScriptedTableState;

constexpr const char* kWarning = R"({"type": "group", "id": "timelimitFRWarningMessagePopup", "width": 300,
    "height": 100, "visible": false, "children": [
    {"type": "text", "id": "timelimitFRWarningMessagePopupTextCountdown", "width": 100, "height": 20}]})";

// The direct table whose modal stage is its main stage.
class CWarningTable : public CDirectTable {
public:
    using CDirectTable::CDirectTable;
    libzarn::IStage* GetActiveModalStageByCurrentOrientation() override { return m_pMainStage; }
    void SetThreshold(const char* pszJson)
    {
        CKtvVariant definition = CScriptedTableState::Parse(pszJson);
        m_objModuleDef = CKtvObject(&definition.AsMap());
    }
};

class TableTimeLimitWarningTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_localizer.Labels({{ktvpokerlib::CTimeLimitFrWarningMessagePopup::COUNTDOWN_TEXT_ID, "{0}"}});
        m_stage.Add(kWarning);
        m_upTable = std::make_unique<CWarningTable>(m_stage.Stage());
        m_upTable->SetThreshold("{}");
    }
    void TearDown() override { m_upTable.reset(); }

    void TimeLeft(const char* pszJson)
    {
        m_upTable->HandleTimeLimitWarningMessage(ktvpokerlib::ZRM_KTVPOKERLIB_TIME_LIMIT_UPDATED,
                                                 CScriptedTableState::Parse(pszJson));
    }
    bool WarningShown() const
    {
        auto spContainer = m_stage.Stage()->GetDisplayObjectPtr("timelimitFRWarningMessagePopup");
        return spContainer && spContainer->GetVisible();
    }
    std::string Countdown() const
    {
        auto* pText = dynamic_cast<libzarn::ITextField*>(
            m_stage.Stage()->GetDisplayObjectPtr("timelimitFRWarningMessagePopupTextCountdown").get());
        return pText ? pText->GetText().c_str() : "<none>";
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    CDirectTableStage m_stage;
    std::unique_ptr<CWarningTable> m_upTable;
};

TEST_F(TableTimeLimitWarningTest, ATimeLeftAtOrBelowTheThresholdShowsTheWarningWhenTheHandEnds)
{
    const struct {
        const char* pszThreshold;
        const char* pszPayload;
        bool bShown;
    } cases[] = {
        {"{}", R"({"timeleft": 10})", true},
        {"{}", R"({"timeleft": -3})", true},
        {"{}", R"({"timeleft": 11})", false},
        {"{}", R"({"timeleft": "5"})", false},
        {"{}", R"({"timeleft": 10000000000})", false},
        {"{}", R"({"timeleft": -10000000000})", false},
        {"{}", R"({"timelimit": 5})", false},
        {"{}", "5", false},
        {R"({"timeLeftUntilTimelimitExpiresToShowWarningMessage": 30})", R"({"timeleft": 30})", true},
        {R"({"timeLeftUntilTimelimitExpiresToShowWarningMessage": 30})", R"({"timeleft": 31})", false},
    };
    for (const auto& c : cases) {
        TearDown();
        m_stage.Stage()->GetDisplayObjectPtr("timelimitFRWarningMessagePopup")->SetVisible(false);
        m_upTable = std::make_unique<CWarningTable>(m_stage.Stage());
        m_upTable->SetThreshold(c.pszThreshold);
        TimeLeft(c.pszPayload);
        EXPECT_FALSE(WarningShown()) << "not during the hand: " << c.pszPayload;
        m_upTable->HandleServerMsgTUpdate(CKtvVariant());
        EXPECT_EQ(c.bShown, WarningShown()) << c.pszThreshold << " " << c.pszPayload;
        if (c.bShown) {
            EXPECT_EQ("5", Countdown());
        }
    }
}

TEST_F(TableTimeLimitWarningTest, ATableShowsTheWarningOnce)
{
    m_upTable->SetThreshold(R"({"defTimelimitFRWarningMessagePopupConfiguration": {"timeVisible": 1}})");
    auto spClock = std::make_shared<ktvtest::CManualClock>();
    dynamic_cast<libzarn::CDisplayObject&>(
        *m_stage.Stage()->GetDisplayObjectPtr("timelimitFRWarningMessagePopupTextCountdown"))
        .SetClock(spClock);
    TimeLeft(R"({"timeleft": 8})");
    m_upTable->HandleServerMsgTUpdate(CKtvVariant());
    ASSERT_TRUE(WarningShown());
    EXPECT_EQ("1", Countdown());
    spClock->AdvanceMs(1000);
    m_stage.RunFrame(*m_upTable);
    ASSERT_FALSE(WarningShown()) << "the countdown ran out";
    TimeLeft(R"({"timeleft": 4})");
    m_upTable->HandleServerMsgTUpdate(CKtvVariant());
    EXPECT_FALSE(WarningShown()) << "a table warns once";
}

} // namespace
