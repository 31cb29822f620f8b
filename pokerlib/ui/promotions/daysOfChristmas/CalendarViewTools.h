#pragma once
// What the calendar pages and the full view share: the campaign map's missions read safely, the running week's
// weekly mission, the additional missions that are shown, UTC days of the month and the day cards' objects.

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
class IDisplayObject;
class IImage;
} // namespace libzarn

class CKtvObject;

namespace ktvpokerlib {
class IPromotionProviderItem;
}

namespace ktvpokerlib::calendars {

inline constexpr const char* DAY_SYMBOL_TEXTURE_FORMAT = "daysOfChristmas/%d";
inline constexpr const char* WEEKLY_REWARD_KEY = "daysOfChristmasPopup.weeklyMission.reward";
inline constexpr const char* WEEKLY_DESCRIPTION_KEY = "daysOfChristmasPopup.weeklyMission.description";
// Additional missions whose key prefix is shorter are never shown.
inline constexpr size_t MIN_PREFIX_LENGTH = 10;

// The missions a week requires: ordinary weeks (0 turns the weekly mission off), the first and the last week.
struct SWeeklyCounts {
    int64_t nOrdinary = 5;
    int64_t nFirst = 4;
    int64_t nLast = 4;
};
SWeeklyCounts ReadWeeklyCounts(const CKtvVariant& configuration);

// The running week's mission: shown only when the active mission lies in one of the campaign's weeks.
struct SWeeklyMission {
    bool bShown = false;
    int64_t nRequired = 0;
    // Missions of the week up to the active one whose steps are all done.
    int64_t nDone = 0;
    int nStartDay = 1;
    int nEndDay = 31;
};
SWeeklyMission ReadWeeklyMission(const CKtvVariant* pCampaign, int64_t nActive, const SWeeklyCounts& counts);

// The campaign's "missions" vector, null when it is missing or empty.
const CKtvVariant::VariantVector* Missions(const CKtvVariant* pCampaign);
int64_t MissionId(const CKtvVariant* pMission);
// The index of the first mission of that id, -1 when none.
int64_t FindMission(const CKtvVariant::VariantVector& vecMissions, int64_t nId);
// The done flag of the mission's first step; false without steps.
bool FirstStepDone(const CKtvVariant* pMission);
// Non-empty "steps", every one done.
bool AllStepsDone(const CKtvVariant* pMission);
// The day of the month of a Unix time in UTC (times beyond year 9999 are taken as its last second).
int UtcDayOfMonth(int64_t nTime);

// The full view's grid from "calendarSetupParams": days (at most MAX_GRID_DAYS), the first day's column, the
// width of a column and the rows' top margin as fractions; no day at all unless a row holds at least one.
inline constexpr int64_t MAX_GRID_DAYS = 62;
struct SGridSetup {
    int64_t nDays = 0;
    int64_t nStartColumn = 0;
    int64_t nPerRow = 0;
    float fColumnWidth = 0.0f;
    float fRowMarginTop = 0.0f;
};
SGridSetup ReadGridSetup(const CKtvVariant& configuration, int nOrientation);
// Whether day i opens a new row: day 0, and every day whose column (i + start) is a multiple of the row length.
bool StartsRow(const SGridSetup& grid, int64_t nDay);
// Sets the left (or top) margin of the object to a fraction of its parent.
void SetRelativeMargin(libzarn::IDisplayObject* pObject, bool bTop, float fFraction);

// One additional mission to show: its key prefix (ending in ".") and the days it requires (0: no count).
struct SAdditionalMission {
    TKtvString<char> strPrefix;
    int64_t nTarget = 0;
};
struct SAdditionalMissionsQuery {
    const CKtvVariant* pDefinitions = nullptr;
    const CKtvVariant* pCampaign = nullptr;
    int64_t nCompleted = 0;
    int64_t nActive = 0;
    int64_t nNow = 0;
    size_t nSlots = 0;
    // "hideIfNotPossibleToComplete" is judged only once a day is done (the full view's rule).
    bool bJudgeOnlyWithDoneDays = false;
    // "monetaryOnly" definitions are shown only in a monetary jurisdiction (the days-of-promo rule).
    bool bMonetaryRule = false;
    bool bMonetary = true;
};
// The definitions shown, in order, at most one per slot.
std::vector<SAdditionalMission> ChooseAdditionalMissions(const SAdditionalMissionsQuery& query);

// "%d/%d" of the smaller of done and the target, and the target.
TKtvString<char> ProgressText(int64_t nDone, int64_t nTarget);
TKtvString<char> Numbered(const char* pszFormat, int64_t nValue);

libzarn::IImage* AsImage(libzarn::IDisplayObject* pObject);
// An image that has lost its texture but knows its name loads it again by that name.
void ReloadTexture(libzarn::IDisplayObject* pObject);
void SetImageTexture(libzarn::IDisplayObject* pObject, const TKtvString<char>& strName);
void SetBlackWhite(libzarn::IDisplayObject* pObject, bool bOn);
void SetColour(libzarn::IDisplayObject* pObject, uint32_t uColour);

// The nine colours of the day cards and the counts, active or completed by a done flag.
struct SCardColours {
    uint32_t uCalendarActive = 0xFFFFFFFF;
    uint32_t uCalendarCompleted = 0xFFFFFFFF;
    uint32_t uCalendarDefault = 0xFF999999;
    uint32_t uStepActive = 0xFFFFFFFF;
    uint32_t uStepCompleted = 0xFFFFFFFF;
    uint32_t uRewardActive = 0xFFFFFFFF;
    uint32_t uRewardCompleted = 0xFFFFFFFF;
    uint32_t uRewardDescriptionActive = 0xFFFFFFFF;
    uint32_t uRewardDescriptionCompleted = 0xFFFFFFFF;
};
SCardColours ReadCardColours(const CKtvVariant& configuration);

// One day card of a page: its container and the children found by the configuration's patterns.
struct SDayCard {
    std::shared_ptr<libzarn::IDisplayObject> spContainer;
    std::shared_ptr<libzarn::IDisplayObject> spImageCalendar;
    std::shared_ptr<libzarn::IDisplayObject> spTextDayOfMonth;
    std::shared_ptr<libzarn::IDisplayObject> spImageDaySymbol;
    std::shared_ptr<libzarn::IDisplayObject> spTextStepName;
    std::shared_ptr<libzarn::IDisplayObject> spTextStepDescription;
    std::shared_ptr<libzarn::IDisplayObject> spTextStepProgress;
    std::shared_ptr<libzarn::IDisplayObject> spTextRewardLabel;
    std::shared_ptr<libzarn::IDisplayObject> spTextRewardDescription;
    std::shared_ptr<libzarn::IDisplayObject> spImageCheckmark;
};
// One additional-mission slot (the weekly mission's texts use the same patterns).
struct SMissionSlot {
    std::shared_ptr<libzarn::IDisplayObject> spContainer;
    std::shared_ptr<libzarn::IDisplayObject> spDescription;
    std::shared_ptr<libzarn::IDisplayObject> spReward;
    std::shared_ptr<libzarn::IDisplayObject> spProgress;
};
// The "itemChildrenPatterns" entry of the orientation (2 landscape), null without one.
const CKtvVariant* Patterns(const CKtvVariant& configuration, int nOrientation);
// The child of the container at the pattern's index path; empty when missing.
std::shared_ptr<libzarn::IDisplayObject> ChildByPattern(libzarn::IDisplayObject* pContainer,
                                                        const CKtvVariant* pPatterns, const char* pszKey);
// The cards "<root id>ItemDayMission<n>" below the root, n from 0 until one is missing.
std::vector<SDayCard> FindDayCards(libzarn::IDisplayObject* pRoot, const TKtvString<char>& strRootId,
                                   const CKtvVariant* pPatterns, bool bStepName);
SMissionSlot FindMissionSlot(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, const CKtvVariant* pPatterns,
                             const char* pszRewardKey);
// The slots "<prefix>ContainerAdditionalMission<n>" below the root, n from 0 until one is missing.
std::vector<SMissionSlot> FindMissionSlots(libzarn::IDisplayObject* pRoot, const TKtvString<char>& strPrefix,
                                           const CKtvVariant* pPatterns, const char* pszRewardKey);

// A page's definitions: the configuration prefix + "Configuration" and the layouts prefix + "Landscape" and
// "Portrait" ([0] portrait, [1] landscape; the portrait may be missing on a desktop), the prefix being the item's
// "containerDefPrefix" or the default. False when the configuration or a required layout is missing.
bool ReadPageDefinitions(IPromotionProviderItem* pItem, CKtvObject* pDefinitions, const char* pszDefaultPrefix,
                         CKtvVariant& configuration, CKtvVariant* pLayouts);
// The weekly mission's reward and description ("{0}" the required count, "{1}" and "{2}" the start and end days).
void FillWeeklyTexts(const SMissionSlot& slot, const SWeeklyMission& week, libzarn::CLangLocalizer* pLocalizer);

// What both pages find below their root: the end time's text, the read-more layout (given the application's
// link-opening listener), the day cards and the additional-mission slots.
struct SPageObjects {
    std::shared_ptr<libzarn::IDisplayObject> spExpiredText;
    std::shared_ptr<libzarn::IDisplayObject> spReadMoreLayout;
    std::vector<SDayCard> vecDayItems;
    std::vector<SMissionSlot> vecAdditionalMissions;
};
SPageObjects FindPageObjects(libzarn::IDisplayObject* pRoot, const TKtvString<char>& strRootId,
                             const CKtvVariant* pPatterns, bool bStepName);

// The step texts of a card from the mission's first step: the step name (as "%s:") when the card has one, the
// description with the step's tags, the prize of the mission's phase (hidden without "phaseid"). Colours are
// applied only when pColours is given. False when the step has no description id above 0.
bool FillStepTexts(const SDayCard& card, const CKtvVariant* pMission, libzarn::CLangLocalizer* pLocalizer,
                   const SCardColours* pColours, bool bDone);
// The progress "%d/%d" of a step progress record, shown only while "max" is not 0 and differs from "current".
void FillStepProgress(const SDayCard& card, const CKtvVariant* pProgress);
// The page's additional missions into its slots: description, reward, the count coloured by whether it is
// reached; the slots left over are hidden.
void FillPageAdditionalMissions(const std::vector<SMissionSlot>& vecSlots, const std::vector<SAdditionalMission>& vecShown,
                                int64_t nCompleted, libzarn::CLangLocalizer* pLocalizer, const SCardColours& colours);

} // namespace ktvpokerlib::calendars
