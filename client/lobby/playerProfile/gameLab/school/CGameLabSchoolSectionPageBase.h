#pragma once
// A school page of the Game Lab: two statistics side by side, each locked with a hint of what is still needed or
// unlocked with its value, last month's value, a range bar with markers and a suggestion for the value's range.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/lobby/playerProfile/gameLab/CGameLabSectionPageBase.h"
#include "client/lobby/playerProfile/gameLab/school/CGameLabSchoolRangeScale.h"

class CGameLabSuggestionWidget;

namespace libzarn {
class CQuadMultiColor;
class IImage;
} // namespace libzarn

class CGameLabSchoolSectionPageBase : public CGameLabSectionPageBase {
public:
    static constexpr const char* GENERIC_UNLOCK_INFO_ID = "gameLab.schoolPage.texas.genericUnlockInfo";
    enum eSide : size_t { SIDE_LEFT = 0, SIDE_RIGHT = 1 };

    // One side's objects; the side exists only when its "containerLeftPartGenericWithBar" (or Right) resolves.
    struct SPartObjects {
        libzarn::IDisplayObject* pContainer = nullptr;
        libzarn::IImage* pUnitsImage = nullptr;
        libzarn::ITextField* pTitle = nullptr;
        libzarn::IDisplayObject* pLocked = nullptr;
        libzarn::IDisplayObject* pUnlocked = nullptr;
        libzarn::ITextField* pValue = nullptr;
        libzarn::ITextField* pBarMin = nullptr;
        libzarn::ITextField* pBarMax = nullptr;
        libzarn::ITextField* pLastMonth = nullptr;
        libzarn::ITextField* pUnlockInfo = nullptr;
        libzarn::IDisplayObject* pCurrentMarker = nullptr;
        libzarn::IDisplayObject* pLastMonthMarker = nullptr;
        libzarn::IDisplayObject* pWidgetContainer = nullptr;
        libzarn::CQuadMultiColor* pBar = nullptr;
        // The bar's parts as last applied, so that an update with the same ranges leaves the bar alone.
        std::vector<CGameLabSchoolRangeScale::SBarPart> vecAppliedBarParts;
    };
    struct __SDisplayObjectsSet__ {
        virtual ~__SDisplayObjectsSet__() = default;
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        libzarn::IDisplayObject* pContent = nullptr;
        std::array<SPartObjects, 2> parts;
    };
    // A side's configuration and page values.
    struct SPartData {
        CKtvVariant ranges;
        // The ranges taken once from the configuration: each update only places the value in them.
        CGameLabSchoolRangeScale scale;
        TKtvString<char> strTitleLangId;
        TKtvString<char> strUnitsTextureId;
        TKtvString<char> strLockedInfoTextId = GENERIC_UNLOCK_INFO_ID;
        int32_t nCurrent = 0;
        int32_t nLastMonth = 0;
        int32_t nUnlockRemainder = 0;
    };

    CGameLabSchoolSectionPageBase();
    ~CGameLabSchoolSectionPageBase() override;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    bool CreateInjectableObjects(CKtvObject* pDefinitions) override;
    void AssignInjectableObjects(int nOrientation) override;
    void UpdateStaticGenericUI() override;
    void UpdatePageContentUI() override;
    void ShowPageLockedState(bool bLocked) override;
    void OnAppLanguageChanged() override;
    bool ReadAdditionalConfigurationData(const CKtvVariant& configuration) override;
    virtual std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet();
    virtual void AssignAdditionalObjects(__SDisplayObjectsSet__& set, int nOrientation);
    virtual void ReadPageValues();

    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }
    const SPartData& GetPart(eSide eSide) const { return m_parts[eSide]; }
    CGameLabSuggestionWidget* GetWidget(eSide eSide) const { return m_widgets[eSide].get(); }

protected:
    // The page data of this page from the Game Lab table, when it is a list.
    std::shared_ptr<CKtvVariant> PageData() const;

    std::array<SPartData, 2> m_parts;
    std::array<std::unique_ptr<CGameLabSuggestionWidget>, 2> m_widgets;
    std::vector<std::unique_ptr<__SDisplayObjectsSet__>> m_sets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    CKtvVariant m_varWidgetParams;

private:
    void AssignPart(SPartObjects& part, libzarn::IDisplayObject* pRoot, const CKtvVariant& patterns,
                    const char* pszSide) const;
    void MakeWidget(eSide eSide, const SPartObjects& part);
    void UpdatePart(SPartObjects& part, eSide eSide);
    void ShowUnlockedPart(SPartObjects& part, eSide eSide);
};
