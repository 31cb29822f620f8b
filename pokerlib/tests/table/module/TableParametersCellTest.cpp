// The parameters' cell: nothing is there (and a change does nothing) until the table is given its parameters, and a
// change is made in place, so a reference the table's code holds across a change reads the changed value.

#include <gtest/gtest.h>

#include "pokerlib/table/module/CKtvPokerTableParametersCell.h"

using ktvpokerlib::CKtvPokerTableParametersCell;
using Parameters = CKtvPokerTableParametersCell::Parameters;

TEST(TableParametersCellTest, BeforeTheParametersAreGivenNothingIsReadAndAChangeIsDropped)
{
    CKtvPokerTableParametersCell cell;
    cell.Update([](Parameters& changed) { changed.m_strInstance = "cg000001"; });
    EXPECT_FALSE(cell);
    EXPECT_EQ(cell.get(), nullptr);
    EXPECT_TRUE(cell.Read([](const Parameters* pParams) { return pParams == nullptr; }));
    EXPECT_TRUE(cell.Copy().m_strInstance.empty());

    Parameters params;
    params.m_nCashGameId = 11;
    cell.Reset(params);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->m_strInstance.empty()) << "the change made before was dropped, not kept for later";
    EXPECT_EQ(cell.Copy().m_nCashGameId, 11);
}

TEST(TableParametersCellTest, AChangeIsMadeInPlaceAndSeenThroughAReferenceHeldAcrossIt)
{
    CKtvPokerTableParametersCell cell;
    Parameters params;
    params.m_strInstance = "cg000001";
    params.m_varSpecific.AddToMap("ticket", "t-1");
    cell.Reset(params);
    const Parameters& held = *cell;
    const Parameters* pBefore = cell.get();

    cell.Update([](Parameters& changed) {
        changed.m_strInstance = "cg000002";
        changed.m_varSpecific = CKtvVariant();
        changed.m_nSngId = 7;
    });
    EXPECT_EQ(cell.get(), pBefore);
    EXPECT_EQ(held.m_strInstance, "cg000002");
    EXPECT_EQ(held.m_varSpecific.GetType(), CKtvVariant::Type::NONE);
    EXPECT_EQ(held.m_nSngId, 7);
    EXPECT_EQ(cell.Read([](const Parameters* pParams) { return pParams->m_strInstance; }), "cg000002");
    EXPECT_EQ(cell.Copy().m_nSngId, 7);
}
