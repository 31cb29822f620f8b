#pragma once
// Runs a sounds manager on OpenAL's null output (no sound card) for the test, so that sources can be made and
// played; the previous output choice is put back afterwards.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "framework/sounds/OpenAL/CSoundSource.h"
#include "framework/sounds/OpenAL/CSoundsManager.h"
#include "framework/tests/sounds/support/SoundFixtures.h"

namespace soundfixtures {

class COpenALTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* pszOld = std::getenv("ALSOFT_DRIVERS"))
            m_oldDrivers = pszOld;
        setenv("ALSOFT_DRIVERS", "null", 1);
        m_upManager.reset(static_cast<libzarn::CSoundsManager*>(libzarn::CSoundsManager::CreateSoundsManager()));
        m_upManager->Start();
        ASSERT_NE(m_upManager->GetContext(), nullptr);
    }

    void TearDown() override
    {
        m_upManager.reset();
        if (m_oldDrivers)
            setenv("ALSOFT_DRIVERS", m_oldDrivers->c_str(), 1);
        else
            unsetenv("ALSOFT_DRIVERS");
    }

    static std::shared_ptr<libzarn::CSoundSource> MakeSource(const Bytes& data, int32_t nFormatType)
    {
        auto spSource = std::make_shared<libzarn::CSoundSource>();
        CKtvBlob blob;
        blob.GetVector() = data;
        if (!spSource->SetSoundDataBuffer(blob, nFormatType))
            return nullptr;
        return spSource;
    }

    // Polls until the condition holds or the time-out passes; the result is the condition's last answer.
    static bool WaitFor(const std::function<bool()>& condition, int nTimeoutMs = 5000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return condition();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    std::unique_ptr<libzarn::CSoundsManager> m_upManager;

private:
    std::optional<std::string> m_oldDrivers;
};

} // namespace soundfixtures
