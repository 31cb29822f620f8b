/*
 * Fills the page from one event record, which the provider item supplies and the page holds
 * weakly. The constructor obtains the services and the tournaments table, and what it can't get
 * stays null and is tested before use. AssignInjectableObjects finds the controls of one
 * orientation and makes them current in m_pSet; UpdatePageContentUI then writes name, description,
 * icon and times into that set and does nothing before one is current. Button taps leave through
 * OnMessage as framework messages posted to the stage, while the read-more link has its own
 * listener.
 */
#include "client/lobby/welcome/CTalvekWelcomeScreenDailySpecialsPage.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

constexpr const char* LANG_PREFIX = "welcomeScreen.page.dailySpecials.";

// Gives a label id, not a translated text: "textEnds" becomes
// "welcomeScreen.page.dailySpecials.textEnds". SetTextLangId takes the id as it is, while text
// meant for SetText has to go through Localised first.
TKtvString<char> Lang(const char* pszKey)
{
    return TKtvString<char>((std::string(LANG_PREFIX) + pszKey).c_str());
}

libzarn::IImage* ImageOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IImage*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                   : nullptr;
}

TKtvString<char> Time(int64_t nTime, bool bZone)
{
    return ktvpokerlib::CDateTimeUtil::FormatTimestamp(nTime, CTalvekWelcomeScreenDailySpecialsPage::TIME_FORMAT, true,
                                                       bZone, false);
}

} // namespace

CTalvekWelcomeScreenDailySpecialsPage::CTalvekWelcomeScreenDailySpecialsPage()
{
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IPromotionsHelperService::IID, &pService) &&
        pService) {
        m_pPromotionsHelper = static_cast<ktvpokerlib::IPromotionsHelperService*>(pService);
        void* pItem = nullptr;
        // The item is asked of the helper, so without the helper there is no item either, and the
        // page then has no event to show.
        if (m_pPromotionsHelper->QueryProviderItem(ktvpokerlib::IDailySpecialsPromotionProviderItem::IID, false, &pItem))
            m_pProviderItem = static_cast<ktvpokerlib::IDailySpecialsPromotionProviderItem*>(pItem);
    }
    m_spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    void* pTable = nullptr;
    if (m_spDatabase && m_spDatabase->QueryAppDBTable(ktvpokerlib::IKtvPokerDBTournamentsDataTable::IID, &pTable))
        m_pTournaments = static_cast<ktvpokerlib::IKtvPokerDBTournamentsDataTable*>(pTable);
}

CTalvekWelcomeScreenDailySpecialsPage::~CTalvekWelcomeScreenDailySpecialsPage()
{
    // The listener's lambda captures this, and the links are shared objects that may outlive the
    // page. It is taken off the links of both orientations, or a later touch would call into a
    // destroyed page.
    for (SDisplayObjectsSet& set : m_sets) {
        if (set.spReadMoreLink && m_spReadMoreListener)
            set.spReadMoreLink->RemoveEventListener(m_spReadMoreListener);
    }
}

bool CTalvekWelcomeScreenDailySpecialsPage::ReadAdditionalConfigurationData(const CKtvVariant& configuration)
{
    // These flags steer which tournaments CountTournaments leaves out. The result is true whatever
    // the configuration holds, so neither key can make the page fail to load.
    m_bExcludeStarted = dbread::Bool(dbread::Find(configuration, "mttExcludeStarted"));
    m_bExcludeFinished = dbread::Bool(dbread::Find(configuration, "mttExcludeFinished"));
    return true;
}

// Looks the controls up once for each orientation; later calls for it just switch m_pSet. While
// the content root is missing the set stays empty, its null controls are skipped by the updates,
// and the lookup is tried again on the next call.
void CTalvekWelcomeScreenDailySpecialsPage::AssignInjectableObjects(int nOrientation)
{
    const size_t k = OrientationIndex(nOrientation);
    SDisplayObjectsSet& set = m_sets[k];
    if (!set.spContentRoot && m_contentRoots[k]) {
        set.spContentRoot = m_contentRoots[k];
        libzarn::IDisplayObject* pRoot = set.spContentRoot.get();
        const CKtvVariant& patterns = m_contentPatterns[k];
        // A child that exists but is no text field is dropped, as is an icon that is no image
        // below, so a set holds null instead of a control of the wrong kind.
        auto text = [&](const char* pszKey) {
            std::shared_ptr<libzarn::IDisplayObject> sp = ChildByPattern(pRoot, patterns, pszKey);
            return TextFieldOf(sp.get()) ? sp : nullptr;
        };
        set.spEventName = text("textEventName");
        set.spEventDescription = text("textEventDescription");
        set.spEventIcon = ChildByPattern(pRoot, patterns, "imgEventIcon");
        if (!ImageOf(set.spEventIcon.get()))
            set.spEventIcon.reset();
        set.spStartsLabel = text("textStartsLabel");
        set.spStartsValue = text("textStartsLabelValue");
        set.spEndsLabel = text("textEndsLabel");
        set.spEndsValue = text("textEndsLabelValue");
        set.spOpenFullViewButton = ChildByPattern(pRoot, patterns, "buttonOpenFullView");
        set.spOpenEventViewButton = ChildByPattern(pRoot, patterns, "buttonOpenEventView");
        set.spReadMoreLink = ChildByPattern(pRoot, patterns, "readMoreLink");
        if (set.spReadMoreLink) {
            // One listener serves both orientations and is created for whichever link is found
            // first. The test on spContentRoot above keeps a link from getting it twice.
            if (!m_spReadMoreListener) {
                m_spReadMoreListener = libzarn::CEventListener::Create(
                    libzarn::IDisplayObject::EVENT_TOUCH_END, [this](libzarn::IEvent* pEvent) { OnReadMoreLinkClicked(pEvent); });
            }
            set.spReadMoreLink->AddEventListener(m_spReadMoreListener);
        }
        SDisplayBasePageObjectsSet& page = m_pageSets[k];
        if (page.spContentInjection)
            page.spContentInjection->AddChild(set.spContentRoot, true);
    }
    m_pSet = &set;
}

// The provider is asked again once the cached record has expired; a record still owned elsewhere
// is reused. Callers must hold the returned pointer while they read the record, since the page
// itself doesn't keep it alive. Null means no item or no event.
std::shared_ptr<CTalvekWelcomeScreenDailySpecialsPage::EventRecord> CTalvekWelcomeScreenDailySpecialsPage::TodayEventRecord()
{
    if (m_wpTodayRecord.expired() && m_pProviderItem)
        m_wpTodayRecord = m_pProviderItem->GetTodayEventRecordPtr();
    return m_wpTodayRecord.lock();
}

// Without a localizer the label id itself comes back, so the text shows the raw id and not a
// blank.
TKtvString<char> CTalvekWelcomeScreenDailySpecialsPage::Localised(const TKtvString<char>& strLabel) const
{
    return m_pLocalizer ? m_pLocalizer->GetText(strLabel, true) : strLabel;
}

// pszFormat is a plain prefix to which the id is appended: "nameEvent" with event 7 gives
// "welcomeScreen.page.dailySpecials.nameEvent7".
TKtvString<char> CTalvekWelcomeScreenDailySpecialsPage::EventLabel(const char* pszFormat, int32_t nEventId) const
{
    return Lang((std::string(pszFormat) + std::to_string(nEventId)).c_str());
}

void CTalvekWelcomeScreenDailySpecialsPage::UpdatePageContentUI()
{
    std::shared_ptr<EventRecord> spRecord = TodayEventRecord();
    // Without an event the controls are left as they are, not cleared.
    if (!spRecord || !m_pSet)
        return;
    if (libzarn::ITextField* pName = TextFieldOf(m_pSet->spEventName.get()))
        pName->SetTextLangId(EventLabel("nameEvent", spRecord->nId));
    UpdateDescription(*spRecord);
    if (libzarn::IImage* pIcon = ImageOf(m_pSet->spEventIcon.get()))
        pIcon->SetTexture("iconDailySpecialsEvent" + std::to_string(spRecord->nId));
    UpdateTimes(*spRecord);
}

void CTalvekWelcomeScreenDailySpecialsPage::UpdateDescription(const EventRecord& record)
{
    libzarn::ITextField* pDescription = TextFieldOf(m_pSet->spEventDescription.get());
    if (!pDescription)
        return;
    TKtvString<char> strLabel = EventLabel("descriptionEvent", record.nId);
    const TKtvString<char> strNonMonetary = EventLabel("descriptionEventNonMonetary", record.nId);
    // The non-monetary wording needs both a non-monetary jurisdiction and an existing label for
    // this event; otherwise the general description stays, so an event without the special text
    // still gets one.
    if (m_pPromotionsHelper && !m_pPromotionsHelper->IsJurisdicitonMonetary(TKtvString<char>()) && m_pLocalizer &&
        m_pLocalizer->IsLabelExists(strNonMonetary))
        strLabel = strNonMonetary;
    // The record's times are unsigned. A value above INT64_MAX would turn negative in the cast, so
    // it is capped first.
    const int64_t nStart = static_cast<int64_t>(std::min<uint64_t>(record.ullStart, INT64_MAX));
    const int64_t nEnd = static_cast<int64_t>(std::min<uint64_t>(record.ullEnd, INT64_MAX));
    const TKtvString<char> strStart = Time(nStart, true);
    const TKtvString<char> strEnd = Time(nEnd, true);
    // The zone is asked for on the end time alone, so the span doesn't carry it twice. The label
    // can pick from three arguments: start, end and span.
    const TKtvString<char> strSpan = Time(nStart, false) + "-" + strEnd;
    pDescription->SetText(FormatStringWithTags(Localised(strLabel).c_str(), strStart.c_str(), strEnd.c_str(), strSpan.c_str()));
}

CTalvekWelcomeScreenDailySpecialsPage::STournamentStarts
CTalvekWelcomeScreenDailySpecialsPage::CountTournaments(const EventRecord& record) const
{
    STournamentStarts starts;
    // Without the table or without tags nothing ties tournaments to the event, so the count is 0
    // and UpdateTimes reports no more games.
    if (!m_pTournaments || record.vecTags.empty())
        return starts;
    CKtvVariant tags;
    tags.Reset(CKtvVariant::Type::VECTOR);
    for (const TKtvString<char>& strTag : record.vecTags)
        tags.AddToVector(strTag);
    CKtvVariant filter;
    filter.AddToMap("tags", tags);
    std::vector<CKtvVariant> vecTournaments;
    m_pTournaments->GetMttValidList(filter, vecTournaments);
    const uint64_t nStart = record.ullStart;
    const uint64_t nEnd = record.ullEnd;
    for (const CKtvVariant& tournament : vecTournaments) {
        const CKtvVariant* pTime = dbread::Find(tournament, "time");
        // Negative times must go before the unsigned comparison below, where -1 would become the
        // largest uint64 value and pass against an equally large end.
        if (!dbread::IsNumber(pTime) || dbread::Int64(pTime) < 0)
            continue;
        const int64_t nTime = dbread::Int64(pTime);
        // Both bounds are inclusive: a tournament starting exactly at the event's start or end
        // counts.
        if (static_cast<uint64_t>(nTime) < nStart || static_cast<uint64_t>(nTime) > nEnd)
            continue;
        // A tournament without a status is counted. Cancelled ones are dropped whatever the flags
        // say, and m_bExcludeStarted drops every status but "NOT_STARTED", so "ENDED" goes with it
        // even when m_bExcludeFinished is off.
        if (const CKtvVariant* pStatus = dbread::Find(tournament, "tournamentStatus")) {
            const TKtvString<char> strStatus = dbread::String(pStatus);
            if (strStatus == "CANCELLED" || (m_bExcludeStarted && strStatus != "NOT_STARTED") ||
                (m_bExcludeFinished && strStatus == "ENDED"))
                continue;
        }
        // The first counted tournament sets both ends, because a minimum taken against the initial
        // 0 would stay 0. Times 300, 100 and 200 give nFirst 100, nLast 300 and nCount 3.
        starts.nFirst = starts.nCount == 0 ? nTime : std::min(starts.nFirst, nTime);
        starts.nLast = starts.nCount == 0 ? nTime : std::max(starts.nLast, nTime);
        ++starts.nCount;
    }
    return starts;
}

// A null pszLabelId leaves the label's text alone, and the label's visibility isn't changed here.
// With bVisible false nTime is ignored and the value keeps its old text while hidden.
void CTalvekWelcomeScreenDailySpecialsPage::SetLine(libzarn::IDisplayObject* pLabel, const char* pszLabelId,
                                                    libzarn::IDisplayObject* pValue, int64_t nTime, bool bVisible)
{
    if (libzarn::ITextField* pField = TextFieldOf(pLabel)) {
        if (pszLabelId)
            pField->SetTextLangId(Lang(pszLabelId));
    }
    if (libzarn::ITextField* pField = TextFieldOf(pValue)) {
        if (bVisible)
            pField->SetText(Time(nTime, true));
        pValue->SetVisible(bVisible);
    }
}

void CTalvekWelcomeScreenDailySpecialsPage::UpdateTimes(const EventRecord& record)
{
    libzarn::IDisplayObject* pStartsLabel = m_pSet->spStartsLabel.get();
    libzarn::IDisplayObject* pEndsLabel = m_pSet->spEndsLabel.get();
    // SetLine doesn't switch labels on or off, so each branch below must call this; an earlier
    // update may have left the ends label in the other state.
    auto showEnds = [&](bool bVisible) {
        if (pEndsLabel)
            pEndsLabel->SetVisible(bVisible);
    };
    constexpr int32_t TABLE_TYPE_TOURNAMENT = 1;
    if (record.nEventTableType != TABLE_TYPE_TOURNAMENT) {
        SetLine(pStartsLabel, "textStarts", m_pSet->spStartsValue.get(),
                static_cast<int64_t>(std::min<uint64_t>(record.ullStart, INT64_MAX)), true);
        SetLine(pEndsLabel, "textEnds", m_pSet->spEndsValue.get(),
                static_cast<int64_t>(std::min<uint64_t>(record.ullEnd, INT64_MAX)), true);
        showEnds(true);
        return;
    }
    // Tournament events show starts instead of the event's own span. Counted starts at 18:00,
    // 19:00 and 21:00 give 18:00 as the first and 21:00 as the last.
    const STournamentStarts starts = CountTournaments(record);
    if (starts.nCount == 0) {
        SetLine(pStartsLabel, "noMoreGamesForToday", m_pSet->spStartsValue.get(), 0, false);
        SetLine(nullptr, nullptr, m_pSet->spEndsValue.get(), 0, false);
        showEnds(false);
    } else if (starts.nCount == 1) {
        // A single tournament is both first and last, so it takes the "last" wording on the starts
        // line and the ends line is hidden.
        SetLine(pStartsLabel, "textLastStarts", m_pSet->spStartsValue.get(), starts.nFirst, true);
        SetLine(nullptr, nullptr, m_pSet->spEndsValue.get(), 0, false);
        showEnds(false);
    } else {
        SetLine(pStartsLabel, "textFirstStarts", m_pSet->spStartsValue.get(), starts.nFirst, true);
        SetLine(pEndsLabel, "textLastStarts", m_pSet->spEndsValue.get(), starts.nLast, true);
        showEnds(true);
    }
}

bool CTalvekWelcomeScreenDailySpecialsPage::GetDoNotShowCheckBoxTextLabel(TKtvString<char>& strText)
{
    // With no event strText stays untouched and the caller gets false.
    std::shared_ptr<EventRecord> spRecord = TodayEventRecord();
    if (!spRecord)
        return false;
    strText = FormatStringWithTags(Localised(Lang("textDoNotShow")).c_str(),
                                   Localised(EventLabel("nameEvent", spRecord->nId)).c_str());
    return true;
}

int CTalvekWelcomeScreenDailySpecialsPage::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    // pSender is tested because a button missing from the layout is null too, and a null sender
    // would match it.
    if (m_bVisible && nId == ZRM_LCLICK_END && pSender && m_pSet && m_pStage) {
        if (pSender == m_pSet->spOpenEventViewButton.get()) {
            if (std::shared_ptr<EventRecord> spRecord = TodayEventRecord()) {
                int nJoinId = 0;
                CKtvVariant data;
                if (ktvpokerlib::CKtvPokerLibHelpersCollection::PrepareDailySpecialsPromoJoinActionFrameworkMessageData(
                        spRecord.get(), nJoinId, data))
                    m_pStage->PostFrameworkMessage(nJoinId, data);
            }
            // The close is posted even when there is no event or the join data can't be prepared,
            // so the tap still ends the screen; a join message goes out ahead of it.
            m_pStage->PostFrameworkMessage(GM_KTVPOKER_WELCOME_SCREEN_CLOSED, CKtvVariant());
            return 0;
        }
        if (pSender == m_pSet->spOpenFullViewButton.get()) {
            m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_SHOW, CKtvVariant());
            m_pStage->PostFrameworkMessage(GM_KTVPOKER_WELCOME_SCREEN_CLOSED, CKtvVariant());
            return 0;
        }
    }
    return CTalvekWelcomeScreenPageBase::OnMessage(pSender, nId, payload);
}

void CTalvekWelcomeScreenDailySpecialsPage::OnReadMoreLinkClicked(libzarn::IEvent*)
{
    if (!m_pProviderItem)
        return;
    // The link is fetched at the touch, not stored with the record, and an empty one opens
    // nothing.
    const TKtvString<char> strLink = m_pProviderItem->GetTodayEventReadMoreLink();
    if (!strLink.empty())
        CKtvPokerLibApplicationFactory::OpenAppLink(strLink, false);
}
