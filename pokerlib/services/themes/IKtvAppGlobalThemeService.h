#pragma once
// The time-scheduled themes as the library reads them: the custom properties of the theme active now. Looked up by
// interface id through the application factory; any thread.

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvAppGlobalThemeService {
public:
    static constexpr const char* IID = "5119d369-8878-4a0d-b93f-802279604fc1";

    virtual ~IKtvAppGlobalThemeService() = default;

    // True and a copy of the property into *pValue (when given) when the active theme has it; false otherwise.
    virtual bool GetActiveThemeCustomProperty(const TKtvString<char>& strName, CKtvVariant* pValue) = 0;
};

} // namespace ktvpokerlib
