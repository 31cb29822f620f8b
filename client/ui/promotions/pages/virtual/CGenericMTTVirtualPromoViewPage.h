#pragma once
// The tournament-series page of any virtual promotion that asks for it: configured by a named page configuration,
// it finds its children by index paths from the root's tag and takes its texts' language ids from the configuration.

#include "client/ui/promotions/pages/virtual/CSeriesMTTVirtualPromoViewPage.h"

class CGenericMTTVirtualPromoViewPage : public CSeriesMTTVirtualPromoViewPage {
public:
    CGenericMTTVirtualPromoViewPage() : CSeriesMTTVirtualPromoViewPage("", "") {}

protected:
    // The configuration named by "pageConfigurationDefId" must give "pageContainerId" and "containerDefPrefix".
    bool ReadPageKeys(const CKtvVariant& customData, CKtvObject& definitions) override;
    TKtvString<char> DefinitionPrefix(const CKtvVariant&) const override { return m_strPrefix; }
    bool ReadsMonetaryAfterAssign() const override { return false; }
    void AssignChildren(__SDisplayObjectsSet__& set) override;
    void UpdateViewData() override { UpdateSeriesData(!m_strLeaderboardProviderId.empty()); }

private:
    void ApplyLangIds(__SDisplayObjectsSet__& set, const CKtvVariant& patterns);

    CKtvVariant m_varPageConfiguration;
    TKtvString<char> m_strPrefix;
};
