#pragma once
// The juggler an animateable was taken in by, told directly when the animateable asks to leave it: no listener
// is made and no event dispatched per entry. The juggler sets and clears it; the animateable leaves on any thread.

#include <memory>
#include <mutex>

namespace libzarn {

class CEventDispatcher;
class CJuggler;
class IAnimateable;

class CJugglerLink {
public:
    CJugglerLink() = default;
    CJugglerLink(const CJugglerLink&) = delete;
    CJugglerLink& operator=(const CJugglerLink&) = delete;

    // Binds the link to the juggler, unless another juggler holds it (false: that one is to be told otherwise).
    bool Attach(CJuggler* pJuggler, const std::weak_ptr<IAnimateable>& wpSelf);
    // Unbinds the link when the juggler holds it.
    void Detach(const CJuggler* pJuggler);
    // Asks the bound juggler, if any, to let go of the animateable (no lock of the link is held meanwhile), then
    // tells the animateable's listeners of the leave, when it ever had any.
    void Leave(CEventDispatcher& events);

private:
    std::mutex m_mtx;
    CJuggler* m_pJuggler = nullptr;
    std::weak_ptr<IAnimateable> m_wpSelf;
};

} // namespace libzarn
