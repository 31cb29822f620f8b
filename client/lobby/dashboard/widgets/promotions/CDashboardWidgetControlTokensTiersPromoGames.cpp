// The promotional game tokens tile: title, tier rows and the click to the promotion.

#include "client/lobby/dashboard/widgets/promotions/CDashboardWidgetControlTokensTiersPromoGames.h"

#include <algorithm>
#include <string>

#include "client/lobby/dashboard/widgets/promotions/DashboardRowPatterns.h"
#include "client/lobby/dashboard/widgets/promotions/PromotionItemClick.h"
#include "client/services/dashboard/providers/promotions/IDashboardWidgetProviderTokensTiersPromoGames.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/base/SColor.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;

// Shows the token counts of the active promotional game, one page row per tier. Configuration
// reading stores the child patterns and the provider, and object assignment collects the title and
// the numbered rows into the display objects set. Each UI update sets the title first, then joins
// the provider's counts, textures and colours by index, so entry j of each list belongs to row j.
// The click posts the promotion's item id, asked from the provider at that moment.
CDashboardWidgetControlTokensTiersPromoGames::CDashboardWidgetControlTokensTiersPromoGames()
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

const char* CDashboardWidgetControlTokensTiersPromoGames::TierName(size_t nRow)
{
    static constexpr const char* NAMES[] = {"bronze", "silver", "gold", "diamond"};
    // Row 3 gives "diamond"; row 4 and above read NAMES[0], so the index stays inside the array.
    return nRow < std::size(NAMES) ? NAMES[nRow] : NAMES[0];
}

TKtvString<char> CDashboardWidgetControlTokensTiersPromoGames::Localised(const char* pszKey) const
{
    // The empty result without a localizer is what makes UpdateTitle drop the campaign format.
    return m_pLocalizer ? m_pLocalizer->GetText(pszKey, false) : TKtvString<char>();
}

bool CDashboardWidgetControlTokensTiersPromoGames::ReadConfigurationValues(const CKtvVariant& configuration)
{
    if (!CDashboardWidgetControlPromotionsBase::ReadConfigurationValues(configuration))
        return false;
    // Emptied first, so patterns of an earlier read do not survive a configuration without them.
    m_varTierPatterns = CKtvVariant();
    if (const CKtvVariant* pPatterns = dbread::Find(configuration, "tierRecordItemChildrenPatterns"))
        m_varTierPatterns.CopyFrom(*pPatterns);
    m_pTokensProvider = static_cast<IDashboardWidgetProviderTokensTiersPromoGames*>(
        QueryProviderInterface(IDashboardWidgetProviderTokensTiersPromoGames::IID));
    return m_pTokensProvider != nullptr;
}

std::unique_ptr<CDashboardViewWidgetControlBase::SDisplayObjectsSet>
CDashboardWidgetControlTokensTiersPromoGames::CreateDisplayObjectsSet()
{
    return std::make_unique<STokensObjectsSet>();
}

void CDashboardWidgetControlTokensTiersPromoGames::AssignAdditionalObjects(
    libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation, SDisplayObjectsSet& set)
{
    CDashboardWidgetControlPromotionsBase::AssignAdditionalObjects(pStage, eOrientation, set);
    if (!set.spRoot)
        return;
    auto& tokensSet = static_cast<STokensObjectsSet&>(set);
    tokensSet.spTitle = FindTextBelowRoot("Title");
    const CKtvVariant* pPatterns = dashboard::RowPatternsFor(m_varTierPatterns, eOrientation);
    // The rows are built by appending, so a set that is assigned again must start empty or its
    // rows would double.
    tokensSet.vecRows.clear();
    // The first missing number ends the search, so the containers must be numbered from 0 without
    // gaps.
    for (int n = 0;; ++n) {
        std::shared_ptr<libzarn::IDisplayObject> spContainer =
            FindBelowRoot(("TierRecordContainer" + std::to_string(n)).c_str());
        if (!spContainer)
            break;
        __STierRecordItemDisplayObjectsSet__ row;
        row.spIcon = dashboard::RowChild<libzarn::CImage>(spContainer.get(), pPatterns, "imageTierIcon");
        row.spInfo = dashboard::RowChild<libzarn::CTextField>(spContainer.get(), pPatterns, "textInfo");
        row.spTokensCount = dashboard::RowChild<libzarn::CTextField>(spContainer.get(), pPatterns, "textTokensCount");
        // Moved last, since the three child lookups need spContainer.
        row.spContainer = std::move(spContainer);
        tokensSet.vecRows.push_back(std::move(row));
    }
}

void CDashboardWidgetControlTokensTiersPromoGames::UpdateTitle(STokensObjectsSet& set)
{
    if (!set.spTitle)
        return;
    TKtvString<char> strTitle;
    const TKtvString<char> strFormat = Localised(TITLE_WITH_CAMPAIGN_KEY);
    // The campaign title is used only when the provider succeeds and both the title and the
    // localised format have text; otherwise the general title is shown, so an empty format never
    // blanks the field.
    if (m_pTokensProvider && m_pTokensProvider->GetActivePromoGameTitle(strTitle) && !strTitle.empty() &&
        !strFormat.empty())
        set.spTitle->SetText(FormatStringWithTags(strFormat.c_str(), strTitle.c_str()));
    else
        set.spTitle->SetText(Localised(TITLE_KEY));
}

void CDashboardWidgetControlTokensTiersPromoGames::UpdateWidgetControlUI()
{
    CDashboardWidgetControlPromotionsBase::UpdateWidgetControlUI();
    if (!m_pSet)
        return;
    auto& set = *static_cast<STokensObjectsSet*>(m_pSet);
    UpdateTitle(set);
    std::vector<int> vecTokens;
    // The token counts decide whether any row is shown; without them all rows are hidden, while
    // the title set above stays.
    if (!m_pTokensProvider || !m_pTokensProvider->GetActivePromoGameTokensCount(vecTokens)) {
        for (const auto& row : set.vecRows)
            SetVisibleOf(row.spContainer, false);
        return;
    }
    TKtvString<char> strTierIcon;
    std::vector<uint32_t> vecColors;
    std::vector<TKtvString<char>> vecTextures;
    // These three are optional: a failed call leaves an empty value, which the loop treats as
    // missing without hiding the row.
    if (!m_pTokensProvider->GetActivePromoGameTierIndicatorTextureId(strTierIcon))
        strTierIcon.clear();
    if (!m_pTokensProvider->GetActivePromoGameTierColors(vecColors))
        vecColors.clear();
    if (!m_pTokensProvider->GetActivePromoGameTierIconsTextures(vecTextures))
        vecTextures.clear();
    // With 4 rows and 3 counts, rows 0 to 2 are handled in the loop and row 3 is hidden after it.
    const size_t nFilled = std::min(set.vecRows.size(), vecTokens.size());
    for (size_t j = 0; j < nFilled; ++j) {
        const auto& row = set.vecRows[j];
        const int nTokens = vecTokens[j];
        // A negative count marks a closed tier, whose row is hidden with its old contents
        // untouched; 0 is an open tier and is shown as "0".
        if (nTokens >= 0) {
            SetTextOf(row.spInfo, FormatStringWithTags(INFO_TEXT, TierName(j)));
            // The tier's own texture comes first, then the shared one: with textures "a" and an
            // empty string, row 0 uses "a" and rows 1 and 2 the shared icon. Both choices are
            // existing strings of one type, so the reference binds without a copy.
            const TKtvString<char>& strName =
                j < vecTextures.size() && !vecTextures[j].empty() ? vecTextures[j] : strTierIcon;
            if (row.spIcon) {
                if (!strName.empty()) {
                    row.spIcon->SetTexture(std::string(strName.c_str()));
                    // There may be fewer colours than rows; a row beyond them keeps the colour its
                    // icon already has.
                    if (j < vecColors.size())
                        row.spIcon->SetColor(libzarn::SColor(vecColors[j]));
                }
                // With no texture name at all the icon is hidden, so a texture from an earlier
                // update does not show.
                row.spIcon->SetVisible(!strName.empty());
            }
            SetTextOf(row.spTokensCount, TKtvString<char>(std::to_string(nTokens).c_str()));
        }
        // Set in both directions, so a tier that opens later gets its row back.
        SetVisibleOf(row.spContainer, nTokens >= 0);
    }
    for (size_t j = nFilled; j < set.vecRows.size(); ++j)
        SetVisibleOf(set.vecRows[j].spContainer, false);
}

int CDashboardWidgetControlTokensTiersPromoGames::OnWidgetClickMessageHandler(const CKtvVariant&)
{
    // Without a configured click message nothing is posted, but the result is the same 0 as after
    // posting.
    if (m_nClickMessageId <= 0)
        return 0;
    TKtvString<char> strId;
    // A missing id does not stop the message; bHasId passes that on to the payload.
    const bool bHasId = m_pTokensProvider && m_pTokensProvider->GetActivePromoGameProviderItemId(strId);
    PostFrameworkClickMessage(m_nClickMessageId, dashboard::ShowProviderItemPayload(bHasId, strId));
    return 0;
}
