#pragma once
// A recording window that also keeps the payloads of posted messages, counts tooltip requests and holds the
// keyboard-focus object the way a window does (weakly; a different live holder loses its focused state first).

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvtest {

class CInputRecordingWindow : public CRecordingWindow {
public:
    struct SPosted {
        libzarn::IDisplayObject* target = nullptr;
        int id = 0;
        CKtvVariant payload;
    };

    void PostDisplayObjectMessage(const std::shared_ptr<libzarn::IDisplayObject>& target, int id,
                                  const CKtvVariant& payload) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutexPosted);
            m_vecPosted.push_back(SPosted{target.get(), id, payload});
        }
        CRecordingWindow::PostDisplayObjectMessage(target, id, payload);
    }

    void ShowTooltip(const std::string& text, int x, int y) override
    {
        std::lock_guard<std::mutex> lock(m_mutexPosted);
        m_vecShownTooltips.push_back(text);
        m_nLastTooltipX = x;
        m_nLastTooltipY = y;
    }
    void HideTooltip() override
    {
        std::lock_guard<std::mutex> lock(m_mutexPosted);
        ++m_nTooltipHides;
    }

    std::shared_ptr<libzarn::IDisplayObject> GetFocusedStateObject() const override { return m_wpFocused.lock(); }
    void SetFocusedStateObject(const std::shared_ptr<libzarn::IDisplayObject>& object) override
    {
        const std::shared_ptr<libzarn::IDisplayObject> previous = m_wpFocused.lock();
        if (previous && previous != object)
            previous->SetFocusedState(false);
        m_wpFocused = object;
    }

    std::vector<SPosted> Posted()
    {
        std::lock_guard<std::mutex> lock(m_mutexPosted);
        return m_vecPosted;
    }
    void ClearPosted()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutexPosted);
            m_vecPosted.clear();
        }
        ClearMessages();
    }
    std::vector<std::string> ShownTooltips()
    {
        std::lock_guard<std::mutex> lock(m_mutexPosted);
        return m_vecShownTooltips;
    }
    int TooltipHides()
    {
        std::lock_guard<std::mutex> lock(m_mutexPosted);
        return m_nTooltipHides;
    }

    int m_nLastTooltipX = 0;
    int m_nLastTooltipY = 0;

private:
    std::mutex m_mutexPosted;
    std::vector<SPosted> m_vecPosted;
    std::vector<std::string> m_vecShownTooltips;
    int m_nTooltipHides = 0;
    std::weak_ptr<libzarn::IDisplayObject> m_wpFocused;
};

} // namespace ktvtest
