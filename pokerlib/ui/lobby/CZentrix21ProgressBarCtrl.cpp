// The progress bar's creator, guarded because pages of several windows may ask for one.

#include "pokerlib/ui/lobby/CZentrix21ProgressBarCtrl.h"

#include <mutex>

namespace ktvpokerlib {

namespace {

std::mutex& CreatorMutex()
{
    static std::mutex mutex;
    return mutex;
}

CZentrix21ProgressBarCtrl::Creator& InstalledCreator()
{
    static CZentrix21ProgressBarCtrl::Creator creator;
    return creator;
}

} // namespace

std::unique_ptr<CZentrix21ProgressBarCtrl> CZentrix21ProgressBarCtrl::Make()
{
    Creator fnCreator;
    {
        std::lock_guard<std::mutex> lock(CreatorMutex());
        fnCreator = InstalledCreator();
    }
    return fnCreator ? fnCreator() : nullptr;
}

void CZentrix21ProgressBarCtrl::SetCreator(Creator fnCreator)
{
    std::lock_guard<std::mutex> lock(CreatorMutex());
    InstalledCreator() = std::move(fnCreator);
}

} // namespace ktvpokerlib
