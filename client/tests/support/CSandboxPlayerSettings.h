#pragma once
// One player's settings as the sandbox's settings service keeps them: replaced by a test (a first login's state)
// and read back (what the player's client uploaded), through the service's own routes.

#include <initializer_list>
#include <string>
#include <utility>

#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvclienttest {

class CSandboxPlayerSettings {
public:
    CSandboxPlayerSettings(ktvsandbox::CSandboxControl& control, ktvsandbox::SSandboxUser user)
        : m_control(control), m_user(std::move(user))
    {
    }

    // The kept settings become the JSON object; false when the service refused it. With a delay (0 to 60000 ms)
    // the service answers the player's client that much later from then on.
    bool Replace(const std::string& strSettingsObject, int nAnswerDelayMs = -1);
    // The kept settings (an empty map when none or on a refusal), read at once whatever the delay.
    CKtvVariant Stored();
    // The value at the path of keys below the kept settings; null when a step is missing.
    static const CKtvVariant* Find(const CKtvVariant& settings, std::initializer_list<const char*> path);

private:
    std::string Call(const std::string& strPath, const std::string& strMore);

    ktvsandbox::CSandboxControl& m_control;
    ktvsandbox::SSandboxUser m_user;
};

} // namespace ktvclienttest
