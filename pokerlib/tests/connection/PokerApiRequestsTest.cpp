// Which ticket values name a ticket in the tournament buy-ins: the whole value counts, so a large id is never
// taken for "no ticket" (which would pay with real money).

#include <gtest/gtest.h>

#include "pokerlib/connection/PokerApiRequests.h"

namespace {

TEST(PokerApiRequestsTest, ATicketIsNamedByItsWholeValue)
{
    CKtvVariant::VariantVector tickets{std::make_shared<CKtvVariant>(7)};
    const struct {
        CKtvVariant ticket;
        bool bGiven;
    } cases[] = {
        {CKtvVariant(), false},
        {CKtvVariant(0), false},
        {CKtvVariant(5), true},
        {CKtvVariant(4294967296ULL), true}, // 2^32: zero in its low 32 bits
        {CKtvVariant(static_cast<long long>(-4294967296LL)), true},
        {CKtvVariant(0.0), false},
        {CKtvVariant(true), false},
        {CKtvVariant(TKtvString<char>("12")), false},
        {CKtvVariant(CKtvVariant::VariantVector{}), false},
        {CKtvVariant(tickets), true},
    };
    for (const auto& test : cases)
        EXPECT_EQ(pokerapi::helpers::IsTicketGiven(test.ticket), test.bGiven) << static_cast<int>(test.ticket.GetType());
}

} // namespace
