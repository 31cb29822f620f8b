// The prize drop page: per-stage object sets built from the orientation's layout, tier rows with their icons
// and colours, the tier texts from the prize drop table, the expiry and the banner.

#include "pokerlib/ui/promotions/prizedrop/CPrizeDropPromoViewPages.h"

#include <cstdio>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/promotions/IKtvPokerDBPrizeDropPromoTable.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

// Position matters: FillSet pairs entry k with entry k of its targets array, so index 3,
// textGamesValue, lands in spGamesValue. A key added here needs a target at the same position, or
// the loop would read past the end of that array.
constexpr const char* PATTERN_KEYS[] = {"textProgress", "textInfo", "textGamesTitle", "textGamesValue", "textReward",
                                        "textRewardValue"};

// An empty string counts as not configured, just like a missing key or a value of another type,
// and gives the default.
TKtvString<char> StringOr(const CKtvVariant* pMap, const char* pszKey, const char* pszDefault)
{
    const CKtvVariant* pValue = dbread::IsMap(pMap) ? dbread::Find(*pMap, pszKey) : nullptr;
    if (pValue && pValue->GetType() == CKtvVariant::Type::STRING && !pValue->AsString().empty())
        return pValue->AsString();
    return pszDefault;
}

// The output keeps its value unless a number is found, so the colours initialised in the class
// serve as defaults. The number is read as 64 bits because a colour such as 0xFFFFFFFF is
// 4294967295, beyond the signed 32-bit limit of 2147483647.
void ReadColor(const CKtvVariant& map, const char* pszKey, libzarn::SColor& out)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    if (dbread::IsNumber(pValue))
        out = libzarn::SColor(static_cast<uint32_t>(dbread::Int64(pValue)));
}

// Each missing piece, be it the row, the pattern map or the path, gives null. The helpers below
// accept null, so a layout may leave out any of these children.
std::shared_ptr<libzarn::IDisplayObject> Child(libzarn::IDisplayObject* pRow, const CKtvVariant* pPatterns,
                                               const char* pszKey)
{
    const CKtvVariant* pPath = dbread::IsMap(pPatterns) ? dbread::Find(*pPatterns, pszKey) : nullptr;
    if (!pRow || !pPath || pPath->GetType() != CKtvVariant::Type::STRING || pPath->AsString().empty())
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIndexPattern(pRow, pPath->AsString());
}

libzarn::ITextField* TextOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::ITextField*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

// A text field gets its font colour set and any other object its general colour. Null is ignored,
// since TextOf gives null for it and the second branch tests the pointer.
void Paint(const std::shared_ptr<libzarn::IDisplayObject>& spObject, const libzarn::SColor& color)
{
    if (libzarn::ITextField* pText = TextOf(spObject.get()))
        pText->SetFontColor(color);
    else if (spObject)
        spObject->SetColor(color);
}

void SetText(const std::shared_ptr<libzarn::IDisplayObject>& spObject, const TKtvString<char>& strText)
{
    if (libzarn::ITextField* pText = TextOf(spObject.get()))
        pText->SetText(strText);
}

void SetVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

} // namespace

CPrizeDropPromoViewPages::CPrizeDropPromoViewPages()
    : m_pTheme(CKtvPokerLibHelpersCollection::GetAppGlobalThemeService())
{
}

CPrizeDropPromoViewPages::~CPrizeDropPromoViewPages() = default;

// All refusals come before the first member is written, so a failed call can be repeated. The item
// is only read here, not remembered: the read-more link and the banner depend on the id stored by
// SetPromotionProviderItem.
bool CPrizeDropPromoViewPages::Create(IPromotionProviderItem* pItem,
                                      const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                      CKtvObject* pDefinitions)
{
    if (!pItem || !pDefinitions || !spContainer || m_bCreated)
        return false;
    const char* pszId = spContainer->GetID();
    if (!pszId || !*pszId)
        return false;
    const CKtvVariant* pCustom = pItem->GetPromotionProviderItemCustomDefData();
    const TKtvString<char> strPrefix = StringOr(pCustom, "containerDefPrefix", DEFAULT_DEFINITION_PREFIX);
    CKtvVariant landscape;
    if (!pDefinitions->GetParameter(strPrefix + "Landscape", landscape) || !dbread::IsMap(&landscape) ||
        landscape.AsMap().empty())
        return false;
    m_varDefinitions[1] = CKtvVariant().CopyFrom(landscape);
    CKtvVariant portrait;
    // Portrait is optional. Without it slot 0 stays empty, and AssignObjects then builds nothing
    // for a stage in that orientation.
    if (pDefinitions->GetParameter(strPrefix + "Portrait", portrait) && dbread::IsMap(&portrait))
        m_varDefinitions[0] = CKtvVariant().CopyFrom(portrait);
    ReadVariables(*pDefinitions, StringOr(pCustom, "varsKey", DEFAULT_VARIABLES_KEY));
    // A missing database or table does not fail the call. m_pTable stays null, and UpdateViewData
    // then leaves the texts of the layout untouched.
    if (const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase()) {
        void* pTable = nullptr;
        if (spDatabase->QueryAppDBTable(IKtvPokerDBPrizeDropPromoTable::IID, &pTable))
            m_pTable = static_cast<IKtvPokerDBPrizeDropPromoTable*>(pTable);
    }
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(nullptr);
    m_strContainerId = pszId;
    m_pStage = spContainer->GetStage();
    m_bCreated = true;
    return true;
}

// If the variables are missing or are not a map, the default colours stay and the icon colour list
// remains empty, so FillSet tints no icon.
void CPrizeDropPromoViewPages::ReadVariables(CKtvObject& definitions, const TKtvString<char>& strKey)
{
    CKtvVariant variables;
    if (!definitions.GetParameter(strKey, variables) || !dbread::IsMap(&variables))
        return;
    if (const CKtvVariant* pColors = dbread::Find(variables, "itemWidgetColors"); dbread::IsVector(pColors))
        for (const auto& spColor : pColors->AsVector())
            if (dbread::IsNumber(spColor.get()))
                m_vecItemWidgetColors.emplace_back(static_cast<uint32_t>(dbread::Int64(spColor.get())));
    ReadColor(variables, "itemTextValuesNormalColor", m_clrValues);
    ReadColor(variables, "itemTextValuesDisabledColor", m_clrValuesDisabled);
    ReadColor(variables, "itemTextHeadersNormalColor", m_clrHeaders);
    ReadColor(variables, "itemTextHeadersDisabledColor", m_clrHeadersDisabled);
    ReadColor(variables, "itemTextPrizeNormalColor", m_clrPrize);
}

void CPrizeDropPromoViewPages::SetPromotionProviderItem(IPromotionProviderItem* pItem)
{
    // Cleared before the null test, so passing null makes ResolveItem find nothing instead of the
    // former item.
    m_strItemId.clear();
    if (pItem)
        pItem->GetPromotionProviderItemId(m_strItemId);
}

// Looked up on each call and not cached, so the page holds no pointer to an item that may have
// gone. Null comes back without a helper service, without an id or when the id is unknown, and
// callers must test for it.
IPromotionProviderItem* CPrizeDropPromoViewPages::ResolveItem() const
{
    IPromotionsHelperService* pHelper = CKtvPokerLibHelpersCollection::GetPromotionsHelperService();
    return pHelper && !m_strItemId.empty() ? pHelper->GetPromotionProviderItemById(m_strItemId, false) : nullptr;
}

// Returns true only when the visibility has changed. If no set could be built, m_bVisible stays
// false and a later Show(true) starts over.
bool CPrizeDropPromoViewPages::Show(bool bShow)
{
    if (bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        // Without a device object landscape is assumed, the one layout that Create guarantees.
        libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
        AssignObjects(m_pStage, pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                                        : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE));
        if (!m_pCurrentSet)
            return false;
        // Texts are filled while a newly built root is still hidden, so the page appears with
        // current values.
        UpdateViewData();
    }
    if (m_pCurrentSet && m_pCurrentSet->spRoot)
        m_pCurrentSet->spRoot->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

// The root of the old stage loses focus and is hidden, but m_bVisible stays true.
// OnOrientationChanged relies on that to decide whether to bring the page back and restore the
// focus.
void CPrizeDropPromoViewPages::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pCurrentSet || !m_pCurrentSet->spRoot)
        return;
    CKtvStageLock lock(m_pStage);
    m_pCurrentSet->spRoot->SetFocusedState(false);
    m_pCurrentSet->spRoot->SetVisible(false);
}

void CPrizeDropPromoViewPages::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                    libzarn::IStage* pStage)
{
    // Stored before the early return, so a hidden page opens on the new stage the next time it is
    // shown.
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage, static_cast<int>(eOrientation));
    UpdateViewData();
    if (m_pCurrentSet && m_pCurrentSet->spRoot) {
        m_pCurrentSet->spRoot->SetFocusedState(true);
        m_pCurrentSet->spRoot->SetVisible(true);
    }
}

void CPrizeDropPromoViewPages::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    // Reset first so that each early return below leaves null, which Show and UpdateViewData take
    // as nothing to display.
    m_pCurrentSet = nullptr;
    if (!pStage)
        return;
    // Sets are keyed by stage alone. The orientation therefore counts only when a stage gets its
    // first set; later calls for that stage reuse the objects and skip FillSet, which also avoids
    // adding the link listener again.
    if (const auto it = m_mapSets.find(pStage); it != m_mapSets.end() && it->second && it->second->spRoot) {
        m_pCurrentSet = it->second.get();
        return;
    }
    const CKtvVariant& definition =
        m_varDefinitions[nOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? 1 : 0];
    // Only the container's id was kept, because the container has to be found anew on whichever
    // stage is being filled.
    const std::shared_ptr<libzarn::IDisplayObject> spContainer =
        pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    if (!dbread::IsMap(&definition) || definition.AsMap().empty() || !spContainer || !pCreator)
        return;
    const std::shared_ptr<libzarn::IDisplayObject> spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
    if (!spRoot)
        return;
    // The id comes from the first root built and is then used for each stage. Child names in both
    // layouts must begin with this same id, or FillSet will not find them.
    if (m_strRootId.empty() && spRoot->GetID())
        m_strRootId = spRoot->GetID();
    // Hidden before it is attached, so an unfilled layout does not show. It has to be attached
    // before FillSet runs, because FillSet finds the children through the stage.
    spRoot->SetVisible(false);
    spContainer->AddChild(spRoot, true);
    auto upSet = std::make_unique<__SDisplayObjectsSet__>();
    upSet->spRoot = spRoot;
    FillSet(pStage, *upSet);
    // The raw pointer is taken before the move. Moving the unique_ptr into the map passes on
    // ownership but leaves the set at the same address, so m_pCurrentSet stays valid.
    m_pCurrentSet = upSet.get();
    m_mapSets[pStage] = std::move(upSet);
}

// Needs set.spRoot to be filled and already on the stage. Missing children are tolerated, and the
// row list ends at the first gap in the numbering.
void CPrizeDropPromoViewPages::FillSet(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    const std::string strRoot = m_strRootId.c_str();
    set.spReadMore = pStage->GetDisplayObjectPtr(strRoot + "ReadMoreLayout");
    if (set.spReadMore) {
        if (const auto spListener = CKtvPokerLibApplicationFactory::GetAppTounchEndForLinkOpenEventListener())
            set.spReadMore->AddEventListener(spListener);
        TKtvString<char> strLink;
        IPromotionProviderItem* pItem = ResolveItem();
        if (pItem && pItem->GetPromotionProviderItemReadMoreLinkId(strLink) && !strLink.empty()) {
            // A copy of the tag is extended and set back, so entries already in it survive. A tag
            // that is not a map is replaced by an empty one, since the link id needs a map to go
            // into.
            CKtvVariant tag = CKtvVariant().CopyFrom(set.spReadMore->GetTag());
            if (tag.GetType() != CKtvVariant::Type::MAP)
                tag.Reset(CKtvVariant::Type::MAP);
            tag.AddToMap("linkId", strLink);
            set.spReadMore->SetTag(tag);
        }
    }
    set.spExpiredText = pStage->GetDisplayObjectPtr(strRoot + "TextExpiredValue");
    // The child paths come from the root's own tag, so each layout brings the paths that fit its
    // structure.
    const CKtvVariant* pPatterns = dbread::Find(set.spRoot->GetTag(), "itemChildrenPatterns");
    CKtvVariant* pThemeIcons = nullptr;
    if (m_pTheme)
        m_pTheme->GetActiveThemeCustomProperty("prizeDropCPViewTierIconTextureIds", pThemeIcons);
    const size_t nThemeIcons = dbread::VectorSize(pThemeIcons);
    // Rows are looked up as Item0, Item1 and so on until a name is missing. With Item0, Item1 and
    // Item3 the loop stops at 2 and Item3 is not used. The position in vecItems thus equals the
    // number in the name, which UpdateTierData uses as the tier.
    for (size_t n = 0;; ++n) {
        char szName[64];
        std::snprintf(szName, sizeof(szName), "Item%zu", n);
        __SItemDisplayObjectsSet__ row;
        row.spRow = pStage->GetDisplayObjectPtr(strRoot + szName);
        if (!row.spRow)
            break;
        const auto spIcon = Child(row.spRow.get(), pPatterns, "icon");
        auto* pImage = spIcon ? static_cast<libzarn::IImage*>(spIcon->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                              : nullptr;
        // A theme texture takes precedence, and the tint is applied only without one, so a themed
        // icon is not coloured over. With two theme textures and four colours, rows 0 and 1 get
        // textures and rows 2 and 3 get tints.
        const CKtvVariant* pTexture = n < nThemeIcons ? dbread::At(*pThemeIcons, n) : nullptr;
        if (pImage && pTexture && pTexture->GetType() == CKtvVariant::Type::STRING)
            pImage->SetTexture(std::string(pTexture->AsString().c_str()));
        else if (pImage && n < m_vecItemWidgetColors.size())
            spIcon->SetColor(m_vecItemWidgetColors[n]);
        std::shared_ptr<libzarn::IDisplayObject>* targets[] = {&row.spProgress,   &row.spInfo,        &row.spGamesTitle,
                                                               &row.spGamesValue, &row.spRewardTitle, &row.spRewardValue};
        for (size_t k = 0; k < std::size(PATTERN_KEYS); ++k)
            *targets[k] = Child(row.spRow.get(), pPatterns, PATTERN_KEYS[k]);
        // These are the colours of an open tier. UpdateTierData repaints rows that have data; a
        // row without a tier record keeps what is set here.
        Paint(row.spProgress, m_clrValues);
        Paint(row.spInfo, m_clrValues);
        Paint(row.spGamesValue, m_clrValues);
        Paint(row.spGamesTitle, m_clrHeaders);
        Paint(row.spRewardTitle, m_clrHeaders);
        Paint(row.spRewardValue, m_clrPrize);
        set.vecItems.push_back(std::move(row));
    }
}

// Without a localizer the result is empty, so the affected fields are blanked instead of showing a
// key.
TKtvString<char> CPrizeDropPromoViewPages::Text(const char* pszKey) const
{
    return m_pLocalizer ? m_pLocalizer->GetText(pszKey, false) : TKtvString<char>();
}

// Rewrites all rows and the expiry from the table, so it can be called again after a language
// change or a table update. It needs both a current set and a table, and otherwise changes
// nothing.
void CPrizeDropPromoViewPages::UpdateViewData()
{
    if (!m_pCurrentSet || !m_pTable)
        return;
    for (size_t n = 0; n < m_pCurrentSet->vecItems.size(); ++n)
        UpdateTierData(n);
    // An unknown end (0) shows no date rather than the first day of 1970.
    const uint64_t ullExpires = m_pTable->GetPromotionExpireDate();
    // Values above INT64_MAX are also shown as no date, because the cast to a signed timestamp
    // would not keep them.
    SetText(m_pCurrentSet->spExpiredText,
            ullExpires == 0 || ullExpires > static_cast<uint64_t>(INT64_MAX)
                ? TKtvString<char>()
                : CDateTimeUtil::FormatTimestamp(static_cast<int64_t>(ullExpires), EXPIRE_FORMAT, true, true, false));
}

// The row index is the tier number. A tier without a record leaves its row as it is, a total of
// zero or less hides the row, and any other total fills and shows it.
void CPrizeDropPromoViewPages::UpdateTierData(size_t nRow)
{
    if (!m_pCurrentSet || !m_pTable || nRow >= m_pCurrentSet->vecItems.size())
        return;
    const __SItemDisplayObjectsSet__& row = m_pCurrentSet->vecItems[nRow];
    const int nTier = static_cast<int>(nRow);
    const std::shared_ptr<const CKtvVariant> spTier = m_pTable->GetTierRecord(nTier);
    if (!spTier || !dbread::IsMap(spTier.get()) || spTier->AsMap().empty())
        return;
    // One 64-bit value carries both counts, so the dropped and total numbers come from a single
    // read and belong together.
    const int64_t llProgress = m_pTable->GetProgressDataForTier(nTier);
    const int32_t nDropped = IKtvPokerDBPromotionTable::ProgressCompleted(llProgress);
    const int32_t nTotal = IKtvPokerDBPromotionTable::ProgressTotal(llProgress);
    if (nTotal <= 0) {
        SetVisible(row.spRow, false);
        return;
    }
    // More dropped than there are (the server's count ran ahead) is complete too.
    const bool bComplete = nDropped >= nTotal;
    // Two 32-bit numbers take at most 11 characters each with their sign; with the slash and the
    // terminator that makes 24, so 32 bytes are enough.
    char szProgress[32];
    std::snprintf(szProgress, sizeof(szProgress), "%d/%d", nDropped, nTotal);
    SetText(row.spProgress, szProgress);
    // A tier at 3 of 10 is open. At 10 of 10 or 12 of 10 it is complete and painted in the
    // disabled colours, and the text still shows the counts as received, such as 12/10.
    const libzarn::SColor& clrValues = bComplete ? m_clrValuesDisabled : m_clrValues;
    Paint(row.spProgress, clrValues);
    Paint(row.spInfo, clrValues);
    if (bComplete) {
        SetText(row.spInfo, Text("promo.prizeDrop.winsOver"));
    } else {
        char szTierKey[64];
        std::snprintf(szTierKey, sizeof(szTierKey), "promo.prizeDropPopup.tierName%d", nTier);
        const TKtvString<char> strTemplate = Text("promo.prizeDropPopup.progressInfoTemplate");
        const TKtvString<char> strTierName = Text(szTierKey);
        // The tier's name is itself a localized text, put into a localized template. Tier 2 reads
        // its name from promo.prizeDropPopup.tierName2.
        SetText(row.spInfo, FormatStringWithTags(strTemplate.c_str(), strTierName.c_str()));
    }
    const libzarn::SColor& clrHeaders = bComplete ? m_clrHeadersDisabled : m_clrHeaders;
    // Visibility and colour are set for both outcomes, because the same row object is reused and
    // may change from complete back to open.
    for (const auto* pTitle : {&row.spGamesTitle, &row.spRewardTitle}) {
        Paint(*pTitle, clrHeaders);
        SetVisible(*pTitle, !bComplete);
    }
    // A complete tier uses the games field for its closing text and hides the reward, whose old
    // text stays in place unseen. An open tier writes both fields again from the record.
    if (bComplete) {
        SetText(row.spGamesValue, Text("promo.prizeDrop.stakesOver"));
        Paint(row.spGamesValue, m_clrValuesDisabled);
    } else {
        SetText(row.spGamesValue, dbread::String(dbread::Find(*spTier, "hrgames")));
        Paint(row.spGamesValue, m_clrValues);
        SetText(row.spRewardValue, dbread::String(dbread::Find(*spTier, "hrprize")));
        Paint(row.spRewardValue, m_clrPrize);
    }
    SetVisible(row.spRewardValue, !bComplete);
    // Needed on each successful update, since an earlier one with no total may have hidden the
    // row.
    SetVisible(row.spRow, true);
}

// The active theme's banner wins over the one in the item's custom data. The item must be
// resolvable in both cases, and when false is returned the output is left untouched.
bool CPrizeDropPromoViewPages::GetPageBannerDefinition(CKtvVariant& definition)
{
    IPromotionProviderItem* pItem = ResolveItem();
    if (!pItem)
        return false;
    CKtvVariant* pThemeBanners = nullptr;
    if (m_pTheme && m_pTheme->GetActiveThemeCustomProperty("cpViewBannerTextures", pThemeBanners) && pThemeBanners)
        if (const CKtvVariant* pBanner = dbread::Find(*pThemeBanners, "prizeDropPromoBanners")) {
            definition = CKtvVariant().CopyFrom(*pBanner);
            return true;
        }
    const CKtvVariant* pCustom = pItem->GetPromotionProviderItemCustomDefData();
    if (const CKtvVariant* pBanner = dbread::IsMap(pCustom) ? dbread::Find(*pCustom, "cpViewBannerTextures") : nullptr) {
        definition = CKtvVariant().CopyFrom(*pBanner);
        return true;
    }
    return false;
}

// Messages are ignored while the page is hidden, because Show refreshes the data anyway. The rest
// are handled only without a sender, and each message is passed on.
int CPrizeDropPromoViewPages::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant&)
{
    if (!m_bVisible || pSender || !m_pCurrentSet)
        return MESSAGE_PASSED_ON;
    // The row texts are set as finished strings, so they have to be fetched again in the new
    // language.
    if (nMessageId == libzarn::ZRM_LANGUAGE_CHANGED) {
        CKtvStageLock lock(m_pStage);
        UpdateViewData();
    } else if (nMessageId == ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_UPDATED) {
        // A promotion that is no longer active closes the page. Show takes the stage lock itself,
        // so the lock here is taken only in the other branch. Without a table that branch runs
        // too, and UpdateViewData returns at once.
        if (m_pTable && !m_pTable->IsActive()) {
            Show(false);
        } else {
            CKtvStageLock lock(m_pStage);
            UpdateViewData();
        }
    }
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
