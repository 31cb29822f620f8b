/*
 * Fills text fields and replay buttons from records the page keeps between refreshes. AssignRoles
 * looks up the display objects of a set, ReadPageValues copies the records out of the page data,
 * and ShowPageValues writes them into a set. ReplayOfClick goes the other way, from a clicked
 * button to the hand id in the record behind it. Record fields are read by position, so the
 * indices in the show methods and in ReplayOfClick have to agree.
 */
#include "client/lobby/playerProfile/gameLab/hof/CGameLabHoFLevel1Page.h"

#include <cmath>

#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CGameLabHoFLevel1Page;

namespace {

// Record copies of a key that holds a list; null otherwise.
std::shared_ptr<CKtvVariant> RecordOf(const CKtvVariant& data, const char* pszKey)
{
    // The page gets a variant of its own instead of a pointer into the page data.
    const CKtvVariant* pValue = dbread::Find(data, pszKey);
    return pValue ? std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(*pValue)) : nullptr;
}

} // namespace

int32_t Page::MultiplierTenths(float fMultiplier)
{
    // The 0.001 is added after scaling, so it lifts a product such as 22.9999 to 23 but leaves
    // 2.29 at 22: 22.9 becomes 22.901 and is cut.
    const float fTenths = fMultiplier * 10.0f + 0.001f;
    // NaN and infinity must not reach the cast below, which is undefined for them. They become 0
    // like negative results, and ShowBiggestMultiplier hides 0.
    if (!std::isfinite(fTenths) || fTenths < 0.0f)
        return 0;
    // 2147483520 is the largest float below 2^31, so values from there up are clamped; casting
    // 2^31 or more to int32_t would be undefined.
    return fTenths >= 2147483520.0f ? INT32_MAX : static_cast<int32_t>(fTenths);
}

TKtvString<char> Page::MultiplierText(int32_t nTenths)
{
    if (nTenths % 10 == 0)
        return KtvFormatString("%dx", nTenths / 10);
    return KtvFormatString("%.1fx", static_cast<double>(nTenths) / 10.0);
}

void Page::AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& p)
{
    // The podium lists are filled independently and may differ in length, so ShowPodium goes by
    // the size of each one.
    set.vecPodiumWinValues = TextListUntilMissing(set.pRoot, p, "podiumTextWinValues");
    set.vecPodiumAliases = TextListUntilMissing(set.pRoot, p, "podiumTextAliases");
    set.vecPodiumDates = TextListUntilMissing(set.pRoot, p, "podiumTextDates");
    set.vecPodiumReplayMarks = ListUntilMissing<libzarn::IDisplayObject>(set.pRoot, p, "podiumImageReplayers");
    set.vecPodiumReplayButtons = ListUntilMissing<libzarn::IDisplayObject>(set.pRoot, p, "podiumButtonsReplayer");
    set.pBiggestWinValue = TextRole(set.pRoot, p, "biggestWinTextValue");
    set.pBiggestWinDate = TextRole(set.pRoot, p, "biggestWinTextDate");
    set.pBiggestWinButton = ChildByPattern(set.pRoot, p, "biggestWinButtonReplayer");
    set.pBiggestMultValue = TextRole(set.pRoot, p, "biggestMultTextValue");
    set.pBiggestMultDate = TextRole(set.pRoot, p, "biggestMultTextDate");
    set.pBiggestMultButton = ChildByPattern(set.pRoot, p, "biggestMultButtonReplayer");
}

void Page::ReadPageValues()
{
    // Without page data the records of the last read stay in place.
    const std::shared_ptr<CKtvVariant> spData = PageData();
    if (!spData)
        return;
    m_vecTopThree = Records(dbread::Find(*spData, "topThree"));
    m_spBiggestWin = RecordOf(*spData, "biggestWin");
    m_spBiggestMultiplier = RecordOf(*spData, "biggestMultiplier");
}

void Page::ShowPageValues(__SDisplayObjectsSet__& set)
{
    ShowPodium(set);
    ShowBiggestWin(set);
    ShowBiggestMultiplier(set);
}

void Page::ShowPodium(__SDisplayObjectsSet__& set) const
{
    // A podium record holds amount, alias, date and hand id at indices 0 to 3. A shorter one shows
    // what it has: with two fields, amount and alias show and the date hides.
    for (size_t j = 0; j < m_vecTopThree.size(); ++j) {
        const CKtvVariant* pRecord = m_vecTopThree[j].get();
        const size_t nSize = Size(pRecord);
        ShowText(Nth(set.vecPodiumWinValues, j), nSize > 0, nSize > 0 ? Euro(dbread::Int64(Field(pRecord, 0)), 1) : "");
        ShowText(Nth(set.vecPodiumAliases, j), nSize >= 2, dbread::String(Field(pRecord, 1)));
        if (nSize >= 3)
            ShowDate(Nth(set.vecPodiumDates, j), Field(pRecord, 2));
        else
            SetVisible(Nth(set.vecPodiumDates, j), false);
        // A hand id of 0 means there is nothing to replay.
        const bool bReplay = m_bReplayEnabled && dbread::UInt64(Field(pRecord, 3)) != 0;
        SetVisible(Nth(set.vecPodiumReplayMarks, j), bReplay);
        SetVisible(Nth(set.vecPodiumReplayButtons, j), bReplay);
    }
    // Objects past the last record may still show an earlier fill. With two records and three
    // fields in a list, index 2 is hidden.
    const size_t nRows = m_vecTopThree.size();
    for (size_t j = nRows; j < set.vecPodiumWinValues.size(); ++j)
        SetVisible(set.vecPodiumWinValues[j], false);
    for (size_t j = nRows; j < set.vecPodiumAliases.size(); ++j)
        SetVisible(set.vecPodiumAliases[j], false);
    for (size_t j = nRows; j < set.vecPodiumDates.size(); ++j)
        SetVisible(set.vecPodiumDates[j], false);
    for (size_t j = nRows; j < set.vecPodiumReplayMarks.size(); ++j)
        SetVisible(set.vecPodiumReplayMarks[j], false);
    for (size_t j = nRows; j < set.vecPodiumReplayButtons.size(); ++j)
        SetVisible(set.vecPodiumReplayButtons[j], false);
}

void Page::ShowBiggestWin(__SDisplayObjectsSet__& set) const
{
    const CKtvVariant* pRecord = m_spBiggestWin.get();
    const int64_t llAmount = dbread::Int64(Field(pRecord, 0));
    // Unlike on the podium, an amount of 0 is hidden here.
    ShowText(set.pBiggestWinValue, Size(pRecord) > 0 && llAmount >= 1, Euro(llAmount, 1));
    ShowDate(set.pBiggestWinDate, Field(pRecord, 1));
    SetVisible(set.pBiggestWinButton, m_bReplayEnabled && dbread::UInt64(Field(pRecord, 2)) != 0);
}

void Page::ShowBiggestMultiplier(__SDisplayObjectsSet__& set) const
{
    const CKtvVariant* pRecord = m_spBiggestMultiplier.get();
    // The test is on tenths, not on the raw value: 0.05 becomes 0 and hides value, date and
    // button, while 0.1 becomes 1 and shows "0.1x".
    const int32_t nTenths = MultiplierTenths(static_cast<float>(dbread::Double(Field(pRecord, 0))));
    const bool bShown = Size(pRecord) > 0 && nTenths >= 1;
    ShowText(set.pBiggestMultValue, bShown, bShown ? MultiplierText(nTenths) : "");
    if (bShown)
        ShowDate(set.pBiggestMultDate, Field(pRecord, 1));
    else
        SetVisible(set.pBiggestMultDate, false);
    SetVisible(set.pBiggestMultButton, bShown && m_bReplayEnabled && dbread::UInt64(Field(pRecord, 2)) != 0);
}

bool Page::ReplayOfClick(__SDisplayObjectsSet__& set, libzarn::IDisplayObject* pSender, uint64_t& llHandId)
{
    // The result tells whether the sender is one of this page's buttons; it is true even when the
    // hand id is 0.
    if (pSender == set.pBiggestWinButton || pSender == set.pBiggestMultButton) {
        const CKtvVariant* pRecord = (pSender == set.pBiggestWinButton ? m_spBiggestWin : m_spBiggestMultiplier).get();
        llHandId = dbread::UInt64(Field(pRecord, 2));
        return true;
    }
    for (size_t i = 0; i < set.vecPodiumReplayButtons.size(); ++i) {
        if (set.vecPodiumReplayButtons[i] != pSender)
            continue;
        // Button i stands for record i, the same pairing as in ShowPodium.
        llHandId = i < m_vecTopThree.size() ? dbread::UInt64(Field(m_vecTopThree[i].get(), 3)) : 0;
        return true;
    }
    return false;
}
