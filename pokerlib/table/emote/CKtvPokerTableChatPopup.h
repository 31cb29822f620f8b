#pragma once
// The table's emote popup: the emote groups the table chat service offers this table as a list of names and one
// page of emotes per group, the requests used in the window (or the time to the next), a cover at the limit and
// mute, unmute and close buttons. Shows and hides under the stage lock and tells its stage with 109418/109419.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/table/chat/IKtvPokerTableChatService.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "pokerlib/ui/onetouchlayer/IKtvOneTouchCloseLayerUIItem.h"
#include "shared/text/TKtvString.h"

class CKtvObject;
class CKtvVariant;

namespace libzarn {
class CListView;
class CPageSwitch;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerTable;
class IKtvPokerTableChatPopupTabPagerPage;
class CKtvPokerTableChatPopupGroupsListDataProvider;
class CKtvPokerTableChatPopupPageSwitchAdapter;

class CKtvPokerTableChatPopup : public libzarn::IWindowMessageCallback,
                                public IKtvAppCommonUIView,
                                public IKtvOneTouchCloseLayerUIItem {
public:
    // Posted to the popup's stage; the hidden message carries {"emotion": bool}, true when an emote was sent.
    static constexpr int ZRM_KTVPOKERLIB_TABLE_CHAT_POPUP_SHOWN = 109418;
    static constexpr int ZRM_KTVPOKERLIB_TABLE_CHAT_POPUP_HIDDEN = 109419;
    static constexpr long long NEXT_REQUEST_TIMER_MS = 500;

    explicit CKtvPokerTableChatPopup(IKtvPokerTable* pTable);
    ~CKtvPokerTableChatPopup() override;
    CKtvPokerTableChatPopup(const CKtvPokerTableChatPopup&) = delete;
    CKtvPokerTableChatPopup& operator=(const CKtvPokerTableChatPopup&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void CloseItemByOneTouchLayer() override;
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) override;

    // What the pages and the adapter use.
    IKtvPokerTable* GetTable() const { return m_pTable; }
    void SetEmoteSent(bool bSent) { m_bEmoteSent = bSent; }
    bool GetEmoteSent() const { return m_bEmoteSent; }
    int32_t GetGroupsCount() const { return m_nGroupsCount; }
    const std::vector<IKtvPokerTableChatService::SAssetsGroup>& GetGroups() const { return m_vecGroups; }
    int32_t GetSelectedPageIndex() const { return m_nSelectedPageIndex; }
    bool IsOrientationChangeInProgress() const { return m_bOrientationChanging; }
    // The page switch lets its pages go without hiding them: while the orientation changes, or when the popup
    // is being released (its pages go with it).
    bool KeepsDetachedPages() const { return m_bOrientationChanging || m_bReleasing; }
    // The page of the group, made on first use; null when the index is outside the groups or the page fails.
    IKtvPokerTableChatPopupTabPagerPage* GetOrCreatePage(int nIndex);
    IKtvPokerTableChatPopupTabPagerPage* GetPage(int nIndex) const;
    ePokerTableTypes GetTableKind() const { return m_eTableKind; }
    uint64_t GetTableKindId() const { return m_uTableKindId; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateUIElements();
    virtual void UpdateNextRequestAvailabilityTime();
    virtual void SelectPage(int nIndex);
    virtual void HidePages();
    virtual std::unique_ptr<IKtvPokerTableChatPopupTabPagerPage> CreateNewPageInstance();

private:
    struct SObjects {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spGroupsList;
        std::shared_ptr<libzarn::IDisplayObject> spPageSwitch;
        std::shared_ptr<libzarn::IDisplayObject> spCounterContainer;
        std::shared_ptr<libzarn::IDisplayObject> spCounterText;
        std::shared_ptr<libzarn::IDisplayObject> spCover;
        std::shared_ptr<libzarn::IDisplayObject> spButtonMute;
        std::shared_ptr<libzarn::IDisplayObject> spButtonUnmute;
        std::shared_ptr<libzarn::IDisplayObject> spButtonClose;
    };

    int OnClick(libzarn::IDisplayObject* pSender);
    int OfferToPages(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload);
    bool IsForThisTable(const CKtvVariant& payload) const;
    void AttachProviders(int nOrientation);
    void CloseWithMute(bool bMute);
    libzarn::ITextField* CounterText() const;
    libzarn::CListView* GroupsList() const;
    libzarn::CPageSwitch* PageSwitch() const;

    IKtvPokerTable* m_pTable;
    libzarn::IStage* m_pStage = nullptr;
    TKtvString<char> m_strContainerId;
    bool m_bVisible = false;
    bool m_bEmoteSent = false;
    CKtvObject* m_pDefinitions = nullptr;
    const CKtvVariant* m_pPageConfig = nullptr;
    bool m_bShowNextRequestTime = false;
    ePokerTableTypes m_eTableKind = POKER_TABLE_TYPE_NONE;
    uint64_t m_uTableKindId = 0;
    TKtvStageRecords<SObjects> m_sets;
    IKtvPokerTableChatService* m_pChatService = nullptr;
    std::shared_ptr<CKtvPokerTableChatPopupGroupsListDataProvider> m_spGroupsProvider;
    std::shared_ptr<CKtvPokerTableChatPopupPageSwitchAdapter> m_spAdapter;
    std::vector<std::unique_ptr<IKtvPokerTableChatPopupTabPagerPage>> m_vecPages;
    std::vector<IKtvPokerTableChatService::SAssetsGroup> m_vecGroups;
    int32_t m_nGroupsCount = 0;
    int32_t m_nSelectedPageIndex = -1;
    bool m_bOrientationChanging = false;
    bool m_bReleasing = false;
};

} // namespace ktvpokerlib
