#pragma once
// The filter a promotions view hands its tab data provider to narrow the promotions it lists. It carries no
// criteria yet: the promotions service that reads it adds them.

namespace ktvpokerlib {

struct SPromotionServiceFilter {
};

} // namespace ktvpokerlib
