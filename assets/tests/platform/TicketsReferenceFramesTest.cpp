// The playthrough-bonus page as the bundle builds it, drawn headless over the lobby: made from the container's
// entry of view 14 and the page's layout over the real bonus table at a fixed clock (an active bonus of three steps,
// one finished and the second half played through, two bonuses to come), compared with its committed frame.
// KTV_UPDATE_REFERENCE_FRAMES=1 rewrites it.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/support/CBundleDefinitions.h"
#include "assets/tests/support/CReferenceFrameCheck.h"
#include "client/lobby/tickets/playBonus/CPlaythroughBonusViewPage.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/lobby/CKtvPokerDBPlaythroughBonusTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace ticketsreferenceframes {
namespace {

using ktvbundletest::CScreenRun;
using libzarn::IStage;
using ktvbundletest::definitions::LOBBY;

// 2027-01-15 08:00 UTC.
constexpr int64_t BONUS_NOW = 1800000000;

CKtvVariant BonusJson(const std::string& strJson)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strJson.c_str(), static_cast<int>(strJson.size()), {}, {});
    EXPECT_TRUE(parser.ParseJson(value)) << strJson;
    return value;
}

// The application database with the real bonus table: the active bonus expires in 20 hours.
class CBonusDatabase : public ktvpokertest::CStubAppDatabase {
public:
    CBonusDatabase()
    {
        m_bonuses.Update(BonusJson(R"({"bonuses": [[5, 0, "Welcome bonus", [[1000, 500], [2000, 1000], [3000, 1500]],
            1800072000, 1, 2000, "active", 0, 0, 0, 0], [6, 0, "Weekend boost", [], 1800600000, 0, 0, "pending", 0, 0,
            0, 0], [7, 0, "Spring reload", [], 1801200000, 0, 0, "pending", 0, 0, 0, 0]]})"),
                         false);
    }
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBPlaythroughBonusTable::IID) != 0)
            return false;
        *ppTable = static_cast<ktvpokerlib::IKtvPokerDBPlaythroughBonusTable*>(&m_bonuses);
        return true;
    }

private:
    ktvpokerlib::CKtvPokerDBPlaythroughBonusTable m_bonuses;
};

struct SBonusRun {
    SBonusRun()
    {
        ktvpokerlib::CDateTimeUtil::SetFixedTime(BONUS_NOW);
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(spFormatter);
    }
    ~SBonusRun()
    {
        spPage.reset();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::Reset();
    }
    std::shared_ptr<CBonusDatabase> spDatabase = std::make_shared<CBonusDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter = [] {
        auto sp = std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(
            BonusJson(R"({"euro": {"default": {"currency": "€{amount}"}}})"));
        sp->Setup("en_US");
        return sp;
    }();
    CKtvObject definitions;
    std::shared_ptr<CPlaythroughBonusViewPage> spPage;
};

// The page made as the container makes its view 14: the creation data of the bundle's entry, the page view as host.
void ShowPage(IStage& stage, SBonusRun& run)
{
    run.definitions.Deserialize(LOBBY);
    CKtvVariant configuration;
    ASSERT_TRUE(run.definitions.GetParameter("lobbySDIContainerConfig", configuration));
    const CKtvVariant* pViews = configuration.GetFromMap("supportedViews");
    ASSERT_TRUE(pViews && pViews->GetType() == CKtvVariant::Type::VECTOR);
    const CKtvVariant* pEntry = nullptr;
    for (const std::shared_ptr<CKtvVariant>& spView : pViews->AsVector())
        if (!pEntry && spView && spView->GetFromMap("viewType") &&
            spView->GetFromMap("viewType")->AsInt() == CPlaythroughBonusViewPage::VIEW_TYPE)
            pEntry = spView.get();
    ASSERT_NE(pEntry, nullptr) << "the bundle offers view 14";
    run.spPage = std::make_shared<CPlaythroughBonusViewPage>();
    run.spPage->SetCreationParams(*pEntry->GetFromMap("viewCreationData"));
    ASSERT_TRUE(run.spPage->Create(stage.GetDisplayObjectPtr(std::string("lobbyMainSDIContainerPageView")),
                                   &run.definitions));
    ASSERT_TRUE(run.spPage->Show(true));
    ASSERT_EQ(run.spPage->GetActiveBonus().m_uId, 5u);
}

TEST(TicketsReferenceFrames, PlaythroughBonus)
{
    static std::unique_ptr<SBonusRun> s_upRun;
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout", "stageModalLandscape"};
    screen.fnPrepare = [](IStage& stage) {
        stage.GetDisplayObject(std::string("lobbyMainSDIContainer"))->SetVisible(true);
        s_upRun = std::make_unique<SBonusRun>();
        ShowPage(stage, *s_upRun);
    };
    ktvbundletest::CReferenceFrameCheck::Check("playthrough-bonus", screen);
    s_upRun.reset();
}

} // namespace
} // namespace ticketsreferenceframes
