#pragma once
// The emote grid of one emote page: rows of packed animations (row kind 0), then rows of pictures (row kind 1),
// each kind with its own row layout and emotes per row, and a trailing empty row (kind 2) past the configured row
// count. Rows are reused as the list view hands them back; each slot shows its emote's texture and carries its id.

#include <array>
#include <cstdint>
#include <memory>

#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/text/TKtvString.h"

class CKtvObject;
class CKtvVariant;

namespace ktvpokerlib {

class CKtvPokerTableChatPopupPage;

class CKtvPokerTableChatPopupItemsListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    static constexpr int32_t ROW_KIND_ANIMATIONS = 0;
    static constexpr int32_t ROW_KIND_PICTURES = 1;
    static constexpr int32_t ROW_KIND_EMPTY = 2;
    static constexpr int32_t DEFAULT_MAX_ROWS_WITHOUT_EMPTY_ROW = 65535;
    // The most emotes a row lays out, whatever the configuration asks.
    static constexpr int32_t MAX_ASSETS_PER_ROW = 64;

    explicit CKtvPokerTableChatPopupItemsListDataProvider(CKtvPokerTableChatPopupPage* pPage) : m_pPage(pPage) {}

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return false; }
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }
    int GetViewTypeCount() override;
    int GetItemViewType(int nPosition) override;
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(int nPosition,
                                                              const std::shared_ptr<libzarn::IDisplayObject>& recycled) override;
    // The definitions must outlive the provider.
    bool Initialize(const CKtvObject& definitions, const CKtvVariant& configuration);
    bool NotifyOrientationChanged(int nOrientation);
    int32_t GetAssetsCountPerRow(int32_t nKind) const;
    int32_t GetRowsCountByViewType(int32_t nKind) const;
    int32_t GetMaxRowsWithoutEmptyRow() const { return m_nMaxRowsWithoutEmptyRow; }

private:
    // Index 0 portrait, 1 landscape.
    int OrientationSlot() const { return m_nOrientation == 2 ? 1 : 0; }
    int32_t CountOfKind(int32_t nKind) const;
    void FillRow(libzarn::IDisplayObject* pRow, int32_t nKind, int nPosition);

    CKtvPokerTableChatPopupPage* m_pPage;
    std::array<std::array<const CKtvVariant*, 2>, 3> m_aItemDefs{};
    int32_t m_nOrientation = 2;
    int32_t m_nMaxRowsWithoutEmptyRow = DEFAULT_MAX_ROWS_WITHOUT_EMPTY_ROW;
    std::array<std::array<TKtvString<char>, 2>, 2> m_aOwnerPatterns;
    std::array<std::array<TKtvString<char>, 2>, 2> m_aImagePatterns;
    std::array<std::array<int32_t, 2>, 2> m_aPerRow{};
};

} // namespace ktvpokerlib
