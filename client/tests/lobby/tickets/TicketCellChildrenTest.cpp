// The children of recycled ticket cells: each cell answers its own children and text fields, however many cells are
// asked in turn, and a cell made where a dropped one lay gets its own, never the dropped cell's. The look-up without a
// share of the cell answers what the walk answers, or nothing; a cell walked again answers its children as they are.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/lobby/tickets/CTicketCellChildren.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"

namespace {

using Object = CTicketCellChildren::Object;
using Path = CTicketCellChildren::Path;

// A cell with a group at 0 holding a text at 0/0, and a text at 1.
struct SCell {
    SCell()
    {
        spGroup->AddChild(spInner, false);
        spCell->AddChild(spGroup, false);
        spCell->AddChild(spText, false);
    }
    std::shared_ptr<libzarn::CDisplayObject> spCell = libzarn::CDisplayObject::Create();
    std::shared_ptr<libzarn::CDisplayObject> spGroup = libzarn::CDisplayObject::Create();
    std::shared_ptr<libzarn::CTextField> spInner = libzarn::CTextField::Create();
    std::shared_ptr<libzarn::CTextField> spText = libzarn::CTextField::Create();
};

const Path GROUP{0};
const Path INNER{0, 0};
const Path TEXT{1};
const Path NOWHERE{5};
const Path NONE{};
const std::vector<const Path*> PATHS{&GROUP, &INNER, &TEXT, &NOWHERE, &NONE};

void ExpectOwn(CTicketCellChildren& cache, const SCell& cell)
{
    const CTicketCellChildren::SParts* pFound = cache.Find(cell.spCell.get());
    const CTicketCellChildren::SParts& parts = cache.Of(cell.spCell, PATHS);
    if (pFound) {
        EXPECT_EQ(pFound, &parts) << "the look-up found another cell's children";
    }
    EXPECT_EQ(cache.Find(cell.spCell.get()), &parts) << "a remembered live cell is found";
    ASSERT_EQ(parts.vecObjects.size(), PATHS.size());
    EXPECT_EQ(parts.vecObjects[0].get(), cell.spGroup.get());
    EXPECT_EQ(parts.vecObjects[1].get(), cell.spInner.get());
    EXPECT_EQ(parts.vecObjects[2].get(), cell.spText.get());
    EXPECT_EQ(parts.vecObjects[3], nullptr) << "a path leading nowhere";
    EXPECT_EQ(parts.vecObjects[4], nullptr) << "an empty path";
    EXPECT_EQ(parts.vecTexts[0], nullptr) << "a group is no text field";
    EXPECT_EQ(parts.vecTexts[1], cell.spInner.get());
    EXPECT_EQ(parts.vecTexts[2], cell.spText.get());
}

TEST(TicketCellChildrenTest, EveryCellAnswersItsOwnChildrenInAnyOrderAndBeyondTheRememberedCount)
{
    CTicketCellChildren cache(3);
    std::vector<SCell> vecCells(5);
    for (int nRound = 0; nRound < 2; ++nRound) {
        for (const SCell& cell : vecCells)
            ExpectOwn(cache, cell);
        for (auto it = vecCells.rbegin(); it != vecCells.rend(); ++it)
            ExpectOwn(cache, *it);
    }
}

TEST(TicketCellChildrenTest, ACellMadeWhereADroppedOneLayGetsItsOwnChildren)
{
    CTicketCellChildren cache;
    auto upOld = std::make_unique<SCell>();
    ExpectOwn(cache, *upOld);
    const libzarn::IDisplayObject* pOldAddress = upOld->spCell.get();
    upOld.reset();
    EXPECT_EQ(cache.Find(pOldAddress), nullptr) << "a dropped cell is not found";
    // The allocator mostly hands the freed place out again; whichever place the new cell takes, its children are its own.
    std::vector<std::unique_ptr<SCell>> vecNew;
    for (int i = 0; i < 64 && (vecNew.empty() || vecNew.back()->spCell.get() != pOldAddress); ++i)
        vecNew.push_back(std::make_unique<SCell>());
    for (const auto& upCell : vecNew)
        EXPECT_EQ(cache.Find(upCell->spCell.get()), nullptr) << "a new cell is not found before it is walked";
    for (const auto& upCell : vecNew)
        ExpectOwn(cache, *upCell);
}

TEST(TicketCellChildrenTest, TheLookUpFindsNothingForACellNeverSeenOrNoCell)
{
    CTicketCellChildren cache;
    SCell seen;
    SCell unseen;
    ExpectOwn(cache, seen);
    EXPECT_EQ(cache.Find(unseen.spCell.get()), nullptr);
    EXPECT_EQ(cache.Find(nullptr), nullptr);
    cache.Clear();
    EXPECT_EQ(cache.Find(seen.spCell.get()), nullptr) << "cleared";
}

TEST(TicketCellChildrenTest, ACellWalkedAgainAnswersTheChildrenItHoldsNow)
{
    CTicketCellChildren cache;
    SCell cell;
    ExpectOwn(cache, cell);
    const std::shared_ptr<libzarn::CTextField> spNewText = libzarn::CTextField::Create();
    ASSERT_TRUE(cell.spCell->ReplaceChild(1, spNewText, false));
    EXPECT_EQ(cache.Of(cell.spCell, PATHS).vecTexts[2], cell.spText.get()) << "found once: the child held before";
    const CTicketCellChildren::SParts& parts = cache.Of(cell.spCell, PATHS, true);
    EXPECT_EQ(parts.vecObjects[2].get(), spNewText.get());
    EXPECT_EQ(parts.vecTexts[2], spNewText.get());
    EXPECT_EQ(cache.Find(cell.spCell.get()), &parts) << "the new walk is the one remembered";
}

} // namespace
