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
#include "framework/displayobj/text/CTextField.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

#include "client/lobby/tickets/CTournamentTicketsViewPage.h"
#include "client/lobby/tickets/CTicketCellChildren.h"

class CKtvObject;
namespace libzarn {
class CDisplayObject;
}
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
    // Fills the member's category children of a cell from its stack (through Child and Text).
    virtual void FillCategoryChildren(libzarn::IDisplayObject* pCell,
                                      const CTournamentTicketsViewPage::__STicketItemData__& record) = 0;
    // Whether the count badge of a stack that is not active is dimmed.
    virtual bool DimsInactiveBadge() const { return true; }
    bool IsPortraitOrientation() const { return IsPortrait(); }
    // A cell's children by the path they lie at, in the order of the paths in __SItemsData__.
    enum eCellSlot : size_t {
        SLOT_TICKET1,
        SLOT_LABELS,
        SLOT_BUY_IN,
        SLOT_COUNTER,
        SLOT_COUNTER_TEXT,
        SLOT_VARIANT0,
        SLOT_VARIANT1,
        SLOT_VARIANTS_SEPARATOR,
        SLOT_NAME,
        SLOT_ZENTRIX_LABEL,
        SLOT_GAME_TYPE,
        SLOT_EXPIRY_LABEL,
        SLOT_EXPIRY,
        SLOT_OVERLAY0,
        SLOT_OVERLAY1,
        SLOT_EXPIRED,
        SLOT_COMPLETED,
        SLOT_FLOPS_LEFT,
        SLOT_CASH_GAME_LABEL,
        CELL_SLOTS
    };
    // The filled cell's child at a slot (found once per recycled row and held by the cache), and the same as a text
    // field; null where the orientation's path is empty or leads nowhere, and outside a fill.
    libzarn::IDisplayObject* Child(eCellSlot eSlot) const
    {
        return m_pFillingObjects ? m_pFillingObjects[eSlot].get() : nullptr;
    }
    libzarn::CTextField* Text(eCellSlot eSlot) const { return m_pFillingTexts ? m_pFillingTexts[eSlot] : nullptr; }
    // Sets the text unless the field holds it already: the field's own setter takes the stage lock first and, while
    // its last change waits to be drawn, lays the same text out again. Fills run under the stage lock.
    static void ShowText(libzarn::CTextField* pText, const TKtvString<char>& strText)
    {
        if (!SameText(pText->GetText(), strText))
            pText->SetText(strText);
    }
    // A cell's texts are short: compared in place, without a library call per text.
    static bool SameText(const TKtvString<char>& strA, const TKtvString<char>& strB)
    {
        constexpr size_t SHORT_TEXT = 32;
        const size_t nSize = strA.size();
        if (nSize != strB.size())
            return false;
        if (nSize > SHORT_TEXT)
            return strA == strB;
        const char* pA = strA.data();
        const char* pB = strB.data();
        for (size_t n = 0; n < nSize; ++n)
            if (pA[n] != pB[n])
                return false;
        return true;
    }
    // A text made by fnMake once and kept, by the member's own kind (at least KEPT_MEMBER) and value: all are
    // dropped when a row of an orientation with expiry texts (which count down by the clock) is filled in a new
    // second, and when the list is told of a change (a language or configuration change). A member's own texts do
    // not depend on the clock.
    static constexpr int64_t KEPT_MEMBER = 16;
    template <typename Make>
    const TKtvString<char>& Kept(int64_t llKind, uint64_t uValue, Make fnMake)
    {
        if (const TKtvString<char>* pKept = FindKept(llKind, uValue)) [[likely]]
            return *pKept;
        return Keep(llKind, uValue, fnMake());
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
    enum eRowKind { ROW_NONE, ROW_CELLS, ROW_BOTTOM };
    // What a position shows for this many displayed stacks: a row of their cells, the bottom row after the last
    // (when one is defined) or nothing; as RowCount counts them, without its division.
    eRowKind RowKindOf(size_t nPosition, size_t nRecords, size_t nPerRow) const;
    void FillRow(const std::shared_ptr<libzarn::IDisplayObject>& spRow, bool bFresh, size_t nPosition, size_t nCells,
                 const std::vector<CTournamentTicketsViewPage::__STicketItemData__>& vecRecords);
    void FillValueAndExpiry(const CTournamentTicketsViewPage::__STicketItemData__& record);
    void FillStateChildren(size_t nOrientation, size_t nCell, bool bStack, float fTop, int32_t nStatus);
    static constexpr uint32_t SlotBit(eCellSlot eSlot) { return 1u << eSlot; }
    void FillCellChildren(libzarn::IDisplayObject* pCell, const __SItemsData__& items, size_t nOrientation,
                          size_t nCell, float fInactiveAlpha,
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
    // The kept text of the kind and value, null when none was made this second; small values (counts, flops) of
    // the first kinds are found by place, the rest by key.
    const TKtvString<char>* FindKept(int64_t llKind, uint64_t uValue) const
    {
        if (!IsSmallKept(llKind, uValue))
            return FindKeptByKey(llKind, uValue);
        const size_t nAt = static_cast<size_t>(llKind) * SMALL_VALUES + static_cast<size_t>(uValue);
        return nAt < m_vecSmallKept.size() && m_vecSmallKept[nAt].bMade ? &m_vecSmallKept[nAt].strText : nullptr;
    }
    static bool IsSmallKept(int64_t llKind, uint64_t uValue)
    {
        return llKind >= 0 && llKind < SMALL_KINDS && uValue < SMALL_VALUES;
    }
    const TKtvString<char>* FindKeptByKey(int64_t llKind, uint64_t uValue) const;
    const TKtvString<char>& Keep(int64_t llKind, uint64_t uValue, TKtvString<char>&& strText);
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

    // A row's children in the cache: per cell, the cell then its slots.
    static constexpr size_t ROW_STRIDE = CELL_SLOTS + 1;
    // The row's cells and their children, walked on the row's first sight and again when a cell was replaced since.
    const CTicketCellChildren::SParts& RowParts(const std::shared_ptr<libzarn::IDisplayObject>& spRow,
                                                 const libzarn::CDisplayObject* pRowObject, size_t nOrientation,
                                                 size_t nCells);
    // The top margins the layout gives the expired and completed marks of each cell, read off the first row made
    // for the orientation before its fill: a hidden mark gets its own back, as a fresh row's has it.
    void RememberMarksMargins(const CTicketCellChildren::SParts& parts, size_t nOrientation, size_t nCells);
    void HideMark(libzarn::IDisplayObject* pMark, size_t nOrientation, size_t nCell, size_t nMark) const;
    struct SMargin {
        bool bKnown = false;
        int nMode = 0;
        int nMargin = 0;
    };

    // The children of recycled rows at every path of their cells, one cache per orientation (index as
    // m_vecItemData's) with the paths it walks, and the children of the cell being filled, which Child and Text
    // answer from.
    CTicketCellChildren m_rowChildren[2]{CTicketCellChildren(64), CTicketCellChildren(64)};
    std::vector<Path> m_vecRowPaths[2];
    std::vector<const Path*> m_vecRowPathPointers[2];
    std::vector<SMargin> m_vecMarksMargins[2];
    // The slots each orientation has a path for, by SlotBit.
    uint32_t m_auConfiguredSlots[2] = {0, 0};
    const CTicketCellChildren::Object* m_pFillingObjects = nullptr;
    libzarn::CTextField* const* m_pFillingTexts = nullptr;
    // The kept texts by kind and value, and the second they were made in.
    std::unordered_map<SKeptKey, TKtvString<char>, SKeptKeyHash> m_mapKeptTexts;
    std::vector<SSmallKept> m_vecSmallKept;
    int64_t m_llKeptSecond = INT64_MIN;
};
