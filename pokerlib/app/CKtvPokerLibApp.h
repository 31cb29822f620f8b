#pragma once
// The poker library's application layer between the framework's application and the program's own: channel,
// client id, partner, default language, UI view type, named configuration values and the parsed start-up
// parameters. Its constructor registers the library's compiled shader library with the video driver.

#include <mutex>

#include "framework/platform/osx/CApp.h"
#include "shared/variant/CKtvVariant.h"
#include "shared/text/TKtvString.h"

namespace libzarn {
class ILibZarneloExternalLog;
}

namespace ktvpokerlib {

class CKtvPokerLibApp : public libzarn::CApp {
public:
    // The name under which the library's shader library is registered.
    static constexpr const char* SHADER_LIBRARY_NAME = "ktvpokerlib_osx_msl1_1";

    CKtvPokerLibApp();
    ~CKtvPokerLibApp() override;

    // The application object as this class, or null when there is none or it is of another class.
    static CKtvPokerLibApp* GetPokerLibApp();

    // "mobile" on a phone or tablet (device types 2 and 3), "desktop" otherwise.
    virtual TKtvString<char> GetChannel();
    // "<partner or ketrapoker>_<device><os suffix>_<version>", built by the first call (whose partner argument
    // counts) and kept; any thread.
    virtual TKtvString<char> GetClientId(const TKtvString<char>& strPartner);
    virtual TKtvString<char>& GetAppPartnerId() { return m_strPartnerId; }
    virtual TKtvString<char>& GetAppPartnerBrand() { return m_strPartnerBrand; }
    // The application's log sink; none here.
    virtual libzarn::ILibZarneloExternalLog* GetLogger() { return nullptr; }
    virtual bool IsAppInstalledFromOfficialMarketLocation() { return false; }
    virtual TKtvString<char>& GetAppDefaultLanguage() { return m_strDefaultLanguage; }
    virtual void SetAppDefaultLanguage(const TKtvString<char>& strLanguage) { m_strDefaultLanguage = strLanguage; }
    virtual int GetAppUIViewType() const { return m_nUIViewType; }
    // Adds or replaces a named value (the values become a MAP on the first one).
    virtual void AddConfigValue(const TKtvString<char>& strName, const CKtvVariant& value);
    virtual CKtvVariant& GetConfigValues() { return m_varConfigValues; }
    // Rebuilds m_varAppStartupParameters from the start-up parameters text: the first blank-separated word that is
    // no link and holds any name=value pairs (separated by "&") gives the entries, each name and value
    // percent-decoded once after the split; true when there is at least one.
    virtual bool ParseAppStartupParameters();

    // The parsed start-up parameters: a MAP from name to STRING after ParseAppStartupParameters. They come only from
    // arguments a shell or a launcher gives; a link (of any scheme) never supplies them, a login ticket least of all.
    CKtvVariant m_varAppStartupParameters;

    // The parsing on its own, for any text: the entries of the first word that yields any.
    static CKtvVariant ParseStartupParametersText(const TKtvString<char>& strText);
    // Whether a word of the start-up text is a link: it begins with a URI scheme and ":".
    static bool IsLinkWord(const TKtvString<char>& strWord);

protected:
    TKtvString<char> m_strDefaultLanguage;
    TKtvString<char> m_strPartnerId;
    TKtvString<char> m_strPartnerBrand;
    int m_nUIViewType = 0;

private:
    TKtvString<char> m_strClientId;
    std::once_flag m_onceClientId;
    CKtvVariant m_varConfigValues;
};

} // namespace ktvpokerlib
