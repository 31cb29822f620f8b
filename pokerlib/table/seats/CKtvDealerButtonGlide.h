#pragma once
// The one glide of a table's dealer button, shared by the table's seats: a move
// to where the glide already heads (or where the idle button stands) does
// nothing; a move elsewhere replaces the glide in flight from where it is.

#include <memory>

#include "framework/base/TPoint.h"

namespace libzarn {
class CTween;
class IDisplayObject;
class IJuggler;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvDealerButtonGlide {
public:
    CKtvDealerButtonGlide(std::shared_ptr<libzarn::IDisplayObject> spButton, long long nDurationMs);
    ~CKtvDealerButtonGlide();
    CKtvDealerButtonGlide(const CKtvDealerButtonGlide&) = delete;
    CKtvDealerButtonGlide& operator=(const CKtvDealerButtonGlide&) = delete;

    // Glides the button to the point on the juggler; the tween writes under the
    // lock owner's write lock.
    void GlideTo(const libzarn::TPoint<int>& ptTarget, libzarn::IJuggler* pJuggler,
                 libzarn::IDisplayObject* pWriteLockOwner);
    // Puts the button at the point at once, ending any glide.
    void JumpTo(const libzarn::TPoint<int>& ptTarget, libzarn::IJuggler* pJuggler);
    // Ends the glide in flight where the button stands.
    void Stop(libzarn::IJuggler* pJuggler);
    bool IsGliding(libzarn::IJuggler* pJuggler) const;
    const std::shared_ptr<libzarn::IDisplayObject>& Button() const { return m_spButton; }

private:
    std::shared_ptr<libzarn::IDisplayObject> m_spButton;
    long long m_nDurationMs;
    std::shared_ptr<libzarn::CTween> m_spTween;
    libzarn::TPoint<int> m_ptTarget;
};

} // namespace ktvpokerlib
