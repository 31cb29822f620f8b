/*
 * Declares a control that is a window message callback and a common UI view at once. What the
 * badge shows (level, progress, multiplier, visibility flags) lives in plain fields of the
 * control, apart from the display objects, which are grouped in sets held by m_sets, with
 * m_pDisplayObjectsSet pointing to a single set. The getters read the fields, so they answer even
 * while no set is bound. The setters and the protected update steps are virtual, so a derived
 * widget can replace single steps.
 */
#pragma once
// The loyalty badge: level text (and a per-level background in the newer scheme), a circular progress towards the
// next level and an optional multiplier; fed by its owner or by the loyalty table, a click posts 110274.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
// A forward declaration is enough, as the type appears here only inside shared_ptr, which captures
// its deleter where it is constructed rather than where it is declared.
class CImage;
} // namespace libzarn

namespace ktvpokerlib {

class CCircleProgressBar;
class IKtvPokerAppDB;
class IKtvPokerDBLoyaltyFrTable;

class CKtvPokerLoyaltyWidgetCtrl : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    static constexpr int ZRM_KTVPOKERLIB_LOYALTY_UPDATED = 108726;
    static constexpr int ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_SHOW = 110274;
    static constexpr const char* LEVEL_LANG_ID = "common.text.levelAbrrevWithNumber";

    // The loyalty table of the application database (none without one).
    CKtvPokerLoyaltyWidgetCtrl();
    ~CKtvPokerLoyaltyWidgetCtrl() override;
    // A member-wise copy would duplicate the raw pointers to the stage, the object set and the
    // table, so copying is ruled out. Declaring these two also suppresses the implicit move
    // operations, so a widget keeps one address for life and pointers to it through a base class
    // stay valid until it is destroyed.
    CKtvPokerLoyaltyWidgetCtrl(const CKtvPokerLoyaltyWidgetCtrl&) = delete;
    CKtvPokerLoyaltyWidgetCtrl& operator=(const CKtvPokerLoyaltyWidgetCtrl&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    // Answers from the stored flag without asking the container; the flag starts as false.
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    virtual libzarn::IDisplayObject* GetContainerDisplayObject();
    virtual void SetTouchable(bool bTouchable);
    virtual void SetEnabled(bool bEnabled);
    virtual void EnableDepthBufferRendering(bool bEnabled);
    virtual void SetPosZ(int nPosZ);
    virtual void SetLevelValue(int nLevel);
    virtual void SetProgressValue(float fProgress);
    virtual void SetProgressVisibility(bool bShow);
    virtual void SetMultiplerValue(float fMultiplier);
    virtual void SetMultiplierVisibility(bool bShow);
    virtual void SetHideZeroMultiplierVisibility(bool bHide);
    virtual void SetAutomaticLevelUpdate(bool bAutomatic);
    virtual void SetAutomaticProgressUpdate(bool bAutomatic);
    virtual void SetClickMessageParameter(const CKtvVariant& parameter);

    int GetLevel() const { return m_nLevel; }
    float GetProgress() const { return m_fProgress; }
    // Whole tenths compare exactly, which a float such as 1.1 does not guarantee; 15 here stands
    // for a multiplier of 1.5.
    int GetMultiplierTenths() const { return m_nMultiplierTenths; }
    bool IsLoyalty2026() const { return m_bLoyalty2026; }
    // "%.1f" of the tenths, or "%d" of whole values.
    static TKtvString<char> MultiplierText(int nTenths);

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateLoyaltyLevel();
    virtual void UpdateLoyaltyProgress();
    virtual void UpdateProgressVisibility();
    virtual void UpdateMultiplier();
    virtual void UpdateMultiplierVisibility();
    virtual void UpdateDepthBufferEnabledStatus(libzarn::IDisplayObject* pObject);
    virtual void RecalculatePosZForChildren(libzarn::IDisplayObject* pObject);
    virtual void CalculateCurrentLevel();
    virtual void CalculateCurrentProgess();

private:
    // A new set starts with null pointers, so a member needs a check before use. Filled pointers
    // share ownership and keep their objects alive even after the stage lets go of them. The texts
    // are held as plain display objects, so writing them takes a query for the text field
    // interface, as loyaltyview::SetText does.
    struct SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::CImage> spWidgetBackground;
        std::shared_ptr<libzarn::IDisplayObject> spProgressContainer;
        std::shared_ptr<CCircleProgressBar> spProgressBar;
        std::shared_ptr<libzarn::IDisplayObject> spTextLoyaltyLevel;
        std::shared_ptr<libzarn::IDisplayObject> spMultiplierContainer;
        std::shared_ptr<libzarn::IDisplayObject> spImageMultiplier;
        std::shared_ptr<libzarn::IDisplayObject> spTextMultiplierValue;
        std::shared_ptr<libzarn::IDisplayObject> spImageDisabledCover;
    };

    std::shared_ptr<libzarn::IDisplayObject> Child(libzarn::IStage* pStage, libzarn::IDisplayObject* pContainer,
                                                   const char* pszSuffix, const char* pszPattern, bool bInside);
    void BindChildren(libzarn::IStage* pStage, SDisplayObjectsSet& set);
    void ApplyTag(const CKtvVariant& tag);
    void SetCoverVisible();
    void RefreshAll();

    TKtvString<char> m_strContainerId;
    // Not owned: holding this pointer does not keep the stage alive.
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    // Paired with m_bTouchableSet, so that a value not yet given can be told from an explicit
    // false. m_bEnabled and m_bEnabledSet form the same kind of pair, but start from true.
    bool m_bTouchable = false;
    bool m_bTouchableSet = false;
    bool m_bEnabled = true;
    bool m_bEnabledSet = false;
    bool m_bShowProgress = false;
    bool m_bAutomaticLevelUpdate = false;
    bool m_bAutomaticProgressUpdate = false;
    float m_fProgress = 0.0f;
    int32_t m_nLevel = 0;
    int32_t m_nMultiplierTenths = 0;
    bool m_bShowMultiplier = false;
    bool m_bHideZeroMultiplier = true;
    bool m_bDepthTestEnabled = false;
    CKtvVariant m_varClickMessageParameter;
    int32_t m_nPosZ = 0;
    int32_t m_nNextPosZ = 0;
    TKtvString<char> m_strIconWidgetTexturePrefix;
    std::vector<uint32_t> m_vecColors;
    bool m_bLoyalty2026 = false;
    TKtvStageRecords<SDisplayObjectsSet> m_sets;
    // Not owned, and null at first.
    SDisplayObjectsSet* m_pDisplayObjectsSet = nullptr;
    // Raw pointer, usable only while m_spDatabase holds the database. That reference is the last
    // member, so on destruction it is released first, though still after the destructor body has
    // run.
    IKtvPokerDBLoyaltyFrTable* m_pLoyaltyTable = nullptr;
    // Keeps the database whose table is used alive as long as the widget.
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
};

} // namespace ktvpokerlib
