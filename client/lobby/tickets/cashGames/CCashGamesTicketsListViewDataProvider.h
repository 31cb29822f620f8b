#pragma once
// The grid of the cash-game tickets page: the shared ticket cell with the game label (or the ticket name) and its
// label image, and the status line: flops left from the localised template, or the complete or expired text.

#include "client/lobby/tickets/CTournamentTicketsListViewDataProvider.h"

namespace libzarn {
class CLangLocalizer;
}

class CCashGamesTicketsListViewDataProvider : public CTournamentTicketsListViewDataProvider {
public:
    explicit CCashGamesTicketsListViewDataProvider(CTournamentTicketsViewPage* pPage);

    // The shared checks, each failure but the missing definitions said on the debug channel.
    bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix) override;
    // The column margin, the flops-left template and the status texts read again (a language change), then the
    // list told. Called under the page's stage lock, as the rows read the texts while the list lays out.
    void NotifyObserversOnChanged() override;

    const TKtvString<char>& GetFlopsLeftTemplate() const { return m_strFlopsLeftTemplate; }

protected:
    std::vector<const char*> GetCategoryPatternKeys() const override
    {
        return {"ticketNameText", "textFlopsLeft", "imageCashGameLabel"};
    }
    void ReadCategoryConfig(const CKtvVariant& config) override;
    void FillCategoryChildren(libzarn::IDisplayObject* pCell,
                              const CTournamentTicketsViewPage::__STicketItemData__& record) override;
    bool DimsInactiveBadge() const override { return false; }

private:
    TKtvString<char> Localised(const char* pszLabel) const;
    void ReadLanguageTexts();
    // The status line of a stack: its flops left, complete or expired; null for none (the line hidden).
    const TKtvString<char>* StatusLine(int32_t nStatus, int32_t nFlopsLeft);

    TKtvString<char> m_strFlopsLeftLangId;
    TKtvString<char> m_strFlopsLeftTemplate;
    TKtvString<char> m_strExpiredText;
    TKtvString<char> m_strCompleteText;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
};
