// The betting page's edits of a "betButtonsSetup" and a "betButtonsDefaultSetup" of any shape and kind (JSON text
// of the input's first two lines), driven by the rest of the input as clicks: tab switches, resets, bet buttons of
// any game kind, row and index, chosen presets and typed values, as the page applies them. Never a crash; a
// value is only written at an index its row holds; writing never changes a row's length; a reset entry is the
// default's; every label is read without failing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/settings/tabbed/CBetButtonsSetup.h"
#include "client/ui/settings/tabbed/CBetValueText.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/json/KtvJsonFunctions.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

constexpr CFuzzCheck Check("fuzz_client_bet_buttons_setup");
constexpr size_t MAX_INPUT_BYTES = 4096;
constexpr size_t MAX_CLICKS = 256;

// The row lengths of every entry (-1 for an entry or row that is not one).
std::vector<long> Shape(const CKtvVariant& setup)
{
    std::vector<long> vec;
    for (int nKind = 0; nKind < CBetButtonsSetup::GAME_KINDS; ++nKind)
        for (int nTab = 0; nTab < 2; ++nTab) {
            const CKtvVariant* pEntry = CBetButtonsSetup::Entry(setup, CBetButtonsSetup::EntryKey(nKind, nTab));
            for (int nRow = 0; nRow < CBetButtonsSetup::ROWS; ++nRow)
                vec.push_back(pEntry ? static_cast<long>(dbread::VectorSize(dbread::At(*pEntry, nRow))) : -1);
        }
    return vec;
}

CKtvVariant Parse(const std::string& strText)
{
    CKtvVariant value;
    dbread::ParseJsonText(strText, value);
    return value;
}

std::string NextLine(const std::string& strInput, size_t& nAt)
{
    const size_t nEnd = strInput.find('\n', nAt);
    const std::string strLine = strInput.substr(nAt, nEnd == std::string::npos ? std::string::npos : nEnd - nAt);
    nAt = nEnd == std::string::npos ? strInput.size() : nEnd + 1;
    return strLine;
}

// The setup the page edits: the user's, else a copy of the default.
CKtvVariant Editable(const CKtvVariant& user, const CKtvVariant& defaults)
{
    return CKtvVariant().CopyFrom(user.GetType() != CKtvVariant::Type::NONE ? user : defaults);
}

void StoreAndCheck(CKtvVariant& user, const CKtvVariant& defaults, int nKind, int nTab, int nRow, int nIndex,
                   const CKtvVariant& value)
{
    CKtvVariant setup = Editable(user, defaults);
    const std::vector<long> vecBefore = Shape(setup);
    const TKtvString<char> strKey = CBetButtonsSetup::EntryKey(nKind, nTab);
    const bool bHeld = CBetButtonsSetup::Value(CBetButtonsSetup::Entry(setup, strKey), nRow, nIndex) != nullptr;
    const bool bStored = CBetButtonsSetup::StoreValue(setup, strKey, nRow, nIndex, value);
    Check(bStored == bHeld, "a value written at an index its row does not hold");
    Check(Shape(setup) == vecBefore, "a write changed a row's length");
    if (bStored)
        user = setup;
}

void LabelAll(const CKtvVariant& setup)
{
    for (int nKind = 0; nKind < CBetButtonsSetup::GAME_KINDS; ++nKind)
        for (int nTab = 0; nTab < 2; ++nTab) {
            const CKtvVariant* pEntry = CBetButtonsSetup::Entry(setup, CBetButtonsSetup::EntryKey(nKind, nTab));
            for (int nRow = 0; nRow < CBetButtonsSetup::ROWS; ++nRow)
                for (int i = 0; i < CBetButtonsSetup::BUTTONS; ++i)
                    CBetButtonsSetup::Label(CBetButtonsSetup::Value(pEntry, nRow, i), nRow, nullptr);
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > MAX_INPUT_BYTES)
        return 0;
    const std::string strInput(reinterpret_cast<const char*>(data), size);
    size_t nAt = 0;
    CKtvVariant user = Parse(NextLine(strInput, nAt));
    const CKtvVariant defaults = Parse(NextLine(strInput, nAt));
    int arrTabs[CBetButtonsSetup::GAME_KINDS] = {0, 0};
    LabelAll(user);
    LabelAll(defaults);
    for (size_t nClick = 0; nClick < MAX_CLICKS && nAt < strInput.size(); ++nClick) {
        const unsigned char c = static_cast<unsigned char>(strInput[nAt++]);
        const int nKind = (c >> 4) & 1;
        switch (c & 0x0F) {
        case 0:
        case 1:
            arrTabs[nKind] = c & 1;
            break;
        case 2: {
            CKtvVariant setup = Editable(user, defaults);
            const TKtvString<char> strKey = CBetButtonsSetup::EntryKey(nKind, arrTabs[nKind]);
            if (CBetButtonsSetup::ResetEntry(setup, defaults, strKey)) {
                Check(KtvJsonStringify(*dbread::Find(setup, strKey.c_str()), false) ==
                          KtvJsonStringify(*dbread::Find(defaults, strKey.c_str()), false),
                      "a reset entry differs from the default's");
                user = setup;
            }
            break;
        }
        default: {
            // A bet button (row and index from the byte, the index possibly past the row) and a value: a preset
            // or the text of the next line.
            const int nRow = (c >> 5) & 1;
            const int nIndex = static_cast<int>((c >> 6) & 3) + ((c & 0x0F) == 15 ? 2 : 0);
            CKtvVariant value;
            if ((c & 0x0F) >= 12) {
                const auto typed = CBetValueText::Parse(NextLine(strInput, nAt), nRow == 1);
                if (!typed)
                    break;
                value = CKtvVariant(*typed);
            } else {
                value = CKtvVariant(static_cast<int>(c & 0x0F) - 6);
            }
            StoreAndCheck(user, defaults, nKind, arrTabs[nKind], nRow, nIndex, value);
            break;
        }
        }
        LabelAll(user);
    }
    return 0;
}
