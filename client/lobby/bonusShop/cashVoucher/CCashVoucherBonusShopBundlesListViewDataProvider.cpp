/*
 * Reads two alphas from the configuration and gives each filled voucher cell one of them, by
 * affordability.
 */
#include "client/lobby/bonusShop/cashVoucher/CCashVoucherBonusShopBundlesListViewDataProvider.h"

#include "pokerlib/db/DBValueReaders.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CCashVoucherBonusShopBundlesListViewDataProvider;

void Provider::ReadMemberConfig(const CKtvVariant& config)
{
    // The current value is passed as the fallback for each key.
    m_fEnabledAlpha = Float(dbread::Find(config, "enabledImageAlphaValue"), m_fEnabledAlpha);
    m_fDisabledAlpha = Float(dbread::Find(config, "disabledImageAlphaValue"), m_fDisabledAlpha);
}

void Provider::FillMemberCell(libzarn::IDisplayObject* pCell, const __SItemsData__& /*items*/, const Record& /*record*/,
                              bool bAffordable)
{
    // Written in both cases, so a dimmed cell brightens again when refilled.
    pCell->SetAlpha(bAffordable ? m_fEnabledAlpha : m_fDisabledAlpha);
}
