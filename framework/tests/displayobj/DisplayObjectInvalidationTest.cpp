// Invalidations climb through the parent kept at SetParent and skip a blocking parent without calling it. Checked
// against the plain walk (the parent asked for its interface at every step, every parent called) over random
// tree changes: the same objects see an invalidation take effect.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CProbeDisplayObject.h"

using libzarn::CDisplayObject;
using libzarn::IDisplayObject;

namespace {

// Counts the invalidations that reach it while it does not block (those that take effect).
class CBlockingProbe : public CDisplayObject {
public:
    void Invalidate(bool onlyIfVisible) override
    {
        if (!m_bBlocking)
            ++m_nEffective;
        CDisplayObject::Invalidate(onlyIfVisible);
    }
    void SetBlockingForTest(bool blocking) { m_bBlocking = blocking; }
    bool IsBlockingForTest() const { return m_bBlocking; }
    using CDisplayObject::AsDisplayObject;

    int m_nEffective = 0;
};

// Answers the display object query with another object: it is not this class, so the chain ends at it.
class CForwardingProbe : public CBlockingProbe {
public:
    void* QueryInterface(libzarn::eDisplayObjectInterfaces id) override
    {
        if (id == libzarn::DISPLAY_OBJECT_INTERFACE_DISPLAY_OBJECT)
            return m_spInner->QueryInterface(id);
        return CBlockingProbe::QueryInterface(id);
    }
    std::shared_ptr<CDisplayObject> m_spInner = CDisplayObject::Create();
};

// The plain walk: the object called, then its parent asked for its interface and called while it is a display
// object of this class; a blocking one returns at once.
void PlainInvalidate(IDisplayObject* node, bool onlyIfVisible, std::vector<std::shared_ptr<CBlockingProbe>>& nodes,
                     std::vector<int>& expected)
{
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].get() != node)
            continue;
        if (nodes[i]->IsBlockingForTest())
            return;
        ++expected[i];
        if (onlyIfVisible && !nodes[i]->GetVisible())
            return;
        IDisplayObject* parent = node->GetParent();
        if (CDisplayObject* object = CBlockingProbe::AsDisplayObject(parent))
            PlainInvalidate(object, onlyIfVisible, nodes, expected);
        return;
    }
}

TEST(DisplayObjectInvalidation, TheKeptParentWalkMatchesThePlainWalk)
{
    auto stage = std::make_shared<libzarn::CStage>(nullptr);
    std::vector<std::shared_ptr<CBlockingProbe>> nodes;
    for (int i = 0; i < 14; ++i) {
        if (i % 5 == 4)
            nodes.push_back(std::make_shared<CForwardingProbe>());
        else
            nodes.push_back(std::make_shared<CBlockingProbe>());
    }
    std::mt19937 random(28);
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        CBlockingProbe& a = *nodes[pick(nodes.size())];
        const std::shared_ptr<CBlockingProbe>& b = nodes[pick(nodes.size())];
        const size_t op = pick(9);
        // An object is held by one parent at a time, as the framework's own callers do.
        if (op == 0 || op == 1 || op == 3)
            b->RemoveFromParent(false);
        switch (op) {
        case 0:
            a.AddChild(b, false);
            break;
        case 1:
            a.AddChildAt(b, static_cast<int>(pick(3)), false);
            break;
        case 2:
            if (a.GetChildrenCount() > 0)
                a.RemoveChildAt(pick(static_cast<size_t>(a.GetChildrenCount())), false);
            break;
        case 3:
            if (a.GetChildrenCount() > 0)
                a.ReplaceChild(static_cast<int>(pick(static_cast<size_t>(a.GetChildrenCount()))), b, false);
            break;
        case 4:
            a.RemoveChildren(pick(2), static_cast<int>(pick(4)) - 1, false);
            break;
        case 5:
            b->RemoveFromParent(false);
            break;
        case 6:
            a.SetBlockingForTest(pick(3) == 0);
            break;
        case 7:
            a.SetVisible(pick(3) != 0);
            break;
        default:
            b->RemoveFromParent(false);
            stage->AddChild(b, false);
            break;
        }
        std::vector<int> expected(nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i)
            expected[i] = nodes[i]->m_nEffective;
        const size_t from = pick(nodes.size());
        const bool onlyIfVisible = pick(2) == 0;
        PlainInvalidate(nodes[from].get(), onlyIfVisible, nodes, expected);
        nodes[from]->Invalidate(onlyIfVisible);
        for (size_t i = 0; i < nodes.size(); ++i)
            ASSERT_EQ(nodes[i]->m_nEffective, expected[i]) << "object " << i << " from " << from;
    }
}

TEST(DisplayObjectInvalidation, ABlockingParentStopsItsChildrenAndItself)
{
    auto top = std::make_shared<CBlockingProbe>();
    auto middle = std::make_shared<CBlockingProbe>();
    auto child = std::make_shared<CBlockingProbe>();
    top->AddChild(middle, false);
    middle->AddChild(child, false);
    middle->SetBlockingForTest(true);
    const int topBefore = top->m_nEffective;
    const int middleBefore = middle->m_nEffective;
    child->SetPosY(5);
    middle->Invalidate(false);
    EXPECT_EQ(top->m_nEffective, topBefore);
    EXPECT_EQ(middle->m_nEffective, middleBefore);
    middle->SetBlockingForTest(false);
    child->SetPosY(6);
    EXPECT_EQ(middle->m_nEffective, middleBefore + 1);
    EXPECT_EQ(top->m_nEffective, topBefore + 1);
    // Taken out, the child no longer reaches its old parent (the removal itself is a change of the parent's).
    middle->RemoveChildAt(0, false);
    const int middleAfterRemoval = middle->m_nEffective;
    child->Invalidate(false);
    EXPECT_EQ(middle->m_nEffective, middleAfterRemoval);
}

} // namespace
