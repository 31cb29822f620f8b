/*
 * Fills the cash game parts of a bundle cell: the games text or ticket name, the flops-left text
 * and the overlay for bundles the player can't afford. The flops-left template is looked up when
 * the configuration is read and again at each change notice, so filling a cell needs no lookup.
 */
#include "client/lobby/bonusShop/cashGames/CCashGamesBonusShopBundlesListViewDataProvider.h"

#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CCashGamesBonusShopBundlesListViewDataProvider;

// Gives empty text while there is no page or no localizer.
TKtvString<char> Provider::Localized(const TKtvString<char>& strId) const
{
    libzarn::CLangLocalizer* pLocalizer = GetPage() ? GetPage()->GetLocalizer() : nullptr;
    return pLocalizer ? pLocalizer->GetText(strId, false) : TKtvString<char>();
}

void Provider::ReadMemberConfig(const CKtvVariant& config)
{
    if (const CKtvVariant* pLangId = dbread::Find(config, "langIdFlopsLeft")) {
        m_strFlopsLeftLangId = dbread::String(pLangId);
        m_strFlopsLeftTemplate = Localized(m_strFlopsLeftLangId);
    }
}

void Provider::NotifyObserversOnChanged()
{
    // Refreshed before the base class notifies, so that cells refilled in response already use the
    // current language.
    if (!m_strFlopsLeftLangId.empty())
        m_strFlopsLeftTemplate = Localized(m_strFlopsLeftLangId);
    CBonusShopBundlesListViewDataProvider::NotifyObserversOnChanged();
}

void Provider::FillMemberCell(libzarn::IDisplayObject* pCell, const __SItemsData__& items, const Record& record,
                              bool bAffordable)
{
    std::shared_ptr<libzarn::IDisplayObject> spHold;
    const bool bGames = !record.strGamesText.empty();
    SetVisible(Child(pCell, items.imageCashGameLabel, spHold), bGames);
    // The ticket name stands in when the record has no games text.
    SetText(Child(pCell, items.ticketNameText, spHold), bGames ? record.strGamesText : record.strTicketName);
    if (libzarn::IDisplayObject* pFlops = Child(pCell, items.textFlopsLeft, spHold)) {
        // A turnover of zero or less leaves the text unformatted and hides it.
        if (record.nRequiredTurnover > 0)
            SetText(pFlops, FormatStringWithTags(m_strFlopsLeftTemplate.c_str(),
                                                 KtvFormatString("%d", record.nRequiredTurnover).c_str()));
        pFlops->SetVisible(record.nRequiredTurnover > 0);
    }
    SetVisible(Child(pCell, items.imageDisabledOverlay, spHold), !bAffordable);
}
