/*
 * Checks how the tiling base groups table modules into linked sets and hands those sets to a grid.
 * The tests open, ready and close fake tables through the real game modules manager; the tiler
 * reacts without being called by them, and LinkGameModule is the one change they ask of it
 * directly. Results are read from two sides: the base's lookups and pool counters, and the calls
 * recorded by the overridden grid hooks. The last test uses a set and its records alone, with no
 * tiler or windows.
 */
#include <cstdint>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "pokerlib/table/tiling/CKtvPokerGameModulesTilingManagerBase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/table/tiling/support/CTilingTableModules.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CTilingLinkedModuleSet;
using ktvpokerlib::STilingLinkedModuleInfo;

// The base with a grid that only records what it is offered.
class CRecordingTiler : public ktvpokerlib::CKtvPokerGameModulesTilingManagerBase {
public:
    bool CascadeWindows(int64_t) override { return false; }
    bool SnapAllWindowsOnDisplay(int64_t, const libzarn::TPoint<int>&, eSizingType, bool) override { return false; }
    libzarn::TPoint<int> GetTilingGrid(int64_t) override { return {}; }
    bool IsTilingModeAllowed() override { return true; }
    bool IsTilingModeActivated() override { return false; }
    void AddModuleToGrid(CTilingLinkedModuleSet* pSet) override { m_vecAdded.push_back(pSet); }
    void RemoveModuleFromGrid(int64_t nGameId) override { m_vecRemoved.push_back(nGameId); }
    bool HandleActivationRequest(const CKtvVariant&) override { return false; }
    bool OnLinkedModuleReady(CTilingLinkedModuleSet* pSet) override
    {
        m_vecLinkedReady.push_back(pSet);
        return false;
    }
    void OnLinkedSetWindowChanged(CTilingLinkedModuleSet* pSet, libzarn::IWindow* pOld) override
    {
        // The old window is kept as an address to compare; its module may already be closed when a
        // test reads it.
        m_vecWindowChanges.push_back({pSet, pOld});
    }

    // These pointers are not owned. Sets are pooled and reused, so an entry tells which set was
    // offered, not which module it holds now.
    std::vector<CTilingLinkedModuleSet*> m_vecAdded;
    std::vector<int64_t> m_vecRemoved;
    std::vector<CTilingLinkedModuleSet*> m_vecLinkedReady;
    std::vector<std::pair<CTilingLinkedModuleSet*, libzarn::IWindow*>> m_vecWindowChanges;
};

class TilingManagerBaseTest : public CFrameworkSuite {
protected:
    // Declared before the tiler, so the lobby's module is made before the tiler exists, and the
    // tiler is destroyed while the tables' helper still lives.
    CTilingTableModules m_tables;
    CRecordingTiler m_tiler;
};

TEST_F(TilingManagerBaseTest, DestroyingTheFirstOfTwoSetsKeepsTheSecondAtTheFrontForReuse)
{
    const auto a = m_tables.OpenReady("cg000001");
    const auto b = m_tables.OpenReady("cg000002");
    ASSERT_EQ(m_tiler.m_vecAdded.size(), 2u);
    EXPECT_EQ(m_tiler.GetGridModuleCount(), 2);
    CTilingLinkedModuleSet* pSetA = m_tiler.FindLinkedModuleSet(a.nId);
    CTilingLinkedModuleSet* pSetB = m_tiler.FindLinkedModuleSet(b.nId);
    // Fatal checks, because both sets are dereferenced below.
    ASSERT_NE(pSetA, nullptr);
    ASSERT_NE(pSetB, nullptr);
    EXPECT_EQ(pSetA->GetWindow(), a.pWindow);
    EXPECT_EQ(m_tiler.FindLinkedModuleInfoData(b.nId)->m_pGameModule, b.spModule.get());

    CTilingTableModules::Close(a);
    EXPECT_EQ(m_tiler.m_vecRemoved, std::vector<int64_t>{a.nId});
    EXPECT_EQ(m_tiler.GetGridModuleCount(), 1);
    EXPECT_EQ(m_tiler.GetSetsInUseCount(), 1);
    // Sets in use stay at the front of the pool: closing a turns the order A, B into B, A, with
    // one in use. Set A is emptied but keeps its address, which lets the test recognise it when c
    // takes it.
    EXPECT_EQ(m_tiler.GetSetInPool(0), pSetB);
    EXPECT_EQ(m_tiler.GetSetInPool(1), pSetA);
    EXPECT_EQ(pSetA->GetCount(), 0u);
    EXPECT_EQ(pSetA->GetWindow(), nullptr);
    EXPECT_EQ(m_tiler.GetRecordsInUseCount(), 1);

    // The free set is taken again before a new one is made.
    const auto c = m_tables.OpenReady("cg000003");
    EXPECT_EQ(m_tiler.FindLinkedModuleSet(c.nId), pSetA);
    EXPECT_EQ(m_tiler.GetSetPoolSize(), 2u);
}

TEST_F(TilingManagerBaseTest, ModuleLinkedBeforeItIsReadyJoinsTheSetWithoutCountingInTheGrid)
{
    const auto first = m_tables.OpenReady("cg000001");
    const auto linked = m_tables.Open("cg000002");
    ASSERT_TRUE(m_tiler.LinkGameModule(first.nId, linked.nId));
    CTilingLinkedModuleSet* pSet = m_tiler.FindLinkedModuleSet(first.nId);
    EXPECT_EQ(m_tiler.FindLinkedModuleSet(linked.nId), pSet);
    EXPECT_EQ(pSet->GetCount(), 2u);

    // Readiness of a module that already has a set is reported through OnLinkedModuleReady, not
    // AddModuleToGrid. The grid therefore still counts 1 although the set holds two modules.
    linked.spModule->MakeReady();
    EXPECT_EQ(m_tiler.m_vecLinkedReady, std::vector<CTilingLinkedModuleSet*>{pSet});
    EXPECT_EQ(m_tiler.m_vecAdded.size(), 1u);
    EXPECT_EQ(m_tiler.GetGridModuleCount(), 1);

    // Refusals: an unknown first module, a second module already linked.
    EXPECT_FALSE(m_tiler.LinkGameModule(999999, linked.nId));
    EXPECT_FALSE(m_tiler.LinkGameModule(first.nId, linked.nId));
    // Swapping the arguments does not help: first is already in a set too.
    EXPECT_FALSE(m_tiler.LinkGameModule(linked.nId, first.nId));
}

TEST_F(TilingManagerBaseTest, TheSetOutlivesItsFirstModuleAndTakesTheNextWindow)
{
    const auto first = m_tables.OpenReady("cg000001");
    const auto second = m_tables.Open("cg000002");
    ASSERT_TRUE(m_tiler.LinkGameModule(first.nId, second.nId));
    CTilingLinkedModuleSet* pSet = m_tiler.FindLinkedModuleSet(first.nId);
    ASSERT_EQ(pSet->GetWindow(), first.pWindow);

    CTilingTableModules::Close(first);
    // The grid is told of a removal when the set loses its last module, not its first.
    EXPECT_TRUE(m_tiler.m_vecRemoved.empty());
    EXPECT_EQ(pSet->GetCount(), 1u);
    // The second module was never made ready, yet its window takes over.
    EXPECT_EQ(pSet->GetWindow(), second.pWindow);
    ASSERT_EQ(m_tiler.m_vecWindowChanges.size(), 1u);
    EXPECT_EQ(m_tiler.m_vecWindowChanges[0].first, pSet);
    EXPECT_EQ(m_tiler.m_vecWindowChanges[0].second, first.pWindow);

    CTilingTableModules::Close(second);
    // The id reported is that of the last module to leave, not of the one the set was made for.
    EXPECT_EQ(m_tiler.m_vecRemoved, std::vector<int64_t>{second.nId});
    EXPECT_EQ(m_tiler.GetGridModuleCount(), 0);
    EXPECT_EQ(m_tiler.GetSetsInUseCount(), 0);
    EXPECT_EQ(m_tiler.GetRecordsInUseCount(), 0);
}

TEST_F(TilingManagerBaseTest, RepeatedReadyMakesOneSetAndUntileableModulesAndTheLobbyGetNone)
{
    // The lobby's module lives in the root window: it is not tiled.
    m_tables.Lobby().spModule->MakeReady();
    EXPECT_EQ(m_tiler.GetSetsInUseCount(), 0);

    const auto a = m_tables.OpenReady("cg000001");
    a.spModule->MakeReady();
    EXPECT_EQ(m_tiler.GetSetsInUseCount(), 1);
    // The single entry comes from a's second MakeReady; the first one went to AddModuleToGrid.
    EXPECT_EQ(m_tiler.m_vecLinkedReady.size(), 1u);

    // The arguments are not spectating and not tileable.
    const auto plain = m_tables.Open("cg000002", false, false);
    plain.spModule->MakeReady();
    EXPECT_EQ(m_tiler.FindLinkedModuleInfoData(plain.nId), nullptr);
    EXPECT_EQ(m_tiler.GetSetsInUseCount(), 1);
    // Its destruction is ignored.
    CTilingTableModules::Close(plain);
    EXPECT_TRUE(m_tiler.m_vecRemoved.empty());
}

TEST(TilingLinkedModuleSetTest, GetPastTheEndAndRemovingAnAbsentIdChangeNothing)
{
    CTilingLinkedModuleSet set;
    STilingLinkedModuleInfo one;
    one.m_nModuleId = 1;
    STilingLinkedModuleInfo two;
    two.m_nModuleId = 2;
    set.AddModule(&one);
    set.AddModule(&two);
    EXPECT_EQ(one.m_pSet, &set);
    EXPECT_EQ(set.Get(1), &two);
    // Two records occupy indexes 0 and 1, so 2 is the first index past the end.
    EXPECT_EQ(set.Get(2), nullptr);
    EXPECT_EQ(set.Find(3), nullptr);
    set.RemoveModule(3);
    EXPECT_EQ(set.GetCount(), 2u);
    // The last record moves into the place of the removed one.
    set.RemoveModule(1);
    EXPECT_EQ(set.Get(0), &two);
    // The set points at records on this stack frame, which are destroyed before it; after the wipe
    // it counts none of them.
    set.WipeData();
    EXPECT_EQ(set.GetCount(), 0u);
}

} // namespace
} // namespace ktvpokertest
