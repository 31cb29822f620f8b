#pragma once
// The list of the player's active leaderboards in the leaderboards pages: a click on a leaderboard the player
// takes part in asks the pages to open its standings (111247), a click on a row's opt-in button sends the opt-in,
// and the list is rebuilt when the leaderboards or the opt-in statuses change; its position survives a rotation.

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

class CLeaderboardsPromoViewContextPageListDataProvider;
class IPromotionsHelperService;

class CLeaderboardsPromoViewContextPage : public libzarn::IWindowMessageCallback {
public:
    using eDeviceOrientation = libzarn::IDevice::eDeviceOrientation;
    // The identifier of a row's opt-in button, as the layouts spell it.
    static constexpr const char* OPT_IN_BUTTON_ID = "leadeboardsPromoViewContextPageLBRecordButtonOptIn";

    CLeaderboardsPromoViewContextPage();
    ~CLeaderboardsPromoViewContextPage() override;
    CLeaderboardsPromoViewContextPage(const CLeaderboardsPromoViewContextPage&) = delete;
    CLeaderboardsPromoViewContextPage& operator=(const CLeaderboardsPromoViewContextPage&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) override;
    // False without configuration ("contextPage" with "containerDefPrefix") or definitions, for an empty parent or
    // one without id, when the list provider cannot be made, or when called twice.
    virtual bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spParent, CKtvObject* pDefinitions,
                        CKtvVariant* pConfiguration);
    virtual bool GetVisible() const { return m_bVisible; }
    virtual void Show(bool bShow);
    virtual void OnBeforeOrientationChanged(eDeviceOrientation eOrientation);
    virtual void OnOrientationChanged(eDeviceOrientation eOrientation, libzarn::IStage* pStage);
    virtual std::shared_ptr<libzarn::IDisplayObject> GetPageContainerDisplayObject();
    virtual void AssignObjects(libzarn::IStage* pStage, eDeviceOrientation eOrientation);
    virtual bool CreateListDataProvider(int nTableTypes, CKtvObject* pDefinitions, CKtvVariant* pConfiguration);

    const std::shared_ptr<CLeaderboardsPromoViewContextPageListDataProvider>& GetDataProvider() const
    {
        return m_spListDataProvider;
    }

private:
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpRoot;
        std::weak_ptr<libzarn::IDisplayObject> wpList;
        std::weak_ptr<libzarn::IDisplayObject> wpReadMoreLink;
        bool bBuilt = false;
    };

    int OnOptInClicked(libzarn::IDisplayObject* pTarget);
    void OnItemClicked(const CKtvVariant& payload);
    void SetListProvider(bool bAttach);

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strRootId;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant* m_pConfiguration = nullptr;
    TKtvString<char> m_strContextDefPrefix;
    TKtvStageRecords<__SDisplayObjectsSet__> m_records;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    std::shared_ptr<CLeaderboardsPromoViewContextPageListDataProvider> m_spListDataProvider;
    IPromotionsHelperService* m_pPromotionsService = nullptr;
    int m_nSavedSelectedPosition = -1;
};

} // namespace ktvpokerlib
