// The static banner: "id" required, "enabled" false refuses, "priority" optional.

#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersProviderStaticSingleBanner.h"

#include "pokerlib/db/DBValueReaders.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

// Offers one fixed banner whose record is built entirely from the configuration and then appended
// unchanged on each request. A successful Initialize is what makes it active; Start only reports
// that state and Stop leaves it as it is, so the banner stays listed after a stop.
bool CKtvPokerPromoBannersProviderStaticSingleBanner::Initialize(const CKtvVariant& config)
{
    const CKtvVariant* pId = dbread::Find(config, "id");
    const CKtvVariant* pEnabled = dbread::Find(config, "enabled");
    if (!pId || !dbread::Bool(pEnabled, true))
        return false;
    m_strId = dbread::String(pId);
    m_nPriority = dbread::Int(dbread::Find(config, "priority"), DEFAULT_PRIORITY);
    m_record.strId = "__" + m_strId;
    m_record.nProviderType = PROMO_BANNERS_PROVIDER_SINGLE_STATIC;
    m_record.nPriority = m_nPriority;
    m_record.nSecondaryOrder = 1;
    m_bEnabled = true;
    return true;
}

bool CKtvPokerPromoBannersProviderStaticSingleBanner::GetBannersList(const TKtvString<char>&, bool,
                                                                     std::vector<SKtvPokerPromoBannerRecord>& vecOut)
{
    // Before a successful Initialize nothing is appended, and the answer is false even if vecOut
    // already holds records.
    if (!m_bEnabled)
        return false;
    vecOut.push_back(m_record);
    return true;
}

} // namespace ktvpokerlib
