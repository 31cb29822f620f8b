#pragma once
// The phase list of the missions pages: one item per phase with its progress, next step, title, prize and
// indicators, the current phase in the active colours, the current phase's expiry; a click on a phase posts
// 111248 {"selection": phase index}. Items are made as phases appear and never removed; surplus ones are hidden.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/window/IWindowMessageCallback.h"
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

class CKtvPokerMissionRecord;
class IKtvPokerAppDB;
class IKtvPokerDBMissionsTable;
class IPromotionProviderItem;

inline constexpr int ZRM_KTVPOKERLIB_MISSION_ITEM_SELECTED = 111248;

class CGenericMissionsPromoViewContextPage : public libzarn::IWindowMessageCallback {
public:
    using eDeviceOrientation = libzarn::IDevice::eDeviceOrientation;
    static constexpr int ZRM_KTVPOKERLIB_MISSIONS_UPDATED = 108707;

    CGenericMissionsPromoViewContextPage();
    ~CGenericMissionsPromoViewContextPage() override;
    CGenericMissionsPromoViewContextPage(const CGenericMissionsPromoViewContextPage&) = delete;
    CGenericMissionsPromoViewContextPage& operator=(const CGenericMissionsPromoViewContextPage&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) override;
    // False without "contextPage" with "containerDefPrefix", definitions, a parent with an id or the missions
    // table, or when called twice.
    virtual bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spParent, CKtvObject* pDefinitions,
                        CKtvVariant* pCustomData);
    virtual bool GetVisible() const { return m_bVisible; }
    virtual void Show(bool bShow);
    virtual void OnBeforeOrientationChanged(eDeviceOrientation eOrientation);
    virtual void OnOrientationChanged(eDeviceOrientation eOrientation, libzarn::IStage* pStage);
    virtual void SetMissionId(uint32_t uMissionId);
    virtual void SetPromotionProviderItem(IPromotionProviderItem* pItem) { m_pItem = pItem; }
    // Builds the page first when it was never shown, so that it can slide in.
    virtual std::shared_ptr<libzarn::IDisplayObject> GetPageContainerDisplayObject();
    virtual void AssignObjects(libzarn::IStage* pStage, eDeviceOrientation eOrientation);
    virtual void CheckMissionPhaseItemsCount(eDeviceOrientation eOrientation);
    virtual void UpdatePhasesData();
    virtual void RefreshMissionData();
    virtual void SetupReadMoreLinkId();

private:
    enum EPattern { PROGRESS, PHASE_NO, PHASE_DESC, REWARD_DESC, REWARD_TITLE, SELECT, COMPLETE, PATTERNS_COUNT };
    // Pairs normal/active.
    enum EColor { TEXT_PROGRESS, PHASE_ACTION, PHASE_NO_TITLE, REWARD_TITLE_COLOR, REWARD_DESC_COLOR, COLORS_COUNT };
    struct __SItemChildrenPatterns__ {
        TKtvString<char> astrPatterns[PATTERNS_COUNT];
    };
    struct __SItemDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpRoot;
        std::weak_ptr<libzarn::IDisplayObject> awpChildren[PATTERNS_COUNT];
    };
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpRoot;
        std::weak_ptr<libzarn::IDisplayObject> wpItemsContainer;
        std::weak_ptr<libzarn::IDisplayObject> wpReadMoreLayout;
        std::weak_ptr<libzarn::IDisplayObject> wpExpiredValue;
        std::vector<__SItemDisplayObjectsSet__> vecItems;
    };

    void ReadVariables(const CKtvVariant& block);
    void FillItem(const __SItemDisplayObjectsSet__& item, int nPhaseNo, int nCurrent, uint64_t& ullExpiry,
                  uint64_t& ullFallback);
    uint32_t Color(EColor eColor, bool bActive) const { return m_auColors[eColor * 2 + (bActive ? 1 : 0)]; }
    void SetRootVisible(bool bVisible);

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strRootId;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant* m_pCustomData = nullptr;
    TKtvString<char> m_strContextDefPrefix;
    uint32_t m_uMissionId = 0;
    __SItemChildrenPatterns__ m_aPatterns[2];
    TKtvStageRecords<__SDisplayObjectsSet__> m_records;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    IPromotionProviderItem* m_pItem = nullptr;
    uint32_t m_auColors[COLORS_COUNT * 2];
    TKtvString<char> m_strStepNamePrefix;
    TKtvString<char> m_strPhaseNoTitle = "promotionsView.text.phaseWithNo";
    TKtvString<char> m_strPhaseCompletedText = "promotionsView.text.missionPhaseCompleted";
    TKtvString<char> m_strPhasePrizePrefix;
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    IKtvPokerDBMissionsTable* m_pMissionsTable = nullptr;
    std::shared_ptr<CKtvPokerMissionRecord> m_spRecord;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
};

} // namespace ktvpokerlib
