// What the pick-a-card game shows: the display objects of its stages, the card groups, the tween animations of every
// step with their end messages, the card faces and texts, the info panel with its countdown digits, the close
// button, the cursors, the placement of the table and the assets it adds.

#include <algorithm>
#include <cstdio>

#include "framework/animation/CTweenTransitions.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/ITweenAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "framework/tools/KtvPrintfPattern.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/game/promo/bonustime/BonusTimeGameMessageIds.h"
#include "pokerlib/game/promo/bonustime/CBonusTimePromotionGame.h"
#include "pokerlib/services/promotions/IBonusTimePromotionProviderItem.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/text/KtvStringUtils.h"

namespace ketra_bonustime {

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using EV = libzarn::EKtvPrintfValue;

// Entry i names the module parameter that ReadTweenLists loads into m_aTweenLists[i], and
// GetTweenList picks the slot by the eTweenList value. The order here therefore has to follow that
// enum: with two names swapped, one step would play the tweens of another and no error would show
// it.
const std::array<const char*, CBonusTimePromotionGame::TWEEN_LIST_COUNT> CBonusTimePromotionGame::ms_aTweenListNames = {
    "defBonusTimeSelectionCardsDealAnimationTweens",
    "defBonusTimeSelectionCardsIdleAnimationTweens",
    "defBonusTimePrizeCardsRevealBackAnimationTweens",
    "defBonusTimePrizeCardsRevealFrontAnimationTweens",
    "defBonusTimePrizeCardsHighlightPrizeAnimationTweens",
    "defBonusTimePrizeCardsHideFrontAnimationTweens",
    "defBonusTimeShowPrizeCardsTextTweens",
    "defBonusTimeHidePrizeCardsTextTweens",
    "defBonusTimePickCardFirstStageBackAnimationTweens",
    "defBonusTimePickCardSecondStageFrontAnimationTweens",
    "defBonusTimePickCardSecondStageBackAnimationTweens",
    "defBonusTimeRevealAllSelectionCardsFrontAnimationTweens",
    "defBonusTimeRevealAllSelectionCardsBackAnimationTweens",
    "defBonusTimePutBackPickedCardFrontAnimationTweens",
    "defBonusTimeSelectionCardsHideFrontAnimationTweens",
    "defBonusTimeShowInfoPanelTweens",
    "defBonusTimeHideInfoPanelTweens",
};

namespace {

// Completes the names of the card group definitions, so "defBonusTimePrizeCardTextGroup" becomes
// "defBonusTimePrizeCardTextGroupPortrait". Any orientation other than portrait counts as
// landscape.
const char* OrientationSuffix(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    return eOrientation == ktvpokerlib::CKtvAppGameModuleBase::ORIENTATION_PORTRAIT ? "Portrait" : "Landscape";
}

libzarn::CTextField* FindText(libzarn::IStage* pStage, const char* pszName)
{
    // The pointer cast gives null both when the stage has no object of that name and when the
    // object is not a text field, so callers need only one check.
    return dynamic_cast<libzarn::CTextField*>(pStage->GetDisplayObject(std::string(pszName)));
}

libzarn::IAnimation* FindAnimation(libzarn::IStage* pStage, const char* pszName)
{
    libzarn::IDisplayObject* pObject = pStage->GetDisplayObject(std::string(pszName));
    // The interface id and the cast belong together: what QueryInterface returns for this id is
    // taken as an IAnimation without a runtime check.
    return pObject ? static_cast<libzarn::IAnimation*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                   : nullptr;
}

// Card images and prize texts are the first child of their group entry. An entry without children,
// or with a first child of another type, gives null, and the callers then leave that card as it
// is.
template <typename T> T* FirstChildAs(libzarn::IDisplayObject* pObject)
{
    if (!pObject || pObject->GetChildrenCount() < 1)
        return nullptr;
    return dynamic_cast<T*>(pObject->GetChildAt(0).get());
}

// The default covers a missing key, a value that is not a number and variables that are not a map.
// A number is returned as it stands, even zero or a negative one, so range checks are left to the
// caller.
int IntSetting(const CKtvVariant& variables, const char* pszKey, int nDefault)
{
    const CKtvVariant* pValue = dbread::IsMap(&variables) ? variables.GetFromMap(pszKey) : nullptr;
    return dbread::IsNumber(pValue) ? dbread::Int(pValue, nDefault) : nDefault;
}

// A running animation keeps its tweens: it is stopped so that the new ones take its place.
void ReplaceTweens(const ktvpokerlib::CTweenAnimatedHelperObject& helper, const CKtvVariant& tweens)
{
    if (helper.pAnimation && helper.pAnimation->IsPlaying())
        helper.pAnimation->Play(false);
    // pTweenAnimation must not be null here, so the callers test it first. pAnimation may be null,
    // in which case there is nothing to stop.
    helper.pTweenAnimation->ReplaceTweensFromDef(tweens);
}

// Rewinds before playing so that an animation that has run before starts from its beginning again.
// The pointer must not be null.
void StartFromFirstFrame(libzarn::IAnimation* pAnimation)
{
    pAnimation->ShowFrame(0);
    pAnimation->Play(true);
}

// Without a usable list for the orientation the panel keeps the tweens it has, and the caller
// still runs its animation with them.
void ReplacePanelTweens(const ktvpokerlib::CTweenAnimatedHelperObject& panel, const std::shared_ptr<CKtvVariant>& spList)
{
    if (panel.pTweenAnimation && spList && dbread::IsVector(spList.get()))
        ReplaceTweens(panel, *spList);
}

} // namespace

// Called from both EnqueueAdditionalAssets and OnCreateGameLayout, so it has to give the same
// result when repeated: it overwrites members and adds nothing to them.
void CBonusTimePromotionGame::ReadSettings()
{
    m_nDefaultDecisionTimeSeconds = IntSetting(m_varModuleData, "defaultDecisionTimeSeconds", 60);
    // Zero and negative decision times fall back to 60 seconds, while 1 is kept. The idle interval
    // and the alert time below get no such check.
    if (m_nDefaultDecisionTimeSeconds < 1)
        m_nDefaultDecisionTimeSeconds = 60;
    m_nIdleAnimationIntervalSeconds = IntSetting(m_varModuleData, "pickCardIdleAnimationIntervalSeconds", 4);
    m_nAutoSelectionAlertTimeSeconds = IntSetting(m_varModuleData, "pickCardAutoSelectionAlertTimeSeconds", 10);
    ReadString(m_varModuleData, "themeCardTextureFileFormat", m_strThemeCardTextureFileFormat);
    ReadString(m_varModuleData, "cardFormatTextureId", m_strCardTextureIdFormat);
    ReadString(m_varModuleData, "cardPrizeTextId", m_strCardPrizeTextIdFormat);
}

void CBonusTimePromotionGame::ReadTweenLists()
{
    for (size_t i = 0; i < ms_aTweenListNames.size(); ++i) {
        CKtvVariant list;
        // The slot is emptied before the parameter is read. A parameter that is missing or not a
        // vector then leaves no list, instead of one kept from an earlier read.
        m_aTweenLists[i].reset();
        if (m_objModuleDef.GetParameter(ms_aTweenListNames[i], list) && dbread::IsVector(&list))
            m_aTweenLists[i] = list.AsVector();
    }
}

// Null means that the list was not configured. Otherwise the pointer leads into m_aTweenLists and
// holds only until ReadTweenLists runs again, so it should not be stored.
const CBonusTimePromotionGame::TweenList* CBonusTimePromotionGame::GetTweenList(eTweenList eList) const
{
    const auto& optList = m_aTweenLists[size_t(eList)];
    return optList ? &*optList : nullptr;
}

// The pattern comes from configuration, so it is checked against a single integer argument before
// it is used for formatting. A rejected pattern gives an empty string. Integers are passed as long
// long wherever this file formats a normalised pattern, and a new call should keep that width.
TKtvString<char> CBonusTimePromotionGame::FormatConfigured(const TKtvString<char>& strPattern, int nValue) const
{
    static constexpr EV kOne[] = {EV::INTEGER};
    TKtvString<char> strFormat;
    if (!libzarn::KtvNormalizePrintfPattern(strPattern, kOne, &strFormat))
        return {};
    return KtvFormatString(strFormat.c_str(), static_cast<long long>(nValue));
}

TKtvString<char> CBonusTimePromotionGame::FormatCardTextureId(int nIndex) const
{
    return FormatConfigured(m_strCardTextureIdFormat, nIndex);
}

TKtvString<char> CBonusTimePromotionGame::FormatPrizeTextId(int nIndex) const
{
    return FormatConfigured(m_strCardPrizeTextIdFormat, nIndex);
}

void CBonusTimePromotionGame::OnCreateGameLayout()
{
    // Outside the loading phase the call does nothing, so the settings, the state and the posted
    // message below belong to loading alone.
    if (!m_bLoading)
        return;
    // Settings and tween lists are read before the base class creates its layout, and the message
    // that the layout exists is posted last, when the state has already changed.
    ReadSettings();
    ReadTweenLists();
    Base::OnCreateGameLayout();
    ChangeGameState(STATE_LOGIN_SENT);
    PostToGameStage(ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED, CKtvVariant());
}

void CBonusTimePromotionGame::OnGameLayoutsCreatedNotifyHandler()
{
    // The state changes first, so the base handler already runs with the game idle.
    ChangeGameState(STATE_IDLE);
    Base::OnGameLayoutsCreatedNotifyHandler();
}

// Adds the textures that depend on the theme of the promotion to m_vecTextures: the card back and
// each background. With the theme "gold", a file pattern "cards/%s/back.png" becomes
// "cards/gold/back.png". Without a promotion item the theme is empty.
void CBonusTimePromotionGame::EnqueueAdditionalAssets()
{
    ReadSettings();
    const TKtvString<char> strTheme = m_pPromotionItem ? m_pPromotionItem->GetTheme() : TKtvString<char>();
    static constexpr EV kText[] = {EV::TEXT};
    auto add = [&](const CKtvVariant* pDescriptor) {
        const CKtvVariant* pFile = dbread::IsMap(pDescriptor) ? dbread::Find(*pDescriptor, "file") : nullptr;
        TKtvString<char> strFormat;
        // A descriptor without a file name, or with a pattern that does not fit one text argument,
        // is passed over, and the remaining descriptors are still added.
        if (!pFile || pFile->GetType() != CKtvVariant::Type::STRING ||
            !libzarn::KtvNormalizePrintfPattern(pFile->AsString(), kText, &strFormat))
            return;
        // The file name is filled in on a copy. Written into the module's own descriptor, it would
        // replace the pattern, and a later call with another theme would have no place left to put
        // it.
        auto spCopy = std::make_shared<CKtvVariant>();
        spCopy->CopyFrom(*pDescriptor);
        spCopy->AddToMap("file", CKtvVariant(KtvFormatString(strFormat.c_str(), strTheme.c_str())));
        // A group already present in the descriptor stays in force when no assets group name is
        // set.
        if (!m_strAssetsGroupName.empty())
            spCopy->AddToMap("group", CKtvVariant(m_strAssetsGroupName));
        m_vecTextures.push_back(std::move(spCopy));
    };
    add(Variable("themeCardBackTexture"));
    const CKtvVariant* pBackgrounds = Variable("themeBackgrounds");
    for (size_t i = 0, n = dbread::VectorSize(pBackgrounds); i < n; ++i)
        add(dbread::At(*pBackgrounds, i));
}

// Builds one texture descriptor per card index and appends it to vecOut. With the theme "gold" and
// the pattern "%s/%d.png", index 12 gives "gold/12.png". An index that occurs twice gives two
// descriptors, so removing duplicates is up to the caller. A pattern that does not fit a text and
// an integer adds nothing.
void CBonusTimePromotionGame::EnqueueCardTextures(const std::vector<int32_t>& vecIndices,
                                                  std::vector<std::shared_ptr<CKtvVariant>>& vecOut)
{
    static constexpr EV kTextAndInteger[] = {EV::TEXT, EV::INTEGER};
    TKtvString<char> strFileFormat;
    if (!libzarn::KtvNormalizePrintfPattern(m_strThemeCardTextureFileFormat, kTextAndInteger, &strFileFormat))
        return;
    const TKtvString<char> strTheme = m_pPromotionItem ? m_pPromotionItem->GetTheme() : TKtvString<char>();
    for (int32_t nIndex : vecIndices) {
        // The id comes from the same function that SetPrizeCardsTextures and
        // SetSelectionCardsTextures use to name a texture. Any change to its form has to go
        // through FormatCardTextureId, or the cards would ask for ids that were not registered.
        const TKtvString<char> strId = FormatCardTextureId(nIndex);
        if (strId.empty())
            continue;
        auto spDescriptor = std::make_shared<CKtvVariant>();
        spDescriptor->Reset(CKtvVariant::Type::MAP);
        spDescriptor->AddToMap("id", CKtvVariant(strId));
        spDescriptor->AddToMap("file", CKtvVariant(KtvFormatString(strFileFormat.c_str(), strTheme.c_str(),
                                                                   static_cast<long long>(nIndex))));
        spDescriptor->AddToMap("smoothing", CKtvVariant(true));
        spDescriptor->AddToMap("mipmaps", CKtvVariant(true));
        if (!m_strAssetsGroupName.empty())
            spDescriptor->AddToMap("group", CKtvVariant(m_strAssetsGroupName));
        vecOut.push_back(std::move(spDescriptor));
    }
}

void CBonusTimePromotionGame::CreateGameStageUIElements(libzarn::IStage* pStage)
{
    // The base call goes first because the assignment after it looks objects up on the stage by
    // name.
    Base::CreateGameStageUIElements(pStage);
    AssignGameStageDisplayObjects(pStage, m_eDeviceOrientation);
}

void CBonusTimePromotionGame::CreateLayoutStageUIElements(libzarn::IStage* pStage)
{
    Base::CreateLayoutStageUIElements(pStage);
    AssignLayoutStageDisplayObjects(pStage, m_eDeviceOrientation);
}

// Looks for the definition under the name plus the orientation suffix. Null is an accepted result:
// the assign methods then add nothing, the helper list stays empty, the group animation reports
// false and the step moves on through PostEndWhenNotPlayed.
std::shared_ptr<libzarn::IDisplayObject> CBonusTimePromotionGame::CreateCardGroupDispalyObject(
    const char* pszName, eDeviceOrientation eOrientation)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    CKtvVariant definition;
    if (!pCreator || !m_objModuleDef.GetParameter(std::string(pszName) + OrientationSuffix(eOrientation), definition))
        return nullptr;
    return pCreator->CreateDisplayObjectFromDefWithChildren(definition);
}

void CBonusTimePromotionGame::AssignGroupDisplayObjectToGameStage(__SGameStageDisplayObjectsSet__* pSet,
                                                                  const std::shared_ptr<libzarn::IDisplayObject>& spGroup,
                                                                  Helpers& vecOut)
{
    if (!pSet || !pSet->pMainContainer || !spGroup)
        return;
    pSet->pMainContainer->AddChild(spGroup, true);
    // Child i becomes helper i, and the same index later selects the tween entry, the prize, the
    // revealed card and the picked card. The order of the children in the definition is thus the
    // order of the cards.
    for (int i = 0; i < spGroup->GetChildrenCount(); ++i)
        vecOut.emplace_back(spGroup->GetChildAt(i).get());
}

// Prize texts live on the layout stage while the cards live on the game stage. That is why they
// have an assign method of their own and why their animations lock the other stage.
void CBonusTimePromotionGame::AssignGroupDisplayObjectToLayoutStage(
    __SLayoutStageDisplayObjectsSet__* pSet, const std::shared_ptr<libzarn::IDisplayObject>& spGroup, Helpers& vecOut)
{
    if (!pSet || !pSet->pLayoutContainer || !spGroup)
        return;
    pSet->pLayoutContainer->AddChild(spGroup, true);
    for (int i = 0; i < spGroup->GetChildrenCount(); ++i)
        vecOut.emplace_back(spGroup->GetChildAt(i).get());
}

// Keeps one set of display objects per stage. The first successful call for a stage fills its set;
// later calls only make that set the current one, which is how a change of orientation switches
// between sets without building the cards again.
void CBonusTimePromotionGame::AssignGameStageDisplayObjects(libzarn::IStage* pStage, eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    auto& upSet = m_mapGameSets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SGameStageDisplayObjectsSet__>();
    __SGameStageDisplayObjectsSet__* pSet = upSet.get();
    // The test is on the main container, not on whether the set is new. A set whose container was
    // not found gets another try on the next call, and a filled one does not receive its card
    // groups twice.
    if (!pSet->pMainContainer) {
        pSet->pMainContainer = pStage->GetDisplayObject(std::string("promoGameStageTypeGameMainContainer"));
        pSet->pBackground = dynamic_cast<libzarn::CImage*>(pStage->GetDisplayObject(std::string("promoGameBackgroundMainImage")));
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        libzarn::CAssetsManager* pAssets = pBoss ? pBoss->GetSharedAssetsManager() : nullptr;
        if (pSet->pBackground && pAssets) {
            // Portrait asks for "bonustime/backgroundP" and landscape for "bonustime/backgroundL".
            // If the texture is not there, the image keeps the one it has.
            const char* pszSide = eOrientation == ORIENTATION_PORTRAIT ? "P" : "L";
            if (auto spTexture = pAssets->GetTexture(KtvFormatString("bonustime/background%s", pszSide)))
                pSet->pBackground->SetTexture(spTexture);
        }
        AssignGroupDisplayObjectToGameStage(pSet, CreateCardGroupDispalyObject("defBonusTimeSelectionCardBacksGroup", eOrientation),
                                            pSet->vecSelectionBacks);
        AssignGroupDisplayObjectToGameStage(pSet, CreateCardGroupDispalyObject("defBonusTimeSelectionCardFrontsGroup", eOrientation),
                                            pSet->vecSelectionFronts);
        AssignGroupDisplayObjectToGameStage(pSet, CreateCardGroupDispalyObject("defBonusTimePrizeCardBacksGroup", eOrientation),
                                            pSet->vecPrizeBacks);
        AssignGroupDisplayObjectToGameStage(pSet, CreateCardGroupDispalyObject("defBonusTimePrizeCardFrontsGroup", eOrientation),
                                            pSet->vecPrizeFronts);
    }
    m_pGameSet = pSet;
}

void CBonusTimePromotionGame::AssignLayoutStageDisplayObjects(libzarn::IStage* pStage, eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    auto& upSet = m_mapLayoutSets[pStage];
    // The objects are looked up once, when the set is created. Calling again for the same stage
    // leaves them alone, so the digit cells and prize texts are not appended a second time.
    if (!upSet) {
        upSet = std::make_unique<__SLayoutStageDisplayObjectsSet__>();
        __SLayoutStageDisplayObjectsSet__* pSet = upSet.get();
        const TKtvString<char> strTheme = m_pPromotionItem ? m_pPromotionItem->GetTheme() : TKtvString<char>();
        std::string strThemeLower(strTheme);
        // The title key uses the theme in lower case: "GOLD" leads to
        // "promo.bonustime.title.gold". The lambda takes an unsigned char because tolower is
        // undefined for negative char values.
        std::transform(strThemeLower.begin(), strThemeLower.end(), strThemeLower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const TKtvString<char> strTitleKey = KtvFormatString("promo.bonustime.title.%s", strThemeLower.c_str());
        pSet->pLayoutContainer = pStage->GetDisplayObject(std::string("promoStageTypeLayoutContainer"));
        pSet->pTitleGroup = pStage->GetDisplayObject(std::string("bonusTimePromoGameTitleGroup"));
        pSet->pShowTitleAnimation = FindAnimation(pStage, "bonusTimePromoGameShowTitleAnimation");
        if (libzarn::CTextField* pText = pSet->pShowTitleAnimation ? FindText(pStage, "bonusTimePromoGameShowTitle") : nullptr)
            pText->SetTextLangId(strTitleKey);
        pSet->pMoveTitleAnimation = FindAnimation(pStage, "bonusTimePromoGameMoveTitleAnimation");
        if (libzarn::CTextField* pText = pSet->pMoveTitleAnimation ? FindText(pStage, "bonusTimePromoGameMoveTitle") : nullptr)
            pText->SetTextLangId(strTitleKey);
        pSet->infoPanel = pStage->GetDisplayObject(std::string("BonusTimePromoGameInfoPanel"));
        pSet->pPickCardTitle = FindText(pStage, "BonusTimePromoGameInfoPanelPickCardTitle");
        pSet->pPickCardDescription = FindText(pStage, "BonusTimePromoGameInfoPanelPickCardDescription");
        pSet->pPickCardTimer = pStage->GetDisplayObject(std::string("BonusTimePromoGameInfoPanelPickCardTimer"));
        pSet->pWin = pStage->GetDisplayObject(std::string("BonusTimePromoGameInfoPanelWin"));
        pSet->pWinDescription = FindText(pStage, "BonusTimePromoGameInfoPanelWinDescription");
        pSet->pLose = pStage->GetDisplayObject(std::string("BonusTimePromoGameInfoPanelLose"));
        if (libzarn::IDisplayObject* pDigits = pStage->GetDisplayObject(std::string("BonusTimePromoGameTimeLeftDigits"))) {
            // Digit cells are numbered from 0, and the search ends at the first number without a
            // cell. With cells 0, 1 and 3 only the first two would be used, so the numbering must
            // have no gap. The order found is the order in which UpdatePickCardTimeLeftDigits
            // writes.
            for (int i = 0;; ++i) {
                auto* pCell = dynamic_cast<ktvpokerlib::CDigitalDigitCell*>(
                    pStage->GetDisplayObject(KtvFormatString("BonusTimePromoGameTimeLeftDigit%d", i), pDigits));
                if (!pCell)
                    break;
                pCell->SetDigit('0', true);
                pSet->vecDigits.push_back(pCell);
            }
        }
        AssignGroupDisplayObjectToLayoutStage(pSet, CreateCardGroupDispalyObject("defBonusTimePrizeCardTextGroup", eOrientation),
                                              pSet->vecPrizeTexts);
    }
    // Goes through the sets of all stages, not just this one, and runs on every call. A set that
    // still has no exit button looks for it again, so a button that reaches its stage after the
    // set was built is still found.
    for (auto& [pOwner, upEach] : m_mapLayoutSets)
        if (upEach && !upEach->pCloseButton)
            upEach->pCloseButton = pOwner->GetDisplayObject(std::string("promoGameButtonExit"));
    m_pLayoutSet = upSet.get();
}

void CBonusTimePromotionGame::RefreshGameStageObjectsPositions(float fScale)
{
    Base::RefreshGameStageObjectsPositions(fScale);
    libzarn::CStage* pStage = GetActiveGameStageByCurrentOrientation();
    if (!m_pGameSet || !m_pGameSet->pMainContainer || !pStage)
        return;
    CKtvStageLock lock(pStage);
    libzarn::IDisplayObject* pMain = m_pGameSet->pMainContainer;
    // Centres the container on the stage: a container 1600 wide on a stage 1920 wide gets x = 160.
    // A container larger than the stage gets a negative position and overlaps both edges equally.
    pMain->SetPos((pStage->GetWidth() - pMain->GetWidth()) / 2, (pStage->GetHeight() - pMain->GetHeight()) / 2);
    if (m_pGameSet->pBackground) {
        m_pGameSet->pBackground->SetPos(pMain->GetWidth() / 2, pMain->GetHeight() / 2);
        m_pGameSet->pBackground->SetVisible(true);
    }
}

// The maps own the sets and the two current pointers lead into them, so all four must be reset
// together. The animation and text methods test these pointers and do without the display once
// they are null.
void CBonusTimePromotionGame::DestroyGameUI()
{
    m_mapGameSets.clear();
    m_mapLayoutSets.clear();
    m_pGameSet = nullptr;
    m_pLayoutSet = nullptr;
}

// The steps of the game wait for the end messages of their animations. When nothing could be
// started no such end would come, so the message is posted here and the round does not stall.
// Nothing is posted when the caller only installed tweens, or during an orientation switch.
void CBonusTimePromotionGame::PostEndWhenNotPlayed(bool bPlayed, bool bPlay, int nMessageId)
{
    if (bPlay && !bPlayed && !m_bOrientationSwitch)
        PostToGameStage(nMessageId, CKtvVariant());
}

// Gives each helper the tweens at its own index and starts it if bPlay is set. One card must match
// one entry: five cards with a list of four leave every card untouched and return false. With
// bPlay false the result can still be true, as it tells that tweens were installed. nSkipped
// leaves one card out, and -1 leaves out none.
bool CBonusTimePromotionGame::PlayGroupAnimationImpl(Helpers& vecHelpers, eTweenList eList, int nSkipped, bool bPlay)
{
    const auto spList = GetTweensDefByOrientation(GetTweenList(eList), m_eDeviceOrientation);
    if (!spList || !dbread::IsVector(spList.get()) || vecHelpers.empty() ||
        spList->AsVector().size() != vecHelpers.size())
        return false;
    bool bAny = false;
    for (size_t i = 0; i < vecHelpers.size(); ++i) {
        const Helper& helper = vecHelpers[i];
        const auto& spEntry = spList->AsVector()[i];
        // An empty entry in the list leaves that card with its present tweens, and the other cards
        // still animate.
        if (int(i) == nSkipped || !helper.pTweenAnimation || !spEntry)
            continue;
        ReplaceTweens(helper, *spEntry);
        if (bPlay && helper.pAnimation)
            StartFromFirstFrame(helper.pAnimation);
        bAny = true;
    }
    return bAny;
}

// Animates one card, yet still needs a list with an entry for every card, because the entry is
// chosen by card index. An index outside the cards, such as -1 when nothing is picked, returns
// false.
bool CBonusTimePromotionGame::PlaySingleAnimationImpl(Helpers& vecHelpers, eTweenList eList, int nIndex, bool bPlay)
{
    const auto spList = GetTweensDefByOrientation(GetTweenList(eList), m_eDeviceOrientation);
    if (nIndex < 0 || size_t(nIndex) >= vecHelpers.size() || !spList || !dbread::IsVector(spList.get()) ||
        spList->AsVector().size() != vecHelpers.size())
        return false;
    const Helper& helper = vecHelpers[size_t(nIndex)];
    const auto& spEntry = spList->AsVector()[size_t(nIndex)];
    if (!helper.pTweenAnimation || !spEntry)
        return false;
    ReplaceTweens(helper, *spEntry);
    if (bPlay && helper.pAnimation)
        StartFromFirstFrame(helper.pAnimation);
    return true;
}

void CBonusTimePromotionGame::PlayTitleAnimation()
{
    bool bPlayed = false;
    {
        // The inner block ends the stage lock before the end message is posted. The other
        // animation methods that post such a message are built the same way, so keep the post
        // outside the block.
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        if (m_pLayoutSet) {
            if (m_pLayoutSet->pTitleGroup)
                m_pLayoutSet->pTitleGroup->SetVisible(true);
            // The two title animations start together. One of them is enough to hold back the
            // substitute end message.
            for (libzarn::IAnimation* pAnimation : {m_pLayoutSet->pShowTitleAnimation, m_pLayoutSet->pMoveTitleAnimation}) {
                if (!pAnimation)
                    continue;
                StartFromFirstFrame(pAnimation);
                bPlayed = true;
            }
        }
    }
    PostEndWhenNotPlayed(bPlayed, true, BONUSTIME_MSG_TITLE_ANIMATION_FINISHED);
}

// Showing and hiding the prize texts posts no substitute end message when nothing plays, so a step
// must not depend on one from here.
void CBonusTimePromotionGame::PlayShowPrizeCardsTextAnimation(bool bPlay)
{
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    if (m_pLayoutSet)
        PlayGroupAnimationImpl(m_pLayoutSet->vecPrizeTexts, TWEENS_PRIZE_TEXT_SHOW, -1, bPlay);
}

void CBonusTimePromotionGame::PlayHidePrizeCardsTextAnimation(bool bPlay)
{
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    if (m_pLayoutSet)
        PlayGroupAnimationImpl(m_pLayoutSet->vecPrizeTexts, TWEENS_PRIZE_TEXT_HIDE, -1, bPlay);
}

void CBonusTimePromotionGame::PlaySelectionCardsDealAnimation(bool bPlay)
{
    // Cleared only for a real run. A call with bPlay false just installs the tweens and must not
    // forget that the cards were already dealt. The flags of the first pick stage and of the card
    // put back follow the same rule.
    if (bPlay)
        m_bCardsDealt = false;
    bool bPlayed = false;
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        bPlayed = m_pGameSet && PlayGroupAnimationImpl(m_pGameSet->vecSelectionBacks, TWEENS_SELECTION_DEAL, -1, bPlay);
    }
    PostEndWhenNotPlayed(bPlayed, bPlay, BONUSTIME_MSG_SELECTION_CARDS_DEALT);
}

void CBonusTimePromotionGame::PlaySelectionCardsIdleAnimation(bool bPlay)
{
    // An idle animation already under way is not started again, which would throw the cards back
    // to frame 0. A call with bPlay false goes on, to install the tweens, and leaves the flag as
    // it was.
    if (bPlay && m_bIdleAnimationRunning)
        return;
    CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
    const bool bPlayed = m_pGameSet && PlayGroupAnimationImpl(m_pGameSet->vecSelectionBacks, TWEENS_SELECTION_IDLE, -1, bPlay);
    // Nothing waits for an idle animation that did not start.
    if (bPlay)
        m_bIdleAnimationRunning = bPlayed;
}

void CBonusTimePromotionGame::PlayPrizeCardsRevealAnimation()
{
    // There is no bPlay parameter here. During an orientation switch the tweens are installed on
    // the new set, but nothing starts and no end message is posted.
    const bool bPlay = !m_bOrientationSwitch;
    bool bPlayed = false;
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        if (m_pGameSet) {
            bPlayed = PlayGroupAnimationImpl(m_pGameSet->vecPrizeFronts, TWEENS_PRIZE_REVEAL_FRONT, -1, bPlay);
            // The call stands on the left of || so that it always runs. With bPlayed first, fronts
            // that had started would skip the call and the backs would get no tweens. The same
            // order is used wherever two groups are combined.
            bPlayed = PlayGroupAnimationImpl(m_pGameSet->vecPrizeBacks, TWEENS_PRIZE_REVEAL_BACK, -1, bPlay) || bPlayed;
        }
    }
    PostEndWhenNotPlayed(bPlayed, bPlay, BONUSTIME_MSG_PRIZE_CARDS_REVEALED);
}

// Applies only to a round that was won with a prize index inside the prize list; otherwise no
// prize card is touched. The prize index is also the index of the card front.
void CBonusTimePromotionGame::PlayPrizeCardHighlightAnimation(bool bPlay)
{
    Round round;
    if (!GetCurrentRound(round) || !IsWinRound(round) || round.winPrizeIndex < 0 ||
        size_t(round.winPrizeIndex) >= round.prizes.size())
        return;
    CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
    if (m_pGameSet)
        PlaySingleAnimationImpl(m_pGameSet->vecPrizeFronts, TWEENS_PRIZE_HIGHLIGHT, round.winPrizeIndex,
                                bPlay && !m_bOrientationSwitch);
}

void CBonusTimePromotionGame::PlayPickCardFirstStageAnimation(bool bPlay)
{
    if (bPlay)
        m_bPickFirstStageFinished = false;
    bool bPlayed = false;
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        // Puts the picked card above its neighbours before it starts to move, so that it is not
        // drawn beneath them on the way.
        UpdateSelectionCardsZOrder(m_nPickedCardIndex);
        bPlayed = m_pGameSet &&
                  PlaySingleAnimationImpl(m_pGameSet->vecSelectionBacks, TWEENS_PICK_FIRST_BACK, m_nPickedCardIndex, bPlay);
    }
    // A pick on an index without a card (or without its tweens) goes on without the animation.
    PostEndWhenNotPlayed(bPlayed, bPlay, BONUSTIME_MSG_PICK_FIRST_STAGE_FINISHED);
}

void CBonusTimePromotionGame::PlayPickCardSecondStageAnimation(bool bPlay)
{
    bool bPlayed = false;
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        if (m_pGameSet) {
            // Front and back of the picked card are animated as a pair with the same index. The
            // end message is posted here only if neither of them had tweens.
            bPlayed = PlaySingleAnimationImpl(m_pGameSet->vecSelectionFronts, TWEENS_PICK_SECOND_FRONT, m_nPickedCardIndex, bPlay);
            bPlayed = PlaySingleAnimationImpl(m_pGameSet->vecSelectionBacks, TWEENS_PICK_SECOND_BACK, m_nPickedCardIndex, bPlay) ||
                      bPlayed;
        }
    }
    PostEndWhenNotPlayed(bPlayed, bPlay, BONUSTIME_MSG_PICK_SECOND_STAGE_FINISHED);
}

void CBonusTimePromotionGame::PlayPutBackSelectedCardAnimation(bool bPlay)
{
    if (bPlay)
        m_bPickedCardPutBack = false;
    bool bPlayed = false;
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        // Only the front is animated in this step, and the back keeps the tweens it had.
        bPlayed = m_pGameSet &&
                  PlaySingleAnimationImpl(m_pGameSet->vecSelectionFronts, TWEENS_PUT_BACK_FRONT, m_nPickedCardIndex, bPlay);
    }
    PostEndWhenNotPlayed(bPlayed, bPlay, BONUSTIME_MSG_PICKED_CARD_PUT_BACK);
}

void CBonusTimePromotionGame::PlayRevealAllSelectionCardsAnimation(bool bPlay)
{
    bool bPlayed = false;
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        if (m_pGameSet) {
            // The picked card is passed as the one to skip, because the pick has already animated
            // it, and turning it again would repeat that. With an index of -1 all the cards are
            // revealed.
            bPlayed = PlayGroupAnimationImpl(m_pGameSet->vecSelectionFronts, TWEENS_REVEAL_ALL_FRONT, m_nPickedCardIndex, bPlay);
            bPlayed = PlayGroupAnimationImpl(m_pGameSet->vecSelectionBacks, TWEENS_REVEAL_ALL_BACK, m_nPickedCardIndex, bPlay) ||
                      bPlayed;
        }
    }
    PostEndWhenNotPlayed(bPlayed, bPlay, BONUSTIME_MSG_ALL_CARDS_REVEALED);
}

// Hides the fronts of the selection and prize cards in one step. The backs get no tweens here, so
// the step relies on the cards having been turned before.
void CBonusTimePromotionGame::PlayHideAllCardsAnimation(bool bPlay)
{
    bool bPlayed = false;
    {
        CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
        if (m_pGameSet) {
            bPlayed = PlayGroupAnimationImpl(m_pGameSet->vecSelectionFronts, TWEENS_SELECTION_HIDE_FRONT, -1, bPlay);
            bPlayed = PlayGroupAnimationImpl(m_pGameSet->vecPrizeFronts, TWEENS_PRIZE_HIDE_FRONT, -1, bPlay) || bPlayed;
        }
    }
    PostEndWhenNotPlayed(bPlayed, bPlay, BONUSTIME_MSG_ALL_CARDS_HIDDEN);
}

// Gives the picked card order 1 and the others 0: index 2 of five cards gives 0, 0, 1, 0, 0. An
// index of -1 puts them all back on one level. Front and back of a card always get the same order,
// so lists of different lengths change nothing.
void CBonusTimePromotionGame::UpdateSelectionCardsZOrder(int nIndex)
{
    if (!m_pGameSet || m_pGameSet->vecSelectionFronts.empty() ||
        m_pGameSet->vecSelectionFronts.size() != m_pGameSet->vecSelectionBacks.size())
        return;
    for (size_t i = 0; i < m_pGameSet->vecSelectionFronts.size(); ++i) {
        const int nZOrder = int(i) == nIndex ? 1 : 0;
        for (const Helper* pHelper : {&m_pGameSet->vecSelectionFronts[i], &m_pGameSet->vecSelectionBacks[i]})
            if (pHelper->pObject)
                pHelper->pObject->SetLocalZOrder(nZOrder);
    }
}

// Puts the faces on the prize cards. In a prize pair the second number selects the card texture
// and the first the prize text: the pair (3, 17) shows texture 17 here and text 3 in
// SetPrizeCardsTexts. If the round has more or fewer prizes than there are cards, no face changes.
void CBonusTimePromotionGame::SetPrizeCardsTextures()
{
    Round round;
    if (!GetCurrentRound(round) || !m_pGameSet || round.prizes.size() != m_pGameSet->vecPrizeFronts.size())
        return;
    CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
    for (size_t i = 0; i < round.prizes.size(); ++i)
        if (auto* pImage = FirstChildAs<libzarn::CImage>(m_pGameSet->vecPrizeFronts[i].pObject))
            pImage->SetTexture(std::string(FormatCardTextureId(round.prizes[i].second)));
}

void CBonusTimePromotionGame::SetPrizeCardsTexts()
{
    Round round;
    if (!GetCurrentRound(round) || !m_pLayoutSet || round.prizes.size() != m_pLayoutSet->vecPrizeTexts.size())
        return;
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    for (size_t i = 0; i < round.prizes.size(); ++i)
        if (auto* pText = FirstChildAs<libzarn::CTextField>(m_pLayoutSet->vecPrizeTexts[i].pObject))
            pText->SetTextLangId(FormatPrizeTextId(round.prizes[i].first));
}

// The revealed cards are listed in table order, so entry i belongs to front i. A round whose list
// does not match the number of fronts leaves the old faces in place.
void CBonusTimePromotionGame::SetSelectionCardsTextures()
{
    Round round;
    if (!GetCurrentRound(round) || !m_pGameSet || round.revealCards.size() != m_pGameSet->vecSelectionFronts.size())
        return;
    CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
    for (size_t i = 0; i < round.revealCards.size(); ++i)
        if (auto* pImage = FirstChildAs<libzarn::CImage>(m_pGameSet->vecSelectionFronts[i].pObject))
            pImage->SetTexture(std::string(FormatCardTextureId(round.revealCards[i])));
}

// At most one of timer, win and lose is visible at a time, as each is shown or hidden by
// comparison with eContent. With bPlay false the panel goes through SetFrameLast rather than a run
// from frame 0, which suits a restored state that should not move in again.
void CBonusTimePromotionGame::ShowInfoPanel(eInfoPanelContentType eContent, bool bPlay)
{
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    if (!m_pLayoutSet)
        return;
    if (m_pLayoutSet->pPickCardTimer)
        m_pLayoutSet->pPickCardTimer->SetVisible(eContent == INFO_PANEL_PICK_CARD);
    if (m_pLayoutSet->pWin)
        m_pLayoutSet->pWin->SetVisible(eContent == INFO_PANEL_WIN);
    if (m_pLayoutSet->pLose)
        m_pLayoutSet->pLose->SetVisible(eContent == INFO_PANEL_LOSE);
    const Helper& panel = m_pLayoutSet->infoPanel;
    if (panel.pObject)
        panel.pObject->SetVisible(true);
    // Showing and hiding share one animation object, so the tweens must be exchanged before it is
    // started. Otherwise the panel would repeat its last movement.
    ReplacePanelTweens(panel, GetTweensDefByOrientation(GetTweenList(TWEENS_INFO_PANEL_SHOW), m_eDeviceOrientation));
    if (panel.pAnimation)
        bPlay ? StartFromFirstFrame(panel.pAnimation) : SetFrameLast(panel.pAnimation);
}

void CBonusTimePromotionGame::HideInfoPanel(bool bPlay)
{
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    if (!m_pLayoutSet)
        return;
    // The panel is taken away by its tweens alone. Its visible flag and its contents stay as
    // ShowInfoPanel set them.
    const Helper& panel = m_pLayoutSet->infoPanel;
    ReplacePanelTweens(panel, GetTweensDefByOrientation(GetTweenList(TWEENS_INFO_PANEL_HIDE), m_eDeviceOrientation));
    if (panel.pAnimation)
        bPlay ? StartFromFirstFrame(panel.pAnimation) : SetFrameLast(panel.pAnimation);
}

void CBonusTimePromotionGame::UpdateInfoPanelPickCardText(int nSeconds)
{
    if (!m_pLayoutSet)
        return;
    // The alert begins at the limit itself: with the default of 10, 11 seconds left still shows
    // the information text and 10 shows the automatic selection text.
    const bool bInfo = nSeconds > m_nAutoSelectionAlertTimeSeconds;
    if (m_pLayoutSet->pPickCardTitle)
        m_pLayoutSet->pPickCardTitle->SetTextLangId(bInfo ? "bonustime.promoGame.infoTitle"
                                                          : "bonustime.promoGame.autoSelectionTitle");
    if (m_pLayoutSet->pPickCardDescription)
        m_pLayoutSet->pPickCardDescription->SetTextLangId(bInfo ? "bonustime.promoGame.infoDescription"
                                                                : "bonustime.promoGame.autoSelectionDescription");
}

void CBonusTimePromotionGame::SetInfoPanelWinText(int nIndex, const std::vector<std::pair<int32_t, int32_t>>& vecPrizes)
{
    // The index comes from the round and the prizes from the caller, so both ends of the range are
    // tested before the pair is read.
    if (!m_pLayoutSet || !m_pLayoutSet->pWinDescription || nIndex < 0 || size_t(nIndex) >= vecPrizes.size())
        return;
    static constexpr EV kTwo[] = {EV::INTEGER, EV::INTEGER};
    TKtvString<char> strFormat;
    TKtvString<char> strPrizeText;
    if (libzarn::KtvNormalizePrintfPattern(m_strCardPrizeTextIdFormat, kTwo, &strFormat))
        strPrizeText = GetLocalizedText(KtvFormatString(strFormat.c_str(), static_cast<long long>(vecPrizes[size_t(nIndex)].first),
                                                        static_cast<long long>(nIndex)));
    const TKtvString<char> strWin = GetLocalizedText("bonustime.promoGame.winDescription");
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    m_pLayoutSet->pWinDescription->SetText(FormatStringWithTags(strWin.c_str(), strPrizeText.c_str()));
}

// Writes the time as two digits for minutes and two for seconds, one per cell: 125 seconds gives
// "0205". Negative times show as "0000", and long ones stop at MAX_SHOWN_SECONDS.
void CBonusTimePromotionGame::UpdatePickCardTimeLeftDigits(int nSeconds)
{
    if (!m_pLayoutSet)
        return;
    const int nShown = std::clamp(nSeconds, 0, MAX_SHOWN_SECONDS);
    char szText[16];
    const int nLength = std::snprintf(szText, sizeof(szText), "%02d%02d", nShown / 60, nShown % 60);
    // A failed snprintf returns a negative number, which is raised to 0 so that it does not turn
    // into a huge size. With fewer cells than characters only the leading digits appear, and
    // surplus cells keep their digit.
    const size_t nCells = std::min(m_pLayoutSet->vecDigits.size(), size_t(std::max(nLength, 0)));
    for (size_t i = 0; i < nCells; ++i)
        if (m_pLayoutSet->vecDigits[i])
            m_pLayoutSet->vecDigits[i]->SetDigit(szText[i], true);
}

// Clears the table, the panel and the prize texts at the end of a round. Only the card animation
// has an end message to wait for. It comes first, outside the layout lock, since it works on the
// game stage and may post.
void CBonusTimePromotionGame::HideEverythingAfterGameRound()
{
    PlayHideAllCardsAnimation(true);
    // Held over both calls so that panel and texts change together. Each of them locks the same
    // stage again, so the lock has to allow nesting.
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    HideInfoPanel(true);
    PlayHidePrizeCardsTextAnimation(true);
}

void CBonusTimePromotionGame::SetCloseButtonVisible(bool bVisible)
{
    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
    if (m_pLayoutSet && m_pLayoutSet->pCloseButton)
        m_pLayoutSet->pCloseButton->SetVisible(bVisible);
}

// The cursor is set on the images of the card backs, as these are what the player points at while
// choosing. Backs without an image are passed over.
void CBonusTimePromotionGame::SetSelectionCardsCursor(libzarn::eAppCursor eCursor)
{
    CKtvStageLock lock(GetActiveGameStageByCurrentOrientation());
    if (!m_pGameSet)
        return;
    for (const Helper& back : m_pGameSet->vecSelectionBacks)
        if (libzarn::IDisplayObject* pImage = back.pImage)
            pImage->SetCursorType(eCursor);
}

void CBonusTimePromotionGame::SetFrameLast(libzarn::IAnimation* pAnimation)
{
    if (pAnimation)
        pAnimation->ShowFrame(pAnimation->GetFrameCount());
}

} // namespace ketra_bonustime
