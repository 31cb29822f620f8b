// The bingo page's messages: data, deck and language changes, pointing at and tapping prize patterns, the history
// button with its scroll once the layout is recalculated, and the show-games button.

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/layouts/CScrollLayout.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBBingoPromoTable.h"
#include "pokerlib/services/promotions/IBingoPromotionProviderItem.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/promotions/bingo/CBingoPromoViewHistoryListDataProvider.h"
#include "pokerlib/ui/promotions/bingo/CBingoPromoViewPage.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

// These ids are constexpr because OnMessage uses them as case labels.
constexpr int kBingoUpdated = CKtvPokerDBBingoPromoTable::ZRM_KTVPOKERLIB_BINGO_PROMO_UPDATED;
constexpr int kHistoryUpdated = CKtvPokerDBBingoPromoTable::ZRM_KTVPOKERLIB_BINGO_PROMO_HISTORY_UPDATED;
constexpr int kDeckLoaded = IKtvPokerTextureServices::ZRM_KTVPOKERLIB_CARD_DECK_LOADED;

CKtvVariant SelectGamePayload(uint32_t uId)
{
    CKtvVariant payload(CKtvVariant::VariantMap{});
    payload.AddToMap("selectGameId", static_cast<unsigned long long>(uId));
    return payload;
}

// Without a CBoss instance the message is dropped silently.
void PostToRootWindow(int nId, const CKtvVariant& payload)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->PostMessageRootWindow(nullptr, nId, payload);
}

} // namespace

// Splits messages by sender: those from a display object go to OnVisibleMessage, which answers 0
// when it has handled one, while those without a sender are data, deck or language changes, which
// return -1 even after a refresh. A hidden page, or one without a current set, ignores both kinds,
// and the methods called from here rely on that check of m_pCurrentSet.
int CBingoPromoViewPage::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant&)
{
    if (!m_bVisible || !m_pCurrentSet)
        return -1;
    if (pSender)
        return OnVisibleMessage(pSender, nMessageId);
    CKtvStageLock lock(m_pStage);
    switch (nMessageId) {
    case libzarn::ZRM_LANGUAGE_CHANGED:
        UpdateViewData();
        if (m_spHistoryProvider) {
            // The provider's localized cache is renewed before its observers are told, otherwise
            // they would read the texts of the previous language.
            m_spHistoryProvider->UpdateLocalizedCache();
            m_spHistoryProvider->NotifyObserversOnChanged();
        }
        break;
    case kDeckLoaded:
        // UpdateViewData repaints the boards, and each repaint asks the texture services for the
        // current deck id, so the new deck is picked up there.
        UpdateViewData();
        if (m_spHistoryProvider)
            m_spHistoryProvider->NotifyObserversOnChanged();
        break;
    case kBingoUpdated:
        UpdateViewData();
        break;
    case kHistoryUpdated:
        // The first record can arrive while the container is hidden, so visibility is settled
        // before the list's observers are told.
        UpdateHistoryContainerVisibility();
        if (m_spHistoryProvider)
            m_spHistoryProvider->NotifyObserversOnChanged();
        break;
    default:
        break;
    }
    return -1;
}

// Pointer devices preview a pattern while the pointer is over it; other devices toggle it by
// tapping. m_bPointerDevice keeps the two ways apart, so a click on a pattern does nothing on a
// pointer device.
int CBingoPromoViewPage::OnVisibleMessage(libzarn::IDisplayObject* pSender, int nMessageId)
{
    int32_t nTierItem = -1;
    int32_t nPattern = -1;
    switch (nMessageId) {
    case libzarn::ZRM_MOUSE_OVER:
        // While one pattern is selected, further mouse-over messages are ignored; a leave message
        // has to clear the selection before another pattern is taken.
        if (!m_bPointerDevice || m_nSelectedPattern >= 0 || !FindPattern(pSender, nTierItem, nPattern))
            return -1;
        {
            // The braces around the lock are needed: without them the later case labels would jump
            // past its initialization, which C++ forbids.
            CKtvStageLock lock(m_pStage);
            m_nSelectedTierItem = nTierItem;
            m_nSelectedPattern = nPattern;
            UpdatePokerCardsBoard(nTierItem, nPattern);
        }
        return 0;
    case libzarn::ZRM_MOUSE_LEAVE:
        if (!m_bPointerDevice || m_nSelectedPattern < 0 || !FindPattern(pSender, nTierItem, nPattern))
            return -1;
        {
            CKtvStageLock lock(m_pStage);
            m_nSelectedTierItem = -1;
            m_nSelectedPattern = -1;
            // The selection is cleared first, then the board of the pattern that was left is
            // repainted with -1, which brings back its plain view.
            UpdatePokerCardsBoard(nTierItem, -1);
        }
        return 0;
    case libzarn::ZRM_LCLICK_END:
        if (m_pCurrentSet->spHistoryButton && pSender == m_pCurrentSet->spHistoryButton.get()) {
            OnHistoryButton();
            return 0;
        }
        if (const int32_t nButton = FindShowGamesButton(pSender); nButton >= 0) {
            OnShowGames(nButton);
            return 0;
        }
        if (!m_bPointerDevice && FindPattern(pSender, nTierItem, nPattern)) {
            OnPatternTapped(nTierItem, nPattern);
            return 0;
        }
        return -1;
    default:
        return -1;
    }
}

// Finds which pattern root sent a message by comparing pointers, so nothing but the root object
// itself matches. On false the two output numbers are left as they were.
bool CBingoPromoViewPage::FindPattern(libzarn::IDisplayObject* pSender, int32_t& nTierItem, int32_t& nPattern) const
{
    // The sender test matters because a pattern without a root holds a null pointer, which would
    // otherwise match a null sender.
    for (size_t i = 0; pSender && i < m_pCurrentSet->vecTiers.size(); ++i) {
        const auto& vecPatterns = m_pCurrentSet->vecTiers[i].vecPatterns;
        for (size_t k = 0; k < vecPatterns.size(); ++k) {
            if (vecPatterns[k].spRoot.get() == pSender) {
                nTierItem = static_cast<int32_t>(i);
                nPattern = static_cast<int32_t>(k);
                return true;
            }
        }
    }
    return false;
}

// Returns the tier item's index, not the tier; OnShowGames does the conversion. -1 means the
// sender is not such a button.
int32_t CBingoPromoViewPage::FindShowGamesButton(libzarn::IDisplayObject* pSender) const
{
    for (size_t i = 0; pSender && i < m_pCurrentSet->vecTiers.size(); ++i)
        if (m_pCurrentSet->vecTiers[i].spShowGames.get() == pSender)
            return static_cast<int32_t>(i);
    return -1;
}

// Keeps at most one pattern selected on the page. Tapping pattern 2 of item 1 selects (1, 2);
// tapping it again gives (-1, -1) and the plain board; tapping pattern 0 of item 1 instead moves
// to (1, 0) with a single repaint.
void CBingoPromoViewPage::OnPatternTapped(int32_t nTierItem, int32_t nPattern)
{
    CKtvStageLock lock(m_pStage);
    if (nTierItem == m_nSelectedTierItem) {
        m_nSelectedPattern = nPattern == m_nSelectedPattern ? -1 : nPattern;
        if (m_nSelectedPattern < 0)
            m_nSelectedTierItem = -1;
        UpdatePokerCardsBoard(nTierItem, m_nSelectedPattern);
        return;
    }
    // The selection moves to another tier item, and each item has a board of its own, so the old
    // one is set back to plain before the new one is painted.
    if (m_nSelectedTierItem >= 0)
        UpdatePokerCardsBoard(m_nSelectedTierItem, -1);
    m_nSelectedTierItem = nTierItem;
    m_nSelectedPattern = nPattern;
    UpdatePokerCardsBoard(nTierItem, nPattern);
}

// The button's selected state is itself the open or closed flag, so it is flipped before
// UpdateHistoryContainerVisibility reads it. The page scrolls only when the list has just been
// opened and its container is really shown.
void CBingoPromoViewPage::OnHistoryButton()
{
    CKtvStageLock lock(m_pStage);
    libzarn::IDisplayObject* pButton = m_pCurrentSet->spHistoryButton.get();
    const bool bWasSelected = pButton->GetSelectedState();
    pButton->SetSelectedState(!bWasSelected);
    UpdateHistoryContainerVisibility();
    const bool bContainerShown = m_pCurrentSet->spHistoryContainer && m_pCurrentSet->spHistoryContainer->GetVisible();
    if (bContainerShown && !bWasSelected && m_pCurrentSet->spScroll)
        ScrollToHistory();
}

// Scrolls once, after the next layout recalculation, because the height of the first history entry
// is read only then. A wait still pending from an earlier press is replaced, so two presses don't
// scroll twice.
void CBingoPromoViewPage::ScrollToHistory()
{
    if (!m_pStage)
        return;
    if (m_spLayoutListener)
        m_pStage->RemoveEventListener(m_spLayoutListener);
    // The listener may run after the page is gone or has moved on: the weak token keeps its body
    // from touching a dead page, and pStage keeps the stage it was added to, whatever m_pStage
    // holds by then.
    libzarn::IStage* pStage = m_pStage;
    CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
    m_spLayoutListener = libzarn::CEventListener::Create(
        libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED, [this, wpToken, pStage](libzarn::IEvent*) {
            wpToken.RunIfAlive([&] {
                CKtvStageLock lock(pStage);
                if (!m_spLayoutListener)
                    return;
                // The dispatcher holds the listener while it runs: dropping it here is safe.
                pStage->RemoveEventListener(m_spLayoutListener);
                m_spLayoutListener.reset();
                if (!m_pCurrentSet || !m_pCurrentSet->spScroll)
                    return;
                // An empty or missing list means no scroll. Otherwise the view moves on by one
                // entry: from offset 120 with a first entry 40 high, it scrolls to 160.
                libzarn::IDisplayObject* pList = m_pCurrentSet->spHistoryList.get();
                std::shared_ptr<libzarn::IDisplayObject> spFirst =
                    pList && pList->GetChildrenCount() > 0 ? pList->GetChildAt(0) : nullptr;
                if (spFirst)
                    m_pCurrentSet->spScroll->ScrollTo(m_pCurrentSet->spScroll->GetScrollOffsetY() + spFirst->GetHeight());
            });
        });
    m_pStage->AddEventListener(m_spLayoutListener);
}

// Opens the first kind of eligible game found, in fixed order: Zentrix, cash game, then tournament
// schedule. An id of 0 means there is none of that kind, and if all three fail nothing is posted.
void CBingoPromoViewPage::OnShowGames(int32_t nTierItem)
{
    if (!m_pBingoItem)
        return;
    // The same reversed order as in the painting: with 3 items, the button of item 0 asks for tier
    // 2.
    const int32_t nTier = static_cast<int32_t>(m_pCurrentSet->vecTiers.size()) - 1 - nTierItem;
    if (const uint32_t uZentrix = m_pBingoItem->GetFirstEligibleZentrixGameId(nTier); uZentrix != 0) {
        PostToRootWindow(ZRM_KTVPOKERLIB_SELECT_ZENTRIX_GAME, SelectGamePayload(uZentrix));
        return;
    }
    if (const uint32_t uCash = m_pBingoItem->GetFirstEligibleCashGameId(nTier); uCash != 0) {
        // The table record is needed to choose between the two messages by variant. If the table
        // or the record is missing, the search goes on to the tournaments.
        std::shared_ptr<IKtvPokerDBCashGamesTable> spCash = CKtvPokerLibHelpersCollection::GetDBCashGamesTable();
        __SCashGameDBTableRecord__ record;
        if (spCash && spCash->GetCashGameRecord(uCash, record)) {
            PostToRootWindow(record.m_strVariant == "vortan" ? ZRM_KTVPOKERLIB_SELECT_VORTAN_GAME
                                                             : ZRM_KTVPOKERLIB_SELECT_CASH_GAME,
                             SelectGamePayload(uCash));
            return;
        }
    }
    TKtvString<char> strTag;
    if (m_pBingoItem->GetFirstEligibleMttTag(nTier, strTag) && !strTag.empty()) {
        // The filter is nested as {"externalFilterSetupData": {"tags": [tag]}}. It is built from
        // the inside out, each container being filled before it is added to the next.
        CKtvVariant tags(CKtvVariant::VariantVector{});
        tags.AddToVector(CKtvVariant(strTag));
        CKtvVariant setup(CKtvVariant::VariantMap{});
        setup.AddToMap("tags", tags);
        CKtvVariant payload(CKtvVariant::VariantMap{});
        payload.AddToMap("externalFilterSetupData", setup);
        PostToRootWindow(ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER, payload);
    }
}

} // namespace ktvpokerlib
