// The sports predictor page: its configuration, the objects of each stage, the leg prizes, the correct
// predictions, the expiry, the header button's answers, showing, hiding and the orientation change.

#include "pokerlib/ui/promotions/sportspredictor/CSportsPredictorPromoViewPage.h"

#include <algorithm>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/services/promotions/CSportsPredictorDataLock.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/services/promotions/ISportsPredictorPromotionProviderItem.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/sportspredictor/CSportsPredictorPromoPredictionsView.h"
#include "pokerlib/ui/promotions/sportspredictor/SportsPredictorViewObjects.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

using namespace sportspredictor;

CSportsPredictorPromoViewPage::CSportsPredictorPromoViewPage() = default;

CSportsPredictorPromoViewPage::~CSportsPredictorPromoViewPage() = default;

// Without a device the page takes the landscape layout, so callers always get a usable
// orientation.
int CSportsPredictorPromoViewPage::DeviceOrientation() const
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

namespace {

// A two-element vector (portrait, landscape) or nothing.
CKtvVariant SportsPredictorPair(const CKtvVariant& configuration, const char* pszKey)
{
    // Exactly two elements are accepted. A list of any other length counts as missing, so the
    // orientation lookup never meets half a pair.
    const CKtvVariant* pValue = dbread::Find(configuration, pszKey);
    return dbread::VectorSize(pValue) == 2 ? *pValue : CKtvVariant();
}

// Orientation 2 takes the second element, any other value the first. An entry of type NONE is
// reported as null, so one orientation can be left unset.
const CKtvVariant* SportsPredictorOrientationEntry(const CKtvVariant& pair, int nOrientation)
{
    const CKtvVariant* pEntry = dbread::At(pair, nOrientation == 2 ? 1 : 0);
    return pEntry && pEntry->GetType() != CKtvVariant::Type::NONE ? pEntry : nullptr;
}

} // namespace

// Reads the configuration but builds no display objects; AssignObjects does that on the first
// Show. No member is written before the last check has passed, so a failed call may be repeated. A
// stored m_pStage marks the page as created and makes a second call fail.
bool CSportsPredictorPromoViewPage::Create(IPromotionProviderItem* pItem,
                                           const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                           CKtvObject* pDefinitions)
{
    if (!pItem || !pDefinitions || !spContainer || m_pStage)
        return false;
    const char* pszId = spContainer->GetID();
    libzarn::IStage* pStage = spContainer->GetStage();
    if (!pszId || !*pszId || !pStage)
        return false;
    // The configuration is reached in two steps: the promotion's custom data gives a definition
    // id, and that id gives the map among the definitions.
    const CKtvVariant* pCustom = pItem->GetPromotionProviderItemCustomDefData();
    const TKtvString<char> strConfigurationId =
        pCustom ? dbread::String(dbread::Find(*pCustom, "pageConfigurationDefId")) : TKtvString<char>();
    CKtvVariant configuration;
    if (strConfigurationId.empty() || !pDefinitions->GetParameter(strConfigurationId, configuration) ||
        !dbread::IsMap(&configuration))
        return false;
    // The container's id is kept and not the object, because AssignObjects has to find the
    // container again on whichever stage it is given.
    m_strContainerId = pszId;
    m_varConfiguration = configuration;
    if (const CKtvVariant* pLabel = dbread::Find(configuration, "langIdPageHeaderCustomButtonLabel"))
        m_varButtonLabelKey = *pLabel;
    m_varButtonProps = SportsPredictorPair(configuration, "customButtonInHeaderProperties");
    m_strLegPrizesPrefix = dbread::String(dbread::Find(configuration, "legPrizesItemDefPrefix"));
    m_varChildPatterns = SportsPredictorPair(configuration, "childrenPatterns");
    m_colorExpired = libzarn::SColor(dbread::UInt(dbread::Find(configuration, "colorDigitsMissionExpired"), 0));
    m_colorActive = libzarn::SColor(dbread::UInt(dbread::Find(configuration, "colorDigitsMissionActive"), 0));
    m_pDefinitions = pDefinitions;
    m_pStage = pStage;
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(nullptr);
    SetPromotionProviderItem(pItem);
    return true;
}

// Both pointers refer to the same promotion. m_pItem stays null if the item does not offer the
// sports predictor interface, so its users test it separately. They are plain pointers, so the
// item must outlive its use here. Null clears both.
void CSportsPredictorPromoViewPage::SetPromotionProviderItem(IPromotionProviderItem* pItem)
{
    m_pGenericItem = pItem;
    m_pItem = pItem ? static_cast<ISportsPredictorPromotionProviderItem*>(
                          pItem->QueryProviderItemInterface(ISportsPredictorPromotionProviderItem::IID))
                    : nullptr;
}

TKtvString<char> CSportsPredictorPromoViewPage::CampaignString(const char* pszKey) const
{
    return m_pItem ? m_pItem->GetTranslatedCampaignString("sportspredictor", pszKey) : TKtvString<char>();
}

TKtvString<char> CSportsPredictorPromoViewPage::LocalizedText(const TKtvString<char>& strKey) const
{
    return m_pLocalizer ? m_pLocalizer->GetText(strKey, false) : TKtvString<char>();
}

// The text is translated anew on each call, so a language change shows at the next one. The
// reference points to a member that the next call overwrites, so a caller that needs the text
// longer must copy it.
const TKtvString<char>& CSportsPredictorPromoViewPage::GetCustomButtonLabelText() const
{
    if (m_varButtonLabelKey.GetType() != CKtvVariant::Type::STRING)
        return EmptyText();
    m_strButtonLabel = LocalizedText(m_varButtonLabelKey.AsString());
    return m_strButtonLabel;
}

// Gives empty properties once no prediction can be made, or if the orientation has none. It asks
// the device for the orientation instead of using m_nOrientation, so it also works before the page
// was first shown.
const CKtvVariant& CSportsPredictorPromoViewPage::GetCustomButtonProperties() const
{
    if (!m_pItem || !m_pItem->IsPossibleToMakePredictions())
        return EmptyVariant();
    const CKtvVariant* pEntry = SportsPredictorOrientationEntry(m_varButtonProps, DeviceOrientation());
    return pEntry ? *pEntry : EmptyVariant();
}

// The banners come in two forms: a list that is valid for all categories, or a map keyed by
// category. out is written just before returning true.
bool CSportsPredictorPromoViewPage::GetPageBannerDefinition(CKtvVariant& out)
{
    const CKtvVariant* pCustom = m_pGenericItem ? m_pGenericItem->GetPromotionProviderItemCustomDefData() : nullptr;
    const CKtvVariant* pBanners = pCustom ? dbread::Find(*pCustom, "cpViewBannerTextures") : nullptr;
    if (dbread::IsVector(pBanners)) {
        out = *pBanners;
        return true;
    }
    if (!dbread::IsMap(pBanners) || !m_pItem)
        return false;
    TKtvString<char> strCategory = m_pItem->GetCampaignCategorySafe();
    // The map is searched with the lower-case category, so its keys must be in lower case.
    strCategory.ToLower();
    const CKtvVariant* pEntry = dbread::Find(*pBanners, strCategory.c_str());
    if (!pEntry)
        return false;
    out = *pEntry;
    return true;
}

// Points m_pSet to the objects of the given stage. A stage with a live root reuses its set, a new
// stage gets a tree built from the definition for the orientation, and a known stage without a
// root has it looked up again by id.
void CSportsPredictorPromoViewPage::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage)
        return;
    m_nOrientation = nOrientation;
    auto it = m_mapSets.find(pStage);
    if (it != m_mapSets.end() && it->second->spRoot) {
        m_pSet = it->second.get();
        return;
    }
    if (it == m_mapSets.end()) {
        // Cleared first, so that a missing container or a failed build leaves null, which Show and
        // OnOrientationChanged test for, and not the set of another stage.
        m_pSet = nullptr;
        const TKtvString<char> strPrefix =
            dbread::String(dbread::Find(m_varConfiguration, "pageContainerDefPrefix"), "defSportsPredictorPromoView");
        std::shared_ptr<libzarn::IDisplayObject> spContainer = FindOn(pStage, m_strContainerId);
        if (!spContainer)
            return;
        std::shared_ptr<libzarn::IDisplayObject> spRoot =
            BuildFromDefinition(m_pDefinitions, strPrefix + OrientationSuffix(nOrientation));
        if (!spRoot)
            return;
        // Taken once, from the first tree built. FindNamedObjects puts this id before the names it
        // looks for, so the definitions of both orientations must share the same root id.
        if (m_strRootId.empty() && spRoot->GetID())
            m_strRootId = spRoot->GetID();
        // Stays hidden until Show or OnOrientationChanged has filled it.
        spRoot->SetVisible(false);
        // Attached before FindNamedObjects runs, as that searches through the stage.
        spContainer->AddChild(spRoot, true);
        // The map owns each set through a unique_ptr, so the plain m_pSet stays valid when more
        // stages are added.
        it = m_mapSets.emplace(pStage, std::make_unique<__SDisplayObjectsSet__>()).first;
        it->second->spRoot = spRoot;
    } else {
        it->second->spRoot = FindOn(pStage, m_strRootId);
        if (!it->second->spRoot)
            return;
    }
    m_pSet = it->second.get();
    FindNamedObjects(pStage);
}

// Looks up the parts by the root id plus a fixed suffix, below the root. Requires m_pSet with its
// root already set.
void CSportsPredictorPromoViewPage::FindNamedObjects(libzarn::IStage* pStage)
{
    __SDisplayObjectsSet__& set = *m_pSet;
    libzarn::IDisplayObject* pRoot = set.spRoot.get();
    const auto find = [&](const char* pszSuffix, libzarn::IDisplayObject* pUnder) {
        return FindOn(pStage, m_strRootId + pszSuffix, pUnder);
    };
    set.spLegsPrizes = find("ContainerLegsPrizes", pRoot);
    set.spMission = find("ContainerMission", pRoot);
    set.spMissionDeadlines = KeepText(find("TextMissionDeadlines", pRoot));
    set.spMissionProgress = KeepText(find("TextMissionProgress", pRoot));
    set.spMissionLegNo = KeepText(find("TextMissionLegNo", pRoot));
    set.spMissionAction = KeepText(find("TextMissionAction", pRoot));
    set.spMissionCompleted = find("IndicatorMissionCompleted", pRoot);
    set.spMissionTimeLeft = KeepText(find("TextMissionTimeLeft", pRoot));
    set.spMissionTimeLeftTimer = KeepText(find("TextMissionTimeLeftTimer", pRoot));
    set.spMissionDescription = KeepText(find("TextMissionDescription", pRoot));
    set.spTimeLeftDigits = find("ContainerTimeLeftDigits", pRoot);
    // This can run again for a set whose root was looked up anew; without clearing, the old cells
    // would stay in front of the new ones.
    set.vecDigitCells.clear();
    set.vecSeparators.clear();
    if (libzarn::IDisplayObject* pDigits = set.spTimeLeftDigits.get()) {
        // Probes upward from 0 and stops at the first number that is missing or is not a digit
        // cell. The numbering must have no gaps: digits 0, 1 and 3 give two cells.
        for (int n = 0;; ++n) {
            std::shared_ptr<libzarn::IDisplayObject> spCell = find(("MissionTimeLeftDigit" + std::to_string(n)).c_str(), pDigits);
            auto* pCell = dynamic_cast<CDigitalDigitCell*>(spCell.get());
            if (!pCell)
                break;
            pCell->SetDigit(0, true);
            set.vecDigitCells.push_back(spCell);
        }
        // Separators are numbered on their own, also from 0, and end at the first one missing.
        for (int n = 0;; ++n) {
            std::shared_ptr<libzarn::IDisplayObject> spSeparator =
                KeepImage(find(("MissionTimeLeftDigitSeparator" + std::to_string(n)).c_str(), pDigits));
            if (!spSeparator)
                break;
            set.vecSeparators.push_back(spSeparator);
        }
    }
    set.spCorrectPredictions = KeepText(find("TextCorrectPredictions", pRoot));
    if (std::shared_ptr<libzarn::IDisplayObject> spReadMore = find("ReadMoreLayout", pRoot)) {
        if (std::shared_ptr<libzarn::CEventListener> spListener =
                CKtvPokerLibApplicationFactory::GetAppTounchEndForLinkOpenEventListener())
            spReadMore->AddEventListener(spListener);
    }
    set.spExpiredValue = KeepText(find("TextExpiredValue", pRoot));
}

// nCount is the number of rows to add, not the total wanted. Rows are appended, so a row's index
// in vecLegPrizes is its leg's index.
void CSportsPredictorPromoViewPage::CreateNextLegPrizesItems(int nCount)
{
    if (nCount <= 0 || !m_pSet || !m_pSet->spLegsPrizes || m_strLegPrizesPrefix.empty())
        return;
    const CKtvVariant* pPatterns = SportsPredictorOrientationEntry(m_varChildPatterns, m_nOrientation);
    if (!dbread::IsMap(pPatterns))
        return;
    const TKtvString<char> strName = m_strLegPrizesPrefix + OrientationSuffix(m_nOrientation);
    for (int n = 0; n < nCount; ++n) {
        std::shared_ptr<libzarn::IDisplayObject> spItem = BuildFromDefinition(m_pDefinitions, strName);
        // Rows added so far stay in place; UpdateLegPrizes walks the rows that exist, so a shorter
        // list is drawn without its last legs.
        if (!spItem)
            return;
        spItem->SetVisible(false);
        m_pSet->spLegsPrizes->AddChild(spItem, true);
        __SDisplayObjectsLegPrizesSet__ record;
        record.spTitle = KeepText(ChildAt(spItem.get(), dbread::Find(*pPatterns, "legPrizesItemTextTitle")));
        record.spExpand = KeepImage(ChildAt(spItem.get(), dbread::Find(*pPatterns, "legPrizesItemImageExpand")));
        record.spPrizes = KeepText(ChildAt(spItem.get(), dbread::Find(*pPatterns, "legPrizesItemTextPrizes")));
        // Moved last, because the lookups above still read spItem, which is empty after the move.
        record.spRoot = std::move(spItem);
        m_pSet->vecLegPrizes.push_back(std::move(record));
    }
}

void CSportsPredictorPromoViewPage::UpdateView()
{
    if (!m_pSet)
        return;
    UpdateLegPrizes();
    UpdateMissionContainerData();
    UpdateCorrectPredictionsText();
    if (m_pSet->spExpiredValue && m_pGenericItem) {
        const uint64_t ullExpires = m_pGenericItem->GetPromotionProviderItemExpireDate();
        // The expiry is capped before the signed cast, so a very large value such as UINT64_MAX
        // becomes a far date and not -1.
        SetText(m_pSet->spExpiredValue,
                CDateTimeUtil::FormatTimestamp(static_cast<int64_t>(std::min<uint64_t>(ullExpires, INT64_MAX / 2)),
                                               "%Y-%m-%d  %H:%M", true, true, false));
    }
}

// Matches the rows to the legs and refreshes them. Whether a row is expanded is kept in the
// selected state of its root, so no separate flag has to be kept in step.
void CSportsPredictorPromoViewPage::UpdateLegPrizes()
{
    if (!m_pSet || !m_pItem)
        return;
    const int nLegs = std::max<int>(0, m_pItem->GetLegsCount());
    // Adds just the difference: with 5 legs and 3 rows, 2 more are created. Rows are never
    // removed; the surplus is hidden in the loop.
    if (m_pSet->vecLegPrizes.size() < static_cast<size_t>(nLegs))
        CreateNextLegPrizesItems(nLegs - static_cast<int>(m_pSet->vecLegPrizes.size()));
    for (size_t i = 0; i < m_pSet->vecLegPrizes.size(); ++i) {
        __SDisplayObjectsLegPrizesSet__& record = m_pSet->vecLegPrizes[i];
        if (i >= static_cast<size_t>(nLegs)) {
            SetShown(record.spRoot, false);
            continue;
        }
        // The keys count from 1, so index 0 reads "text.prizesTitleLeg1".
        const std::string strKey = "text.prizesTitleLeg" + std::to_string(i + 1);
        SetText(record.spTitle, CampaignString(strKey.c_str()));
        const bool bExpanded = record.spRoot->GetSelectedState();
        UpdateLegPrizesExpandIndicator(ImageOf(record.spExpand.get()), bExpanded);
        // A collapsed row gets no prize text here, so whatever expands it has to call
        // SetLegPrizesText.
        if (bExpanded)
            SetLegPrizesText(static_cast<int>(i));
        record.spRoot->SetVisible(true);
    }
}

// Writes one line per prize. The pair (3, 12) gives the template filled with 3, a space and the
// text of "sportspredictor.prizes.prize12".
void CSportsPredictorPromoViewPage::SetLegPrizesText(int nIndex)
{
    if (!m_pSet || !m_pItem || nIndex < 0 || static_cast<size_t>(nIndex) >= m_pSet->vecLegPrizes.size())
        return;
    const TKtvString<char> strTemplate = CampaignString("text.correctXColon");
    ISportsPredictorPromotionProviderItem::LegPrizes vecPrizes;
    {
        // The lock is limited to fetching the prizes; the translation and the display work happen
        // after it is released.
        CSportsPredictorDataLock lock(m_pItem);
        vecPrizes = m_pItem->GetLegPrizes(nIndex);
    }
    TKtvString<char> strText;
    for (const auto& [nCorrect, nPrize] : vecPrizes) {
        if (!strText.empty())
            strText += "\n";
        strText += FormatStringWithTags(strTemplate.c_str(), std::to_string(nCorrect).c_str());
        strText += " ";
        strText += LocalizedText(("sportspredictor.prizes.prize" + std::to_string(nPrize)).c_str());
    }
    const std::shared_ptr<libzarn::IDisplayObject>& spPrizes = m_pSet->vecLegPrizes[static_cast<size_t>(nIndex)].spPrizes;
    SetText(spPrizes, strText);
    // A leg without prizes hides the text object, so it is not left visible and empty.
    SetShown(spPrizes, !strText.empty());
}

void CSportsPredictorPromoViewPage::UpdateLegPrizesExpandIndicator(libzarn::IImage* pImage, bool bExpanded)
{
    // One texture serves both states: it is flipped vertically for an expanded row.
    if (pImage)
        pImage->SetFlipTextureV(bExpanded);
}

void CSportsPredictorPromoViewPage::UpdateCorrectPredictionsText()
{
    if (!m_pSet || !m_pSet->spCorrectPredictions || !m_pItem)
        return;
    TKtvString<char> strTemplate = CampaignString("text.legXColon");
    // Upper-cased before the leg number is filled in, so tags or placeholders in the template are
    // upper-cased as well.
    strTemplate.ToUpper();
    TKtvString<char> strLines;
    int nLegs = 0;
    {
        // Held over the whole loop, so the number of legs and their results come from the same
        // state of the item.
        CSportsPredictorDataLock lock(m_pItem);
        nLegs = m_pItem->GetLegsCount();
        for (int i = 0; i < nLegs; ++i) {
            const auto [nCorrect, nTotal] = m_pItem->GetLegCorrectPredictions(i);
            // A negative count ends the list and does not just skip the leg: results of 2/3, 1/3
            // and then -1 give two lines, whatever follows.
            if (nCorrect < 0)
                break;
            if (!strLines.empty())
                strLines += "\n";
            strLines += FormatStringWithTags(strTemplate.c_str(), std::to_string(i + 1).c_str());
            strLines += " ";
            strLines += (std::to_string(nCorrect) + "/" + std::to_string(nTotal)).c_str();
        }
    }
    // With no result at all the object is hidden, heading included.
    if (strLines.empty()) {
        SetShown(m_pSet->spCorrectPredictions, false);
        return;
    }
    TKtvString<char> strText = CampaignString("text.correctPredictions");
    // Depends on the number of legs, not of lines: a campaign of several legs puts the heading on
    // its own line even when just one leg has a result.
    if (nLegs > 1)
        strText += "\n";
    strText += strLines;
    SetText(m_pSet->spCorrectPredictions, strText);
    SetShown(m_pSet->spCorrectPredictions, true);
}

// Empties the long texts while the page is out of sight. UpdateView writes the titles, the
// expanded rows' prizes and the correct predictions again, so it has to run before the page is
// made visible.
void CSportsPredictorPromoViewPage::CleanBigTextObjects()
{
    if (!m_pSet)
        return;
    for (__SDisplayObjectsLegPrizesSet__& record : m_pSet->vecLegPrizes) {
        SetText(record.spTitle, "");
        SetText(record.spPrizes, "");
    }
    SetText(m_pSet->spCorrectPredictions, "");
    SetText(m_pSet->spMissionDeadlines, "");
}

// The view is created on first use and then kept. If its creation fails it is dropped, so the next
// call tries again.
bool CSportsPredictorPromoViewPage::OpenPredictionsView()
{
    if (!m_spView && m_pItem) {
        m_spView = std::make_shared<CSportsPredictorPromoPredictionsView>(m_pItem);
        std::shared_ptr<libzarn::IDisplayObject> spPlaceholder = FindOn(m_pStage, "sportsPredictorPromoPredictionsView");
        if (!m_spView->Create(spPlaceholder, m_pDefinitions))
            m_spView.reset();
    }
    return m_spView && m_spView->Show(true);
}

// Returns true just when the visibility really changed; a repeated call, or one before Create,
// gives false.
bool CSportsPredictorPromoViewPage::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        AssignObjects(m_pStage, DeviceOrientation());
        if (!m_pSet)
            return false;
        if (m_pItem)
            m_pItem->RequestCampaign();
        // Draws what the item holds at this moment, before the root becomes visible, so the texts
        // emptied by the last hiding are not seen blank.
        UpdateView();
        m_pSet->spRoot->SetVisible(true);
        // Set at the end, so a failed AssignObjects leaves the page counted as hidden and Show can
        // be tried again.
        m_bVisible = true;
        return true;
    }
    // The timer is stopped before the texts are emptied and the objects hidden, so it does not go
    // on updating a page out of sight.
    StopMissionTimer();
    CleanBigTextObjects();
    if (m_spView)
        m_spView->Show(false);
    if (m_pSet)
        SetShown(m_pSet->spRoot, false);
    m_bVisible = false;
    return true;
}

// First half of an orientation change: saves which rows are expanded, then clears and hides the
// old objects. m_bVisible stays true, which tells OnOrientationChanged to show the page again.
void CSportsPredictorPromoViewPage::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_bVisible && m_pSet) {
        StopMissionTimer();
        // Resized to the current rows, so states saved at an earlier change do not linger for rows
        // that no longer exist.
        m_vecExpanded.resize(m_pSet->vecLegPrizes.size());
        for (size_t i = 0; i < m_pSet->vecLegPrizes.size(); ++i)
            m_vecExpanded[i] = m_pSet->vecLegPrizes[i].spRoot->GetSelectedState();
        CleanBigTextObjects();
        m_pSet->spRoot->SetVisible(false);
    }
    // Passed on even if the page itself is hidden, as the predictions view keeps its own state.
    if (m_spView)
        m_spView->OnBeforeOrientationChanged(eOrientation);
}

// Second half of the change: adopts the new stage, assigns its objects, restores the expanded rows
// and redraws.
void CSportsPredictorPromoViewPage::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                         libzarn::IStage* pStage)
{
    if (m_spView)
        m_spView->OnOrientationChanged(eOrientation, pStage);
    // Taken over even while hidden, so the next Show builds or finds its objects on the right
    // stage.
    if (pStage)
        m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(m_pStage, static_cast<int>(eOrientation));
    if (!m_pSet)
        return;
    // The rows must exist before the saved states are put back. UpdateView would create them too,
    // but after the loop below, and they would all come up collapsed.
    const int nLegs = m_pItem ? m_pItem->GetLegsCount() : 0;
    if (m_pSet->vecLegPrizes.size() < static_cast<size_t>(std::max(0, nLegs)))
        CreateNextLegPrizesItems(nLegs - static_cast<int>(m_pSet->vecLegPrizes.size()));
    // Bounded by both lists, since the new set may hold more or fewer rows than were saved.
    for (size_t i = 0; i < m_pSet->vecLegPrizes.size() && i < m_vecExpanded.size(); ++i)
        m_pSet->vecLegPrizes[i].spRoot->SetSelectedState(m_vecExpanded[i]);
    // Comes after the states are restored, because UpdateLegPrizes reads them to set the
    // indicators and fill the prize texts.
    UpdateView();
    m_pSet->spRoot->SetVisible(true);
}

} // namespace ktvpokerlib
