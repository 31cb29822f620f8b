#pragma once
// The multiplier sit-and-go tickets grid: the shared ticket cell with the game-type label of the stack's filter bits
// (1 trad, 2 vortan, 4 extreme), whose localised names are cached until the language changes.

#include "client/lobby/tickets/CTournamentTicketsListViewDataProvider.h"

namespace libzarn {
class CLangLocalizer;
}

class CZentrixTicketsListViewDataProvider : public CTournamentTicketsListViewDataProvider {
public:
    explicit CZentrixTicketsListViewDataProvider(CTournamentTicketsViewPage* pPage);

    // Reads the three game-type names from the language.
    virtual void UpdateLocalizedCache();
    const TKtvString<char>& GetCachedTradText() const { return m_strCachedTradText; }

protected:
    std::vector<const char*> GetCategoryPatternKeys() const override { return {"textZenTrixLabel", "textGameTypeLabel"}; }
    void ReadCategoryConfig(const CKtvVariant& config) override;
    void FillCategoryChildren(libzarn::IDisplayObject* pCell,
                              const CTournamentTicketsViewPage::__STicketItemData__& record) override;

private:
    TKtvString<char> m_strGameTypeLangIdPrefix;
    TKtvString<char> m_strExtremeLangId;
    TKtvString<char> m_strCachedTradText;
    TKtvString<char> m_strCachedVortanText;
    TKtvString<char> m_strCachedExtremeText;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
};
