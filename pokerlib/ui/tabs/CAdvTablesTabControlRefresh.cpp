// CAdvTablesTabControl: drawing the tabs from the logical items, and the clicks on them.

#include <string>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/base/SColor.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/tabs/CAdvTablesTabControl.h"

namespace ktvpokerlib {

namespace {

using Object = libzarn::IDisplayObject;

void SetVisible(Object* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

void SetColor(Object* pObject, uint32_t uColor)
{
    if (pObject)
        pObject->SetColor(libzarn::SColor(uColor));
}

// Properties that are null or not a map are skipped, so an absent configuration entry leaves the
// object with the look its layout gave it.
void ApplyProperties(Object* pObject, const CKtvVariant* pProperties)
{
    if (pObject && pProperties && pProperties->GetType() == CKtvVariant::Type::MAP)
        pObject->SetPropertiesAsVariant(*pProperties);
}

} // namespace

// Redraws the whole strip from the logical items. It does nothing while suppressed or before a
// stage with slots is bound, so items may be changed earlier and appear with the next call.
void CAdvTablesTabControl::SetupItems()
{
    if (m_bSuppressSetupItems || !m_pStage || !m_pDisplayObjectsSet || m_pDisplayObjectsSet->m_vecSlots.empty())
        return;
    ItemsLock items(m_pStage, m_mtxItems);
    SetupItemsLocked();
}

// The items lock must already be held. Slot i shows item i, and m_nUsedItems marks the end of the
// live items. With 3 used items and 6 slots, slots 0 to 2 are refreshed and 3 to 5 are hidden with
// their animation stopped.
void CAdvTablesTabControl::SetupItemsLocked()
{
    const size_t nSlots = m_pDisplayObjectsSet->m_vecSlots.size();
    for (size_t i = 0; i < m_nUsedItems && i < nSlots; ++i)
        RefreshItemObjects(i);
    for (size_t i = m_nUsedItems; i < nSlots; ++i) {
        SetVisible(m_pDisplayObjectsSet->m_vecSlots[i].m_pItemObj, false);
        PlaySlotAnimation(m_pDisplayObjectsSet->m_vecSlots[i], false);
    }
}

// Starts or stops the turn animation of one slot, or of all slots for index -1, and records it in
// the item so that a later refresh keeps it. Other indexes outside the slots are ignored.
void CAdvTablesTabControl::PlayTurnToActAnimation(bool bPlay, int nIndex)
{
    if (!m_pDisplayObjectsSet)
        return;
    std::vector<__SItemDisplayObjects__>& vecSlots = m_pDisplayObjectsSet->m_vecSlots;
    const int nSlots = static_cast<int>(vecSlots.size());
    if (nIndex < -1 || nIndex >= nSlots)
        return;
    // The range is half open: with 6 slots, -1 gives 0 to 6 and index 2 gives 2 to 3.
    const int nFirst = nIndex == -1 ? 0 : nIndex;
    const int nEnd = nIndex == -1 ? nSlots : nIndex + 1;
    for (int i = nFirst; i < nEnd; ++i) {
        libzarn::IAnimation* pAnimation = vecSlots[static_cast<size_t>(i)].m_pTabAnimation;
        if (!pAnimation)
            continue;
        pAnimation->Play(bPlay);
        {
            // RefreshItemObjects plays whatever this flag says, so without the write the next
            // redraw would undo the change. A slot can lie beyond the used items, hence the bound.
            ItemsLock items(m_pStage, m_mtxItems);
            if (static_cast<size_t>(i) < m_nUsedItems)
                m_vecItems[static_cast<size_t>(i)]->m_bTurnToActAnimation = bPlay;
        }
        // Going back to the first frame keeps a stopped tab from freezing in the middle of the
        // animation.
        if (!bPlay)
            pAnimation->ShowFrame(0);
    }
}

// Touches only the slot and leaves the item's flag alone, which is why it can also silence slots
// that have no item.
void CAdvTablesTabControl::PlaySlotAnimation(__SItemDisplayObjects__& slot, bool bPlay)
{
    libzarn::IAnimation* pAnimation = slot.m_pTabAnimation;
    if (!pAnimation)
        return;
    pAnimation->Play(bPlay);
    if (!bPlay)
        pAnimation->ShowFrame(0);
}

// Draws one item into its slot. SetupItemsLocked calls this with the items lock already held, so
// taking it here relies on that lock allowing nesting.
void CAdvTablesTabControl::RefreshItemObjects(size_t nIndex)
{
    ItemsLock items(m_pStage, m_mtxItems);
    // A stage bound later may have fewer slots than tabs in use: those tabs are not drawn there.
    if (!m_pDisplayObjectsSet || !m_pConfigSet || nIndex >= m_nUsedItems ||
        nIndex >= m_pDisplayObjectsSet->m_vecSlots.size())
        return;
    const __SItemRelatedData__& item = *m_vecItems[nIndex];
    __SItemDisplayObjects__& slot = m_pDisplayObjectsSet->m_vecSlots[nIndex];
    // The item's turn flag is what the slot plays: the slot follows it without writing it back.
    PlaySlotAnimation(slot, item.m_bTurnToActAnimation);
    // The applied mode is remembered in the slot, so the size properties are set only when the
    // mode changes and not at each refresh.
    if (item.m_nSizeMode != slot.m_nAppliedSizeMode) {
        slot.m_nAppliedSizeMode = item.m_nSizeMode;
        const CKtvVariant& size = item.m_nSizeMode == 1 ? m_pConfigSet->m_varTabSizeOmaha : m_pConfigSet->m_varTabSizeNormal;
        ApplyProperties(slot.m_pTabBackground, &size);
        ApplyProperties(slot.m_pItemObj, &size);
    }
    if (item.m_bHome) {
        RefreshHomeItem(item, slot);
    } else {
        // The plain colour is set before the table branch, because RefreshTableItem may replace it
        // with the turn colour. In the opposite order that colour would be lost.
        SetColor(slot.m_pTabBackground, item.m_bActive ? m_uTabColorActive : m_uTabColorNormal);
        if (item.IsTable())
            RefreshTableItem(item, slot);
        else
            RefreshOtherItem(item, slot);
    }
    // Shown last, once the content is complete, since SetupItemsLocked may have hidden the slot
    // earlier.
    SetVisible(slot.m_pItemObj, true);
}

// Returns the tournament of the active tab, or 0 if there is none. The search starts at 1 because
// slot 0 is home, and the first active item settles the answer. With bWithoutSng, a table with
// m_nSngId set also gives 0.
uint64_t CAdvTablesTabControl::ActiveTournamentId(bool bWithoutSng)
{
    ItemsLock items(m_pStage, m_mtxItems);
    for (size_t i = 1; i < m_nUsedItems; ++i) {
        const __SItemRelatedData__& item = *m_vecItems[i];
        if (!item.m_bActive)
            continue;
        if (!item.IsTable() || (bWithoutSng && item.m_nSngId != 0))
            return 0;
        return item.m_uTournamentId;
    }
    return 0;
}

// An invisible home item keeps its slot object visible; only its content is hidden and its touch
// switched off.
void CAdvTablesTabControl::RefreshHomeItem(const __SItemRelatedData__& item, __SItemDisplayObjects__& slot)
{
    const bool bHighlight = item.m_bActive && m_pConfigSet->m_bHomeTabUseActiveHighlightColor;
    SetColor(slot.m_pTabBackground, bHighlight ? m_uTabColorActive : m_uTabColorNormal);
    SetColor(slot.m_pIcon, bHighlight ? m_uHomeItemIconActiveColor : m_uHomeItemIconNormalColor);
    if (slot.m_pItemObj)
        slot.m_pItemObj->SetTouchable(item.m_bItemVisible);
    // A slot without a first child has its background switched instead.
    SetVisible(slot.m_pFirstChild ? slot.m_pFirstChild : slot.m_pTabBackground, item.m_bItemVisible);
    SetVisible(slot.m_pIcon, item.m_bItemVisible);
    // The home picture depends on the other tabs, so slot 0 needs a refresh whenever the active
    // tab changes. Tables with m_nSngId set count here, while OnClick leaves them out.
    const Str& strTexture =
        ActiveTournamentId(false) != 0 ? m_strTextureHomeButtonTableType1 : m_strTextureHomeButtonGeneric;
    if (slot.m_pIconImage && !strTexture.empty())
        slot.m_pIconImage->SetTexture(std::string(strTexture.c_str()));
}

// The shared path for tabs that show a picture instead of cards. An empty texture name keeps the
// current picture, but colour and size are still applied.
void CAdvTablesTabControl::SetIcon(__SItemDisplayObjects__& slot, const Str& strTexture, uint32_t uColor,
                                   const CKtvVariant& size)
{
    SetVisible(slot.m_pCardsLayout, false);
    SetVisible(slot.m_pIcon, true);
    if (slot.m_pIconImage && !strTexture.empty())
        slot.m_pIconImage->SetTexture(std::string(strTexture.c_str()));
    SetColor(slot.m_pIcon, uColor);
    ApplyProperties(slot.m_pIcon, &size);
}

// The cases are ranked: replayer, then spectating, then lottery status, and cards only if none of
// these holds. A spectated table in the replayer therefore gets the replayer icon.
void CAdvTablesTabControl::RefreshTableItem(const __SItemRelatedData__& item, __SItemDisplayObjects__& slot)
{
    SetVisible(slot.m_pLabel, false);
    if (item.m_bReplayer) {
        SetIcon(slot, m_strTextureReplayerTable, m_uTextureColorReplayerTable, m_pConfigSet->m_varIconSizeReplayer);
    } else if (item.m_bSpectating) {
        SetIcon(slot, m_strTextureMttSpectatorTable,
                item.m_bActive ? m_uTextureColorActiveMttSpectatorTable : m_uTextureColorNormalMttSpectatorTable,
                m_pConfigSet->m_varIconSizeMttSpectator);
    } else if (item.m_eLotteryStatus != 0) {
        // Status 1 gets the waiting texture and any other non-zero status the active one.
        SetIcon(slot, item.m_eLotteryStatus == 1 ? m_strTextureZentrixWaiting : m_strTextureZentrixActive,
                0xFFFFFFFF, m_pConfigSet->m_varIconSizeZentrix);
    } else {
        SetVisible(slot.m_pCardsLayout, true);
        SetVisible(slot.m_pIcon, false);
        // The active tab keeps its active colour even when it is the player's turn; only a tab in
        // the background is marked.
        if (!item.m_bActive && item.m_bTurnToAct)
            SetColor(slot.m_pTabBackground, m_uTabColorTurnToAct);
        RefreshCards(item, slot);
    }
}

void CAdvTablesTabControl::RefreshCards(const __SItemRelatedData__& item, __SItemDisplayObjects__& slot)
{
    // Exactly four cards select the Omaha margins; any other number uses the normal list.
    const bool bOmaha = item.m_vecCards.size() == 4;
    const std::vector<std::shared_ptr<CKtvVariant>>& vecMargins =
        bOmaha ? m_pConfigSet->m_vecCardsMarginsOmaha : m_pConfigSet->m_vecCardsMarginsNormal;
    const size_t nImages = slot.m_vecCardImages.size();
    // The margins are set again only when the list changes: the hot path is a new card, not a new layout.
    const int32_t nMarginsMode = bOmaha ? 1 : 0;
    const bool bApplyMargins = slot.m_nAppliedMarginsMode != nMarginsMode;
    slot.m_nAppliedMarginsMode = nMarginsMode;
    std::string strTexture;
    std::string strCurrent;
    for (size_t j = 0; j < nImages; ++j) {
        libzarn::CImage* pCard = slot.m_vecCardImages[j];
        if (!pCard)
            continue;
        // Images beyond the hand are hidden: with 4 images and 2 cards, images 2 and 3 disappear.
        if (j >= item.m_vecCards.size()) {
            pCard->SetVisible(false);
            continue;
        }
        // A margins list shorter than the hand leaves the later cards where the layout put them.
        if (bApplyMargins && j < vecMargins.size())
            ApplyProperties(pCard, vecMargins[j].get());
        // The name is deck id, infix and card joined together. It is compared with the name
        // already set, so unchanged cards do not have their texture set again.
        strTexture.assign(m_strCardsDeckId).append(m_pszCardTextureInfix).append(item.m_vecCards[j]);
        pCard->GetTextureName(strCurrent);
        if (strCurrent != strTexture)
            pCard->SetTexture(strTexture);
        // The black-and-white state is likewise set only when it differs.
        if (pCard->GetBlackWhiteState() != item.m_bCardsBlackWhite)
            pCard->SetBlackWhiteState(item.m_bCardsBlackWhite);
        pCard->SetAlpha(item.m_fCardsAlpha);
        pCard->SetVisible(true);
        if (bApplyMargins)
            pCard->RequestLayout();
    }
    if (slot.m_pCardsLayout)
        slot.m_pCardsLayout->RequestLayout();
}

void CAdvTablesTabControl::RefreshOtherItem(const __SItemRelatedData__& item, __SItemDisplayObjects__& slot)
{
    if (!item.m_strPromotionGameId.empty()) {
        SetVisible(slot.m_pLabel, false);
        Str strTexture;
        // The icon name is the prefix followed by the game id. If the shared assets have no such
        // texture, the default icon is used, so a game without its own picture still gets one.
        strTexture.Format("%s%s", m_strTexturePromotionGameIconPrefix.c_str(), item.m_strPromotionGameId.c_str());
        libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
        if (!pAssets || !pAssets->GetTexture(strTexture))
            strTexture = m_strTextureDefaultPromotionGameIcon;
        SetIcon(slot, strTexture,
                item.m_bActive ? m_uTextureColorActivePromotionGame : m_uTextureColorNormalPromotionGame,
                m_pConfigSet->m_varIconSizePromotionGame);
    } else if (item.m_bOpenNewTable) {
        // The tab for opening a table shows its label alone, so cards and icon left over from an
        // earlier item have to be hidden.
        SetVisible(slot.m_pCardsLayout, false);
        SetVisible(slot.m_pIcon, false);
        SetVisible(slot.m_pLabel, true);
    } else if (item.m_bRestoreTables) {
        SetVisible(slot.m_pLabel, false);
        SetIcon(slot, m_strTextureRestoreTables, m_uTextureColorRestoreTables,
                m_pConfigSet->m_varIconSizeRestoreTables);
    }
}

// Matches the slot's root object only, not its children. The result is also the index into
// m_vecItems, and -1 tells OnPress and OnClick that the target is not a tab.
int CAdvTablesTabControl::SlotIndexOf(const libzarn::IDisplayObject* pTarget) const
{
    if (!pTarget || !m_pDisplayObjectsSet)
        return -1;
    const std::vector<__SItemDisplayObjects__>& vecSlots = m_pDisplayObjectsSet->m_vecSlots;
    for (size_t i = 0; i < vecSlots.size(); ++i) {
        if (vecSlots[i].m_pItemObj == pTarget)
            return static_cast<int>(i);
    }
    return -1;
}

void CAdvTablesTabControl::Post(int nId, const CKtvVariant& payload)
{
    if (m_pStage)
        m_pStage->PostFrameworkMessage(nId, payload);
}

// The message and its payload are chosen under the items lock, and Post follows after the block,
// when that lock is released. A target that is no slot is passed on.
int CAdvTablesTabControl::OnClick(libzarn::IDisplayObject* pTarget)
{
    int nMessage = 0;
    CKtvVariant payload(CKtvVariant::VariantMap{});
    {
        ItemsLock items(m_pStage, m_mtxItems);
        const int nSlot = m_pConfigSet ? SlotIndexOf(pTarget) : -1;
        if (nSlot < 0)
            return MESSAGE_PASSED_ON;
        const size_t nIndex = static_cast<size_t>(nSlot);
        if (nIndex > 0) {
            // A click on a slot past the used items is consumed without any message.
            if (nIndex >= m_nUsedItems)
                return MESSAGE_CONSUMED;
            const __SItemRelatedData__& item = *m_vecItems[nIndex];
            if (item.m_bRestoreTables) {
                nMessage = ZRM_KTVPOKERLIB_ONE_WINDOW_INTERNAL_1;
            } else if (item.m_bOpenNewTable) {
                nMessage = ZRM_KTVPOKERLIB_ONE_WINDOW_INTERNAL_2;
            } else {
                // A table is named by its instance and another tab by its module id. If that id is
                // not positive, the switch message goes out with an empty map.
                nMessage = ZRM_KTVPOKERLIB_SWITCH_TO_TABLE;
                if (item.IsTable())
                    payload.AddToMap("instancePokerTable", item.m_strInstance);
                else if (item.m_llGameModuleId > 0)
                    payload.AddToMap("gameModuleId", static_cast<long long>(item.m_llGameModuleId));
            }
        } else if (const uint64_t uTournamentId = ActiveTournamentId(true); uTournamentId != 0) {
            libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY,
                                                                     CKtvVariant(uTournamentId));
            return MESSAGE_CONSUMED;
        } else {
            nMessage = ZRM_KTVPOKERLIB_TABLES_TAB_HOME_PRESSED;
        }
    }
    Post(nMessage, payload);
    return MESSAGE_CONSUMED;
}

} // namespace ktvpokerlib
