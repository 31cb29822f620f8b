#pragma once
// The grid of a tournament-ticket page: rows of k ticket cells (3 in landscape, 2 otherwise) read from the page's
// displayed stacks under its records lock, then an optional bottom row; each cell shows value, count, expiry, state.

#include <memory>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

#include "client/lobby/tickets/CTournamentTicketsViewPage.h"
#include "pokerlib/ui/menus/CKtvRecycledViewChildren.h"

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
    // The cell's child at one of the orientation's paths: found once per recycled cell while the cell is filled,
    // walked down the path otherwise.
    libzarn::IDisplayObject* Child(libzarn::IDisplayObject* pCell, const Path& path,
                                   std::shared_ptr<libzarn::IDisplayObject>& spHold) const;

private:
    // Portrait for orientation 1, landscape for anything else.
    bool IsPortrait() const { return static_cast<int>(m_eOrientation) == 1; }
    const CKtvVariant& BottomDefinition() const { return IsPortrait() ? m_varBottomPortrait : m_varBottomLandscape; }
    void ReadPatterns(const CKtvVariant& config);
    void FillCell(const std::shared_ptr<libzarn::IDisplayObject>& spCell, const __SItemsData__& items,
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
    // The children of recycled cells at every path, one cache per orientation (index as m_vecItemData's), and the
    // cell being filled with its children, which Child answers from.
    ktvpokerlib::CKtvRecycledViewChildren m_cellChildren[2]{ktvpokerlib::CKtvRecycledViewChildren(64),
                                                            ktvpokerlib::CKtvRecycledViewChildren(64)};
    const libzarn::IDisplayObject* m_pFillingCell = nullptr;
    const __SItemsData__* m_pFillingItems = nullptr;
    const std::vector<std::shared_ptr<libzarn::IDisplayObject>>* m_pFillingChildren = nullptr;
};
