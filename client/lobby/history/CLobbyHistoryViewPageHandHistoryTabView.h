#pragma once
// The history page's hand-history tab: one day's hands in a sortable list under day, game and table-type filters,
// a hand-id search, a waiting screen that also carries errors, and the details of one hand (copy, replay, step).

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "client/lobby/history/CLobbyHistoryPageHandsListDataProvider.h"
#include "client/lobby/history/ILobbyHistoryHandsListOwner.h"
#include "client/lobby/history/ILobbyHistoryViewPageTabView.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/ui/controls/CKtvWeakStage.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CHistoryViewFilterGamesPopup;
class CKtvHttpListener2;
class CLobbyHistoryViewPageBase;

namespace libzarn {
class CEditBox;
class CEventListener;
class CImage;
class CListView;
class CScrollLayout;
class CTextField;
class IAnimation;
class IEvent;
} // namespace libzarn

namespace ktvpokerlib {
class IKtvPokerHandHistoryExportService;
}

class CLobbyHistoryViewPageHandHistoryTabView : public ILobbyHistoryViewPageTabView, public ILobbyHistoryHandsListOwner {
public:
    using SHandHistoryRecord = CLobbyHistoryPageHandsListDataProvider::SHandHistoryRecord;

    struct __SDisplayObjectsSet__ {
        virtual ~__SDisplayObjectsSet__() = default;
        libzarn::IDisplayObject* m_pRoot = nullptr;
        libzarn::IDisplayObject* m_pFilterDayButton = nullptr;
        libzarn::CTextField* m_pFilterDayText = nullptr;
        libzarn::IDisplayObject* m_pFilterGameButton = nullptr;
        libzarn::CTextField* m_pFilterGameText = nullptr;
        libzarn::IDisplayObject* m_pSearchLayout = nullptr;
        libzarn::IDisplayObject* m_pSearchBackground = nullptr;
        libzarn::CEditBox* m_pHandIdInput = nullptr;
        libzarn::IDisplayObject* m_pSearchButton = nullptr;
        libzarn::IDisplayObject* m_pTableTypeButton = nullptr;
        libzarn::CTextField* m_pTableTypeText = nullptr;
        std::vector<libzarn::IDisplayObject*> m_vecSortableHeaders;
        std::vector<libzarn::CImage*> m_vecSortIndicators;
        libzarn::CListView* m_pHandsList = nullptr;
        libzarn::IDisplayObject* m_pHandsListScrollBar = nullptr;
        bool m_bSeparatedDetails = false;
        libzarn::IDisplayObject* m_pDetailsView = nullptr;
        libzarn::IDisplayObject* m_pDetailsHeader = nullptr;
        libzarn::IDisplayObject* m_pDetailsCloseButton = nullptr;
        libzarn::IDisplayObject* m_pDetailsReplayButton = nullptr;
        libzarn::IDisplayObject* m_pDetailsCopyButton = nullptr;
        libzarn::CScrollLayout* m_pDetailsScrollArea = nullptr;
        libzarn::CTextField* m_pDetailsText = nullptr;
        libzarn::IDisplayObject* m_pPrevHandButton = nullptr;
        libzarn::IDisplayObject* m_pNextHandButton = nullptr;
        libzarn::IDisplayObject* m_pWaitingContainer = nullptr;
        libzarn::IAnimation* m_pWaitingAnimation = nullptr;
        libzarn::CTextField* m_pWaitingText = nullptr;
    };

    // What a gethanddetails answer asks of the tab once its fields were taken into the stored hand.
    enum class eDetailsAnswer { Nothing, Show, HandNotFound, Error };

    static constexpr const char* GETHANDDETAILS_PATH = "/poker/handhistory/gethanddetails";
    static constexpr size_t MAX_SEARCH_DIGITS = 20;

    explicit CLobbyHistoryViewPageHandHistoryTabView(CLobbyHistoryViewPageBase* pPage);
    // Aborts the details request, releases the listeners, deletes the games popup and the object sets.
    ~CLobbyHistoryViewPageHandHistoryTabView() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    void SetCreationParams(const CKtvVariant& params) override { m_varCreationParams = params; }
    void SetShowParams(const CKtvVariant& params) override { m_varShowParams = params; }
    // False without container or definitions, when created already, without "handHistoryContainerDefPrefix" or
    // "handsListDataProviderPrefix", or when the hands list cannot initialise.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual void UpdateFilterLabels();
    // Never with the stage lock held: the list lends a listener, which may wait for an answer that needs the lock.
    virtual void RequestHandsList();
    // A list position (0 or more) opens that row's hand; a negative one searches the typed hand id.
    virtual void RetrieveHandDetails(int nPosition);
    virtual void ShowHandDetailsView();
    virtual void HideHandDetailsView();
    virtual void SetupHandDetailsViewHeader();
    virtual void ShowWaitingScreen(const TKtvString<char>& strText, bool bAnimate);
    virtual void HideWaitingScreen();
    virtual void SubscribeToStageLayoutRecalculatedEvent(libzarn::IStage* pStage);
    virtual void OnStageLayoutRecalculatedEventHandler(libzarn::IEvent* pEvent);
    virtual void OnHttpOperationCompleted(CKtvHttpListener2* pListener, int nHttpCode);
    virtual void OnHttpOperationError(CKtvHttpListener2* pListener, int nTransferCode, int nHttpCode);
    // False without headers or for an index past them (then the first header, not reversed).
    virtual bool SetupSortByColumn(uint64_t uColumn);
    virtual uint64_t GetSortByColumnIndexByInternalValue(int32_t nValue);

    // The hands list's owner: the tab's stage, its table type, and its notices from the answer's thread.
    libzarn::IStage* GetHandsListStage() override { return m_pStage; }
    int GetHandsListTableType() override { return m_nTableType; }
    void OnHandsListDataUpdatedAdapterNotify(bool bError) override;

    // The searched text trimmed of white space when it is 1 to 20 decimal digits, else empty.
    static TKtvString<char> GetSearchableHandId(const TKtvString<char>& strTyped);
    // The gethanddetails body of a list row (uHandId and uTime), or of a searched id (strSearched not empty).
    static CKtvVariant BuildDetailsRequestBody(uint64_t uHandId, uint64_t uTime, const TKtvString<char>& strSearched);
    // Takes the fields an "ok" answer holds into the record and its "hh" into the text.
    static eDetailsAnswer ApplyDetailsAnswer(const std::vector<unsigned char>& vecBody, SHandHistoryRecord& record,
                                             TKtvString<char>& strDetailsText);

    // Read-outs for the page and for checks.
    __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }
    const std::shared_ptr<CLobbyHistoryPageHandsListDataProvider>& GetProvider() const { return m_spProvider; }
    uint64_t GetSelectedDate() const { return m_uSelectedDate; }
    int32_t GetTableType() const { return m_nTableType; }
    int32_t GetGameFilter() const { return m_nGameFilter; }
    int32_t GetSortValue() const { return m_nSortValue; }
    uint64_t GetSortColumnIndex() const { return m_uSortColumnIndex; }
    bool IsSortReversed() const { return m_bSortReversed; }
    int32_t GetSelectedPosition() const { return m_nSelectedPosition; }
    const SHandHistoryRecord& GetStoredHand() const { return m_storedHand; }
    const TKtvString<char>& GetDetailsText() const { return m_strDetailsText; }
    bool IsDetailsRequestInProgress() const { return m_bDetailsInProgress; }
    CHistoryViewFilterGamesPopup* GetGamesPopup() const { return m_upGamesPopup.get(); }

private:
    __SDisplayObjectsSet__* BuildObjectsSet(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    void FindObjects(__SDisplayObjectsSet__& set, libzarn::IStage* pStage);
    void SetFiltersTouchable(bool bTouchable);
    void SetListVisible(bool bVisible);
    void ResetGameFilter();
    // The common part of a filter change; true when the list is to ask for its hands (with the stage unlocked).
    bool CommonRefresh();
    bool ShowObjects();
    void HideObjects();
    void OnSortHeaderClick(uint64_t uColumn);
    void SetIndicator(uint64_t uColumn, bool bVisible);
    int OnClick(libzarn::IDisplayObject* pSender);
    int OnDetailsClick(libzarn::IDisplayObject* pSender);
    int PassToGamesPopup(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    void OnDaySelected(uint64_t uDate);
    void OnGameFilterSelected();
    void OnTableTypeSelected(int32_t nTableType);
    void OnDisconnected();
    void OpenGamesPopup();
    void ShowStoredDetailsText();
    void SendDetailsRequest(const CKtvVariant& body, const char* pszWaitingKey);
    void AbortDetailsRequest();
    void ApplyDetailsAnswerOnStage(const std::shared_ptr<CKtvHttpListener2>& spListener, int nHttpCode);
    void OnDetailsFailure(const std::shared_ptr<CKtvHttpListener2>& spListener, int nTransferCode);
    bool IsCurrentDetailsListener(const std::shared_ptr<CKtvHttpListener2>& spListener);
    void CopyDetailsText();
    void BroadcastReplay();
    bool IsStoredHandInHistoryTable() const;
    TKtvString<char> Localized(const char* pszKey) const;
    TKtvString<char> ErrorText() const;
    TKtvString<char> NotFoundText() const;
    static libzarn::IDevice::eDeviceOrientation DeviceOrientation();

    CLobbyHistoryViewPageBase* m_pPage = nullptr;
    ktvpokerlib::IKtvPokerHandHistoryExportService* m_pExportService = nullptr;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varCreationParams;
    CKtvVariant m_varShowParams;
    libzarn::IStage* m_pStage = nullptr;
    // The same stage held weakly, for the destructor: the tab may go after its stage.
    ktvpokerlib::CKtvWeakStage m_weakStage;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerPrefix;
    TKtvString<char> m_strObjectNamePrefix;
    const CKtvVariant* m_pTableTypesList = nullptr;
    CKtvVariant m_varTableTypesList;
    std::unordered_map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapObjectSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    std::shared_ptr<CLobbyHistoryPageHandsListDataProvider> m_spProvider;
    std::shared_ptr<libzarn::CEventListener> m_spLayoutListener;
    TKtvString<char> m_strServiceBase;
    int32_t m_nTableType = -1;
    uint64_t m_uSelectedDate = 0;
    int32_t m_nGameFilter = 0;
    bool m_bSortReversed = false;
    uint64_t m_uSortColumnIndex = 0;
    int32_t m_nSortValue = 0;
    std::unique_ptr<CHistoryViewFilterGamesPopup> m_upGamesPopup;
    bool m_bSavedListVisible = false;
    bool m_bSavedDetailsVisible = false;
    bool m_bSavedWaitingVisible = false;
    TKtvString<char> m_strSavedWaitingText;
    bool m_bSavedAnimationPlaying = false;
    TKtvString<char> m_strSavedSearchText;
    bool m_bSavedSearchFocus = false;
    // The hand details.
    std::shared_ptr<CKtvHttpListener2> m_spDetailsListener;
    bool m_bDetailsInProgress = false;
    SHandHistoryRecord m_storedHand;
    int32_t m_nSelectedPosition = -1;
    TKtvString<char> m_strDetailsText;
    bool m_bReplayerSerializedData = false;
    // The hand id of the search under way, for the not-found message.
    TKtvString<char> m_strSearchedHandId;
    // Guards the details listener against the answer's thread; always taken after the stage lock.
    std::mutex m_mutexDetails;
    // Bumped by every details request and abort: an answer of an earlier one changes nothing.
    uint64_t m_uDetailsGeneration = 0;
    ktvpokerlib::CKtvLifeToken m_life;
};
