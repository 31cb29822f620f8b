// Fuzzes the start-up parameters, which any web page can set by opening the application's URL: arbitrary text
// through ParseAppStartupParameters of a live application object. The result is always a map of texts, non-empty
// exactly when the call answers true.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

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
        Check(strName.find_first_of(" &=") == std::string::npos, "names hold no separators");
        Check(spValue->AsString().find_first_of(" &=") == std::string::npos, "values hold no separators");
    }
    return 0;
}
