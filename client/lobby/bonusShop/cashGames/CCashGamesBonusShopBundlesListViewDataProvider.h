#pragma once
// The cash-game grid: three bundles a row in landscape (two otherwise, and without a page), each with the cash games
// its ticket serves (or the bundle's name) and the flops still to play; the overlay covers what the points do not.

#include "client/lobby/bonusShop/CBonusShopBundlesListViewDataProvider.h"

class CCashGamesBonusShopBundlesListViewDataProvider : public CBonusShopBundlesListViewDataProvider {
public:
    using CBonusShopBundlesListViewDataProvider::CBonusShopBundlesListViewDataProvider;

    virtual int GetBundlesPerRow() const { return GetPage() ? PerRow(3, 2) : 2; }
    int BundlesPerRow() const override { return GetBundlesPerRow(); }
    // Refreshes the flops-left template, then tells the list; the page's stage lock is held.
    void NotifyObserversOnChanged() override;

    const TKtvString<char>& GetFlopsLeftTemplate() const { return m_strFlopsLeftTemplate; }

protected:
    const char* GetClassName() const override { return "CCashGamesBonusShopBundlesListViewDataProvider"; }
    std::vector<const char*> GetPatternKeys() const override
    {
        return {"imageCashGameLabel", "ticketNameText", "textFlopsLeft", "imageDisabledOverlay"};
    }
    void ReadMemberConfig(const CKtvVariant& config) override;
    void FillMemberCell(libzarn::IDisplayObject* pCell, const __SItemsData__& items, const Record& record,
                        bool bAffordable) override;

private:
    TKtvString<char> Localized(const TKtvString<char>& strId) const;

    TKtvString<char> m_strFlopsLeftLangId;
    TKtvString<char> m_strFlopsLeftTemplate;
};
