// The cash games play sub-page: its objects, the theme and the cash-games filter at every showing, the selected
// game's panel and the messages it handles. The daily-specials promotion is in ...DailySpecials.cpp.

#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGameSelectorCashGamesPlaySubPage.h"

#include <string>

#include "client/lobby/gamesSelector/pages/cashGames/CLobbyGamesSelectorCashGamesListDataProvider.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/CWheelView.h"
#include "framework/stage/IStage.h"
#include "framework/tools/CKtvFormatAmount.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

using ktvpokerlib::CKtvStageLock;
namespace dbread = ktvpokerlib::dbread;
namespace viewlookups = ktvpokerlib::viewlookups;
using Page = CLobbyGameSelectorCashGamesPlaySubPage;

namespace {

// Fills the cash games play page and keeps it in step with the row selected in its list. A showing
// takes the theme colour, the label key and the filter from the show data into members and the
// list's provider. UpdatePageVisibleData paints the theme, takes the selected row's id from the
// provider, fetches that game's record from the cash-games table and hands it to the texts and to
// the promotion update. The messages handled here lead back into these same methods, under a stage
// lock. The countdown flag set by the promotion update decides whether play is enabled, so that
// update has to run before the button is refreshed.
constexpr int DEVICE_ORIENTATION_PORTRAIT = 1;

void SetText(const std::shared_ptr<libzarn::IDisplayObject>& spObject, const TKtvString<char>& strText)
{
    if (libzarn::ITextField* pText = viewlookups::AsText(spObject.get()))
        pText->SetText(strText);
}

} // namespace

Page::CLobbyGameSelectorCashGamesPlaySubPage()
{
    using namespace ktvpokerlib;
    // Each of these pointers may stay null when its lookup fails, and the methods test them before
    // use: without the table no game is found, without the daily-specials item no promotion
    // applies.
    m_pLocalizer = libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    m_pCashGames = viewlookups::QueryTable<IKtvPokerDBCashGamesTable>(CKtvPokerLibApplicationFactory::GetAppDatabase());
    m_pPromotions = viewlookups::QueryService<IPromotionsHelperService>();
    void* pItem = nullptr;
    // The item comes back as a void pointer, and a static_cast from that adjusts nothing, so the
    // IID asked for and the type cast to must name the same interface.
    if (m_pPromotions && m_pPromotions->QueryProviderItem(IDailySpecialsPromotionProviderItem::IID, false, &pItem))
        m_pDailySpecials = static_cast<IDailySpecialsPromotionProviderItem*>(pItem);
}

Page::~CLobbyGameSelectorCashGamesPlaySubPage() = default;

std::unique_ptr<CLobbyGameSelectorGenericPlaySubPage::__SDisplayObjectsSet__> Page::CreateDisplayObjectsSet()
{
    // The set has to be the cash-games kind, because GetCashDisplaySet and AssignAdditionalObjects
    // find their objects by a dynamic_cast to it.
    return std::make_unique<__SCashGamesDisplayObjectsSet__>();
}

std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider>
Page::CreateGamesListDataProvider(CKtvObject* pDefinitions, const TKtvString<char>& strSuffix)
{
    auto spProvider = std::make_shared<CLobbyGamesSelectorCashGamesListDataProvider>();
    if (!spProvider->Initialize(pDefinitions, strSuffix))
        return nullptr;
    return spProvider;
}

Page::__SCashGamesDisplayObjectsSet__* Page::GetCashDisplaySet() const
{
    // Null while there is no current set or when it is of another kind; most callers test for it
    // and do nothing then.
    return dynamic_cast<__SCashGamesDisplayObjectsSet__*>(GetCurrentDisplaySet());
}

// Looks the objects up by prefixed name beneath the set's own root. The two numbered groups are
// appended to vectors that are not cleared first, so a set should pass through here once.
void Page::AssignAdditionalObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pBaseSet)
{
    auto* pSet = dynamic_cast<__SCashGamesDisplayObjectsSet__*>(pBaseSet);
    if (!pStage || !pSet || !pSet->spRoot)
        return;
    libzarn::IDisplayObject* pRoot = pSet->spRoot.get();
    const TKtvString<char>& strPrefix = ObjectIdPrefix();
    auto find = [&](const std::string& strName) { return pStage->GetDisplayObjectPtr(strPrefix + strName, pRoot); };
    pSet->spTextGameTypeLogo = find("TextGameTypeLogo");
    pSet->spTextGameTypeTitle = find("TextGameTypeTitle");
    pSet->spTextStakesValue = find("TextStakesValue");
    pSet->spTextBuyInValue = find("TextBuyInValue");
    pSet->spGameTypeText = find("GameTypeText");
    pSet->spPlayingPlayersText = find("PlayingPlayersText");
    pSet->spGameInfoLayout = find("GameInfoLayout");
    pSet->spContainerStakeBuyInInfo = find("ContainerStakeBuyInInfo");
    pSet->spContainerGameInfo2 = find("ContainerGameInfo2");
    // The numbering must start at 0 and have no gap: with ThemedObj0, ThemedObj1 and ThemedObj3 in
    // the layout, the loop ends at 2 and the last one is never coloured. As it ends at the first
    // null, the vector holds no null entries and ApplyTheme needs no test.
    for (int n = 0;; ++n) {
        std::shared_ptr<libzarn::IDisplayObject> spThemed = find("ThemedObj" + std::to_string(n));
        if (!spThemed)
            break;
        pSet->vecThemedObjects.push_back(std::move(spThemed));
    }
    pSet->spButtonDailySpecialsPromoInfo = find("ButtonDailySpecialsPromoInfo");
    pSet->spGameStartCountdownLayout = find("GameStartCountdownLayout");
    pSet->spContainerDailySpecialsPromoLeaderData = find("ContainerDailySpecialsPromoLeaderData");
    pSet->spTextDailySpecialsPromoLeaderTitle = find("TextDailySpecialsPromoLeaderTitle");
    pSet->spTextDailySpecialsPromoLeaderAlias = find("TextDailySpecialsPromoLeaderAlias");
    for (int n = 0;; ++n) {
        const std::string strName = "GameStartCountdownDigit" + std::to_string(n);
        // The digits end at the first number that is missing or whose object is not a digit cell.
        // Their order in the vector is the order in which ShowCountdownDigits fills them, from the
        // tens of hours on.
        auto spCell = std::dynamic_pointer_cast<ktvpokerlib::CDigitalDigitCell>(find(strName));
        if (!spCell)
            break;
        spCell->SetDigit(0, true);
        pSet->vecCountdownDigits.push_back(std::move(spCell));
    }
}

void Page::OnPageShowCallback()
{
    const CKtvVariant& show = ShowData();
    // Read before anything else, since the list's selector, the provider's highlight and later
    // ApplyTheme all take the colour from this member.
    m_uThemeColor = dbread::UInt(dbread::Find(show, "themeColor"), DEFAULT_THEME_COLOR);
    __SCashGamesDisplayObjectsSet__* pSet = GetCashDisplaySet();
    if (pSet && pSet->spWheelView) {
        if (const std::shared_ptr<libzarn::IDisplayObject> spSelector = pSet->spWheelView->GetSelectorView())
            spSelector->SetColor(libzarn::SColor(m_uThemeColor));
    }
    m_strThemeLabelLangId = dbread::String(dbread::Find(show, "themeLabelLangId"));
    // A showing without a filter leaves the provider's filter and the daily-specials answer as
    // they were.
    const CKtvVariant* pFilter = dbread::Find(show, "gameTypeFilter");
    if (!pFilter)
        return;
    if (auto* pCash = dynamic_cast<CLobbyGamesSelectorCashGamesListDataProvider*>(GetGamesListDataProvider().get())) {
        pCash->SetHighlightColor(libzarn::SColor(m_uThemeColor));
        // The list refreshes as the showing attaches it.
        pCash->SetCashGamesFilter(*pFilter, false);
    }
    AskDailySpecialApplies(pFilter);
}

void Page::OnPageHideCallback()
{
    // Only the timer stops. The countdown flag and game id stay, and the next promotion update
    // decides both afresh and sets the timer again if the event is still ahead.
    StopCountdownTimer();
}

void Page::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (GetVisible()) {
        // The block releases the stage lock before the base class runs. The timer belongs to a
        // layout of the current display set, so it is stopped while that set is still the one
        // GetCashDisplaySet returns.
        CKtvStageLock lock(Stage());
        StopCountdownTimer();
    }
    CLobbyGameSelectorGenericPlaySubPage::OnBeforeOrientationChanged(eOrientation);
}

void Page::AskDailySpecialApplies(const CKtvVariant* pFilter)
{
    // Without the daily-specials item, or with a filter that is not a map, the earlier answer
    // stands. UpdateInfoButton and UpdatedThemedUILayoutObjects read it, so ask before calling
    // them.
    if (m_pDailySpecials && dbread::IsMap(pFilter))
        m_bDailySpecialApplies = m_pDailySpecials->IsCashGameTypeTodayPromo(*pFilter);
}

void Page::ApplyTheme()
{
    __SCashGamesDisplayObjectsSet__* pSet = GetCashDisplaySet();
    if (!pSet)
        return;
    if (libzarn::ITextField* pLogo = viewlookups::AsText(pSet->spTextGameTypeLogo.get())) {
        // An empty label key gives an empty logo text, as Localized returns nothing for it.
        pLogo->SetText(Localized(m_strThemeLabelLangId));
        pLogo->SetFontColor(libzarn::SColor(m_uThemeColor));
    }
    for (const auto& spThemed : pSet->vecThemedObjects)
        spThemed->SetColor(libzarn::SColor(m_uThemeColor));
}

// Goes from the list's selected position to the provider's item, and from the item's id to the
// table's record. False at any step that fails, and callers then must not use the record.
bool Page::GetSelectedGameRecord(CashGameRecord& out)
{
    libzarn::CListView* pList = GamesList();
    const std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider> spProvider = GetGamesListDataProvider();
    if (!pList || !spProvider || !m_pCashGames)
        return false;
    // The position is checked against the provider's present count, as a selection may be missing
    // or lie past the end of the list.
    const int nPosition = pList->GetSelectedItemPosition();
    if (nPosition < 0 || nPosition >= spProvider->GetCount())
        return false;
    // Kept in a local because pId points into it.
    const CKtvVariant item = spProvider->GetItem(nPosition);
    const CKtvVariant* pId = dbread::Find(item, "id");
    // The table takes a 32-bit id, so the range is tested before the cast; otherwise 4294967297
    // would be cut to 1 and name another game.
    if (!dbread::IsNumber(pId) || dbread::Int64(pId) <= 0 || dbread::Int64(pId) > UINT32_MAX)
        return false;
    return m_pCashGames->GetCashGameRecord(static_cast<uint32_t>(dbread::Int64(pId)), out);
}

// Needs a current display set, which it does not test; UpdatePageVisibleData has done so before
// calling.
void Page::ShowGameTexts(const CashGameRecord& record)
{
    __SCashGamesDisplayObjectsSet__* pSet = GetCashDisplaySet();
    const bool bPortrait = libzarn::CDevice::GetInstance()->GetDeviceOrientation() == DEVICE_ORIENTATION_PORTRAIT;
    SetText(pSet->spGameTypeText,
            Localized(ktvpokerlib::CKtvPokerLibHelpersCollection::GetGameTypeLangIdByBettingStructure(record.m_strType,
                                                                                                     bPortrait)));
    // The two counters summed wide, as the list's rows show them.
    const int64_t llPlaying =
        static_cast<int64_t>(record.m_arrPoolCounts[0]) + static_cast<int64_t>(record.m_arrPoolCounts[1]);
    SetText(pSet->spPlayingPlayersText, TKtvString<char>(std::to_string(llPlaying).c_str()));
    SetText(pSet->spTextGameTypeTitle, Localized("handHistory." + record.m_strVariant + record.m_strGame));
    SetText(pSet->spTextStakesValue, Money(record.m_llSmallBlind) + "/" + Money(record.m_llBigBlind));
    TKtvString<char> strBuyIn = Money(record.m_llMinBuyIn);
    // Equal limits show one amount. Limits of 200 and 1000 show both, each formatted by Money and
    // joined by " - ".
    if (record.m_llMaxBuyIn != record.m_llMinBuyIn)
        strBuyIn += " - " + Money(record.m_llMaxBuyIn);
    SetText(pSet->spTextBuyInValue, strBuyIn);
}

void Page::UpdatePageVisibleData()
{
    __SCashGamesDisplayObjectsSet__* pSet = GetCashDisplaySet();
    if (!pSet)
        return;
    // One reading of the clock for the whole update.
    const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    ApplyTheme();
    CashGameRecord record;
    // Without a selected game the texts and the promotion state are left alone, and the play
    // button and info layout are hidden instead.
    const bool bFound = GetSelectedGameRecord(record);
    if (bFound) {
        ShowGameTexts(record);
        // Must come before the button's refresh: it sets m_bCountdownRunning, which
        // GetPlayButtonEnableStatusByAdditionalConditions returns negated.
        UpdateDailySpecialsPromoUIAt(&record, llNow);
        UpdatePlayButtonEnablityBehavior();
    }
    viewlookups::SetVisible(pSet->spButtonPlay.get(), bFound);
    viewlookups::SetVisible(pSet->spGameInfoLayout.get(), bFound);
}

bool Page::GetPlayButtonEnableStatusByAdditionalConditions()
{
    return !m_bCountdownRunning;
}

int Page::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    __SCashGamesDisplayObjectsSet__* pSet = GetCashDisplaySet();
    if (!GetVisible() || !Stage() || !pSet)
        return CLobbyGameSelectorGenericPlaySubPage::OnMessage(pSender, nMessageId, payload);
    // The sender is tested for null first, since a layout that was not found is null too and would
    // otherwise match a message without sender.
    if (nMessageId == ZRM_TIMER && pSender && pSender == pSet->spGameStartCountdownLayout.get()) {
        CKtvStageLock lock(Stage());
        // A tick queued before the countdown ended changes nothing.
        if (m_bCountdownRunning)
            UpdateDailySpecialsGameStartCountdown();
        return MESSAGE_CONSUMED;
    }
    // These messages are handled here and still go on to the base class below; only the
    // countdown's tick is consumed.
    if (!pSender) {
        if (nMessageId == ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED)
            HandleDailySpecialsEventsUpdated();
        else if (nMessageId == ZRM_KTVPOKERLIB_DAILY_SPECIALS_CURRENT_LEADER_UPDATED)
            HandleLeaderUpdated();
        else if (nMessageId == ZRM_KTVPOKERLIB_SELECT_CASH_GAME)
            HandleSelectCashGame(payload);
    }
    return CLobbyGameSelectorGenericPlaySubPage::OnMessage(pSender, nMessageId, payload);
}

void Page::HandleDailySpecialsEventsUpdated()
{
    CKtvStageLock lock(Stage());
    if (const std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider> spProvider = GetGamesListDataProvider())
        spProvider->NotifyObserversOnChanged();
    // The new events may change whether the promotion applies, so this is asked again before the
    // two updates below, which show the answer.
    const CKtvVariant* pPromo = dbread::Find(ShowData(), "dailySpecialsPromo");
    if (dbread::IsMap(pPromo))
        AskDailySpecialApplies(dbread::Find(*pPromo, "gameTypeFilter"));
    UpdatePageVisibleData();
    UpdatedThemedUILayoutObjects(libzarn::CDevice::GetInstance()->GetDeviceOrientation());
}

void Page::HandleLeaderUpdated()
{
    // With neither the shown game nor the page's filter in today's promotion, a change of leader
    // has nothing to update here.
    if (!m_bPromotionApplies && !m_bDailySpecialApplies)
        return;
    CKtvStageLock lock(Stage());
    // With the selected game's record, so that the leader it shows follows the change.
    CashGameRecord record;
    // With null the update falls back to the game counting down and shows no leader.
    UpdateDailySpecialsPromoUI(GetSelectedGameRecord(record) ? &record : nullptr);
}

void Page::HandleSelectCashGame(const CKtvVariant& payload)
{
    const CKtvVariant* pId = dbread::Find(payload, "selectGameId");
    const std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider> spProvider = GetGamesListDataProvider();
    if (!dbread::IsNumber(pId) || !spProvider)
        return;
    const int64_t llId = dbread::Int64(pId);
    // The provider looks positions up by int, so the limit is INT32_MAX here, not the UINT32_MAX
    // of GetSelectedGameRecord.
    if (llId <= 0 || llId > INT32_MAX)
        return;
    CKtvStageLock lock(Stage());
    const int nPosition = spProvider->GetPositionByItemId(static_cast<int>(llId));
    libzarn::CListView* pList = GamesList();
    // A game that the current filter leaves out of the list has no position, and the selection
    // stays where it is.
    if (nPosition >= 0 && pList)
        pList->SetSelectedItem(nPosition);
}

TKtvString<char> Page::Localized(const TKtvString<char>& strKey) const
{
    if (strKey.empty())
        return TKtvString<char>();
    // Without a localizer the key itself is shown.
    return m_pLocalizer ? m_pLocalizer->GetText(strKey, false) : strKey;
}

TKtvString<char> Page::Money(int64_t llAmount) const
{
    const std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter =
        CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    if (spFormatter)
        return spFormatter->FormatEuro(llAmount, libzarn::FORMAT_AMOUNT_AUTO);
    // Without a formatter the amount appears as the bare integer, with no currency.
    return TKtvString<char>(std::to_string(llAmount).c_str());
}
