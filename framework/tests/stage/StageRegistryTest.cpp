// The stage's registry of display objects by name: registration by attachment and renaming, shared names, dead
// entries, whole-name patterns in byte order, and lookups below a container.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <vector>

#include "framework/stage/CStage.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/tests/displayobj/support/CProbeDisplayObject.h"

using libzarn::CStage;
using libzarn::IDisplayObject;
using ktvtest::CProbeDisplayObject;

namespace {

// The stage is built on a null window, so these tests exercise the name registry alone. The test
// framework constructs a new fixture for each test, so no entry carries over from one test to the
// next.
class StageRegistryTest : public ::testing::Test {
protected:
    std::shared_ptr<CStage> m_stage = std::make_shared<CStage>(nullptr);

    // Attaches a new object under the parent, or directly under the stage when the parent is null,
    // and lets that attachment register the name. The parent keeps the child alive by itself,
    // which is why a caller may drop the returned pointer.
    std::shared_ptr<CProbeDisplayObject> Add(const char* id, IDisplayObject* parent = nullptr)
    {
        auto object = CProbeDisplayObject::Make(id);
        (parent ? parent : m_stage.get())->AddChild(object, false);
        return object;
    }
};

} // namespace

TEST_F(StageRegistryTest, SharedNamesFirstForRawLastForShared)
{
    auto first = Add("twin");
    auto second = Add("twin");
    // The two forms of lookup settle a shared name in opposite ways: the raw one gives the
    // earliest registration, the shared one the latest. Swapping one form for the other in calling
    // code can therefore change which object is found.
    EXPECT_EQ(m_stage->GetDisplayObject("twin"), first.get());
    EXPECT_EQ(m_stage->GetDisplayObjectPtr("twin"), second);
    std::vector<IDisplayObject*> raw;
    m_stage->GetDisplayObjectsList("twin", raw);
    EXPECT_EQ(raw, (std::vector<IDisplayObject*>{first.get(), second.get()}));
    EXPECT_EQ(m_stage->GetDisplayObject("nobody"), nullptr);
    EXPECT_EQ(m_stage->GetDisplayObjectPtr("nobody"), nullptr);
}

TEST_F(StageRegistryTest, DeadObjectsAreNeverReturned)
{
    auto keeper = Add("keeper");
    std::weak_ptr<IDisplayObject> watch;
    {
        // Registered, then dropped by every owner without being unregistered.
        auto loose = CProbeDisplayObject::Make("ghost");
        // Registration takes a bare pointer and keeps nothing alive. The object was never
        // attached, so no removal from a tree will take its entry out when it dies.
        m_stage->RegisterDisplayObject(loose.get());
        watch = loose;
    }
    // A fatal check, because the null results below would prove nothing about dead entries if some
    // owner still held the object.
    ASSERT_TRUE(watch.expired());
    EXPECT_EQ(m_stage->GetDisplayObject("ghost"), nullptr);
    EXPECT_EQ(m_stage->GetDisplayObjectPtr("ghost"), nullptr);
    EXPECT_EQ(m_stage->GetDisplayObjectPtr(std::regex("gh.*")), nullptr);
    std::vector<std::shared_ptr<IDisplayObject>> list;
    m_stage->GetDisplayObjectsPtrList("ghost", list);
    EXPECT_TRUE(list.empty());

    // An object removed from the tree but still owned elsewhere leaves the registry with it.
    m_stage->RemoveChild(keeper, false);
    // The local pointer still owns the object here, so the null comes from the removal having
    // unregistered it and not from its death.
    EXPECT_EQ(m_stage->GetDisplayObject("keeper"), nullptr);
}

TEST_F(StageRegistryTest, PatternsMatchWholeNamesInByteOrder)
{
    auto item = Add("item_12");
    Add("item_12x");
    Add("my_item_1");
    // The other two names contain a match, "item_12" in "item_12x" and "item_1" in "my_item_1". A
    // search inside the name would return all three objects; a match of the whole name returns
    // one.
    const std::regex items("item_\\d+");
    std::vector<IDisplayObject*> matches;
    m_stage->GetDisplayObjectsList(items, matches);
    EXPECT_EQ(matches, (std::vector<IDisplayObject*>{item.get()}));

    // b1 is registered before a1, so the list a1, b1 further down can only come from the order of
    // the names and not from arrival. The two single lookups both give b1, the last entry in that
    // order, so neither can be read as the front of the list.
    auto b1 = Add("b1");
    auto a1 = Add("a1");
    const std::regex ones("[ab]1");
    EXPECT_EQ(m_stage->GetDisplayObject(ones), b1.get());
    EXPECT_EQ(m_stage->GetDisplayObjectPtr(ones), b1);
    std::vector<std::shared_ptr<IDisplayObject>> list;
    m_stage->GetDisplayObjectsPtrList(ones, list);
    EXPECT_EQ(list, (std::vector<std::shared_ptr<IDisplayObject>>{a1, b1}));
}

TEST_F(StageRegistryTest, LookupsBelowAContainer)
{
    // The tree is box > holder > (label, box), with a second label directly on the stage. Each
    // lookup below has a wrong candidate of the same name to reject, so finding the right object
    // depends on where it sits.
    auto container = Add("box");
    auto inner = Add("holder", container.get());
    auto deep = Add("label", inner.get());
    auto outside = Add("label");
    Add("box", inner.get());

    EXPECT_EQ(m_stage->GetDisplayObject("label", container.get()), deep.get());
    EXPECT_EQ(m_stage->GetDisplayObjectPtr("label", container.get()), deep);
    // With a null container the raw form falls back to the whole stage and gives the first label
    // registered, while the shared form finds nothing.
    EXPECT_EQ(m_stage->GetDisplayObject("label", nullptr), deep.get());
    EXPECT_EQ(m_stage->GetDisplayObjectPtr("label", nullptr), nullptr);

    // Its own name: the container itself for the raw form, only something strictly below for the shared one.
    EXPECT_EQ(m_stage->GetDisplayObject("box", container.get()), container.get());
    auto below = m_stage->GetDisplayObjectPtr("box", container.get());
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->GetParent(), inner.get());
    // The holder is the container itself and nothing below it has that name, so the shared form
    // has no answer.
    EXPECT_EQ(m_stage->GetDisplayObjectPtr("holder", inner.get()), nullptr);
    // The label under the holder was registered earlier, but it is not below this container, so it
    // must not win.
    EXPECT_EQ(m_stage->GetDisplayObject("label", outside.get()), outside.get());
}

TEST_F(StageRegistryTest, RenamingAndEmptyNames)
{
    auto object = Add("old");
    object->SetID("new");
    EXPECT_EQ(m_stage->GetDisplayObject("old"), nullptr);
    EXPECT_EQ(m_stage->GetDisplayObject("new"), object.get());
    // Setting the same name again must not add a second entry, hence the list of one.
    object->SetID("new");
    std::vector<IDisplayObject*> list;
    m_stage->GetDisplayObjectsList("new", list);
    EXPECT_EQ(list.size(), 1u);

    // An empty name takes the object out of the registry: its former name no longer finds it, and
    // it is not filed under the empty string either.
    object->SetID("");
    EXPECT_EQ(m_stage->GetDisplayObject("new"), nullptr);
    EXPECT_EQ(m_stage->GetDisplayObject(""), nullptr);
    // Both calls have to accept null and return; the test passes by getting past them.
    m_stage->RegisterDisplayObject(nullptr);
    m_stage->UnregisterDisplayObject(nullptr);
}

TEST_F(StageRegistryTest, WholeSubtreesFollowTheirRoot)
{
    // The subtree is put together before it has a stage, so attaching the root has to walk all the
    // way down to register the grandchild and give it its stage.
    auto root = CProbeDisplayObject::Make("root");
    auto child = CProbeDisplayObject::Make("child");
    auto grandchild = CProbeDisplayObject::Make("grandchild");
    root->AddChild(child, false);
    child->AddChild(grandchild, false);
    EXPECT_EQ(m_stage->GetDisplayObject("grandchild"), nullptr);

    m_stage->AddChild(root, false);
    EXPECT_EQ(m_stage->GetDisplayObject("grandchild"), grandchild.get());
    EXPECT_EQ(grandchild->GetStage(), m_stage.get());

    // Moving the subtree to another stage moves its entries.
    auto other = std::make_shared<CStage>(nullptr);
    m_stage->RemoveChild(root, false);
    other->AddChild(root, false);
    EXPECT_EQ(m_stage->GetDisplayObject("child"), nullptr);
    EXPECT_EQ(other->GetDisplayObject("child"), child.get());

    // The rename has to reach the new stage, and the removal that follows has to clear the entry
    // under the new name.
    child->SetID("renamed");
    EXPECT_EQ(other->GetDisplayObject("renamed"), child.get());
    other->RemoveChild(root, false);
    EXPECT_EQ(other->GetDisplayObject("renamed"), nullptr);
    EXPECT_EQ(other->GetDisplayObject("root"), nullptr);
}

TEST_F(StageRegistryTest, AnEntryUnderAnOutdatedNameIsFoundByIdentity)
{
    auto loose = CProbeDisplayObject::Make("before");
    m_stage->RegisterDisplayObject(loose.get());
    // Renamed while the stage does not know: the entry stays under the old name until unregistered.
    loose->SetID("after");
    // The object has no stage to tell about its new name, so the entry still answers to the old
    // one.
    EXPECT_EQ(m_stage->GetDisplayObject("before"), loose.get());
    // The object now calls itself "after", so a removal that looked under its current name would
    // miss the entry and leave a bare pointer behind under "before". It has to be found by the
    // pointer.
    m_stage->UnregisterDisplayObject(loose.get());
    EXPECT_EQ(m_stage->GetDisplayObject("before"), nullptr);
}
