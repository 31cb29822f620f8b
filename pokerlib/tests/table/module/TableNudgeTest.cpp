// The jackpot-promotion nudge at the table: made once on the layout stage while the multiplier format's promotion
// runs at a seated table, asked to show at each promotion update, counting down on its container's timer until the
// jackpot game ends, keeping the other nudges back while shown, and hidden before a new sit-and-go at the same table.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/CStage.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBZentrixLaunchPromoTable.h"
#include "pokerlib/table/promotions/CKtvPokerZumbraTableNudgeCtrl.h"
#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"
#include "pokerlib/tests/ui/lobby/support/CFakeMultiplierPromotions.h"
#include "pokerlib/tests/ui/lobby/support/CQueuesDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"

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
        Parameters params;
        params.m_strInstance = "cg000011";
        params.m_nCashGameId = 11;
        params.m_bRailing = bRailing;
        this->m_spParameters.Reset(std::move(params));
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
    ePokerTableTypes GetPokerTableType() override { return POKER_TABLE_TYPE_CASH; }
    using TTable::IsAllowedToShowNotitificationNudge;
    using TTable::PreStartNewSNGUIShow;
};
using CNudgeTable = TNudgeTable<CKtvPokerTableBase>;

class TableNudgeTest : public ktvpokertest::CDisplayObjectStageFixture {
protected:
    static constexpr int64_t NOW = 1700000000;

    void SetUp() override
    {
        CDisplayObjectStageFixture::SetUp();
        // A running time-based jackpot game of queue 41, offered through the promotions service.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW);
        {
            const ktvpokerlib::CKtvPokerDBThread::CScope scope;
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
        const char* pszTree = R"({"type": "group", "id": "layoutRoot", "children": [
            {"type": "group", "id": "zumbraTableNudgeCtrl", "visible": false}]})";
        m_spStage->AddChild(
            libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                Json(pszTree)),
            false);
    }
    void TearDown() override
    {
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::Reset();
        CDisplayObjectStageFixture::TearDown();
    }
    bool ContainerVisible() { return m_spStage->GetDisplayObjectPtr("zumbraTableNudgeCtrl")->GetVisible(); }
    // An item whose time-based jackpot game of queue 41 ends in an hour, offered by the helper.
    void Offer(ktvpokertest::CFakeZentrixPromoItem& item)
    {
        item.bTimeBased = true;
        item.spActive = std::make_shared<SZentrixLaunchPromoJackpotHitData>();
        item.spActive->m_iTemplateId = 41;
        item.spActive->m_ullEndingTime = NOW + 3600;
        item.spActive->m_uGuaranteedMultiplier = 100;
        m_helper.pZentrix = &item;
    }

    std::shared_ptr<ktvpokertest::CQueuesDatabase> m_spDatabase = std::make_shared<ktvpokertest::CQueuesDatabase>();
    ktvpokertest::CFakeMultiplierPromotionsHelper m_helper;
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
        Offer(item);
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

TEST_F(TableNudgeTest, TheNudgeIsMadeOnceHidesItselfWhenTheJackpotGameEndsAndShowsAgainAtTheNextUpdate)
{
    ktvpokertest::CFakeZentrixPromoItem item;
    Offer(item);
    CNudgeTable table(m_spStage, &item, false);
    table.PromotionUpdated();
    CKtvPokerZumbraTableNudgeCtrl* pNudge = table.GetZumbraTableNudge();
    ASSERT_NE(pNudge, nullptr);
    EXPECT_EQ(m_spStage->GetDisplayObjectPtr("zumbraTableNudgeCtrl")->GetTimerSetValue(),
              CKtvPokerZumbraTableNudgeCtrl::COUNTDOWN_TICK_MS);

    // Another object's timer is not the nudge's; its own ticks the countdown, which hides it once the game ended.
    ktvpokerlib::CDateTimeUtil::SetFixedTime(NOW + 3600);
    table.OnMessage(m_spStage->GetDisplayObjectPtr("layoutRoot").get(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    EXPECT_TRUE(pNudge->GetVisible());
    table.OnMessage(pNudge->GetContainer(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    EXPECT_FALSE(pNudge->GetVisible());
    EXPECT_FALSE(ContainerVisible());
    EXPECT_TRUE(table.IsAllowedToShowNotitificationNudge());

    // A later jackpot game: the existing nudge shows at the next update, and is not made again.
    item.spActive->m_ullEndingTime = NOW + 7200;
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
