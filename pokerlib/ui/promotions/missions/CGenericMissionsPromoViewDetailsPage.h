/*
 * Declares the page for a single mission phase, with the phase's data and the display objects that
 * show it. The pages class calls Create once, then for each phase it wants calls
 * SetMissionIdAndPhaseNo, SetPromotionProviderItem and Show(true), and hands the object from
 * GetPageContainerDisplayObject to the page switch. A rotation arrives as a pair of calls,
 * OnBeforeOrientationChanged and then OnOrientationChanged with the stage to use from there on.
 * Display objects are held weakly, and stage, definitions, custom data and provider item are raw
 * pointers that their owners must keep valid.
 */
#pragma once
// One phase of a mission in the missions pages' page switch: one item per step with its action, progress count,
// completion and an expandable description (the first step not done opens expanded; a click toggles), plus the
// phase prize and expiry. Two instances serve every phase, rebound with SetMissionIdAndPhaseNo.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/db/tables/achievements/CKtvPokerMissionRecord.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerAppDB;
class IKtvPokerDBMissionsTable;
class IPromotionProviderItem;

class CGenericMissionsPromoViewDetailsPage : public libzarn::IWindowMessageCallback {
public:
    using eDeviceOrientation = libzarn::IDevice::eDeviceOrientation;

    CGenericMissionsPromoViewDetailsPage();
    ~CGenericMissionsPromoViewDetailsPage() override;
    CGenericMissionsPromoViewDetailsPage(const CGenericMissionsPromoViewDetailsPage&) = delete;
    CGenericMissionsPromoViewDetailsPage& operator=(const CGenericMissionsPromoViewDetailsPage&) = delete;

    // The pages class offers messages to its existing details pages even while they are hidden,
    // and stops at the first one that returns MESSAGE_CONSUMED.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) override;
    // False without "detailsPage" with "containerDefPrefix", definitions, a parent with an id or the missions
    // table, or when called twice.
    virtual bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spParent, CKtvObject* pDefinitions,
                        CKtvVariant* pCustomData);
    virtual bool GetVisible() const { return m_bVisible; }
    virtual void Show(bool bShow);
    virtual void OnBeforeOrientationChanged(eDeviceOrientation eOrientation);
    virtual void OnOrientationChanged(eDeviceOrientation eOrientation, libzarn::IStage* pStage);
    // Phase numbers start at 1 while page switch indices start at 0, so the page at index 2 is
    // bound with nPhaseNo 3.
    virtual void SetMissionIdAndPhaseNo(uint32_t uMissionId, int nPhaseNo);
    virtual void SetPromotionProviderItem(IPromotionProviderItem* pItem) { m_pItem = pItem; }
    virtual std::shared_ptr<libzarn::IDisplayObject> GetPageContainerDisplayObject();
    virtual void AssignObjects(libzarn::IStage* pStage, eDeviceOrientation eOrientation);
    virtual void CheckMissionStepsItems(eDeviceOrientation eOrientation);
    virtual void UpdateStepsData();
    virtual void RefreshMissionData();
    virtual void SetupReadMoreLinkId();

    int GetExpandedStep() const { return m_nExpandedStep; }
    int GetPhaseNo() const { return m_nPhaseNo; }

private:
    // Indexes both astrPatterns and awpChildren, so a name pattern and the child it belongs to
    // share a position. PATTERNS_COUNT sizes both arrays and has to stay last.
    enum EPattern { CONTAINER_PROGRESS, TEXT_PROGRESS, TEXT_ACTION, TEXT_DETAILED, INDICATOR_EXPAND, INDICATOR_DONE,
                    PATTERNS_COUNT };
    struct __SItemChildrenPatterns__ {
        TKtvString<char> astrPatterns[PATTERNS_COUNT];
    };
    // The children of one step's item, kept as weak pointers: lock each before use, since the item
    // can be gone.
    struct __SItemDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpRoot;
        std::weak_ptr<libzarn::IDisplayObject> awpChildren[PATTERNS_COUNT];
    };
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpRoot;
        std::weak_ptr<libzarn::IDisplayObject> wpItemsContainer;
        std::weak_ptr<libzarn::IDisplayObject> wpReadMoreLayout;
        std::weak_ptr<libzarn::IDisplayObject> wpExpiredValue;
        std::weak_ptr<libzarn::IDisplayObject> wpRewardValue;
        std::vector<__SItemDisplayObjectsSet__> vecItems;
    };

    void ReadVariables(const CKtvVariant& block);
    // A phase id of 0 or less means that m_phase holds no phase.
    bool PhaseLoaded() const { return m_phase.m_nPhaseId > 0; }
    bool LoadPhase();
    int FirstOpenStep() const;
    // Fills one step's item; true when it showed a progress count.
    bool FillStep(const __SItemDisplayObjectsSet__& item, int nStep);
    TKtvString<char> ProgressText(int32_t nStepId, int nStep) const;
    void SetRootVisible(bool bVisible);

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strRootId;
    CKtvObject* m_pDefinitions = nullptr;
    // Borrowed: the pages class passes the address of its own copy of the custom data, which
    // therefore has to outlive this page.
    CKtvVariant* m_pCustomData = nullptr;
    TKtvString<char> m_strDetailsDefPrefix;
    __SItemChildrenPatterns__ m_aPatterns[2];
    uint32_t m_uMissionId = 0;
    int m_nPhaseNo = 1;
    // One set of display objects per stage, so returning to an earlier stage can find the set made
    // for it.
    TKtvStageRecords<__SDisplayObjectsSet__> m_records;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    // Stays at -1 until a step is expanded.
    int m_nExpandedStep = -1;
    uint32_t m_uColorProgressCompleted = 0xFF999999;
    uint32_t m_uColorProgressActive = 0xFFFFFFFF;
    uint32_t m_uColorDescriptionCompleted = 0xFF999999;
    uint32_t m_uColorDescriptionActive = 0xFFFFFFFF;
    float m_fRotationCollapsed = 0.0f;
    float m_fRotationExpanded = 180.0f;
    TKtvString<char> m_strStepNamePrefix;
    TKtvString<char> m_strStepDescPrefix;
    TKtvString<char> m_strPhasePrizePrefix;
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    // A raw pointer that does not keep the table alive, unlike the shared pointer to the database
    // above.
    IKtvPokerDBMissionsTable* m_pMissionsTable = nullptr;
    std::shared_ptr<CKtvPokerMissionRecord> m_spRecord;
    SKtvPokerMissionPhaseRecord m_phase;
    IPromotionProviderItem* m_pItem = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
};

} // namespace ktvpokerlib
