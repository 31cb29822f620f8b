#pragma once
// One seated player's HUD statistics (standard or advanced view, with the mode switch) and the local player's
// note and tag on that player, in two tab pages under a header of the player's avatar and alias. Exists only with
// a HUD statistics service; a note typed is stored when the box loses the focus and when the popup closes.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/table/hud/IKtvPokerTableHUDService.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "pokerlib/ui/onetouchlayer/IKtvOneTouchCloseLayerUIItem.h"
#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace libzarn {
class IEditBox;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerTable;
class CKtvInfoBubbleCtrl;

class CKtvPokerTableHUDStatsPopup : public libzarn::IWindowMessageCallback,
                                    public IKtvAppCommonUIView,
                                    public IKtvOneTouchCloseLayerUIItem {
public:
    using Str = TKtvString<char>;

    // Posted to the popup's stage with an empty payload.
    static constexpr int ZRM_KTVPOKERLIB_TABLE_HUD_STATS_POPUP_SHOWN = 110350;
    static constexpr int ZRM_KTVPOKERLIB_TABLE_HUD_STATS_POPUP_HIDDEN = 110351;

    explicit CKtvPokerTableHUDStatsPopup(IKtvPokerTable* pTable);
    ~CKtvPokerTableHUDStatsPopup() override;
    CKtvPokerTableHUDStatsPopup(const CKtvPokerTableHUDStatsPopup&) = delete;
    CKtvPokerTableHUDStatsPopup& operator=(const CKtvPokerTableHUDStatsPopup&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void CloseItemByOneTouchLayer() override;
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) override;
    virtual void SetPlayerLocalIndex(int nIndex);
    virtual void ShowTagNotesPage(bool bFocusEditor);
    virtual bool IsNoteTextControlInEditMode();

    // "%d%%" of the value truncated (and held within the int range), "-" for a negative or missing value.
    static Str FormatPercentValue(float fValue);
    // The bar's right clip value: 1 - value / 100, held within [0, 1]; a missing value gives an empty bar (1).
    static float ProgressBarClipRight(float fValue);

    // What tests read.
    int32_t GetSelectedPage() const { return m_nSelectedPage; }
    int32_t GetSelectedTagIndex() const { return m_nSelectedTagIndex; }
    int32_t GetPlayerLocalIndex() const { return m_nPlayerLocalIndex; }
    const std::vector<int32_t>& GetTagOrder() const { return m_vecTagOrder; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void CachePlayerData();
    virtual void UpdatePlayerUI();
    virtual void UpdateHUDPageUI();
    virtual void UpdateNotesTagsPageUI(bool bKeepNote);
    virtual void RequestPlayerStatsData();
    virtual void SelectPage(int nPage, bool bForce);
    virtual void UpdateHUDModeUI();
    virtual void UpdateTextFieldWithPercentValue(libzarn::ITextField* pText, float fValue);
    virtual void UpdateProgressBarWithPercentValue(libzarn::IDisplayObject* pBar, float fValue);

private:
    struct SObjects {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        // By suffix ("InnerContainer", "HUDPageModeStandard" ...).
        std::map<std::string, std::shared_ptr<libzarn::IDisplayObject>> mapObjects;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecTags;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecMarkers;
    };

    libzarn::IDisplayObject* Object(const char* pszSuffix) const;
    libzarn::ITextField* Text(const char* pszSuffix) const;
    libzarn::IEditBox* NoteBox() const;
    libzarn::IDisplayObject* NoteBoxObject() const;
    bool IsReplayOrSpectating() const;
    // The statistics, and the note and tag; only an opening asks the server for what is missing.
    void ReadPlayerData(bool bRequest);
    void SetMarkerVisible(int32_t nIndex, bool bVisible);
    int32_t TagPosition(int32_t nTag) const;
    void StoreTypedNote();
    int OnClick(libzarn::IDisplayObject* pSender);
    void OnNotesUpdated(const CKtvVariant& payload);

    libzarn::IStage* m_pStage = nullptr;
    Str m_strContainerId;
    // Changed on the message thread only; atomic for the priority queue's question from another thread.
    std::atomic<bool> m_bVisible{false};
    bool m_bFocusNoteEditor = true;
    IKtvPokerTable* m_pTable;
    const CKtvVariant* m_pConfig = nullptr;
    std::vector<int32_t> m_vecTagOrder;
    int32_t m_nPlayerLocalIndex = -1;
    int32_t m_nSelectedPage = 0;
    bool m_bLocalPlayer = false;
    Str m_strAlias;
    int32_t m_nAvatarId = 0;
    IKtvPokerTableHUDService::SPlayerStats m_stats;
    int32_t m_nSelectedTagIndex = 0;
    Str m_strNote;
    Str m_strTagTexturePrefix;
    IKtvPokerTableHUDService* m_pHudService = nullptr;
    TKtvStageRecords<SObjects> m_sets;
    Str m_strSavedNote;
    std::unique_ptr<CKtvInfoBubbleCtrl> m_upInfoBubble;
};

} // namespace ktvpokerlib
