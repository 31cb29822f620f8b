/*
 * Declares a tab that its page drives through the ILobbyHistoryViewPageTabView overrides: the
 * setters store parameters, Create takes the container and the definitions, and Show and the
 * orientation calls follow. The display objects are reached through raw pointers grouped in one
 * set per stage. The chosen table type and period live in the tab itself, so they do not depend on
 * which stage's set is in use. The stage is held both raw and weakly, and the two must name the
 * same stage.
 */
#pragma once
// The history page's download-requests tab: a table type and a period chosen for a hand-history export, the
// request sent through the export service, and the list of the service's requests with their files.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "client/lobby/history/ILobbyHistoryViewPageTabView.h"
#include "pokerlib/ui/controls/CKtvWeakStage.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CLobbyHistoryPageDownloadRequestsListDataProvider;
class CLobbyHistoryViewPageBase;

namespace libzarn {
class CLangLocalizer;
class CListView;
class CTextField;
} // namespace libzarn

namespace ktvpokerlib {
class CCheckBox2Frame;
class IKtvCommonDBUserSettingsTable;
class IKtvPokerHandHistoryExportService;
} // namespace ktvpokerlib

class CLobbyHistoryViewPageDownloadRequestsTabView : public ILobbyHistoryViewPageTabView {
public:
    // The set owns none of these objects: its destructor frees nothing they point to, so the
    // display tree has to outlive their use. Each pointer starts null. The virtual destructor lets
    // a derived set be deleted through the map below.
    struct __SDisplayObjectsSet__ {
        virtual ~__SDisplayObjectsSet__() = default;
        libzarn::IDisplayObject* m_pRoot = nullptr;
        libzarn::IDisplayObject* m_pPeriodStartButton = nullptr;
        libzarn::CTextField* m_pPeriodStartText = nullptr;
        libzarn::IDisplayObject* m_pPeriodEndButton = nullptr;
        libzarn::CTextField* m_pPeriodEndText = nullptr;
        libzarn::IDisplayObject* m_pTableTypeButton = nullptr;
        libzarn::CTextField* m_pTableTypeText = nullptr;
        ktvpokerlib::CCheckBox2Frame* m_pRequestButton = nullptr;
        libzarn::CTextField* m_pInfoText = nullptr;
        libzarn::CListView* m_pRequestsList = nullptr;
        libzarn::IDisplayObject* m_pRequestsListScrollBar = nullptr;
    };

    // 24 * 60 * 60. The 64-bit type matters for products: 25000 days give 2160000000 seconds,
    // which no longer fits a signed 32-bit int.
    static constexpr int64_t DAY_SECONDS = 86400;

    explicit CLobbyHistoryViewPageDownloadRequestsTabView(CLobbyHistoryViewPageBase* pPage);
    ~CLobbyHistoryViewPageDownloadRequestsTabView() override;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nMessageId, const CKtvVariant& payload) override;
    void SetCreationParams(const CKtvVariant& params) override { m_varCreationParams = params; }
    void SetShowParams(const CKtvVariant& params) override { m_varShowParams = params; }
    // False without container or definitions, when created already, for an empty container id, without the two
    // prefixes or "defLobbyHistoryPageDownloadRequestsTabViewConfig", or when the list cannot initialise.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    // Reports the tab's own flag; the root object is not asked.
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/) override {}
    // Only the stage references change here. The current object set and the filter labels stay as
    // they were until something else updates them.
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation /*eOrientation*/, libzarn::IStage* pStage) override
    {
        m_pStage = pStage;
        m_weakStage.Set(pStage);
    }

    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual void UpdateFilterLabels();
    // "cg", "mtt", "sng", "jpsng"; "[INVALID]" for any other table type.
    virtual TKtvString<char> ConvertToTableTypeString(int iTableType);

    libzarn::IStage* GetStage() const { return m_pStage; }
    libzarn::CLangLocalizer* GetLangLocalizer() const;
    int64_t GetTimeZoneOffsetSec() const { return m_iTimeZoneOffsetSec; }
    __SDisplayObjectsSet__* GetCurrentSet() const { return m_pDisplayObjectsSet; }
    // Returns a reference to the tab's own pointer; a caller that needs the provider beyond the
    // tab's life has to copy it.
    const std::shared_ptr<CLobbyHistoryPageDownloadRequestsListDataProvider>& GetProvider() const
    {
        return m_spListDataProvider;
    }
    int GetSelectedTableType() const { return m_iSelectedTableType; }
    uint64_t GetFilterDateStart() const { return m_uFilterDateStart; }
    uint64_t GetFilterDateEnd() const { return m_uFilterDateEnd; }

private:
    int OnClick(libzarn::IDisplayObject* pTarget);
    // The call carries just a date, so which end of the period it belongs to has to come from the
    // tab's state.
    void OnDateSelected(uint64_t uDate);
    void OnInfoLine(const CKtvVariant& payload);
    void ReloadRequests();
    void SetRequestButtonSelected(bool bSelected);
    uint64_t TodayStart() const;
    TKtvString<char> FormatDay(uint64_t uDay) const;

    CLobbyHistoryViewPageBase* m_pPage = nullptr;
    std::shared_ptr<CLobbyHistoryPageDownloadRequestsListDataProvider> m_spListDataProvider;
    ktvpokerlib::IKtvPokerHandHistoryExportService* m_pExportService = nullptr;
    CKtvObject* m_pDefinitions = nullptr;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strTabRootId;
    TKtvString<char> m_strContainerDefPrefix;
    CKtvVariant m_varCreationParams;
    CKtvVariant m_varShowParams;
    libzarn::IStage* m_pStage = nullptr;
    // The same stage held weakly, for the destructor: the tab may go after its stage.
    ktvpokerlib::CKtvWeakStage m_weakStage;
    bool m_bVisible = false;
    const CKtvVariant* m_pTableTypesList = nullptr;
    CKtvVariant m_varTableTypesList;
    int m_iSelectedTableType = -1;
    uint64_t m_uFilterDateStart = 0;
    uint64_t m_uFilterDateEnd = 0;
    bool m_bPickingFilterDateEnd = false;
    // Signed, while the dates are unsigned. Adding a negative offset still works by wrap-around
    // (86400 plus -3600 gives 82800), but a difference below zero turns into a huge number, so
    // compare before subtracting.
    int64_t m_iTimeZoneOffsetSec = 0;
    uint64_t m_uFirstDayOfService = 0;
    int64_t m_iMaxTimespanSec = 0;
    // Keyed by the stage's address alone. The sets sit behind unique_ptr, so a raw pointer to one
    // stays valid when the map grows.
    std::unordered_map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplayObjectsSets;
    __SDisplayObjectsSet__* m_pDisplayObjectsSet = nullptr;
};
