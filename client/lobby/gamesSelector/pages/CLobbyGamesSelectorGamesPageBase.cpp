/*
 * Keeps the sub-pages of a games page: their titles, their creation, and the choice of the current
 * one. The ticket count shown in a title is cached, refreshed when the pages are set up or a
 * ticket update arrives, and GetSubPageTitle only reads it. A choice by tags or by type ends in
 * ChooseSubPage, which switches at once on a visible page and otherwise records the index.
 * Throughout, -1 stands for no such page, and ChooseSubPage ignores it.
 */
#include "client/lobby/gamesSelector/pages/CLobbyGamesSelectorGamesPageBase.h"

#include <cmath>
#include <limits>

#include "client/lobby/gamesSelector/ILobbyGameSelectorSubPage.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;

CLobbyGamesSelectorGamesPageBase::CLobbyGamesSelectorGamesPageBase(int nTicketsPageType)
    : m_nTicketsPageType(nTicketsPageType)
{
}

void CLobbyGamesSelectorGamesPageBase::SetupAvailablePages()
{
    // The base call comes first because CountTournamentTicketsByTags takes its tags from the list
    // of available pages.
    CLobbyGamesSelectorDynamicSubPagesContainerPageBase::SetupAvailablePages();
    UpdateCachedNumberOfTickets();
}

bool CLobbyGamesSelectorGamesPageBase::GetSubPageTitle(const __SSubPageData__& data, TKtvString<char>& strOut)
{
    if (data.nPageType != m_nTicketsPageType)
        return false;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer =
        pBoss ? pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID) : nullptr;
    // Without a localizer the language id itself serves as the title. strOut is already filled
    // when a count of zero or less gives false, whereas for another page type it stays untouched.
    strOut = pLocalizer ? pLocalizer->GetText(data.strDynamicTitleLangId, false) : data.strDynamicTitleLangId;
    if (m_nTicketsCount <= 0)
        return false;
    strOut += KtvFormatString(TICKETS_COUNT_FORMAT, m_nTicketsCount);
    return true;
}

CLobbyGamesSelectorGamesPageBase::TagSet CLobbyGamesSelectorGamesPageBase::TextsOf(const CKtvVariant* pList)
{
    TagSet setTexts;
    for (size_t n = 0; n < dbread::VectorSize(pList); ++n) {
        const CKtvVariant* pTag = dbread::At(*pList, n);
        // Entries that are not strings are skipped, and the set drops duplicates.
        if (pTag && pTag->GetType() == CKtvVariant::Type::STRING)
            setTexts.insert(pTag->AsString());
    }
    return setTexts;
}

// Tests that the record's tags are a subset of the set: a and b pass against a, b, c, while a and
// d fail.
bool CLobbyGamesSelectorGamesPageBase::AllTagsAmong(const CKtvVariant* pRecordTags, const TagSet& setTags)
{
    const size_t nCount = dbread::VectorSize(pRecordTags);
    // A record without tags matches only an empty set. The loop alone would let it match every
    // set.
    if (nCount == 0)
        return setTags.empty();
    for (size_t n = 0; n < nCount; ++n) {
        const CKtvVariant* pTag = dbread::At(*pRecordTags, n);
        if (!pTag || pTag->GetType() != CKtvVariant::Type::STRING || setTags.count(pTag->AsString()) == 0)
            return false;
    }
    return true;
}

// Accepts a number only if it is whole, not negative and at most nMax. A value above nMax has
// already been written to nOut when false is returned, so use nOut only after true.
bool CLobbyGamesSelectorGamesPageBase::ReadWholeNumber(const CKtvVariant* pValue, uint64_t nMax, uint64_t& nOut)
{
    if (!dbread::IsNumber(pValue))
        return false;
    switch (pValue->GetType()) {
    case CKtvVariant::Type::FLOAT:
    case CKtvVariant::Type::DOUBLE: {
        // The range is checked before the cast, since converting a NaN or an out-of-range real to
        // an integer is undefined. 12.0 gives 12, while 12.5 and -1.0 are refused.
        const double dValue = pValue->AsDouble();
        // 2^64 itself is the first real past every 64-bit value.
        if (!std::isfinite(dValue) || dValue < 0.0 || dValue >= 18446744073709551616.0 ||
            dValue != std::floor(dValue))
            return false;
        nOut = static_cast<uint64_t>(dValue);
        break;
    }
    // Read as unsigned, because values above 2^63 - 1 do not fit the signed read used for the
    // other integer types.
    case CKtvVariant::Type::UINT64:
        nOut = pValue->AsUInt64();
        break;
    default: {
        const long long llValue = pValue->AsInt64();
        if (llValue < 0)
            return false;
        nOut = static_cast<uint64_t>(llValue);
        break;
    }
    }
    return nOut <= nMax;
}

ILobbyGameSelectorSubPage*
CLobbyGamesSelectorGamesPageBase::CreateConfiguredSubPage(std::unique_ptr<ILobbyGameSelectorSubPage> upPage,
                                                          const __SSubPageData__& data)
{
    if (!upPage)
        return nullptr;
    upPage->SetCreationParams(data.varCreationData);
    // If Create refuses, the unique_ptr destroys the page on return; otherwise the caller takes
    // over the raw pointer.
    if (!upPage->Create(SubPagesContainer(), Definitions()))
        return nullptr;
    return upPage.release();
}

void CLobbyGamesSelectorGamesPageBase::HandleTicketsUpdated(libzarn::IDisplayObject* pSender)
{
    // Only an update without a sender that arrives while the page is visible goes on. Any other
    // leaves the cached count as it was.
    if (pSender || !GetVisible())
        return;
    // The count is refreshed before the observers are told, so titles composed in response use the
    // new number.
    UpdateCachedNumberOfTickets();
    CKtvStageLock lock(Stage());
    if (GetPagerDataProvider())
        GetPagerDataProvider()->NotifyObserversOnChanged();
}

int CLobbyGamesSelectorGamesPageBase::CountTournamentTicketsByTags(
    ktvpokerlib::IKtvPokerDBTournamentTicketsTable* pTickets) const
{
    const int nIndex = FirstPageOfType(m_nTicketsPageType);
    if (!pTickets || nIndex < 0)
        return 0;
    // The tags come from the first page of the tickets type, even if several exist. A tag list
    // that is missing or not a vector is passed as an empty one.
    const CKtvVariant& creation = GetAvailablePages()[static_cast<size_t>(nIndex)].varCreationData;
    const CKtvVariant* pInclusive = dbread::Find(creation, "ticketsInclusiveTags");
    const CKtvVariant* pExclusive = dbread::Find(creation, "ticketsExclusiveTags");
    const ktvpokerlib::IKtvPokerDBTournamentTicketsTable::TagList vecNone;
    return pTickets->GetTicketsCountByTags(dbread::IsVector(pInclusive) ? pInclusive->AsVector() : vecNone,
                                           dbread::IsVector(pExclusive) ? pExclusive->AsVector() : vecNone, true);
}

int CLobbyGamesSelectorGamesPageBase::FirstPageOfType(int nType) const
{
    const std::vector<__SSubPageData__>& vecPages = GetAvailablePages();
    for (size_t n = 0; n < vecPages.size(); ++n) {
        if (vecPages[n].nPageType == nType)
            return static_cast<int>(n);
    }
    return -1;
}

bool CLobbyGamesSelectorGamesPageBase::IsCurrentAndShown(int nIndex) const
{
    return GetVisible() && nIndex == GetCurrentPageIndex();
}

void CLobbyGamesSelectorGamesPageBase::ChooseSubPage(int nIndex)
{
    const std::vector<__SSubPageData__>& vecPages = GetAvailablePages();
    // The index is checked here, so callers can pass the -1 of FirstPageOfType directly. Choosing
    // the page that is already current does nothing.
    if (vecPages.empty() || nIndex < 0 || static_cast<size_t>(nIndex) >= vecPages.size() ||
        nIndex == GetCurrentPageIndex())
        return;
    CKtvStageLock lock(Stage());
    if (GetVisible())
        SelectPage(nIndex);
    else
        RecordCurrentPageIndex(nIndex);
}

void CLobbyGamesSelectorGamesPageBase::ChooseFirstPageWithTagsAmong(const TagSet& setTags, PageTagsReader fnTags)
{
    const std::vector<__SSubPageData__>& vecPages = GetAvailablePages();
    for (size_t n = 0; n < vecPages.size(); ++n) {
        const CKtvVariant* pTags = fnTags(vecPages[n]);
        // Pages are tried in order and the first match wins. A page without a tag list is passed
        // over, and one with an empty list matches only an empty set.
        if (pTags && AllTagsAmong(pTags, setTags)) {
            ChooseSubPage(static_cast<int>(n));
            return;
        }
    }
    ChooseFallbackSubPage();
}

void CLobbyGamesSelectorGamesPageBase::ChooseFallbackSubPage()
{
    const std::vector<__SSubPageData__>& vecPages = GetAvailablePages();
    const int nCurrent = GetCurrentPageIndex();
    // A current play page is kept even if it is not the first one. With play, tickets, play, index
    // 2 stays, while index 1 moves to 0.
    if (nCurrent >= 0 && static_cast<size_t>(nCurrent) < vecPages.size() &&
        vecPages[static_cast<size_t>(nCurrent)].nPageType == PAGE_TYPE_PLAY)
        return;
    ChooseSubPage(FirstPageOfType(PAGE_TYPE_PLAY));
}

void CLobbyGamesSelectorGamesPageBase::AddExternalParam(int nIndex, const char* pszKey, const CKtvVariant& value)
{
    const std::vector<__SSubPageData__>& vecPages = GetAvailablePages();
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= vecPages.size())
        return;
    // Works on a copy and stores it back through SetExternalParams, so parameters added earlier
    // under other keys are kept. Anything that is not a map is dropped for an empty variant before
    // the key is added.
    CKtvVariant params = CKtvVariant().CopyFrom(vecPages[static_cast<size_t>(nIndex)].varExternalParams);
    if (params.GetType() != CKtvVariant::Type::MAP)
        params = CKtvVariant();
    params.AddToMap(pszKey, CKtvVariant().CopyFrom(value));
    SetExternalParams(nIndex, params);
}
