/*
 * Turns a promotion's campaign map and configuration into the numbers, choices and texts of the
 * calendar pages, then writes them into display objects. Reading comes first: the weekly mission,
 * the additional missions, the grid and the colours become plain structs, with defaults or empty
 * results where data is missing. The finders then collect cards and slots by numbered names and by
 * the configuration's child patterns, and the fill functions join structs to those objects.
 * Nothing is cached between calls. Missions, weeks and patterns are handed around as raw pointers
 * into the caller's variants, so those variants must outlive their use.
 */
#include "pokerlib/ui/promotions/daysOfChristmas/CalendarViewTools.h"

#include <algorithm>
#include <ctime>

#include <cmath>

#include "framework/base/SColor.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "pokerlib/ui/promotions/missions/MissionsViewTools.h"
#include "pokerlib/ui/promotions/pages/CPromotionPageObjects.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib::calendars {

namespace {

using Objects = CPromotionPageObjects;

// 9999-12-31 23:59:59 UTC: the last second every gmtime_r answers.
constexpr int64_t LAST_DAY_SECOND = 253402300799LL;

// The default stands in for a missing or non-numeric value only. A configured 0 is kept, which
// lets "weeklyMissionsToCompleteCount" turn the weekly mission off.
int64_t CountOr(const CKtvVariant& map, const char* pszKey, int64_t nDefault)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    return dbread::IsNumber(pValue) ? pValue->AsInt64() : nDefault;
}

// Lookups can be nested without checks between them: a parent that is not a map gives null, and
// that null goes into the next lookup as another parent that is not a map.
const CKtvVariant* Key(const CKtvVariant* pMap, const char* pszKey)
{
    return dbread::IsMap(pMap) ? dbread::Find(*pMap, pszKey) : nullptr;
}

// Entries that are not numbers are passed over rather than converted, so they cannot match an id
// by accident.
bool ListHolds(const CKtvVariant::VariantVector& vecIds, int64_t nId)
{
    return std::any_of(vecIds.begin(), vecIds.end(),
                       [nId](const std::shared_ptr<CKtvVariant>& spId) { return dbread::IsNumber(spId.get()) && spId->AsInt64() == nId; });
}

// The caller picks the fallback day, since a missing start means 1 at the beginning of a week but
// 31 at its end.
int StartDay(const CKtvVariant* pMission, int nMissing)
{
    const CKtvVariant* pStart = Key(pMission, "start");
    if (!dbread::IsNumber(pStart))
        return nMissing;
    // The cap is applied while the value is still unsigned. Cast first, a value above the int64
    // range would turn negative and give a day before 1970; capped, it gives 31.
    return UtcDayOfMonth(static_cast<int64_t>(std::min<uint64_t>(pStart->AsUInt64(), LAST_DAY_SECOND)));
}

// The weeks in order while each is a non-empty vector.
std::vector<const CKtvVariant::VariantVector*> Weeks(const CKtvVariant* pCampaign)
{
    std::vector<const CKtvVariant::VariantVector*> vecWeeks;
    const CKtvVariant* pWeeks = Key(pCampaign, "weeks");
    for (size_t n = 0; n < dbread::VectorSize(pWeeks); ++n) {
        const CKtvVariant* pWeek = dbread::At(*pWeeks, n);
        // The first empty or malformed week ends the list, even if good weeks follow. The week
        // before it then counts as the last one and gets the last week's requirement.
        if (dbread::VectorSize(pWeek) == 0)
            break;
        vecWeeks.push_back(&pWeek->AsVector());
    }
    return vecWeeks;
}

// One pass over the campaign's missions fills the start day, the done count and the end day. For a
// week of ids 8 to 14 with 10 active, it skips to 8, counts the finished ones among 8, 9 and 10,
// then goes on to 14 only for the end day. If id 8 is not found, the start day and count stay as
// they were and the end day becomes 31.
void WalkWeek(const CKtvVariant::VariantVector& vecMissions, int64_t nFirst, int64_t nLast, int64_t nActive,
              SWeeklyMission& week)
{
    bool bStarted = false;
    bool bPassedActive = false;
    for (const std::shared_ptr<CKtvVariant>& spMission : vecMissions) {
        const int64_t nId = MissionId(spMission.get());
        if (!bStarted) {
            if (nId != nFirst)
                continue;
            bStarted = true;
            week.nStartDay = StartDay(spMission.get(), 1);
        }
        // The active mission is counted before the flag is raised, so nDone includes it when its
        // steps are done, and missions after it are left out.
        if (!bPassedActive) {
            week.nDone += AllStepsDone(spMission.get()) ? 1 : 0;
            bPassedActive = nId == nActive;
        }
        // The flag may have been raised in this same iteration, so a week whose last mission is
        // the active one still gets its end day here.
        if (bPassedActive && nId == nLast) {
            week.nEndDay = StartDay(spMission.get(), 31);
            return;
        }
    }
    week.nEndDay = 31;
}

// Both bounds are inclusive and a 0 leaves that side open: start 100 and end 200 run at 100 and at
// 200, but not at 99 or 201. A negative current time is taken as 0 so that the unsigned comparison
// holds.
bool Running(const CKtvVariant& definition, int64_t nNow)
{
    const uint64_t uNow = static_cast<uint64_t>(std::max<int64_t>(nNow, 0));
    const uint64_t uStart = dbread::UInt64(dbread::Find(definition, "start"));
    const uint64_t uEnd = dbread::UInt64(dbread::Find(definition, "end"));
    return !(uStart != 0 && uStart > uNow) && !(uEnd != 0 && uEnd < uNow);
}

// Still possible: reached, bounded in time, the campaign just begun, or enough days left after today.
bool StillPossible(const CKtvVariant& definition, const CKtvVariant::VariantVector& vecMissions, int64_t nTarget,
                   int64_t nCompleted, int64_t nActive)
{
    if (nCompleted >= nTarget || dbread::UInt64(dbread::Find(definition, "end")) != 0)
        return true;
    if (MissionId(vecMissions.front().get()) == nActive)
        return true;
    // Days left are derived from the ids, which presumes one id per day without gaps, and the
    // active day itself counts. With last id 24, active 20 and 3 completed, 5 + 3 = 8, so a target
    // of 8 is possible and 9 is not.
    const int64_t nLastId = MissionId(vecMissions.back().get());
    // Ids come from the server: keep the sum inside int64 whatever they are.
    const __int128 nLeft = static_cast<__int128>(nLastId) - nActive + 1;
    return nLeft + nCompleted >= nTarget;
}

} // namespace

SWeeklyCounts ReadWeeklyCounts(const CKtvVariant& configuration)
{
    SWeeklyCounts counts;
    if (!dbread::IsMap(&configuration))
        return counts;
    // The struct's own initial values serve as defaults, key by key, so a configuration may
    // override one count and leave the other two.
    counts.nOrdinary = CountOr(configuration, "weeklyMissionsToCompleteCount", counts.nOrdinary);
    counts.nFirst = CountOr(configuration, "weeklyMissionsToCompleteFirstWeekCount", counts.nFirst);
    counts.nLast = CountOr(configuration, "weeklyMissionsToCompleteLastWeekCount", counts.nLast);
    return counts;
}

SWeeklyMission ReadWeeklyMission(const CKtvVariant* pCampaign, int64_t nActive, const SWeeklyCounts& counts)
{
    SWeeklyMission week;
    const CKtvVariant::VariantVector* pMissions = Missions(pCampaign);
    // An ordinary count of 0 switches off the first and last weeks too, whatever their own counts
    // say. The active id must also be a real mission, not merely an entry in a week's list.
    if (nActive <= 0 || counts.nOrdinary == 0 || !pMissions || FindMission(*pMissions, nActive) < 0)
        return week;
    const std::vector<const CKtvVariant::VariantVector*> vecWeeks = Weeks(pCampaign);
    for (size_t w = 0; w < vecWeeks.size(); ++w) {
        if (!ListHolds(*vecWeeks[w], nActive))
            continue;
        // The first week is tested before the last, so a campaign with a single week uses nFirst.
        // With the default counts, three weeks require 4, 5 and 4.
        week.nRequired = w == 0 ? counts.nFirst : (w + 1 == vecWeeks.size() ? counts.nLast : counts.nOrdinary);
        // A week is a list of mission ids, and its first and last entries bound the walk. front()
        // and back() are valid because Weeks() keeps only non-empty vectors.
        WalkWeek(*pMissions, dbread::Int64(vecWeeks[w]->front().get()), dbread::Int64(vecWeeks[w]->back().get()), nActive,
                 week);
        week.bShown = true;
        return week;
    }
    return week;
}

// An empty vector is reported as null, so a non-null result can be used with front() and back()
// without another check.
const CKtvVariant::VariantVector* Missions(const CKtvVariant* pCampaign)
{
    const CKtvVariant* pMissions = Key(pCampaign, "missions");
    return dbread::VectorSize(pMissions) > 0 ? &pMissions->AsVector() : nullptr;
}

int64_t MissionId(const CKtvVariant* pMission) { return dbread::Int64(Key(pMission, "missionid")); }

int64_t FindMission(const CKtvVariant::VariantVector& vecMissions, int64_t nId)
{
    for (size_t n = 0; n < vecMissions.size(); ++n) {
        // Entries that are not maps are skipped explicitly; otherwise whatever number MissionId
        // yields for them could match nId.
        if (dbread::IsMap(vecMissions[n].get()) && MissionId(vecMissions[n].get()) == nId)
            return static_cast<int64_t>(n);
    }
    return -1;
}

bool FirstStepDone(const CKtvVariant* pMission)
{
    const CKtvVariant* pSteps = Key(pMission, "steps");
    return dbread::VectorSize(pSteps) > 0 && missions::ReadStep(dbread::At(*pSteps, 0)).bDone;
}

bool AllStepsDone(const CKtvVariant* pMission)
{
    const CKtvVariant* pSteps = Key(pMission, "steps");
    const size_t nSteps = dbread::VectorSize(pSteps);
    // Without this check the loop would run zero times and report a mission without steps as done,
    // which would raise the weekly count.
    if (nSteps == 0)
        return false;
    for (size_t n = 0; n < nSteps; ++n) {
        if (!missions::ReadStep(dbread::At(*pSteps, n)).bDone)
            return false;
    }
    return true;
}

// The clamp keeps the time in a range whose year fits std::tm, and day 1 is the answer should the
// conversion still fail. gmtime_r writes into the local struct instead of a buffer shared between
// threads. For example, 0 gives 1 and 86400 gives 2.
int UtcDayOfMonth(int64_t nTime)
{
    const time_t tTime = static_cast<time_t>(std::clamp<int64_t>(nTime, -LAST_DAY_SECOND, LAST_DAY_SECOND));
    std::tm parts{};
    return gmtime_r(&tTime, &parts) ? parts.tm_mday : 1;
}

// Each definition passes through the filters in turn and takes a slot only if it survives them
// all, so a rejected one leaves room for the next. The loop stops once nSlots are filled, which
// makes the order of the definitions their priority.
std::vector<SAdditionalMission> ChooseAdditionalMissions(const SAdditionalMissionsQuery& query)
{
    std::vector<SAdditionalMission> vecShown;
    const CKtvVariant::VariantVector* pMissions = Missions(query.pCampaign);
    for (size_t n = 0; n < dbread::VectorSize(query.pDefinitions) && vecShown.size() < query.nSlots; ++n) {
        const CKtvVariant* pDefinition = dbread::At(*query.pDefinitions, n);
        const CKtvVariant* pPrefix = Key(pDefinition, "prefixLangId");
        // A prefix found here also proves that pDefinition is a map, which the dereferences below
        // rely on. The length is measured before a dot is added, and the minimum guarantees that
        // back() has a character to read.
        if (!pPrefix || pPrefix->GetType() != CKtvVariant::Type::STRING || pPrefix->AsString().size() < MIN_PREFIX_LENGTH)
            continue;
        if (query.bMonetaryRule && dbread::Bool(dbread::Find(*pDefinition, "monetaryOnly")) && !query.bMonetary)
            continue;
        if (!Running(*pDefinition, query.nNow))
            continue;
        SAdditionalMission mission;
        mission.strPrefix = pPrefix->AsString();
        // The dot is added only when absent, so "description" and "reward" can later be appended
        // directly to either spelling of the prefix.
        if (mission.strPrefix.back() != '.')
            mission.strPrefix += ".";
        mission.nTarget = dbread::Int64(dbread::Find(*pDefinition, "missionsComplete"));
        // A target of 0 or less means there is no count, so such a mission is never treated as
        // completed, although nCompleted >= 0 would hold.
        if (dbread::Bool(dbread::Find(*pDefinition, "hideIfCompleted")) && mission.nTarget > 0 &&
            query.nCompleted >= mission.nTarget)
            continue;
        // Without missions or a positive target there is nothing to judge, and the definition
        // stays visible. With bJudgeOnlyWithDoneDays it also stays while no day is completed.
        const bool bJudge = pMissions && mission.nTarget > 0 && (!query.bJudgeOnlyWithDoneDays || query.nCompleted > 0);
        if (dbread::Bool(dbread::Find(*pDefinition, "hideIfNotPossibleToComplete")) && bJudge &&
            !StillPossible(*pDefinition, *pMissions, mission.nTarget, query.nCompleted, query.nActive))
            continue;
        vecShown.push_back(std::move(mission));
    }
    return vecShown;
}

SGridSetup ReadGridSetup(const CKtvVariant& configuration, int nOrientation)
{
    SGridSetup grid;
    const CKtvVariant* pSetup = dbread::IsMap(&configuration) ? dbread::Find(configuration, "calendarSetupParams") : nullptr;
    const CKtvVariant* pOrientation = Key(pSetup, nOrientation == 2 ? "landscape" : "portrait");
    // Bounding the value on both sides keeps the sum of day and start column in StartsRow far from
    // overflow.
    auto count = [](const CKtvVariant* pMap, const char* pszKey, int64_t nHigh) {
        return std::clamp<int64_t>(dbread::Int64(Key(pMap, pszKey)), -nHigh, nHigh);
    };
    // Converts a percentage to a fraction, so 25 becomes 0.25. Finiteness is tested before
    // clamping because std::clamp would let a NaN through; the result stays within -10 and 10,
    // that is, 1000 percent either way.
    auto fraction = [](const CKtvVariant* pMap, const char* pszKey) {
        const double dValue = dbread::Double(Key(pMap, pszKey)) / 100.0;
        return std::isfinite(dValue) ? static_cast<float>(std::clamp(dValue, -10.0, 10.0)) : 0.0f;
    };
    grid.nDays = std::clamp<int64_t>(dbread::Int64(Key(pSetup, "numberOfItemsTotal")), 0, MAX_GRID_DAYS);
    grid.nPerRow = count(pOrientation, "itemsPerRow", 1'000'000);
    grid.nStartColumn = count(pOrientation, "startItemGridPos", 1'000'000);
    grid.fColumnWidth = fraction(pOrientation, "widthPerItem");
    grid.fRowMarginTop = fraction(pOrientation, "itemsContainerMarginTop");
    // A row that holds no item cannot be laid out, so the grid is emptied instead of leaving a
    // zero row length to its users.
    if (grid.nPerRow <= 0)
        grid.nDays = 0;
    return grid;
}

// With 7 per row and start column 3, rows open at days 0, 4 and 11, as 4 + 3 = 7 and 11 + 3 = 14.
// Day 0 opens one in any column, and the check on nPerRow prevents a modulo by zero.
bool StartsRow(const SGridSetup& grid, int64_t nDay)
{
    return nDay == 0 || (grid.nPerRow > 0 && (nDay + grid.nStartColumn) % grid.nPerRow == 0);
}

void SetRelativeMargin(libzarn::IDisplayObject* pObject, bool bTop, float fFraction)
{
    libzarn::CLayoutParams* pParams = pObject ? pObject->GetLayoutParams() : nullptr;
    if (!pParams)
        return;
    if (bTop) {
        pParams->m_nMarginModeTop = libzarn::CLayoutParams::MARGIN_PERCENT_OF_PARENT;
        pParams->m_fMarginValueTop = fFraction;
    } else {
        pParams->m_nMarginModeLeft = libzarn::CLayoutParams::MARGIN_PERCENT_OF_PARENT;
        pParams->m_fMarginValueLeft = fFraction;
    }
    // The margin fields are written directly, so the change flag and the layout request have to
    // follow here, after both mode and value are set.
    pParams->m_bRelativeMarginsChanged = true;
    pObject->RequestLayout();
}

// Only the shown count is capped: 12 done of 10 reads "10/10". The casts match %lld, since int64_t
// is plain long on some platforms.
TKtvString<char> ProgressText(int64_t nDone, int64_t nTarget)
{
    TKtvString<char> strText;
    strText.Format("%lld/%lld", static_cast<long long>(std::min(nDone, nTarget)), static_cast<long long>(nTarget));
    return strText;
}

// The format must take exactly one int, as %d does. Values outside the int range are pinned to its
// ends instead of wrapping to an unrelated number.
TKtvString<char> Numbered(const char* pszFormat, int64_t nValue)
{
    TKtvString<char> strText;
    strText.Format(pszFormat, static_cast<int>(std::clamp<int64_t>(nValue, INT32_MIN, INT32_MAX)));
    return strText;
}

// Null for an object without the image interface. The image helpers do nothing in that case, and
// ImageChild uses it to reject a child of the wrong kind.
libzarn::IImage* AsImage(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IImage*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                   : nullptr;
}

void ReloadTexture(libzarn::IDisplayObject* pObject)
{
    libzarn::IImage* pImage = AsImage(pObject);
    // An image that still has a texture is left alone, so repeated calls do not set it again.
    if (!pImage || pImage->GetTexture())
        return;
    std::string strName;
    pImage->GetTextureName(strName);
    if (!strName.empty())
        pImage->SetTexture(strName);
}

void SetImageTexture(libzarn::IDisplayObject* pObject, const TKtvString<char>& strName)
{
    if (libzarn::IImage* pImage = AsImage(pObject))
        pImage->SetTexture(std::string(strName.c_str()));
}

void SetBlackWhite(libzarn::IDisplayObject* pObject, bool bOn)
{
    if (libzarn::IImage* pImage = AsImage(pObject))
        pImage->SetBlackWhiteState(bOn);
}

void SetColour(libzarn::IDisplayObject* pObject, uint32_t uColour)
{
    if (pObject)
        pObject->SetColor(libzarn::SColor(uColour));
}

SCardColours ReadCardColours(const CKtvVariant& configuration)
{
    SCardColours colours;
    const CKtvVariant* pColours = dbread::IsMap(&configuration) ? dbread::Find(configuration, "colors") : nullptr;
    struct SEntry {
        const char* pszKey;
        uint32_t* pValue;
    };
    // Each key is paired with the address of its field in the local struct. The loop passes the
    // field's present value as the fallback, so a new colour needs only a field with a default and
    // a row here.
    const SEntry aEntries[] = {{"imageCalendarActive", &colours.uCalendarActive},
                               {"imageCalendarCompleted", &colours.uCalendarCompleted},
                               {"imageCalendarDefault", &colours.uCalendarDefault},
                               {"textStepActive", &colours.uStepActive},
                               {"textStepCompleted", &colours.uStepCompleted},
                               {"textRewardActive", &colours.uRewardActive},
                               {"textRewardCompleted", &colours.uRewardCompleted},
                               {"textRewardDescriptionActive", &colours.uRewardDescriptionActive},
                               {"textRewardDescriptionCompleted", &colours.uRewardDescriptionCompleted}};
    for (const SEntry& entry : aEntries)
        *entry.pValue = missions::ReadUInt(pColours, entry.pszKey, *entry.pValue);
    return colours;
}

const CKtvVariant* Patterns(const CKtvVariant& configuration, int nOrientation)
{
    const CKtvVariant* pAll = dbread::IsMap(&configuration) ? dbread::Find(configuration, "itemChildrenPatterns") : nullptr;
    const CKtvVariant* pPatterns = Key(pAll, nOrientation == 2 ? "landscape" : "portrait");
    return dbread::IsMap(pPatterns) ? pPatterns : nullptr;
}

std::shared_ptr<libzarn::IDisplayObject> ChildByPattern(libzarn::IDisplayObject* pContainer,
                                                        const CKtvVariant* pPatterns, const char* pszKey)
{
    const CKtvVariant* pPath = Key(pPatterns, pszKey);
    if (!pContainer || !pPath || pPath->GetType() != CKtvVariant::Type::STRING)
        return nullptr;
    return Objects::ChildAt(pContainer, pPath->AsString());
}

namespace {

// A pattern that leads to something other than a text gives an empty pointer, just like a missing
// child, so the fill functions have one case to handle.
std::shared_ptr<libzarn::IDisplayObject> TextChild(libzarn::IDisplayObject* pContainer, const CKtvVariant* pPatterns,
                                                   const char* pszKey)
{
    std::shared_ptr<libzarn::IDisplayObject> spChild = ChildByPattern(pContainer, pPatterns, pszKey);
    return Objects::AsText(spChild.get()) ? spChild : nullptr;
}

std::shared_ptr<libzarn::IDisplayObject> ImageChild(libzarn::IDisplayObject* pContainer, const CKtvVariant* pPatterns,
                                                    const char* pszKey)
{
    std::shared_ptr<libzarn::IDisplayObject> spChild = ChildByPattern(pContainer, pPatterns, pszKey);
    return AsImage(spChild.get()) ? spChild : nullptr;
}

} // namespace

// Only a missing container ends the search. With cards 0, 1 and 3 present, the result holds 0 and
// 1. A card whose children are not found is still added, with those pointers empty, so that
// indices keep matching the numbers in the names.
std::vector<SDayCard> FindDayCards(libzarn::IDisplayObject* pRoot, const TKtvString<char>& strRootId,
                                   const CKtvVariant* pPatterns, bool bStepName)
{
    std::vector<SDayCard> vecCards;
    for (int n = 0;; ++n) {
        SDayCard card;
        card.spContainer = Objects::Find(pRoot, Objects::Numbered(strRootId + "ItemDayMission", n));
        if (!card.spContainer)
            break;
        libzarn::IDisplayObject* pCard = card.spContainer.get();
        card.spImageCalendar = ImageChild(pCard, pPatterns, "imageCalendar");
        card.spTextDayOfMonth = TextChild(pCard, pPatterns, "textDayOfMonth");
        card.spImageDaySymbol = ImageChild(pCard, pPatterns, "imageDaySymbol");
        // Left empty on request, the step name pointer is what makes FillStepTexts skip the name.
        if (bStepName)
            card.spTextStepName = TextChild(pCard, pPatterns, "textStepName");
        card.spTextStepDescription = TextChild(pCard, pPatterns, "textStepDescription");
        card.spTextStepProgress = TextChild(pCard, pPatterns, "textStepProgress");
        card.spTextRewardLabel = TextChild(pCard, pPatterns, "textRewardLabel");
        card.spTextRewardDescription = TextChild(pCard, pPatterns, "textRewardDescription");
        card.spImageCheckmark = ImageChild(pCard, pPatterns, "imageCheckmark");
        vecCards.push_back(std::move(card));
    }
    return vecCards;
}

// An empty container is accepted and gives a slot with empty children. The reward's pattern key is
// a parameter because callers may keep that text under different keys.
SMissionSlot FindMissionSlot(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, const CKtvVariant* pPatterns,
                             const char* pszRewardKey)
{
    SMissionSlot slot;
    slot.spContainer = spContainer;
    slot.spDescription = TextChild(spContainer.get(), pPatterns, "additionalMissionTextDescription");
    slot.spReward = TextChild(spContainer.get(), pPatterns, pszRewardKey);
    slot.spProgress = TextChild(spContainer.get(), pPatterns, "additionalMissionTextProgress");
    return slot;
}

std::vector<SMissionSlot> FindMissionSlots(libzarn::IDisplayObject* pRoot, const TKtvString<char>& strPrefix,
                                           const CKtvVariant* pPatterns, const char* pszRewardKey)
{
    std::vector<SMissionSlot> vecSlots;
    for (int n = 0;; ++n) {
        std::shared_ptr<libzarn::IDisplayObject> spContainer =
            Objects::Find(pRoot, Objects::Numbered(strPrefix + "ContainerAdditionalMission", n));
        if (!spContainer)
            break;
        vecSlots.push_back(FindMissionSlot(spContainer, pPatterns, pszRewardKey));
    }
    return vecSlots;
}

SPageObjects FindPageObjects(libzarn::IDisplayObject* pRoot, const TKtvString<char>& strRootId,
                             const CKtvVariant* pPatterns, bool bStepName)
{
    SPageObjects objects;
    objects.spExpiredText = Objects::Find(pRoot, strRootId + "TextExpiredValue");
    objects.spReadMoreLayout = Objects::Find(pRoot, strRootId + "ReadMoreLayout");
    Objects::AttachLinkOpener(objects.spReadMoreLayout.get());
    objects.vecDayItems = FindDayCards(pRoot, strRootId, pPatterns, bStepName);
    objects.vecAdditionalMissions = FindMissionSlots(pRoot, strRootId, pPatterns, "additionalMissionRewardDescription");
    return objects;
}

// pLayouts must point to at least two variants. The configuration and both layouts are overwritten
// even when the result is false, so the caller should not use them without checking it.
bool ReadPageDefinitions(IPromotionProviderItem* pItem, CKtvObject* pDefinitions, const char* pszDefaultPrefix,
                         CKtvVariant& configuration, CKtvVariant* pLayouts)
{
    TKtvString<char> strPrefix = pszDefaultPrefix;
    missions::ReadText(pItem ? pItem->GetPromotionProviderItemCustomDefData() : nullptr, "containerDefPrefix", strPrefix);
    configuration = Objects::Definition(pDefinitions, strPrefix + "Configuration");
    pLayouts[1] = Objects::Definition(pDefinitions, strPrefix + "Landscape");
    pLayouts[0] = Objects::Definition(pDefinitions, strPrefix + "Portrait");
    // The configuration and the landscape layout are required on every device; only the portrait
    // one is excused, when the device type is 1.
    return configuration.GetType() != CKtvVariant::Type::NONE && pLayouts[1].GetType() != CKtvVariant::Type::NONE &&
           (pLayouts[0].GetType() != CKtvVariant::Type::NONE || Objects::DeviceType() == 1);
}

// bShown is not consulted, so the caller decides whether to fill and show the slot; a week that
// was not found would read 0, 1 and 31. The progress text is left untouched as well.
void FillWeeklyTexts(const SMissionSlot& slot, const SWeeklyMission& week, libzarn::CLangLocalizer* pLocalizer)
{
    Objects::SetText(slot.spReward.get(), missions::LocalText(pLocalizer, WEEKLY_REWARD_KEY));
    const TKtvString<char> strRequired = Numbered("%d", week.nRequired);
    const TKtvString<char> strStart = Numbered("%d", week.nStartDay);
    const TKtvString<char> strEnd = Numbered("%d", week.nEndDay);
    Objects::SetText(slot.spDescription.get(),
                     FormatStringWithTags(missions::LocalText(pLocalizer, WEEKLY_DESCRIPTION_KEY).c_str(),
                                          strRequired.c_str(), strStart.c_str(), strEnd.c_str()));
}

bool FillStepTexts(const SDayCard& card, const CKtvVariant* pMission, libzarn::CLangLocalizer* pLocalizer,
                   const SCardColours* pColours, bool bDone)
{
    const CKtvVariant* pSteps = Key(pMission, "steps");
    const missions::SMissionStep step =
        dbread::VectorSize(pSteps) > 0 ? missions::ReadStep(dbread::At(*pSteps, 0)) : missions::SMissionStep();
    // Returns before anything is written, so on false the card keeps its previous texts, colours
    // and visibility.
    if (!step.bValid || step.nId <= 0)
        return false;
    // The 0 used without pColours is only a placeholder: every use of uStep below is behind a
    // check of pColours.
    const uint32_t uStep = pColours ? (bDone ? pColours->uStepCompleted : pColours->uStepActive) : 0;
    if (card.spTextStepName) {
        // The name is looked up with a new step that carries just the id, while the description
        // below gets the step as read, with its tags.
        TKtvString<char> strName = missions::StepText(pLocalizer, missions::DEFAULT_STEP_NAME_PREFIX, missions::SMissionStep{true, step.nId, false, {}});
        Objects::SetText(card.spTextStepName.get(), strName + ":");
        if (pColours)
            missions::SetTextColor(card.spTextStepName.get(), uStep);
    }
    Objects::SetText(card.spTextStepDescription.get(), missions::StepText(pLocalizer, missions::DEFAULT_STEP_DESC_PREFIX, step));
    if (pColours)
        missions::SetTextColor(card.spTextStepDescription.get(), uStep);
    const CKtvVariant* pPhase = Key(pMission, "phaseid");
    // The phase number completes the language key, so phase 3 looks up
    // "srv.mission.phase.prize.3".
    if (dbread::IsScalar(pPhase)) {
        Objects::SetText(card.spTextRewardDescription.get(),
                         missions::LocalText(pLocalizer, Numbered("srv.mission.phase.prize.%d", dbread::Int64(pPhase))));
        if (pColours)
            missions::SetTextColor(card.spTextRewardDescription.get(),
                                   bDone ? pColours->uRewardDescriptionCompleted : pColours->uRewardDescriptionActive);
    }
    // Visibility is set in both cases, so a card filled again with another mission does not keep
    // the earlier state.
    Objects::SetVisible(card.spTextRewardDescription.get(), dbread::IsScalar(pPhase));
    return true;
}

void FillStepProgress(const SDayCard& card, const CKtvVariant* pProgress)
{
    const int64_t nMax = dbread::Int64(Key(pProgress, "max"));
    const int64_t nCurrent = dbread::Int64(Key(pProgress, "current"));
    // A finished step needs no counter: 2 of 5 shows "2/5" and 5 of 5 hides it. Unlike
    // ProgressText, the current value is not capped, so 7 of 5 would show "7/5".
    const bool bShown = dbread::IsMap(pProgress) && nMax != 0 && nMax != nCurrent;
    if (bShown) {
        TKtvString<char> strText;
        strText.Format("%lld/%lld", static_cast<long long>(nCurrent), static_cast<long long>(nMax));
        Objects::SetText(card.spTextStepProgress.get(), strText);
    }
    Objects::SetVisible(card.spTextStepProgress.get(), bShown);
}

// Slot n takes mission n, and missions beyond the number of slots are not shown. Slots are shown
// again as well as hidden, so the function can be repeated when the choice changes.
void FillPageAdditionalMissions(const std::vector<SMissionSlot>& vecSlots, const std::vector<SAdditionalMission>& vecShown,
                                int64_t nCompleted, libzarn::CLangLocalizer* pLocalizer, const SCardColours& colours)
{
    for (size_t n = 0; n < vecSlots.size(); ++n) {
        const SMissionSlot& slot = vecSlots[n];
        if (n >= vecShown.size()) {
            Objects::SetVisible(slot.spContainer.get(), false);
            continue;
        }
        const SAdditionalMission& mission = vecShown[n];
        Objects::SetText(slot.spDescription.get(), missions::LocalText(pLocalizer, mission.strPrefix + "description"));
        Objects::SetText(slot.spReward.get(), missions::LocalText(pLocalizer, mission.strPrefix + "reward"));
        if (mission.nTarget > 0) {
            Objects::SetText(slot.spProgress.get(), ProgressText(nCompleted, mission.nTarget));
            // The colour compares the uncapped count with the target, so 12 of 10 reads "10/10" in
            // the completed colour and 9 of 10 gets the default one.
            missions::SetTextColor(slot.spProgress.get(),
                                   nCompleted >= mission.nTarget ? colours.uCalendarCompleted : colours.uCalendarDefault);
        }
        // Without a target the progress text keeps its old content and colour, so it must be
        // hidden here.
        Objects::SetVisible(slot.spProgress.get(), mission.nTarget > 0);
        Objects::SetVisible(slot.spContainer.get(), true);
    }
}

} // namespace ktvpokerlib::calendars
