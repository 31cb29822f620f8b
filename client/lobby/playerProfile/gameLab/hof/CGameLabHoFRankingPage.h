#pragma once
// What the two ranking levels share: the loyalty logotype's look chosen by "useLoyalty2026" and its level labels
// filled from one language text, rebuilt with the page's static texts.

#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFPage.h"
#include "framework/assets/CLangLocalizer.h"
#include "shared/text/KtvStringUtils.h"

// TSet holds vecLevelLabels besides the roles of CGameLabHoFPage.
template <typename TSet>
class CGameLabHoFRankingPage : public CGameLabHoFPage<TSet> {
public:
    static constexpr const char* LEVEL_LABEL_TEXT_ID = "common.text.levelAbrrevWithNumber";

    bool ReadAdditionalConfigurationData(const CKtvVariant& configuration) override
    {
        m_bUseLoyalty2026 = ktvpokerlib::dbread::Bool(ktvpokerlib::dbread::Find(configuration, "useLoyalty2026"));
        return true;
    }
    void UpdateStaticGenericUI() override
    {
        CGameLabSectionPageBase::UpdateStaticGenericUI();
        UpdateLoyaltyWidgetLabels();
    }
    // Label k - 1 reads the text with "{0}" as k.
    virtual void UpdateLoyaltyWidgetLabels()
    {
        if (!this->m_pCurrentSet || this->m_pCurrentSet->vecLevelLabels.empty())
            return;
        const TKtvString<char> strFormat =
            this->m_pLocalizer ? this->m_pLocalizer->GetText(LEVEL_LABEL_TEXT_ID, false) : TKtvString<char>();
        const std::vector<libzarn::ITextField*>& vecLabels = this->m_pCurrentSet->vecLevelLabels;
        for (size_t k = 1; k <= vecLabels.size(); ++k) {
            const TKtvString<char> strNumber = KtvFormatString("%d", static_cast<int>(k));
            this->ShowText(vecLabels[k - 1], true, FormatStringWithTags(strFormat.c_str(), strNumber.c_str()));
        }
    }
    bool UsesLoyalty2026() const { return m_bUseLoyalty2026; }

protected:
    // The logotype of the configured look shown, the other hidden; neither kept.
    void AssignLogos(TSet& set, const CKtvVariant& patterns, const char* pszLabelsKey)
    {
        this->SetVisible(CGameLabSectionPageBase::ChildByPattern(set.pRoot, patterns, "containerLogoOldLoyalty"),
                         !m_bUseLoyalty2026);
        this->SetVisible(CGameLabSectionPageBase::ChildByPattern(set.pRoot, patterns, "containerLogoLoyalty2026"),
                         m_bUseLoyalty2026);
        set.vecLevelLabels = this->TextListUntilMissing(set.pRoot, patterns, pszLabelsKey);
        set.pContainerContent = CGameLabSectionPageBase::ChildByPattern(set.pRoot, patterns, "containerContent");
    }

    bool m_bUseLoyalty2026 = false;
};
