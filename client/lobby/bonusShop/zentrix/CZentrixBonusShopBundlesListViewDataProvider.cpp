/*
 * Labels multiplier tiles with the localised name of their game type. Initialize finds the
 * localizer, runs the base setup and then caches both names, which FillMemberCell merely copies
 * into cells. UpdateLocalizedCache has to run again after a language change, or cells keep the old
 * names.
 */
#include "client/lobby/bonusShop/zentrix/CZentrixBonusShopBundlesListViewDataProvider.h"

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CZentrixBonusShopBundlesListViewDataProvider;

bool Provider::Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix)
{
    // Unusable input is refused before the localizer or the base is touched.
    if (!pDefinitions || pDefinitions->GetParameters().empty() || strPrefix.empty())
        return false;
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    if (!CBonusShopBundlesListViewDataProvider::Initialize(pDefinitions, strPrefix))
        return false;
    // The cache is built from the configured prefix, so it is filled only after the base setup has
    // succeeded.
    UpdateLocalizedCache();
    return true;
}

void Provider::ReadMemberConfig(const CKtvVariant& config)
{
    if (const CKtvVariant* pPrefix = dbread::Find(config, "zenTrixTicketGameTypeLangidPrefix"))
        m_strGameTypeLangIdPrefix = dbread::String(pPrefix);
}

void Provider::UpdateLocalizedCache()
{
    // Without a localizer the cached names stay as they are, which is empty at first.
    if (!m_pLocalizer)
        return;
    m_strCachedTradText = m_pLocalizer->GetText(m_strGameTypeLangIdPrefix + "trad", false);
    m_strCachedVortanText = m_pLocalizer->GetText(m_strGameTypeLangIdPrefix + "vortan", false);
}

void Provider::FillMemberCell(libzarn::IDisplayObject* pCell, const __SItemsData__& items, const Record& record,
                              bool bAffordable)
{
    // Both children are needed at the same time, so each gets its own hold.
    std::shared_ptr<libzarn::IDisplayObject> spLabelHold;
    std::shared_ptr<libzarn::IDisplayObject> spTypeHold;
    auto* pLabel = dynamic_cast<libzarn::CTextField*>(Child(pCell, items.textZenTrixLabel, spLabelHold));
    auto* pType = dynamic_cast<libzarn::CTextField*>(Child(pCell, items.textGameTypeLabel, spTypeHold));
    if (pLabel && pType) {
        const bool bTrad = (record.uFilterValue & 1u) != 0;
        const bool bVortan = (record.uFilterValue & 2u) != 0;
        // Value 1 writes the trad name and 2 the vortan name; 3 needs no text because the label is
        // hidden below.
        if (bTrad && !bVortan)
            pType->SetText(m_strCachedTradText);
        else if (bVortan && !bTrad)
            pType->SetText(m_strCachedVortanText);
        pType->SetVisible(!(bTrad && bVortan));
    }
    std::shared_ptr<libzarn::IDisplayObject> spHold;
    SetVisible(Child(pCell, items.imageDisabledOverlay, spHold), !bAffordable);
}
