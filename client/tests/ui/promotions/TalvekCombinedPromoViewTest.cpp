// The application's promotions window: the daily-specials request opens it on that item and is kept for the page
// until one is shown, hiding drops it; the application's own pages are not part of this client, so no id gets one.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "client/ui/promotions/CTalvekCombinedPromoView.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/displayobject/navigation/CPromoViewTabControl.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/support/CPromotionsWindowFakes.h"

namespace {

using ktvpokertest::CViewHarnessModule;

class TalvekCombinedPromoViewTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        if (!pCreator->IsObjectRegisteredByType("promoviewtabctrl"))
            pCreator->Register("promoviewtabctrl", &ktvpokerlib::CPromoViewTabControl::CreateWithInit);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_helper);
            return true;
        });
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_NE(m_upHarness->Build(ktvpokertest::PromotionsWindowTree()), nullptr);
        m_definitions = CViewHarnessModule::Definitions(ktvpokertest::PromotionsWindowDefinitions());
    }
    void TearDown() override
    {
        m_spWindow.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }

    ktvpokertest::CFakeItemsHelper m_helper;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<CTalvekCombinedPromoView> m_spWindow;
};

TEST_F(TalvekCombinedPromoViewTest, TheDailySpecialsRequestIsKeptForItsPageUntilHidden)
{
    m_helper.Add("dailyspecials", 1);
    m_helper.Add("weekly", 2);
    m_spWindow = std::make_shared<CTalvekCombinedPromoView>();
    ASSERT_TRUE(m_upHarness->Bind(m_spWindow, "cpw", &m_definitions));
    m_spWindow->OnMessage(nullptr, CTalvekCombinedPromoView::ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW,
                          ktvpokertest::Json(R"({"eventId": 3})"));
    EXPECT_TRUE(m_spWindow->GetVisible());
    EXPECT_EQ(m_spWindow->GetRequestedItem(), "dailyspecials");
    EXPECT_EQ(m_spWindow->GetPendingMessagesCount(), 1u);
    // No page of the application exists for it: the request waits, and a second one joins it.
    ktvpokerlib::IPromotionProviderItem* pItem = m_helper.GetPromotionProviderItemById("dailyspecials", false);
    EXPECT_EQ(m_spWindow->CreatePromotionView(pItem, &m_definitions), nullptr);
    m_spWindow->OnMessage(nullptr, CTalvekCombinedPromoView::ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW, CKtvVariant());
    EXPECT_EQ(m_spWindow->GetPendingMessagesCount(), 2u);
    ASSERT_TRUE(m_spWindow->Show(false));
    EXPECT_EQ(m_spWindow->GetPendingMessagesCount(), 0u);
    m_upHarness->Pump();
}

} // namespace
