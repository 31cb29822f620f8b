#pragma once
// The hand-history day picker: a month of day cells in the player's time zone, navigable from the current month
// back to the same month a year earlier; a press on a selectable day posts its local midnight (210204) and closes.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/base/SColor.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "pokerlib/ui/onetouchlayer/IKtvOneTouchCloseLayerUIItem.h"
#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace libzarn {
class CLangLocalizer;
class CTextField;
} // namespace libzarn

class CHistoryViewFilterCalendarPopup : public ktvpokerlib::IKtvAppCommonUIView,
                                        public libzarn::IWindowMessageCallback,
                                        public ktvpokerlib::IKtvOneTouchCloseLayerUIItem {
public:
    struct __SDisplayObjectsSet__ {
        virtual ~__SDisplayObjectsSet__() = default;
        std::shared_ptr<libzarn::IDisplayObject> m_pRoot;
        std::shared_ptr<libzarn::IDisplayObject> m_pPrevMonthButton;
        std::shared_ptr<libzarn::IDisplayObject> m_pNextMonthButton;
        std::shared_ptr<libzarn::CTextField> m_pMonthText;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> m_vecDayCells;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> m_vecDayHighlights;
        std::vector<std::shared_ptr<libzarn::CTextField>> m_vecDayTexts;
    };
    // Calendar fields of a moment: year since 1900, month 0 to 11, day 1 to 31.
    struct SCivilDate {
        int iYear = 70;
        int iMonth = 0;
        int iDay = 1;
    };

    CHistoryViewFilterCalendarPopup();
    ~CHistoryViewFilterCalendarPopup() override;

    // False without a container, its stage or its id; the container is hidden and its cells collected.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    // Posts 210202 or 210203 after a change; false without stage or when nothing changes.
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // Month navigation and day presses (consumed) and 4108 (passed on), only while shown.
    int OnMessage(libzarn::IDisplayObject* pTarget, int nMessageId, const CKtvVariant& payload) override;
    void CloseItemByOneTouchLayer() override { Show(false); }
    // The root, a navigation button or a day cell.
    bool IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed) override;

    // "preselectedDate", "earliestSelectionDate", "latestSelectionDate" (uint64); the bounds are replaced each time.
    virtual void SetShowParams(const CKtvVariant& params);
    virtual uint64_t GetSelectedDate() const { return m_uSelectedDate; }
    // A different date becomes the selection and its month the shown one.
    virtual void UpdateSelectedDate(uint64_t uDate);

    int GetDisplayedMonth() const { return m_iDisplayedMonth; }
    int GetDisplayedYear() const { return m_iDisplayedYear; }
    int GetFirstWeekdayOffset() const { return m_iFirstWeekdayOffset; }
    __SDisplayObjectsSet__* GetCurrentSet() const { return m_pDisplayObjectsSet; }

    // The player's zone offset (minutes, 0 for an unknown zone) at the moment, from the user setting "timeZone".
    int32_t GetZoneOffsetAt(int64_t nTimestamp) const;
    // Fields of the moment in the player's zone.
    SCivilDate GetLocalDate(int64_t nTimestamp) const;
    // Monday 0 to Sunday 6 of a civil date, without any time zone.
    static int GetMondayFirstWeekday(int iYear, int iMonth, int iDay);
    static int GetDaysInMonth(int iYear, int iMonth);
    // Unix seconds of 00:00 UTC of the civil date.
    static int64_t GetUtcMidnight(int iYear, int iMonth, int iDay);

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void UpdateViewBySelectedDate();

private:
    void CollectObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    void UpdateNavigation(const SCivilDate& today);
    void UpdateDayCell(size_t nCell, int iDay, int iDaysInMonth, const SCivilDate& today, const SCivilDate& selected);
    bool IsDaySelectable(int iDay, const SCivilDate& today) const;
    void StepMonth(int iDelta);
    int OnDayPressed(size_t nCell);

    TKtvString<char> m_strContainerId;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    ktvpokerlib::TKtvStageRecords<__SDisplayObjectsSet__> m_mapDisplayObjectsSets;
    __SDisplayObjectsSet__* m_pDisplayObjectsSet = nullptr;
    uint64_t m_uSelectedDate = 0;
    uint64_t m_uEarliestSelectionDate = 0;
    uint64_t m_uLatestSelectionDate = UINT64_MAX;
    int m_iDisplayedMonth = 0;
    int m_iDisplayedYear = 70;
    int m_iFirstWeekdayOffset = 0;
    libzarn::SColor m_clrNormalText = 0;
    libzarn::SColor m_clrDisabledText = 0;
    libzarn::SColor m_clrNormalDayOfMonth = 0;
    libzarn::SColor m_clrSelectedDayOfMonth = 0;
    TKtvString<char> m_strDayTextPattern;
    TKtvString<char> m_strHighlightPattern;
    libzarn::CLangLocalizer* m_pLangLocalizer = nullptr;
};
