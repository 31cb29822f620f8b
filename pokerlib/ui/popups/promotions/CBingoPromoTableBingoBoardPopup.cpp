// The table's bingo board popup: creation and configuration, the objects of each stage, showing for the table's
// tier, the board and prize patterns, and orientation changes.

#include "pokerlib/ui/popups/promotions/CBingoPromoTableBingoBoardPopup.h"

#include <chrono>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IBingoPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/pages/CPromotionPageObjects.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

using Objects = CPromotionPageObjects;

// The service arrives as an untyped pointer, so T must be the interface that pszIID names. A
// failed lookup gives null, and callers test for it.
template <class T>
T* LookUpService(const char* pszIID)
{
    void* pService = nullptr;
    return CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(pszIID, &pService) ? static_cast<T*>(pService) : nullptr;
}

// A missing key, a value that is not text and a pMap that is null or not a map all give an empty
// string, so callers need only one test.
TKtvString<char> TextOf(const CKtvVariant* pMap, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::IsMap(pMap) ? dbread::Find(*pMap, pszKey) : nullptr;
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : TKtvString<char>();
}

} // namespace

CBingoPromoTableBingoBoardPopup::CBingoPromoTableBingoBoardPopup(IKtvPokerTable* pTable) : m_pTable(pTable) {}

CBingoPromoTableBingoBoardPopup::~CBingoPromoTableBingoBoardPopup() = default;

// Milliseconds since the epoch. StartDrag keeps one reading and OnClickEnd subtracts it from a
// later one, so an override must keep the unit.
int64_t CBingoPromoTableBingoBoardPopup::GetCurrentTimeMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// All checks come before the first member is written, so a failed Create leaves the popup as it
// was. The display objects are not looked up here: only the container's id and stage are kept, and
// AssignObjects finds the objects when the popup is first shown.
bool CBingoPromoTableBingoBoardPopup::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                             CKtvObject* pDefinitions)
{
    // The id must not be empty because AssignObjects uses it to find the popup's root on each
    // stage.
    if (!m_pTable || !spContainer || !pDefinitions || !spContainer->GetID() || !*spContainer->GetID())
        return false;
    auto* pService = LookUpService<IPromotionsHelperService>(IPromotionsHelperService::IID);
    void* pItem = nullptr;
    if (!pService || !pService->QueryProviderItem(IBingoPromotionProviderItem::IID, true, &pItem) || !pItem)
        return false;
    // "configurationDefId" names the block as everywhere else; "configurationId" is still understood.
    TKtvString<char> strConfigurationId = TextOf(&spContainer->GetTag(), "configurationDefId");
    if (strConfigurationId.empty())
        strConfigurationId = TextOf(&spContainer->GetTag(), "configurationId");
    CKtvVariant configuration;
    if (strConfigurationId.empty() || !pDefinitions->GetParameter(strConfigurationId, configuration))
        return false;
    m_pBingoItem = static_cast<IBingoPromotionProviderItem*>(pItem);
    m_pTextureServices = LookUpService<IKtvPokerTextureServices>(IKtvPokerTextureServices::IID);
    m_spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    ReadConfiguration(configuration);
    m_bDesktop = Objects::DeviceType() == 1;
    // Only the pointer is kept, and AssignObjects reads it again when it builds the content for
    // another stage, so the definitions must outlive the popup's use.
    m_pDefinitions = pDefinitions;
    m_strContainerId = spContainer->GetID();
    m_pStage = spContainer->GetStage();
    return true;
}

// The whole block is kept because AssignObjects and FillSet read the content prefix and the child
// patterns from it later, when Create's local value is gone.
void CBingoPromoTableBingoBoardPopup::ReadConfiguration(const CKtvVariant& configuration)
{
    m_configuration = configuration;
    bingo::ReadLook(configuration, m_look);
    // Without a number here the limit stays at 300 ms. OnClickEnd compares with "less than", so a
    // limit of 0 lets no release of a drag count as a tap.
    if (const CKtvVariant* pLimit = dbread::Find(configuration, "timeLimitForClickWhenDragModeIsOn"); dbread::IsNumber(pLimit))
        m_llClickTimeLimitMs = dbread::Int64(pLimit);
}

// Makes the stage's set of objects the current one. A set is filled once, when its root is found;
// later calls for that stage only switch to it. While the root is missing, the search is repeated
// on each call.
void CBingoPromoTableBingoBoardPopup::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage)
        return;
    // The map owns the sets and m_pCurrentSet only points into it, so an entry must not be erased
    // while it is current.
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapSets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    if (!upSet->spRoot) {
        upSet->spRoot = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
        const TKtvString<char> strPrefix = TextOf(&m_configuration, "contentDefPrefix");
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
        // The content has to hang under the root before FillSet runs, since FillSet finds its
        // objects by searching down from the root. With the prefix "board", orientation 2 creates
        // "boardLandscape" and any other value "boardPortrait".
        if (upSet->spRoot && !strPrefix.empty() && pCreator) {
            const CKtvVariant content =
                Objects::Definition(m_pDefinitions, strPrefix + (nOrientation == 2 ? "Landscape" : "Portrait"));
            if (dbread::IsMap(&content))
                if (bingo::Object spContent = pCreator->CreateDisplayObjectFromDefWithChildren(content))
                    upSet->spRoot->AddChild(spContent, true);
        }
        FillSet(*upSet, nOrientation);
    }
    // The remembered indicator state belongs to the set being left. The value -1 equals neither
    // shown nor hidden, so the next request reaches the new set's objects.
    if (m_pCurrentSet != upSet.get())
        m_nIndicatorsShown = -1;
    // Without a root there is no current set. The other methods test this pointer and may then use
    // spRoot without a further test.
    m_pCurrentSet = upSet->spRoot ? upSet.get() : nullptr;
}

void CBingoPromoTableBingoBoardPopup::FillSet(__SDisplayObjectsSet__& set, int nOrientation)
{
    const CKtvVariant* pAll = dbread::Find(m_configuration, "childrenPatterns");
    // Entry 1 holds the landscape patterns and entry 0 those for any other orientation. With no
    // list, pPatterns is null and every path below comes out empty.
    const CKtvVariant* pPatterns = dbread::VectorSize(pAll) > 0 ? dbread::At(*pAll, nOrientation == 2 ? 1 : 0) : nullptr;
    const auto child = [pPatterns](libzarn::IDisplayObject* pFrom, const char* pszKey) {
        return Objects::ChildAt(pFrom, TextOf(pPatterns, pszKey));
    };
    libzarn::IDisplayObject* pRoot = set.spRoot.get();
    set.spClose = child(pRoot, "buttonClose");
    set.spPin = child(pRoot, "buttonPin");
    set.spHandsLeft = child(pRoot, "textHandsLeft");
    set.spBackground = child(pRoot, "background");
    set.vecCardImages = bingo::ChildrenAt(child(pRoot, "containerPokerCards").get(), TextOf(pPatterns, "imagePokerCard"));
    set.vecCardBackgrounds =
        bingo::ChildrenAt(child(pRoot, "containerPokerCardsBackgrounds").get(), TextOf(pPatterns, "objBackgroundsPokerCard"));
    // AssignObjects may fill the same set again while the root is missing, so old entries must not
    // stay in front of new ones.
    set.vecPatterns.clear();
    if (bingo::Object spPatterns = child(pRoot, "containerPrizePatterns")) {
        for (int i = 0; i < spPatterns->GetChildrenCount(); ++i) {
            __STierPrizePatternObjectsSet__ pattern;
            pattern.spRoot = spPatterns->GetChildAt(i);
            if (!pattern.spRoot)
                continue;
            if (bingo::Object spCells = child(pattern.spRoot.get(), "containerPrizePatternHighlights"))
                pattern.vecHighlights = bingo::ChildrenAt(spCells.get(), TKtvString<char>());
            pattern.spPrizeImage = child(pattern.spRoot.get(), "imagePrize");
            pattern.spPrizeValue = child(pattern.spRoot.get(), "textPrizeValue");
            // The position in this list is the pattern number that UpdateViewData asks the
            // provider for and that FindPattern returns, so the order of the container's children
            // matters.
            set.vecPatterns.push_back(std::move(pattern));
        }
    }
    set.spDragIndicatorContainer = child(pRoot, "containerDragIndicator");
    set.spDragIndicatorLeft = child(pRoot, "dragIndicatorLeft");
    set.spDragIndicatorRight = child(pRoot, "dragIndicatorRight");
    set.spDragIndicatorTop = child(pRoot, "dragIndicatorTop");
    set.spDragIndicatorBottom = child(pRoot, "dragIndicatorBottom");
}

// Reads the tier, picks the stage's objects and fills them before the root becomes visible. Hiding
// ends a running drag and releases the pin. A call that changes nothing posts no message.
bool CBingoPromoTableBingoBoardPopup::Show(bool bShow)
{
    if (bShow == m_bVisible)
        return false;
    {
        // The inner block ends the lock before the shown or hidden message is posted below.
        CKtvStageLock lock(m_pStage);
        // Both ways clear the selection, so the popup opens with no single pattern picked out.
        m_nSelectedPattern = -1;
        if (bShow) {
            m_nTier = m_pBingoItem ? m_pBingoItem->GetTierForPokerTable(m_pTable) : -1;
            // Leaving here keeps m_bVisible false, so a later call can try again once the table
            // has a tier.
            if (m_nTier < 0)
                return false;
            // The set has to be chosen first, because UpdateViewData draws into m_pCurrentSet.
            AssignObjects(m_pStage, Objects::DeviceOrientation());
            UpdateViewData();
        } else {
            // The drag is finished at the last known pointer position, which also hides the drag
            // indicators before the root goes.
            if (m_bDragging)
                EndDrag(m_ptLast);
            if (m_pCurrentSet && m_pCurrentSet->spPin)
                m_pCurrentSet->spPin->SetSelectedState(false);
        }
        if (m_pCurrentSet)
            Objects::SetVisible(m_pCurrentSet->spRoot.get(), bShow);
        m_bVisible = bShow;
    }
    if (m_pStage)
        m_pStage->PostFrameworkMessage(bShow ? ZRM_KTVPOKERLIB_BINGO_BOARD_POPUP_SHOWN : ZRM_KTVPOKERLIB_BINGO_BOARD_POPUP_HIDDEN,
                                       CKtvVariant());
    return true;
}

// Redraws everything that depends on the tier: hands left, prize patterns and board. It does
// nothing without a tier, a current set or the provider item, and it keeps the selected pattern.
void CBingoPromoTableBingoBoardPopup::UpdateViewData()
{
    if (m_nTier < 0 || !m_pCurrentSet || !m_pBingoItem)
        return;
    Objects::SetText(m_pCurrentSet->spHandsLeft.get(), std::to_string(m_pBingoItem->GetHandsLeftCount(m_nTier)).c_str());
    const int32_t nCount = m_pBingoItem->GetPrizePatternsCount(m_nTier);
    for (size_t p = 0; p < m_pCurrentSet->vecPatterns.size(); ++p) {
        __STierPrizePatternObjectsSet__& pattern = m_pCurrentSet->vecPatterns[p];
        const int nPattern = static_cast<int>(p);
        // The layout may have more places than the tier has patterns. With 5 places and 3
        // patterns, places 0 to 2 are filled and 3 and 4 are hidden.
        if (nPattern >= nCount) {
            Objects::SetVisible(pattern.spRoot.get(), false);
            continue;
        }
        bingo::PaintPatternCells(m_look, pattern.vecHighlights, m_pBingoItem->GetPrizePatternMask(m_nTier, nPattern));
        IBingoPromotionProviderItem::SPrizeData prize;
        // Only the pattern's first prize is shown. If there is none, both prize objects are hidden
        // so that an earlier prize does not stay on view.
        if (m_pBingoItem->GetPrizePatternPrizesCount(m_nTier, nPattern) > 0 &&
            m_pBingoItem->GetPrizePatternPrizeData(m_nTier, nPattern, 0, prize)) {
            bingo::ShowPrize(m_look, prize, pattern.spPrizeImage.get(), pattern.spPrizeValue.get(), m_spFormatter.get());
        } else {
            Objects::SetVisible(pattern.spPrizeImage.get(), false);
            Objects::SetVisible(pattern.spPrizeValue.get(), false);
        }
        // A place hidden for a tier with fewer patterns has to come back when the tier has more.
        Objects::SetVisible(pattern.spRoot.get(), true);
    }
    UpdatePokerCardsBoard(m_nSelectedPattern);
}

// Paints the cards for one pattern, or the whole board for -1. If the provider gives no cards, the
// board stays as last painted.
void CBingoPromoTableBingoBoardPopup::UpdatePokerCardsBoard(int32_t nSelectedPattern)
{
    if (m_nTier < 0 || !m_pCurrentSet || !m_pBingoItem)
        return;
    std::vector<TKtvString<char>> vecCards;
    if (!m_pBingoItem->GetCurrentBoardPokerCards(m_nTier, vecCards))
        return;
    // A selection can outlast a change of tier. With pattern 4 selected and only 3 patterns left,
    // the mask is 0 and the board is painted as if nothing were selected.
    const bool bValid = nSelectedPattern >= 0 && nSelectedPattern < m_pBingoItem->GetPrizePatternsCount(m_nTier);
    const int32_t nMask = bValid ? m_pBingoItem->GetPrizePatternMask(m_nTier, nSelectedPattern) : 0;
    // The deck id is read at each painting, so a newly loaded deck needs only a repaint.
    const TKtvString<char> strDeck = m_pTextureServices ? m_pTextureServices->GetCurrentCardsDeckId() : TKtvString<char>();
    bingo::PaintBoard(m_look, m_pCurrentSet->vecCardImages, m_pCurrentSet->vecCardBackgrounds, vecCards, strDeck,
                      m_pBingoItem->GetCollectedCardsValue(m_nTier), nMask, !bValid);
}

void CBingoPromoTableBingoBoardPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pCurrentSet)
        return;
    // The pin state is read from the old set's button, so it must be saved before
    // OnOrientationChanged switches sets. m_bVisible stays true, which tells that method to show
    // the popup again.
    m_bSavedPinState = PinSelected();
    if (m_bDragging)
        EndDrag(m_ptLast);
    Objects::SetVisible(m_pCurrentSet->spRoot.get(), false);
}

void CBingoPromoTableBingoBoardPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                           libzarn::IStage* pStage)
{
    // The stage is taken even while the popup is hidden, because the next Show looks for its
    // objects there.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(pStage, static_cast<int>(eOrientation));
    if (!m_pCurrentSet)
        return;
    UpdateViewData();
    // Each stage's set has its own pin button, so the saved state is carried over to the one now
    // current.
    if (m_pCurrentSet->spPin)
        m_pCurrentSet->spPin->SetSelectedState(m_bSavedPinState);
    Objects::SetVisible(m_pCurrentSet->spRoot.get(), true);
}

} // namespace ktvpokerlib
