/*
 * Sends the player's credentials and the members each caller adds to the sandbox's settings
 * routes, and reads the JSON answers.
 */
#include "client/tests/support/CSandboxPlayerSettings.h"

#include "pokerlib/db/DBValueReaders.h"

namespace ktvclienttest {

// strMore follows the last member directly, so it must be empty or begin with a comma.
std::string CSandboxPlayerSettings::Call(const std::string& strPath, const std::string& strMore)
{
    return m_control.Call("POST", "/platform/" + strPath,
                          "{\"playerid\":" + ktvsandbox::CSandboxControl::Quote(m_user.username) + ",\"ketratoken\":" +
                              ktvsandbox::CSandboxControl::Quote(m_user.password) + strMore + "}");
}

bool CSandboxPlayerSettings::Replace(const std::string& strSettingsObject, int nAnswerDelayMs)
{
    // A negative delay leaves the member out of the request, while 0 is sent as a delay of 0.
    const std::string strDelay = nAnswerDelayMs < 0 ? "" : ",\"answerDelayMs\":" + std::to_string(nAnswerDelayMs);
    CKtvVariant answer;
    ktvpokerlib::dbread::ParseJsonText(Call("setsettings", ",\"settings\":" + strSettingsObject + strDelay).c_str(),
                                       answer);
    return ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(answer, "status")) == "ok";
}

CKtvVariant CSandboxPlayerSettings::Stored()
{
    CKtvVariant answer;
    ktvpokerlib::dbread::ParseJsonText(Call("getsettings", ",\"noDelay\":true").c_str(), answer);
    const CKtvVariant* pSettings = ktvpokerlib::dbread::Find(answer, "settings");
    // The settings found belong to the local answer, which ends with this method, so a copy is
    // returned.
    return ktvpokerlib::dbread::IsMap(pSettings) ? CKtvVariant().CopyFrom(*pSettings)
                                                 : CKtvVariant(CKtvVariant::VariantMap{});
}

const CKtvVariant* CSandboxPlayerSettings::Find(const CKtvVariant& settings, std::initializer_list<const char*> path)
{
    // An empty path gives the settings themselves, and after a missing step the result stays null.
    // The value found lies inside settings, so the caller must keep that object while using the
    // pointer.
    const CKtvVariant* p = &settings;
    for (const char* pszKey : path)
        p = p ? ktvpokerlib::dbread::Find(*p, pszKey) : nullptr;
    return p;
}

} // namespace ktvclienttest
