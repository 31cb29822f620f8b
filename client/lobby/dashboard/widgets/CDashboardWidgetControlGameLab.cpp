// The Game Lab tile: level texts and the progress bar from the loyalty data.

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlGameLab.h"

#include <string>

#include "client/services/dashboard/providers/IDashboardWidgetProviderLoyalty.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/ui/loyalty/LoyaltyViewHelpers.h"
#include "shared/text/KtvStringUtils.h"

namespace {

// Shows the loyalty level, the two levels at the ends of the progress bar, and the bar itself. The
// configuration must be read first, since it obtains the loyalty interface that every update reads
// from. The lookup fills an SGameLabSet, and the update writes localized level texts into it and
// sets the bar's width from the progress ratio. Nothing from the provider is cached, so each
// update reflects its current values.
TKtvString<char> LevelText(int32_t nLevel)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer =
        pBoss ? pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID) : nullptr;
    const TKtvString<char> strPattern =
        pLocalizer ? pLocalizer->GetText(CDashboardWidgetControlGameLab::LEVEL_KEY, false) : TKtvString<char>();
    const std::string strLevel = std::to_string(nLevel);
    return FormatStringWithTags(strPattern.c_str(), strLevel.c_str());
}

} // namespace

bool CDashboardWidgetControlGameLab::ReadConfigurationValues(const CKtvVariant& configuration)
{
    if (!CDashboardViewWidgetControlBase::ReadConfigurationValues(configuration))
        return false;
    // A provider that does not answer the loyalty interface gives null here, and the configuration
    // is then refused.
    m_pLoyalty = static_cast<IDashboardWidgetProviderLoyalty*>(QueryProviderInterface(IDashboardWidgetProviderLoyalty::IID));
    return m_pLoyalty != nullptr;
}

std::unique_ptr<CDashboardViewWidgetControlBase::SDisplayObjectsSet>
CDashboardWidgetControlGameLab::CreateDisplayObjectsSet()
{
    return std::make_unique<SGameLabSet>();
}

void CDashboardWidgetControlGameLab::AssignAdditionalObjects(libzarn::IStage*, libzarn::IDevice::eDeviceOrientation,
                                                             SDisplayObjectsSet& set)
{
    // The cast relies on CreateDisplayObjectsSet having made this set as an SGameLabSet.
    auto& labSet = static_cast<SGameLabSet&>(set);
    labSet.spCurrentLevel = FindTextBelowRoot("TextCurrentLoyaltyLevel");
    labSet.spCurrentProgressLevel = FindTextBelowRoot("TextCurrentProgressLevel");
    labSet.spNextProgressLevel = FindTextBelowRoot("TextNextProgressLevel");
    labSet.spProgress = FindBelowRoot("ProgressToNextLevel");
}

void CDashboardWidgetControlGameLab::UpdateWidgetControlUI()
{
    CDashboardViewWidgetControlBase::UpdateWidgetControlUI();
    if (!m_pSet || !m_pLoyalty)
        return;
    const auto& set = *static_cast<SGameLabSet*>(m_pSet);
    const int32_t nLevel = m_pLoyalty->GetCurrentLevel();
    // Levels start at 1, so a lower value means there is no level to show and all three texts are
    // hidden. The bar below is still updated.
    if (nLevel < 1) {
        SetVisibleOf(set.spCurrentLevel, false);
        SetVisibleOf(set.spCurrentProgressLevel, false);
        SetVisibleOf(set.spNextProgressLevel, false);
    } else {
        const TKtvString<char> strLevel = LevelText(nLevel);
        // The player's level appears twice, by itself and at the bar's left end, so both fields
        // get the same string. They are made visible again because an earlier update without a
        // level may have hidden them.
        for (const auto& spText : {set.spCurrentLevel, set.spCurrentProgressLevel}) {
            SetTextOf(spText, strLevel);
            SetVisibleOf(spText, true);
        }
        const int32_t nNext = m_pLoyalty->GetNextLevel();
        if (set.spNextProgressLevel) {
            // At level 5 with next level 6 both ends are labelled; a next level of 0 hides this
            // field and leaves its old text unseen.
            if (nNext > 0)
                set.spNextProgressLevel->SetText(LevelText(nNext));
            set.spNextProgressLevel->SetVisible(nNext > 0);
        }
    }
    // This stands outside the level branch, so the bar follows the provider's ratio even when the
    // level texts are hidden.
    if (set.spProgress)
        ktvpokerlib::loyaltyview::SetWidthRatio(set.spProgress.get(), m_pLoyalty->GetNextLevelProgressRatio());
}
