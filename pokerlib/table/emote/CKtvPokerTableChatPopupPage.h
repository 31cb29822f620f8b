#pragma once
// One page of the emote popup: the emotes of one group as a grid in a list view (packed animations first, then
// pictures); a click on an emote sends it through the table chat service, lifting the table's mute for it, and
// closes the popup when the service took the request. The page keeps its own copy of each emote's id and
// resource id, so a catalogue the service re-reads or a recent list it reorders never leaves it a stale record.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pokerlib/table/emote/IKtvPokerTableChatPopupTabPagerPage.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace ktvpokerlib {

class CKtvPokerTableChatPopup;
class CKtvPokerTableChatPopupItemsListDataProvider;
class IKtvPokerTableChatService;

class CKtvPokerTableChatPopupPage : public IKtvPokerTableChatPopupTabPagerPage {
public:
    // What a slot shows of one emote, copied from the service's record: its id, its texture's name and the tag
    // its slot carries: a reference to the map {"assetId": id}, made once with the list and shared by the slots
    // that show the emote (a row filled while scrolling copies no map).
    struct SEmote {
        int32_t nId = 0;
        TKtvString<char> strResourceId;
        std::string strTexture;
        CKtvVariant tag;
    };

    explicit CKtvPokerTableChatPopupPage(CKtvPokerTableChatPopup* pPopup);
    ~CKtvPokerTableChatPopupPage() override;
    CKtvPokerTableChatPopupPage(const CKtvPokerTableChatPopupPage&) = delete;
    CKtvPokerTableChatPopupPage& operator=(const CKtvPokerTableChatPopupPage&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    libzarn::IDisplayObject* GetPageContainerDispObject() override;
    const TKtvString<char>& GetPageTitle() override { return m_strTitle; }
    void SetCreationParams(const CKtvVariant* pParams) override { m_pCreationParams = pParams; }
    void SetAssetsGroupId(int32_t nGroupId) override { m_nGroupId = nGroupId; }
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // The emotes shown: the kind-3 ones, then the kind-2 ones; counts per kind in that order.
    const std::vector<SEmote>& GetEmotes() const { return m_vecEmotes; }
    const std::array<int32_t, 2>& GetCountsPerKind() const { return m_aCounts; }
    const std::shared_ptr<CKtvPokerTableChatPopupItemsListDataProvider>& GetItemsProvider() const
    {
        return m_spItemsProvider;
    }
    // The "assetId" of an object's tag (the map, or the map the tag refers to); 0 for none.
    static int32_t TaggedAssetId(const libzarn::IDisplayObject& object);
    // The asset id of the visible slot under the stage x, searching the object and its children; 0 for none.
    static int32_t FindAssetIdFromEmotionsListRowDisplayObject(libzarn::IDisplayObject* pObject, int nLeft, int nX);

protected:
    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void BuildEmotionsList();

private:
    struct SObjects {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spListView;
    };

    int OnListClick(const CKtvVariant& payload);
    void SendEmote(int32_t nAssetId);

    CKtvPokerTableChatPopup* m_pPopup;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strPageObjectName;
    TKtvString<char> m_strTitle;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    CKtvObject* m_pDefinitions = nullptr;
    TKtvString<char> m_strPageDefPrefix;
    const CKtvVariant* m_pCreationParams = nullptr;
    int32_t m_nGroupId = -1;
    TKtvStageRecords<SObjects> m_sets;
    SObjects* m_pSet = nullptr;
    std::shared_ptr<CKtvPokerTableChatPopupItemsListDataProvider> m_spItemsProvider;
    std::vector<SEmote> m_vecEmotes;
    std::array<int32_t, 2> m_aCounts{0, 0};
    bool m_bRecentCheckPending = true;
    bool m_bRecentGroup = false;
    IKtvPokerTableChatService* m_pChatService = nullptr;
};

} // namespace ktvpokerlib
