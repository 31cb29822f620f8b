/*
 * Fills a statistics page from one map of page data. AssignRoles looks up the objects of a layout
 * and flattens repeated template items into parallel lists, in which one index means one item and
 * its texts. ReadPageValues keeps the data, and ShowPageValues hands it to one helper per block,
 * hiding what has no entry. The played count is stored while the page is filled, because the
 * locked graph's progress text needs it then and again when the language changes.
 */
#include "client/lobby/playerProfile/gameLab/zentrix/CGameLabSectionZentrixPage.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "client/lobby/playerProfile/gameLab/controls/CGameLabMedianGraphCtrl.h"
#include "framework/assets/CLangLocalizer.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CGameLabSectionZentrixPage;

namespace {

// An entry as an integer whose negation is one too.
int64_t Signed(const CKtvVariant* pValue)
{
    // The smallest int64 has no positive counterpart, so it is raised by one; ShowLatest negates
    // lost results and would overflow otherwise.
    return std::max(dbread::Int64(pValue), -std::numeric_limits<int64_t>::max());
}

} // namespace

TKtvString<char> Page::MultiplierText(int64_t llHundredths)
{
    // 200 gives "2x" and 250 gives "2.5x". 255 gives "2.5x" too: the integer division by 10 drops
    // the last digit before the format could round it up.
    if (llHundredths % 100 == 0)
        return KtvFormatString("%lldx", static_cast<long long>(llHundredths / 100));
    return KtvFormatString("%.1fx", static_cast<double>(llHundredths / 10) / 10.0);
}

std::vector<std::pair<int64_t, int64_t>> Page::PlayedPairs(const CKtvVariant* pMap)
{
    std::vector<std::pair<int64_t, int64_t>> vecPairs;
    // A missing entry or one of another type gives an empty list, and ShowPlayed then hides all
    // its items.
    if (!dbread::IsMap(pMap))
        return vecPairs;
    for (const auto& [strKey, spValue] : pMap->AsMap()) {
        const char* pszBegin = strKey.c_str();
        const char* pszEnd = pszBegin + strKey.size();
        int64_t llMultiplier = 0;
        // The whole key must be a number: "200" is taken, while "200x", an empty key and a value
        // beyond int64 are skipped.
        const auto [pszStop, ec] = std::from_chars(pszBegin, pszEnd, llMultiplier);
        if (ec != std::errc() || pszStop != pszEnd || pszBegin == pszEnd)
            continue;
        vecPairs.emplace_back(llMultiplier, dbread::Int64(spValue.get()));
    }
    // The order is by number, since text order would put "1000" before "200". Keys such as "5" and
    // "05" both stay, as two pairs.
    std::sort(vecPairs.begin(), vecPairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return vecPairs;
}

void Page::AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& p)
{
    set.pContainerContent = ContainerOrRoot(set.pRoot, p, "containerLockable");
    set.pTextTournamentsPlayed = TextRole(set.pRoot, p, "textTournamentsPlayedValue");
    set.pTextWinnings = TextRole(set.pRoot, p, "textWinningsValue");
    set.pContainerGraphLocked = ChildByPattern(set.pRoot, p, "containerGraphLocked");
    set.pTextUnlockInfo = TextRole(set.pRoot, p, "textUnlockInfoGraph");
    set.pContainerGraphUnlocked = ChildByPattern(set.pRoot, p, "containerGraphUnlocked");
    set.pGraph = Role<CGameLabMedianGraphCtrl>(set.pRoot, p, "multiplierGraphCtrl");
    set.pTextGraphInfo = TextRole(set.pRoot, p, "textGraphInfo");
    AssignPlayedRows(set, p);
    const std::pair<const char*, const char*> latest[] = {
        {"containerWonMultiplierTemplate", "textWonMultiplierValueTemplate"},
        {"containerLostMultiplierTemplate", "textLostMultiplierValueTemplate"}};
    for (const auto& [pszItem, pszText] : latest) {
        // Comparing the pointers is enough, because pszItem refers to the very pointer stored in
        // the table.
        const bool bWon = pszItem == latest[0].first;
        auto& vecItems = bWon ? set.vecWonItems : set.vecLostItems;
        auto& vecTexts = bWon ? set.vecWonTexts : set.vecLostTexts;
        for (int k = 0; k < MAX_TEMPLATE_ITEMS; ++k) {
            libzarn::IDisplayObject* pItem = IndexedChild(set.pRoot, p, pszItem, k);
            // The numbering must be without gaps: the first index not found ends the list.
            if (!pItem)
                break;
            vecItems.push_back(pItem);
            // The text is looked up inside its item with the same index. A text not found is meant
            // to keep its place in the list, so items and texts stay aligned.
            vecTexts.push_back(TextFieldOf(IndexedChild(pItem, p, pszText, k)));
        }
    }
}

void Page::AssignPlayedRows(__SDisplayObjectsSet__& set, const CKtvVariant& p) const
{
    libzarn::IDisplayObject* pRows = ChildByPattern(set.pRoot, p, "containerPlayedMultiplierRows");
    if (!pRows || !dbread::Find(p, "containerPlayedMultiplierTemplate"))
        return;
    for (int r = 0; r < pRows->GetChildrenCount(); ++r) {
        const std::shared_ptr<libzarn::IDisplayObject> spRow = pRows->GetChildAt(r);
        if (!spRow)
            break;
        // Numbering starts again at 0 in each row, while the lists run on: with four items in the
        // first row, item 0 of the second row lands at index 4.
        for (int n = 0; n < MAX_TEMPLATE_ITEMS; ++n) {
            libzarn::IDisplayObject* pItem = IndexedChild(spRow.get(), p, "containerPlayedMultiplierTemplate", n);
            if (!pItem)
                break;
            set.vecPlayedItems.push_back(pItem);
            set.vecPlayedMultiplierTexts.push_back(
                TextFieldOf(IndexedChild(pItem, p, "textPlayedMultiplierValueTemplate", n)));
            set.vecPlayedGamesTexts.push_back(TextFieldOf(IndexedChild(pItem, p, "textPlayedGamesValueTemplate", n)));
        }
    }
}

void Page::ReadPageValues()
{
    m_spData = PageData();
}

void Page::ShowPageValues(__SDisplayObjectsSet__& set)
{
    // An empty map stands in for missing data, so the helpers can dereference m_spData and simply
    // find no entries.
    if (!m_spData)
        m_spData = std::make_shared<CKtvVariant>(CKtvVariant::VariantMap{});
    if (set.pTextTournamentsPlayed) {
        const CKtvVariant* pPlayed = dbread::Find(*m_spData, "tournamentsPlayed");
        if (pPlayed) {
            // This has to happen before ShowRunningResults, which puts the stored count into the
            // progress text. Without the entry the earlier count remains and the field is hidden.
            m_llTournamentsPlayed = dbread::Int64(pPlayed);
            SetText(set.pTextTournamentsPlayed, CreditsOf(m_llTournamentsPlayed, 10));
        }
        SetVisible(set.pTextTournamentsPlayed, pPlayed != nullptr);
    }
    if (const CKtvVariant* pWinnings = dbread::Find(*m_spData, "winnings"); set.pTextWinnings)
        ShowText(set.pTextWinnings, pWinnings != nullptr, pWinnings ? Euro(dbread::Int64(pWinnings), 1) : "");
    ShowPlayed(set);
    ShowLatest(set);
    ShowRunningResults(set);
}

void Page::ShowPlayed(__SDisplayObjectsSet__& set) const
{
    const std::vector<std::pair<int64_t, int64_t>> vecPairs = PlayedPairs(dbread::Find(*m_spData, "multipliersPlayed"));
    for (size_t j = 0; j < set.vecPlayedItems.size(); ++j) {
        // Pairs fill the items in ascending order of multiplier. Items left over are hidden, and
        // pairs beyond the last item are not shown.
        const bool bShown = j < vecPairs.size();
        if (bShown) {
            SetText(Nth(set.vecPlayedMultiplierTexts, j), MultiplierText(vecPairs[j].first));
            SetText(Nth(set.vecPlayedGamesTexts, j), KtvFormatString("%lld", static_cast<long long>(vecPairs[j].second)));
        }
        SetVisible(set.vecPlayedItems[j], bShown);
    }
}

void Page::ShowLatest(__SDisplayObjectsSet__& set) const
{
    const CKtvVariant* pLatest = dbread::Find(*m_spData, "latestGames");
    const size_t q = dbread::VectorSize(pLatest);
    for (const bool bWon : {true, false}) {
        const auto& vecItems = bWon ? set.vecWonItems : set.vecLostItems;
        const auto& vecTexts = bWon ? set.vecWonTexts : set.vecLostTexts;
        for (size_t k = 0; k < vecItems.size(); ++k) {
            // Game k owns slot k in both lists. For the values 300 and -200, slot 0 shows "3x"
            // among the won and nothing among the lost, and slot 1 shows "2x" only among the lost.
            // Zero, or a slot past the end of the games, hides both.
            const int64_t v = k < q ? Signed(dbread::At(*pLatest, k)) : 0;
            const bool bShown = bWon ? v > 0 : v < 0;
            if (bShown)
                SetText(Nth(vecTexts, k), MultiplierText(bWon ? v : -v));
            SetVisible(vecItems[k], bShown);
        }
    }
}

void Page::ShowRunningResults(__SDisplayObjectsSet__& set)
{
    const std::vector<float> vecResults = FloatList(dbread::Find(*m_spData, "runningLotteryResults"));
    // The graph is unlocked by the presence of results, not by comparing the played count with the
    // required number.
    if (vecResults.empty()) {
        UpdateLockedInfoText(TOURNAMENTS_REQUIRED_FOR_GRAPH, m_llTournamentsPlayed);
    } else {
        if (set.pGraph) {
            if (const CKtvVariant* pExpected = dbread::Find(*m_spData, "lotteryExpectedResult"))
                set.pGraph->SetMedianValue(static_cast<float>(dbread::Double(pExpected)));
            set.pGraph->SetGraphData(vecResults);
        }
        if (set.pTextGraphInfo) {
            // Without a localizer the text id itself serves as the format.
            const TKtvString<char> strFormat = m_pLocalizer ? m_pLocalizer->GetText(GRAPH_INFO_TEXT_ID, true)
                                                            : TKtvString<char>(GRAPH_INFO_TEXT_ID);
            const TKtvString<char> strCount = KtvFormatString("%d", static_cast<int>(vecResults.size()));
            SetText(set.pTextGraphInfo, FormatStringWithTags(strFormat.c_str(), strCount.c_str()));
        }
    }
    // Both calls use the same condition, so one container is switched on exactly when the other is
    // switched off.
    SetVisible(set.pContainerGraphLocked, vecResults.empty());
    SetVisible(set.pContainerGraphUnlocked, !vecResults.empty());
}

void Page::UpdateLockedInfoText(int64_t llRequired, int64_t llPlayed)
{
    // The language change can arrive before a layout has been assigned, so the set is checked here
    // and not left to the caller.
    if (!m_pCurrentSet || !m_pCurrentSet->pTextUnlockInfo)
        return;
    const TKtvString<char> strFormat =
        m_pLocalizer ? m_pLocalizer->GetText(UNLOCK_TEXT_ID, true) : TKtvString<char>(UNLOCK_TEXT_ID);
    const auto nRequired = static_cast<int32_t>(llRequired);
    const TKtvString<char> strRequired = KtvFormatString("%d", nRequired);
    // With 37 of 100 tournaments played the format receives "100" and "37/100".
    const TKtvString<char> strProgress = KtvFormatString("%d/%d", static_cast<int32_t>(llPlayed), nRequired);
    SetText(m_pCurrentSet->pTextUnlockInfo,
            FormatStringWithTags(strFormat.c_str(), strRequired.c_str(), strProgress.c_str()));
}

void Page::ShowPageLockedState(bool bLocked)
{
    CGameLabSectionPageBase::ShowPageLockedState(bLocked);
    if (m_pCurrentSet)
        SetVisible(m_pCurrentSet->pContainerContent, !bLocked);
}

void Page::OnAppLanguageChanged()
{
    CGameLabSectionPageBase::OnAppLanguageChanged();
    // The text is put together from a format and numbers, so it must be built again in the new
    // language, from the count stored at the last filling.
    if (m_llTournamentsPlayed < TOURNAMENTS_REQUIRED_FOR_GRAPH)
        UpdateLockedInfoText(TOURNAMENTS_REQUIRED_FOR_GRAPH, m_llTournamentsPlayed);
}
