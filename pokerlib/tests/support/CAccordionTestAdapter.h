#pragma once
// A Game Lab accordion adapter for tests: per page a page container and a bookmark container (plain quads of
// chosen sizes, made once and handed out again), pages listed as missing give none, and every call is recorded
// as a short text in order.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/images/CQuad.h"
#include "pokerlib/displayobject/accordion/IGameLabSectionPagesAccordionAdapter.h"

namespace ktvpokertest {

class CAccordionTestAdapter : public ktvpokerlib::IGameLabSectionPagesAccordionAdapter {
public:
    CAccordionTestAdapter(int count, int pageWidth, int pageHeight, int bookmarkWidth, int bookmarkHeight)
        : m_nCount(count), m_nPageWidth(pageWidth), m_nPageHeight(pageHeight), m_nBookmarkWidth(bookmarkWidth),
          m_nBookmarkHeight(bookmarkHeight)
    {
    }

    int GetPagesCount() override
    {
        Note("count");
        return m_nCount;
    }
    std::shared_ptr<libzarn::IDisplayObject> GetPageContainerInstance(int page) override
    {
        Note("page " + std::to_string(page));
        return Make(page, false);
    }
    std::shared_ptr<libzarn::IDisplayObject> GetPageBookmarkContainerInstance(int page) override
    {
        Note("bookmark " + std::to_string(page));
        return Make(page, true);
    }
    void OnPageAttached(int page, bool asBookmark) override
    {
        Note("attached " + std::to_string(page) + (asBookmark ? " b" : " p"));
    }
    void OnPageDetached(int page) override { Note("detached " + std::to_string(page)); }
    void OnBookmarkSelectionStarted(int, int, bool) override { Note("selection started"); }
    void OnAnimationStartedPageChangeByBookmarkTouch(int page, bool isTarget, bool forward) override
    {
        Note("touch started " + Flags(page, isTarget, forward));
    }
    void OnAnimationProgressPageChangeByBookmarkTouch(int page, bool isTarget, bool forward, bool intermediate,
                                                      float ratio) override
    {
        m_vecProgress.push_back({page, isTarget, intermediate, ratio});
        (void)forward;
    }
    void OnAnimationFinishedPageChangeByBookmarkTouch(int page, bool isTarget, bool forward) override
    {
        Note("touch finished " + Flags(page, isTarget, forward));
    }
    void OnAnimationStartedPageChangeBySwipe(int page, bool isTarget, bool forward) override
    {
        Note("swipe started " + Flags(page, isTarget, forward));
    }
    void OnAnimationProgressPageChangeBySwipe(int page, bool isTarget, bool, float ratio) override
    {
        m_vecProgress.push_back({page, isTarget, false, ratio});
    }
    void OnAnimationFinishedPageChangeBySwipe(int page, bool isTarget, bool forward) override
    {
        Note("swipe finished " + Flags(page, isTarget, forward));
    }
    void Initialize(const CKtvObject*, const TKtvString<char>&) override {}

    // The calls since the last Take, and forgets them.
    std::vector<std::string> Take()
    {
        std::vector<std::string> calls;
        calls.swap(m_vecCalls);
        return calls;
    }
    std::shared_ptr<libzarn::IDisplayObject> Object(int page, bool bookmark) const
    {
        auto it = m_mapObjects.find({page, bookmark});
        return it == m_mapObjects.end() ? nullptr : it->second;
    }

    struct SProgress {
        int page;
        bool isTarget;
        bool intermediate;
        float ratio;
    };

    int m_nCount;
    std::set<int> m_setMissingPages;
    std::set<int> m_setMissingBookmarks;
    std::vector<SProgress> m_vecProgress;

private:
    void Note(const std::string& call) { m_vecCalls.push_back(call); }
    static std::string Flags(int page, bool isTarget, bool forward)
    {
        return std::to_string(page) + (isTarget ? " target" : " current") + (forward ? " fwd" : " back");
    }
    std::shared_ptr<libzarn::IDisplayObject> Make(int page, bool bookmark)
    {
        if (page < 0 || page >= m_nCount)
            m_vecCalls.push_back("OUT OF RANGE");
        if ((bookmark ? m_setMissingBookmarks : m_setMissingPages).count(page))
            return nullptr;
        std::shared_ptr<libzarn::IDisplayObject>& object = m_mapObjects[{page, bookmark}];
        if (!object) {
            object = libzarn::CQuad::Create();
            libzarn::CLayoutParams params;
            params.m_nWidth = bookmark ? m_nBookmarkWidth : m_nPageWidth;
            params.m_nHeight = bookmark ? m_nBookmarkHeight : m_nPageHeight;
            object->SetLayoutParams(params);
            object->SetID(std::string(bookmark ? "bookmark" : "page") + std::to_string(page));
        }
        return object;
    }

    int m_nPageWidth;
    int m_nPageHeight;
    int m_nBookmarkWidth;
    int m_nBookmarkHeight;
    std::vector<std::string> m_vecCalls;
    std::map<std::pair<int, bool>, std::shared_ptr<libzarn::IDisplayObject>> m_mapObjects;
};

} // namespace ktvpokertest
