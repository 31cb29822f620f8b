// The sit-and-go play sub-page: its objects, the theme and filter of its show parameters, and the selected queue's
// level length, starting chips, title, prizes and playing count beside the list.

#include "client/lobby/gamesSelector/pages/sngGames/CLobbyGameSelectorSngPlaySubPage.h"

#include <climits>
#include <string>

#include "client/lobby/gamesSelector/pages/sngGames/CLobbyGamesSelectorSngListDataProvider.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/lists/CWheelView.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace dbread = ktvpokerlib::dbread;
using Queue = ktvpokerlib::CKtvPokerSNGQueueRecord;
using SngSet = CLobbyGameSelectorSngPlaySubPage::__SSngDisplayObjectsSet__;

namespace {

// Asked of the boss at every call and kept nowhere, so the page holds no localizer pointer of its
// own. The result can be null, which Localized handles.
libzarn::CLangLocalizer* DefaultLocalizer()
{
    return libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

// Without a localizer the id itself becomes the text, so a label then shows its key instead of
// staying blank.
TKtvString<char> Localized(const TKtvString<char>& strLangId)
{
    libzarn::CLangLocalizer* pLocalizer = DefaultLocalizer();
    return pLocalizer ? pLocalizer->GetText(strLangId, false) : strLangId;
}

// A field the layout lacks is null in the set and is skipped here, so callers need no check of
// their own.
void SetText(const std::shared_ptr<libzarn::CTextField>& spText, const TKtvString<char>& strText)
{
    if (spText)
        spText->SetText(strText);
}

// A starting stack as credits through the app's formatter, their plain number without one. The stack counts whole
// chips, as the sit-and-go buy-in popup writes it: 1,500 chips read 1,500, not 15.00 of a unit.
TKtvString<char> Chips(int64_t llChips)
{
    const std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> spFormatter =
        CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    return spFormatter ? spFormatter->FormatCredits(llChips, libzarn::FORMAT_AMOUNT_CREDITS_GROUPED)
                       : TKtvString<char>(std::to_string(llChips).c_str());
}

} // namespace

// The table is looked up once and kept as a raw pointer. If it is null, SelectedQueue finds
// nothing and the page keeps play and info hidden.
CLobbyGameSelectorSngPlaySubPage::CLobbyGameSelectorSngPlaySubPage()
{
    m_pQueues = ktvpokerlib::viewlookups::QueryTable<ktvpokerlib::IKtvPokerDBSNGQueuesTable>(
        CKtvPokerLibApplicationFactory::GetAppDatabase());
}

// The casts in GetSngDisplaySet and AssignAdditionalObjects are static and rely on this exact
// type. Returning another set type here would make both undefined behaviour.
std::unique_ptr<CLobbyGameSelectorGenericPlaySubPage::__SDisplayObjectsSet__>
CLobbyGameSelectorSngPlaySubPage::CreateDisplayObjectsSet()
{
    return std::make_unique<__SSngDisplayObjectsSet__>();
}

std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider>
CLobbyGameSelectorSngPlaySubPage::CreateGamesListDataProvider(CKtvObject* pDefinitions,
                                                              const TKtvString<char>& strSuffix)
{
    auto spProvider = std::make_shared<CLobbyGamesSelectorSngListDataProvider>();
    // A provider that fails to initialize is dropped and null returned. SelectedQueue and
    // OnPageShowCallback both allow for a page without a provider.
    if (!spProvider->Initialize(pDefinitions, strSuffix))
        return nullptr;
    return spProvider;
}

SngSet* CLobbyGameSelectorSngPlaySubPage::GetSngDisplaySet() const
{
    // Every record of this page is made by CreateDisplayObjectsSet.
    return static_cast<SngSet*>(GetCurrentDisplaySet());
}

// Fills the set passed in, which need not be the current one. Nothing is looked up without a stage
// or before the set has its root.
void CLobbyGameSelectorSngPlaySubPage::AssignAdditionalObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet)
{
    auto* pSngSet = static_cast<SngSet*>(pSet);
    if (!pStage || !pSngSet || !pSngSet->spRoot)
        return;
    libzarn::IDisplayObject* pRoot = pSngSet->spRoot.get();
    // Ids are the page's prefix followed by the suffix, so the same suffixes serve pages with
    // different prefixes.
    auto find = [&](const std::string& strSuffix) {
        return pStage->GetDisplayObjectPtr(ObjectIdPrefix() + strSuffix.c_str(), pRoot);
    };
    // An object that is missing or is not a text field gives null, which SetText later skips.
    auto text = [&](const char* pszSuffix) { return std::dynamic_pointer_cast<libzarn::CTextField>(find(pszSuffix)); };
    pSngSet->spTextGameTypeLogo = text("TextGameTypeLogo");
    pSngSet->spTextGameTypeTitle = text("TextGameTypeTitle");
    pSngSet->spTextBlindLevel = text("TextBlindLevelValue");
    pSngSet->spTextChips = text("TextChipsValue");
    pSngSet->spTextPrize1 = text("TextPrize1");
    pSngSet->spTextPrize2 = text("TextPrize2");
    pSngSet->spContainerPrize2 = find("ContainerPrize2");
    pSngSet->spTextPlayingPlayers = text("PlayingPlayersText");
    pSngSet->spGameInfoLayout = find("GameInfoLayout");
    // Emptied first, so assigning the same set again does not list its themed objects twice.
    pSngSet->vecThemedObjects.clear();
    // The numbering must have no gap: with ThemedObj0, ThemedObj1 and ThemedObj3 present, the loop
    // stops at 2 and the last one is never themed.
    for (int n = 0; n < INT_MAX; ++n) {
        std::shared_ptr<libzarn::IDisplayObject> spThemed = find("ThemedObj" + std::to_string(n));
        if (!spThemed)
            break;
        pSngSet->vecThemedObjects.push_back(std::move(spThemed));
    }
}

// The order matters: colour and label are stored first because the provider's highlight and the
// final update read them, and the filter is set before the list asks for rows.
void CLobbyGameSelectorSngPlaySubPage::OnPageShowCallback()
{
    // A pooled instance serves other pages in turn: what a page does not configure returns to the defaults.
    const CKtvVariant& show = ShowData();
    const CKtvVariant* pColor = dbread::Find(show, "themeColor");
    // A missing colour, or a value that is not a scalar such as a map, gives the default colour,
    // so the previous page's theme does not linger.
    m_clrTheme = libzarn::SColor(dbread::IsScalar(pColor) ? dbread::UInt(pColor) : DEFAULT_THEME_COLOR);
    const CKtvVariant* pLabel = dbread::Find(show, "themeLabelLangId");
    m_strThemeLabel = dbread::String(pLabel);
    // The wheel's selector is coloured here, once per show. ApplyTheme, which runs at every
    // update, does not touch it.
    if (SngSet* pSet = GetSngDisplaySet(); pSet && pSet->spWheelView) {
        if (const std::shared_ptr<libzarn::IDisplayObject> spSelector = pSet->spWheelView->GetSelectorView())
            spSelector->SetColor(m_clrTheme);
    }
    const CKtvVariant* pFilter = dbread::Find(show, "gameTypeFilter");
    auto spProvider = std::dynamic_pointer_cast<CLobbyGamesSelectorSngListDataProvider>(GetGamesListDataProvider());
    if (pFilter && spProvider) {
        spProvider->SetHighlightColor(m_clrTheme);
        // No refresh here: the list refreshes when it gets its provider, next.
        spProvider->SetSNGFilter(dbread::String(dbread::Find(*pFilter, "gameType")),
                                 dbread::Int(dbread::Find(*pFilter, "seats")), false);
    }
    UpdatePageVisibleData();
}

// The theme is applied even when no queue is selected. In that case the old texts stay in their
// fields and only the play button and the info layout are hidden.
void CLobbyGameSelectorSngPlaySubPage::UpdatePageVisibleData()
{
    SngSet* pSet = GetSngDisplaySet();
    if (!pSet)
        return;
    ApplyTheme(*pSet);
    const std::shared_ptr<Queue> spQueue = SelectedQueue();
    if (!spQueue) {
        ShowPlayAndInfo(*pSet, false);
        return;
    }
    // The texts are written before the layout is made visible, so it does not appear with the
    // previous queue's values.
    ShowQueue(*pSet, *spQueue);
    UpdatePlayButtonEnablityBehavior();
    ShowPlayAndInfo(*pSet, true);
}

void CLobbyGameSelectorSngPlaySubPage::ApplyTheme(SngSet& set)
{
    if (set.spTextGameTypeLogo) {
        set.spTextGameTypeLogo->SetText(Localized(m_strThemeLabel));
        set.spTextGameTypeLogo->SetFontColor(m_clrTheme);
    }
    // No null check is needed: AssignAdditionalObjects stops at the first object not found and
    // stores only real ones.
    for (const std::shared_ptr<libzarn::IDisplayObject>& spThemed : set.vecThemedObjects)
        spThemed->SetColor(m_clrTheme);
}

// Goes from the selected position to the provider's row, from the row to its id, and from the id
// to the queues table. The details thus come from the table's record, not from the row's texts.
// Null at any step means no selection to the caller.
std::shared_ptr<Queue> CLobbyGameSelectorSngPlaySubPage::SelectedQueue()
{
    const std::shared_ptr<CLobbyGamesSelectorGamesListDataProvider> spProvider = GetGamesListDataProvider();
    libzarn::CListView* pList = GamesList();
    if (!m_pQueues || !spProvider || !pList)
        return nullptr;
    const int nPosition = pList->GetSelectedItemPosition();
    if (nPosition < 0)
        return nullptr;
    const CKtvVariant item = spProvider->GetItem(nPosition);
    const CKtvVariant* pId = dbread::Find(item, "id");
    // Checked before narrowing to 32 bits: 4294967296 would otherwise become 0 and could name a
    // different queue. 4294967295 still passes.
    if (!dbread::IsNumber(pId) || dbread::Int64(pId) < 0 || dbread::Int64(pId) > UINT32_MAX)
        return nullptr;
    return m_pQueues->GetQueueById(static_cast<uint32_t>(dbread::Int64(pId)));
}

void CLobbyGameSelectorSngPlaySubPage::ShowQueue(SngSet& set, const Queue& queue)
{
    // A length past the int range is no length the server meant: shown as not available.
    const uint32_t uLength = queue.GetLevelLength();
    // 2147483647 passes unchanged, while 2147483648 becomes -1 instead of wrapping to some other
    // negative number.
    const int nLength = uLength > static_cast<uint32_t>(INT_MAX) ? -1 : static_cast<int>(uLength);
    SetText(set.spTextBlindLevel, ktvpokerlib::CKtvPokerLibHelpersCollection::GetTournamentLevelLengthString(
                                      nLength, queue.IsLevelLengthInSeconds(), DefaultLocalizer(),
                                      LEVEL_LENGTH_MINUTES_THRESHOLD));
    SetText(set.spTextChips, Chips(queue.GetStack()));
    // The title's key is the prefix with the queue's own game name appended, so each game needs a
    // text under that key.
    SetText(set.spTextGameTypeTitle, Localized(TKtvString<char>(TITLE_LANG_ID_PREFIX) + queue.GetGame()));
    ShowPrizes(set, queue);
    SetText(set.spTextPlayingPlayers, TKtvString<char>(std::to_string(queue.GetPlaying()).c_str()));
}

// Sorts the prize entries into two texts: place 1 goes to the first, every other place to the
// second. When several entries fall on the same side the last one stays, so places 1, 2 and 3 show
// the descriptions of 1 and 3.
void CLobbyGameSelectorSngPlaySubPage::ShowPrizes(SngSet& set, const Queue& queue)
{
    const Queue::TagList vecPrizes = queue.GetPrizes();
    if (vecPrizes.empty()) {
        ktvpokerlib::viewlookups::SetVisible(set.spTextPrize1.get(), false);
        ktvpokerlib::viewlookups::SetVisible(set.spContainerPrize2.get(), false);
        return;
    }
    TKtvString<char> strPrize1;
    TKtvString<char> strPrize2;
    for (const std::shared_ptr<CKtvVariant>& spEntry : vecPrizes) {
        const CKtvVariant* pFirst = spEntry ? dbread::Find(*spEntry, "first") : nullptr;
        const CKtvVariant* pPrize = spEntry ? dbread::Find(*spEntry, "prize") : nullptr;
        // An entry without a place or a prize is passed over and leaves the texts gathered so far
        // as they are.
        if (!pFirst || !pPrize)
            continue;
        // The description as text; a prize of another shape describes nothing.
        TKtvString<char> strDescription = dbread::IsMap(pPrize) ? dbread::String(dbread::Find(*pPrize, "description"))
                                                                : TKtvString<char>();
        // Compared wide: a 64-bit place whose low half is 1 is not the first place.
        (dbread::IsScalar(pFirst) && dbread::Int64(pFirst) == 1 ? strPrize1 : strPrize2) = std::move(strDescription);
    }
    SetText(set.spTextPrize1, strPrize1);
    ktvpokerlib::viewlookups::SetVisible(set.spTextPrize1.get(), !strPrize1.empty());
    // An empty second prize leaves the old text in the field, since its container is hidden right
    // after.
    if (!strPrize2.empty())
        SetText(set.spTextPrize2, strPrize2);
    ktvpokerlib::viewlookups::SetVisible(set.spContainerPrize2.get(), !strPrize2.empty());
}

// The button and the info layout are switched together, so play is not offered without a queue's
// details beside it.
void CLobbyGameSelectorSngPlaySubPage::ShowPlayAndInfo(SngSet& set, bool bShow)
{
    ktvpokerlib::viewlookups::SetVisible(set.spButtonPlay.get(), bShow);
    ktvpokerlib::viewlookups::SetVisible(set.spGameInfoLayout.get(), bShow);
}
