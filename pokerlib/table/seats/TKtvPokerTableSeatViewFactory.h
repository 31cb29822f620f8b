#pragma once
// The class-wide factory a seat makes one of its optional views with (emotes, the bounty badge): set once by the
// feature that brings the view, read under a lock by every seat of every table; none set makes nothing.

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace ktvpokerlib {

template <class TView, class... TArgs>
class TKtvPokerTableSeatViewFactory {
public:
    using Factory = std::function<std::unique_ptr<TView>(TArgs...)>;

    static void Set(Factory fnFactory)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Function() = std::move(fnFactory);
    }
    static std::unique_ptr<TView> Make(TArgs... args)
    {
        Factory fnFactory;
        {
            std::lock_guard<std::mutex> lock(Mutex());
            fnFactory = Function();
        }
        return fnFactory ? fnFactory(std::forward<TArgs>(args)...) : nullptr;
    }

    TKtvPokerTableSeatViewFactory() = delete;

private:
    static std::mutex& Mutex()
    {
        static std::mutex s_mutex;
        return s_mutex;
    }
    static Factory& Function()
    {
        static Factory s_factory;
        return s_factory;
    }
};

} // namespace ktvpokerlib
