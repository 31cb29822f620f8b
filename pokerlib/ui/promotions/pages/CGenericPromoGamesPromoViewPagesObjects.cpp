// The promotion-game page's display objects per stage: root from the layout, read-more link, tier rows with their
// children by pattern, game-type progress rows and the page's themed texts.

#include <cstdio>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/promogames/IKtvTokensTiersPromoGameTable.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/ui/promotions/pages/CGenericPromoGamesPromoViewPages.h"

namespace ktvpokerlib {

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// Returns null for a missing root, a missing pattern or one that is not a string. Lookups can thus
// be chained: if a container was not found, its children come out null too.
Object ChildByPattern(const Object& spRoot, const CKtvVariant* pPatterns, const char* pszName)
{
    const CKtvVariant* pPattern = pPatterns ? dbread::Find(*pPatterns, pszName) : nullptr;
    if (!spRoot || !pPattern || pPattern->GetType() != CKtvVariant::Type::STRING)
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIndexPattern(spRoot.get(), pPattern->AsString());
}

// Gives the pattern itself rather than the object, for the mission steps, whose objects do not
// exist yet when the rows are built.
TKtvString<char> PatternText(const CKtvVariant* pPatterns, const char* pszName)
{
    const CKtvVariant* pPattern = pPatterns ? dbread::Find(*pPatterns, pszName) : nullptr;
    return pPattern && pPattern->GetType() == CKtvVariant::Type::STRING ? pPattern->AsString() : TKtvString<char>();
}

} // namespace

std::unique_ptr<CGenericPromoGamesPromoViewPages::SDisplayObjectsSet> CGenericPromoGamesPromoViewPages::CreateDisplayObjectsSet()
{
    return std::make_unique<SDisplayObjectsSet>();
}

std::unique_ptr<CGenericPromoGamesPromoViewPages::SItemDisplayObjectsSet>
CGenericPromoGamesPromoViewPages::CreateItemDisplayObjectsSet()
{
    return std::make_unique<SItemDisplayObjectsSet>();
}

// Ids are the root id followed by a suffix, so a root "Promo" and "ReadMoreLayout" look for
// "PromoReadMoreLayout". A null root gives null, which lets AssignPageTexts search under a
// container that may be missing.
Object CGenericPromoGamesPromoViewPages::Under(const Object& spRoot, const char* pszSuffix) const
{
    if (!spRoot || !m_pStage)
        return nullptr;
    // Pages of several promotions may share one layout: objects are looked up under the page's own root.
    return m_pStage->GetDisplayObjectPtr(m_strRootId + pszSuffix, spRoot.get());
}

// Makes the set of the given stage the current one and builds it on the first visit. The layout,
// rows and texts are set up once for a stage; later calls only switch the pointer.
void CGenericPromoGamesPromoViewPages::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage)
        return;
    const auto it = m_mapSets.find(pStage);
    if (it != m_mapSets.end() && it->second && it->second->spRoot) {
        m_pCurrentSet = it->second.get();
        return;
    }
    // Cleared before anything can fail, so an early return leaves no pointer to another stage's
    // objects. The update methods test this pointer and then do nothing.
    m_pCurrentSet = nullptr;
    const size_t k = nOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? 1 : 0;
    const CKtvVariant& layout = m_layouts[k];
    const Object spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    if (layout.GetType() != CKtvVariant::Type::MAP || layout.AsMap().empty() || !spContainer || !pCreator)
        return;
    const Object spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(layout);
    if (!spRoot)
        return;
    // The id is taken from the first root created and then kept. It must be known before the
    // lookups below, as it is the prefix of the ids they search for.
    if (m_strRootId.empty() && spRoot->GetID())
        m_strRootId = spRoot->GetID();
    // Hidden before it joins the container, so the unfilled layout does not show.
    spRoot->SetVisible(false);
    spContainer->AddChild(spRoot, true);
    // The map owns the set through a unique_ptr, so the raw m_pCurrentSet stays valid when other
    // stages are added. It would dangle if this stage's entry were reset.
    std::unique_ptr<SDisplayObjectsSet>& upSet = m_mapSets[pStage];
    upSet = CreateDisplayObjectsSet();
    SDisplayObjectsSet& set = *upSet;
    set.spRoot = spRoot;
    set.spReadMore = Under(spRoot, "ReadMoreLayout");
    if (set.spReadMore) {
        if (auto spListener = CKtvPokerLibApplicationFactory::GetAppTounchEndForLinkOpenEventListener())
            set.spReadMore->AddEventListener(spListener);
        TKtvString<char> strLinkId;
        if (m_pItem && m_pItem->GetPromotionProviderItemReadMoreLinkId(strLinkId) && !strLinkId.empty()) {
            CKtvVariant tag = set.spReadMore->GetTag();
            // A tag that is already a map keeps its other entries and only gains the link id. Any
            // other kind of tag is replaced by a fresh map.
            if (tag.GetType() != CKtvVariant::Type::MAP)
                tag = CKtvVariant(CKtvVariant::VariantMap());
            tag.AddToMap("linkId", strLinkId);
            set.spReadMore->SetTag(tag);
        }
    }
    // Rows and texts are looked up under set.spRoot, so the root has to be stored before these
    // calls.
    BuildRows(pStage, set, nOrientation);
    AssignPageTexts(set);
    AssignAdditionalObjects(pStage, nOrientation, set);
    // Set last, so the set becomes current only after all its objects have been assigned.
    m_pCurrentSet = &set;
}

// Collects the tier rows of one stage. The child patterns come from the configuration for the
// given orientation, since the portrait and landscape layouts may nest their children differently.
void CGenericPromoGamesPromoViewPages::BuildRows(libzarn::IStage* pStage, SDisplayObjectsSet& set, int nOrientation)
{
    const bool bLandscape = nOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    const CKtvVariant* pAll = dbread::Find(m_configuration, "itemChildrenPatterns");
    const CKtvVariant* pPatterns = dbread::IsMap(pAll) ? dbread::Find(*pAll, bLandscape ? "landscape" : "portrait") : nullptr;
    // Without a usable pattern map the rows are still created, but each child found by pattern
    // stays null.
    if (!dbread::IsMap(pPatterns))
        pPatterns = nullptr;
    // Kept for later: UpdateMissionStepsDynamicObjects uses these patterns when it creates step
    // objects, long after the local configuration pointer is gone.
    SMissionProgressItemChildrenPatterns& mission = m_missionPatterns[nOrientation == 1 ? 0 : 1];
    mission.strProgress = PatternText(pPatterns, "missionProgressItemProgress");
    mission.strCompleted = PatternText(pPatterns, "missionProgressItemCompleted");
    mission.strDescription = PatternText(pPatterns, "missionProgressItemDescription");
    // Rows are numbered from 0 without gaps. With Item0, Item1 and Item3 in the layout, the search
    // ends at the missing Item2 and two rows result.
    for (int n = 0;; ++n) {
        char szSuffix[32];
        std::snprintf(szSuffix, sizeof(szSuffix), "Item%d", n);
        const Object spItem = pStage->GetDisplayObjectPtr(m_strRootId + szSuffix, set.spRoot.get());
        if (!spItem)
            break;
        std::unique_ptr<SItemDisplayObjectsSet> upRow = CreateItemDisplayObjectsSet();
        SItemDisplayObjectsSet& row = *upRow;
        row.spRoot = spItem;
        row.spIcon = ChildByPattern(spItem, pPatterns, "icon");
        if (auto* pIcon = dynamic_cast<libzarn::CImage*>(row.spIcon.get())) {
            const size_t nTier = static_cast<size_t>(n);
            // A tier without a texture of its own takes the common icon. With the list {"a", ""},
            // tier 0 gets "a", while tier 1, being empty, and tier 2, beyond the list, get
            // m_strTierIcon.
            const TKtvString<char>& strTexture =
                nTier < m_vecTierIconsTextures.size() && !m_vecTierIconsTextures[nTier].empty()
                    ? m_vecTierIconsTextures[nTier]
                    : m_strTierIcon;
            if (!strTexture.empty())
                pIcon->SetTexture(std::string(strTexture.c_str()));
            // Colours have no common fallback: a tier beyond the list keeps the colour its layout
            // gave it.
            if (nTier < m_vecTierIconsColors.size())
                pIcon->SetColor(libzarn::SColor(m_vecTierIconsColors[nTier]));
        }
        row.spButton = ChildByPattern(spItem, pPatterns, "button");
        row.spTokensCounter = ChildByPattern(spItem, pPatterns, "textTokensCounter");
        row.spTokensBubble = ChildByPattern(spItem, pPatterns, "iconTokensBubble");
        row.spDailyLimit = ChildByPattern(spItem, pPatterns, "containerDailyLimit");
        // The patterns "textProgress" and "textInfo" are used again in BuildProgressRows, so the
        // search has to start at the limit container and not at the row.
        row.spDailyLimitProgress = ChildByPattern(row.spDailyLimit, pPatterns, "textProgress");
        row.spDailyLimitInfo = ChildByPattern(row.spDailyLimit, pPatterns, "textInfo");
        if (libzarn::ITextField* pInfo = TextOf(row.spDailyLimitInfo); pInfo && !m_strDailyProgressLangId.empty())
            pInfo->SetTextLangId(m_strDailyProgressLangId);
        BuildProgressRows(row, pPatterns);
        row.spMissionContainer = ChildByPattern(spItem, pPatterns, "missionProgressContainer");
        // The row is moved only after its last child is assigned, as the reference used above
        // belongs to it. Its index here becomes the tier number.
        set.vecRows.push_back(std::move(upRow));
    }
}

// Pairs the children of the progress container with the configured game kinds by position, so the
// order of kinds decides which child shows which kind.
void CGenericPromoGamesPromoViewPages::BuildProgressRows(SItemDisplayObjectsSet& row, const CKtvVariant* pPatterns)
{
    const Object spContainer = ChildByPattern(row.spRoot, pPatterns, "containerProgress");
    if (!spContainer)
        return;
    // The counter advances only after a valid kind. When a kind is erased, the next one moves to
    // the same index and takes the same child: with {(-1,0), (1,0), (2,3)}, child 0 shows (1,0)
    // and child 1 shows (2,3).
    for (int i = 0; i < spContainer->GetChildrenCount();) {
        const size_t nIndex = static_cast<size_t>(i);
        // Children beyond the last configured kind are left as the layout made them and get no
        // progress row.
        if (nIndex >= m_vecGameTypeRowOrder.size())
            break;
        const std::pair<int, int> kind = m_vecGameTypeRowOrder[nIndex];
        if (kind.first < 0 || kind.first >= GAME_KINDS_COUNT) {
            // The entry is dropped from the member itself, so the tiers built after this one
            // already find the shortened list.
            m_vecGameTypeRowOrder.erase(m_vecGameTypeRowOrder.begin() + i);
            continue;
        }
        SProgressRow progress;
        progress.kind = kind;
        progress.spContainer = spContainer->GetChildAt(i);
        progress.spProgress = ChildByPattern(progress.spContainer, pPatterns, "textProgress");
        progress.spInfo = ChildByPattern(progress.spContainer, pPatterns, "textInfo");
        if (libzarn::ITextField* pInfo = TextOf(progress.spInfo)) {
            char szLabel[320];
            // A variant of zero means the kind has none and gets the shorter label. With the
            // prefix "p", (2,3) gives "p.gameTableType2Variant3" and (1,0) gives
            // "p.gameTableType1".
            if (kind.second != 0)
                std::snprintf(szLabel, sizeof(szLabel), "%s.gameTableType%dVariant%d", m_strPrefixLangId.c_str(),
                              kind.first, kind.second);
            else
                std::snprintf(szLabel, sizeof(szLabel), "%s.gameTableType%d", m_strPrefixLangId.c_str(), kind.first);
            pInfo->SetTextLangId(szLabel);
        }
        SetVisible(progress.spContainer, true);
        row.vecProgressRows.push_back(std::move(progress));
        ++i;
    }
}

// Finds the page-wide fields and gives them their fixed labels. The values, such as the end date
// and the attempts, are written later by UpdateViewData.
void CGenericPromoGamesPromoViewPages::AssignPageTexts(SDisplayObjectsSet& set)
{
    SetUpThemedTextField(Under(set.spRoot, "TextRewardMessage"), "reward");
    set.spInfoMessage = Under(set.spRoot, "TextInfoMessage");
    SetUpThemedTextField(set.spInfoMessage, "activePhaseInfoMessage");
    set.spExpired = Under(set.spRoot, "TextExpiredValue");
    set.spDailyAttempts = Under(set.spRoot, "DailyAttemptsContainer");
    // Both attempt fields are searched under their container, so a layout without that container
    // simply leaves them null.
    set.spDailyAttemptsProgress = Under(set.spDailyAttempts, "ProgressDailyAttempts");
    set.spDailyAttemptsInfo = Under(set.spDailyAttempts, "InfoDailyAttempts");
    if (libzarn::ITextField* pInfo = TextOf(set.spDailyAttemptsInfo); pInfo && !m_strDailyProgressLangId.empty())
        pInfo->SetTextLangId(m_strDailyProgressLangId);
}

// The label is made of the prefix, the suffix and, on a themed page, the theme in lower case: "p",
// "reward" and the theme "Gold" give "p.reward.gold".
void CGenericPromoGamesPromoViewPages::SetUpThemedTextField(const Object& spText, const char* pszSuffix)
{
    libzarn::ITextField* pText = TextOf(spText);
    if (!pText)
        return;
    TKtvString<char> strLabel = m_strPrefixLangId + "." + pszSuffix;
    if (m_bThemed && m_spRecord)
        strLabel += TKtvString<char>(".") + m_spRecord->GetTheme().ToLower();
    const libzarn::CLangLocalizer* pLocalizer = libzarn::CBoss::GetInstance()->GetLangLocalizer(nullptr);
    // The label is checked before use. A field whose text does not exist for this promotion or
    // theme is hidden.
    if (pLocalizer && pLocalizer->IsLabelExists(strLabel))
        pText->SetTextLangId(strLabel);
    else
        spText->SetVisible(false);
}

} // namespace ktvpokerlib
