/*
 * Declares the popup that CTeamCollectorPromoViewPage creates when its full view is first opened
 * and then keeps for later openings. The page sets the mission id, calls Show(true), and calls
 * Show(false) when it is hidden itself. It also hands on orientation changes and the messages it
 * has not consumed. Display objects are kept in one set per stage, while the mission record is
 * only held weakly.
 */
#pragma once
// The team collector's full view: a group per phase of the mission, an item per team with its icon and
// abbreviation in collected or open colours, phase titles, the description; closed by its button or outer quad.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/promotions/teamCollector/TeamCollectorViewTools.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
}

namespace ktvpokerlib {

class CKtvPokerMissionRecord;
class IKtvPokerDBMissionsTable;
class IKtvPokerTokenData;

class CTeamCollectorPromoFullViewPopup : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int ZRM_KTVPOKERLIB_TEAM_COLLECTOR_PROMO_FULL_VIEW_POPUP_SHOWN = 110284;
    static constexpr int ZRM_KTVPOKERLIB_TEAM_COLLECTOR_PROMO_FULL_VIEW_POPUP_HIDDEN = 110285;
    // CTeamCollectorPromoViewPage declares the same number under the same name, so the two have to
    // change together.
    static constexpr int ZRM_KTVPOKERLIB_MISSIONS_UPDATED = 108707;

    CTeamCollectorPromoFullViewPopup();
    ~CTeamCollectorPromoFullViewPopup() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    // On false the page drops this object and builds a new one at the next opening.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // True when the visibility changed.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // Taken at the next show or missions change.
    virtual void SetMissionId(uint32_t uMissionId) { m_uMissionId = uMissionId; }
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateViewData();

private:
    struct SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spClose;
        std::shared_ptr<libzarn::IDisplayObject> spOuterQuad;
        std::shared_ptr<libzarn::IDisplayObject> spDescription;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecGroups;
    };

    void FillGroup(libzarn::IDisplayObject* pGroup, int32_t nPhaseNo, CKtvPokerMissionRecord& record);
    void TakeRecord();

    bool m_bVisible = false;
    libzarn::IStage* m_pStage = nullptr;
    // Stays 0 until SetMissionId is called, which the page does before each Show(true).
    uint32_t m_uMissionId = 0;
    TKtvString<char> m_strPrefix;
    IKtvPokerDBMissionsTable* m_pMissionsTable = nullptr;
    IKtvPokerTokenData* m_pToken = nullptr;
    // Lock it and test the result at each use, as the record can go away between two calls.
    std::weak_ptr<CKtvPokerMissionRecord> m_wpRecord;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    std::map<libzarn::IStage*, std::unique_ptr<SDisplayObjectsSet>> m_mapSets;
    // Owns nothing: the sets belong to m_mapSets.
    SDisplayObjectsSet* m_pSet = nullptr;
    TKtvString<char> m_strIconPath;
    TKtvString<char> m_strTextPath;
    TKtvString<char> m_strDescriptionPrefix;
    TKtvString<char> m_strLastJurisdiction;
    teamcollector::SLook m_look;
};

} // namespace ktvpokerlib
