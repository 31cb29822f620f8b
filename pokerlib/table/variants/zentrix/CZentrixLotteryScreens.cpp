// The draw's screens: the object set bound per stage, the filling of the level-0, level-1 and win-show items, the
// waiting-screen opponents and sub-variant layouts and the centring.

#include <algorithm>

#include "framework/animation/CTween.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/variants/zentrix/CZentrixLottery.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawObjects.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

using namespace zentrixdraw;

namespace {

// The entry of a per-orientation pair: entry 0 for portrait, else entry 1 (a single map is taken as it is).
const CKtvVariant* ForOrientation(const CKtvVariant* pPair, int32_t nOrientation)
{
    // One map serves both orientations. A list with fewer than two entries gives null, which Apply
    // ignores.
    if (dbread::IsMap(pPair))
        return pPair;
    if (dbread::VectorSize(pPair) < 2)
        return nullptr;
    return dbread::At(*pPair, nOrientation == 1 ? 0 : 1);
}

// A missing object or a value that is not a map is ignored, so callers can pass the result of a
// lookup without testing it.
void Apply(const DisplayObjectPtr& spObject, const CKtvVariant* pProperties)
{
    if (spObject && dbread::IsMap(pProperties))
        spObject->SetPropertiesAsVariant(*pProperties);
}

void SetText(const DisplayObjectPtr& spObject, const TKtvString<char>& strText)
{
    if (libzarn::ITextField* pText = Text(spObject))
        pText->SetText(strText);
}

enum class Kind { Any, Animation, Text, Image };

// Sorts out wrong kinds while binding: an object that is not of the requested kind becomes null,
// and the code that fills the items treats it like a missing one.
DisplayObjectPtr OfKind(DisplayObjectPtr spObject, Kind eKind)
{
    if (!spObject)
        return {};
    switch (eKind) {
    case Kind::Animation: return Anim(spObject) ? spObject : nullptr;
    case Kind::Text: return Text(spObject) ? spObject : nullptr;
    case Kind::Image: return Image(spObject) ? spObject : nullptr;
    default: return spObject;
    }
}

// The part of an item found by its "childrenPatterns" entry; empty without a pattern or of the wrong kind.
DisplayObjectPtr Part(const DisplayObjectPtr& spItem, const CKtvVariant* pPatterns, const char* pszName, Kind eKind)
{
    const CKtvVariant* pPattern = dbread::IsMap(pPatterns) ? dbread::Find(*pPatterns, pszName) : nullptr;
    if (!spItem || !pPattern)
        return {};
    return OfKind(libzarn::CDisplayObject::GetChildByIndexPattern(spItem.get(), dbread::String(pPattern)), eKind);
}

const CKtvVariant* ItemPatterns(const CKtvVariant& childrenPatterns, const char* pszLevel, int32_t nOrientation)
{
    const CKtvVariant* pList = dbread::IsMap(&childrenPatterns) ? dbread::Find(childrenPatterns, pszLevel) : nullptr;
    const size_t nSize = dbread::VectorSize(pList);
    if (nSize == 0)
        return nullptr;
    // Only a list of exactly two entries is read as a pair per orientation. With any other length,
    // entry 0 serves both.
    return dbread::At(*pList, nSize == 2 && nOrientation != 1 ? 1 : 0);
}

} // namespace

// In landscape the place is the mode number itself; otherwise the allocation decides. With an
// allocation of 2, 0, 1, mode 0 stands at place 2 in portrait and at place 0 in landscape. A mode
// outside the plan gives -1.
int32_t CZentrixLottery::PlaceOfMode(int32_t nMode) const
{
    if (nMode < 0 || nMode >= m_plan.ModeCount())
        return -1;
    return IsLandscape() ? nMode : m_plan.m_vecAllocation[static_cast<size_t>(nMode)];
}

// The inverse of PlaceOfMode, found by search so that it follows the orientation as well. The
// allocation is a permutation, so at most one mode fits; a place that no mode occupies gives -1.
int32_t CZentrixLottery::ModeOfPlace(int32_t nPlace) const
{
    for (int32_t nMode = 0; nMode < m_plan.ModeCount(); ++nMode)
        if (PlaceOfMode(nMode) == nPlace)
            return nMode;
    return -1;
}

void CZentrixLottery::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // The stage bound (after an orientation change, not yet the draw's) is locked before the draw's locks.
    CKtvStageLock stageLock(pStage);
    const SLocks locks(*this);
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapSets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    // A set is bound once per stage and then used again. If its root was not found, the next
    // assignment tries once more.
    if (!upSet->root)
        BindSet(*upSet, *pStage);
    // The map keeps ownership, so this pointer is valid only as long as the set stays in
    // m_mapSets.
    m_pSet = upSet.get();
}

// Looks up each object by its id on the stage. An object that is missing or of the wrong kind is
// stored as null, so a stage may lack parts, and the methods that use the set have to allow for
// that.
void CZentrixLottery::BindSet(__SDisplayObjectsSet__& set, libzarn::IStage& stage)
{
    auto find = [&stage](const char* pszId, Kind eKind = Kind::Any) {
        return OfKind(stage.GetDisplayObjectPtr(std::string(pszId)), eKind);
    };
    set.root = find(m_strContainerId.c_str());
    set.waitingScreen = find("ktvpokerJPSNGLotteryWaitingScreen");
    set.timer = find("ktvpokerJPSNGLotteryJustATimer");
    if (auto* pTimer = dynamic_cast<libzarn::CDisplayObject*>(set.timer.get()); pTimer && m_spClock)
        pTimer->SetClock(m_spClock);
    // Uses the layout id of this moment, which is why SelectWaitingScreenData drops the bound sets
    // when the id changes. Showing the layout here is the counterpart to hiding the old one there.
    set.waitingScreenLayout = find(m_strWaitingScreenLayoutId.c_str());
    Visible(set.waitingScreenLayout, true);
    // Searches under the given parent, so the logos are taken from the chosen waiting-screen
    // layout and not from another one that uses the same ids.
    auto below = [&stage](const char* pszId, const DisplayObjectPtr& spParent) {
        return OfKind(stage.GetDisplayObjectPtr(TKtvString<char>(pszId), spParent.get()), Kind::Animation);
    };
    set.idleLogo1 = below("jpsngLotteryWaitingScreenIdleLogo1", set.waitingScreenLayout);
    set.idleLogo2 = below("jpsngLotteryWaitingScreenIdleLogo2", set.waitingScreenLayout);
    set.heroAvatar = std::dynamic_pointer_cast<CKtvPokerAvatar>(find("ktvpokerJPSNGLotteryWaitingScreenHeroAvatar"));
    set.opponentPlaces[0] = find("ktvpokerJPSNGLotteryWaitingScreenSitInPlayer0", Kind::Image);
    set.opponentPlaces[1] = find("ktvpokerJPSNGLotteryWaitingScreenSitInPlayer1", Kind::Image);
    set.level0Board = find("ktvpokerJPSNGLotteryLevel0");
    set.level0Transition = find("ktvpokerJPSNGLotteryTransitionLevel0", Kind::Animation);
    set.level0Background = find("ktvpokerJPSNGLotteryBackgroundLevel0", Kind::Image);
    // The patterns depend on the orientation stored when the set is bound.
    const CKtvVariant* pPatterns0 = ItemPatterns(m_childrenPatterns, "itemLevel0", m_nOrientation);
    set.level0Items.clear();
    // Items are numbered from 0 without gaps, and the first missing number ends the list: with
    // items 0, 1 and 3 only the first two are bound. The list is cleared beforehand so that
    // binding again does not double it.
    for (int k = 0;; ++k) {
        DisplayObjectPtr spItem = find(("jpsng_lottery_level0_item" + std::to_string(k)).c_str());
        if (!spItem)
            break;
        // The parts are given by position and have to follow the field order of the struct. Level
        // 1 has its own, shorter list without "aniDisappear".
        set.level0Items.push_back({spItem, Part(spItem, pPatterns0, "imageColored", Kind::Any),
                                   Part(spItem, pPatterns0, "textValue", Kind::Text),
                                   Part(spItem, pPatterns0, "aniHighlight", Kind::Animation),
                                   Part(spItem, pPatterns0, "aniDisappear", Kind::Animation),
                                   Part(spItem, pPatterns0, "imageTicket", Kind::Image),
                                   Part(spItem, pPatterns0, "indicatorCount", Kind::Any),
                                   Part(spItem, pPatterns0, "textCountValue", Kind::Text)});
        // The level-0 steps start the highlights at the time they read from the draw's clock: the highlights run
        // on that clock.
        if (auto* pHighlight = dynamic_cast<libzarn::CDisplayObject*>(set.level0Items.back().aniHighlight.get());
            pHighlight && m_spClock)
            pHighlight->SetClock(m_spClock);
    }
    set.level1Board = find("ktvpokerJPSNGLotteryLevel1");
    set.level1Transition = find("ktvpokerJPSNGLotteryTransitionLevel1", Kind::Animation);
    const CKtvVariant* pPatterns1 = ItemPatterns(m_childrenPatterns, "itemLevel1", m_nOrientation);
    set.level1Items.clear();
    // The same numbering rule as for level 0. The index in the vector is the slot that
    // SetupObjectsValuesAndDefaultStateLevel1 uses for the winner and the runner-up.
    for (int k = 0;; ++k) {
        DisplayObjectPtr spItem = find(("jpsng_lottery_level1_item" + std::to_string(k)).c_str());
        if (!spItem)
            break;
        set.level1Items.push_back({spItem, Part(spItem, pPatterns1, "imageColored", Kind::Any),
                                   Part(spItem, pPatterns1, "textValue", Kind::Text),
                                   Part(spItem, pPatterns1, "aniHighlight", Kind::Animation),
                                   Part(spItem, pPatterns1, "imageTicket", Kind::Image),
                                   Part(spItem, pPatterns1, "indicatorCount", Kind::Any),
                                   Part(spItem, pPatterns1, "textCountValue", Kind::Text)});
    }
    set.winshow = find("ktvpokerJPSNGLotteryWinshow");
    set.winshowTransition = find("ktvpokerJPSNGLotteryTransitionWinshow", Kind::Animation);
    set.bigWinItemAni = find("ktvpokerJPSNGLotteryBigWinItemAni", Kind::Animation);
    set.winshowItemImage = find("image_lottery_item_winshow");
    set.winshowValueText = find("text_lottery_value_winshow_item", Kind::Text);
    set.winshowCountIndicator = find("jpsng_lottery_count_indicator_winshow_item");
    set.winshowCountText = find("jpsng_text_lottery_prizescount_winshow_item", Kind::Text);
    set.winshowTicketImage = find("jpsng_lottery_ticket_prize_image_winshow_item", Kind::Image);
    set.transitionTable = find("ktvpokerJPSNGLotteryTransitionTable", Kind::Animation);
    set.bigWinHighlights.clear();
    for (int k = 0;; ++k) {
        // Looked up without a kind, so that only a missing object ends the loop. One of the wrong
        // kind is kept as a null entry and does not cut off those after it.
        DisplayObjectPtr spAni = find(("ktvpokerJPSNGLotteryBigWinHighlightAni" + std::to_string(k)).c_str());
        if (!spAni)
            break;
        set.bigWinHighlights.push_back(OfKind(spAni, Kind::Animation));
    }
}

void CZentrixLottery::OnStageResizedNotify()
{
    const SLocks locks(*this);
    if (!m_bCreated || m_nState < 0 || !m_pSet || !m_pSet->root || !m_pStage)
        return;
    // Portrait uses the landscape design size with its sides swapped.
    const int nWidth = IsLandscape() ? DESIGN_WIDTH_LANDSCAPE : DESIGN_HEIGHT_LANDSCAPE;
    const int nHeight = IsLandscape() ? DESIGN_HEIGHT_LANDSCAPE : DESIGN_WIDTH_LANDSCAPE;
    CKtvStageLock stageLock(m_pStage);
    // Half of the difference goes on each side: a stage 200 wider than the design puts the root at
    // x = 100. If the stage is smaller, the offset is negative and the overhang is shared between
    // both sides.
    m_pSet->root->SetPos((m_pStage->GetWidth() - nWidth) >> 1, (m_pStage->GetHeight() - nHeight) >> 1);
}

// Brings the bound set back to its state before a draw: boards hidden, logos running from the
// start, opponents shown as normal and the win effects stopped. Without a bound set there is
// nothing to do.
void CZentrixLottery::ResetObjectsToDefaultState()
{
    const SLocks locks(*this);
    if (!m_pSet)
        return;
    __SDisplayObjectsSet__& set = *m_pSet;
    CKtvStageLock stageLock(m_pStage);
    for (const DisplayObjectPtr& sp : {set.waitingScreen, set.level0Board, set.level1Board, set.winshow})
        Visible(sp, false);
    for (const DisplayObjectPtr& spLogo : {set.idleLogo1, set.idleLogo2}) {
        PlayFromStart(spLogo);
        Visible(spLogo, true);
    }
    for (const DisplayObjectPtr& spPlace : set.opponentPlaces)
        SetImageTexture(spPlace, m_strOpponentNormalTexture);
    // The avatar is refreshed from the profile on each reset, so a change of avatar shows up here.
    auto spAvatar = std::dynamic_pointer_cast<CKtvPokerAvatar>(set.heroAvatar);
    if (spAvatar && m_pProfile)
        spAvatar->SetAvatarId(m_pProfile->GetPlayerAvatarId());
    for (const DisplayObjectPtr& spHighlight : set.bigWinHighlights) {
        StopAnim(spHighlight);
        Visible(spHighlight, false);
    }
    StopAnim(set.bigWinItemAni);
    StopAt(set.transitionTable, 0);
}

void CZentrixLottery::UpdateRequiredPlayersCountInQueue(int32_t nCount)
{
    const SLocks locks(*this);
    // Stored even when no set is bound, so the count is not lost.
    m_nRequiredPlayers = nCount;
    if (!m_pSet)
        return;
    CKtvStageLock stageLock(m_pStage);
    // The places turn active as the number of missing players falls: 2 leaves both normal, 1
    // activates place 0, and 0 activates both.
    SetImageTexture(m_pSet->opponentPlaces[0], nCount < 2 ? m_strOpponentActiveTexture : m_strOpponentNormalTexture);
    SetImageTexture(m_pSet->opponentPlaces[1], nCount <= 0 ? m_strOpponentActiveTexture : m_strOpponentNormalTexture);
}

void CZentrixLottery::UpdateSubVariantsLayout()
{
    if (!dbread::IsMap(&m_subVariantLayouts) || !m_pStage)
        return;
    // "default" is used only when the sub-variant has no name. A name without an entry does not
    // fall back to it and changes nothing.
    const CKtvVariant* pList = dbread::Find(m_subVariantLayouts, m_strSubVariant.empty() ? "default" : m_strSubVariant.c_str());
    if (!dbread::IsVector(pList))
        return;
    CKtvStageLock stageLock(m_pStage);
    for (const std::shared_ptr<CKtvVariant>& spProperties : pList->AsVector()) {
        const CKtvVariant* pId = dbread::IsMap(spProperties.get()) ? dbread::Find(*spProperties, "id") : nullptr;
        // Each entry names its object by "id", and the whole entry is then applied to that object
        // as its properties.
        if (pId)
            Apply(m_pStage->GetDisplayObjectPtr(std::string(dbread::String(pId).c_str())), spProperties.get());
    }
}

const CKtvVariant* CZentrixLottery::PrizeProperties(bool bTicket) const
{
    return ForOrientation(bTicket ? &m_ticketProperties : &m_monetaryProperties, m_nOrientation);
}

// Shared by level 0, level 1 and the win show; only the parts and the key for the text properties
// differ. The mode's data decides between the ticket and the money look.
void CZentrixLottery::FillItemParts(const DisplayObjectPtr& spText, const DisplayObjectPtr& spTicket,
                                    const DisplayObjectPtr& spCountIndicator, const DisplayObjectPtr& spCountText,
                                    int32_t nMode, const char* pszTextKey)
{
    __SZentrixLotteryItemData__ data;
    GetZentrixLotteryItemData(m_plan.Mode(nMode), data);
    // Null for a money prize and also for a ticket prize without properties for this orientation.
    // In both cases the text takes its look from the monetary properties.
    const CKtvVariant* pTicketProps = data.bTicketPrize ? PrizeProperties(true) : nullptr;
    const CKtvVariant* pTextProps = nullptr;
    // If the ticket properties exist but lack this text key, the monetary ones are not consulted
    // and the text keeps its look.
    if (pTicketProps)
        pTextProps = dbread::Find(*pTicketProps, pszTextKey);
    else if (const CKtvVariant* pMoney = PrizeProperties(false))
        pTextProps = dbread::Find(*pMoney, pszTextKey);
    Apply(spText, pTextProps);
    if (m_pTable)
        SetText(spText, m_pTable->FormatMoney(data.llValuePerWinner, MONEY_FORMAT_MONEY,
                                              IKtvPokerTable::SPECIAL_CHIPS_FORMAT_NONE));
    if (pTicketProps)
        Apply(spTicket, dbread::Find(*pTicketProps, "ticketImage"));
    // Visibility is set in both directions, because the same item may have shown another kind of
    // prize in the draw before.
    Visible(spTicket, data.bTicketPrize);
    // The count appears from two prizes on: 1 hides the indicator, 2 shows it with the text "2".
    Visible(spCountIndicator, data.nMainPrizeCount >= 2);
    if (data.nMainPrizeCount >= 2)
        SetText(spCountText, std::to_string(data.nMainPrizeCount).c_str());
}

void CZentrixLottery::SetupObjectsValuesAndDefaultStateLevel0()
{
    if (!m_pSet)
        return;
    std::vector<__SLotteryLevel0ItemDispObjects__>& vecItems = m_pSet->level0Items;
    const int32_t nRecords = static_cast<int32_t>(vecItems.size());
    const int32_t nModes = m_plan.ModeCount();
    const CKtvVariant* pLayouts = ForOrientation(&m_itemsLayout, m_nOrientation);
    for (int32_t i = 0; i < nRecords; ++i) {
        // Up to the number of modes, i is a mode and is mapped to its place; beyond that it is a
        // spare item. The modes fill places 0 to nModes - 1, so each item is visited once.
        const int32_t nRecord = i < nModes ? PlaceOfMode(i) : i;
        if (nRecord < 0 || nRecord >= nRecords)
            continue;
        __SLotteryLevel0ItemDispObjects__& item = vecItems[static_cast<size_t>(nRecord)];
        if (i < nModes) {
            // The layout belongs to the place, while the values and the colour below belong to the
            // mode. This is how a shuffled allocation moves the modes around without changing the
            // arrangement.
            if (dbread::IsVector(pLayouts))
                Apply(item.item, dbread::At(*pLayouts, static_cast<size_t>(nRecord)));
            FillItemParts(item.textValue, item.imageTicket, item.indicatorCount, item.textCountValue, i, "textLevel0");
            if (item.imageColored && static_cast<size_t>(i) < m_vecItemColors.size())
                item.imageColored->SetColor(libzarn::SColor(m_vecItemColors[static_cast<size_t>(i)]));
            StopAt(item.aniHighlight, 0);
            StopAt(item.aniDisappear, 0);
        }
        if (item.item) {
            // Set after the layout, so the scale is 1 whatever the layout's properties contain.
            item.item->SetScale(1.0f);
            item.item->SetLocalZOrder(i);
            // Hides the spare items: with five modes and seven items, items 5 and 6 disappear.
            item.item->SetVisible(i < nModes);
        }
    }
    // Shows the extra objects chosen for the queue. SelectWaitingScreenData hides them again
    // before it picks others.
    if (dbread::IsVector(&m_additionalObjects) && m_pStage && m_pSet->level0Board)
        for (const std::shared_ptr<CKtvVariant>& spId : m_additionalObjects.AsVector())
            Visible(m_pStage->GetDisplayObjectPtr(dbread::String(spId.get()), m_pSet->level0Board.get()), true);
}

void CZentrixLottery::SetupObjectsValuesAndDefaultStateLevel1()
{
    if (!m_pSet)
        return;
    std::vector<__SLotteryLevel1ItemDispObjects__>& vecItems = m_pSet->level1Items;
    // The slots must be decided before this call, since they determine which item shows the winner
    // and which the runner-up. A slot without an item is skipped.
    const std::pair<int32_t, int32_t> slots[] = {{m_nWinnerSlot, m_plan.m_nWinner}, {m_nOtherSlot, m_plan.m_nRunnerUp}};
    for (const auto& [nSlot, nMode] : slots) {
        if (nSlot < 0 || static_cast<size_t>(nSlot) >= vecItems.size())
            continue;
        __SLotteryLevel1ItemDispObjects__& item = vecItems[static_cast<size_t>(nSlot)];
        FillItemParts(item.textValue, item.imageTicket, item.indicatorCount, item.textCountValue, nMode, "textLevel1");
        if (item.imageColored && nMode >= 0 && static_cast<size_t>(nMode) < m_vecItemColors.size())
            item.imageColored->SetColor(libzarn::SColor(m_vecItemColors[static_cast<size_t>(nMode)]));
    }
    // Every item is rewound and hidden, including those beyond the two slots, and the highlight's
    // speed returns to 1 in case it was changed.
    for (__SLotteryLevel1ItemDispObjects__& item : vecItems) {
        StopAt(item.item, 0);
        if (libzarn::IAnimation* pHighlight = Anim(item.aniHighlight))
            pHighlight->SetSpeed(1.0f);
        StopAt(item.aniHighlight, 0);
        Visible(item.item, false);
    }
}

void CZentrixLottery::SetupValuesWinshow()
{
    const SLocks locks(*this);
    if (!m_pSet)
        return;
    CKtvStageLock stageLock(m_pStage);
    const int32_t nWinner = m_plan.m_nWinner;
    if (m_pSet->winshowItemImage && nWinner >= 0 && static_cast<size_t>(nWinner) < m_vecItemColors.size())
        m_pSet->winshowItemImage->SetColor(libzarn::SColor(m_vecItemColors[static_cast<size_t>(nWinner)]));
    for (const DisplayObjectPtr& spHighlight : m_pSet->bigWinHighlights) {
        // The colour goes to the first child of the highlight and not to the highlight itself.
        // Null entries and highlights without children are skipped.
        DisplayObjectPtr spChild = spHighlight && spHighlight->GetChildrenCount() > 0 ? spHighlight->GetChildAt(0) : nullptr;
        if (spChild && nWinner >= 0 && static_cast<size_t>(nWinner) < m_vecWinshowColors.size())
            spChild->SetColor(libzarn::SColor(m_vecWinshowColors[static_cast<size_t>(nWinner)]));
    }
    FillItemParts(m_pSet->winshowValueText, m_pSet->winshowTicketImage, m_pSet->winshowCountIndicator,
                  m_pSet->winshowCountText, nWinner, "textWinshow");
    // Rewound last, after the item shows the new winner's colour and prize.
    StopAt(m_pSet->bigWinItemAni, 0);
}

void CZentrixLottery::SetupItemsIntroAnimationTweensLevel1()
{
    if (!m_pSet)
        return;
    const char* pszPrefix = IsLandscape() ? "lottery_tweens_level1_enter_item" : "lottery_portrait_tweens_level1_enter_item";
    // Limited to two items because kTweenKeys has names only for item 0 and item 1.
    for (size_t p = 0; p < m_pSet->level1Items.size() && p < 2; ++p) {
        auto it = m_mapTweens.find((pszPrefix + std::to_string(p)).c_str());
        // The tweens are replaced only if the item has a tween animation and a definition was
        // read; otherwise it keeps those it has.
        if (libzarn::ITweenAnimation* pTween = Tween(m_pSet->level1Items[p].item); pTween && it != m_mapTweens.end())
            pTween->ReplaceTweensFromDef(it->second);
    }
}

void CZentrixLottery::SetupItemsWinnerAnimationTweensLevel1()
{
    if (!m_pSet)
        return;
    // The winner's slot is part of the name, so it must be set before this call. In landscape with
    // slot 1 the keys are "lottery_tweens_level1_win1_item0" and
    // "lottery_tweens_level1_win1_item1": both items get tweens that fit the side that wins.
    const std::string strPrefix = std::string(IsLandscape() ? "lottery_tweens_level1_win" : "lottery_portrait_tweens_level1_win") +
                                  std::to_string(m_nWinnerSlot) + "_item";
    for (size_t p = 0; p < m_pSet->level1Items.size() && p < 2; ++p) {
        auto it = m_mapTweens.find((strPrefix + std::to_string(p)).c_str());
        if (libzarn::ITweenAnimation* pTween = Tween(m_pSet->level1Items[p].item); pTween && it != m_mapTweens.end())
            pTween->ReplaceTweensFromDef(it->second);
    }
}

} // namespace ktvpokerlib
