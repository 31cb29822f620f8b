/*
 * Turns one elimination item into the strings the widgets show. Compose fetches the pattern for a
 * language key, reads the winners and the loser out of the item and fills the pattern; the caller
 * formats the amount beforehand. There is no shared state, and an item with absent or wrongly
 * typed fields gives empty text or false instead of an error.
 */
#include "pokerlib/table/mtt/elimination/CMttJpPkoEliminationItem.h"

#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

// The result points into the item, so it is valid only while the item lives unchanged. Null covers
// an item that is no map as well as absent winners.
const CKtvVariant::VariantVector* WinnersOf(const CKtvVariant& item)
{
    const CKtvVariant* pWinners = dbread::IsMap(&item) ? dbread::Find(item, "winners") : nullptr;
    return dbread::IsVector(pWinners) ? &pWinners->AsVector() : nullptr;
}

} // namespace

CMttJpPkoEliminationItem::Str CMttJpPkoEliminationItem::WinnersText(const CKtvVariant& item)
{
    Str strWinners;
    if (const auto* pWinners = WinnersOf(item))
        for (const auto& spWinner : *pWinners) {
            const CKtvVariant* pAlias = dbread::IsMap(spWinner.get()) ? dbread::Find(*spWinner, "alias") : nullptr;
            // Skipped before the separator is added, so a winner without an alias leaves no gap:
            // "Ann", none, "Bob" gives "Ann, Bob".
            if (!pAlias || pAlias->GetType() != CKtvVariant::Type::STRING)
                continue;
            if (!strWinners.empty())
                strWinners += ", ";
            strWinners += pAlias->AsString();
        }
    return strWinners;
}

bool CMttJpPkoEliminationItem::AnyTourWin(const CKtvVariant& item)
{
    if (const auto* pWinners = WinnersOf(item))
        for (const auto& spWinner : *pWinners)
            if (dbread::IsMap(spWinner.get()) && dbread::Bool(dbread::Find(*spWinner, "tourwin")))
                return true;
    return false;
}

CMttJpPkoEliminationItem::Str CMttJpPkoEliminationItem::LoserText(const CKtvVariant& item)
{
    const CKtvVariant* pLoser = dbread::IsMap(&item) ? dbread::Find(item, "loser") : nullptr;
    const CKtvVariant* pAlias = dbread::IsMap(pLoser) ? dbread::Find(*pLoser, "alias") : nullptr;
    return pAlias && pAlias->GetType() == CKtvVariant::Type::STRING ? pAlias->AsString() : Str();
}

CMttJpPkoEliminationItem::Str CMttJpPkoEliminationItem::FormatAmount(int64_t nAmount)
{
    // Without a formatter the plain digits are used, so 1250 becomes "1250" with no grouping or
    // currency.
    std::shared_ptr<CKtvPokerCurrencyFormatter> spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    return spFormatter ? spFormatter->FormatEuro(nAmount, libzarn::FORMAT_AMOUNT_AUTO_GROUPED)
                       : Str(std::to_string(nAmount));
}

CMttJpPkoEliminationItem::Str CMttJpPkoEliminationItem::Compose(const char* pszKey, const CKtvVariant& item,
                                                                const Str& strAmount)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer =
        pBoss ? pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID) : nullptr;
    const Str strPattern = pLocalizer ? pLocalizer->GetText(pszKey, true) : Str();
    if (strPattern.empty())
        return {};
    const Str strWinners = WinnersText(item);
    const Str strLoser = LoserText(item);
    // The argument order is fixed by the tag numbers in the language texts; swapping two arguments
    // would swap them in every language.
    return FormatStringWithTags(strPattern.c_str(), strWinners.c_str(), strAmount.c_str(), strLoser.c_str());
}

} // namespace ktvpokerlib
