#pragma once
// The multiplier grid: three bundles a row in landscape (two otherwise), the game-type label of the bundle's filter
// bits (names localised once and cached); the overlay covers a bundle the points do not cover.

#include "client/lobby/bonusShop/CBonusShopBundlesListViewDataProvider.h"

namespace libzarn {
class CLangLocalizer;
}

class CZentrixBonusShopBundlesListViewDataProvider : public CBonusShopBundlesListViewDataProvider {
public:
    using CBonusShopBundlesListViewDataProvider::CBonusShopBundlesListViewDataProvider;

    bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix) override;
    virtual int GetTicketsPerRow() const { return PerRow(3, 2); }
    int BundlesPerRow() const override { return GetTicketsPerRow(); }
    // The cached names of the two game types; the page's stage lock is held.
    virtual void UpdateLocalizedCache();

    const TKtvString<char>& GetCachedTradText() const { return m_strCachedTradText; }
    const TKtvString<char>& GetCachedVortanText() const { return m_strCachedVortanText; }

protected:
    const char* GetClassName() const override { return "CZentrixBonusShopBundlesListViewDataProvider"; }
    std::vector<const char*> GetPatternKeys() const override
    {
        return {"textZenTrixLabel", "textGameTypeLabel", "imageDisabledOverlay"};
    }
    void ReadMemberConfig(const CKtvVariant& config) override;
    void FillMemberCell(libzarn::IDisplayObject* pCell, const __SItemsData__& items, const Record& record,
                        bool bAffordable) override;

private:
    TKtvString<char> m_strGameTypeLangIdPrefix;
    TKtvString<char> m_strCachedTradText;
    TKtvString<char> m_strCachedVortanText;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
};
