// Fuzzes the start-up parameters, which any web page can set by opening the application's URL: arbitrary text
// through ParseAppStartupParameters of a live application object. The result is always a map of texts without NUL,
// non-empty exactly when the call answers true, and empty for a text of links alone.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/app/CKtvPokerLibApp.h"

namespace {

class CFuzzApp : public ktvpokerlib::CKtvPokerLibApp {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

const CFuzzCheck Check("startup");

CFuzzApp* g_pApp = nullptr;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (!g_pApp)
        g_pApp = new CFuzzApp();
    g_pApp->SetAppStartupParameters(std::string(reinterpret_cast<const char*>(pData), nSize));
    const bool bResult = g_pApp->ParseAppStartupParameters();
    const CKtvVariant& parameters = g_pApp->m_varAppStartupParameters;
    Check(parameters.GetType() == CKtvVariant::Type::MAP, "a map");
    Check(bResult == (parameters.GetSize() > 0), "true exactly when not empty");
    for (const auto& [strName, spValue] : parameters.AsMap()) {
        Check(spValue && spValue->GetType() == CKtvVariant::Type::STRING, "text values");
        Check(strName.find('\0') == std::string::npos, "names hold no NUL");
        Check(spValue->AsString().find('\0') == std::string::npos, "values hold no NUL");
    }
    // A text of links alone (any page can open one) supplies no parameter.
    std::vector<TKtvString<char>> vecWords;
    TKtvString<char>(std::string(reinterpret_cast<const char*>(pData), nSize)).Tokenize(vecWords, ' ');
    bool bLinksOnly = true;
    for (const TKtvString<char>& strWord : vecWords)
        bLinksOnly = bLinksOnly && (strWord.empty() || ktvpokerlib::CKtvPokerLibApp::IsLinkWord(strWord));
    Check(!bLinksOnly || parameters.GetSize() == 0, "links supply no parameters");
    return 0;
}
