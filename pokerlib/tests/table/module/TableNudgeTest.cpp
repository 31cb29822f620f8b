// The jackpot-promotion nudge at the table: made once on the layout stage while the multiplier format's promotion
// runs at a seated table, shown at each promotion update, ending its own showing on its container's timer, keeping
// the other nudges back while shown, and hidden before a new sit-and-go at the same table.

#include <gtest/gtest.h>

#include <memory>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/CStage.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBZentrixLaunchPromoTable.h"
#include "pokerlib/table/promotions/CKtvPokerZumbraTableNudgeCtrl.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"
#include "pokerlib/tests/ui/lobby/support/CFakeMultiplierPromotions.h"

namespace {

using namespace ktvpokerlib;
using Parameters = IKtvPokerTable::CPokerTableParameters;

// A table of the kind whose main and layout stage is the fixture's stage, with the test's promotion item.
template <typename TTable>
class TNudgeTable : public TTable {
public:
    TNudgeTable(const std::shared_ptr<libzarn::CStage>& spStage, IPromotionProviderItemZentrixPromo* pItem,
                bool bRailing)
    {
        this->m_pMainStage = spStage.get();
        this->m_spLayoutStageLandscape = spStage;
        this->m_spParameters = std::make_shared<Parameters>();
        this->m_spParameters->m_strInstance = "cg000011";
        this->m_spParameters->m_bRailing = bRailing;
        this->m_pZentrixPromoItem = pItem;
    }
    ~TNudgeTable() override
    {
        this->DestroyUIComponents();
        this->m_spLayoutStageLandscape.reset();
        this->m_pMainStage = nullptr;
    }
    // The promotion's update as the table receives it, a broadcast.
    void PromotionUpdated()
    {
        this->OnMessage(nullptr, CKtvPokerDBZentrixLaunchPromoTable::ZRM_KTVPOKERLIB_ZENTRIX_LAUNCH_PROMO_UPDATED,
                        CKtvVariant());
    }
    using TTable::IsAllowedToShowNotitificationNudge;
    using TTable::PreStartNewSNGUIShow;
};
using CNudgeTable = TNudgeTable<CKtvPokerTableBase>;

class TableNudgeTest : public ktvpokertest::CDisplayObjectStageFixture {
protected:
    void SetUp() override
    {
        CDisplayObjectStageFixture::SetUp();
        const char* pszTree = R"({"type": "group", "id": "layoutRoot", "children": [
            {"type": "group", "id": "zumbraTableNudgeCtrl", "visible": false}]})";
        m_spStage->AddChild(
            libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                Json(pszTree)),
            false);
    }
    bool ContainerVisible() { return m_spStage->GetDisplayObjectPtr("zumbraTableNudgeCtrl")->GetVisible(); }
};

TEST_F(TableNudgeTest, TheNudgeIsMadeOnlyForARunningPromotionAtASeatedTable)
{
    struct SCase {
        const char* pszName;
        bool bItem;
        bool bActive;
        bool bRailing;
        bool bMade;
    };
    const SCase aCases[] = {
        {"no promotion item", false, true, false, false},
        {"promotion not running", true, false, false, false},
        {"promotion running", true, true, false, true},
        {"spectated table", true, true, true, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_spStage->GetDisplayObjectPtr("zumbraTableNudgeCtrl")->SetVisible(false);
        ktvpokertest::CFakeZentrixPromoItem item;
        item.bActive = c.bActive;
        CNudgeTable table(m_spStage, c.bItem ? &item : nullptr, c.bRailing);
        table.PromotionUpdated();
        CKtvPokerZumbraTableNudgeCtrl* pNudge = table.GetZumbraTableNudge();
        ASSERT_EQ(pNudge != nullptr, c.bMade);
        EXPECT_EQ(ContainerVisible(), c.bMade);
        EXPECT_EQ(table.IsAllowedToShowNotitificationNudge(), !c.bMade) << "a shown nudge keeps the others back";
        if (pNudge) {
            EXPECT_EQ(pNudge->GetTable(), &table);
        }
    }
}

TEST_F(TableNudgeTest, TheNudgeIsMadeOnceHidesItselfOnItsTimerAndShowsAgainAtTheNextUpdate)
{
    ktvpokertest::CFakeZentrixPromoItem item;
    CNudgeTable table(m_spStage, &item, false);
    table.PromotionUpdated();
    CKtvPokerZumbraTableNudgeCtrl* pNudge = table.GetZumbraTableNudge();
    ASSERT_NE(pNudge, nullptr);
    EXPECT_EQ(m_spStage->GetDisplayObjectPtr("zumbraTableNudgeCtrl")->GetTimerSetValue(),
              CKtvPokerZumbraTableNudgeCtrl::DISPLAY_TIME_MS);

    // Another object's timer is not the nudge's; its own ends the showing.
    table.OnMessage(m_spStage->GetDisplayObjectPtr("layoutRoot").get(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    EXPECT_TRUE(pNudge->GetVisible());
    table.OnMessage(pNudge->GetContainer(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    EXPECT_FALSE(pNudge->GetVisible());
    EXPECT_FALSE(ContainerVisible());
    EXPECT_TRUE(table.IsAllowedToShowNotitificationNudge());

    // The promotion ended meanwhile: the existing nudge still shows at the next update, and is not made again.
    item.bActive = false;
    table.PromotionUpdated();
    EXPECT_EQ(table.GetZumbraTableNudge(), pNudge);
    EXPECT_TRUE(ContainerVisible());

    // A new sit-and-go at the same table starts without it.
    table.PreStartNewSNGUIShow();
    EXPECT_FALSE(pNudge->GetVisible());
    EXPECT_FALSE(ContainerVisible());
    EXPECT_EQ(m_spStage->GetDisplayObjectPtr("zumbraTableNudgeCtrl")->GetTimerSetValue(), 0);
}

} // namespace
