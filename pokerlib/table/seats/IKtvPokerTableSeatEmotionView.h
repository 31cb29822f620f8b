#pragma once
// What a seat hands its players' emotes to: a view made on the seat's emotions container that shows one emote
// by its asset id for a number of seconds. The seat makes one through the class-wide factory on first need.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "pokerlib/table/seats/TKtvPokerTableSeatViewFactory.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerTable;

class IKtvPokerTableSeatEmotionView {
public:
    using Factory = TKtvPokerTableSeatViewFactory<IKtvPokerTableSeatEmotionView, IKtvPokerTable*>::Factory;

    virtual ~IKtvPokerTableSeatEmotionView() = default;
    // Binds the view to the seat's emotions container; false leaves it unusable.
    virtual bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) = 0;
    // Mirrored for a seat whose avatar sits on the right.
    virtual void SetPlayerHorzMirroredView(bool bMirrored) = 0;
    // Shows the emote for the seconds given (0 or an asset id of 0 hides); true when an emote is shown or on its way.
    virtual bool ShowEmotion(int32_t nAssetId, int32_t nShowTimeSeconds) = 0;
    virtual void Show(bool bShow) = 0;
    // The seat's orientation changes; a view that keeps nothing per orientation ignores them.
    virtual void OnBeforeOrientationChanged(int /*nOrientation*/) {}
    virtual void OnOrientationChanged(int /*nOrientation*/, libzarn::IStage* /*pStage*/) {}
    // The seat offers its messages first to the view; 0 when consumed.
    virtual int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& value) = 0;

    // The factory the seats make their views with; none (the default) leaves seats without emotes.
    static void SetFactory(Factory fnFactory) { Factories::Set(std::move(fnFactory)); }
    static std::unique_ptr<IKtvPokerTableSeatEmotionView> Make(IKtvPokerTable* pTable)
    {
        return Factories::Make(pTable);
    }

private:
    using Factories = TKtvPokerTableSeatViewFactory<IKtvPokerTableSeatEmotionView, IKtvPokerTable*>;
};

} // namespace ktvpokerlib
