#pragma once
// A games-selector sub-page with a list (or wheel) of games, a play button, an optional info bubble and banners
// carousel: play, or a double click on one row, posts the configured message with the selected game's id.
// Subclasses supply the display-objects record, the games list provider and what is shown besides the list.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "client/lobby/gamesSelector/ILobbyGameSelectorSubPage.h"
#include "framework/base/SColor.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;
class CLobbyGamesSelectorGamesListDataProvider;

namespace libzarn {
class CEventListener;
class CLangLocalizer;
class CListView;
class CWheelView;
class IEvent;
class IMonotonicClock;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {
class CKtvInfoBubbleCtrl;
class CKtvPokerLobbyPromoBannersCarousel;
class IKtvCommonDBUserSettingsTable;
class IKtvPokerJurisdictionService;
class IKtvPokerTablesManager;
} // namespace ktvpokerlib

class CLobbyGameSelectorGenericPlaySubPage : public ILobbyGameSelectorSubPage {
public:
    static constexpr int ZRM_LCLICK_END = 514;
    static constexpr int ZRM_ITEM_SELECTED = 4097;
    static constexpr int ZRM_ITEM_SELECTED_CLICKED = 4098;
    static constexpr int ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_PENDING = 109101;
    static constexpr int ZRM_KTVPOKERLIB_TABLE_MODULE_READY = 109208;
    static constexpr int ZRM_KTVPOKERLIB_TABLE_MODULE_DESTROYED = 109209;
    static constexpr int MESSAGE_CONSUMED = 0;
    static constexpr int MESSAGE_PASSED_ON = -1;
    // Two clicks on one row at most this far apart (microseconds, one clock) are a double click.
    static constexpr int64_t DOUBLE_CLICK_MAX_INTERVAL_US = 249999;
    static constexpr const char* CAROUSEL_CONTAINER_ID = "lobbyPromoBannersCarouselContainer";

    struct __SDisplayObjectsSet__ {
        virtual ~__SDisplayObjectsSet__() = default;
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spButtonPlay;
        std::shared_ptr<libzarn::CListView> spListView;
        std::shared_ptr<libzarn::CWheelView> spWheelView;
        std::shared_ptr<libzarn::IDisplayObject> spButtonInfo;
        std::shared_ptr<libzarn::IDisplayObject> spInfoBubbleView;
    };

    // Looks up the localizer, the tables manager, the jurisdiction service and the user settings table.
    CLobbyGameSelectorGenericPlaySubPage();
    ~CLobbyGameSelectorGenericPlaySubPage() override;
    CLobbyGameSelectorGenericPlaySubPage(const CLobbyGameSelectorGenericPlaySubPage&) = delete;
    CLobbyGameSelectorGenericPlaySubPage& operator=(const CLobbyGameSelectorGenericPlaySubPage&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    libzarn::IDisplayObject* GetPageContainerDispObject() override;
    const TKtvString<char>& GetPageTitle() override;
    const TKtvString<char>& GetPageThumbnail() override;
    void SetCreationParams(const CKtvVariant& params) override;
    // While shown, one-shot "externalParams" with a "gameId" select that game at once.
    void SetShowParams(const CKtvVariant& params) override;
    bool IsBannersCarouselAvailable() override;
    void ShowBannersCarousel(bool bShow) override;
    // False without container or definitions, when created before, without the container's id or
    // "pagerStripDataProviderSuffix", or without a games list provider.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual void AssignAdditionalObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet);
    virtual std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet() = 0;
    virtual std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider>
    CreateGamesListDataProvider(CKtvObject* pDefinitions, const TKtvString<char>& strSuffix) = 0;
    // Posts the play message for the selected game, only while play is allowed.
    virtual void HandlePlayButtonPress();
    virtual void UpdatePlayButtonEnablityBehavior();
    virtual void OnPageShowCallback();
    virtual void OnPageHideCallback();
    virtual void UpdatePageVisibleData() = 0;
    virtual void UpdatedThemedUILayoutObjects(libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual void CreateBannersCarouselObjectSafe();
    virtual int GetSelectedGameIndexFromShowParams();
    virtual int GetLastSelectedGameIndexFromSettings();
    virtual void StoreLastSelectedGameIndexInSettings(int nPosition);
    virtual bool GetPlayButtonEnableStatusByAdditionalConditions();
    virtual void OnInfoBubbleRequestUserDefinedTextEvent(libzarn::IEvent* pEvent);

    // Whether play may open a table now: the tables limits, the jurisdiction and the subclass's condition.
    bool IsPlayAllowed();
    // For tests: the clock of clicks without a timestamp.
    void SetClickClock(const std::shared_ptr<libzarn::IMonotonicClock>& spClock);

    std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider> GetGamesListDataProvider() const { return m_spProvider; }
    __SDisplayObjectsSet__* GetCurrentDisplaySet() const { return m_pCurrentSet; }
    ktvpokerlib::CKtvInfoBubbleCtrl* GetInfoBubble() const { return m_pInfoBubble; }
    ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel* GetBannersCarousel() const { return m_pCarousel; }
    int GetPlayMessageId() const { return m_nPlayMessageId; }
    bool IsRestorePending() const { return m_bRestorePending; }

protected:
    const CKtvVariant& ShowData() const { return m_varShowData; }
    const CKtvVariant& CreationData() const { return m_varCreationData; }
    CKtvObject* Definitions() const { return m_pDefinitions; }
    libzarn::IStage* Stage() const { return m_pStage; }
    const TKtvString<char>& ObjectIdPrefix() const { return m_strIdPrefix; }
    // The wheel when the record has one, else the list view; null without either.
    libzarn::CListView* GamesList() const;

private:
    struct SClick {
        bool bHasTimestamp = false;
        int64_t llTimestampUs = 0;
        int64_t llMonotonicUs = 0;
    };

    void BuildRecord(libzarn::IStage* pStage, const CKtvVariant& definition);
    void FindObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    void CreateInfoBubbleSafe(__SDisplayObjectsSet__& set);
    void ReadShowSettings();
    void AttachProviderAndSelect();
    void DetachProvider();
    bool HandleBroadcast(int nMessageId);
    bool HandleFromSender(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    void HandleClick(const CKtvVariant& payload);
    void RefreshOnNotification();
    void SelectOnList(int nPosition);
    int PositionOfGameId(const CKtvVariant& params);

    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strIdPrefix;
    TKtvString<char> m_strDefPrefix;
    CKtvObject* m_pDefinitions = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    CKtvVariant m_varCreationData;
    CKtvVariant m_varShowData;
    std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider> m_spProvider;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel* m_pCarousel = nullptr;
    ktvpokerlib::CKtvInfoBubbleCtrl* m_pInfoBubble = nullptr;
    std::shared_ptr<libzarn::CEventListener> m_spInfoBubbleListener;
    TKtvString<char> m_strSettingsKey;
    std::vector<int> m_vecListenIds;
    int m_nPlayMessageId = 0;
    CKtvVariant m_varPlayParam;
    int m_nLastClickedPosition = -1;
    SClick m_lastClick;
    std::shared_ptr<libzarn::IMonotonicClock> m_spClickClock;
    bool m_bRestorePending = false;
    int m_nSavedPosition = -1;
    bool m_bSavedSelectorColor = false;
    libzarn::SColor m_clrSavedSelector;
    TKtvString<char> m_strTitle;
    TKtvString<char> m_strThumbnail;
    bool m_bVisible = false;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    ktvpokerlib::IKtvPokerTablesManager* m_pTablesManager = nullptr;
    ktvpokerlib::IKtvPokerJurisdictionService* m_pJurisdiction = nullptr;
    ktvpokerlib::IKtvCommonDBUserSettingsTable* m_pUserSettings = nullptr;
};
