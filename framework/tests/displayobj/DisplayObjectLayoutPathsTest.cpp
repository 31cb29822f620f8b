// The layout shortcuts against the plain paths: random trees of frames, linear layouts and leaves get the same
// random operations (shows and hides, content changes inside shown and hidden parts, moves of the whole tree and
// of containers) on both paths; every object's measure, place and size must match after each layout, and the
// shortcuts must leave passes out over the whole run.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/layouts/CGravity.h"
#include "framework/displayobj/layouts/CLinearLayout.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/DisplayObjectLayoutPaths.h"
#include "framework/tests/displayobj/support/CWrapProbe.h"
#include "shared/variant/CKtvVariant.h"

namespace {

using libzarn::CFrameLayout;
using libzarn::CLayoutParams;
using libzarn::CLinearLayout;
using libzarn::CMeasureConstraint;
using libzarn::IDisplayObject;
using ktvtest::CWrapProbe;

// A leaf that also counts its measures and the layouts its parent gives it.
class CCountingProbe : public CWrapProbe {
public:
    static std::shared_ptr<CCountingProbe> Make(int width, int height, int widthCode, int heightCode, float weight)
    {
        auto probe = std::make_shared<CCountingProbe>();
        probe->m_nWantedWidth = width;
        probe->m_nWantedHeight = height;
        probe->Params().m_nWidth = widthCode;
        probe->Params().m_nHeight = heightCode;
        probe->Params().m_fWeight = weight;
        return probe;
    }
    void OnMeasure(int widthConstraint, int heightConstraint) override
    {
        ++m_nMeasureCalls;
        CWrapProbe::OnMeasure(widthConstraint, heightConstraint);
    }
    void Layout(int left, int top, int right, int bottom) override
    {
        ++m_nLayoutCalls;
        CWrapProbe::Layout(left, top, right, bottom);
    }
    size_t m_nMeasureCalls = 0;
    size_t m_nLayoutCalls = 0;
};

struct STree {
    std::shared_ptr<CFrameLayout> root;
    std::vector<std::shared_ptr<IDisplayObject>> nodes; // every node below the root, in creation order
    std::vector<std::shared_ptr<CCountingProbe>> leaves;
    std::vector<IDisplayObject*> containers;            // the root first
};

// Containers are frames only (for the margin test).
bool g_bFramesOnly = false;

void Grow(STree& tree, IDisplayObject* parent, std::mt19937& rng, int depth)
{
    const int children = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < children; ++i) {
        std::shared_ptr<IDisplayObject> child;
        const unsigned kind = depth >= 3 ? 0 : rng() % 3;
        const int gravities[] = {-1, libzarn::CGravity::CENTER, libzarn::CGravity::RIGHT,
                                 libzarn::CGravity::CENTER_VERTICAL};
        if (kind == 0) {
            const int codes[] = {CLayoutParams::WRAP_CONTENT, CLayoutParams::WRAP_CONTENT, -1};
            auto leaf = CCountingProbe::Make(5 + static_cast<int>(rng() % 60), 5 + static_cast<int>(rng() % 40),
                                         codes[rng() % 3], codes[rng() % 3], rng() % 4 == 0 ? 1.0f : 0.0f);
            leaf->SetMargins(static_cast<int>(rng() % 4), static_cast<int>(rng() % 4), 0, static_cast<int>(rng() % 3));
            leaf->Params().m_nGravity = gravities[rng() % 4];
            tree.leaves.push_back(leaf);
            child = leaf;
        } else {
            std::shared_ptr<libzarn::CLayoutBase> box;
            if (kind == 1 || g_bFramesOnly) {
                box = CFrameLayout::Create();
            } else {
                auto linear = CLinearLayout::Create();
                linear->SetOrientation(rng() % 2 ? libzarn::ILinearLayout::LINEAR_LAYOUT_VERTICAL
                                                 : libzarn::ILinearLayout::LINEAR_LAYOUT_HORIZONTAL);
                box = linear;
            }
            box->SetPadding(static_cast<int>(rng() % 3), static_cast<int>(rng() % 3), static_cast<int>(rng() % 3), 0);
            CLayoutParams* lp = box->GetLayoutParams();
            lp->m_nWidth = rng() % 3 == 0 ? -1 : CLayoutParams::WRAP_CONTENT;
            lp->m_nHeight = rng() % 3 == 0 ? -1 : CLayoutParams::WRAP_CONTENT;
            lp->m_nGravity = gravities[rng() % 4];
            tree.containers.push_back(box.get());
            child = box;
            Grow(tree, box.get(), rng, depth + 1);
        }
        parent->AddChild(child, false);
        tree.nodes.push_back(child);
    }
}

STree MakeTree(unsigned seed)
{
    std::mt19937 rng(seed);
    STree tree;
    tree.root = CFrameLayout::Create();
    tree.containers.push_back(tree.root.get());
    Grow(tree, tree.root.get(), rng, 0);
    return tree;
}

struct SStep {
    int kind;
    size_t target;
    int value;
    int rootX;
};

void Apply(STree& tree, const SStep& step)
{
    switch (step.kind) {
    case 0: { // show or hide any node
        IDisplayObject* node = tree.nodes[step.target % tree.nodes.size()].get();
        node->SetVisible(!node->GetVisible());
        break;
    }
    case 1: { // a leaf's content changes, shown or inside a hidden part
        CCountingProbe* leaf = tree.leaves[step.target % tree.leaves.size()].get();
        leaf->m_nWantedWidth = 5 + step.value % 70;
        leaf->RequestLayout();
        break;
    }
    case 2: { // a leaf's margin changes
        CCountingProbe* leaf = tree.leaves[step.target % tree.leaves.size()].get();
        leaf->Params().m_nMarginLeft = step.value % 9;
        leaf->RequestLayout();
        break;
    }
    default: // only the whole tree moves
        break;
    }
    tree.root->Measure(CMeasureConstraint::Make(400, CMeasureConstraint::EXACTLY),
                       CMeasureConstraint::Make(300, CMeasureConstraint::AT_MOST));
    tree.root->Layout(step.rootX, 7, step.rootX + tree.root->GetMeasuredWidth(), 7 + tree.root->GetMeasuredHeight());
}

std::string Describe(const IDisplayObject& node)
{
    return std::to_string(node.GetMeasuredWidth()) + "x" + std::to_string(node.GetMeasuredHeight()) + " at " +
           std::to_string(node.GetPosX()) + "," + std::to_string(node.GetPosY()) + " size " +
           std::to_string(node.GetWidth()) + "x" + std::to_string(node.GetHeight()) +
           (node.GetVisible() ? "" : " hidden");
}

class CPaths {
public:
    CPaths(bool plainVisibility, bool plainMoves)
    {
        libzarn::layoutpath::UsePlainVisibilityRequests(plainVisibility);
        libzarn::layoutpath::UsePlainMovedLayout(plainMoves);
    }
    ~CPaths()
    {
        libzarn::layoutpath::UsePlainVisibilityRequests(false);
        libzarn::layoutpath::UsePlainMovedLayout(false);
    }
};

struct SPasses {
    size_t measures = 0;
    size_t layouts = 0;
};

void Count(const STree& tree, SPasses& passes)
{
    for (const auto& leaf : tree.leaves) {
        passes.measures += leaf->m_nMeasureCalls;
        passes.layouts += leaf->m_nLayoutCalls;
    }
}

TEST(DisplayObjectLayoutPathsTest, ShortcutsMatchThePlainPathsOnRandomTrees)
{
    struct SCase {
        const char* name;
        bool plainVisibility;
        bool plainMoves;
    };
    const SCase cases[] = {
        {"visibility requests", false, true},
        {"moved layouts", true, false},
        {"both", false, false},
    };
    for (const SCase& c : cases) {
        SPasses fastPasses, plainPasses;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            STree fast = MakeTree(seed);
            STree plain = MakeTree(seed);
            std::mt19937 rng(seed * 7919u);
            int rootX = 0;
            for (int i = 0; i < 120; ++i) {
                if (rng() % 3 == 0)
                    rootX = static_cast<int>(rng() % 50) - 25;
                const SStep step{static_cast<int>(rng() % 4), rng(), static_cast<int>(rng() % 1000), rootX};
                {
                    CPaths paths(c.plainVisibility, c.plainMoves);
                    Apply(fast, step);
                }
                {
                    CPaths paths(true, true);
                    Apply(plain, step);
                }
                ASSERT_EQ(Describe(*fast.root), Describe(*plain.root)) << c.name << " seed " << seed << " step " << i;
                for (size_t n = 0; n < fast.nodes.size(); ++n)
                    ASSERT_EQ(Describe(*fast.nodes[n]), Describe(*plain.nodes[n]))
                        << c.name << " seed " << seed << " step " << i << " node " << n;
            }
            Count(fast, fastPasses);
            Count(plain, plainPasses);
        }
        // Hidden objects no longer absorb their descendants' requests, so the visibility shortcut may measure
        // more in such trees; the moved-layout shortcut only leaves layouts out.
        if (!c.plainMoves) {
            EXPECT_LT(fastPasses.layouts, plainPasses.layouts) << c.name;
        }
        std::printf("%s: leaf measures %zu (plain %zu), leaf layouts %zu (plain %zu)\n", c.name, fastPasses.measures,
                    plainPasses.measures, fastPasses.layouts, plainPasses.layouts);
    }
}

TEST(DisplayObjectLayoutPathsTest, AHiddenAndShownFrameKeepsItsMeasuresAndAMovedOneItsLayout)
{
    auto parent = CFrameLayout::Create();
    auto page = CFrameLayout::Create();
    page->GetLayoutParams()->m_nWidth = CLayoutParams::WRAP_CONTENT;
    page->GetLayoutParams()->m_nHeight = CLayoutParams::WRAP_CONTENT;
    auto leaf = CCountingProbe::Make(40, 30, CLayoutParams::WRAP_CONTENT, CLayoutParams::WRAP_CONTENT, 0.0f);
    page->AddChild(leaf, false);
    parent->AddChild(page, false);
    const int w = CMeasureConstraint::Make(400, CMeasureConstraint::EXACTLY);
    const int h = CMeasureConstraint::Make(300, CMeasureConstraint::EXACTLY);
    parent->Measure(w, h);
    parent->Layout(0, 0, 400, 300);
    const size_t measures = leaf->m_nMeasureCalls, layouts = leaf->m_nLayoutCalls;

    page->SetVisible(false);
    page->SetVisible(true);
    EXPECT_FALSE(page->IsLayoutRequested());
    EXPECT_TRUE(parent->IsLayoutRequested());
    parent->Measure(w, h);
    parent->Layout(0, 0, 400, 300);
    page->Layout(410, 0, 410 + page->GetWidth(), page->GetHeight());
    EXPECT_EQ(page->GetPosX(), 410);
    EXPECT_EQ(leaf->m_nMeasureCalls, measures);
    EXPECT_EQ(leaf->m_nLayoutCalls, layouts);

    // A change made while the page is hidden still reaches the page and is measured when it is shown.
    page->SetVisible(false);
    leaf->m_nWantedWidth = 80;
    leaf->RequestLayout();
    EXPECT_TRUE(page->IsLayoutRequested());
    page->SetVisible(true);
    parent->Measure(w, h);
    parent->Layout(0, 0, 400, 300);
    EXPECT_EQ(leaf->GetWidth(), 80);
    EXPECT_EQ(page->GetWidth(), 80);
    EXPECT_EQ(page->GetPosX(), 0);
}

// Every node's top and left margins become shares of its parent's room, then random steps: margins set by name as
// a tween sets them, among the other changes of the first test. Containers get sizes of their own and nothing is
// weighted, so that a share is resolved against the one room a parent gives whichever path measured it.
void UsePercentMargins(STree& tree, unsigned seed)
{
    std::mt19937 rng(seed * 31u);
    for (const auto& node : tree.nodes) {
        CLayoutParams* lp = node->GetLayoutParams();
        lp->m_nMarginModeTop = CLayoutParams::MARGIN_PERCENT_OF_PARENT;
        lp->m_nMarginModeLeft = CLayoutParams::MARGIN_PERCENT_OF_PARENT;
        lp->m_fWeight = 0.0f;
    }
    for (IDisplayObject* container : tree.containers) {
        CLayoutParams* lp = container->GetLayoutParams();
        lp->m_nWidth = 40 + static_cast<int>(rng() % 150);
        lp->m_nHeight = 30 + static_cast<int>(rng() % 120);
    }
}

void ApplyWithMargins(STree& tree, const SStep& step)
{
    if (step.kind < 4) {
        Apply(tree, step);
        return;
    }
    IDisplayObject* node = tree.nodes[step.target % tree.nodes.size()].get();
    const float share = static_cast<float>(step.value % 200 - 100) / 100.0f;
    node->SetPropertyValue(step.kind == 4 ? "layout_marginTop" : "layout_marginLeft", CKtvVariant(share));
    Apply(tree, SStep{3, 0, 0, step.rootX});
}

// Every object laid out from scratch, as a check that the plain path's answer is the tree's own.
void LayOutFromScratch(STree& tree, int rootX)
{
    for (const auto& node : tree.nodes)
        node->ForceLayout();
    tree.root->ForceLayout();
    Apply(tree, SStep{3, 0, 0, rootX});
}

// Each tree is diffed against the same tree whose margin sets ask for a layout of the object itself, and that one
// against a layout from scratch. Frames only: linear layouts keep the plain path, and with shares of the parent's
// room their layout from scratch differs from the plain one already.
TEST(DisplayObjectLayoutPathsTest, MarginsSetByNameLayOutAsWhenTheObjectItselfAskedOnRandomTrees)
{
    SPasses fastPasses, plainPasses;
    g_bFramesOnly = true;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        STree fast = MakeTree(seed);
        STree plain = MakeTree(seed);
        UsePercentMargins(fast, seed);
        UsePercentMargins(plain, seed);
        std::mt19937 rng(seed * 104729u);
        int rootX = 0;
        for (int i = 0; i < 120; ++i) {
            if (rng() % 3 == 0)
                rootX = static_cast<int>(rng() % 50) - 25;
            // Margin sets twice as often as the other kinds together: slides set them every frame.
            const unsigned pick = rng() % 8;
            const int kind = pick < 4 ? static_cast<int>(pick) : 4 + static_cast<int>(pick % 2);
            const SStep step{kind, rng(), static_cast<int>(rng() % 1000), rootX};
            ApplyWithMargins(fast, step);
            libzarn::layoutpath::UsePlainMarginRequests(true);
            ApplyWithMargins(plain, step);
            libzarn::layoutpath::UsePlainMarginRequests(false);
            ASSERT_EQ(Describe(*fast.root), Describe(*plain.root)) << "seed " << seed << " step " << i;
            for (size_t n = 0; n < fast.nodes.size(); ++n)
                ASSERT_EQ(Describe(*fast.nodes[n]), Describe(*plain.nodes[n]))
                    << "seed " << seed << " step " << i << " node " << n << " kind " << kind;
        }
        Count(fast, fastPasses);
        Count(plain, plainPasses);
        std::vector<std::string> before;
        for (const auto& node : plain.nodes)
            before.push_back(Describe(*node));
        LayOutFromScratch(plain, rootX);
        for (size_t n = 0; n < plain.nodes.size(); ++n)
            ASSERT_EQ(before[n], Describe(*plain.nodes[n])) << "seed " << seed << " node " << n;
    }
    g_bFramesOnly = false;
    // The shortcut only leaves layouts out: a moved frame keeps its leaves where they are.
    EXPECT_LT(fastPasses.layouts, plainPasses.layouts);
}

} // namespace
