/*
 * Reads the active and non-active alphas from the configuration and picks one for each cell as it
 * is filled.
 */
#include "client/lobby/bonusShop/playBonus/CPlayBonusBonusShopBundlesListViewDataProvider.h"

#include "pokerlib/db/DBValueReaders.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CPlayBonusBonusShopBundlesListViewDataProvider;

void Provider::ReadMemberConfig(const CKtvVariant& config)
{
    m_fActiveAlpha = Float(dbread::Find(config, "alphaContainerActive"), m_fActiveAlpha);
    m_fNonActiveAlpha = Float(dbread::Find(config, "alphaContainerNonActive"), m_fNonActiveAlpha);
}

void Provider::FillMemberCell(libzarn::IDisplayObject* pCell, const __SItemsData__& /*items*/, const Record& /*record*/,
                              bool bAffordable)
{
    // The alpha goes on the whole cell and is set either way, so no earlier dimming remains.
    pCell->SetAlpha(bAffordable ? m_fActiveAlpha : m_fNonActiveAlpha);
}
