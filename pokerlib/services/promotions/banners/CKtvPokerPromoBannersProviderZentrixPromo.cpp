// The launch promotion's banner: the item found once at initialisation, the token check at start, and the
// re-evaluation on the promotion's activity and the player's opt-in status.

#include "pokerlib/services/promotions/banners/CKtvPokerPromoBannersProviderZentrixPromo.h"

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrixPromo.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

// Shows a banner for a promotion item that must already exist at initialisation, and gates its
// start on a boolean in the player's token. Initialize fetches the item once, Start runs
// PassesTokenCheck and then MarkStarted, and OnMessage has the activity compared again when the
// promotion or the opt-in status changes. m_bEnabled carries the token's answer into the base's
// IsOpenToPlayer.
CKtvPokerPromoBannersProviderZentrixPromo::CKtvPokerPromoBannersProviderZentrixPromo()
    : CKtvPokerPromoBannersProviderPromotionBase(PROMO_BANNERS_PROVIDER_ZENTRIX_PROMO, {})
{
}

bool CKtvPokerPromoBannersProviderZentrixPromo::Initialize(const CKtvVariant& config)
{
    if (!InitializeCommon(config))
        return false;
    void* pItem = nullptr;
    // There is no later search for the item, so a promotion without one makes the provider
    // unusable.
    if (!m_pPromotions->QueryProviderItem(IPromotionProviderItemZentrixPromo::IID, false, &pItem) || !pItem)
        return false;
    m_pItem = static_cast<IPromotionProviderItemZentrixPromo*>(pItem);
    m_strTokenKey = dbread::String(dbread::Find(config, "tokenKeyEnabled"));
    m_bEntriesRequired = dbread::Bool(dbread::Find(config, "activeStatusValidWhenEntriesExist"), true);
    m_bInitialised = true;
    return true;
}

void CKtvPokerPromoBannersProviderZentrixPromo::Destroy()
{
    ClearState();
    m_pItem = nullptr;
}

// A key that is not configured or not in the token reads as false, so such a banner never starts.
bool CKtvPokerPromoBannersProviderZentrixPromo::PassesTokenCheck()
{
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    // With no database the check passes and m_bEnabled stays as it was.
    if (!spDatabase)
        return true;
    if (auto* pToken = QueryAppDBTable<IKtvPokerTokenData>(*spDatabase)) {
        m_bEnabled = !m_strTokenKey.empty() && pToken->GetBoolean(m_strTokenKey);
        return m_bEnabled;
    }
    // Without a token table the last answer stands: true by default, or false if an earlier check
    // refused. Stop does not reset a refusal, as it returns early on a provider that never
    // started.
    return m_bEnabled;
}

bool CKtvPokerPromoBannersProviderZentrixPromo::Start()
{
    // The token is read last, so calling Start on a running provider cannot change m_bEnabled.
    if (!m_bInitialised || m_bStarted || !PassesTokenCheck())
        return false;
    MarkStarted();
    return true;
}

bool CKtvPokerPromoBannersProviderZentrixPromo::IsActive()
{
    return m_pItem && m_pItem->IsPromotionProviderItemActive(nullptr) &&
           (!m_bEntriesRequired || m_pItem->HasJPEntriesData()) && IsOpenToPlayer();
}

int CKtvPokerPromoBannersProviderZentrixPromo::OnMessage(libzarn::IDisplayObject* pSender, int nId,
                                                         const CKtvVariant& data)
{
    if (pSender || !m_bInitialised)
        return MESSAGE_PASSED_ON;
    if (nId == ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED) {
        const CKtvVariant* pId = dbread::Find(data, "id");
        // This message names one promotion, so an id that is missing, not a string or different is
        // ignored. The opt-in message below is not filtered and leads to a fresh comparison.
        if (pId && pId->GetType() == CKtvVariant::Type::STRING && pId->AsString() == m_strPromotionId)
            ReportActivityChange();
    } else if (nId == ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED) {
        ReportActivityChange();
    }
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
