// The bet-button setup's entries, labels and edits, read with kind checks so that a setup of any shape is safe.

#include "client/ui/settings/tabbed/CBetButtonsSetup.h"

#include <cmath>
#include <cstdio>

#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

// Values far outside any bet are shown as they are cut by the conversion; this keeps the casts defined.
constexpr double MAX_SHOWN_VALUE = 1e12;

// Rounds half up to a whole per cent: 0.666 gives 66.6, plus 0.5 is 67.1, shown as "67%". Both
// callers cap the value at MAX_SHOWN_VALUE, which keeps the cast defined and the text within the
// buffer.
TKtvString<char> PercentText(double dValue)
{
    const double dPercent = std::floor(static_cast<float>(dValue) * 100.0f + 0.5f);
    char szText[32];
    std::snprintf(szText, sizeof(szText), "%lld%%", static_cast<long long>(dPercent));
    return szText;
}

// The amount is handed over in hundredths, cut and not rounded: 2.5 becomes 250.
TKtvString<char> BigBlindText(double dValue)
{
    return ktvpokerlib::CKtvPokerLibHelpersCollection::GetTournamentChipsValueInBB(
        static_cast<int64_t>(dValue * 100.0), 1, ktvpokerlib::IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_ROUNDED);
}

} // namespace

TKtvString<char> CBetButtonsSetup::EntryKey(int nGameKind, int nTab)
{
    TKtvString<char> strKey = nGameKind == 0 ? "cg" : "tour";
    strKey += nTab == 0 ? "NL" : "PL";
    return strKey;
}

// The shape is checked here once, so that StoreValue can index the rows directly. The result
// points into the setup and must not be used after ResetEntry replaced that entry.
const CKtvVariant* CBetButtonsSetup::Entry(const CKtvVariant& setup, const TKtvString<char>& strKey)
{
    if (!dbread::IsMap(&setup))
        return nullptr;
    const CKtvVariant* pEntry = dbread::Find(setup, strKey.c_str());
    if (dbread::VectorSize(pEntry) != static_cast<size_t>(ROWS))
        return nullptr;
    for (size_t nRow = 0; nRow < static_cast<size_t>(ROWS); ++nRow)
        if (!dbread::IsVector(dbread::At(*pEntry, nRow)))
            return nullptr;
    return pEntry;
}

// The row's own length decides which indexes exist; BUTTONS is not consulted.
const CKtvVariant* CBetButtonsSetup::Value(const CKtvVariant* pEntry, int nRow, int nIndex)
{
    if (!pEntry || nRow < 0 || nRow >= ROWS || nIndex < 0)
        return nullptr;
    const CKtvVariant* pRow = dbread::At(*pEntry, static_cast<size_t>(nRow));
    if (!dbread::IsVector(pRow))
        return nullptr;
    return dbread::At(*pRow, static_cast<size_t>(nIndex));
}

bool CBetButtonsSetup::StoreValue(CKtvVariant& setup, const TKtvString<char>& strKey, int nRow, int nIndex,
                                  const CKtvVariant& value)
{
    const CKtvVariant* pEntry = Entry(setup, strKey);
    // A held value proves that both indexes are non-negative and in range, which the casts and the
    // unchecked indexing below need.
    if (!Value(pEntry, nRow, nIndex))
        return false;
    CKtvVariant& row = *pEntry->AsVector()[static_cast<size_t>(nRow)];
    // The slot gets a new element instead of a write into the old one, so another holder of the
    // old element keeps its value.
    row.AsVector()[static_cast<size_t>(nIndex)] = std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(value));
    return true;
}

bool CBetButtonsSetup::ResetEntry(CKtvVariant& setup, const CKtvVariant& defaults, const TKtvString<char>& strKey)
{
    // Looked up before the setup is touched, so a missing default leaves the setup unchanged.
    const CKtvVariant* pDefault = dbread::IsMap(&defaults) ? dbread::Find(defaults, strKey.c_str()) : nullptr;
    if (!pDefault)
        return false;
    // A setup that is no map is replaced by all the defaults, so the other entries exist
    // afterwards too.
    if (!dbread::IsMap(&setup))
        setup = CKtvVariant().CopyFrom(defaults);
    setup.AsMap()[strKey] = std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(*pDefault));
    return true;
}

bool CBetButtonsSetup::NumberOf(const CKtvVariant* pValue, double& dOut)
{
    if (!dbread::IsNumber(pValue))
        return false;
    // The output is written even when the result is false for NaN or infinity, so callers must
    // test the result first.
    dOut = dbread::Double(pValue);
    return std::isfinite(dOut);
}

TKtvString<char> CBetButtonsSetup::Label(const CKtvVariant* pValue, int nRow, libzarn::CLangLocalizer* pLocalizer)
{
    double dValue = 0.0;
    if (!NumberOf(pValue, dValue) || dValue > MAX_SHOWN_VALUE)
        return {};
    if (dValue > 0.0)
        return nRow == 0 ? BigBlindText(dValue) : PercentText(dValue);
    const char* pszKey = nullptr;
    // The bound keeps the cast within int for hugely negative values. The cast cuts towards zero,
    // so -0.5 becomes 0 and gets no label.
    if (dValue > -4.0) {
        switch (static_cast<int>(dValue)) {
        case -3:
            pszKey = "table.buttons.quickBet.allIn";
            break;
        case -2:
            pszKey = "table.buttons.quickBet.pot";
            break;
        case -1:
            pszKey = "common.text.minShort";
            break;
        default:
            break;
        }
    }
    if (!pszKey)
        return {};
    // Without a localizer the language key itself is the label.
    return pLocalizer ? pLocalizer->GetText(pszKey, true) : TKtvString<char>(pszKey);
}

TKtvString<char> CBetButtonsSetup::CustomText(double dValue, bool bPercent)
{
    // Written as a negated comparison so that NaN is refused too; a plain "<= 0.0" would let it
    // through.
    if (!(dValue > 0.0) || dValue > MAX_SHOWN_VALUE)
        return {};
    return bPercent ? PercentText(dValue) : BigBlindText(dValue);
}
