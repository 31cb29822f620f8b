/*
 * Labels ticket stacks with a localised game type chosen from the filter mask. Data flows in a
 * fixed order: the category config supplies the language ids, UpdateLocalizedCache turns them into
 * texts, and filling a cell reads those cached texts. The cache therefore has to be refreshed
 * after the config is read and before cells are filled.
 */
#include "client/lobby/tickets/zentrix/CZentrixTicketsListViewDataProvider.h"

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/DBValueReaders.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CZentrixTicketsListViewDataProvider;

Provider::CZentrixTicketsListViewDataProvider(CTournamentTicketsViewPage* pPage)
    : CTournamentTicketsListViewDataProvider(pPage)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

void Provider::ReadCategoryConfig(const CKtvVariant& config)
{
    m_strGameTypeLangIdPrefix = dbread::String(dbread::Find(config, "zenTrixTicketGameTypeLangidPrefix"));
    m_strExtremeLangId = dbread::String(dbread::Find(config, "zenTrixTicketGameTypeLangIdExtreme"));
}

void Provider::UpdateLocalizedCache()
{
    // Without a localizer the cached texts stay as they are.
    if (!m_pLocalizer)
        return;
    m_strCachedTradText = m_pLocalizer->GetText(m_strGameTypeLangIdPrefix + "trad", false);
    m_strCachedVortanText = m_pLocalizer->GetText(m_strGameTypeLangIdPrefix + "vortan", false);
    // A configured id for the extreme type is used whole, without the prefix; if it is empty, the
    // id is the prefix plus "extreme".
    m_strCachedExtremeText = m_pLocalizer->GetText(
        m_strExtremeLangId.empty() ? m_strGameTypeLangIdPrefix + "extreme" : m_strExtremeLangId, false);
}

void Provider::FillCategoryChildren(libzarn::IDisplayObject* /*pCell*/,
                                    const CTournamentTicketsViewPage::__STicketItemData__& record)
{
    const int32_t nFilterMask = record.nFilterMask;
    libzarn::CTextField* pLabel = Text(SLOT_ZENTRIX_LABEL);
    libzarn::CTextField* pType = Text(SLOT_GAME_TYPE);
    if (!pLabel || !pType)
        return;
    const bool bTrad = (nFilterMask & 1) != 0;
    const bool bVortan = (nFilterMask & 2) != 0;
    const bool bExtreme = (nFilterMask & 4) != 0;
    // One label can't name trad together with another type, so masks 3, 5 and 7 hide it. Mask 6
    // has no trad bit and takes the vortan text.
    if (bTrad && (bVortan || bExtreme)) {
        pType->SetVisible(false);
        return;
    }
    if (bTrad)
        pType->SetText(m_strCachedTradText);
    else if (bVortan)
        pType->SetText(m_strCachedVortanText);
    else if (bExtreme)
        pType->SetText(m_strCachedExtremeText);
    // Undoes the hiding above when the same cell is filled again for a stack with a single type.
    pType->SetVisible(true);
}
