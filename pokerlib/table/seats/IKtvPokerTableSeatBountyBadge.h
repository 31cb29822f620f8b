#pragma once
// What a seat shows its player's bounty on: a badge in the seat's bounty container, moved by an offset from its
// designed place. The seat makes one through the class-wide factory when the first bounty text comes.

#include <memory>
#include <utility>

#include "framework/base/TPoint.h"
#include "pokerlib/table/seats/TKtvPokerTableSeatViewFactory.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvObject.h"

namespace libzarn {
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerTableSeatBountyBadge {
public:
    using Factory = TKtvPokerTableSeatViewFactory<IKtvPokerTableSeatBountyBadge>::Factory;

    virtual ~IKtvPokerTableSeatBountyBadge() = default;
    // The seat's bounty container, given before Create (empty when the seat has none).
    virtual void SetDispObjContainer(const std::shared_ptr<libzarn::IDisplayObject>& spContainer) = 0;
    // Builds the badge for the seat's root; false leaves it unusable (the seat drops it).
    virtual bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spRoot, CKtvObject* pDefinitions) = 0;
    // The bounty's text (empty: none) and whether it is of the alternative kind.
    virtual void SetBounty(const TKtvString<char>& strText, bool bAlternative) = 0;
    // Moves the badge by the offset from its designed position.
    virtual void OffsetPosition(const libzarn::TPoint<int>& ptOffset) = 0;
    virtual void OnBeforeOrientationChanged(int /*nOrientation*/) {}
    virtual void OnOrientationChanged(int /*nOrientation*/, libzarn::IStage* /*pStage*/) {}

    // The factory the seats make their badges with; none (the default, until a table kind brings one) leaves the
    // seats with the bounty text only.
    static void SetFactory(Factory fnFactory) { Factories::Set(std::move(fnFactory)); }
    static std::unique_ptr<IKtvPokerTableSeatBountyBadge> Make() { return Factories::Make(); }

private:
    using Factories = TKtvPokerTableSeatViewFactory<IKtvPokerTableSeatBountyBadge>;
};

} // namespace ktvpokerlib
