#pragma once
// The grid of a tournament-ticket page: rows of k ticket cells (3 in landscape, 2 otherwise) read from the page's
// displayed stacks under its records lock, then an optional bottom row; each cell shows value, count, expiry, state.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

#include "client/lobby/tickets/CTournamentTicketsViewPage.h"
#include "client/lobby/tickets/CTicketCellChildren.h"

class CKtvObject;
namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
}

class CTournamentTicketsListViewDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    using Path = std::vector<size_t>;
    // The child paths of one orientation, each split once into child indexes (empty: not configured).
    struct __SItemsData__ {
        float fOneTicketTopOffset = 0.0f;
        float fMultipleTicketsTopOffset = 0.0f;
        Path imageTicket1;
        Path ticketLabelsContainer;
        Path buyInText;
        Path ticketsCounter;
        Path ticketsCounterText;
        Path imageGameVariant0;
        Path imageGameVariant1;
        Path objGameVariantsSeparator;
        Path ticketNameText;
        Path textZenTrixLabel;
        Path textGameTypeLabel;
        Path expiredDateTextLabel;
        Path expiredDateText;
        Path imageDisabledOverlay0;
        Path imageDisabledOverlay1;
        Path imageExpiredIndicator;
        Path imageCompletedIndicator;
        Path textFlopsLeft;
        Path imageCashGameLabel;
    };
    static constexpr int VIEW_TYPE_ITEM = 0;
    static constexpr int VIEW_TYPE_BOTTOM = 1;

    explicit CTournamentTicketsListViewDataProvider(CTournamentTicketsViewPage* pPage);
    ~CTournamentTicketsListViewDataProvider() override;

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject> GetDisplayObject(int nPosition,
                                                              const std::shared_ptr<libzarn::IDisplayObject>& spRecycled) override;
    int GetViewTypeCount() override { return 2; }
    int GetItemViewType(int nPosition) override;
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int /*nPosition*/) override { return true; }
    // Takes the column margin of the orientation and tells the list.
    void NotifyObserversOnChanged() override;

    // False without definitions, prefix, "<prefix>DataProviderConfig" or a non-empty "<prefix>ItemLandscape" map
    // (and, off the desktop, "<prefix>ItemPortrait").
    virtual bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix);
    // True (and the list told) when the orientation changed.
    virtual bool NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual int GetTicketsPerRow() const { return IsPortrait() ? 2 : 3; }
    // The page is going: from now on there are no rows.
    void ForgetPage() { m_pPage = nullptr; }

    float GetCurrentItemsOffset() const { return m_fCurrentItemsOffset; }
    float GetActiveAlpha() const { return m_fActiveAlpha; }
    float GetNonActiveAlpha() const { return m_fNonActiveAlpha; }

protected:
    // The keys of the configuration's "childrenPatterns" the member reads besides the shared ones.
    virtual std::vector<const char*> GetCategoryPatternKeys() const = 0;
    // Reads the member's own configuration entries.
    virtual void ReadCategoryConfig(const CKtvVariant& /*config*/) {}
    // Fills the member's category children of a cell from its stack.
    virtual void FillCategoryChildren(libzarn::IDisplayObject* pCell, const __SItemsData__& items, int32_t nFilterMask,
                                      const TKtvString<char>& strName) = 0;
    // Fills the member's children that read more of the stack than its mask and name.
    virtual void FillRecordChildren(libzarn::IDisplayObject* /*pCell*/, const __SItemsData__& /*items*/,
                                    const CTournamentTicketsViewPage::__STicketItemData__& /*record*/)
    {
    }
    // Whether the count badge of a stack that is not active is dimmed.
    virtual bool DimsInactiveBadge() const { return true; }
    bool IsPortraitOrientation() const { return IsPortrait(); }
    // The filled cell's child at one of its orientation's paths (found once per recycled cell and held by the
    // cache), and the same as a text field; null for an empty path, one leading nowhere or outside a fill.
    libzarn::IDisplayObject* Child(const Path& path) const
    {
        const size_t nAt = SlotOf(path);
        return nAt < m_nFillingSlots ? m_pFillingObjects[nAt].get() : nullptr;
    }
    libzarn::CTextField* Text(const Path& path) const
    {
        const size_t nAt = SlotOf(path);
        return nAt < m_nFillingSlots ? m_pFillingTexts[nAt] : nullptr;
    }
    // Sets the text unless the field holds it already: the field's own setter takes the stage lock first and, while
    // its last change waits to be drawn, lays the same text out again. Fills run under the stage lock.
    static void ShowText(libzarn::CTextField* pText, const TKtvString<char>& strText);
    // A text made by fnMake once and kept for the current second (the expiry texts count down by the clock), by
    // the member's own kind (at least KEPT_MEMBER) and value: all are dropped when a new second begins and when the
    // list is told of a change (a language or configuration change).
    static constexpr int64_t KEPT_MEMBER = 16;
    template <typename Make>
    const TKtvString<char>& Kept(int64_t llKind, uint64_t uValue, Make fnMake)
    {
        // Small values (counts, flops) of the first kinds by place; the rest by key.
        if (llKind >= 0 && llKind < SMALL_KINDS && uValue < SMALL_VALUES) {
            const size_t nAt = static_cast<size_t>(llKind) * SMALL_VALUES + static_cast<size_t>(uValue);
            if (m_vecSmallKept.empty())
                m_vecSmallKept.resize(static_cast<size_t>(SMALL_KINDS) * SMALL_VALUES);
            SSmallKept& kept = m_vecSmallKept[nAt];
            if (!kept.bMade) {
                kept.strText = fnMake();
                kept.bMade = true;
            }
            return kept.strText;
        }
        auto it = m_mapKeptTexts.find(SKeptKey{llKind, uValue});
        if (it == m_mapKeptTexts.end()) {
            if (m_mapKeptTexts.size() >= MAX_KEPT_TEXTS)
                m_mapKeptTexts.clear();
            it = m_mapKeptTexts.emplace(SKeptKey{llKind, uValue}, fnMake()).first;
        }
        return it->second;
    }
    // Drops the kept texts of another second than the clock's.
    void KeepTextsOfThisSecond();
    void ForgetKeptTexts();

private:
    // Portrait for orientation 1, landscape for anything else.
    bool IsPortrait() const { return static_cast<int>(m_eOrientation) == 1; }
    const CKtvVariant& BottomDefinition() const { return IsPortrait() ? m_varBottomPortrait : m_varBottomLandscape; }
    void ReadPatterns(const CKtvVariant& config);
    // The rows for this many displayed stacks, with the bottom row when one is defined.
    int RowCount(size_t nRecords) const;
    // Fills the row's cells from the stacks of its position (the records held).
    void FillRow(const std::shared_ptr<libzarn::IDisplayObject>& spRow, size_t nPosition,
                 const std::vector<CTournamentTicketsViewPage::__STicketItemData__>& vecRecords);
    void FillCell(libzarn::IDisplayObject* pCell, const __SItemsData__& items, const CTicketCellChildren::SParts& parts,
                  const CTournamentTicketsViewPage::__STicketItemData__& record);
    void FillCellChildren(libzarn::IDisplayObject* pCell, const __SItemsData__& items,
                          const CTournamentTicketsViewPage::__STicketItemData__& record);

    CTournamentTicketsViewPage* m_pPage;
    CKtvVariant m_varItemLandscape;
    CKtvVariant m_varBottomLandscape;
    CKtvVariant m_varItemPortrait;
    CKtvVariant m_varBottomPortrait;
    CKtvVariant m_varItemsOffset;
    float m_fCurrentItemsOffset = -1.0f;
    libzarn::IDevice::eDeviceOrientation m_eOrientation = libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    float m_fActiveAlpha = 1.0f;
    float m_fNonActiveAlpha = 0.5f;
    // Index 0 portrait, 1 landscape.
    std::vector<__SItemsData__> m_vecItemData;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
    // Where a path's child lies among a cell's children: its place in the record (the paths lie one after another
    // there, in the cache's order), or past the slots.
    size_t SlotOf(const Path& path) const
    {
        if (!m_pFillingItems || path.empty())
            return m_nFillingSlots;
        const std::ptrdiff_t nDistance =
            reinterpret_cast<const char*>(&path) - reinterpret_cast<const char*>(&m_pFillingItems->imageTicket1);
        return nDistance >= 0 && static_cast<size_t>(nDistance) % sizeof(Path) == 0
                   ? static_cast<size_t>(nDistance) / sizeof(Path)
                   : m_nFillingSlots;
    }
    struct SKeptKey {
        int64_t llKind;
        uint64_t uValue;
        bool operator==(const SKeptKey& other) const { return llKind == other.llKind && uValue == other.uValue; }
    };
    struct SKeptKeyHash {
        size_t operator()(const SKeptKey& key) const
        {
            return std::hash<uint64_t>()(key.uValue * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(key.llKind));
        }
    };
    struct SSmallKept {
        bool bMade = false;
        TKtvString<char> strText;
    };
    static constexpr size_t MAX_KEPT_TEXTS = 4096;
    static constexpr int64_t SMALL_KINDS = KEPT_MEMBER + 2;
    static constexpr size_t SMALL_VALUES = 128;

    // The children of recycled cells at every path, one cache per orientation (index as m_vecItemData's) with the
    // paths it walks, and the children of the cell being filled, which Child and Text answer from.
    CTicketCellChildren m_cellChildren[2]{CTicketCellChildren(64), CTicketCellChildren(64)};
    std::vector<const Path*> m_vecCellPaths[2];
    const __SItemsData__* m_pFillingItems = nullptr;
    const CTicketCellChildren::Object* m_pFillingObjects = nullptr;
    libzarn::CTextField* const* m_pFillingTexts = nullptr;
    size_t m_nFillingSlots = 0;
    // The kept texts by kind and value, and the second they were made in.
    std::unordered_map<SKeptKey, TKtvString<char>, SKeptKeyHash> m_mapKeptTexts;
    std::vector<SSmallKept> m_vecSmallKept;
    int64_t m_llKeptSecond = INT64_MIN;
};
