/*
 * Holds a tile's section data apart from its display objects, which are cached per stage, so an
 * orientation change swaps the set and keeps the data. SetCreateParams comes before Create, and
 * SetShowParams before the Show(true) that first gives the tile its section. The object pointers
 * are borrowed from the stage's tree, so the layout must outlive their use.
 */
#pragma once
// One section tile of the Game Lab's main view over objects the view's layout holds: the section's name, icon
// and page indicators, the locked look below the level that unlocks it, the hover icon animation and 210273 on click.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
class CPackedFrameAnimation;
class IImage;
class IStage;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {
class IKtvPokerDBGameLabDataTable;
}

class CGameLabSectionWidgetCtrl : public libzarn::IWindowMessageCallback, public ktvpokerlib::IKtvAppCommonUIView {
public:
    static constexpr int GM_KTVPOKER_GAME_LAB_SECTION_SELECTED = 210273;
    // Doubles as the format string when there is no localizer.
    static constexpr const char* LEVEL_TEXT_ID = "common.text.levelAbrrevWithNumber";

    // Borrowed pointers into one stage's layout; a pointer is null where the layout or its
    // patterns lack the part.
    struct __SDisplayObjectsSet__ {
        libzarn::IDisplayObject* pContainer = nullptr;
        libzarn::IImage* pIconImage = nullptr;
        libzarn::CPackedFrameAnimation* pIconAnimation = nullptr;
        libzarn::ITextField* pSectionName = nullptr;
        libzarn::IDisplayObject* pUnlockInfo = nullptr;
        libzarn::ITextField* pLevelToUnlock = nullptr;
        // Kept in child order, as the index decides both visibility and colour.
        std::vector<libzarn::IDisplayObject*> vecPageIndicators;
        libzarn::IDisplayObject* pDisabledCover = nullptr;
    };

    CGameLabSectionWidgetCtrl();
    ~CGameLabSectionWidgetCtrl() override;
    // A copied m_pCurrentSet would point into the other object's m_sets.
    CGameLabSectionWidgetCtrl(const CGameLabSectionWidgetCtrl&) = delete;
    CGameLabSectionWidgetCtrl& operator=(const CGameLabSectionWidgetCtrl&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    // False without create params, container, stage, container id, patterns or container found.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // False without a stage or set, when already so, or when the section data cannot be read.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual libzarn::IDisplayObject* GetContainerDisplayObject() const;
    // Gives 0 while no section has been read.
    virtual int32_t GetSectionType() const { return m_nSectionType; }
    virtual bool GetEnabled() const { return m_bEnabled; }
    virtual void SetEnabled(bool bEnabled);
    virtual void SetCreateParams(const CKtvVariant& params) { m_varCreateParams.CopyFrom(params); }
    virtual void SetShowParams(const CKtvVariant& params) { m_varShowParams.CopyFrom(params); }
    virtual void ResetSectionData();
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateWidgetStaticUI();
    virtual void UpdateWidgetDynamicUI();
    virtual void UpdateLevelToUnlockText();
    virtual bool ReadSectionParams(const CKtvVariant& section);

    // Read-outs.
    int32_t GetLevelToUnlock() const { return m_nLevelToUnlock; }
    int64_t GetPagesCount() const { return m_llPagesCount; }
    int64_t GetSubSectionsCount() const { return m_llSubSectionsCount; }
    uint32_t GetLockedColor() const { return m_uLockedColor; }
    uint32_t GetUnlockedColor() const { return m_uUnlockedColor; }
    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }

private:
    void FillSet(__SDisplayObjectsSet__& set, const CKtvVariant& patterns);
    int LoyaltyLevel() const;
    void ShowIconAnimation(bool bPlay);

    TKtvString<char> m_strContainerId;
    libzarn::IStage* m_pStage = nullptr;
    // Stays true through an orientation change, although the old container is hidden meanwhile.
    bool m_bVisible = false;
    bool m_bEnabled = true;
    int32_t m_nSectionType = 0;
    int32_t m_nLevelToUnlock = 1;
    // Pages of one sub-section; multiplied by m_llSubSectionsCount it gives the number of
    // indicators to show.
    int64_t m_llPagesCount = 0;
    int64_t m_llSubSectionsCount = 1;
    TKtvString<char> m_strIcon;
    TKtvString<char> m_strIconAnimationId;
    TKtvString<char> m_strLockedTexture;
    TKtvString<char> m_strSectionName;
    TKtvString<char> m_strSectionNameLangId;
    CKtvVariant m_varCreateParams;
    // Read by Show(true) while m_nSectionType is 0.
    CKtvVariant m_varShowParams;
    // Like the landscape patterns, emptied by AssignObjects once a set has been filled from it.
    CKtvVariant m_portraitPatterns;
    CKtvVariant m_landscapePatterns;
    // This and the locked colour hold unless the create params bring their own.
    uint32_t m_uUnlockedColor = 0x00000000;
    uint32_t m_uLockedColor = 0x0EFFFFFF;
    // Owns the sets. Entries stay for the widget's life, so a returning stage gets its earlier set
    // back.
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_sets;
    // Points into m_sets; null until AssignObjects has been given a stage.
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    // Borrowed; while it is null the dynamic update does nothing.
    ktvpokerlib::IKtvPokerDBGameLabDataTable* m_pGameLabTable = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
};
