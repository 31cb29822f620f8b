#pragma once
// The emote popup's list of group names: one row per group the popup offers, the group's language text or name,
// coloured as selected for the page the popup shows. Rows are built from the configured item definitions.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/tools/CKtvListDataProviderBase.h"

class CKtvObject;
class CKtvVariant;

namespace ktvpokerlib {

class CKtvPokerTableChatPopup;

class CKtvPokerTableChatPopupGroupsListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    static constexpr uint32_t DEFAULT_COLOR_NORMAL = 0xFF777777u;
    static constexpr uint32_t DEFAULT_COLOR_SELECTED = 0xFFFFFFFFu;

    explicit CKtvPokerTableChatPopupGroupsListDataProvider(CKtvPokerTableChatPopup* pPopup) : m_pPopup(pPopup) {}

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return false; }
    int GetViewTypeCount() override { return 1; }
    int GetItemViewType(int) override { return 0; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(int nPosition,
                                                              const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;
    // The definitions must outlive the provider.
    bool Initialize(const CKtvObject& definitions, const CKtvVariant& configuration);
    // True (and the rows redrawn) when the orientation changed.
    bool NotifyOrientationChanged(int nOrientation);

    uint32_t GetNormalColor() const { return m_uColorNormal; }
    uint32_t GetSelectedColor() const { return m_uColorSelected; }

private:
    CKtvPokerTableChatPopup* m_pPopup;
    int32_t m_nOrientation = 2;
    const CKtvVariant* m_pItemPortrait = nullptr;
    const CKtvVariant* m_pItemLandscape = nullptr;
    std::vector<uint64_t> m_vecTextPathPortrait;
    std::vector<uint64_t> m_vecTextPathLandscape;
    uint32_t m_uColorNormal = DEFAULT_COLOR_NORMAL;
    uint32_t m_uColorSelected = DEFAULT_COLOR_SELECTED;
};

} // namespace ktvpokerlib
