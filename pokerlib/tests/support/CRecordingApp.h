#pragma once
// The application object for view tests: a fixed name, and the addresses it was asked to open recorded instead of
// handed to the system. One may exist at a time, as with every application object.

#include <mutex>
#include <string>
#include <vector>

#include "framework/platform/osx/CApp.h"

namespace ktvpokertest {

class CRecordingApp : public libzarn::CApp {
public:
    bool applicationDidFinishLaunching() override { return true; }
    bool openURL(const char* pszUrl) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecOpened.emplace_back(pszUrl ? pszUrl : "");
        return true;
    }
    void GetAppName(TKtvString<char>& out) override { out = "Test Poker"; }
    std::vector<std::string> Opened() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecOpened;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_vecOpened;
};

} // namespace ktvpokertest
