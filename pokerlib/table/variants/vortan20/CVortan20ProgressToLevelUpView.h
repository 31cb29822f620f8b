#pragma once
// The hero's experience panel of the levelled table: a level bar filled towards the next level with the gradient of
// the two levels' colours (or the mastered state at the last level) and the sensei section comparing the hero's stack
// with the table's top stack. Fed by the table's "vortan20" events; shown only once an "xp" event was stored.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CTween;
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerAvatar;
class IKtvPokerTable;

class CVortan20ProgressToLevelUpView : public IKtvAppCommonUIView, public libzarn::IWindowMessageCallback {
public:
    using Obj = std::shared_ptr<libzarn::IDisplayObject>;
    struct __SDisplayObjectsSet__ {
        Obj container, senseiData, senseiProgressObjects, senseiProgressFill, senseiMovingItem, youAreSensei;
        Obj levelProgressBars, levelProgressFill, levelProgressFillBar, masteredVortan;
        std::shared_ptr<CKtvPokerAvatar> avatarSensei, avatarCurrentLevel, avatarLevelProgress;
        int nMovingItemInitialX = 0;
    };

    explicit CVortan20ProgressToLevelUpView(IKtvPokerTable* pTable);
    ~CVortan20ProgressToLevelUpView() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // Needs a table, a container on a stage and its id; "configurationDefId" of the tag names the colours block.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Showing needs a stored "xp" payload and the level colours; hiding forgets the payloads and the sensei role.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // "xp", "topstack" and "senseiupdate" payloads; other kinds change nothing.
    virtual void UpdateProgressData(const CKtvVariant& payload, const TKtvString<char>& strSubKind);
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateUIElements(const CKtvVariant& xp, const CKtvVariant& topStack);

    // Read by tests.
    int32_t GetLevel() const { return m_nLevel; }
    int32_t GetCount() const { return m_nCount; }
    int32_t GetLevelUp() const { return m_nLevelUp; }
    bool IsSensei() const { return m_bIsSensei; }
    const std::vector<uint32_t>& GetLevelColors() const { return m_vecLevelColors; }
    std::shared_ptr<libzarn::CTween> GetTween() const { return m_pTween; }

private:
    void ReadConfiguration(const CKtvVariant& block);
    // The sensei section; whether the hero is the sensei.
    bool UpdateSensei(__SDisplayObjectsSet__& set, const CKtvVariant& topStack, bool bHasSensei);
    void ApplyLevelState(__SDisplayObjectsSet__& set, int32_t nLevel, int32_t nCount, int32_t nLevelUp, bool bHasSensei);
    void ApplyMasteredState(__SDisplayObjectsSet__& set, int32_t nLevel);
    void Store(int32_t nLevel, int32_t nCount, int32_t nLevelUp);
    // Runs the level fill to clip over the stored levelUp's share of the whole time; then calls onEnd under the lock.
    bool AnimateFill(__SDisplayObjectsSet__& set, float fClip, std::function<void()> onEnd);
    void DropTween();
    void ResetAvatars();

    IKtvPokerTable* m_pTable = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strViewId;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplayObjectsSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    std::vector<uint32_t> m_vecLevelColors;
    int64_t m_nTimeFullBarProgressFill = 1000;
    int32_t m_nIdAvatarFirstLevel = 5000;
    int32_t m_nIdAvatarSensei = 5009;
    CKtvVariant m_varXpData;
    CKtvVariant m_varTopStackData;
    int32_t m_nLevel = 0;
    int32_t m_nCount = 0;
    int32_t m_nLevelUp = 0;
    bool m_bIsSensei = false;
    // The sensei state of the update whose bar animation is running.
    bool m_bLastHasSensei = false;
    std::shared_ptr<libzarn::CTween> m_pTween;
};

} // namespace ktvpokerlib
