// The slot game's screens: view settings, the objects of its game and layout stages, the title, prize table,
// slot machine and win views, the controls and popups with their tweens, and playing one animation.

#include <cstdio>
#include <string>

#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/ITweenAnimation.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/promogames/IKtvTokensTiersPromoGameTable.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/mysteryspin/CMysterySpinPromotionGame.h"
#include "pokerlib/game/promo/mysteryspin/CMysterySpinReelsSpinner.h"
#include "pokerlib/game/promo/mysteryspin/CMysteryspinPromoGameDataStorage.h"
#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ketra_mysteryspin {

using ktvpokerlib::CKtvStageLock;
namespace dbread = ktvpokerlib::dbread;
using EV = libzarn::EKtvPrintfValue;

namespace {

// The cast is not checked at run time, so eId must be the id of the interface T. A null object, or
// one without the interface, gives null, which the callers test before use.
template <typename T>
T* As(const std::shared_ptr<libzarn::IDisplayObject>& spObject, libzarn::eDisplayObjectInterfaces eId)
{
    return spObject ? static_cast<T*>(spObject->QueryInterface(eId)) : nullptr;
}

libzarn::IImage* ImageOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return As<libzarn::IImage>(spObject, libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE);
}

libzarn::ITextField* TextOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return As<libzarn::ITextField>(spObject, libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD);
}

// A missing parent gives null at once instead of a lookup with a null parent. Lookups can
// therefore be chained: if a group is absent, everything sought under it is null too.
std::shared_ptr<libzarn::IDisplayObject> Under(libzarn::IStage* pStage, const char* pszId,
                                               const std::shared_ptr<libzarn::IDisplayObject>& spParent)
{
    return spParent ? pStage->GetDisplayObjectPtr(TKtvString<char>(pszId), spParent.get()) : nullptr;
}

} // namespace

// Replaces the object and both interface pointers together, so the raw pointers always belong to
// the object that spObject keeps alive. An object without one of the interfaces leaves that
// pointer null, and the play functions check for it.
void CMysterySpinPromotionGame::STweenAnimatedObject::Assign(const std::shared_ptr<libzarn::IDisplayObject>& spNew)
{
    spObject = spNew;
    pAnimation = As<libzarn::IAnimation>(spNew, libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION);
    pTweens = As<libzarn::ITweenAnimation>(spNew, libzarn::DISPLAY_OBJECT_INTERFACE_TWEEN_ANIMATION);
}

// Accepts a configured format only if it fits the listed value types, and returns its normalized
// form. An empty result means there is no usable format, and FormatInts then gives an empty
// string. Formats must pass through here before they reach snprintf.
TKtvString<char> CMysterySpinPromotionGame::CheckedFormat(const TKtvString<char>& strFormat,
                                                          std::initializer_list<EV> values)
{
    TKtvString<char> strNormalized;
    if (strFormat.empty() ||
        !libzarn::KtvNormalizePrintfPattern(strFormat, std::span<const EV>(values.begin(), values.size()),
                                            &strNormalized))
        return {};
    return strNormalized;
}

// Takes only formats that CheckedFormat returned. Both values are passed each time; a format with
// a single placeholder uses the first, and printf ignores the surplus argument. A normalized
// "a%lldb%lld" with 2 and 5 gives "a2b5".
TKtvString<char> CMysterySpinPromotionGame::FormatInts(const TKtvString<char>& strFormat, long long llFirst,
                                                       long long llSecond)
{
    if (strFormat.empty())
        return {};
    // snprintf cuts the result to 255 characters plus the terminator, so a long format is
    // shortened and does not overrun the buffer.
    char szText[256];
    // The format was normalized for (at most) two long long values.
    std::snprintf(szText, sizeof(szText), strFormat.c_str(), llFirst, llSecond);
    return TKtvString<char>(szText);
}

TKtvString<char> CMysterySpinPromotionGame::Theme()
{
    return m_spPromoGameTable ? m_spPromoGameTable->GetTheme() : TKtvString<char>();
}

// Must run before the layout objects are assigned, because the title texts are set from
// m_strTitleTextId at that moment. A setting that is absent or unfit leaves its format empty, and
// the views that need it then check for that or get an empty text.
void CMysterySpinPromotionGame::ReadViewSettings()
{
    // A variable that is missing or not a string becomes an empty string, which CheckedFormat
    // turns into an empty format.
    auto text = [this](const char* pszKey) {
        const CKtvVariant* pValue = Variable(pszKey);
        return pValue && pValue->GetType() == CKtvVariant::Type::STRING ? pValue->AsString() : TKtvString<char>();
    };
    // The order of the two integers is tier, then symbol. RefreshPrizeTableView and
    // UpdateWinPopupPrizeText both pass them in this order.
    m_strPrizeTableSlotSymbolPrizeTextId = CheckedFormat(text("prizeTableSlotSymbolPrizeTextId"), {EV::INTEGER, EV::INTEGER});
    m_strPrizeTableSlotSymbolTextureId = CheckedFormat(text("prizeTableSlotSymbolTextureId"), {EV::INTEGER});
    m_strWinEffectBackTextureId = CheckedFormat(text("slotMachineSymbolWinEffectBackTextureId"), {EV::INTEGER});
    m_strWinEffectFrontTextureId = CheckedFormat(text("slotMachineSymbolWinEffectFrontTextureId"), {EV::INTEGER});
    m_strSubTitleTextIdFormat = CheckedFormat(text("inGameSubTitleLangId"), {EV::INTEGER});
    // Only the title and the colours depend on the theme. The formats above are already stored
    // when a missing theme ends the function here, and with no colours HasRequiredObjects does not
    // ask for the title texts.
    const TKtvString<char> strTheme = Theme();
    if (!m_spPromoGameTable || strTheme.empty())
        return;
    const TKtvString<char> strTitle = CheckedFormat(text("inGameTitleLangId"), {EV::TEXT});
    if (!strTitle.empty()) {
        char szTitle[256];
        std::snprintf(szTitle, sizeof(szTitle), strTitle.c_str(), strTheme.c_str());
        m_strTitleTextId = szTitle;
    }
    const CKtvVariant* pColors = Variable("gameTitleColors");
    // The first entry whose theme matches is used and the search ends there. Its colours are
    // appended in order, so the position in m_vecTierColors is the tier: the entry's third colour,
    // at index 2, belongs to tier 2.
    for (size_t i = 0; i < dbread::VectorSize(pColors); ++i) {
        const CKtvVariant* pEntry = dbread::At(*pColors, i);
        const CKtvVariant* pTheme = dbread::IsMap(pEntry) ? pEntry->GetFromMap("theme") : nullptr;
        if (!pTheme || pTheme->GetType() != CKtvVariant::Type::STRING || pTheme->AsString() != strTheme)
            continue;
        const CKtvVariant* pTier = pEntry->GetFromMap("tierColors");
        for (size_t t = 0; t < dbread::VectorSize(pTier); ++t)
            m_vecTierColors.emplace_back(dbread::UInt(dbread::At(*pTier, t)));
        break;
    }
}

// After the base class has done its part, copies the six tween lists out of the module definition
// and checks that the needed objects were found. A failed check only sets m_bLayoutFailed; the
// state change and the layout-created message follow in either case.
void CMysterySpinPromotionGame::OnCreateGameLayout()
{
    CKtvPokerPromotionGameBase::OnCreateGameLayout();
    const std::pair<const char*, TweenList*> aLists[] = {
        {"defMysteryspinShowTierSelectorAnimationTweens", &m_vecShowTierSelectorTweens},
        {"defMysteryspinHideTierSelectorAnimationTweens", &m_vecHideTierSelectorTweens},
        {"defMysteryspinShowSpinButtonAnimationTweens", &m_vecShowSpinButtonTweens},
        {"defMysteryspinHideSpinButtonAnimationTweens", &m_vecHideSpinButtonTweens},
        {"defMysteryspinShowWinPopupAnimationTweens", &m_vecShowWinPopupTweens},
        {"defMysteryspinShowLosePopupAnimationTweens", &m_vecShowLosePopupTweens},
    };
    for (const auto& [pszName, pList] : aLists) {
        // A parameter that is absent or not a vector leaves its list empty.
        // PlayAnimationWithTweenImpl requires exactly two entries, so the control concerned then
        // plays no tween.
        CKtvVariant list;
        if (m_objModuleDef.GetParameter(pszName, list) && dbread::IsVector(&list))
            for (const auto& spEntry : list.AsVector()) {
                // A null entry still adds an empty variant, because position has a meaning here:
                // entry 0 is for portrait and entry 1 for landscape. Skipping it would move the
                // landscape tween to the portrait place.
                auto spCopy = std::make_shared<CKtvVariant>();
                if (spEntry)
                    spCopy->CopyFrom(*spEntry);
                pList->push_back(std::move(spCopy));
            }
    }
    if (!HasRequiredObjects())
        m_bLayoutFailed = true;
    ChangeGameState(STATE_LOGIN_SENT);
    PostToGameStage(ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED, CKtvVariant());
}

void CMysterySpinPromotionGame::OnGameLayoutsCreatedNotifyHandler()
{
    // The state is set to idle before the base class is notified, so that whatever the base call
    // triggers already finds the game idle. HandleAnimationStopped accepts the ends of the opening
    // animations in that state only.
    ChangeGameState(STATE_IDLE);
    CKtvPokerPromotionGameBase::OnGameLayoutsCreatedNotifyHandler();
}

// Checks the objects without which the game cannot be shown properly; other objects may be absent,
// and the functions that use them test for null. It looks only at the active sets, so both stages
// must have been assigned before.
bool CMysterySpinPromotionGame::HasRequiredObjects() const
{
    const auto* pGame = m_pGameStageActiveDispObjsSet;
    const auto* pLayout = m_pLayoutStageActiveDispObjsSet;
    if (!pGame || !pGame->spContainer || !pLayout || !pLayout->pSubTitleText || !pLayout->spOneColumnGroup ||
        !pLayout->spTwoColumnGroup || !m_spReelsSpinner)
        return false;
    // Each of the three payline positions needs both its back and its front image for the win
    // highlight.
    for (int i = 0; i < 3; ++i)
        if (!pGame->apWinEffectBack[i] || !pGame->apWinEffectFront[i])
            return false;
    // The title texts are required only if the theme brought tier colours.
    if (!m_vecTierColors.empty() && (!pLayout->pTitleText || !pLayout->pMoveTitleText))
        return false;
    // Images and texts are paired by index in the prize table, so the one-column lists must have
    // the same length. RefreshPrizeTableView makes the same test and draws nothing if they differ.
    return pLayout->vecOneColumnPrizeTableItemImages.size() == pLayout->vecOneColumnPrizeTableItemTexts.size();
}

// May be called for more than one stage. Each call makes that stage's object set the active one,
// while the reels spinner is created once and kept from then on.
void CMysterySpinPromotionGame::CreateGameStageUIElements(libzarn::IStage* pStage)
{
    CKtvPokerPromotionGameBase::CreateGameStageUIElements(pStage);
    if (!pStage)
        return;
    AssignGameStageDisplayObjects(pStage, m_eDeviceOrientation);
    if (m_spReelsSpinner)
        return;
    auto spSpinner = std::make_shared<CMysterySpinReelsSpinner>();
    // The spinner is stored and registered only after Create succeeds. On failure the member stays
    // null, which HasRequiredObjects reports, and a later call tries again.
    if (!spSpinner->Create(pStage->GetDisplayObjectPtr(std::string("mysteryspinSlotMachineGroup")), &m_objModuleDef))
        return;
    m_spReelsSpinner = spSpinner;
    RegisterCommonUIView(m_spReelsSpinner, GAME_STAGE);
}

void CMysterySpinPromotionGame::CreateLayoutStageUIElements(libzarn::IStage* pStage)
{
    CKtvPokerPromotionGameBase::CreateLayoutStageUIElements(pStage);
    AssignLayoutStageDisplayObjects(pStage);
}

// Finds the game stage's objects once for each stage and keeps them in a map keyed by the stage
// pointer. A stage seen before only has its set made active again, without new lookups. The map
// owns the sets, and the active pointer merely refers to one of them.
void CMysterySpinPromotionGame::AssignGameStageDisplayObjects(libzarn::IStage* pStage, eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    std::unique_ptr<__SGameStageDisplayObjectsSet__>& upSet = m_mapGameStageDispObjsSets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SGameStageDisplayObjectsSet__>();
    __SGameStageDisplayObjectsSet__& set = *upSet;
    // The container serves as the mark of a filled set. If it was not found, the set stays empty
    // in the map, the active pointer is left as it was, and the next call for this stage searches
    // again.
    if (set.spContainer) {
        m_pGameStageActiveDispObjsSet = &set;
        return;
    }
    set.spContainer = pStage->GetDisplayObjectPtr(std::string("promoGameStageTypeGameMainContainer"));
    if (!set.spContainer)
        return;
    set.pBackground = ImageOf(Under(pStage, "promoGameBackgroundMainImage", set.spContainer));
    // The texture is chosen when the set is first filled, so the orientation passed at that time
    // decides it for this stage's set.
    if (set.pBackground && m_pSharedAssetsManager) {
        // "mysteryspin/background%s" with "P" in portrait and "L" otherwise.
        const char* pszTexture =
            eOrientation == ORIENTATION_PORTRAIT ? "mysteryspin/backgroundP" : "mysteryspin/backgroundL";
        set.pBackground->SetTexture(m_pSharedAssetsManager->GetTexture(TKtvString<char>(pszTexture)));
    }
    set.spSlotMachineGroup = Under(pStage, "mysteryspinSlotMachineGroup", set.spContainer);
    if (set.spSlotMachineGroup) {
        set.slotMachineShowAnimation.Assign(Under(pStage, "mysteryspinSlotMachineShowAnimation", set.spSlotMachineGroup));
        set.spSlotMachineImageObject = Under(pStage, "mysteryspinSlotMachineImage", set.spSlotMachineGroup);
        set.pSlotMachineImage = ImageOf(set.spSlotMachineImageObject);
    }
    // The win effects are children of the slot machine image, so they are looked up only if that
    // image exists. Otherwise the six pointers stay null and HasRequiredObjects fails.
    if (set.pSlotMachineImage) {
        const auto& spImage = set.spSlotMachineImageObject;
        for (int i = 0; i < 3; ++i) {
            const std::string strIndex = std::to_string(i);
            // The index is appended to the id, so the three positions use names ending in 0, 1 and
            // 2.
            set.apWinEffectBack[i] = ImageOf(Under(
                pStage, ("mysteryspinSlotMachinePaylineSymbolWinEffectBackImage" + strIndex).c_str(), spImage));
            set.apWinEffectFront[i] = ImageOf(Under(
                pStage, ("mysteryspinSlotMachinePaylineSymbolWinEffectFrontImage" + strIndex).c_str(), spImage));
        }
        set.winEffectBackAnimation.Assign(
            Under(pStage, "mysteryspinSlotMachinePaylineSymbolWinEffectBackAnimation", spImage));
        set.winEffectFrontAnimation.Assign(
            Under(pStage, "mysteryspinSlotMachinePaylineSymbolWinEffectFrontAnimation", spImage));
    }
    m_pGameStageActiveDispObjsSet = &set;
}

// Does for the layout stage what AssignGameStageDisplayObjects does for the game stage, but stores
// the set whatever was found. Objects missing on the first call therefore stay null for that
// stage, since later calls only reuse the set.
void CMysterySpinPromotionGame::AssignLayoutStageDisplayObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    if (auto it = m_mapLayoutStageDispObjsSets.find(pStage); it != m_mapLayoutStageDispObjsSets.end()) {
        m_pLayoutStageActiveDispObjsSet = it->second.get();
        return;
    }
    auto upSet = std::make_unique<__SLayoutStageDisplayObjectsSet__>();
    __SLayoutStageDisplayObjectsSet__& set = *upSet;
    auto named = [pStage](const char* pszId) { return pStage->GetDisplayObjectPtr(std::string(pszId)); };
    set.spTitleGroup = named("mysteryspinPromoGameTitleGroup");
    if (set.spTitleGroup) {
        set.showTitleAnimation.Assign(Under(pStage, "mysteryspinPromoGameShowTitleAnimation", set.spTitleGroup));
        set.pTitleText = TextOf(Under(pStage, "mysteryspinPromoGameShowTitle", set.spTitleGroup));
        // The title does not change with the tier, so its text is set once here. Colours and
        // subtitle are left to RefreshTitleView.
        if (set.pTitleText)
            set.pTitleText->SetTextLangId(m_strTitleTextId);
        set.moveTitleAnimation.Assign(Under(pStage, "mysteryspinPromoGameMoveTitleAnimation", set.spTitleGroup));
        set.pMoveTitleText = TextOf(Under(pStage, "mysteryspinPromoGameMoveTitle", set.spTitleGroup));
        if (set.pMoveTitleText)
            set.pMoveTitleText->SetTextLangId(m_strTitleTextId);
        set.subTitleAnimation.Assign(Under(pStage, "mysteryspinPromoGameShowSubTitleAnimation", set.spTitleGroup));
        set.pSubTitleText = TextOf(Under(pStage, "mysteryspinPromoGameSubTitle", set.spTitleGroup));
    }
    set.spPrizeTableGroup = named("mysteryspinPrizeTableGroup");
    if (set.spPrizeTableGroup) {
        set.prizeTableAnimation.Assign(Under(pStage, "mysteryspinPrizeTableGroupAnimation", set.spPrizeTableGroup));
        // Both column groups are searched under the table's animation object, not under the outer
        // group. Without that object neither group is found, and HasRequiredObjects reports it.
        set.spOneColumnGroup = Under(pStage, "mysteryspinOneColumnPrizeTableGroup", set.prizeTableAnimation.spObject);
        AssignLayoutStagePrizeTableObjects(pStage, set.spOneColumnGroup.get(), set.vecOneColumnPrizeTableItemImages,
                                           set.vecOneColumnPrizeTableItemTexts);
        set.spTwoColumnGroup = Under(pStage, "mysteryspinTwoColumnPrizeTableGroup", set.prizeTableAnimation.spObject);
        AssignLayoutStagePrizeTableObjects(pStage, set.spTwoColumnGroup.get(), set.vecTwoColumnPrizeTableItemImages,
                                           set.vecTwoColumnPrizeTableItemTexts);
    }
    set.spinButtonAnimation.Assign(named("mysteryspinSpinButtonAnimation"));
    set.spSpinButton = named("mysteryspinSpinButton");
    set.losePopupAnimation.Assign(named("mysteryspinLosePopupAnimation"));
    set.winPopupAnimation.Assign(named("mysteryspinWinPopupAnimation"));
    set.pWinPopupPrizeText = TextOf(named("mysteryspinWinPopupPrizeText"));
    set.tierSelectorAnimation.Assign(named("promogameTierSelectorAnimation"));
    set.spExitTouchContainer = named("promoGameButtonExitTouchContainer");
    set.spExitButton = named("promoGameButtonExit");
    // The raw pointer is taken before the set is moved into the map. Moving a unique_ptr does not
    // move the object it owns, so the address stays valid.
    m_pLayoutStageActiveDispObjsSet = upSet.get();
    m_mapLayoutStageDispObjsSets[pStage] = std::move(upSet);
}

// Collects the image and the text of each numbered item under one column group. The two lists are
// later read with the same index, so an item that lacks one part would shift the rest of that
// list.
void CMysterySpinPromotionGame::AssignLayoutStagePrizeTableObjects(libzarn::IStage* pStage,
                                                                   libzarn::IDisplayObject* pGroup,
                                                                   std::vector<libzarn::IImage*>& vecImages,
                                                                   std::vector<libzarn::ITextField*>& vecTexts)
{
    if (!pStage || !pGroup)
        return;
    // Items are counted from 0 and the first gap ends the search: with items 0, 1 and 3 only two
    // are found. The limit of 256 bounds the loop.
    for (int i = 0; i < 256; ++i) {
        auto spItem = pStage->GetDisplayObjectPtr(TKtvString<char>("mysteryspinPrizeTableItem" + std::to_string(i)),
                                                  pGroup);
        if (!spItem)
            break;
        if (auto* pImage = ImageOf(pStage->GetDisplayObjectPtr(TKtvString<char>("prizeItemImage"), spItem.get())))
            vecImages.push_back(pImage);
        if (auto* pText = TextOf(pStage->GetDisplayObjectPtr(TKtvString<char>("prizeItemText"), spItem.get())))
            vecTexts.push_back(pText);
    }
}

// Colours the two titles and the subtitle for the tier and sets the subtitle's text. Both callers'
// views belong to the layout stage, whose lock the tier-change handler holds during this call.
void CMysterySpinPromotionGame::RefreshTitleView(int nTier)
{
    const auto* pSet = m_pLayoutStageActiveDispObjsSet;
    if (nTier < 0 || !pSet)
        return;
    // A tier beyond the list keeps the present colour but still gets its subtitle. With three
    // colours, tiers 0 to 2 are coloured and tier 3 is not.
    if (static_cast<size_t>(nTier) < m_vecTierColors.size())
        for (libzarn::ITextField* pText : {pSet->pTitleText, pSet->pMoveTitleText, pSet->pSubTitleText})
            if (pText)
                pText->SetFontColor(m_vecTierColors[static_cast<size_t>(nTier)]);
    if (pSet->pSubTitleText)
        pSet->pSubTitleText->SetTextLangId(FormatInts(m_strSubTitleTextIdFormat, nTier));
}

// Fills the prize table for one tier and shows the column group that suits the number of prizes.
// If an object or a format it needs is missing, it returns before touching anything, so the table
// is not left half changed.
void CMysterySpinPromotionGame::RefreshPrizeTableView(int nTier)
{
    const auto* pSet = m_pLayoutStageActiveDispObjsSet;
    if (nTier < 0 || !pSet || !m_pStorage || !pSet->spOneColumnGroup || !pSet->spTwoColumnGroup ||
        pSet->vecOneColumnPrizeTableItemImages.size() != pSet->vecOneColumnPrizeTableItemTexts.size() ||
        m_strPrizeTableSlotSymbolTextureId.empty() || m_strPrizeTableSlotSymbolPrizeTextId.empty())
        return;
    const int nCount = m_pStorage->GetPrizeTableItemsCount(nTier);
    // Up to three prizes use the one-column group and four or more use the two-column group. Both
    // visibilities are set each time, so the group used for the previous tier is hidden.
    const bool bTwoColumns = nCount >= 4;
    pSet->spOneColumnGroup->SetVisible(!bTwoColumns);
    pSet->spTwoColumnGroup->SetVisible(bTwoColumns);
    const auto& vecImages = bTwoColumns ? pSet->vecTwoColumnPrizeTableItemImages : pSet->vecOneColumnPrizeTableItemImages;
    const auto& vecTexts = bTwoColumns ? pSet->vecTwoColumnPrizeTableItemTexts : pSet->vecOneColumnPrizeTableItemTexts;
    for (int i = 0; i < nCount; ++i) {
        // The symbol is taken by row, without the tier; the tier enters through the number of rows
        // and the prize text.
        const int nSymbol = m_pStorage->GetPrizeSymbolId(i);
        const auto nIndex = static_cast<size_t>(i);
        // A layout with fewer items than prizes shows what it has.
        if (nIndex < vecImages.size() && vecImages[nIndex]) {
            vecImages[nIndex]->SetTexture(std::string(FormatInts(m_strPrizeTableSlotSymbolTextureId, nSymbol)));
            // The image pointer gives no direct access to its parent, so dynamic_cast goes to the
            // object's display interface, and a null result is skipped. Showing the parent makes
            // the whole item visible, not just its image.
            if (auto* pObject = dynamic_cast<libzarn::IDisplayObject*>(vecImages[nIndex]);
                pObject && pObject->GetParent())
                pObject->GetParent()->SetVisible(true);
        }
        if (nIndex < vecTexts.size() && vecTexts[nIndex])
            vecTexts[nIndex]->SetTextLangId(FormatInts(m_strPrizeTableSlotSymbolPrizeTextId, nTier, nSymbol));
    }
}

// Changes the machine's picture only if the tier's textures are loaded. Otherwise it requests them
// and returns, and the machine keeps its present texture until a later call finds the tier in
// m_setLoadedTiers.
void CMysterySpinPromotionGame::RefreshSlotMachineView(int nTier)
{
    if (nTier < 0)
        return;
    if (!m_setLoadedTiers.count(nTier)) {
        EnqueueTextureAssetsByTier(nTier);
        return;
    }
    const auto* pSet = m_pGameStageActiveDispObjsSet;
    // The tier is appended to the texture name, so tier 2 uses
    // "mysteryspin/threeReelSlotMachine2".
    if (pSet && pSet->pSlotMachineImage && m_pSharedAssetsManager)
        pSet->pSlotMachineImage->SetTexture(
            m_pSharedAssetsManager->GetTexture("mysteryspin/threeReelSlotMachine" + std::to_string(nTier)));
}

// Sets the textures only and plays nothing, so it has to come before
// PlaySlotMachineHighlightWinSymbolsAnimation for the effect to show the right symbol.
void CMysterySpinPromotionGame::RefreshSlotMachineHighlightWinSymbols(int nSymbolId)
{
    const auto* pSet = m_pGameStageActiveDispObjsSet;
    if (!pSet || !m_pSharedAssetsManager)
        return;
    // Each texture is fetched once and shared by the three positions, as all of them highlight the
    // same symbol.
    const auto spBack = m_pSharedAssetsManager->GetTexture(FormatInts(m_strWinEffectBackTextureId, nSymbolId));
    const auto spFront = m_pSharedAssetsManager->GetTexture(FormatInts(m_strWinEffectFrontTextureId, nSymbolId));
    for (int i = 0; i < 3; ++i) {
        if (pSet->apWinEffectBack[i])
            pSet->apWinEffectBack[i]->SetTexture(spBack);
        if (pSet->apWinEffectFront[i])
            pSet->apWinEffectFront[i]->SetTexture(spFront);
    }
}

// Starts both layers from frame 0. The end of the front one brings HandleAnimationStopped to the
// win popup state.
void CMysterySpinPromotionGame::PlaySlotMachineHighlightWinSymbolsAnimation()
{
    if (const auto* pSet = m_pGameStageActiveDispObjsSet) {
        PlayAnimationImpl(pSet->winEffectBackAnimation, 0, false);
        PlayAnimationImpl(pSet->winEffectFrontAnimation, 0, false);
    }
}

// Uses the same format and argument order as the prize table, so the popup names the prize with
// the same text id as the table row of the winning symbol.
void CMysterySpinPromotionGame::UpdateWinPopupPrizeText(int nTier)
{
    const auto* pSet = m_pLayoutStageActiveDispObjsSet;
    if (pSet && pSet->pWinPopupPrizeText && m_pStorage)
        pSet->pWinPopupPrizeText->SetTextLangId(
            FormatInts(m_strPrizeTableSlotSymbolPrizeTextId, nTier, m_pStorage->GetWinSymbolId()));
}

// The exit control consists of a touch container and a button. Both are switched together, so
// neither part still reacts while the other is off.
void CMysterySpinPromotionGame::SetCloseButtonEnabled(bool bEnabled)
{
    if (const auto* pSet = m_pLayoutStageActiveDispObjsSet) {
        if (pSet->spExitTouchContainer)
            pSet->spExitTouchContainer->SetEnabled(bEnabled);
        if (pSet->spExitButton)
            pSet->spExitButton->SetEnabled(bEnabled);
    }
}

// Does nothing while a round is being restored, so no new spin can be started from the controls.
// The round-over message sets the step back to 0.
void CMysterySpinPromotionGame::ShowUIControlElements()
{
    if (m_nRestoreStep != 0)
        return;
    PlayShowSpinButtonAnimation();
    PlayShowTierSelectorAnimation();
}

// Has the same guard as ShowUIControlElements: during a restore the controls were not brought in,
// so there is nothing to take away.
void CMysterySpinPromotionGame::HideUIControlElements()
{
    if (m_nRestoreStep != 0)
        return;
    PlayHideSpinButtonAnimation();
    PlayHideTierSelectorAnimation();
}

// Makes the title group visible and starts its three animations together from frame 0. Only the
// end of showTitleAnimation has a further effect: it starts the slot machine's show animation.
void CMysterySpinPromotionGame::PlayShowTitleAnimation()
{
    const auto* pSet = m_pLayoutStageActiveDispObjsSet;
    if (!pSet)
        return;
    if (pSet->spTitleGroup)
        pSet->spTitleGroup->SetVisible(true);
    PlayAnimationImpl(pSet->showTitleAnimation, 0, false);
    PlayAnimationImpl(pSet->moveTitleAnimation, 0, false);
    PlayAnimationImpl(pSet->subTitleAnimation, 0, false);
}

void CMysterySpinPromotionGame::PlayShowSlotMachineAnimation()
{
    if (const auto* pSet = m_pGameStageActiveDispObjsSet)
        PlayAnimationImpl(pSet->slotMachineShowAnimation, 0, false);
}

// Called when an animation on the game stage ends, but what it starts lies on the layout stage,
// hence that stage's lock. The prize table and the controls come in at the same time.
void CMysterySpinPromotionGame::OnShowSlotMachineAnimationCompleted()
{
    CKtvStageLock lock(LayoutStage());
    PlayShowPrizeTableAnimation();
    ShowUIControlElements();
}

void CMysterySpinPromotionGame::PlayShowPrizeTableAnimation()
{
    // The flag is set before the animation is looked for, so it holds even if there is no active
    // layout set.
    m_bPrizeTableShown = true;
    if (const auto* pSet = m_pLayoutStageActiveDispObjsSet)
        PlayAnimationImpl(pSet->prizeTableAnimation, 0, false);
}

void CMysterySpinPromotionGame::PlayShowSpinButtonAnimation()
{
    if (const auto* pSet = m_pLayoutStageActiveDispObjsSet)
        PlayAnimationWithTweenImpl(pSet->spinButtonAnimation, &m_vecShowSpinButtonTweens, 0, false);
}

// The button accepts clicks only from here on, when its show tween has posted its message, and not
// while it is still moving in.
void CMysterySpinPromotionGame::OnShowSpinButtonAnimationCompleted()
{
    const auto* pSet = m_pLayoutStageActiveDispObjsSet;
    if (!pSet || !pSet->spSpinButton)
        return;
    CKtvStageLock lock(LayoutStage());
    pSet->spSpinButton->SetEnabled(true);
}

void CMysterySpinPromotionGame::PlayHideSpinButtonAnimation()
{
    const auto* pSet = m_pLayoutStageActiveDispObjsSet;
    if (!pSet)
        return;
    // Disabled before the tween starts, so that the button cannot be clicked on its way out.
    if (pSet->spSpinButton)
        pSet->spSpinButton->SetEnabled(false);
    PlayAnimationWithTweenImpl(pSet->spinButtonAnimation, &m_vecHideSpinButtonTweens, 0, false);
}

// Nothing remains to be done: the button was already disabled when its hide tween began. The
// message is still consumed by the handler.
void CMysterySpinPromotionGame::OnHideSpinButtonAnimationCompleted() {}

void CMysterySpinPromotionGame::PlayShowTierSelectorAnimation()
{
    const auto* pSet = m_pLayoutStageActiveDispObjsSet;
    if (!pSet)
        return;
    // The selector must be visible before its tween runs, or the movement would not be seen. It is
    // enabled only when the tween's end message arrives.
    if (m_spTierSelector)
        m_spTierSelector->Show(true);
    PlayAnimationWithTweenImpl(pSet->tierSelectorAnimation, &m_vecShowTierSelectorTweens, 0, false);
}

void CMysterySpinPromotionGame::OnShowTierSelectorAnimationCompleted()
{
    CKtvStageLock lock(LayoutStage());
    if (m_spTierSelector)
        m_spTierSelector->Enable(true);
}

// Reverses the order of showing: the selector is disabled at once, but hidden only in
// OnHideTierSelectorAnimationCompleted, so that the tween stays visible to its end.
void CMysterySpinPromotionGame::PlayHideTierSelectorAnimation()
{
    const auto* pSet = m_pLayoutStageActiveDispObjsSet;
    if (!pSet)
        return;
    if (m_spTierSelector)
        m_spTierSelector->Enable(false);
    PlayAnimationWithTweenImpl(pSet->tierSelectorAnimation, &m_vecHideTierSelectorTweens, 0, false);
}

void CMysterySpinPromotionGame::OnHideTierSelectorAnimationCompleted()
{
    CKtvStageLock lock(LayoutStage());
    if (m_spTierSelector)
        m_spTierSelector->Show(false);
}

// The end of the popup's animation returns the game to the idle state through
// HandleAnimationStopped, and the same holds for the lose popup.
void CMysterySpinPromotionGame::PlayShowWinPopupAnimation()
{
    if (const auto* pSet = m_pLayoutStageActiveDispObjsSet)
        PlayAnimationWithTweenImpl(pSet->winPopupAnimation, &m_vecShowWinPopupTweens, 0, false);
}

void CMysterySpinPromotionGame::PlayShowLosePopupAnimation()
{
    if (const auto* pSet = m_pLayoutStageActiveDispObjsSet)
        PlayAnimationWithTweenImpl(pSet->losePopupAnimation, &m_vecShowLosePopupTweens, 0, false);
}

// Either shows the last frame without playing, or plays from nFrame. An object without the
// animation interface is skipped.
void CMysterySpinPromotionGame::PlayAnimationImpl(const STweenAnimatedObject& animation, int nFrame, bool bShowLastFrame)
{
    if (!animation.pAnimation)
        return;
    if (bShowLastFrame) {
        animation.pAnimation->ShowFrame(animation.pAnimation->GetFrameCount());
        return;
    }
    // The start frame is set before playing begins. With 30 frames, nFrame 0 plays normally, while
    // nFrame 30 is started and then stopped at once if it still reports playing.
    animation.pAnimation->ShowFrame(nFrame);
    animation.pAnimation->Play(true);
    // A tween with nothing left to play would report playing without end: it ends at once, so that what waits for
    // its end goes on.
    if (nFrame >= animation.pAnimation->GetFrameCount() && animation.pAnimation->IsPlaying())
        animation.pAnimation->Play(false);
}

// Gives the object the tweens for the present orientation and then plays it. One object can thus
// serve for both showing and hiding, depending on the list passed in.
void CMysterySpinPromotionGame::PlayAnimationWithTweenImpl(const STweenAnimatedObject& animation,
                                                           const TweenList* pTweens, int nFrame, bool bShowLastFrame)
{
    if (!pTweens || pTweens->size() != 2)
        return;
    // Entry 0 is the portrait definition and entry 1 the landscape one, which is why a list of any
    // other length is refused above.
    const std::shared_ptr<CKtvVariant>& spDefinition = (*pTweens)[IsPortrait() ? 0 : 1];
    // With no definition for this orientation nothing is played, and the tweens from an earlier
    // call are not run again by mistake.
    if (!spDefinition || spDefinition->GetType() == CKtvVariant::Type::NONE)
        return;
    // A tween refuses new keys while it plays: a control hidden while its show tween runs is stopped first, so
    // that the hide tween (and the message it posts) runs instead of the rest of the show.
    if (animation.pTweens && animation.pAnimation && animation.pAnimation->IsPlaying())
        animation.pAnimation->Play(false);
    // The new tweens must be in place before PlayAnimationImpl, which reads the frame count. An
    // object without the tween interface keeps its own animation and is played as it is.
    if (animation.pTweens)
        animation.pTweens->ReplaceTweensFromDef(*spDefinition);
    PlayAnimationImpl(animation, nFrame, bShowLastFrame);
}

} // namespace ketra_mysteryspin
