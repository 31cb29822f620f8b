// The table's bingo board popup drawn on the headless root window while the player points at its row pattern: the
// backgrounds of the row's collected cards in the selected colour, every other background in the normal one, the
// row pattern's cells lit and the column pattern's cells lit down its first cell of each row, against its reference
// frame within 2 per channel. Plain colour blocks stand in for the card pictures, which only the bundle has.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/popups/promotions/support/BingoBoardPopupDefinitions.h"
#include "pokerlib/tests/ui/promotions/bingo/support/CBingoViewSuite.h"
#include "pokerlib/tests/ui/support/CViewStageFrame.h"
#include "pokerlib/ui/popups/promotions/CBingoPromoTableBingoBoardPopup.h"

namespace ktvpokertest {
namespace {

using Popup = ktvpokerlib::CBingoPromoTableBingoBoardPopup;
constexpr int kFrameTolerance = 2;

std::string Row(int nTop, int nHeight, const char* pszType)
{
    // Twenty-five items of width 12 fill the row's 300 exactly, and the left margin of 10 leaves
    // another 10 free on the right of the 320 stage. The height goes into both the item's own size
    // and its layout size, so the two agree.
    const std::string strItem = std::string(R"({"type": ")") + pszType + R"(", "width": 12, "height": )" +
                                std::to_string(nHeight) + R"(, "layout_size": [12, )" + std::to_string(nHeight) + "]}";
    return R"({"type": "linearlayout", "layout_gravity": "left|top", "layout_marginLeft": 10, "layout_marginTop": )" +
           std::to_string(nTop) + R"(, "layout_size": [300, )" + std::to_string(nHeight) + R"(], "children": [)" +
           BingoRepeat(25, strItem) + "]}";
}

std::string FramePattern(int nTop)
{
    // The order of the three children is fixed by the pattern paths in FrameDefinitions: the cells
    // are "0", the image "1" and the text "2".
    return R"({"type": "framelayout", "layout_gravity": "left|top", "layout_marginTop": )" + std::to_string(nTop) +
           R"(, "layout_size": [320, 14], "touchable": true, "children": [)" + Row(0, 8, "quad") + R"(,
           {"type": "image", "layout_size": [1, 1]}, {"type": "text", "layout_size": [1, 1]}]})";
}

std::string FrameDefinitions()
{
    // The number after the slash is a child index in the content below: "0/4" is the first Row,
    // "0/5" the second and "0/6" the vertical layout with the patterns. A child inserted or moved
    // there shifts the indexes, so both places have to change together.
    const std::string strPatterns = R"({"background": "0/0", "buttonClose": "0/1", "buttonPin": "0/2",
        "textHandsLeft": "0/3", "containerPokerCardsBackgrounds": "0/4", "containerPokerCards": "0/5",
        "containerPrizePatterns": "0/6", "containerPrizePatternHighlights": "0", "imagePrize": "1", "textPrizeValue": "2"})";
    // The two pattern bands are 14 high with top margins of 0 and 4, so they take 14 + 18 = 32 of
    // the 60 that their layout has.
    return R"({"bingoBoardConfig": {"contentDefPrefix": "bingoFrameContent",
        "childrenPatterns": [)" + strPatterns + "," + strPatterns + R"(]},
      "bingoFrameContentLandscape": {"type": "framelayout", "layout_size": [320, 240], "children": [
        {"type": "quad", "layout_gravity": "left|top", "layout_size": [320, 240], "color": [20, 30, 40]},
        {"type": "quad", "layout_gravity": "left|top", "layout_size": [1, 1], "color": [20, 30, 40]},
        {"type": "quad", "layout_gravity": "left|top", "layout_size": [1, 1], "color": [20, 30, 40]},
        {"type": "text", "layout_gravity": "left|top", "layout_size": [1, 1]},
        )" + Row(20, 16, "quad") + "," + Row(20, 16, "quad") + R"(,
        {"type": "linearlayout", "orientation": "vertical", "layout_gravity": "left|top", "layout_marginTop": 60,
         "layout_size": [320, 60], "children": [)" + FramePattern(0) + "," + FramePattern(4) + "]}]}}";
}

class BingoPromoTableBingoBoardPopupFramesTest : public CBingoViewSuite {
protected:
    void TearDown() override
    {
        // The fixture lets go of the popup before the harness it was bound in, and of both before
        // the suite's own teardown runs.
        m_spPopup.reset();
        m_upHarness.reset();
        CBingoViewSuite::TearDown();
    }
    // The popup is built with this table's address; as a plain member the table outlasts TearDown,
    // where the popup is released.
    CFakeTableModule m_table{"table"};
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    // Bind is given the address of this object, which stays alive until after the popup and the
    // harness have been reset.
    CKtvObject m_definitions;
    std::shared_ptr<Popup> m_spPopup;
};

TEST_F(BingoPromoTableBingoBoardPopupFramesTest, PointingAtTheRowPatternMatchesItsFrame)
{
    // The promotion and the table's game id and type are in place before the popup is created, so
    // it finds them from its first read.
    Promotion(BingoBoardPromotion());
    CFakeTableModule::Parameters params;
    params.m_nCashGameId = 101;
    m_table.Initialize(nullptr, &params);
    // Assigned after Initialize, so whatever that call does to the type, the cash type stands.
    m_table.m_eTableType = ktvpokerlib::POKER_TABLE_TYPE_CASH;
    m_upHarness = std::make_unique<CViewHarnessModule>();
    ASSERT_TRUE(m_upHarness->IsUp());
    // The names form a chain: the tag's bingoBoardConfig is a key of FrameDefinitions, and its
    // prefix bingoFrameContent is the start of the key that holds the content.
    ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "bingoHost", "width": 320, "height": 240,
        "children": [{"type": "framelayout", "id": "bingoPromoTableBingoBoardPopup", "layout_size": [320, 240],
                      "layout_gravity": "left|top", "tag": {"configurationDefId": "bingoBoardConfig"}}]})"));
    m_definitions = CViewHarnessModule::Definitions(FrameDefinitions());
    m_spPopup = std::make_shared<Popup>(&m_table);
    ASSERT_TRUE(m_upHarness->Bind(m_spPopup, Popup::CONTAINER_ID, &m_definitions));
    ASSERT_TRUE(m_spPopup->Show(true));
    // Checks that the backgrounds path reached the row of 25, so a wrong path ends the test here
    // with a count instead of later as a picture difference.
    ASSERT_EQ(m_spPopup->GetCurrentSet()->vecCardBackgrounds.size(), 25u);
    // The handler is called directly instead of through the stage's input, so the test takes the
    // stage lock around the call itself and releases it before pumping.
    m_upHarness->Stage()->Lock();
    // EXPECT rather than ASSERT matters here: a failed ASSERT would return from the test at once
    // and leave the stage locked.
    EXPECT_EQ(m_spPopup->OnMessage(m_spPopup->GetCurrentSet()->vecPatterns[0].spRoot.get(), libzarn::ZRM_MOUSE_OVER,
                                   CKtvVariant()),
              0);
    m_upHarness->Stage()->Unlock();
    ASSERT_TRUE(m_upHarness->Pump());
    // Check answers with text, and an empty string means a match, so comparing with "" puts its
    // message into the failure output. The Pump before it lets the change reach the drawn frame.
    EXPECT_EQ(CViewStageFrame::Check("bingo-board-row-pattern", "bingo", kFrameTolerance), "");
}

} // namespace
} // namespace ktvpokertest
