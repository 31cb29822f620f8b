/*
 * Checks how a creator turns definition maps into display objects through factories registered by
 * type name. The helpers at the top assemble definitions, and the fixture's factories record each
 * definition they get in received, while probe also keeps a weak reference to its object in built.
 * Tests then compare the order of the factory calls with the finished tree and see which objects
 * were released. CreateDisplayObject takes the type as an argument, the FromDef calls read it from
 * the map, and CreateStuctureFromDefFile hangs a whole list under a parent. Later tests call the
 * creator from inside a factory and from several threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "shared/variant/CKtvVariant.h"

using libzarn::CDisplayObject;
using libzarn::CDisplayObjectsCreator;
using libzarn::CImage;
using libzarn::IDisplayObject;

namespace {

// Null leaves the key out while an empty string stores it with an empty value, so a definition
// without a type and one with an empty type can both be made.
CKtvVariant Def(const char* type, const char* id)
{
    CKtvVariant def;
    if (type)
        def.AddToMap("type", type);
    if (id)
        def.AddToMap("id", id);
    return def;
}

CKtvVariant WithChildren(CKtvVariant def, std::vector<CKtvVariant> children)
{
    CKtvVariant list;
    // Reset makes the variant a vector before anything is added, so an empty children argument
    // still gives an empty vector and not an empty variant.
    list.Reset(CKtvVariant::Type::VECTOR);
    for (auto& child : children)
        list.AddToVector(std::move(child));
    def.AddToMap("children", std::move(list));
    return def;
}

CKtvVariant List(std::vector<CKtvVariant> elements)
{
    CKtvVariant list;
    list.Reset(CKtvVariant::Type::VECTOR);
    for (auto& element : elements)
        list.AddToVector(std::move(element));
    return list;
}

std::string IdOf(const std::shared_ptr<IDisplayObject>& object) { return object ? object->GetID() : "<none>"; }

// The ids of the children, in drawing order.
std::vector<std::string> ChildIds(IDisplayObject* parent)
{
    std::vector<std::string> ids;
    for (int i = 0; i < parent->GetChildrenCount(); ++i)
        ids.push_back(IdOf(parent->GetChildAt(i)));
    return ids;
}

// A creator with test types: "probe" builds groups and records every definition it receives, "nothing" returns
// no object.
class DisplayObjectsCreatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(creator.Register("probe", [this](const CKtvVariant& def) {
            received.push_back(def);
            std::shared_ptr<IDisplayObject> object = CDisplayObject::CreateWithInit(def);
            built[object->GetID()] = object;
            // The hook runs before the object is returned, so at this point the creator has not
            // yet put it under its parent.
            if (onProbe)
                onProbe(object);
            return object;
        }));
        // Records the call and returns no object, which lets a test tell a factory that gave
        // nothing from one that was never asked.
        ASSERT_TRUE(creator.Register("nothing", [this](const CKtvVariant& def) {
            received.push_back(def);
            return std::shared_ptr<IDisplayObject>();
        }));
    }

    std::vector<std::string> ReceivedIds() const
    {
        std::vector<std::string> ids;
        for (const auto& def : received) {
            const CKtvVariant* id = def.GetFromMap("id");
            ids.push_back(id ? id->AsString() : "<no id>");
        }
        return ids;
    }

    // A fresh instance for each test. A taken name is refused, so with a shared one the
    // registrations in SetUp would fail from the second test on.
    CDisplayObjectsCreator creator;
    std::vector<CKtvVariant> received;
    // Weak references, so the record keeps no object alive and a test can see when one is
    // released. Objects with the same id share one entry, the last one made.
    std::map<std::string, std::weak_ptr<IDisplayObject>> built;
    std::function<void(const std::shared_ptr<IDisplayObject>&)> onProbe;
};

TEST_F(DisplayObjectsCreatorTest, FrameworkGroupIsRegisteredAndBuildsFromItsDefinition)
{
    EXPECT_TRUE(creator.IsObjectRegisteredByType("group"));
    std::shared_ptr<IDisplayObject> group = creator.CreateDisplayObject("group", Def("group", "root"));
    ASSERT_TRUE(group);
    EXPECT_NE(nullptr, dynamic_cast<CDisplayObject*>(group.get()));
    EXPECT_EQ("root", IdOf(group));

    // Not a map: an object with nothing applied.
    std::shared_ptr<IDisplayObject> plain = creator.CreateDisplayObject("group", CKtvVariant("root"));
    ASSERT_TRUE(plain);
    EXPECT_NE("root", IdOf(plain));
}

TEST_F(DisplayObjectsCreatorTest, BothImageTypesBuildImagesAndKeepTheirFactory)
{
    // The refused factory returns nothing, so if it had taken the place of the framework's, the
    // image check below would fail.
    EXPECT_FALSE(creator.Register("image", [](const CKtvVariant&) { return std::shared_ptr<IDisplayObject>(); }));
    for (const char* type : {"image", "bwimage"}) {
        std::shared_ptr<IDisplayObject> image = creator.CreateDisplayObjectFromDef(Def(type, "pic"));
        ASSERT_TRUE(image) << type;
        EXPECT_NE(nullptr, dynamic_cast<CImage*>(image.get())) << type;
        EXPECT_EQ("pic", IdOf(image)) << type;
    }
}

TEST_F(DisplayObjectsCreatorTest, RegistrationIsRefusedForEmptiesAndTakenNames)
{
    bool replacementCalled = false;
    auto replacement = [&](const CKtvVariant&) {
        replacementCalled = true;
        return std::shared_ptr<IDisplayObject>();
    };
    EXPECT_FALSE(creator.Register("group", replacement));
    EXPECT_FALSE(creator.Register("probe", replacement));
    EXPECT_FALSE(creator.Register("", replacement));
    EXPECT_FALSE(creator.Register("slider", {}));
    EXPECT_FALSE(creator.IsObjectRegisteredByType("slider"));
    EXPECT_FALSE(creator.IsObjectRegisteredByType(""));

    // The first factories stay.
    EXPECT_TRUE(creator.CreateDisplayObject("group", Def("group", "g")));
    EXPECT_TRUE(creator.CreateDisplayObjectFromDef(Def("probe", "p")));
    EXPECT_FALSE(replacementCalled);

    // Names are case-sensitive.
    EXPECT_FALSE(creator.IsObjectRegisteredByType("Group"));
    EXPECT_FALSE(creator.CreateDisplayObjectFromDef(Def("Group", "g")));
    // Accepted because only the case differs from the taken name. The lower-case type must still
    // reach its first factory, which the id g shows: replacement returns no object.
    EXPECT_TRUE(creator.Register("Group", replacement));
    EXPECT_TRUE(creator.IsObjectRegisteredByType("Group"));
    EXPECT_EQ("g", IdOf(creator.CreateDisplayObject("group", Def("group", "g"))));
}

TEST_F(DisplayObjectsCreatorTest, DefinitionsThatNameNoTypeGiveNothing)
{
    CKtvVariant typeIsMap;
    typeIsMap.AddToMap("type", Def("probe", "inner"));
    CKtvVariant typeIsList;
    typeIsList.AddToMap("type", List({CKtvVariant("probe")}));
    CKtvVariant typeIsNumber;
    typeIsNumber.AddToMap("type", 7);
    const struct {
        const char* what;
        CKtvVariant def;
    } cases[] = {
        {"empty variant", CKtvVariant()},
        {"text", CKtvVariant("probe")},
        {"number", CKtvVariant(13)},
        {"vector", List({Def("probe", "a")})},
        {"no type", Def(nullptr, "a")},
        {"empty type", Def("", "a")},
        {"unregistered type", Def("slider", "a")},
        {"type is a map", typeIsMap},
        {"type is a vector", typeIsList},
        {"type is a number", typeIsNumber},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(creator.CreateDisplayObjectFromDef(c.def)) << c.what;
        EXPECT_FALSE(creator.CreateDisplayObjectFromDefWithChildren(c.def)) << c.what;
    }
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(creator.CreateDisplayObject("slider", Def("slider", "a")));
    // The type argument decides, not the definition: probe in the map does not make up for an
    // empty argument.
    EXPECT_FALSE(creator.CreateDisplayObject("", Def("probe", "a")));
}

TEST_F(DisplayObjectsCreatorTest, FactoryReceivesTheWholeDefinition)
{
    const CKtvVariant def = WithChildren(Def("probe", "root"), {Def("probe", "child")});
    ASSERT_TRUE(creator.CreateDisplayObjectFromDef(def));
    // One call although there are two definitions: this function hands the children to the factory
    // but does not build them.
    ASSERT_EQ(1u, received.size());
    EXPECT_EQ("probe", received[0].GetFromMap("type")->AsString());
    ASSERT_NE(nullptr, received[0].GetFromMap("children"));
    EXPECT_EQ(1u, received[0].GetFromMap("children")->GetSize());
}

TEST_F(DisplayObjectsCreatorTest, TreeIsBuiltDepthFirstWithParentsJoinedFirst)
{
    // Each grandchild checks, when it is made, that the object it is going under is already in the tree.
    std::vector<std::string> problems;
    onProbe = [&](const std::shared_ptr<IDisplayObject>& object) {
        const std::string id = object->GetID();
        // Ids spell out the path, so their length gives the depth: r has 1 character, r.a has 3
        // and r.a.x has 5. Only grandchildren pass, and dropping the last two characters of r.a.x
        // gives its parent r.a.
        if (id.size() > 3) {
            const auto parent = built[id.substr(0, id.size() - 2)].lock();
            if (!parent || !parent->GetParent())
                problems.push_back(id);
        }
    };
    const CKtvVariant def =
        WithChildren(Def("probe", "r"), {WithChildren(Def("probe", "r.a"), {Def("probe", "r.a.x")}),
                                         WithChildren(Def("probe", "r.b"), {Def("probe", "r.b.x"),
                                                                            Def("probe", "r.b.y")}),
                                         Def("group", "r.c")});
    std::shared_ptr<IDisplayObject> root = creator.CreateDisplayObjectFromDefWithChildren(def);
    ASSERT_TRUE(root);
    EXPECT_EQ((std::vector<std::string>{"r", "r.a", "r.a.x", "r.b", "r.b.x", "r.b.y"}), ReceivedIds());
    EXPECT_EQ((std::vector<std::string>{"r.a", "r.b", "r.c"}), ChildIds(root.get()));
    EXPECT_EQ((std::vector<std::string>{"r.a.x"}), ChildIds(root->GetChildAt(0).get()));
    EXPECT_EQ((std::vector<std::string>{"r.b.x", "r.b.y"}), ChildIds(root->GetChildAt(1).get()));
    EXPECT_EQ(root.get(), root->GetChildAt(2)->GetParent());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(DisplayObjectsCreatorTest, ChildrenThatAreNotANonEmptyVectorAreIgnored)
{
    CKtvVariant textChildren = Def("probe", "a");
    textChildren.AddToMap("children", "b");
    CKtvVariant mapChildren = Def("probe", "a");
    mapChildren.AddToMap("children", Def("probe", "b"));
    // The three are an empty vector, a text and a map. Even a map that is a valid definition is
    // not taken as a single child.
    for (const CKtvVariant& def : {WithChildren(Def("probe", "a"), {}), textChildren, mapChildren}) {
        std::shared_ptr<IDisplayObject> object = creator.CreateDisplayObjectFromDefWithChildren(def);
        ASSERT_TRUE(object);
        EXPECT_EQ(0, object->GetChildrenCount());
    }
    EXPECT_EQ((std::vector<std::string>{"a", "a", "a"}), ReceivedIds());
}

TEST_F(DisplayObjectsCreatorTest, BadElementsAreSkippedWithTheirChildren)
{
    std::shared_ptr<IDisplayObject> parent = CDisplayObject::Create();
    const CKtvVariant list = List({
        Def("probe", "first"),
        CKtvVariant("not a map"),
        Def(nullptr, "untyped"),
        Def("", "empty type"),
        WithChildren(Def("slider", "unregistered"), {Def("probe", "lost 1")}),
        WithChildren(Def("nothing", "no object"), {Def("probe", "lost 2")}),
        Def("probe", "last"),
    });
    // True although elements were skipped. The id "no object" is in received because its factory
    // ran, but neither "lost 1" nor "lost 2" is: without an object there is nothing to put the
    // children under.
    EXPECT_TRUE(creator.CreateStuctureFromDefFile(parent.get(), list));
    EXPECT_EQ((std::vector<std::string>{"first", "no object", "last"}), ReceivedIds());
    EXPECT_EQ((std::vector<std::string>{"first", "last"}), ChildIds(parent.get()));

    EXPECT_FALSE(creator.CreateStuctureFromDefFile(parent.get(), List({})));
    EXPECT_FALSE(creator.CreateStuctureFromDefFile(parent.get(), Def("probe", "not a list")));
    EXPECT_FALSE(creator.CreateStuctureFromDefFile(parent.get(), CKtvVariant()));
    // Nothing to build is still a walk.
    EXPECT_TRUE(creator.CreateStuctureFromDefFile(parent.get(), List({CKtvVariant(1)})));
    // Still first and last from the first call, so the four calls after it added nothing.
    EXPECT_EQ(2, parent->GetChildrenCount());
}

TEST_F(DisplayObjectsCreatorTest, StructureWithoutParentIsBuiltAndReleased)
{
    // With no parent, nothing owns top and other once the call ends, and below is released with
    // top. received holds definitions only and keeps no object alive.
    EXPECT_TRUE(creator.CreateStuctureFromDefFile(
        nullptr, List({WithChildren(Def("probe", "top"), {Def("probe", "below")}), Def("probe", "other")})));
    EXPECT_EQ((std::vector<std::string>{"top", "below", "other"}), ReceivedIds());
    for (const auto& [id, object] : built)
        EXPECT_TRUE(object.expired()) << id;
}

TEST_F(DisplayObjectsCreatorTest, FactoryMayBuildItsOwnChildrenThroughTheCreator)
{
    // Like a button that builds the items of its own definition while it is created.
    ASSERT_TRUE(creator.Register("composite", [this](const CKtvVariant& def) {
        std::shared_ptr<IDisplayObject> object = CDisplayObject::CreateWithInit(def);
        // Calls back into the creator while the creator is still running this factory, on the same
        // thread. Whatever keeps factories one at a time must therefore allow re-entry, or this
        // would block.
        if (const CKtvVariant* items = def.GetFromMap("items"))
            creator.CreateStuctureFromDefFile(object.get(), *items);
        return object;
    }));
    CKtvVariant def = Def("composite", "button");
    def.AddToMap("items", List({Def("probe", "label"), Def("probe", "icon")}));
    std::shared_ptr<IDisplayObject> button = creator.CreateDisplayObjectFromDefWithChildren(
        WithChildren(std::move(def), {Def("probe", "badge")}));
    ASSERT_TRUE(button);
    // The items come first because the factory adds them before it returns; the creator adds badge
    // from children afterwards.
    EXPECT_EQ((std::vector<std::string>{"label", "icon", "badge"}), ChildIds(button.get()));
}

TEST_F(DisplayObjectsCreatorTest, FactoriesRunOneAtATimeAcrossThreads)
{
    std::atomic<int> running{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> calls{0};
    ASSERT_TRUE(creator.Register("exclusive", [&](const CKtvVariant& def) {
        // fetch_add returns the value before the addition, so anything but 0 means another factory
        // call was still inside. Building b under a does not count as one, because the factory for
        // a has returned by then.
        if (running.fetch_add(1) != 0)
            overlaps.fetch_add(1);
        std::shared_ptr<IDisplayObject> object = CDisplayObject::CreateWithInit(def);
        calls.fetch_add(1);
        running.fetch_sub(1);
        return object;
    }));
    const CKtvVariant list = List({WithChildren(Def("exclusive", "a"), {Def("exclusive", "b")}),
                                   Def("exclusive", "c")});
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                std::shared_ptr<IDisplayObject> parent = CDisplayObject::Create();
                EXPECT_TRUE(creator.CreateStuctureFromDefFile(parent.get(), list));
                EXPECT_EQ(2, parent->GetChildrenCount());
                creator.Register("late" + std::to_string(t) + "_" + std::to_string(i),
                                 &CDisplayObject::CreateWithInit);
                EXPECT_TRUE(creator.IsObjectRegisteredByType("late" + std::to_string(t) + "_0"));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(0, overlaps.load());
    // Four threads, 50 rounds and three objects each round, a, b and c: 600 calls, none lost.
    EXPECT_EQ(4 * 50 * 3, calls.load());
}

} // namespace
