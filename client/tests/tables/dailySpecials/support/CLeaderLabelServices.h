#pragma once
// What the leader label reaches through the library's factory in its tests: the currency formatter and the
// promotions helper answering a fake daily-specials item, whose event 7 is today's with "ann" leading on 150,000.
// Install sets them; the test's tear-down resets the factory.

#include <cstring>
#include <memory>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/support/CFakePromotions.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace ktvclienttest {

class CLeaderLabelServices {
public:
    void Install()
    {
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (std::strcmp(pszIID, ktvpokerlib::IPromotionsHelperService::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_helper);
            return true;
        });
        m_helper.pDaily = &m_daily;
        m_daily.nActiveEventId = 7;
        m_daily.mapEventLeaders[7] = {"ann", 150000};
    }

    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    ktvpokertest::CFakeDailySpecialsItem m_daily;
    ktvpokertest::CFakePromotionsHelper m_helper;
};

} // namespace ktvclienttest
