#pragma once
// A rating service that records what views ask of it and answers with a set questionnaire address; the verdict
// of a submitted rating is the test's to broadcast.

#include <mutex>
#include <string>
#include <vector>

#include "pokerlib/services/rating/IKtvAppRatingService.h"

namespace ktvpokertest {

class CFakeAppRatingService : public ktvpokerlib::IKtvAppRatingService {
public:
    bool GetCustomRatingQuestionnaireUrl(TKtvString<char>& out) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_strUrl.empty())
            return false;
        out = m_strUrl.c_str();
        return true;
    }
    void SubmitCustomRating(int nRating) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecSubmitted.push_back(nRating);
    }
    void DismissCustomRating() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_nDismissed;
    }
    bool StartDeviceSystemRatingProcedure() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_nSystemRatings;
        return false;
    }
    bool IsDeviceSystemRatingSupported() override { return false; }
    // Never registered with a manager: the life-cycle calls change nothing.
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }

    void SetUrl(const std::string& strUrl)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strUrl = strUrl;
    }
    std::vector<int> Submitted() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecSubmitted;
    }
    int Dismissed() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nDismissed;
    }
    int SystemRatings() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nSystemRatings;
    }
    // Forgets what was asked so far (the address stays).
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecSubmitted.clear();
        m_nDismissed = 0;
        m_nSystemRatings = 0;
    }

private:
    mutable std::mutex m_mutex;
    std::string m_strUrl;
    std::vector<int> m_vecSubmitted;
    int m_nDismissed = 0;
    int m_nSystemRatings = 0;
};

} // namespace ktvpokertest
