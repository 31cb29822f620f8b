#pragma once
// The modal welcome screen: the configured pages available today (once per UTC day, not for an event the player
// switched off) in an accordion with previous, next and a do-not-show box; it records both facts in the user
// settings and offers other messages to its pages while shown. Message thread only; Show takes the stage lock.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/welcome/ITalvekWelcomeScreenPage.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/variant/CKtvVariant.h"

class CTalvekWelcomeScreenAccordionPagesAdapter;

namespace libzarn {
class CEventListener;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {
class CCheckBox2Frame;
class CGameLabSectionPagesAccordion;
class IDailySpecialsPromotionProviderItem;
class IKtvCommonDBUserSettingsTable;
class IKtvPokerAppDB;
class IPromotionsHelperService;
} // namespace ktvpokerlib

class CTalvekWelcomeScreen : public libzarn::IWindowMessageCallback, public ktvpokerlib::IKtvAppCommonUIView {
public:
    static constexpr int GM_KTVPOKER_WELCOME_SCREEN_SHOW = 210290;
    static constexpr int GM_KTVPOKER_WELCOME_SCREEN_CLOSED = 210291;
    static constexpr int GM_KTVPOKER_WELCOME_SCREEN_SHOWN = 210292;
    static constexpr int GM_KTVPOKER_WELCOME_SCREEN_HIDDEN = 210293;
    static constexpr const char* CONFIGURATION_ID = "defLobbyWelcomeScreenConfiguration";
    static constexpr const char* DAILY_SPECIALS_PAGE_ID = "dailySpecials";
    // The page id for which the check box never touches the do-not-show setting.
    static constexpr const char* DAILY_SPECIALS_PROVIDER_ID = "dailyspecials";
    // The do-not-show setting keeps at most this many event ids, the newest.
    static constexpr size_t MAX_DO_NOT_SHOW_EVENTS = 64;

    CTalvekWelcomeScreen();
    ~CTalvekWelcomeScreen() override;
    CTalvekWelcomeScreen(const CTalvekWelcomeScreen&) = delete;
    CTalvekWelcomeScreen& operator=(const CTalvekWelcomeScreen&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // False without a container on a stage with an id, or without the configuration and its "pages".
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // True when the state changed; showing needs at least one available page and the accordion.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // Kept only while hidden.
    virtual void SetShowParams(const CKtvVariant& params);
    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void UpdateControlsVisibility();
    // The page of the listed record at that index, created on first use, or null.
    virtual ITalvekWelcomeScreenPage* GetPageInstance(int nIndex);
    virtual void BuildAvailablePagesList();

    int GetAvailablePagesCount() const { return static_cast<int>(m_vecAvailablePages.size()); }
    const CKtvVariant& GetShowParams() const { return m_varShowParams; }
    std::vector<std::string> GetAvailablePageIds() const;

private:
    struct SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::IDisplayObject> spCloseButton;
        std::shared_ptr<libzarn::IDisplayObject> spPrevPageButton;
        std::shared_ptr<libzarn::IDisplayObject> spNextPageButton;
        std::shared_ptr<libzarn::IDisplayObject> spTouchCover;
        std::shared_ptr<ktvpokerlib::CGameLabSectionPagesAccordion> spAccordion;
        std::shared_ptr<ktvpokerlib::CCheckBox2Frame> spCheckBox;
        std::shared_ptr<libzarn::IDisplayObject> spCheckBoxLabel;
    };
    struct SAvailablePage {
        std::string strId;
        std::shared_ptr<CKtvVariant> spEntry;
        ITalvekWelcomeScreenPage* pPage = nullptr;
    };

    std::shared_ptr<libzarn::IDisplayObject> Find(libzarn::IStage* pStage, const char* pszSuffix) const;
    bool ReplaceLayout(libzarn::IStage* pStage, int nOrientation);
    void AddAccordionListeners(ktvpokerlib::CGameLabSectionPagesAccordion* pAccordion);
    void OnPageChangeStarted();
    void OnPageChangeFinished();
    int32_t ActiveEventId() const;
    static int64_t TodayStart();
    static bool VectorContains(const CKtvVariant& value, int64_t nEventId);
    bool IsShownToday(const CKtvVariant& entry) const;
    bool IsSwitchedOff(const CKtvVariant& entry) const;
    void StoreShowTime(const CKtvVariant& entry);
    bool IsTickedForEntry(const SAvailablePage& record) const;
    void OnCheckBoxClicked();
    void StoreDoNotShow(const TKtvString<char>& strKey, int32_t nEventId, bool bTicked);
    int OfferToPages(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload);
    void HidePages();

    std::string m_strContainerId;
    libzarn::IStage* m_pStage = nullptr;
    std::atomic<bool> m_bVisible{false}; // read by callers on other threads
    CKtvVariant m_varShowParams;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varConfiguration;
    TKtvString<char> m_strScreenLayoutPrefix;
    TKtvString<char> m_strPageBasePrefix;
    TKtvString<char> m_strPageBookmarkPrefix;
    std::shared_ptr<CTalvekWelcomeScreenAccordionPagesAdapter> m_spAdapter;
    std::map<std::string, std::unique_ptr<ITalvekWelcomeScreenPage>> m_mapPageInstances;
    std::vector<SAvailablePage> m_vecAvailablePages;
    std::map<libzarn::IStage*, SDisplayObjectsSet> m_mapObjectsSets;
    SDisplayObjectsSet* m_pCurrentSet = nullptr;
    std::shared_ptr<libzarn::CEventListener> m_spChangeStartedListener;
    std::shared_ptr<libzarn::CEventListener> m_spChangeFinishedListener;
    ktvpokerlib::IPromotionsHelperService* m_pPromotionsHelper = nullptr;
    ktvpokerlib::IDailySpecialsPromotionProviderItem* m_pProviderItem = nullptr;
    ktvpokerlib::IKtvCommonDBUserSettingsTable* m_pUserSettings = nullptr;
    std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> m_spDatabase;
    int m_nSavedPageIndex = -1;
};
