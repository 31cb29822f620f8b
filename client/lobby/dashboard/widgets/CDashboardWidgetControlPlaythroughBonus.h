#pragma once
// CDashboardWidgetControlPlaythroughBonus: the playthrough-bonus tile (type 7): a window of step items around the
// current step, the completed and total steps, the total reward and when the bonus expires, in the user's language.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/lobby/dashboard/widgets/CDashboardViewWidgetControlBase.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBPlaythroughBonusTable.h"
#include "shared/text/TKtvString.h"

class IDashboardWidgetProviderPlaythroughBonus;

namespace libzarn {
class CLangLocalizer;
}

namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
}

class CDashboardWidgetControlPlaythroughBonus : public CDashboardViewWidgetControlBase {
public:
    using SBonusRecord = ktvpokerlib::IKtvPokerDBPlaythroughBonusTable::SBonusRecord;

    // The child paths of a step item in one orientation.
    struct __SOrientationData__ {
        std::vector<size_t> vecBackground;
        std::vector<size_t> vecStatus;
        std::vector<size_t> vecIndex;
        std::vector<size_t> vecReward;
        std::vector<size_t> vecPercentage;
    };
    // The steps the items show: first to last inclusive; empty when first > last.
    struct SStepWindow {
        int64_t llFirst = 0;
        int64_t llLast = -1;
    };

    // Takes the default localizer and the currency formatter.
    CDashboardWidgetControlPlaythroughBonus();
    ~CDashboardWidgetControlPlaythroughBonus() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;

    // The window of N items over S steps with c completed.
    static SStepWindow StepWindow(int64_t llItems, int64_t llSteps, int64_t llCompleted);
    // The current step's progress in percent: the amount played beyond the earlier steps over the step's own amount.
    // A step of amount 0 counts as done (100) once the earlier steps are covered, else as not begun (0).
    static float CurrentStepPercentage(const SBonusRecord& bonus);
    // Element 1 (the reward) of every step summed, saturated.
    static int64_t TotalReward(const SBonusRecord& bonus);

    const TKtvString<char>& GetExpiresInText() const { return m_strExpiresInText; }
    int32_t GetHoursLimit() const { return m_nHoursLimit; }
    int32_t GetDaysLimit() const { return m_nDaysLimit; }

protected:
    struct SPlaythroughSet : SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spActiveBonus;
        std::shared_ptr<libzarn::CTextField> spExpires;
        std::shared_ptr<libzarn::IDisplayObject> spStepItems;
        std::shared_ptr<libzarn::CTextField> spCompletedSteps;
        std::shared_ptr<libzarn::CTextField> spTotalSteps;
        std::shared_ptr<libzarn::CTextField> spTotalReward;
        std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecItems;
    };

    std::unique_ptr<SDisplayObjectsSet> CreateDisplayObjectsSet() override;
    void AssignAdditionalObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation,
                                 SDisplayObjectsSet& set) override;
    // The base's keys, the label keys, textures and item patterns; false for an empty "itemChildrenPatterns" or a
    // provider without the playthrough-bonus interface.
    bool ReadConfigurationValues(const CKtvVariant& configuration) override;
    void UpdateWidgetControlUI() override;
    void OnWidgetBecomingVisible() override;
    // Reads the texts again when the language changed since the last reading, or when forced.
    virtual void UpdateLanguage(bool bForce);
    virtual void SetItemState(libzarn::IDisplayObject* pItem, int64_t llStep, const __SOrientationData__& orientation,
                              const SBonusRecord& bonus);

private:
    void UpdateExpiry(const SPlaythroughSet& set, const SBonusRecord& bonus);
    const __SOrientationData__* CurrentOrientationData() const;
    TKtvString<char> Euro(int64_t llAmount) const;

    IDashboardWidgetProviderPlaythroughBonus* m_pBonusProvider = nullptr;
    TKtvString<char> m_strExpiresOnKey;
    TKtvString<char> m_strExpiresInKey;
    TKtvString<char> m_strLessDaysKey;
    TKtvString<char> m_strLessHoursKey;
    TKtvString<char> m_strMonthKeyPrefix;
    TKtvString<char> m_strExpiresOnText;
    TKtvString<char> m_strExpiresInText;
    TKtvString<char> m_strLessDaysText;
    TKtvString<char> m_strLessHoursText;
    std::array<TKtvString<char>, 12> m_arrMonths;
    TKtvString<char> m_strTextLanguage;
    bool m_bTextsRead = false;
    TKtvString<char> m_strBackgroundCurrent;
    TKtvString<char> m_strBackgroundFinished;
    TKtvString<char> m_strBackgroundUpcoming;
    TKtvString<char> m_strStatusCurrent;
    TKtvString<char> m_strStatusFinished;
    int32_t m_nHoursLimit = 48;
    int32_t m_nDaysLimit = 30;
    std::vector<__SOrientationData__> m_vecOrientationData;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
};
