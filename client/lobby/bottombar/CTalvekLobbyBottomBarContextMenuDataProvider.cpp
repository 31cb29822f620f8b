// The context menu's items: the attention ids read with the items, their state per configured item, the
// promotion condition of the filter, and the item views' icon, colour and badge.

#include "client/lobby/bottombar/CTalvekLobbyBottomBarContextMenuDataProvider.h"

#include "framework/base/SColor.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/ui/lobby/CKtvPokerLobbyBottomBarButton.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// Writes only a change: a recycled view mostly keeps what it shows.
void SetVisibleIfChanged(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject->GetVisible() != bVisible)
        pObject->SetVisible(bVisible);
}

void SetColorIfChanged(libzarn::IDisplayObject* pObject, uint32_t uColor)
{
    if (pObject->GetColor().m_uARGB != uColor)
        pObject->SetColor(libzarn::SColor(uColor));
}

using Button = ktvpokerlib::CKtvPokerLobbyBottomBarButton;

std::vector<size_t> PathOf(const CKtvVariant& tag, const char* pszKey)
{
    std::vector<uint64_t> vec;
    const CKtvVariant* pPatterns = dbread::Find(tag, ktvpokerlib::CKtvGenericSlideMenuDataProvider::KEY_PATTERNS);
    // The map handed to Find is a temporary, so the returned pointer must be used up within this
    // one expression; splitting the statement would leave it dangling.
    ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(
        dbread::String(dbread::Find(pPatterns ? *pPatterns : CKtvVariant(), pszKey)), vec);
    return std::vector<size_t>(vec.begin(), vec.end());
}

// A query that succeeds but delivers a null pointer counts as no service, and
// IsItemVisibleByFilter then treats promotions as inactive.
ktvpokerlib::IPromotionsHelperService* LookUpPromotions()
{
    void* pService = nullptr;
    return CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(
               ktvpokerlib::IPromotionsHelperService::IID, &pService) &&
                   pService
               ? static_cast<ktvpokerlib::IPromotionsHelperService*>(pService)
               : nullptr;
}

} // namespace

CTalvekLobbyBottomBarContextMenuDataProvider::CTalvekLobbyBottomBarContextMenuDataProvider(
    CTalvekLobbyBottomBarContextMenu* pMenu)
    : m_pMenu(pMenu), m_pPromotions(LookUpPromotions())
{
}

// Running this again rebuilds the ids, badge states and view data, so earlier badges and
// dismissals are forgotten. Bits already noted for old ids remain, which costs only a needless
// lookup.
bool CTalvekLobbyBottomBarContextMenuDataProvider::Initialize(const CKtvObject& definitions,
                                                               const TKtvString<char>& strPrefix)
{
    if (!CKtvGenericSlideMenuDataProvider::Initialize(definitions, strPrefix))
        return false;
    CKtvVariant items;
    definitions.GetParameter(strPrefix + DEF_ITEMS_LIST, items);
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    m_mapAttentionIds.clear();
    // Both vectors get one slot per configured item, null items included, so that an index means
    // the same item in each.
    m_vecAttention.assign(dbread::IsVector(&items) ? items.AsVector().size() : 0, SAttentionState());
    m_vecItemViews.assign(m_vecAttention.size(), SItemView());
    for (size_t i = 0; i < m_vecAttention.size(); ++i) {
        const std::shared_ptr<CKtvVariant>& spItem = items.AsVector()[i];
        if (spItem) {
            const CKtvVariant* pColor = dbread::Find(*spItem, KEY_MAIN_TEXT_COLOR);
            m_vecItemViews[i] = SItemView{dbread::Find(*spItem, KEY_ICON) != nullptr, dbread::IsNumber(pColor),
                                          dbread::IsNumber(pColor) ? dbread::UInt(pColor) : 0u};
        }
        const CKtvVariant* pIds = spItem ? dbread::Find(*spItem, KEY_ATTENTION_MESSAGES) : nullptr;
        // The list is read by position, one id for each attention kind, so the kinds must run from
        // 0 to 2 and any other length is ignored as a whole.
        if (!dbread::IsVector(pIds) || pIds->AsVector().size() != 3)
            continue;
        for (int nKind = Button::ATTENTION_SET; nKind <= Button::ATTENTION_REARM; ++nKind) {
            const std::shared_ptr<CKtvVariant>& spId = pIds->AsVector()[static_cast<size_t>(nKind)];
            if (spId && dbread::IsNumber(spId.get())) {
                // If an id occurs twice, the later entry replaces the earlier one. Its bit must be
                // noted as well, or MayHandle could turn the message away.
                m_mapAttentionIds[dbread::Int(spId.get())] = {i, nKind};
                NoteHandled(dbread::Int(spId.get()));
            }
        }
    }
    return true;
}

bool CTalvekLobbyBottomBarContextMenuDataProvider::IsItemVisibleByFilter(const CKtvVariant& item)
{
    if (!CKtvGenericSlideMenuDataProvider::IsItemVisibleByFilter(item))
        return false;
    const CKtvVariant* pCondition = dbread::Find(item, KEY_SHOW_FILTER_CONDITION);
    // The condition can only narrow the generic filter's answer; an item without a numeric
    // condition, or with a different one, stays visible.
    if (!dbread::IsNumber(pCondition) || dbread::Int(pCondition, -1) != CONDITION_ACTIVE_PROMOTION)
        return true;
    return m_pPromotions && m_pPromotions->IsAnyActivePromotionExists(nullptr);
}

void CTalvekLobbyBottomBarContextMenuDataProvider::SetAttentionIndicatorGlobalResetMessage(int nId)
{
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    // HandleFrameworkMessage acts on this id only when it is above 0.
    m_nGlobalResetMessage = nId;
    NoteHandled(nId);
}

uint64_t CTalvekLobbyBottomBarContextMenuDataProvider::IdBit(int nId)
{
    // The low six bits of the id pick the bit, so 6 and 70 share bit 6. The unsigned cast gives
    // negative ids a valid shift too: -1 picks bit 63.
    return uint64_t{1} << (static_cast<unsigned>(nId) & 63u);
}

void CTalvekLobbyBottomBarContextMenuDataProvider::NoteHandled(int nId)
{
    // Bits are only ever added, and atomically, so MayHandle can read them without the mutex.
    m_uHandledIds.fetch_or(IdBit(nId), std::memory_order_relaxed);
}

bool CTalvekLobbyBottomBarContextMenuDataProvider::MayHandle(int nId) const
{
    // False rules the id out, while true may stem from another id with the same low six bits.
    return (m_uHandledIds.load(std::memory_order_relaxed) & IdBit(nId)) != 0;
}

// A set shows the badge unless it was dismissed; a dismiss hides it and blocks later sets; a rearm
// hides it and lifts the block. So set, dismiss, set ends hidden, and a rearm followed by a set
// shows it again. The caller holds the mutex.
bool CTalvekLobbyBottomBarContextMenuDataProvider::ApplyAttention(size_t nItem, int nKind)
{
    if (nItem >= m_vecAttention.size())
        return false;
    SAttentionState& state = m_vecAttention[nItem];
    if (nKind == Button::ATTENTION_SET) {
        if (state.bDismissed)
            return false;
        state.bShown = true;
    } else {
        state = SAttentionState{false, nKind == Button::ATTENTION_DISMISS};
    }
    return true;
}

void CTalvekLobbyBottomBarContextMenuDataProvider::HandleFrameworkMessage(int nId, const CKtvVariant&)
{
    bool bNotify = false;
    {
        std::lock_guard<std::recursive_mutex> lock(Mutex());
        // The reset clears dismissals too and comes before the item lookup, so an id that is both
        // the reset and an item's set message leaves that item's badge shown.
        if (m_nGlobalResetMessage > 0 && nId == m_nGlobalResetMessage)
            m_vecAttention.assign(m_vecAttention.size(), SAttentionState());
        const auto it = m_mapAttentionIds.find(nId);
        bNotify = it != m_mapAttentionIds.end() && ApplyAttention(it->second.first, it->second.second);
    }
    // Sent after the inner scope has released its lock, so observers do not run under a mutex
    // taken here.
    if (bNotify)
        NotifyObserversOnChanged();
}

bool CTalvekLobbyBottomBarContextMenuDataProvider::IsAttentionIndicatorVisible(int nPosition)
{
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    return ShownLocked(nPosition);
}

bool CTalvekLobbyBottomBarContextMenuDataProvider::ShownLocked(int nPosition) const
{
    // Badge states are kept by configured item, not by list position, so the position is
    // translated first; a negative or too large index means no badge. The caller holds the mutex.
    const int nIndex = ConfiguredIndexLocked(nPosition);
    return nIndex >= 0 && static_cast<size_t>(nIndex) < m_vecAttention.size() &&
           m_vecAttention[static_cast<size_t>(nIndex)].bShown;
}

std::shared_ptr<libzarn::IDisplayObject> CTalvekLobbyBottomBarContextMenuDataProvider::GetDisplayObject(
    int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    // Held while the view is built and filled, so that the view, its configured index and its
    // badge come from one state.
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    std::shared_ptr<libzarn::IDisplayObject> spView =
        GetDisplayObjectLocked(nPosition, recycled);
    const int nIndex = ConfiguredIndexLocked(nPosition);
    if (spView && nIndex >= 0 && static_cast<size_t>(nIndex) < m_vecItemViews.size())
        FillExtras(spView, m_vecItemViews[static_cast<size_t>(nIndex)], nPosition);
    return spView;
}

void CTalvekLobbyBottomBarContextMenuDataProvider::FillExtras(const std::shared_ptr<libzarn::IDisplayObject>& spView,
                                                              const SItemView& item, int nPosition)
{
    // The paths are read once, from the first view's tag, and reused for every later view, so all
    // item views must share one layout.
    if (!m_bPatternRead) {
        m_bPatternRead = true;
        m_vecIconPath = PathOf(spView->GetTag(), KEY_ICON);
        m_vecTextPath = PathOf(spView->GetTag(), KEY_TEXT);
        m_vecAttentionPath = PathOf(spView->GetTag(), PATTERN_ATTENTION);
    }
    // The order of the paths fixes the child indexes used below: 0 icon, 1 text, 2 badge. Each
    // child is tested for null on its own.
    const auto& vecChildren = m_itemChildren.Of(spView, {&m_vecIconPath, &m_vecTextPath, &m_vecAttentionPath});
    if (vecChildren.size() < 3)
        return;
    if (const auto& spIcon = vecChildren[0])
        SetVisibleIfChanged(spIcon.get(), item.bIcon);
    // An item without a configured colour leaves the text's colour untouched.
    if (const auto& spText = vecChildren[1]; spText && item.bTextColor)
        SetColorIfChanged(spText.get(), item.uTextColor);
    if (const auto& spBadge = vecChildren[2])
        SetVisibleIfChanged(spBadge.get(), ShownLocked(nPosition));
}
