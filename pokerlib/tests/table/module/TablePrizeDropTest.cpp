// A loaded table's prize drops: the win popup and the animation made on the first drop and reused by the next,
// the popup's visibility announced, only the current drop's stop hiding the popup, the next hand hiding both (a
// drop in the hand just announced staying), and a closed table letting go of both.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/promotions/CKtvPrizeDropPromoTableAnimation.h"
#include "pokerlib/table/promotions/CKtvPrizeDropPromoTableWinPopup.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/table/CTableTestHarness.h"
#include "pokerlib/tests/table/module/support/TableEventMessages.h"
#include "pokerlib/tests/table/module/support/TableWaits.h"

using namespace ktvpokerlib;
using ktvpokertest::Applied;
using ktvpokertest::CTableTestHarness;
using ktvpokertest::EventMessage;
using ktvpokertest::HandMessage;
using Popup = CKtvPrizeDropPromoTableWinPopup;

namespace {

constexpr const char* kTableJid = "t1001@game.localhost/1";

// The default table with a layout stage holding the dynamic popups' container, and the layouts of the popup and
// the animation.
std::string TableWithPopups()
{
    std::string strTable = CTableTestHarness::DEFAULT_TABLE;
    std::string strLayouts;
    for (const char* pszOrientation : {"Landscape", "Portrait"})
        strLayouts += std::string(R"(, "defPrizeDropPromoTableWinPopup)") + pszOrientation +
                      R"(": {"type": "group", "id": "prizeDropWinPopup", "children": [
                          {"type": "group", "id": "prizeDropWinPopupAnimationAppear"},
                          {"type": "image", "id": "prizeDropWinPopupTierIcon"},
                          {"type": "text", "id": "prizeDropWinPopupPrizeDescriptionText"}]})" +
                      R"(, "defPrizeDropPromoTableAnimation)" + pszOrientation +
                      R"(": {"type": "group", "id": "prizeDropAnimation", "children": [
                          {"type": "group", "id": "prizeDropAnimationTheme"}]})";
    strTable.insert(strTable.rfind('}'),
                    R"(, "stageUILayoutLandscape": [{"type": "group", "id": "tableLayoutStageContainerDynamicPopups"}])" +
                        strLayouts);
    return strTable;
}

std::string Drop(int nTier, const char* pszPrize)
{
    return R"({"tid":1001,"hid":5,"tier":)" + std::to_string(nTier) + R"(,"timer":30,"hrprize":")" + pszPrize + "\"}";
}

class TablePrizeDropTest : public ktvpokertest::CFrameworkSuite {
protected:
    // Opens and loads the table of the harness, starts a hand and drops a tier 2 prize of $5 in it.
    static std::shared_ptr<ktvpokertest::CTestPokerTable> OpenWithADrop(CTableTestHarness& harness)
    {
        if (!OpenLoaded(harness))
            return nullptr;
        // The hand the prize drops in, started (and its new-hand notice handled) before the drop.
        harness.Push(HandMessage({.strKind = "init", .nAid = 1}));
        if (!Applied(harness))
            return nullptr;
        harness.Push(EventMessage("notify", "prizedrop", Drop(2, "$5"), kTableJid));
        return Applied(harness) ? harness.Table() : nullptr;
    }
    static bool OpenLoaded(CTableTestHarness& harness)
    {
        IKtvPokerTable::CPokerTableParameters params;
        params.m_nCashGameId = 77;
        params.m_strInstance = "mt1";
        return harness.Open(params) == 0 && harness.WaitLoaded();
    }
    // How often the table handled the message.
    static size_t Handled(ktvpokertest::CTestPokerTable& table, int nId)
    {
        size_t n = 0;
        for (const auto& h : table.Record().vecHandled)
            n += h.nId == nId ? 1 : 0;
        return n;
    }
};

TEST_F(TablePrizeDropTest, TwoDropsReuseThePopupAndAnimationAndOnlyTheLaterStopHidesThePopup)
{
    CTableTestHarness harness(CTableTestHarness::DEFAULT_PRELOADER, TableWithPopups());
    auto spTable = OpenWithADrop(harness);
    ASSERT_TRUE(spTable);
    Popup* pPopup = spTable->GetPrizeDropPopup();
    CKtvPrizeDropPromoTableAnimation* pAnimation = spTable->GetPrizeDropAnimation();
    ASSERT_TRUE(pPopup && pAnimation);
    EXPECT_TRUE(pPopup->GetVisible());
    EXPECT_TRUE(pAnimation->GetVisible());
    EXPECT_EQ(pPopup->GetPrize(), "$5");
    EXPECT_EQ(Handled(*spTable, Popup::ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_TABLE_WIN_POPUP_SHOWN), 1u);

    harness.Push(EventMessage("notify", "prizedrop", Drop(3, "$9"), kTableJid));
    ASSERT_TRUE(Applied(harness));
    EXPECT_EQ(spTable->GetPrizeDropPopup(), pPopup);
    EXPECT_EQ(spTable->GetPrizeDropAnimation(), pAnimation);
    EXPECT_EQ(pPopup->GetPrize(), "$9");
    EXPECT_EQ(pPopup->GetTier(), 3);
    EXPECT_EQ(Handled(*spTable, Popup::ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_TABLE_WIN_POPUP_SHOWN), 1u) << "still shown";

    // The first drop's stop was replaced by the second's: it hides nothing.
    harness.Post(CKtvPokerTableBase::ZRM_KTVPOKERLIB_TABLE_INTERNAL_PRIZE_DROP_STOP, CKtvVariant(1ULL));
    ASSERT_TRUE(ktvpokertest::Settled(harness));
    EXPECT_TRUE(pPopup->GetVisible());
    harness.Post(CKtvPokerTableBase::ZRM_KTVPOKERLIB_TABLE_INTERNAL_PRIZE_DROP_STOP, CKtvVariant(2ULL));
    // Twice: the popup's notice is posted while the stop is handled.
    ASSERT_TRUE(ktvpokertest::Settled(harness));
    ASSERT_TRUE(ktvpokertest::Settled(harness));
    EXPECT_FALSE(pPopup->GetVisible());
    EXPECT_TRUE(pAnimation->GetVisible()) << "the stop hides only the popup";
    EXPECT_EQ(Handled(*spTable, Popup::ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_TABLE_WIN_POPUP_HIDDEN), 1u);

    // The next hand ends the drop: the animation too.
    harness.Push(HandMessage({.strKind = "init", .nAid = 1, .uHand = 700002}));
    ASSERT_TRUE(Applied(harness));
    ASSERT_TRUE(ktvpokertest::Settled(harness));
    EXPECT_FALSE(pAnimation->GetVisible());
    EXPECT_EQ(spTable->GetPrizeDropHandId(), 0u);
}

TEST_F(TablePrizeDropTest, AClosedTableHoldsNeitherThePopupNorTheAnimation)
{
    CTableTestHarness harness(CTableTestHarness::DEFAULT_PRELOADER, TableWithPopups());
    auto spTable = OpenWithADrop(harness);
    ASSERT_TRUE(spTable);
    const auto [wpPopup, wpAnimation] = spTable->PrizeDropViews();
    ASSERT_FALSE(wpPopup.expired());
    ASSERT_FALSE(wpAnimation.expired());

    spTable->DestroyUIComponents();
    // The window's message thread may still be handing one of them a message: it lets go once done.
    const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((!wpPopup.expired() || !wpAnimation.expired()) && std::chrono::steady_clock::now() < tpEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(wpPopup.expired());
    EXPECT_TRUE(wpAnimation.expired());
}

TEST_F(TablePrizeDropTest, ADropInTheHandWhoseNoticeIsStillOnItsWayStaysShown)
{
    CTableTestHarness harness(CTableTestHarness::DEFAULT_PRELOADER, TableWithPopups());
    ASSERT_TRUE(OpenLoaded(harness));
    // The hand's first message and the drop in it come together (as after a late load): the drop is handled before
    // the hand's posted notice.
    harness.Push(HandMessage({.strKind = "init", .nAid = 1, .uHand = 700001}));
    harness.Push(EventMessage("notify", "prizedrop", R"({"tid":1001,"hid":700001,"tier":0,"timer":30,"hrprize":"$7"})",
                              kTableJid));
    ASSERT_TRUE(Applied(harness));
    ASSERT_TRUE(ktvpokertest::Settled(harness));
    auto spTable = harness.Table();
    Popup* pPopup = spTable->GetPrizeDropPopup();
    CKtvPrizeDropPromoTableAnimation* pAnimation = spTable->GetPrizeDropAnimation();
    ASSERT_TRUE(pPopup && pAnimation);
    EXPECT_TRUE(pPopup->GetVisible());
    EXPECT_TRUE(pAnimation->GetVisible());
    EXPECT_EQ(spTable->GetPrizeDropHandId(), 700001u);

    // The next hand ends it.
    harness.Push(HandMessage({.strKind = "init", .nAid = 1, .uHand = 700002}));
    ASSERT_TRUE(Applied(harness));
    ASSERT_TRUE(ktvpokertest::Settled(harness));
    EXPECT_FALSE(pPopup->GetVisible());
    EXPECT_FALSE(pAnimation->GetVisible());
    EXPECT_EQ(spTable->GetPrizeDropHandId(), 0u);
}

} // namespace
