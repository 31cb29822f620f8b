// The series page: its keys, its children by suffix, the tour list, the period and the two buttons.

#include "client/ui/promotions/pages/virtual/CSeriesMTTVirtualPromoViewPage.h"

#include "client/ui/promotions/pages/virtual/CVirtualPromoTourList.h"
#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/promotions/IVirtualPromoPromotionProviderItem.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// Fills a tournament-series page with its tour list, its period and the leaderboard elements, and
// turns clicks on its two buttons into messages. Showing the page first reads the
// dynamic-activation support and the series tags, then runs UpdateSeriesData, which later text
// refreshes repeat through UpdateViewData. The updates work on the current set, so that set is
// checked before the helpers use it. Derived pages can replace the way children are found and
// still use the same update code.
void SetShown(libzarn::IDisplayObject* pObject, bool bShown)
{
    if (pObject)
        pObject->SetVisible(bShown);
}


} // namespace

CSeriesMTTVirtualPromoViewPage::CSeriesMTTVirtualPromoViewPage()
    : CSeriesMTTVirtualPromoViewPage(DEFAULT_DEF_PREFIX, DEFAULT_LEADERBOARD_ID)
{
}

// The generic page passes two empty strings, so its leaderboard elements stay hidden unless the
// keys give a leaderboard id.
CSeriesMTTVirtualPromoViewPage::CSeriesMTTVirtualPromoViewPage(const char* pszDefaultPrefix, const char* pszLeaderboardId)
    : CVirtualPromoViewPageBase(pszDefaultPrefix),
      m_strLeaderboardProviderId(pszLeaderboardId),
      m_pPromotions(ktvpokerlib::CKtvPokerLibHelpersCollection::GetPromotionsHelperService())
{
}

// A missing leaderboard id keeps the present one, while the categories are always rebuilt, so a
// missing list leaves none.
void CSeriesMTTVirtualPromoViewPage::ReadLeaderboardKeys(const CKtvVariant& customData)
{
    if (const TKtvString<char> strId = StringKey(customData, "leaderboardProviderId"); !strId.empty())
        m_strLeaderboardProviderId = strId;
    m_vecOptInCategories.clear();
    const CKtvVariant* pCategories = dbread::IsMap(&customData) ? dbread::Find(customData, "leaderboardsOptInCategories") : nullptr;
    // Entries that are not strings are skipped: "a", 5, "b" leaves two categories.
    for (size_t n = 0; n < dbread::VectorSize(pCategories); ++n)
        if (const CKtvVariant* p = dbread::At(*pCategories, n); p && p->GetType() == CKtvVariant::Type::STRING)
            m_vecOptInCategories.push_back(*p);
}

bool CSeriesMTTVirtualPromoViewPage::ReadPageKeys(const CKtvVariant& customData, CKtvObject& definitions)
{
    // A base failure returns before the leaderboard keys or the table are touched.
    if (!CVirtualPromoViewPageBase::ReadPageKeys(customData, definitions))
        return false;
    ReadLeaderboardKeys(customData);
    m_spTournaments = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTournamentsDataTable();
    return true;
}

// CGenericMTTVirtualPromoViewPage overrides this without calling it, so a child added here needs
// its own lookup there as well.
void CSeriesMTTVirtualPromoViewPage::AssignChildren(__SDisplayObjectsSet__& set)
{
    CVirtualPromoViewPageBase::AssignChildren(set);
    set.spButtonOpenLeaderboards = Child(set, "ButtonOpenLeaderboards");
    set.spButtonOpenTournaments = Child(set, "ButtonOpenTournaments");
    set.pTextPeriod = TextChild(set, "TextPeriod");
    set.pTextBuyInInfo = TextChild(set, "TextBuyInInfo");
    set.pTextQualifierInfo = TextChild(set, "TextQualifierInfo");
    set.pTextLeaderboardsInfo = TextChild(set, "TextLeaderboardsInfo");
    set.pTextDynamicActivationInfo = TextChild(set, "TextDynamicActivationInfo");
    set.spContainerTourItems = Child(set, "ContainerTourItems");
    CollectTourItemTexts(set);
}

void CSeriesMTTVirtualPromoViewPage::OnShowing()
{
    // Read once per showing; refreshes while the page is visible reuse the value.
    m_bDynamicActivationSupported = m_pPromotions && m_pPromotions->IsPromotionDynamicActivationStatusFeatureSupported();
    ReadSeriesTags();
    UpdateViewData();
}

void CSeriesMTTVirtualPromoViewPage::UpdateViewData() { UpdateSeriesData(true); }

// With false, the three leaderboard elements are hidden without asking for the activation status.
// The tour list and the period are updated either way.
void CSeriesMTTVirtualPromoViewPage::UpdateSeriesData(bool bLeaderboardElements)
{
    if (!m_pCurrentSet)
        return;
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    if (bLeaderboardElements) {
        const int nStatus =
            CVirtualPromoTourList::ActivationStatus(m_pPromotions, m_bDynamicActivationSupported, m_vecOptInCategories);
        // This text needs an opted-in status as well as the feature itself, but not money prizes.
        SetTextVisible(set.pTextDynamicActivationInfo,
                 m_bDynamicActivationSupported && nStatus == CVirtualPromoTourList::ACTIVATION_OPTED_IN);
        // Leaderboards need money prizes and a status of opted in or not opted in; any other
        // status hides them. An opted-in player without money prizes therefore sees the activation
        // text but no leaderboard button.
        const bool bLeaderboards = m_bMonetary && (nStatus == CVirtualPromoTourList::ACTIVATION_OPTED_IN ||
                                                   nStatus == CVirtualPromoTourList::ACTIVATION_NOT_OPTED_IN);
        SetShown(set.spButtonOpenLeaderboards.get(), bLeaderboards);
        SetTextVisible(set.pTextLeaderboardsInfo, bLeaderboards);
    } else {
        SetTextVisible(set.pTextDynamicActivationInfo, false);
        SetShown(set.spButtonOpenLeaderboards.get(), false);
        SetTextVisible(set.pTextLeaderboardsInfo, false);
    }
    UpdateTourList();
    UpdatePeriodText();
}

// Relies on the caller for a current set. A failed period query is passed on as 0 and 0.
void CSeriesMTTVirtualPromoViewPage::UpdateTourList()
{
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    uint64_t ullStart = 0;
    uint64_t ullEnd = 0;
    if (!m_pVirtualItem || !m_pVirtualItem->GetPromotionPeriod(ullStart, ullEnd))
        ullStart = ullEnd = 0;
    size_t nFilled = 0;
    if (m_spTournaments && m_bHasTags) {
        const int64_t nNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
        for (const CKtvVariant& tournament : CVirtualPromoTourList::Query(*m_spTournaments, m_varTags, ullStart, ullEnd)) {
            // The walk can stop when the texts are used up, because nothing but the list depends
            // on it. The phased page has to walk on, since later tournaments may still decide its
            // phases.
            if (nFilled >= set.vecTourItemTexts.size())
                break;
            if (!CVirtualPromoTourList::IsListed(tournament, nNow))
                continue;
            libzarn::ITextField* pText = set.vecTourItemTexts[nFilled++];
            pText->SetText(CVirtualPromoTourList::TournamentText(tournament));
            SetTextVisible(pText, true);
        }
    }
    // Hides the texts not filled this time, such as the last two of five when three tournaments
    // are listed. Without a table or tags it hides all of them.
    for (size_t n = nFilled; n < set.vecTourItemTexts.size(); ++n)
        SetTextVisible(set.vecTourItemTexts[n], false);
}

void CSeriesMTTVirtualPromoViewPage::UpdatePeriodText()
{
    libzarn::ITextField* pText = m_pCurrentSet->pTextPeriod;
    if (!pText)
        return;
    uint64_t ullStart = 0;
    uint64_t ullEnd = 0;
    // An unknown period leaves no earlier promotion's period behind.
    if (m_pVirtualItem && m_pVirtualItem->GetPromotionPeriod(ullStart, ullEnd)) {
        // The start is clamped before the cast so that a value above INT64_MAX cannot become
        // negative.
        const auto zone = CVirtualPromoTourList::ZoneAt(static_cast<int64_t>(std::min<uint64_t>(ullStart, INT64_MAX)));
        pText->SetText(CVirtualPromoTourList::PeriodText(ullStart, ullEnd, zone));
    } else {
        pText->SetText(TKtvString<char>());
    }
    // The field is made visible even when its text was just emptied.
    SetTextVisible(pText, true);
}

// Static because the phased page builds its schedule request with it too. The tags sit two levels
// deep, as "tags" inside "externalFilterSetupData"; without tags the payload stays empty and
// carries no filter.
CKtvVariant CSeriesMTTVirtualPromoViewPage::SchedulePayload(bool bHasTags, const CKtvVariant& tags)
{
    CKtvVariant payload;
    if (!bHasTags)
        return payload;
    CKtvVariant filter;
    filter.AddToMap("tags", tags);
    payload.AddToMap("externalFilterSetupData", filter);
    return payload;
}

int CSeriesMTTVirtualPromoViewPage::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (!m_pStage || !m_bVisible || !m_pCurrentSet)
        return MESSAGE_PASSED_ON;
    // The sender is known to be non-null here, so a button missing from the layout, held as null,
    // cannot match a click.
    if (pSender && nMessageId == libzarn::ZRM_LCLICK_END) {
        if (pSender == m_pCurrentSet->spButtonOpenTournaments.get()) {
            libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_TOURNAMENT_SCHEDULE_FILTERED_OPEN,
                                                                     SchedulePayload(m_bHasTags, m_varTags));
            return MESSAGE_CONSUMED;
        }
        if (pSender == m_pCurrentSet->spButtonOpenLeaderboards.get()) {
            CKtvVariant request;
            request.AddToMap("showProviderItem", m_strLeaderboardProviderId);
            // Posted to the page's own stage, whereas the schedule request above is broadcast
            // through CBoss.
            m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_PROMOTIONS_SHOW_ITEM, request);
            return MESSAGE_CONSUMED;
        }
        // Clicks on anything else are passed on and never reach the refresh check.
        return MESSAGE_PASSED_ON;
    }
    // The message is passed on even after a refresh, so other receivers can react to the same
    // change.
    if (IsTextRefresh(pSender, nMessageId, payload))
        UpdateViewData();
    return MESSAGE_PASSED_ON;
}
