#pragma once
// A window that is only numbers: content and outer sizes, limits and ratio as the test sets them; it answers a
// proposed size with the same size (or with a size the test sets) and records what the manager set.

#include <memory>
#include <optional>

#include "framework/window/IWindow.h"

namespace ktvpokertest {

class CProbeWindow : public libzarn::IWindow {
public:
    void AddEventListener(const std::shared_ptr<libzarn::CEventListener>&) override {}
    void RemoveEventListener(const std::shared_ptr<libzarn::CEventListener>&) override {}
    void RemoveEventListeners(const TKtvString<char>&) override {}
    void DispatchEvent(libzarn::IEvent*) override {}
    void DispatchEventWith(const TKtvString<char>&, bool, void*) override {}
    bool HasEventListener(const TKtvString<char>&) override { return false; }

    libzarn::TSize<int> GetSize() const override { return m_sizeContent; }
    libzarn::TSize<int> GetWindowSize() const override
    {
        return {m_sizeContent.width + m_sizeFrame.width, m_sizeContent.height + m_sizeFrame.height};
    }
    libzarn::TSize<int> GetWindowMinSize() const override { return m_sizeMin; }
    void SetWindowMinSize(const libzarn::TSize<int>& size) override { m_sizeMin = size; }
    libzarn::TSize<int> GetWindowMaxSize() const override { return m_sizeMax; }
    void SetWindowMaxSize(const libzarn::TSize<int>& size) override { m_sizeMax = size; }
    libzarn::TSize<int> GetWindowContentMinSize() const override { return m_sizeContentMin; }
    libzarn::TSize<int> GetWindowContentAspectRatio() const override { return m_sizeRatio; }
    void SetWindowContentAspectRatio(const libzarn::TSize<int>& ratio) override { m_sizeRatio = ratio; }
    bool CalculateValidWindowSize(const libzarn::TSize<int>& proposed, libzarn::TSize<int>& valid) override
    {
        m_optProposed = proposed;
        valid = m_optValid.value_or(proposed);
        return true;
    }

    libzarn::TSize<int> m_sizeContent{800, 450};
    libzarn::TSize<int> m_sizeFrame{0, 28};
    libzarn::TSize<int> m_sizeMin{-1, -1};
    libzarn::TSize<int> m_sizeMax{-1, -1};
    libzarn::TSize<int> m_sizeContentMin{-1, -1};
    libzarn::TSize<int> m_sizeRatio{-1, -1};
    std::optional<libzarn::TSize<int>> m_optValid;
    std::optional<libzarn::TSize<int>> m_optProposed;
};

} // namespace ktvpokertest
