// The daily-specials week view: configuration, layout per stage, the days' banners and headers, the selection with
// its tweens and glow, the selected day's texts and the message table.

#include "client/ui/promotions/pages/dailySpecials/CDailySpecialsPromoFullView.h"

#include <string>

#include "framework/animation/CTween.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/filters/IFragmentFilter.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

using ktvpokerlib::CKtvStageLock;
namespace dbread = ktvpokerlib::dbread;

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// Shows a week's events as day items, one of them selected with its name and description. Create
// must succeed first, because it supplies the stage and definitions that Show depends on. Show
// resolves the display objects for the stage, loads the week records, paints the items and then
// selects a day, either at once or when the opening animation stops. Objects are kept in one set
// per stage, while the week records, the selected index and the two tweens are shared by the sets.
// An orientation change is a pair of calls: the first clears the old set's effects, the second
// moves to the new stage and reapplies the selection.
libzarn::ITextField* TextOf(const Object& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

libzarn::IImage* ImageOf(const Object& spObject)
{
    return spObject ? static_cast<libzarn::IImage*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                    : nullptr;
}

int DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // Without a device object the view behaves as landscape, which also decides the layout, the
    // banner names and the glow filter.
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

bool IsLandscape(int nOrientation) { return nOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE; }

const libzarn::CLangLocalizer* Localizer() { return libzarn::CBoss::GetInstance()->GetLangLocalizer(nullptr); }

// Appends the number to the text; pszFormat is a plain prefix, not a printf pattern.
// "dailySpecialsFullView.text.nameEvent" with 7 gives "dailySpecialsFullView.text.nameEvent7".
TKtvString<char> Formatted(const char* pszFormat, int32_t nValue)
{
    return (std::string(pszFormat) + std::to_string(nValue)).c_str();
}

// Null when the stage or its window is missing, so callers have to test the result.
libzarn::IJuggler* JugglerOf(libzarn::IStage* pStage)
{
    libzarn::IWindow* pWindow = pStage ? pStage->GetWindowDevice() : nullptr;
    return pWindow ? pWindow->GetJuggler() : nullptr;
}

void SetVisible(const Object& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

} // namespace

// The lifeline holds the address of this view. Listeners keep a weak reference to it, so once the
// view is destroyed their lock fails and they do nothing.
CDailySpecialsPromoFullView::CDailySpecialsPromoFullView() : m_spLifeline(std::make_shared<CDailySpecialsPromoFullView*>(this)) {}

// Takes unfinished tweens out of the juggler, which would otherwise go on running them after the
// view is gone.
CDailySpecialsPromoFullView::~CDailySpecialsPromoFullView() { FinishTweens(true); }

// Fills the text's tags with three values in this order: start, end and the range. The range joins
// a start formatted with a different flag to the normal end, so 18:00 and 20:00 read as
// "18:00-20:00" plus whatever the end's format adds.
TKtvString<char> CDailySpecialsPromoFullView::FormatEventHours(const TKtvString<char>& strText, int64_t nFrom, int64_t nTo)
{
    using ktvpokerlib::CDateTimeUtil;
    const TKtvString<char> strTo = CDateTimeUtil::FormatTimestamp(nTo, "%H:%M", true, true, false);
    const TKtvString<char> strFrom = CDateTimeUtil::FormatTimestamp(nFrom, "%H:%M", true, true, false);
    const TKtvString<char> strPlainFrom = CDateTimeUtil::FormatTimestamp(nFrom, "%H:%M", true, false, false);
    const TKtvString<char> strRange = strPlainFrom + "-" + strTo;
    return FormatStringWithTags(strText.c_str(), strFrom.c_str(), strTo.c_str(), strRange.c_str());
}

int CDailySpecialsPromoFullView::TodayIndex()
{
    const int nDay = ktvpokerlib::CDateTimeUtil::GetTodayDayOfTheWeek();
    // Turns a week counted from day 0 into an index where day 1 comes first: 1 becomes 0, 6
    // becomes 5 and 0 wraps round to 6. Day items and week records use this same order.
    return nDay == 0 ? 6 : nDay - 1;
}

// Succeeds at most once, since a set m_pDefinitions refuses a second call. It needs a container
// that has an id and is already on a stage, the daily-specials provider item, and a configuration
// found in the definitions.
bool CDailySpecialsPromoFullView::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions)
{
    if (!spContainer || !pDefinitions || m_pDefinitions)
        return false;
    ktvpokerlib::IPromotionsHelperService* pPromotions = ktvpokerlib::CKtvPokerLibHelpersCollection::GetPromotionsHelperService();
    void* pDaily = nullptr;
    if (!pPromotions ||
        !pPromotions->QueryProviderItem(ktvpokerlib::IDailySpecialsPromotionProviderItem::IID, false, &pDaily) || !pDaily)
        return false;
    // The container's tag names its configuration: configurationDefId must be a string, and it is
    // the key looked up in the definitions.
    const CKtvVariant& tag = spContainer->GetTag();
    const CKtvVariant* pConfigurationId = dbread::IsMap(&tag) ? dbread::Find(tag, "configurationDefId") : nullptr;
    CKtvVariant configuration;
    if (!pConfigurationId || pConfigurationId->GetType() != CKtvVariant::Type::STRING ||
        !pDefinitions->GetParameter(pConfigurationId->AsString(), configuration))
        return false;
    const char* pszId = spContainer->GetID();
    if (!pszId || !*pszId || !spContainer->GetStage())
        return false;
    // Members are written only after the last check, so a failed Create leaves the view untouched
    // and can be tried again.
    ReadConfiguration(configuration);
    m_pPromotions = pPromotions;
    m_pDailyItem = static_cast<ktvpokerlib::IDailySpecialsPromotionProviderItem*>(pDaily);
    m_strContainerId = pszId;
    m_pStage = spContainer->GetStage();
    m_pDefinitions = pDefinitions;
    return true;
}

// Each numeric setting passes its current value as the fallback, so a key that is absent keeps the
// value already held.
void CDailySpecialsPromoFullView::ReadConfiguration(const CKtvVariant& configuration)
{
    m_varConfiguration = configuration;
    if (!dbread::IsMap(&configuration))
        return;
    if (const CKtvVariant* p = dbread::Find(configuration, "viewLayoutCreateDefIdPrefix"); p && p->GetType() == CKtvVariant::Type::STRING)
        m_varLayoutPrefix = *p;
    if (const CKtvVariant* p = dbread::Find(configuration, "eventsData"); dbread::IsMap(p))
        m_varEventsData = *p;
    // The cached looks are derived from the events data, so they must go whenever that data may
    // have been replaced.
    m_mapEventLooks.clear();
    auto colour = [&](const char* pszKey, uint32_t& uOut) { uOut = dbread::UInt(dbread::Find(configuration, pszKey), uOut); };
    colour("colorBannerHeaderNormal", m_uColorHeaderNormal);
    colour("colorBannerHeaderTextNormal", m_uColorHeaderTextNormal);
    colour("colorBannerHeaderToday", m_uColorHeaderToday);
    colour("colorBannerHeaderTextToday", m_uColorHeaderTextToday);
    m_fScaleNormal = static_cast<float>(dbread::Double(dbread::Find(configuration, "scaleFactorItemNormal"), m_fScaleNormal));
    m_fScaleSelected = static_cast<float>(dbread::Double(dbread::Find(configuration, "scaleFactorItemSelected"), m_fScaleSelected));
    m_nZOrderNormal = dbread::Int(dbread::Find(configuration, "localZOrderNormal"), m_nZOrderNormal);
    m_nZOrderSelected = dbread::Int(dbread::Find(configuration, "localZOrderSelected"), m_nZOrderSelected);
    m_nTweenTime = dbread::Int(dbread::Find(configuration, "timeTweenItemSelect"), m_nTweenTime);
    ReadGlowFilters(dbread::Find(configuration, "glowFilterDataSelectedItem"));
}

// Slot 0 serves portrait and slot 1 landscape, as CurrentGlowFilter reads them. A single map fills
// both slots with separate filter objects; a vector gives one definition per slot.
void CDailySpecialsPromoFullView::ReadGlowFilters(const CKtvVariant* pDefinition)
{
    if (dbread::IsMap(pDefinition)) {
        m_spGlowFilters[0] = libzarn::CDisplayObject::CreateFilterFromDef(*pDefinition);
        m_spGlowFilters[1] = libzarn::CDisplayObject::CreateFilterFromDef(*pDefinition);
        return;
    }
    // Entries beyond the second are ignored, and an entry that is not a map leaves its slot as it
    // was.
    for (size_t n = 0; n < 2 && n < dbread::VectorSize(pDefinition); ++n)
        if (const CKtvVariant* pEntry = dbread::At(*pDefinition, n); dbread::IsMap(pEntry))
            m_spGlowFilters[n] = libzarn::CDisplayObject::CreateFilterFromDef(*pEntry);
}

// Remembers which event the next showing should select. It has no effect while the view is
// visible, and a payload without an integer eventId keeps the earlier request.
void CDailySpecialsPromoFullView::SetShowParams(const CKtvVariant& payload)
{
    if (m_bVisible)
        return;
    const CKtvVariant* pId = dbread::IsMap(&payload) ? dbread::Find(payload, "eventId") : nullptr;
    const bool bInteger = pId && pId->GetType() >= CKtvVariant::Type::BYTE && pId->GetType() <= CKtvVariant::Type::UINT64;
    if (!bInteger)
        return;
    // A value beyond int32 names no event.
    const int64_t nId = pId->GetType() == CKtvVariant::Type::UINT64 && pId->AsUInt64() > static_cast<uint64_t>(INT32_MAX)
                            ? -1
                            : pId->AsInt64();
    // An id of 3000000000 does not fit and becomes -1, which MakeInitialSelection treats as no
    // request because it looks only for ids above 0.
    m_nPendingEventId = nId >= INT32_MIN && nId <= INT32_MAX ? static_cast<int32_t>(nId) : -1;
}

// Returns true only when the visibility changed. It does nothing before a successful Create, as
// there is no stage yet.
bool CDailySpecialsPromoFullView::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    libzarn::IStage* pStage = m_pStage;
    {
        // The inner block ends the lock before the shown or hidden message is posted.
        CKtvStageLock lock(pStage);
        if (bShow) {
            if (m_pDailyItem)
                m_pDailyItem->RequestLoadWeekTextures(0);
            const int nOrientation = DeviceOrientation();
            // The order matters: the objects must be resolved before they can be painted, and the
            // records loaded before UpdateViewData matches them to the items.
            AssignObjects(pStage, nOrientation);
            UpdateWeekEventsData();
            UpdateViewData(nOrientation);
            // Set before the animations start, because OnMessage ignores everything while the flag
            // is false and would drop a stop notice that arrives during the start.
            m_bVisible = true;
            // With an opening animation the selection waits for its stop message in OnMessage;
            // without one it is made here.
            if (!StartShowViewAnimation())
                MakeInitialSelection();
        } else {
            m_vecWeek.clear();
            FinishTweens(false);
            // Index -1 matches no item, so this only takes the selected look off the current day
            // and hides the event details. The next showing then starts with nothing selected.
            SelectItem(-1, true);
            m_nPendingEventId = -1;
        }
        if (m_pCurrentSet)
            SetVisible(m_pCurrentSet->spRoot, bShow);
        m_bVisible = bShow;
    }
    // The shown message is the id directly below the hidden one, so the two ids have to stay
    // adjacent.
    pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_DAILY_SPECIALS_FULL_VIEW_HIDDEN - (bShow ? 1 : 0), CKtvVariant());
    return true;
}

// Brings both tweens to their end state at once. With bRemove false the finished objects stay in
// the members until ApplyItemState replaces them; with true they are released.
void CDailySpecialsPromoFullView::FinishTweens(bool bRemove)
{
    libzarn::IJuggler* pJuggler = JugglerOf(m_pStage);
    for (std::shared_ptr<libzarn::CTween>* pTween : {&m_spSelectTween, &m_spDeselectTween}) {
        if (!*pTween)
            continue;
        // Taken out of the juggler before being finished by hand, so that it does not advance the
        // same tween again.
        if (pJuggler && !(*pTween)->IsComplete())
            pJuggler->Remove(*pTween);
        (*pTween)->FinishTweenManually();
        if (bRemove)
            pTween->reset();
    }
}

void CDailySpecialsPromoFullView::MakeInitialSelection()
{
    // Today is the fallback when no event was asked for or the asked one is not in the shown week.
    // With week ids 3, 0, 12 and a pending id of 12, the index becomes 2.
    int nIndex = TodayIndex();
    // Only a day the view shows can be selected: a longer week from the server has records without a day item.
    if (m_nPendingEventId > 0)
        for (size_t n = 0; n < m_vecWeek.size() && IsValidItem(static_cast<int>(n)); ++n)
            if (m_vecWeek[n].nId == m_nPendingEventId) {
                nIndex = static_cast<int>(n);
                // The request is used up here, so a later initial selection goes back to today.
                m_nPendingEventId = -1;
                break;
            }
    CKtvStageLock lock(m_pStage);
    SelectItem(nIndex, false);
}

// Makes m_pCurrentSet point at the objects of the given stage. With a layout prefix configured,
// the container on the stage is first replaced by a layout built for the orientation; without one,
// the objects already there are used.
void CDailySpecialsPromoFullView::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage)
        return;
    // A stage seen before reuses its set, which avoids building the layout again and adding the
    // link listener twice. A set whose root was not found is made anew.
    if (const auto it = m_mapSets.find(pStage); it != m_mapSets.end() && it->second->spRoot) {
        m_pCurrentSet = it->second.get();
        return;
    }
    const std::string strId = m_strContainerId.c_str();
    if (m_varLayoutPrefix.GetType() == CKtvVariant::Type::STRING) {
        const Object spContainer = pStage->GetDisplayObjectPtr(strId);
        libzarn::IDisplayObject* pParent = spContainer ? spContainer->GetParent() : nullptr;
        CKtvVariant layout;
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        if (!pParent || !pCreator ||
            !m_pDefinitions->GetParameter(m_varLayoutPrefix.AsString() + (IsLandscape(nOrientation) ? "Landscape" : "Portrait"), layout))
            return;
        const Object spBuilt = pCreator->CreateDisplayObjectFromDefWithChildren(layout);
        if (!spBuilt)
            return;
        // The built layout takes over the container's id, because the root lookup below and later
        // ones go by that id. It stays hidden until Show or OnOrientationChanged reveals it.
        spBuilt->SetID(strId);
        spBuilt->SetVisible(false);
        pParent->ReplaceChild(spContainer.get(), spBuilt, true);
    }
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapSets[pStage];
    upSet = std::make_unique<__SDisplayObjectsSet__>();
    __SDisplayObjectsSet__& set = *upSet;
    set.spRoot = pStage->GetDisplayObjectPtr(strId);
    set.spOuterQuad = pStage->GetDisplayObjectPtr(strId + "OuterQuad");
    set.spCloseButton = pStage->GetDisplayObjectPtr(strId + "ButtonClose");
    set.spSelectedEventDataLayout = pStage->GetDisplayObjectPtr(strId + "SelectedEventDataLayout");
    set.spSelectedEventName = pStage->GetDisplayObjectPtr(strId + "TextSelectedEventName");
    set.spSelectedEventDescription = pStage->GetDisplayObjectPtr(strId + "TextSelectedEventDescription");
    set.spReadMoreLink = pStage->GetDisplayObjectPtr(strId + "ReadMoreLinkContainer");
    if (set.spReadMoreLink) {
        if (!m_spReadMoreListener) {
            // The listener captures the weak lifeline instead of this, since the link object can
            // outlive the view.
            const std::weak_ptr<CDailySpecialsPromoFullView*> wpLifeline = m_spLifeline;
            m_spReadMoreListener = libzarn::CEventListener::Create(libzarn::IDisplayObject::EVENT_TOUCH_END, [wpLifeline](libzarn::IEvent*) {
                if (const auto spView = wpLifeline.lock())
                    (*spView)->OnReadMoreLinkClicked();
            });
        }
        // One listener serves the links of all the sets; it is created with the first link found.
        set.spReadMoreLink->AddEventListener(m_spReadMoreListener);
    }
    AssignItems(set, nOrientation);
    m_pCurrentSet = &set;
}

// Collects the day items by numbered id, "EventItem0", "EventItem1" and so on after the container
// id. The first missing number ends the week, so a gap would cut off the days behind it.
void CDailySpecialsPromoFullView::AssignItems(__SDisplayObjectsSet__& set, int nOrientation)
{
    const CKtvVariant* pAll = dbread::Find(m_varConfiguration, "itemChildrenPatterns");
    const CKtvVariant* pPatterns = dbread::IsMap(pAll) ? dbread::Find(*pAll, IsLandscape(nOrientation) ? "landscape" : "portrait") : nullptr;
    for (int n = 0;; ++n) {
        SDayItem item;
        item.spRoot = m_pStage ? m_pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()) + "EventItem" + std::to_string(n))
                               : nullptr;
        if (!item.spRoot)
            break;
        // An item whose parent is an animation opens with it. The parent is kept as a shared
        // pointer next to the raw interface pointer, and without that owner the interface is not
        // kept either.
        if (libzarn::IDisplayObject* pParent = item.spRoot->GetParent())
            if (auto* pAnimation = static_cast<libzarn::IAnimation*>(pParent->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))) {
                item.spAnimationHolder = pParent->GetSelfDisplayObjectPtr();
                item.pAnimation = item.spAnimationHolder ? pAnimation : nullptr;
            }
        auto child = [&](const CKtvVariant* pPath) -> Object {
            return pPath && pPath->GetType() == CKtvVariant::Type::STRING
                       ? libzarn::CDisplayObject::GetChildByIndexPattern(item.spRoot.get(), pPath->AsString())
                       : nullptr;
        };
        // Child objects are found by index patterns taken from the configuration for this
        // orientation. A missing or non-string pattern gives a null object, which the code using
        // the item tests for.
        auto named = [&](const char* pszKey) { return dbread::IsMap(pPatterns) ? child(dbread::Find(*pPatterns, pszKey)) : nullptr; };
        auto image = [&](const char* pszKey) { const Object sp = named(pszKey); return ImageOf(sp) ? sp : nullptr; };
        auto text = [&](const char* pszKey) { const Object sp = named(pszKey); return TextOf(sp) ? sp : nullptr; };
        item.spNoEvent = named("containerNoEventObj");
        item.spGlow = image("imageItemGlowEffect");
        item.spBanner = image("imageBanner");
        item.spBannerHeader = named("imageBannerHeader");
        // The lines may be given as one pattern or as a vector of patterns; the single form is
        // handled first, then the vector.
        const CKtvVariant* pLines = dbread::IsMap(pPatterns) ? dbread::Find(*pPatterns, "imageDecorativeLines") : nullptr;
        if (const Object spLine = image("imageDecorativeLines"))
            item.vecDecorativeLines.push_back(spLine);
        for (size_t nLine = 0; nLine < dbread::VectorSize(pLines); ++nLine)
            if (Object spLine = child(dbread::At(*pLines, nLine)); ImageOf(spLine))
                item.vecDecorativeLines.push_back(spLine);
        item.spHeaderText = text("textBannerHeader");
        item.spDescriptionText = text("textBannerDescription");
        item.spLabelText = text("textBannerLabel");
        set.vecItems.push_back(std::move(item));
    }
}

// Replaces the records as a whole; without a provider item the week ends up empty.
void CDailySpecialsPromoFullView::UpdateWeekEventsData()
{
    m_vecWeek.clear();
    if (m_pDailyItem)
        m_pDailyItem->GetWeekEvents(m_vecWeek);
}

// Without a promotions helper the monetary texts are used.
bool CDailySpecialsPromoFullView::IsMonetary() const { return !m_pPromotions || m_pPromotions->IsJurisdicitonMonetary(TKtvString<char>()); }

// Picks the label for an event. The non-monetary variant is used only if the localizer has it, so
// an untranslated one falls back to the monetary id, which is returned without a check.
TKtvString<char> CDailySpecialsPromoFullView::EventLangId(const char* pszMonetary, const char* pszNonMonetary, int32_t nEventId) const
{
    if (!IsMonetary()) {
        const TKtvString<char> strNonMonetary = Formatted(pszNonMonetary, nEventId);
        if (const libzarn::CLangLocalizer* pLocalizer = Localizer(); pLocalizer && pLocalizer->IsLabelExists(strNonMonetary))
            return strNonMonetary;
    }
    return Formatted(pszMonetary, nEventId);
}

// Looks up an event's colours and label once and caches the result, including the case where
// nothing is configured.
const CDailySpecialsPromoFullView::SEventLook& CDailySpecialsPromoFullView::EventLook(int32_t nEventId)
{
    if (const auto it = m_mapEventLooks.find(nEventId); it != m_mapEventLooks.end())
        return it->second;
    SEventLook look;
    const CKtvVariant* pData =
        dbread::IsMap(&m_varEventsData) ? dbread::Find(m_varEventsData, std::to_string(nEventId).c_str()) : nullptr;
    // An event without its own entry takes the one named "default". If that is missing too, bData
    // stays false and UpdateItem leaves the label's colour and text alone.
    if (!dbread::IsMap(pData) && dbread::IsMap(&m_varEventsData))
        pData = dbread::Find(m_varEventsData, "default");
    if (dbread::IsMap(pData)) {
        look.bData = true;
        look.uLines = dbread::UInt(dbread::Find(*pData, "colorDecorativeLines"));
        look.uLabel = dbread::UInt(dbread::Find(*pData, "colorBannerTextLabel"));
        if (const CKtvVariant* pLangId = dbread::Find(*pData, "langIdBannerTextLabel");
            pLangId && pLangId->GetType() == CKtvVariant::Type::STRING) {
            look.bLabelLangId = true;
            look.strLabelLangId = pLangId->AsString();
        }
    }
    return m_mapEventLooks.emplace(nEventId, std::move(look)).first->second;
}

// Paints one day from its record. Ids below 1 mean there is no event to show: the banner texture
// is cleared and the texts hidden, while the header is coloured in either case.
void CDailySpecialsPromoFullView::UpdateItem(SDayItem& item, const EventRecord& record, bool bToday)
{
    libzarn::IImage* pBanner = ImageOf(item.spBanner);
    if (record.nId < 1) {
        if (pBanner)
            pBanner->ClearTexture();
        SetVisible(item.spDescriptionText, false);
        SetVisible(item.spLabelText, false);
    } else {
        const SEventLook& look = EventLook(record.nId);
        // Event 12 uses "bannerDailySpecialsEvent12" in landscape and
        // "bannerDailySpecialsEventP12" in portrait.
        if (pBanner)
            pBanner->SetTexture(std::string("bannerDailySpecialsEvent") + (IsLandscape(DeviceOrientation()) ? "" : "P") +
                                std::to_string(record.nId));
        for (const Object& spLine : item.vecDecorativeLines)
            spLine->SetColor(libzarn::SColor(look.uLines));
        if (libzarn::ITextField* pDescription = TextOf(item.spDescriptionText)) {
            pDescription->SetTextLangId(EventLangId("dailySpecialsFullView.bannerText.event",
                                                    "dailySpecialsFullView.bannerText.eventNonMonetary", record.nId));
            item.spDescriptionText->SetVisible(true);
        }
        if (libzarn::ITextField* pLabel = TextOf(item.spLabelText)) {
            if (look.bData) {
                pLabel->SetFontColor(libzarn::SColor(look.uLabel));
                if (look.bLabelLangId)
                    pLabel->SetTextLangId(look.strLabelLangId);
            }
            item.spLabelText->SetVisible(true);
        }
    }
    // Only id 0 shows the no-event object; a negative id leaves the day without banner, texts or
    // that object.
    SetVisible(item.spNoEvent, record.nId == 0);
    if (item.spBannerHeader)
        item.spBannerHeader->SetColor(libzarn::SColor(bToday ? m_uColorHeaderToday : m_uColorHeaderNormal));
    if (libzarn::ITextField* pHeader = TextOf(item.spHeaderText))
        pHeader->SetFontColor(libzarn::SColor(bToday ? m_uColorHeaderTextToday : m_uColorHeaderTextNormal));
}

void CDailySpecialsPromoFullView::UpdateViewData(int)
{
    if (!m_pCurrentSet)
        return;
    const int nToday = TodayIndex();
    std::vector<SDayItem>& vecItems = m_pCurrentSet->vecItems;
    // Records are matched to items by index; an item without a record keeps what it shows.
    for (size_t n = 0; n < vecItems.size() && n < m_vecWeek.size(); ++n)
        UpdateItem(vecItems[n], m_vecWeek[n], static_cast<int>(n) == nToday);
}

const std::shared_ptr<libzarn::IFragmentFilter>& CDailySpecialsPromoFullView::CurrentGlowFilter() const
{
    return m_spGlowFilters[IsLandscape(DeviceOrientation()) ? 1 : 0];
}

// Checks against the items on display, not the week records; the two counts can differ, so code
// that reads a record has its own bounds check.
bool CDailySpecialsPromoFullView::IsValidItem(int nIndex) const
{
    return m_pCurrentSet && nIndex >= 0 && static_cast<size_t>(nIndex) < m_pCurrentSet->vecItems.size();
}

// Gives an item its selected or normal look: scale, z order and glow. The caller passes the tween
// slot to fill, so one item can shrink while another grows.
void CDailySpecialsPromoFullView::ApplyItemState(SDayItem& item, bool bSelected, std::shared_ptr<libzarn::CTween>& spTween)
{
    // With a tween time of zero or less the scale is left alone and only z order and glow change.
    if (m_nTweenTime > 0) {
        spTween = std::make_shared<libzarn::CTween>(item.spRoot, m_nTweenTime);
        spTween->ScaleTo(bSelected ? m_fScaleSelected : m_fScaleNormal);
        spTween->SetWriteLock(m_pStage);
        if (libzarn::IJuggler* pJuggler = JugglerOf(m_pStage))
            pJuggler->Add(spTween);
    }
    // Z order counts among siblings, so an item inside an animation holder has to be raised
    // through the holder; changing the root would only reorder it within that holder.
    const Object& spOrdered = item.spAnimationHolder ? item.spAnimationHolder : item.spRoot;
    spOrdered->SetLocalZOrder(bSelected ? m_nZOrderSelected : m_nZOrderNormal);
    const std::shared_ptr<libzarn::IFragmentFilter>& spFilter = CurrentGlowFilter();
    // A glow filter on the banner is preferred, and the separate glow image is shown only when
    // this orientation has no filter. Deselecting hides the image in both cases.
    if (spFilter && item.spBanner) {
        if (bSelected)
            spFilter->SetUseCacheAllowed(true);
        item.spBanner->SetFilter(bSelected ? spFilter : nullptr);
    } else if (bSelected && item.spBanner) {
        SetVisible(item.spGlow, true);
    }
    if (!bSelected)
        SetVisible(item.spGlow, false);
}

// Moves the selection to nIndex and fills in the event details. bForced repeats the work for an
// unchanged index, which is needed after the objects were swapped. An index without an item, such
// as -1, only deselects.
void CDailySpecialsPromoFullView::SelectItem(int nIndex, bool bForced)
{
    const bool bChanged = bForced || nIndex != m_nSelectedIndex;
    if (IsValidItem(m_nSelectedIndex) && bChanged) {
        // Running tweens are completed first, so the old item starts shrinking from its final size
        // and the slots can be reused.
        FinishTweens(false);
        ApplyItemState(m_pCurrentSet->vecItems[static_cast<size_t>(m_nSelectedIndex)], false, m_spDeselectTween);
    }
    if (IsValidItem(nIndex) && bChanged)
        ApplyItemState(m_pCurrentSet->vecItems[static_cast<size_t>(nIndex)], true, m_spSelectTween);
    // The details depend on the week record, not on the item: a day with id 0 or without a record
    // can be selected, but its details stay hidden.
    const bool bInWeek = nIndex >= 0 && static_cast<size_t>(nIndex) < m_vecWeek.size();
    const int32_t nEventId = bInWeek ? m_vecWeek[static_cast<size_t>(nIndex)].nId : 0;
    if (m_pCurrentSet) {
        if (bInWeek && nEventId > 0 && bChanged) {
            if (libzarn::ITextField* pName = TextOf(m_pCurrentSet->spSelectedEventName))
                pName->SetTextLangId(Formatted("dailySpecialsFullView.text.nameEvent", nEventId));
            UpdateEventDescriptionText(nIndex);
        }
        SetVisible(m_pCurrentSet->spSelectedEventDataLayout, bInWeek && nEventId > 0);
    }
    // Stored last, because the steps above still need the old index. That is also why
    // UpdateEventDescriptionText is given the index as an argument.
    m_nSelectedIndex = nIndex;
}

// Builds the description of a day with the event's hours filled in. Does nothing for an index
// outside the week, a day without an event or a missing text field.
void CDailySpecialsPromoFullView::UpdateEventDescriptionText(int nIndex)
{
    if (!m_pCurrentSet || nIndex < 0 || static_cast<size_t>(nIndex) >= m_vecWeek.size())
        return;
    const EventRecord& record = m_vecWeek[static_cast<size_t>(nIndex)];
    libzarn::ITextField* pDescription = TextOf(m_pCurrentSet->spSelectedEventDescription);
    if (record.nId <= 0 || !pDescription)
        return;
    const TKtvString<char> strLangId = EventLangId("dailySpecialsFullView.text.descriptionEvent",
                                                   "dailySpecialsFullView.text.descriptionEventNonMonetary", record.nId);
    const libzarn::CLangLocalizer* pLocalizer = Localizer();
    // A label unknown to the localizer gives an empty text, so the raw label id is not shown to
    // the player.
    const TKtvString<char> strText =
        pLocalizer && pLocalizer->IsLabelExists(strLangId) ? pLocalizer->GetText(strLangId, false) : TKtvString<char>();
    // Record times are unsigned and the formatter takes signed ones; values above INT64_MAX are
    // cut to it, where a plain cast would turn them negative.
    auto clamped = [](uint64_t ull) { return ull > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(ull); };
    pDescription->SetText(FormatEventHours(strText, clamped(record.ullStart), clamped(record.ullEnd)));
}

void CDailySpecialsPromoFullView::OnReadMoreLinkClicked()
{
    if (m_nSelectedIndex < 0 || !m_pDailyItem)
        return;
    // The selected index doubles as the week day here, so it is 0 for the first day of the week.
    // An empty link opens nothing.
    const TKtvString<char> strLink = m_pDailyItem->GetReadMoreLinkByWeekDay(m_nSelectedIndex);
    if (!strLink.empty())
        CKtvPokerLibApplicationFactory::OpenAppLink(strLink, false);
}

// Rewinds and plays each item's opening animation. The result tells Show whether a stop message is
// to be expected; false makes it select a day at once.
bool CDailySpecialsPromoFullView::StartShowViewAnimation()
{
    bool bAny = false;
    if (!m_pCurrentSet)
        return false;
    for (SDayItem& item : m_pCurrentSet->vecItems)
        if (item.pAnimation) {
            item.pAnimation->ShowFrame(0);
            item.pAnimation->Play(true);
            bAny = true;
        }
    return bAny;
}

// First half of an orientation change, run while the old set is still current. The view still
// counts as visible and keeps its selected index, which OnOrientationChanged needs to restore it.
void CDailySpecialsPromoFullView::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    // The tweens are dropped here because they act on the old set's items and are registered with
    // the old stage's juggler.
    FinishTweens(true);
    if (!m_pCurrentSet)
        return;
    for (SDayItem& item : m_pCurrentSet->vecItems)
        if (item.pAnimation)
            item.pAnimation->Play(false);
    // Takes the glow off the old set's selected item, since that set is cached and may be shown
    // again later.
    if (IsValidItem(m_nSelectedIndex)) {
        SDayItem& item = m_pCurrentSet->vecItems[static_cast<size_t>(m_nSelectedIndex)];
        SetVisible(item.spGlow, false);
        if (CurrentGlowFilter() && item.spBanner)
            item.spBanner->SetFilter(nullptr);
    }
    SetVisible(m_pCurrentSet->spRoot, false);
}

void CDailySpecialsPromoFullView::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    // The stage is stored even while the view is hidden, so the next Show uses the new one. It
    // must also precede AssignObjects, because AssignItems looks the items up through m_pStage.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(pStage, static_cast<int>(eOrientation));
    UpdateViewData(static_cast<int>(eOrientation));
    if (!m_pCurrentSet)
        return;
    // The opening animations are put at their end instead of being played again, as the view was
    // already open.
    for (SDayItem& item : m_pCurrentSet->vecItems)
        if (item.pAnimation)
            item.pAnimation->ShowFrame(item.pAnimation->GetFrameCount());
    // Forced because the index has not changed while the objects have. The item is deselected and
    // then selected, so its z order and glow end in the selected state.
    SelectItem(m_nSelectedIndex, true);
    SetVisible(m_pCurrentSet->spRoot, true);
}

// Messages with a sender are animation stops and clicks from the view's own objects; those without
// one are notices about language, settings or event data. Notices are passed on even after being
// handled, so others can see them too.
int CDailySpecialsPromoFullView::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (!m_bVisible || !m_pCurrentSet)
        return MESSAGE_PASSED_ON;
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    // Only the last item's animation holder counts, so the initial selection is made once per
    // opening and not once for each day.
    if (pSender && nMessageId == libzarn::ZRM_ANIMATION_STOPPED && !set.vecItems.empty() &&
        set.vecItems.back().spAnimationHolder.get() == pSender) {
        MakeInitialSelection();
        return MESSAGE_CONSUMED;
    }
    if (pSender && nMessageId == libzarn::ZRM_LCLICK_END) {
        if (pSender == set.spCloseButton.get() || pSender == set.spOuterQuad.get()) {
            Show(false);
            return MESSAGE_CONSUMED;
        }
        for (size_t n = 0; n < set.vecItems.size(); ++n)
            if (set.vecItems[n].spRoot.get() == pSender) {
                // Locked here because SelectItem takes no lock of its own. Clicking the day
                // already selected changes nothing, as the call is not forced.
                CKtvStageLock lock(m_pStage);
                SelectItem(static_cast<int>(n), false);
                return MESSAGE_CONSUMED;
            }
        return MESSAGE_PASSED_ON;
    }
    if (pSender)
        return MESSAGE_PASSED_ON;
    // The description is set as finished text with the hours formatted in, so a new language or
    // time zone means building it again. The other texts are set by language id.
    if (nMessageId == libzarn::ZRM_LANGUAGE_CHANGED ||
        (nMessageId == ZRM_KTVPOKERLIB_SETTINGS_CHANGED && dbread::IsMap(&payload) && dbread::Find(payload, "timeZone"))) {
        CKtvStageLock lock(m_pStage);
        UpdateEventDescriptionText(m_nSelectedIndex);
    } else if (nMessageId == ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED) {
        CKtvStageLock lock(m_pStage);
        // The records are read again before painting; the view-update message below repaints from
        // the records already held.
        UpdateWeekEventsData();
        UpdateViewData(DeviceOrientation());
    } else if (nMessageId == ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_UPDATE) {
        CKtvStageLock lock(m_pStage);
        UpdateViewData(DeviceOrientation());
    }
    return MESSAGE_PASSED_ON;
}
