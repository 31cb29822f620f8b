// The daily-specials page: its definitions, its layout per stage and orientation, the window's questions, the
// message table, the join button and the week view it opens.

#include "client/ui/promotions/pages/dailySpecials/CDailySpecialsPromoViewPage.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "client/ui/promotions/pages/dailySpecials/CDailySpecialsPromoFullView.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

using ktvpokerlib::CKtvStageLock;
namespace dbread = ktvpokerlib::dbread;

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// Gives null for a missing object. The result is a raw pointer into spObject and does not keep it
// alive, so whoever stores it must also hold the object, as AssignChildren does through vecHeld.
libzarn::ITextField* TextOf(const Object& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

int DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

// A missing device counts as desktop, which matters in ReadDefinitions, where desktop may go
// without a portrait layout.
bool IsDesktop()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return !pDevice || pDevice->GetDeviceType() == 1;
}

bool IsFilledMap(const CKtvVariant& value) { return value.GetType() == CKtvVariant::Type::MAP && !value.AsMap().empty(); }

// Caps instead of casting straight away: a value of 2^63 or more would otherwise turn negative and
// look like a time before 1970.
int64_t Clamped(uint64_t ullValue) { return ullValue > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(ullValue); }

// a - b, held at the int64 bounds (a start far in the future against a server clock before 1970).
int64_t SecondsBetween(int64_t a, int64_t b)
{
    int64_t nOut = 0;
    // A subtraction overflows only when the signs differ, so the sign of b tells the direction.
    // INT64_MAX minus -1 is too large and gives INT64_MAX; a very negative a minus a positive b
    // gives INT64_MIN.
    if (__builtin_sub_overflow(a, b, &nOut))
        return b < 0 ? INT64_MAX : INT64_MIN;
    return nOut;
}

} // namespace

// The lifeline stores the page's address; the read-more listener holds it weakly and so notices
// when the page has been destroyed.
CDailySpecialsPromoViewPage::CDailySpecialsPromoViewPage() : m_spLifeline(std::make_shared<CDailySpecialsPromoViewPage*>(this)) {}

CDailySpecialsPromoViewPage::~CDailySpecialsPromoViewPage() = default;

// Writes hours and minutes as four digits without a separator, rounding a started minute up. 3661
// seconds become "0102" and 61 seconds become "0002"; zero or negative input gives "0000". The
// array reference fixes the buffer size at compile time.
void CDailySpecialsPromoViewPage::FillCountdownText(int64_t nSecondsLeft, char (&szText)[COUNTDOWN_CELLS + 1])
{
    int64_t nHours = 0;
    int64_t nMinutes = 0;
    if (nSecondsLeft > COUNTDOWN_MAX_SECONDS) {
        nHours = 99;
        nMinutes = 59;
    } else if (nSecondsLeft > 0) {
        nHours = nSecondsLeft / 3600;
        // Minutes left after the whole hours, plus one if any seconds remain. For 3661 that is 61
        // - 60 + 1 = 2.
        nMinutes = nSecondsLeft / 60 - 60 * nHours + (nSecondsLeft % 60 != 0 ? 1 : 0);
        // Rounding up can reach 60, which has to carry: 3541 seconds give 59 + 1 minutes and
        // become "0100" rather than "0060".
        if (nMinutes == 60) {
            ++nHours;
            nMinutes = 0;
        }
        // The carry may push the hours to 100, and '0' + 10 is no longer a digit, so the text is
        // held at 99 hours 59 minutes.
        if (nHours > 99) {
            nHours = 99;
            nMinutes = 59;
        }
    }
    szText[0] = static_cast<char>('0' + nHours / 10);
    szText[1] = static_cast<char>('0' + nHours % 10);
    szText[2] = static_cast<char>('0' + nMinutes / 10);
    szText[3] = static_cast<char>('0' + nMinutes % 10);
    szText[4] = 0;
}

TKtvString<char> CDailySpecialsPromoViewPage::CountdownText(int64_t nSecondsLeft)
{
    char szText[COUNTDOWN_CELLS + 1];
    FillCountdownText(nSecondsLeft, szText);
    return szText;
}

// Shrinks the range to the earliest and latest tournament "time" inside it. With 1000 to 5000 and
// times 500, 1500, 4000 and 6000 the result is 1500 to 4000. A single match makes both ends equal,
// and without a match the range stays as it was.
void CDailySpecialsPromoViewPage::NarrowToTournamentHours(const std::vector<CKtvVariant>& vecTournaments, int64_t& nFrom,
                                                           int64_t& nTo)
{
    bool bFound = false;
    int64_t nEarliest = 0;
    int64_t nLatest = 0;
    for (const CKtvVariant& tournament : vecTournaments) {
        const CKtvVariant* pTime = dbread::IsMap(&tournament) ? dbread::Find(tournament, "time") : nullptr;
        // Entries that are not maps or carry no numeric time are skipped, so one malformed row
        // does not spoil the others.
        if (!dbread::IsNumber(pTime))
            continue;
        const int64_t nTime = dbread::Int64(pTime);
        // Both bounds are inclusive: a time equal to nFrom or nTo counts.
        if (nTime < nFrom || nTime > nTo)
            continue;
        // The first match seeds both values; comparing with the initial 0 would make 0 the
        // earliest time whenever real timestamps are positive.
        nEarliest = bFound ? std::min(nEarliest, nTime) : nTime;
        nLatest = bFound ? std::max(nLatest, nTime) : nTime;
        bFound = true;
    }
    if (!bFound)
        return;
    nFrom = nEarliest;
    nTo = nLatest;
}

// Looks up all required definitions into locals first and writes members only after the last
// check, so a false result leaves the page unchanged.
bool CDailySpecialsPromoViewPage::ReadDefinitions(ktvpokerlib::IPromotionProviderItem* pItem, CKtvObject& definitions)
{
    // The prefix is joined with a fixed suffix: a custom prefix "abc" leads to "abcConfiguration",
    // "abcLandscape" and "abcPortrait". An absent, empty or non-string custom prefix keeps the
    // default.
    TKtvString<char> strPrefix = DEFAULT_DEF_PREFIX;
    const CKtvVariant* pCustom = pItem->GetPromotionProviderItemCustomDefData();
    if (const CKtvVariant* pPrefix = dbread::IsMap(pCustom) ? dbread::Find(*pCustom, "containerDefPrefix") : nullptr;
        pPrefix && pPrefix->GetType() == CKtvVariant::Type::STRING && !pPrefix->AsString().empty())
        strPrefix = pPrefix->AsString();
    CKtvVariant configuration;
    if (!definitions.GetParameter(strPrefix + "Configuration", configuration) || !dbread::IsMap(&configuration))
        return false;
    CKtvVariant landscape;
    if (!definitions.GetParameter(strPrefix + "Landscape", landscape) || !IsFilledMap(landscape))
        return false;
    CKtvVariant portrait;
    // Desktop may lack a usable portrait layout. The stored portrait value can then be empty, and
    // AssignObjects checks for that before building from it.
    if ((!definitions.GetParameter(strPrefix + "Portrait", portrait) || !IsFilledMap(portrait)) && !IsDesktop())
        return false;
    m_varConfiguration = configuration;
    // Portrait at 0 and landscape at 1 must agree with OrientationIndex, which AssignObjects uses
    // to pick the entry.
    m_varPageDefinitions[0] = portrait;
    m_varPageDefinitions[1] = landscape;
    // A missing or non-string entry leaves the target member untouched, so its previous value
    // stays in force.
    auto text = [&](const char* pszKey, CKtvVariant& out) {
        if (const CKtvVariant* p = dbread::Find(m_varConfiguration, pszKey); p && p->GetType() == CKtvVariant::Type::STRING)
            out = *p;
    };
    text("langIdFormatEventTitle", m_varLangIdEventTitle);
    text("langIdFormatEventDescription", m_varLangIdEventDescription);
    text("langIdFormatEventDescriptionNonMonetary", m_varLangIdEventDescriptionNonMonetary);
    text("langIdPageHeaderCustomButtonLabel", m_varLangIdCustomButtonLabel);
    if (const CKtvVariant* pId = dbread::Find(m_varConfiguration, "messageIdPageHeaderCustomButton"); dbread::IsNumber(pId))
        m_nCustomButtonMessageId = dbread::Int(pId, ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW);
    return true;
}

bool CDailySpecialsPromoViewPage::Create(ktvpokerlib::IPromotionProviderItem* pItem,
                                         const std::shared_ptr<libzarn::IDisplayObject>& pagesContainer,
                                         CKtvObject* pDefinitions)
{
    // A set m_pStage doubles as the sign that the page was already created, so a second call
    // fails. A container that is not on a stage is refused because a null m_pStage means "not
    // created" to Show and OpenPromoFullView.
    if (!pItem || !pDefinitions || !pagesContainer || m_pStage || !pagesContainer->GetStage())
        return false;
    // The container is remembered by id, not by pointer, because AssignObjects looks it up again
    // on whichever stage it is given.
    const char* pszId = pagesContainer->GetID();
    if (!pszId || !*pszId)
        return false;
    ktvpokerlib::IPromotionsHelperService* pPromotions = ktvpokerlib::CKtvPokerLibHelpersCollection::GetPromotionsHelperService();
    void* pDaily = nullptr;
    if (!pPromotions ||
        !pPromotions->QueryProviderItem(ktvpokerlib::IDailySpecialsPromotionProviderItem::IID, false, &pDaily) || !pDaily)
        return false;
    if (!ReadDefinitions(pItem, *pDefinitions))
        return false;
    m_pPromotions = pPromotions;
    // The provider item arrives as void*, so this cast is correct only as long as its type matches
    // the IID queried above.
    m_pDailyItem = static_cast<ktvpokerlib::IDailySpecialsPromotionProviderItem*>(pDaily);
    m_pItem = pItem;
    m_spTournaments = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTournamentsDataTable();
    m_strContainerId = pszId;
    // Set after the last check that can fail, so a failed Create leaves the page uncreated and may
    // be tried again.
    m_pStage = pagesContainer->GetStage();
    // Kept as a raw pointer and used when the week view is first opened, possibly much later, so
    // the definitions must outlive the page.
    m_pDefinitions = pDefinitions;
    return true;
}

// The result refers to a mutable member that each call rebuilds, so a reference kept from an
// earlier call changes with it. It is empty when there is no localizer, no configured id or no
// such label.
const TKtvString<char>& CDailySpecialsPromoViewPage::GetCustomButtonLabelText() const
{
    m_strCustomButtonLabel.clear();
    const libzarn::CLangLocalizer* pLocalizer = libzarn::CBoss::GetInstance()->GetLangLocalizer(nullptr);
    if (pLocalizer && m_varLangIdCustomButtonLabel.GetType() == CKtvVariant::Type::STRING &&
        pLocalizer->IsLabelExists(m_varLangIdCustomButtonLabel.AsString()))
        m_strCustomButtonLabel = pLocalizer->GetText(m_varLangIdCustomButtonLabel.AsString(), false);
    return m_strCustomButtonLabel;
}

// Returns false and leaves out untouched when the item's custom data names no banner textures.
bool CDailySpecialsPromoViewPage::GetPageBannerDefinition(CKtvVariant& out)
{
    const CKtvVariant* pCustom = m_pItem ? m_pItem->GetPromotionProviderItemCustomDefData() : nullptr;
    const CKtvVariant* pBanner = dbread::IsMap(pCustom) ? dbread::Find(*pCustom, "cpViewBannerTextures") : nullptr;
    if (!pBanner)
        return false;
    out = *pBanner;
    return true;
}

bool CDailySpecialsPromoViewPage::Show(bool bShow)
{
    // Asking for the state the page is already in changes nothing and reports false.
    if (bShow == m_bVisible || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        AssignObjects(m_pStage, DeviceOrientation());
        // Without a set nothing can be shown. Returning before m_bVisible changes keeps the page
        // hidden, so a later Show(true) tries again.
        if (!m_pCurrentSet)
            return false;
        UpdateViewData();
    } else {
        // The week view was opened from this page and is closed along with it; the countdown timer
        // must not keep running for a hidden page either.
        if (m_spWeekView)
            m_spWeekView->Show(false);
        StopCountdown();
    }
    if (m_pCurrentSet && m_pCurrentSet->spRoot)
        m_pCurrentSet->spRoot->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

// Makes the set of pStage current. A set that still has its root is reused as it is, one without a
// root finds it again on the stage by id, and an unknown stage gets a new tree built from the
// definition for nOrientation.
void CDailySpecialsPromoViewPage::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage)
        return;
    const auto it = m_mapSets.find(pStage);
    if (it != m_mapSets.end() && it->second->spRoot) {
        m_pCurrentSet = it->second.get();
        return;
    }
    __SDisplayObjectsSet__* pSet = it != m_mapSets.end() ? it->second.get() : nullptr;
    if (pSet) {
        pSet->spRoot = m_strRootId.empty() ? nullptr : pStage->GetDisplayObjectPtr(std::string(m_strRootId.c_str()));
        if (!pSet->spRoot)
            return;
    } else {
        // Cleared before building, so a failure below leaves no current set instead of the one
        // from another stage.
        m_pCurrentSet = nullptr;
        const CKtvVariant& definition = m_varPageDefinitions[OrientationIndex(nOrientation)];
        const Object spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        if (!IsFilledMap(definition) || !spContainer || !pCreator)
            return;
        const Object spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
        if (!spRoot)
            return;
        // The id of the first root built is kept for the lookup above, which needs it when a set
        // has lost its root.
        if (m_strRootId.empty() && spRoot->GetID())
            m_strRootId = spRoot->GetID();
        // Hidden before it joins the container, so the tree does not appear until Show or
        // OnOrientationChanged has filled it with data.
        spRoot->SetVisible(false);
        spContainer->AddChild(spRoot, true);
        // The map entry is created only once a root exists, so a failed build leaves no
        // half-filled set behind for this stage.
        std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapSets[pStage];
        upSet = std::make_unique<__SDisplayObjectsSet__>();
        pSet = upSet.get();
        pSet->spRoot = spRoot;
    }
    AssignChildren(*pSet, nOrientation);
    m_pCurrentSet = pSet;
}

// Resolves the configured child paths for the orientation. Without patterns the set keeps just its
// root, and since each child may be null, the update methods test every pointer before use.
void CDailySpecialsPromoViewPage::AssignChildren(__SDisplayObjectsSet__& set, int nOrientation)
{
    const CKtvVariant* pAll = dbread::Find(m_varConfiguration, "childrenPatterns");
    const CKtvVariant* pPatterns =
        dbread::IsMap(pAll) ? dbread::Find(*pAll, nOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? "landscape" : "portrait")
                            : nullptr;
    if (!dbread::IsMap(pPatterns))
        return;
    auto child = [&](const char* pszKey) -> Object {
        const CKtvVariant* pPattern = dbread::Find(*pPatterns, pszKey);
        return pPattern && pPattern->GetType() == CKtvVariant::Type::STRING
                   ? libzarn::CDisplayObject::GetChildByIndexPattern(set.spRoot.get(), pPattern->AsString())
                   : nullptr;
    };
    // The set stores some children as raw pointers of a more specific type; adding the shared
    // pointer to vecHeld keeps the object behind them alive.
    auto held = [&](Object spObject) {
        if (spObject)
            set.vecHeld.push_back(spObject);
        return spObject;
    };
    set.spTodayEventInfo = child("containerTodayEventInfo");
    set.spButtonOpenEventView = child("buttonOpenEventView");
    set.spReadMoreLink = child("readMoreLinkContainer");
    set.pImageEvent = dynamic_cast<libzarn::CImage*>(held(child("imageEvent")).get());
    set.pTextEventTitle = TextOf(held(child("textEventTitle")));
    set.pTextEventDescription = TextOf(held(child("textEventDescription")));
    set.spTomorrowEvent = child("containerTomorrowEvent");
    set.pTextTomorrowEventTitle = TextOf(held(child("textTomorrowEventTitle")));
    set.spGameStartCountdown = child("containerGameStartCountdown");
    // A set can pass through here again after its root was found anew; without clearing, the old
    // cells would stay in front of the new ones.
    set.vecCountdownDigits.clear();
    const CKtvVariant* pDigits = dbread::Find(*pPatterns, "objectsGameStartCountdownDigits");
    for (size_t n = 0; set.spGameStartCountdown && n < dbread::VectorSize(pDigits); ++n) {
        const CKtvVariant* pPath = dbread::At(*pDigits, n);
        Object spCell = pPath && pPath->GetType() == CKtvVariant::Type::STRING
                            ? libzarn::CDisplayObject::GetChildByIndexPattern(set.spGameStartCountdown.get(), pPath->AsString())
                            : nullptr;
        auto* pCell = dynamic_cast<ktvpokerlib::CDigitalDigitCell*>(spCell.get());
        // Stops at the first cell that cannot be resolved instead of skipping it, because a cell's
        // position selects its digit. If cell 1 were skipped, cell 2 would move to index 1 and
        // show the second hour digit in place of the first minute digit.
        if (!pCell)
            break;
        held(spCell);
        set.vecCountdownDigits.push_back(pCell);
    }
    if (set.spReadMoreLink) {
        // One listener is created on first need and shared by the read-more links of all sets. It
        // captures the weak lifeline, so a touch that arrives after the page is gone does nothing.
        if (!m_spReadMoreListener) {
            const std::weak_ptr<CDailySpecialsPromoViewPage*> wpLifeline = m_spLifeline;
            m_spReadMoreListener = libzarn::CEventListener::Create(libzarn::IDisplayObject::EVENT_TOUCH_END, [wpLifeline](libzarn::IEvent*) {
                if (const auto spPage = wpLifeline.lock())
                    (*spPage)->OnReadMoreLinkClicked();
            });
        }
        set.spReadMoreLink->AddEventListener(m_spReadMoreListener);
    }
}

// Caches the record through a weak pointer: as long as someone holds it the same record comes
// back, and once it has expired a new one is requested. The caller's shared pointer keeps it alive
// while in use.
std::shared_ptr<CDailySpecialsPromoViewPage::EventRecord> CDailySpecialsPromoViewPage::TodayEvent()
{
    std::shared_ptr<EventRecord> spToday = m_wpTodayEvent.lock();
    if (!spToday && m_pDailyItem) {
        spToday = m_pDailyItem->GetTodayEventRecordPtr();
        m_wpTodayEvent = spToday;
    }
    return spToday;
}

// With the format "title_%d_text" and id 7 the result is "title_7_text". Only the first "%d" is
// replaced, a format without it is returned unchanged, and a missing or non-string one gives an
// empty text.
TKtvString<char> CDailySpecialsPromoViewPage::FormatLangId(const CKtvVariant* pFormat, int32_t nEventId) const
{
    // The configured format names the place of the event id with "%d"; nothing else in it is a conversion.
    if (!pFormat || pFormat->GetType() != CKtvVariant::Type::STRING)
        return TKtvString<char>();
    const std::string strFormat = pFormat->AsString().c_str();
    const size_t nAt = strFormat.find("%d");
    if (nAt == std::string::npos)
        return strFormat.c_str();
    return (strFormat.substr(0, nAt) + std::to_string(nEventId) + strFormat.substr(nAt + 2)).c_str();
}

// Fills the current set from today's and tomorrow's records. The two are handled independently, so
// tomorrow's teaser can show on a day without an event.
void CDailySpecialsPromoViewPage::UpdateViewData()
{
    if (!m_pCurrentSet)
        return;
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    const std::shared_ptr<EventRecord> spToday = TodayEvent();
    // An id below 1 counts as no event even if a record exists. The later uses of spToday rely on
    // this flag for their null check.
    const bool bToday = spToday && spToday->nId >= 1;
    if (bToday) {
        if (set.pTextEventTitle)
            set.pTextEventTitle->SetTextLangId(FormatLangId(&m_varLangIdEventTitle, spToday->nId));
        UpdateEventDescriptionText();
        if (set.pImageEvent)
            set.pImageEvent->SetTexture("iconDailySpecialsEvent" + std::to_string(spToday->nId));
    }
    if (set.spGameStartCountdown) {
        const int64_t nStart = Clamped(spToday ? spToday->ullStart : 0);
        // Counts down only to an event that begins later than its day does and has not begun yet;
        // one starting exactly at the day's start gets no countdown.
        const bool bCountdown = bToday && spToday->ullDayStart < spToday->ullStart &&
                                ktvpokerlib::CDateTimeUtil::GetTimestamp() < nStart;
        if (bCountdown) {
            // The digits are written before the container becomes visible, so values from an
            // earlier countdown do not appear. The timer then reports to OnMessage with this
            // container as sender.
            UpdateGameStartCountdownValue();
            set.spGameStartCountdown->SetTimer(1000, true);
            set.spGameStartCountdown->SetVisible(true);
        } else {
            StopCountdown();
        }
    }
    EventRecord tomorrow;
    const bool bTomorrow = m_pDailyItem && m_pDailyItem->GetTomorrowEventRecord(tomorrow) && tomorrow.nId > 0;
    if (bTomorrow && set.pTextTomorrowEventTitle)
        set.pTextTomorrowEventTitle->SetTextLangId(FormatLangId(&m_varLangIdEventTitle, tomorrow.nId));
    if (set.spTomorrowEvent)
        set.spTomorrowEvent->SetVisible(bTomorrow);
    if (set.spTodayEventInfo)
        set.spTodayEventInfo->SetVisible(bToday);
}

void CDailySpecialsPromoViewPage::StopCountdown()
{
    if (!m_pCurrentSet || !m_pCurrentSet->spGameStartCountdown)
        return;
    m_pCurrentSet->spGameStartCountdown->SetTimer(0, false);
    m_pCurrentSet->spGameStartCountdown->SetVisible(false);
}

// Runs once when the countdown starts and again on each timer message, working out the remaining
// time from the clock every time, so late or lost ticks do not add up to an error.
void CDailySpecialsPromoViewPage::UpdateGameStartCountdownValue()
{
    if (!m_pCurrentSet)
        return;
    const std::shared_ptr<EventRecord> spToday = TodayEvent();
    const int64_t nLeft = spToday ? SecondsBetween(Clamped(spToday->ullStart), ktvpokerlib::CDateTimeUtil::GetTimestamp()) : 0;
    char szText[COUNTDOWN_CELLS + 1];
    FillCountdownText(nLeft, szText);
    const std::vector<ktvpokerlib::CDigitalDigitCell*>& vecCells = m_pCurrentSet->vecCountdownDigits;
    // Bounded by the cells found as well as by the text length, so a layout with fewer cells shows
    // the leading digits and surplus cells are left alone.
    for (size_t n = 0; n < vecCells.size() && n < COUNTDOWN_CELLS; ++n)
        vecCells[n]->SetDigit(szText[n], false);
    // Because minutes are rounded up, "0001" stays until the last second; at zero the timer is
    // stopped and the container hidden.
    if (nLeft <= 0)
        StopCountdown();
}

void CDailySpecialsPromoViewPage::UpdateEventDescriptionText()
{
    const std::shared_ptr<EventRecord> spToday = TodayEvent();
    if (!m_pCurrentSet || !m_pCurrentSet->pTextEventDescription || !spToday || spToday->nId <= 0)
        return;
    const libzarn::CLangLocalizer* pLocalizer = libzarn::CBoss::GetInstance()->GetLangLocalizer(nullptr);
    TKtvString<char> strLangId = FormatLangId(&m_varLangIdEventDescription, spToday->nId);
    // Where the jurisdiction is not monetary, the separate text is used only if its label exists
    // for this event id; otherwise the normal one remains.
    if (m_pPromotions && !m_pPromotions->IsJurisdicitonMonetary(TKtvString<char>()) &&
        m_varLangIdEventDescriptionNonMonetary.GetType() == CKtvVariant::Type::STRING) {
        const TKtvString<char> strNonMonetary = FormatLangId(&m_varLangIdEventDescriptionNonMonetary, spToday->nId);
        if (pLocalizer && pLocalizer->IsLabelExists(strNonMonetary))
            strLangId = strNonMonetary;
    }
    int64_t nFrom = Clamped(spToday->ullStart);
    int64_t nTo = Clamped(spToday->ullEnd);
    // For a tagged tournament event the displayed hours come from the matching tournaments inside
    // the event's window, so the text can name a shorter span than the record does.
    if (spToday->nEventTableType == TOURNAMENT_TABLE_TYPE && !spToday->vecTags.empty() && m_spTournaments) {
        CKtvVariant filter;
        filter.AddToMap("tags", ktvpokerlib::CKtvPokerLibHelpersCollection::ConvertStringVectorToVariant(spToday->vecTags));
        std::vector<CKtvVariant> vecTournaments;
        m_spTournaments->GetMttValidList(filter, vecTournaments);
        NarrowToTournamentHours(vecTournaments, nFrom, nTo);
    }
    // A missing label leads to an empty template rather than to the raw language id being shown.
    m_pCurrentSet->pTextEventDescription->SetText(CDailySpecialsPromoFullView::FormatEventHours(
        pLocalizer && pLocalizer->IsLabelExists(strLangId) ? pLocalizer->GetText(strLangId, false) : TKtvString<char>(), nFrom, nTo));
}

void CDailySpecialsPromoViewPage::OnReadMoreLinkClicked()
{
    if (!m_pDailyItem)
        return;
    const TKtvString<char> strLink = m_pDailyItem->GetTodayEventReadMoreLink();
    if (!strLink.empty())
        CKtvPokerLibApplicationFactory::OpenAppLink(strLink, false);
}

// Builds the week view on first use. It is stored only after Create succeeded, so a failed attempt
// is repeated on the next request.
void CDailySpecialsPromoViewPage::OpenPromoFullView(const CKtvVariant& payload)
{
    if (!m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    if (!m_spWeekView) {
        auto spView = std::make_shared<CDailySpecialsPromoFullView>();
        const Object spContainer = m_pStage->GetDisplayObjectPtr(std::string(WEEK_VIEW_CONTAINER));
        if (!spView->Create(spContainer, m_pDefinitions))
            return;
        m_spWeekView = spView;
    }
    // Must precede Show(true), since a visible view ignores new parameters; a request that arrives
    // while the week view is open therefore does not change its day.
    m_spWeekView->SetShowParams(payload);
    m_spWeekView->Show(true);
}

// Sends the join message prepared for today's event and then asks for the promotions view to be
// hidden. If no message can be prepared, neither is sent and the view stays open.
void CDailySpecialsPromoViewPage::OnJoinClicked()
{
    const std::shared_ptr<EventRecord> spToday = TodayEvent();
    int nMessageId = 0;
    CKtvVariant data;
    if (!spToday ||
        !ktvpokerlib::CKtvPokerLibHelpersCollection::PrepareDailySpecialsPromoJoinActionFrameworkMessageData(spToday.get(), nMessageId, data))
        return;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    pBoss->BroadcastFrameworkMessage(nMessageId, data);
    pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_HIDE, CKtvVariant());
}

int CDailySpecialsPromoViewPage::PassOn(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    return m_spWeekView ? m_spWeekView->OnMessage(pSender, nMessageId, payload) : MESSAGE_PASSED_ON;
}

int CDailySpecialsPromoViewPage::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    // Handled before the visibility test, so the week view can be requested while the page itself
    // is hidden.
    if (nMessageId == ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW) {
        OpenPromoFullView(payload);
        return MESSAGE_CONSUMED;
    }
    if (!m_bVisible || !m_pCurrentSet)
        return PassOn(pSender, nMessageId, payload);
    // The description is set as finished text with the hours already formatted in, so it has to be
    // rebuilt when the language or time zone changes. Other settings changes skip this step.
    if (!pSender && (nMessageId == libzarn::ZRM_LANGUAGE_CHANGED ||
                     (nMessageId == ZRM_KTVPOKERLIB_SETTINGS_CHANGED && dbread::IsMap(&payload) &&
                      dbread::Find(payload, "timeZone")))) {
        CKtvStageLock lock(m_pStage);
        UpdateEventDescriptionText();
    } else if (!pSender && nMessageId == ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED) {
        CKtvStageLock lock(m_pStage);
        UpdateViewData();
    } else if (pSender && nMessageId == libzarn::ZRM_STAGE_TIMER && pSender == m_pCurrentSet->spGameStartCountdown.get()) {
        CKtvStageLock lock(m_pStage);
        UpdateGameStartCountdownValue();
    } else if (pSender && nMessageId == libzarn::ZRM_LCLICK_END && pSender == m_pCurrentSet->spButtonOpenEventView.get()) {
        // The click is consumed here and does not reach the week view, unlike the messages handled
        // above, which are still passed on.
        OnJoinClicked();
        return MESSAGE_CONSUMED;
    }
    return PassOn(pSender, nMessageId, payload);
}

// Stops the timer and hides the old root but leaves m_bVisible set, which is how
// OnOrientationChanged knows that the page has to reappear.
void CDailySpecialsPromoViewPage::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_bVisible && m_pCurrentSet) {
        CKtvStageLock lock(m_pStage);
        if (m_pCurrentSet->spGameStartCountdown)
            m_pCurrentSet->spGameStartCountdown->SetTimer(0, false);
        if (m_pCurrentSet->spRoot)
            m_pCurrentSet->spRoot->SetVisible(false);
    }
    if (m_spWeekView)
        m_spWeekView->OnBeforeOrientationChanged(eOrientation);
}

void CDailySpecialsPromoViewPage::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                       libzarn::IStage* pStage)
{
    if (m_spWeekView)
        m_spWeekView->OnOrientationChanged(eOrientation, pStage);
    // Taken over even while hidden, so that the next Show builds or finds its objects on the new
    // stage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    // Uses the orientation handed in rather than asking the device as Show does. UpdateViewData
    // then restarts the countdown if it still applies, and the root is revealed last, once its
    // contents are current.
    AssignObjects(pStage, static_cast<int>(eOrientation));
    UpdateViewData();
    if (m_pCurrentSet && m_pCurrentSet->spRoot)
        m_pCurrentSet->spRoot->SetVisible(true);
}
