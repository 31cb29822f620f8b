/*
 * Builds the break popup's pages by kind and preselects a promotion's game on the play page. The
 * constructor finds the promotion item, which may be missing; page creation hands finished pages
 * to the caller, and the step before a show adds the game to the parameters once.
 */
#include "client/tables/mttBreakAdvancedPopup/CMttBreakAdvancedPopup.h"

#include <memory>

#include "client/tables/mttBreakAdvancedPopup/CMttBreakAdvancedPopupPlayZentrixPage.h"
#include "client/tables/mttBreakAdvancedPopup/CMttBreakAdvancedPopupStatsViewPage.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrixPromo.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/ui/controls/ViewLookups.h"

CMttBreakAdvancedPopup::CMttBreakAdvancedPopup()
{
    auto* pPromotions = ktvpokerlib::viewlookups::QueryService<ktvpokerlib::IPromotionsHelperService>();
    void* pItem = nullptr;
    if (pPromotions &&
        pPromotions->QueryProviderItem(ktvpokerlib::IPromotionProviderItemZentrixPromo::IID, false, &pItem))
        m_pZentrixPromo = static_cast<ktvpokerlib::IPromotionProviderItemZentrixPromo*>(pItem);
}

ktvpokerlib::IKtvPokerMttBreakAdvancedPopupPage*
CMttBreakAdvancedPopup::CreateNewSubPageInstance(const __SSubPageData__& record)
{
    // Owns the page until it is complete, so a failed Create below destroys it.
    std::unique_ptr<ktvpokerlib::IKtvPokerMttBreakAdvancedPopupPage> upPage;
    if (record.nKind == PAGE_KIND_PLAY_ZENTRIX) {
        auto upPlay = std::make_unique<CMttBreakAdvancedPopupPlayZentrixPage>();
        upPlay->SetCreationParams(record.creationParams);
        upPage = std::move(upPlay);
    } else if (record.nKind == PAGE_KIND_STATS) {
        auto upStats = std::make_unique<CMttBreakAdvancedPopupStatsViewPage>();
        // The tournament id and the creation parameters are given before Create runs.
        upStats->SetTournamentId(GetTournamentId());
        upStats->SetCreationParams(record.creationParams);
        upPage = std::move(upStats);
    } else {
        // A kind this popup does not know gets no page.
        return nullptr;
    }
    libzarn::IDisplayObject* pParent = GetPagesParent();
    std::shared_ptr<libzarn::IDisplayObject> spParent = pParent ? pParent->GetSelfDisplayObjectPtr() : nullptr;
    if (!spParent || !upPage->Create(spParent, GetDefinitions()))
        return nullptr;
    // Ownership passes to the caller as a bare pointer.
    return upPage.release();
}

void CMttBreakAdvancedPopup::SetupPageShowParamsBeforePageShow(const __SSubPageData__& record, CKtvVariant& params)
{
    // Shows of other page kinds do not use up the first show.
    if (!m_bFirstShow || !m_pZentrixPromo || record.nKind != PAGE_KIND_PLAY_ZENTRIX)
        return;
    if (m_pZentrixPromo->IsPromotionProviderItemActive(nullptr)) {
        if (const auto spGame = m_pZentrixPromo->GetActiveJPGameData()) {
            CKtvVariant external;
            // A template id of 12 arrives at the page as externalParams with gameId 12.
            external.AddToMap("gameId", static_cast<int>(spGame->m_iTemplateId));
            params.AddToMap("externalParams", external);
        }
    }
    // Used up even when the promotion is inactive or has no game, so a game that appears later is
    // not preselected.
    m_bFirstShow = false;
}
