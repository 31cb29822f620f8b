// The jackpot nudge's countdown as the window draws it: each of its four digit cells, read back from the presented
// frame, shows the same pixels as a witness cell set to the expected character (2 h 5 min 10 s left: "0206"; then
// 59 min 59 s: "5959"), and different characters draw differently.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/render/IVideoDriver.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/table/promotions/CKtvPokerZumbraTableNudgeCtrl.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/support/AssetsGroupRemoval.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/lobby/support/CFakeMultiplierPromotions.h"
#include "pokerlib/tests/ui/lobby/support/CQueuesDatabase.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace {

using namespace ktvpokerlib;
using ktvpokertest::CViewHarnessModule;
using ktvpokertest::SPresentedFrame;

// Compares pixels instead of properties: the nudge's four cells and four witness cells are drawn
// in one frame, and each pair must match. SetUp supplies a fixed time, a queue, a jackpot game and
// a plain stick texture, then builds both rows on a live stage and attaches the nudge to the upper
// one. ExpectDrawnDigits sets the witnesses, pumps the harness, takes the presented frame and
// compares cell by cell. The tests touch the tree under the stage lock and give it up before they
// pump.
constexpr int64_t kNudgeFrameNow = 1700000000;
// The texture is added under this group so that TearDown can remove it by the same name.
constexpr const char* kNudgeFrameGroup = "zumbraNudgeFrameTest";
constexpr const char* kNudgeFrameStick = "zumbraNudgeFrameStick";

// A cash table of game 11.
class CNudgeFrameTable : public ktvpokertest::CFakeTableModule {
public:
    // The nudge is tested here as on a cash table, which is why the type is set along with the
    // game id.
    CNudgeFrameTable() : CFakeTableModule("cashGamesTable") { m_eTableType = POKER_TABLE_TYPE_CASH; }
    Parameters GetTableParameters() const override
    {
        Parameters params;
        params.m_nCashGameId = 11;
        return params;
    }
};

// A digit cell at (x, y) with the white stick texture, dark when off and yellow when on.
std::string NudgeFrameCell(const std::string& strId, int x, int y)
{
    // The colours are 0xFF202020 for a stick that is off and 0xFFF0F000 for one that is on. Both
    // alphas are 1.0, so nothing of the background shows through and the pixels keep these values,
    // which the lit test in SameCells depends on.
    return R"({"type": "digitaldigit", "id": ")" + strId + R"(", "layout_gravity": "top|left",
        "layout_size": [16, 32], "layout_marginLeft": )" + std::to_string(x) + R"(, "layout_marginTop": )" +
           std::to_string(y) + R"(, "stickTexture": ")" + kNudgeFrameStick + R"(", "color": 4280295456,
        "colorStickHighlight": 4293980160, "alphaStickOff": 1.0, "alphaStickOn": 1.0})";
}

// The nudge's tree (its digits 24 pixels apart on the top row) and the witnesses' row below it.
std::string NudgeFrameTree()
{
    // Each cell string begins with a comma because it is appended after an existing sibling in a
    // JSON list.
    std::string strDigits;
    std::string strWitnesses;
    for (int i = 0; i < 4; ++i) {
        // The left edges are 20, 44, 68 and 92. With a width of 16 this leaves 8 pixels between
        // cells, so no rectangle takes in a part of its neighbour.
        strDigits += ", " + NudgeFrameCell("nudgeCountdownDigit" + std::to_string(i), 20 + 24 * i, 10);
        // The witnesses have the same x positions and size, 100 pixels lower: they fill rows 110
        // to 141, clear of the nudge's area, which ends at 60.
        strWitnesses += ", " + NudgeFrameCell("nudgeFrameWitness" + std::to_string(i), 20 + 24 * i, 110);
    }
    // The first child is an opaque black quad over the whole area, so the cells are drawn on a
    // known background. The witnesses are siblings of "nudge" and not its children, so hiding or
    // updating the nudge leaves them alone.
    return R"({"type": "framelayout", "id": "nudgeFrameRoot", "layout_gravity": "top|left", "layout_size": [200, 160],
        "children": [{"type": "quad", "layout_gravity": "top|left", "layout_size": [200, 160], "color": 4278190080},
        {"type": "framelayout", "id": "nudge", "layout_gravity": "top|left", "layout_size": [200, 60], "children": [
          {"type": "framelayout", "id": "nudgeContainerContent", "layout_gravity": "top|left",
           "layout_size": [200, 60], "children": [{"type": "text", "id": "nudgeTextJPValue", "text": ""},
             {"type": "text", "id": "nudgeTextJPGameName", "text": ""})" + strDigits + R"(]},
          {"type": "framelayout", "id": "nudgeButtonClose", "layout_size": [1, 1]}]})" + strWitnesses + "]}";
}

class ZumbraTableNudgeDigitsFrameTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        // The layout below names this type, so the creator has to know it before the tree is
        // built.
        if (!pCreator->IsObjectRegisteredByType("digitaldigit"))
            pCreator->Register("digitaldigit", &CDigitalDigitCell::CreateWithInit);
        CDateTimeUtil::SetFixedTime(kNudgeFrameNow);
        {
            const CKtvPokerDBThread::CScope scope;
            // The sngid matches the m_iTemplateId of the jackpot game set further down; without a
            // matching queue the nudge would refuse to show.
            m_spDatabase->table.Update(
                ktvpokertest::Json(R"({"sngid":41,"rules":{"type":"JPSNG","buyIn":500,"tournamentTags":["zentrix"]}})"),
                "rules");
        }
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<IPromotionsHelperService*>(&m_helper);
            return true;
        });
        m_item.bTimeBased = true;
        m_item.spActive = std::make_shared<SZentrixLaunchPromoJackpotHitData>();
        m_item.spActive->m_iTemplateId = 41;
        // 7510 seconds are 2 hours, 5 minutes and 10 seconds; with the minutes rounded up this
        // gives "0206".
        m_item.spActive->m_ullEndingTime = kNudgeFrameNow + 7510;
        m_item.spActive->m_uGuaranteedMultiplier = 100;
        m_helper.pZentrix = &m_item;
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        ASSERT_NE(pDriver, nullptr);
        // Four by four pixels of four bytes, all 0xFF: opaque white, which leaves a stick's colour
        // unchanged when the two are multiplied.
        std::vector<unsigned char> vecWhite(4 * 4 * 4, 0xFF);
        // Added before the tree is built, since the cells refer to the texture by its name.
        libzarn::CBoss::GetInstance()->GetSharedAssetsManager()->AddTexture(
            kNudgeFrameStick, pDriver->AddTexture(vecWhite.data(), 4, 4, libzarn::ECF_A8R8G8B8, false, false, false, false),
            kNudgeFrameGroup);
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(NudgeFrameTree()));
        m_spNudge = std::make_shared<CKtvPokerZumbraTableNudgeCtrl>(&m_table);
        // Create works on the tree of a running stage and is therefore done under its lock, which
        // is held until SetUp returns.
        CKtvStageLock lock(m_upHarness->Stage());
        ASSERT_TRUE(m_spNudge->Create(m_upHarness->Find("nudge"), nullptr));
    }
    void TearDown() override
    {
        // The harness is null when SetUp stopped at an earlier ASSERT. Otherwise it is pumped once
        // more while the nudge still exists.
        if (m_upHarness)
            m_upHarness->Pump();
        m_spNudge.reset();
        // The harness goes before the texture group, because its cells use the texture.
        m_upHarness.reset();
        // An EXPECT and not an ASSERT, so that the resets after it still run if the removal fails.
        EXPECT_TRUE(ktvpokertest::RemoveAssetsGroup(kNudgeFrameGroup, false));
        CKtvPokerLibApplicationFactory::Reset();
        CDateTimeUtil::Reset();
    }
    CDigitalDigitCell* Cell(const std::string& strId) const
    {
        // The plain pointer outlives the temporary returned by Find because the tree itself keeps
        // the cell.
        return dynamic_cast<CDigitalDigitCell*>(m_upHarness->Find(strId).get());
    }
    // The cell's rectangle in the frame's pixels, read under the stage lock.
    libzarn::TRect<int> CellRect(const std::string& strId) const
    {
        CKtvStageLock lock(m_upHarness->Stage());
        libzarn::TRect<int> rect;
        // An unknown id leaves the rectangle as constructed; SameCells refuses one without width.
        if (CDigitalDigitCell* pCell = Cell(strId))
            pCell->GetBounds(m_upHarness->Stage(), rect);
        return rect;
    }
    void SetWitnesses(const std::string& strDigits)
    {
        // The string must have at least four characters, one for each witness from left to right.
        // The lock is released on return, before the caller pumps.
        CKtvStageLock lock(m_upHarness->Stage());
        for (size_t i = 0; i < 4; ++i)
            Cell("nudgeFrameWitness" + std::to_string(i))->SetDigit(strDigits[i], true);
    }
    // Whether the two cells' rectangles hold the same pixels, and how many of the first's are lit (yellow).
    static bool SameCells(const SPresentedFrame& frame, const libzarn::TRect<int>& a, const libzarn::TRect<int>& b,
                          int& nLit)
    {
        // Cleared before the first return, so a refused pair reports 0. After a mismatch the count
        // covers just the pixels read so far and has no meaning.
        nLit = 0;
        // Cells of different size cannot be compared pixel by pixel, and an empty first rectangle
        // would otherwise pass as equal without a single pixel being read.
        if (a.right - a.left != b.right - b.left || a.bottom - a.top != b.bottom - b.top || a.right <= a.left)
            return false;
        for (int y = 0; y < a.bottom - a.top; ++y) {
            for (int x = 0; x < a.right - a.left; ++x) {
                const auto rgbA = frame.Rgb(a.left + x, a.top + y);
                if (rgbA != frame.Rgb(b.left + x, b.top + y))
                    return false;
                // A lit stick is drawn as 240, 240, 0 and passes; an unlit one at 32, 32, 32 and
                // the black background both fail on red and green.
                nLit += rgbA[0] > 200 && rgbA[1] > 200 && rgbA[2] < 60 ? 1 : 0;
            }
        }
        return true;
    }
    // The nudge's drawn digits against witnesses showing strExpected, cell by cell.
    void ExpectDrawnDigits(const std::string& strExpected)
    {
        SCOPED_TRACE(strExpected);
        // The witnesses are set before the pump so that the frame presented next contains both
        // rows.
        SetWitnesses(strExpected);
        ASSERT_TRUE(m_upHarness->Pump());
        const std::optional<SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
        ASSERT_TRUE(frame.has_value()) << "no frame was presented";
        for (int i = 0; i < 4; ++i) {
            int nLit = 0;
            // Both rectangles are read from the same frame, so anything that affects rendering as
            // a whole affects both cells alike. EXPECT lets the loop go on and report each digit
            // that is wrong.
            EXPECT_TRUE(SameCells(*frame, CellRect("nudgeCountdownDigit" + std::to_string(i)),
                                  CellRect("nudgeFrameWitness" + std::to_string(i)), nLit))
                << "digit " << i << " is not drawn as '" << strExpected[static_cast<size_t>(i)] << "'";
            // Two blank cells would be equal too; requiring lit pixels rules out a match in which
            // neither cell shows a character.
            EXPECT_GT(nLit, 0) << "digit " << i << " draws lit segments";
        }
    }

    std::shared_ptr<ktvpokertest::CQueuesDatabase> m_spDatabase = std::make_shared<ktvpokertest::CQueuesDatabase>();
    ktvpokertest::CFakeMultiplierPromotionsHelper m_helper;
    ktvpokertest::CFakeZentrixPromoItem m_item;
    CNudgeFrameTable m_table;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    std::shared_ptr<CKtvPokerZumbraTableNudgeCtrl> m_spNudge;
};

TEST_F(ZumbraTableNudgeDigitsFrameTest, TheDrawnCountdownShowsHoursAndMinutesThenMinutesAndSeconds)
{
    {
        // The lock has a block of its own because the check that follows pumps the harness and
        // takes the lock again for each rectangle.
        CKtvStageLock lock(m_upHarness->Stage());
        ASSERT_TRUE(m_spNudge->Show(true));
    }
    ExpectDrawnDigits("0206");

    // The witnesses tell characters apart: a "0" is not drawn as a "2".
    SetWitnesses("2020");
    // A new frame is needed: the witnesses have changed since the last one, while the countdown
    // still reads "0206".
    ASSERT_TRUE(m_upHarness->Pump());
    const std::optional<SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    int nLit = 0;
    // This is the control for the comparison. The same two rectangles have just matched, so their
    // sizes agree, and a false result can only come from "0" and "2" being drawn differently.
    EXPECT_FALSE(SameCells(*frame, CellRect("nudgeCountdownDigit0"), CellRect("nudgeFrameWitness0"), nLit));

    // Below an hour: minutes and seconds, at the next tick.
    CDateTimeUtil::SetFixedTime(kNudgeFrameNow + 7510 - 3599);
    {
        CKtvStageLock lock(m_upHarness->Stage());
        // The tick is sent by hand with the root as its sender, so the new time takes effect now
        // and the test need not wait for the real timer.
        m_spNudge->OnMessage(m_upHarness->Find("nudge").get(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    }
    ExpectDrawnDigits("5959");
}

} // namespace
