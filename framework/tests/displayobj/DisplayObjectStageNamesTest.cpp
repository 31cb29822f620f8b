// Objects without a name skip the stage's registry as they get or lose a stage. Over random tree, stage and name
// changes the registry still lists, for every name, exactly the objects on that stage that carry it, once each,
// and never one without a name.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CProbeDisplayObject.h"

using ktvtest::CProbeDisplayObject;
using libzarn::IDisplayObject;

namespace {

TEST(DisplayObjectStageNames, TheRegistryListsTheNamedObjectsOnEachStage)
{
    auto stageA = std::make_shared<libzarn::CStage>(nullptr);
    auto stageB = std::make_shared<libzarn::CStage>(nullptr);
    const char* const names[] = {"", "a", "b"};
    std::vector<std::shared_ptr<CProbeDisplayObject>> objects;
    for (int i = 0; i < 12; ++i)
        objects.push_back(CProbeDisplayObject::Make(names[i % 3]));
    std::mt19937 random(30);
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(step);
        const std::shared_ptr<CProbeDisplayObject>& a = objects[pick(objects.size())];
        const std::shared_ptr<CProbeDisplayObject>& b = objects[pick(objects.size())];
        switch (pick(6)) {
        case 0:
            b->RemoveFromParent(false);
            a->AddChild(b, false);
            break;
        case 1:
            b->RemoveFromParent(false);
            (pick(2) ? stageA : stageB)->AddChild(b, false);
            break;
        case 2:
            b->RemoveFromParent(false);
            break;
        case 3:
            a->SetID(names[pick(3)]);
            break;
        case 4:
            // A detached object handed a stage directly, as a list hands one to the item it is about to add.
            if (!b->GetParent())
                b->SetStage(pick(2) ? stageA.get() : pick(2) ? stageB.get() : nullptr);
            break;
        default:
            if (a->GetChildrenCount() > 0)
                a->RemoveChildAt(pick(static_cast<size_t>(a->GetChildrenCount())), false);
            break;
        }
        for (libzarn::CStage* stage : {stageA.get(), stageB.get()}) {
            for (const char* name : names) {
                std::vector<IDisplayObject*> listed;
                stage->GetDisplayObjectsList(name, listed);
                std::vector<IDisplayObject*> expected;
                if (*name) {
                    for (const auto& object : objects) {
                        if (object->GetStage() == stage && std::string(object->GetID()) == name)
                            expected.push_back(object.get());
                    }
                }
                std::sort(listed.begin(), listed.end());
                std::sort(expected.begin(), expected.end());
                ASSERT_EQ(listed, expected) << "name \"" << name << "\"";
            }
        }
    }
}

} // namespace
