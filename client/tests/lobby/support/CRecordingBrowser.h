#pragma once
// A browser a web view can drive in tests: records the page calls bound, the scripts run and the addresses
// loaded, holds cookies the test sets, and lets the test call a bound page function as the page would.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "pokerlib/ui/webview/IKtvWebBrowser.h"

namespace ktvclienttest {

class CRecordingBrowser : public ktvpokerlib::IKtvWebBrowser {
public:
    void BindCall(const TKtvString<char>& strName, PageCall fnCall) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecBound.push_back(std::string(strName));
        m_mapCalls[std::string(strName)] = std::move(fnCall);
    }
    void ExecuteScript(const TKtvString<char>& strScript) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecScripts.push_back(std::string(strScript));
    }
    bool GetCookie(const TKtvString<char>& strName, TKtvString<char>& strValue) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_mapCookies.find(std::string(strName));
        if (it == m_mapCookies.end())
            return false;
        strValue = it->second.c_str();
        return true;
    }
    void LoadUrl(const TKtvString<char>& strUrl) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecLoaded.push_back(std::string(strUrl));
    }
    // What the page does when it calls a bound function; false when nothing is bound under the name.
    bool CallFromPage(const std::string& strName, const std::string& strArgument)
    {
        PageCall fnCall;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_mapCalls.find(strName);
            if (it == m_mapCalls.end())
                return false;
            fnCall = it->second;
        }
        fnCall(strArgument.c_str());
        return true;
    }
    void SetCookie(const std::string& strName, const std::string& strValue)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mapCookies[strName] = strValue;
    }
    std::vector<std::string> Bound() const { return Copy(m_vecBound); }
    std::vector<std::string> Scripts() const { return Copy(m_vecScripts); }
    std::vector<std::string> Loaded() const { return Copy(m_vecLoaded); }

private:
    std::vector<std::string> Copy(const std::vector<std::string>& vec) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return vec;
    }

    mutable std::mutex m_mutex;
    std::vector<std::string> m_vecBound;
    std::vector<std::string> m_vecScripts;
    std::vector<std::string> m_vecLoaded;
    std::map<std::string, PageCall> m_mapCalls;
    std::map<std::string, std::string> m_mapCookies;
};

} // namespace ktvclienttest
