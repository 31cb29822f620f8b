/*
 * Keeps one data record per orientation and one set of display objects per stage, and works on the
 * current pair. Create comes first: it reads the layouts, icon names and child paths and stores
 * the stage without which Show refuses. SetTournamentId then marks the current record, and Show
 * fills the rows from the tournaments table and, given a top margin, waits for a layout pass to
 * place the popup. A turn arrives as two calls: the first hides the popup on the old stage, the
 * second carries the tournament over and shows it on the new one.
 */
#pragma once
// A popup explaining one tournament's feature icons: one entry (icon and text) per feature, two per row, rebuilt
// only for a new tournament or a newly loaded language; placed at the top or the bottom once the layout settles.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/onetouchlayer/IKtvOneTouchCloseLayerUIItem.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CEventListener;
class CLangLocalizer;
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {
class IKtvPokerDBTournamentsDataTable;
}

class CLobbyMttSpecificLegendView : public libzarn::IWindowMessageCallback,
                                    public ktvpokerlib::IKtvAppCommonUIView,
                                    public ktvpokerlib::IKtvOneTouchCloseLayerUIItem {
public:
    static constexpr int ZRM_LANGUAGE_CHANGED = 4108;
    // Covers the bits of both values below, so clearing it before setting one leaves no trace of
    // the other.
    static constexpr int GRAVITY_VERTICAL_MASK = 0x70;
    static constexpr int GRAVITY_TOP = 0x30;
    static constexpr int GRAVITY_BOTTOM = 0x50;
    static constexpr const char* CONFIG_ENTRY = "defMttSpecificLobbyLegendViewConfig";
    static constexpr const char* ROW_PORTRAIT_ENTRY = "defMttSpecificLobbyViewLegendPopupSpecificRowPortrait";
    static constexpr const char* ROW_LANDSCAPE_ENTRY = "defMttSpecificLobbyViewLegendPopupSpecificRowLandscape";

    // The values index m_arrIcons and must keep the order of the key list in ReadDefinitions;
    // ICON_COUNT stays last, as it sizes both arrays.
    enum eIcon {
        ICON_FLIP, ICON_HYPER, ICON_QUALIFIER, ICON_SLOW, ICON_TURBO, ICON_OMAHA, ICON_TEXAS, ICON_TWITCH, ICON_PROMO,
        ICON_BOUNTY, ICON_BOUNTY_JPPKO, ICON_ESTIMATE, ICON_PHASED, ICON_COUNT
    };
    struct SOrientationSpecificData {
        // Child indexes leading from a cell to its icon, and below to its text.
        std::vector<uint64_t> vecIconPath;
        std::vector<uint64_t> vecTextPath;
        CKtvVariant rowLayout;
        // Share of the stage's width or height, read from the popup's tag; 0 leaves the popup
        // where its layout puts it.
        float fStickByTopMargin = 0.0f;
        // The tournament the rows of this orientation are for; 0 until one is set.
        uint64_t nTournamentId = 0;
        bool bNeedsRebuild = false;
        TKtvString<char> strLanguage;
    };
    // The objects found on one stage. Either pointer may be null when the stage has no object of
    // that id, and the users check for it.
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spPopup;
        std::shared_ptr<libzarn::IDisplayObject> spRows;
    };
    // One entry of the popup: an icon texture name and its text.
    struct SEntry {
        std::string strIcon;
        std::string strText;
    };

    CLobbyMttSpecificLegendView() = default;
    ~CLobbyMttSpecificLegendView() override;
    CLobbyMttSpecificLegendView(const CLobbyMttSpecificLegendView&) = delete;
    CLobbyMttSpecificLegendView& operator=(const CLobbyMttSpecificLegendView&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void CloseItemByOneTouchLayer() override { Show(false); }
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) override;

    virtual void SetTournamentId(uint64_t nTournamentId);
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateLegendView();
    virtual void RecalculateLegendViewGravity();

    // The entries a tournament record gives, in their order.
    std::vector<SEntry> BuildEntries(const CKtvVariant& record) const;
    // Null until Create has selected a record; afterwards it points into m_records and moves on a
    // turn.
    const SOrientationSpecificData* GetCurrentRecord() const { return m_pCurrentRecord; }
    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }
    // True from the moment a showing starts waiting for its layout until the popup is placed,
    // hidden or turned.
    bool IsListeningForLayout() const { return m_spLayoutListener != nullptr; }

private:
    void SelectCurrentRecord();
    void ReadDefinitions(CKtvObject* pDefinitions);
    void RebuildRows();
    void PlaceEntry(libzarn::IDisplayObject* pRow, int nCell, const SEntry* pEntry);
    void InstallLayoutListener();
    void RemoveLayoutListener();
    bool HasPartnerLink(const CKtvVariant& record, const char* pszKind) const;

    // Whether the popup is meant to be shown; it stays true during a turn, although the popup
    // itself is hidden for a moment.
    bool m_bVisible = false;
    libzarn::IStage* m_pStage = nullptr;
    std::string m_strContainerId;
    TKtvString<char> m_strPartnerId;
    ktvpokerlib::IKtvPokerDBTournamentsDataTable* m_pTournaments = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    std::shared_ptr<libzarn::CEventListener> m_spLayoutListener;
    // Set to 0 before each listener is installed; the placement is computed only when the count
    // reaches 1.
    int32_t m_nLayoutPasses = 0;
    // Index 0 is portrait and 1 is landscape.
    std::array<SOrientationSpecificData, 2> m_records;
    SOrientationSpecificData* m_pCurrentRecord = nullptr;
    std::array<std::string, ICON_COUNT> m_arrIcons;
    // Sets are held by pointer, so m_pCurrentSet stays valid when another stage is added to the
    // map.
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapObjectsSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
};
