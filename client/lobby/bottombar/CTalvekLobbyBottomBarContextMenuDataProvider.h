#pragma once
// The items of the bottom bar's context menu: the generic slide-menu items with an attention badge per item
// (set, dismiss and re-arm messages, a global reset) and items shown only while a promotion is active.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "pokerlib/ui/menus/CKtvGenericSlideMenuDataProvider.h"
#include "pokerlib/ui/menus/CKtvRecycledViewChildren.h"

namespace ktvpokerlib {
class IPromotionsHelperService;
}

class CTalvekLobbyBottomBarContextMenu;

class CTalvekLobbyBottomBarContextMenuDataProvider : public ktvpokerlib::CKtvGenericSlideMenuDataProvider {
public:
    static constexpr const char* KEY_ATTENTION_MESSAGES = "attentionSignUpdateMessages";
    static constexpr const char* KEY_SHOW_FILTER_CONDITION = "showFilterConditionType";
    static constexpr const char* KEY_MAIN_TEXT_COLOR = "mainTextColor";
    static constexpr const char* PATTERN_ATTENTION = "attentionIndicator";
    // "showFilterConditionType" value: shown only while a promotion is active.
    static constexpr int CONDITION_ACTIVE_PROMOTION = 0;

    // The menu is not owned; the promotions helper is looked up here and may be absent.
    explicit CTalvekLobbyBottomBarContextMenuDataProvider(CTalvekLobbyBottomBarContextMenu* pMenu);

    // The base's items, then one cleared attention state per configured item and the ids of its three messages.
    bool Initialize(const CKtvObject& definitions, const TKtvString<char>& strPrefix) override;
    bool IsItemVisibleByFilter(const CKtvVariant& item) override;
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(
        int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;

    // The global reset clears every badge (drawn at the next rebuild); an item's own ids change its state and
    // redraw the list, except for a set message after a dismiss.
    virtual void HandleFrameworkMessage(int nId, const CKtvVariant& payload);
    // A filter read without a lock: false only for a message HandleFrameworkMessage has no use for.
    bool MayHandle(int nId) const;
    virtual void SetAttentionIndicatorGlobalResetMessage(int nId);
    // The badge of the shown item at the position.
    virtual bool IsAttentionIndicatorVisible(int nPosition);

private:
    struct SAttentionState {
        bool bShown = false;
        bool bDismissed = false;
    };
    // What an item's view shows beyond the base's icon texture and label, read once.
    struct SItemView {
        bool bIcon = false;
        bool bTextColor = false;
        uint32_t uTextColor = 0;
    };

    static uint64_t IdBit(int nId);
    void NoteHandled(int nId);
    bool ApplyAttention(size_t nItem, int nKind);
    // The badge state of the shown item at the position; call under the lock.
    bool ShownLocked(int nPosition) const;
    void FillExtras(const std::shared_ptr<libzarn::IDisplayObject>& spView, const SItemView& item, int nPosition);

    CTalvekLobbyBottomBarContextMenu* m_pMenu;
    ktvpokerlib::IPromotionsHelperService* m_pPromotions = nullptr;
    std::vector<size_t> m_vecIconPath;
    std::vector<size_t> m_vecTextPath;
    std::vector<size_t> m_vecAttentionPath;
    // The recycled views' icon, label and attention badge, found once per view.
    ktvpokerlib::CKtvRecycledViewChildren m_itemChildren;
    bool m_bPatternRead = false;
    std::map<int, std::pair<size_t, int>> m_mapAttentionIds;
    std::vector<SAttentionState> m_vecAttention;
    std::vector<SItemView> m_vecItemViews;
    int m_nGlobalResetMessage = 0;
    std::atomic<uint64_t> m_uHandledIds{0}; // IdBit of the reset message and of every attention id
};
