// The display-object tree: child list and indexes, z-order with ties by arrival, insertion, removal of ranges,
// replacement, swapping, paths, interface queries, invalidation, state flags, events, messages and ownership.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/events/CEventListener.h"
#include "framework/stage/CStage.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/tests/displayobj/support/CProbeDisplayObject.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"

using libzarn::CDisplayObject;
using libzarn::IDisplayObject;
using ktvtest::CProbeDisplayObject;

namespace {

// The identifiers of the children in array order.
std::string Order(IDisplayObject& parent)
{
    // Reads the array as it stands and does not sort it, so a pending z-order change shows only
    // after Render or SortAllChildren. No children give an empty string.
    std::string out;
    for (int i = 0; i < parent.GetChildrenCount(); ++i) {
        if (!out.empty())
            out += ",";
        out += parent.GetChildAt(i)->GetID();
    }
    return out;
}

// The result follows the order of the ids, so children[1] stays the second name however the parent
// is sorted later. It also shares ownership, which keeps removed children alive for the checks on
// them.
std::vector<std::shared_ptr<CProbeDisplayObject>> AddNamed(IDisplayObject& parent, const std::vector<std::string>& ids)
{
    std::vector<std::shared_ptr<CProbeDisplayObject>> children;
    for (const auto& id : ids) {
        children.push_back(CProbeDisplayObject::Make(id.c_str()));
        parent.AddChild(children.back(), false);
    }
    return children;
}

} // namespace

TEST(DisplayObjectTree, ChildAccessByIndexAndIdentity)
{
    auto parent = CDisplayObject::Create();
    // A null child is ignored and leaves no empty slot.
    parent->AddChild(std::shared_ptr<IDisplayObject>(), false);
    EXPECT_EQ(parent->GetChildrenCount(), 0);

    auto children = AddNamed(*parent, {"a", "b", "c"});
    EXPECT_EQ(parent->GetChildrenCount(), 3);
    // Negative indexes count from the end: with three children -1 is index 2 and -3 is index 0.
    // Beyond either end, at -4 or 3, the result is null.
    EXPECT_EQ(parent->GetChildAt(-1), children[2]);
    EXPECT_EQ(parent->GetChildAt(-3), children[0]);
    EXPECT_EQ(parent->GetChildAt(-4), nullptr);
    EXPECT_EQ(parent->GetChildAt(3), nullptr);
    EXPECT_EQ(parent->GetChildIndex(children[1]), 1);
    EXPECT_EQ(parent->GetChildIndex(std::shared_ptr<IDisplayObject>()), -1);
    EXPECT_EQ(parent->GetChildIndex(CProbeDisplayObject::Make().get()), -1);
    for (const auto& child : children) {
        EXPECT_EQ(child->GetParent(), parent.get());
        // The add hook has run exactly once per child.
        EXPECT_EQ(child->m_nAdded, 1);
    }
}

TEST(DisplayObjectTree, EqualZOrdersKeepTheOrderOfArrival)
{
    auto parent = CDisplayObject::Create();
    auto five1 = CProbeDisplayObject::Make("five1");
    auto zero = CProbeDisplayObject::Make("zero");
    auto five2 = CProbeDisplayObject::Make("five2");
    parent->AddChild(five1, 5, false);
    parent->AddChild(zero, 0, false);
    parent->AddChild(five2, 5, false);
    // Arrival numbers rise with each AddChild whatever the z-order, so "zero" lies between the two
    // fives although it is drawn before both.
    EXPECT_LT(five1->GetOrderOfArrival(), zero->GetOrderOfArrival());
    EXPECT_LT(zero->GetOrderOfArrival(), five2->GetOrderOfArrival());

    // The render pass sorts before it draws.
    parent->Render(nullptr, 1.0f);
    EXPECT_EQ(Order(*parent), "zero,five1,five2");

    // A later z-order change re-sorts on the next pass; ties still go by arrival.
    zero->SetLocalZOrder(5);
    parent->SortAllChildren();
    // All three now have z-order 5, so arrival alone decides and "zero" moves between the fives.
    EXPECT_EQ(Order(*parent), "five1,zero,five2");
}

TEST(DisplayObjectTree, InsertedChildrenStayPutUntilSomethingMarksTheList)
{
    auto parent = CDisplayObject::Create();
    AddNamed(*parent, {"a", "b"});
    // Settles the list after the two AddChild calls, so the insertions below start from a sorted,
    // unmarked list.
    parent->SortAllChildren();
    auto inserted = CProbeDisplayObject::Make("x");
    parent->AddChildAt(inserted, 0, false);
    EXPECT_EQ(Order(*parent), "x,a,b");
    // AddChildAt hands out no arrival number. The value stays 0, which matters once the list is
    // sorted again.
    EXPECT_EQ(inserted->GetOrderOfArrival(), 0);

    // An index past the end appends, and so does -1, unlike in GetChildAt, where -1 means the last
    // child.
    parent->AddChildAt(CProbeDisplayObject::Make("end"), 99, false);
    parent->AddChildAt(CProbeDisplayObject::Make("neg"), -1, false);
    EXPECT_EQ(Order(*parent), "x,a,b,end,neg");

    // Marked by an AddChild: the inserted ones (arrival 0) sort before every added one of equal z-order.
    parent->AddChild(CProbeDisplayObject::Make("c"), false);
    parent->SortAllChildren();
    const std::string order = Order(*parent);
    ASSERT_EQ(parent->GetChildrenCount(), 6);
    // Only the last five characters, "a,b,c", are compared. The three inserted children tie in
    // both z-order and arrival, so their order among themselves is not fixed here.
    EXPECT_EQ(order.substr(order.size() - 5), "a,b,c");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(parent->GetChildAt(i)->GetOrderOfArrival(), 0);
}

TEST(DisplayObjectTree, RemoveChildrenRanges)
{
    // The range runs from first up to but not including end, and a negative end means through the
    // last child.
    struct Case {
        size_t first;
        int end;
        const char* remaining;
    };
    // From P,Q,R,S,T the range 1..3 takes Q and R, and 2..99 is cut at the end of the list. A
    // reversed range, or a start past the last child, removes nothing.
    const Case cases[] = {
        {1, 3, "P,S,T"}, {0, -1, ""}, {3, 1, "P,Q,R,S,T"}, {2, 99, "P,Q"}, {4, 5, "P,Q,R,S"}, {7, -1, "P,Q,R,S,T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.end));
        auto parent = CDisplayObject::Create();
        auto children = AddNamed(*parent, {"P", "Q", "R", "S", "T"});
        parent->RemoveChildren(c.first, c.end, false);
        EXPECT_EQ(Order(*parent), c.remaining);
        for (const auto& child : children) {
            // The parent's list decides what was kept; the child's parent pointer and its count of
            // remove hooks must then agree with it.
            const bool kept = parent->GetChildIndex(child) >= 0;
            EXPECT_EQ(child->GetParent(), kept ? parent.get() : nullptr);
            EXPECT_EQ(child->m_nRemoved, kept ? 0 : 1);
        }
    }
}

TEST(DisplayObjectTree, RemoveSingleChildren)
{
    auto parent = CDisplayObject::Create();
    auto children = AddNamed(*parent, {"a", "b", "c"});
    EXPECT_EQ(parent->RemoveChildAt(3, false), nullptr);
    EXPECT_EQ(parent->RemoveChild(CProbeDisplayObject::Make(), false), nullptr);
    // The cast names the raw pointer overload, so this covers a null pointer and not an empty
    // shared_ptr.
    EXPECT_EQ(parent->RemoveChild(static_cast<const IDisplayObject*>(nullptr), false), nullptr);
    EXPECT_EQ(parent->RemoveChild(children[1], false), children[1]);
    EXPECT_EQ(Order(*parent), "a,c");
    EXPECT_EQ(children[1]->GetParent(), nullptr);

    // The parent holds the last reference: the child outlives its own RemoveFromParent call.
    IDisplayObject* raw = children[2].get();
    children[2].reset();
    // Removing the child drops the last reference, so the object has to stay alive until its own
    // method returns. The raw pointer must not be used after this line.
    raw->RemoveFromParent(true);
    EXPECT_EQ(Order(*parent), "a");
    EXPECT_TRUE(parent->IsLayoutRequested());
}

TEST(DisplayObjectTree, ReplaceChildKeepsTheSlotZOrderAndArrival)
{
    auto parent = CDisplayObject::Create();
    auto children = AddNamed(*parent, {"a", "b", "c"});
    // A z-order other than the default makes it visible that the replacement takes it over.
    children[1]->SetLocalZOrder(7);
    const long long arrival = children[1]->GetOrderOfArrival();
    auto replacement = CProbeDisplayObject::Make("new");

    // The refused calls come first, an index past the end and then a null replacement, so the
    // order checked below also shows that they changed nothing.
    EXPECT_FALSE(parent->ReplaceChild(3, replacement, false));
    EXPECT_FALSE(parent->ReplaceChild(0, std::shared_ptr<IDisplayObject>(), false));
    EXPECT_TRUE(parent->ReplaceChild(children[1], replacement, false));
    // The new child stays in the middle although its z-order of 7 is the highest, because
    // replacing does not sort.
    EXPECT_EQ(Order(*parent), "a,new,c");
    EXPECT_EQ(replacement->GetLocalZOrder(), 7);
    EXPECT_EQ(replacement->GetOrderOfArrival(), arrival);
    EXPECT_EQ(replacement->GetParent(), parent.get());
    EXPECT_EQ(children[1]->GetParent(), nullptr);
    EXPECT_EQ(children[1]->m_nRemoved, 1);
}

TEST(DisplayObjectTree, SwapAndReorderChangeOrdersNotPositions)
{
    auto parent = CDisplayObject::Create();
    auto children = AddNamed(*parent, {"a", "b"});
    children[0]->SetLocalZOrder(1);
    children[1]->SetLocalZOrder(2);
    parent->SortAllChildren();
    const long long arrivalA = children[0]->GetOrderOfArrival();
    const long long arrivalB = children[1]->GetOrderOfArrival();

    // Swaps z-order and arrival between the two but leaves the array alone. The list reads "a,b"
    // until the sort, which then puts b (now 1) before a (now 2).
    parent->SwapChildren(children[0], children[1]);
    EXPECT_EQ(Order(*parent), "a,b");
    EXPECT_EQ(children[0]->GetLocalZOrder(), 2);
    EXPECT_EQ(children[1]->GetLocalZOrder(), 1);
    EXPECT_EQ(children[0]->GetOrderOfArrival(), arrivalB);
    EXPECT_EQ(children[1]->GetOrderOfArrival(), arrivalA);
    parent->SortAllChildren();
    EXPECT_EQ(Order(*parent), "b,a");

    // Clears the flags left by the earlier calls, so the request seen below can only come from
    // ReorderChild.
    parent->ResetLayoutRequestFlags();
    parent->ReorderChild(children[1], 10);
    EXPECT_EQ(children[1]->GetLocalZOrder(), 10);
    EXPECT_TRUE(parent->IsLayoutRequested());
    parent->SortAllChildren();
    // After the swap a has z-order 2 and b now has 10, so a comes first again.
    EXPECT_EQ(Order(*parent), "a,b");
}

TEST(DisplayObjectTree, LoopsAreRefused)
{
    auto root = CDisplayObject::Create();
    auto child = CDisplayObject::Create();
    auto grandchild = CDisplayObject::Create();
    root->AddChild(child, false);
    child->AddChild(grandchild, false);

    // An object under itself, the root under its grandchild, and a parent under its own child. Any
    // of these would close a ring of parents, and a walk up the tree would never end.
    root->AddChild(root, false);
    grandchild->AddChild(root, false);
    grandchild->AddChildAt(child, 0, false);
    EXPECT_EQ(root->GetChildrenCount(), 1);
    EXPECT_EQ(grandchild->GetChildrenCount(), 0);
    EXPECT_EQ(root->GetParent(), nullptr);
}

TEST(DisplayObjectTree, ChildrenByPath)
{
    auto root = CDisplayObject::Create();
    auto level1 = AddNamed(*root, {"r0", "r1"});
    auto level2 = AddNamed(*level1[1], {"r1c0", "r1c1", "r1c2"});

    // Each number picks a child one level further down: "1/2" goes to r1 and then to its third
    // child. A leading blank, a plus sign and a trailing slash are accepted.
    EXPECT_EQ(CDisplayObject::GetChildByIndexPattern(root.get(), "1/2"), level2[2]);
    EXPECT_EQ(CDisplayObject::GetChildByIndexPattern(root.get(), " 1/+0"), level2[0]);
    EXPECT_EQ(CDisplayObject::GetChildByIndexPattern(root.get(), "1/"), level1[1]);
    // A path in text form takes no negative index, so -1 is not the last child here.
    EXPECT_EQ(CDisplayObject::GetChildByIndexPattern(root.get(), "1/-1"), nullptr);
    EXPECT_EQ(CDisplayObject::GetChildByIndexPattern(root.get(), "1/3"), nullptr);
    EXPECT_EQ(CDisplayObject::GetChildByIndexPattern(root.get(), ""), nullptr);
    EXPECT_EQ(CDisplayObject::GetChildByIndexPattern(nullptr, "0"), nullptr);

    // In the array form -1 cast to size_t does reach the last child, r1c2, unlike "-1" in the text
    // form. The next line fails because r0 has no children.
    EXPECT_EQ(CDisplayObject::GetChildByIntArrayPattern(root.get(), {1, static_cast<size_t>(-1)}), level2[2]);
    EXPECT_EQ(CDisplayObject::GetChildByIntArrayPattern(root.get(), {0, 0}), nullptr);
    EXPECT_EQ(CDisplayObject::GetChildByIntArrayPattern(root.get(), {}), nullptr);
}

TEST(DisplayObjectTree, InterfaceQueries)
{
    auto object = CDisplayObject::Create();
    // The result is an untyped pointer, so it is compared with the address of the CDisplayObject
    // itself. A caller has to cast it back to that same type.
    EXPECT_EQ(object->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_DISPLAY_OBJECT),
              static_cast<void*>(object.get()));
    for (int id : {2, 3, 11, 20, 21})
        EXPECT_EQ(object->QueryInterface(static_cast<libzarn::eDisplayObjectInterfaces>(id)), nullptr) << id;

    auto stage = std::make_shared<libzarn::CStage>(nullptr);
    for (int id = 1; id <= 21; ++id)
        EXPECT_EQ(stage->QueryInterface(static_cast<libzarn::eDisplayObjectInterfaces>(id)), nullptr) << id;
}

TEST(DisplayObjectTree, InvalidationClimbsToTheStageWhichAsksItsWindowForAFrame)
{
    ktvtest::CRecordingWindow window;
    auto stage = std::make_shared<libzarn::CStage>(&window);
    auto parent = CProbeDisplayObject::Make();
    auto child = CProbeDisplayObject::Make();
    stage->AddChild(parent, false);
    parent->AddChild(child, false);

    // Hiding may itself invalidate, so it comes before the counters are reset or read. A hidden
    // child then swallows Invalidate(true), while Invalidate(false) climbs regardless.
    child->SetVisible(false);
    parent->m_nInvalidations = 0;
    const int windowBefore = window.m_nInvalidations;
    child->Invalidate(true);
    EXPECT_EQ(parent->m_nInvalidations, 0);
    EXPECT_EQ(window.m_nInvalidations, windowBefore);
    child->Invalidate(false);
    EXPECT_EQ(parent->m_nInvalidations, 1);
    // Past the last display object of this class, the stage asks its window for a frame.
    EXPECT_EQ(window.m_nInvalidations, windowBefore + 1);
}

TEST(DisplayObjectTree, StateFlagsChangeOnlyWhenDifferent)
{
    auto object = CProbeDisplayObject::Make();
    EXPECT_TRUE(object->GetVisible());
    EXPECT_TRUE(object->GetEnabled());
    EXPECT_FALSE(object->GetTouchable());

    // The focus is set once before the counter is cleared, so the second call repeats a state.
    // Selected and pressed start out false, so setting them to false changes nothing either.
    object->SetFocusedState(true);
    object->m_nInvalidations = 0;
    object->SetFocusedState(true);
    object->SetSelectedState(false);
    object->SetPressedState(false);
    EXPECT_EQ(object->m_nInvalidations, 0);

    // Hiding also takes the focus.
    object->SetVisible(false);
    EXPECT_FALSE(object->GetFocusedState());
    EXPECT_TRUE(object->IsLayoutRequested());
}

TEST(DisplayObjectTree, EventsDoNotBubble)
{
    auto object = CDisplayObject::Create();
    int calls = 0;
    auto listener = libzarn::CEventListener::Create("ping", [&calls](libzarn::IEvent*) { ++calls; });
    object->AddEventListener(listener);
    object->DispatchEventWith("ping", false, nullptr);
    EXPECT_EQ(calls, 1);
    // A bubbling event on a display object reaches none of its listeners.
    object->DispatchEventWith("ping", true, nullptr);
    EXPECT_EQ(calls, 1);
}

TEST(DisplayObjectTree, MessagesGoToTheWindowOfTheStage)
{
    ktvtest::CRecordingWindow window;
    auto stage = std::make_shared<libzarn::CStage>(&window);
    auto object = CDisplayObject::Create();
    EXPECT_EQ(object->PostFrameworkMessage(513, CKtvVariant()), 0);
    EXPECT_TRUE(window.Messages().empty());

    stage->AddChild(object, false);
    // The return value is 0 with and without a stage, so it does not tell whether the message was
    // delivered; only the window's record does.
    EXPECT_EQ(object->PostFrameworkMessage(513, CKtvVariant()), 0);
    const auto messages = window.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].id, 513);
    // The record holds a weak reference, so a queued message does not keep its object alive.
    EXPECT_EQ(messages[0].target.lock(), object);

    auto windowless = std::make_shared<libzarn::CStage>(nullptr);
    auto other = CDisplayObject::Create();
    windowless->AddChild(other, false);
    EXPECT_EQ(other->PostFrameworkMessage(513, CKtvVariant()), 0);
}

TEST(DisplayObjectTree, ChildrenThatOutliveTheirParentForgetIt)
{
    auto child = CProbeDisplayObject::Make();
    {
        auto parent = CDisplayObject::Create();
        parent->AddChild(child, false);
        EXPECT_EQ(child->GetParent(), parent.get());
    }
    // The parent died with the block above. A parent pointer left in place would dangle, and the
    // use count of 1 shows that the parent's list gave up its reference.
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(child.use_count(), 1);
}

TEST(DisplayObjectTree, CreateWithInitTakesOnlyMaps)
{
    // A definition that is not a map still yields an object instead of failing the creation.
    EXPECT_NE(CDisplayObject::CreateWithInit(CKtvVariant(5)), nullptr);
    CKtvVariant definition;
    definition.AddToMap("x", 10);
    auto object = CDisplayObject::CreateWithInit(definition);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetSelfDisplayObjectPtr(), object);
}
