#pragma once
// The sequence of a progressive-knockout table's eliminations: queues the items, shows each in the animation scene
// (or the text popup), keeps each winner's highest new bounty and hands the winners to the seats at the last item.

#include <map>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CMttJpPkoEliminationAnimationScene;
class CMttJpPkoEliminationPopup;
class IKtvPokerTable;

class CMttJpPkoEliminationScenario : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;
    using Orientation = libzarn::IDevice::eDeviceOrientation;
    // Items beyond this many waiting are dropped (a sequence never holds more).
    static constexpr size_t MAX_QUEUED_ITEMS = 256;

    struct __SDisplayObjectsSet__ {
        ObjectPtr spContainer;
    };

    explicit CMttJpPkoEliminationScenario(IKtvPokerTable* pTable);
    ~CMttJpPkoEliminationScenario() override;
    CMttJpPkoEliminationScenario(const CMttJpPkoEliminationScenario&) = delete;
    CMttJpPkoEliminationScenario& operator=(const CMttJpPkoEliminationScenario&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // False without container, definitions, its stage or its id.
    bool Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bShown; }
    // The scenario shows and hides itself: nothing (false).
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(Orientation eOrientation) override;
    void OnOrientationChanged(Orientation eOrientation, libzarn::IStage* pStage) override;

    // The eliminations of a reveal (a vector of items); queued behind a running sequence. False for none.
    virtual bool Start(const CKtvVariant& eliminations);
    virtual void Stop();
    virtual bool AssignObjects(libzarn::IStage* pStage);
    virtual void ShowNextJpPkoEliminationItem(int nReason);
    virtual void AddEliminationWinnersForLevelUp(const CKtvVariant& item);

    bool IsRunning() const { return m_bRunning; }
    size_t GetQueuedCount() const { return m_vecEliminations.size(); }
    const std::map<Str, CKtvVariant>& GetLevelUpWinners() const { return m_mapLevelUpWinners; }
    CMttJpPkoEliminationAnimationScene* GetAnimationScene() const { return m_pAnimationScene.get(); }
    CMttJpPkoEliminationPopup* GetEliminationPopup() const { return m_pEliminationPopup.get(); }
    // Whether the new winner record replaces the stored one: a higher level, or an equal level and a higher "avg".
    static bool IsBetterWinner(const CKtvVariant& stored, const CKtvVariant& candidate);

private:
    const ObjectPtr* Container() const;
    int OfferToChildren(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload);
    void ShowInScene(const CKtvVariant& item);
    void ShowInPopup(const CKtvVariant& item);
    void BroadcastLevelUpWinners();
    void Post(int nId, const CKtvVariant& payload);

    IKtvPokerTable* m_pTable = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bShown = false;
    Str m_strContainerId;
    CKtvObject* m_pDefinitions = nullptr;
    bool m_bRunning = false;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecEliminations;
    std::map<Str, CKtvVariant> m_mapLevelUpWinners;
    std::unique_ptr<CMttJpPkoEliminationAnimationScene> m_pAnimationScene;
    std::unique_ptr<CMttJpPkoEliminationPopup> m_pEliminationPopup;
    TKtvStageRecords<__SDisplayObjectsSet__> m_sets;
};

} // namespace ktvpokerlib
