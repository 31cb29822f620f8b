#pragma once
// One leaderboard's page inside the leaderboards pages: its name, standings list, the player's own standing and
// end time, or an opt-in button while the player still has to opt in. While visible it keeps the leaderboards
// table polling the shown leaderboard's details, under its own subscriber id, and moves that subscription along
// when it is rebound to another leaderboard.

#include <memory>

#include "framework/app/IDevice.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CLeaderboardsPromoViewDetailsPageListDataProvider;
class IKtvPokerAppDB;
class IKtvPokerDBLeaderboardsTable;
class IPromotionsHelperService;

class CLeaderboardsPromoViewDetailsPage : public libzarn::IWindowMessageCallback {
public:
    using eDeviceOrientation = libzarn::IDevice::eDeviceOrientation;
    static const TKtvString<char> ms_strLeaderboardsSubscriberId;

    CLeaderboardsPromoViewDetailsPage();
    // A subscription still held is ended.
    ~CLeaderboardsPromoViewDetailsPage() override;
    CLeaderboardsPromoViewDetailsPage(const CLeaderboardsPromoViewDetailsPage&) = delete;
    CLeaderboardsPromoViewDetailsPage& operator=(const CLeaderboardsPromoViewDetailsPage&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) override;

    // False without definitions or configuration ("detailsPage" with "containerDefPrefix"), for an empty
    // container or one without id, or when called twice.
    virtual bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions,
                        CKtvVariant* pConfiguration);
    virtual bool GetVisible() const { return m_bVisible; }
    virtual void Show(bool bShow);
    virtual void OnBeforeOrientationChanged(eDeviceOrientation eOrientation);
    virtual void OnOrientationChanged(eDeviceOrientation eOrientation, libzarn::IStage* pStage);
    virtual void SetLeaderboardId(const TKtvString<char>& strId);
    // The page's root on the current stage, built first when needed; empty when it cannot be built.
    virtual std::shared_ptr<libzarn::IDisplayObject> GetPageContainerDisplayObject();
    virtual void AssignObjects(libzarn::IStage* pStage, eDeviceOrientation eOrientation);
    virtual bool CreateListDataProvider(CKtvObject* pDefinitions, CKtvVariant* pConfiguration);
    virtual void RefreshLeaderboardData();
    virtual void UpdateUserPositionContainerData();
    virtual void UpdateLeaderboardTitle();

    const TKtvString<char>& GetLeaderboardId() const { return m_strLeaderboardId; }
    bool IsOptInNeeded() const { return m_bOptInNeeded; }
    const std::shared_ptr<CLeaderboardsPromoViewDetailsPageListDataProvider>& GetDataProvider() const
    {
        return m_spListDataProvider;
    }

private:
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpRoot;
        std::weak_ptr<libzarn::IDisplayObject> wpTitle;
        std::weak_ptr<libzarn::IDisplayObject> wpOptInButton;
        std::weak_ptr<libzarn::IDisplayObject> wpUserPositionContainer;
        std::weak_ptr<libzarn::IDisplayObject> wpUserPosition;
        std::weak_ptr<libzarn::IDisplayObject> wpUserName;
        std::weak_ptr<libzarn::IDisplayObject> wpUserPoints;
        std::weak_ptr<libzarn::IDisplayObject> wpList;
        std::weak_ptr<libzarn::IDisplayObject> wpReadMoreLink;
        std::weak_ptr<libzarn::IDisplayObject> wpEndTimeContainer;
        std::weak_ptr<libzarn::IDisplayObject> wpEndTime;
        bool bBuilt = false;
    };

    void FindObjects(__SDisplayObjectsSet__& set, const std::shared_ptr<libzarn::IDisplayObject>& spRoot);
    // Works the opt-in flag out from the current record; kept as it was without one.
    void UpdateOptInFlag();
    // The opt-in button follows the flag; the list gets the provider when no opt-in is needed.
    void ApplyOptInState();
    void AttachList(bool bAttach);
    void Subscribe();
    void Unsubscribe();
    TKtvString<char> OptInCategory();
    eDeviceOrientation CurrentOrientation() const;

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strChildIdPrefix;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant* m_pConfiguration = nullptr;
    TKtvString<char> m_strContainerDefPrefix;
    TKtvString<char> m_strLeaderboardId;
    bool m_bOptInNeeded = false;
    TKtvStageRecords<__SDisplayObjectsSet__> m_records;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    std::shared_ptr<CLeaderboardsPromoViewDetailsPageListDataProvider> m_spListDataProvider;
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    IKtvPokerDBLeaderboardsTable* m_pLeaderboardsTable = nullptr;
    IPromotionsHelperService* m_pPromotionsService = nullptr;
    // The leaderboard whose details this page asked the table to poll; empty when none.
    TKtvString<char> m_strSubscribedId;
};

} // namespace ktvpokerlib
