#pragma once
// What the daily specials' whole-client tests share: whether the promotion runs for the logged-in player, and the
// player's nudges of today forgotten, so that a run repeated on the same day sees its nudge again.

#include <gtest/gtest.h>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/providers/dailyspecials/CDailySpecialsPromotionProvider.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvclienttest::dailyspecials {

inline bool PromotionRuns()
{
    ktvpokerlib::IPromotionsHelperService* pService =
        ktvpokerlib::CKtvPokerLibHelpersCollection::GetPromotionsHelperService();
    ktvpokerlib::IPromotionProviderItem* pItem =
        pService ? pService->GetPromotionProviderItemById("dailyspecials", false) : nullptr;
    return pItem && pItem->IsPromotionProviderItemActive(nullptr);
}

// Each nudge shows once a day: the shown ones are kept in the user settings.
inline void ForgetShownNudges()
{
    auto spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    auto* pSettings =
        spDatabase ? ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBUserSettingsTable>(*spDatabase) : nullptr;
    ASSERT_NE(pSettings, nullptr);
    pSettings->SetValue(ktvpokerlib::CDailySpecialsPromotionProvider::SETTINGKEY_SHOWN_DAY_NUDGES,
                        CKtvVariant(CKtvVariant::VariantMap()));
}

} // namespace ktvclienttest::dailyspecials
