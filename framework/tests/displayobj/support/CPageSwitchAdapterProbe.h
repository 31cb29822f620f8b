#pragma once
// Pages for page-switch tests and benchmarks: frame pages that count their measure and layout passes, and an
// adapter that adds each page to the switch on first use, shows it, hides it on detach and records every call.

#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/pages/IPageSwitchAdapter.h"

namespace ktvtest {

class CCountingPage : public libzarn::CFrameLayout {
public:
    static std::shared_ptr<CCountingPage> Make()
    {
        auto page = std::shared_ptr<CCountingPage>(new CCountingPage());
        libzarn::CLayoutParams params;
        params.m_nWidth = libzarn::CLayoutParams::MATCH_PARENT;
        params.m_nHeight = libzarn::CLayoutParams::MATCH_PARENT;
        page->SetLayoutParams(params);
        return page;
    }
    void OnMeasure(int widthSpec, int heightSpec) override
    {
        ++m_nMeasures;
        CFrameLayout::OnMeasure(widthSpec, heightSpec);
    }
    void OnLayout(bool changed, int left, int top, int right, int bottom) override
    {
        ++m_nLayouts;
        CFrameLayout::OnLayout(changed, left, top, right, bottom);
    }
    int m_nMeasures = 0;
    int m_nLayouts = 0;
};

class CPageSwitchAdapterProbe : public libzarn::IPageSwitchAdapter {
public:
    CPageSwitchAdapterProbe(libzarn::IDisplayObject* owner, int count) : m_pOwner(owner)
    {
        for (int i = 0; i < count; ++i)
            m_vecPages.push_back(CCountingPage::Make());
    }
    int GetPagesCount() override { return static_cast<int>(m_vecPages.size()); }
    std::shared_ptr<libzarn::IDisplayObject> GetPageContainerInstance(int index) override
    {
        m_vecCalls.push_back("get " + std::to_string(index));
        if (index < 0 || index >= GetPagesCount() || m_nRefused == index)
            return {};
        auto& page = m_vecPages[index];
        if (page->GetParent() != m_pOwner)
            m_pOwner->AddChild(page, true);
        page->SetVisible(true);
        return page;
    }
    void DetachPage(int index, const std::shared_ptr<libzarn::IDisplayObject>& page) override
    {
        m_vecCalls.push_back("detach " + std::to_string(index));
        if (page)
            page->SetVisible(false);
    }
    libzarn::IDisplayObject* m_pOwner;
    std::vector<std::shared_ptr<CCountingPage>> m_vecPages;
    std::vector<std::string> m_vecCalls;
    int m_nRefused = -1;
};

} // namespace ktvtest
