// The stage tree touched from several threads under the stage lock: a render thread running frame updates
// (whose objects change the tree themselves), a logic thread adding, removing, re-parenting and renaming, and a
// reader looking objects up; afterwards the tree and the registry must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "framework/stage/CStage.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/tests/displayobj/support/CProbeDisplayObject.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"

using libzarn::CStage;
using libzarn::IDisplayObject;
using ktvtest::CProbeDisplayObject;

namespace {

// Holds the stage lock for a scope.
class CStageLock {
public:
    explicit CStageLock(libzarn::IStage& stage) : m_stage(stage) { m_stage.Lock(); }
    ~CStageLock() { m_stage.Unlock(); }
    CStageLock(const CStageLock&) = delete;
    CStageLock& operator=(const CStageLock&) = delete;

private:
    libzarn::IStage& m_stage;
};

// Every node below the root points back at its parent and at the stage, and the registry finds it by name.
void ExpectConsistent(CStage& stage, IDisplayObject& node)
{
    for (int i = 0; i < node.GetChildrenCount(); ++i) {
        std::shared_ptr<IDisplayObject> child = node.GetChildAt(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->GetParent(), &node);
        EXPECT_EQ(child->GetStage(), &stage);
        if (*child->GetID()) {
            std::vector<IDisplayObject*> named;
            stage.GetDisplayObjectsList(child->GetID(), named);
            EXPECT_NE(std::find(named.begin(), named.end(), child.get()), named.end()) << child->GetID();
        }
        ExpectConsistent(stage, *child);
    }
}

} // namespace

TEST(StageThreading, TreeChangesFromSeveralThreadsUnderTheStageLock)
{
    ktvtest::CRecordingWindow window;
    auto stage = std::make_shared<CStage>(&window);
    auto left = CProbeDisplayObject::Make("left");
    auto right = CProbeDisplayObject::Make("right");
    auto shuttle = CProbeDisplayObject::Make("shuttle");
    {
        CStageLock lock(*stage);
        stage->AddChild(left, false);
        stage->AddChild(right, false);
        left->AddChild(shuttle, false);
    }

    // On the render thread, every frame moves the shuttle to the other side.
    left->m_fnOnUpdate = [&] {
        IDisplayObject* from = shuttle->GetParent();
        IDisplayObject* to = from == left.get() ? static_cast<IDisplayObject*>(right.get()) : left.get();
        std::shared_ptr<IDisplayObject> keep = shuttle;
        shuttle->RemoveFromParent(true);
        to->AddChild(keep, true);
    };
    ASSERT_TRUE(stage->RegisterForUpdateFrameCall(left));

    constexpr int kFrames = 300;
    constexpr int kEdits = 300;
    std::atomic<bool> stop{false};

    std::thread render([&] {
        for (int frame = 0; frame < kFrames; ++frame) {
            CStageLock lock(*stage);
            stage->UpdateFrame(16);
            stage->Render(nullptr, 1.0f);
            libzarn::TRect<int> bounds;
            for (int i = 0; i < stage->GetChildrenCount(); ++i)
                stage->GetChildAt(i)->GetBounds(stage.get(), bounds);
        }
    });

    std::thread logic([&] {
        std::vector<std::shared_ptr<CProbeDisplayObject>> mine;
        for (int edit = 0; edit < kEdits; ++edit) {
            CStageLock lock(*stage);
            const std::string name = "item_" + std::to_string(edit % 7);
            switch (edit % 4) {
            case 0: {
                auto item = CProbeDisplayObject::Make(name.c_str());
                item->SetTimer(16, true);
                (edit % 8 == 0 ? left : right)->AddChild(item, edit % 3, true);
                mine.push_back(item);
                break;
            }
            case 1:
                if (!mine.empty()) {
                    // Re-parent: out of one container, into the other.
                    auto item = mine[static_cast<size_t>(edit) % mine.size()];
                    IDisplayObject* target = item->GetParent() == left.get() ? static_cast<IDisplayObject*>(right.get())
                                                                            : left.get();
                    item->RemoveFromParent(false);
                    target->AddChild(item, false);
                }
                break;
            case 2:
                if (!mine.empty()) {
                    mine.front()->RemoveFromParent(true);
                    mine.erase(mine.begin());
                }
                break;
            default:
                if (!mine.empty())
                    mine.back()->SetID(name + "_renamed");
                break;
            }
        }
        stop = true;
    });

    std::thread reader([&] {
        const std::regex items("item_.*");
        while (!stop) {
            CStageLock lock(*stage);
            std::vector<std::shared_ptr<IDisplayObject>> found;
            stage->GetDisplayObjectsPtrList(items, found);
            for (const auto& object : found)
                (void)object->GetParent();
            (void)stage->GetDisplayObjectPtr("shuttle");
        }
    });

    // Timers may be set from any thread without the caller holding the lock.
    std::thread timers([&] {
        for (int i = 0; i < 100; ++i)
            right->SetTimer(i % 2 ? 0 : 20, true);
    });

    render.join();
    logic.join();
    reader.join();
    timers.join();

    CStageLock lock(*stage);
    ExpectConsistent(*stage, *stage);
    EXPECT_EQ(shuttle->GetStage(), stage.get());
    EXPECT_EQ(left->m_nFrameUpdates, kFrames);
    EXPECT_EQ(left->GetChildIndex(shuttle) >= 0, kFrames % 2 == 0);
}
