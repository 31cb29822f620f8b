#pragma once
// The dashboard's tables suite with the fake promotions service for each test, made before the provider under test
// and dropped after it.

#include <memory>

#include "client/tests/services/dashboard/support/CDashboardTablesSuite.h"
#include "client/tests/services/dashboard/support/CFakePromotionItems.h"

namespace ktvclienttest::dashboard {

template <typename TProvider>
class TPromotionsTablesSuite : public CDashboardTablesSuite {
protected:
    void SetUp() override
    {
        CDashboardTablesSuite::SetUp();
        m_upWorld = std::make_unique<SPromotionsWorld>();
    }
    void TearDown() override
    {
        m_upProvider.reset();
        m_upWorld.reset();
        CDashboardTablesSuite::TearDown();
    }

    std::unique_ptr<SPromotionsWorld> m_upWorld;
    std::unique_ptr<TProvider> m_upProvider;
};

} // namespace ktvclienttest::dashboard
