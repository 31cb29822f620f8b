#pragma once
// Binds a page call to a member function of a program object (not owned): every parameter is read, in order, as
// call argument 0, 1, ... before the call and moved into it; a returned value becomes the reply's result.

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "webengine/bindings/CKetraCEFResponseBuilder.h"
#include "webengine/bindings/ICallbackHandler.h"

namespace KetraGaming::CEFBrowser {

template <typename TMemberFunction>
class CCallbackHandler;

template <typename TTarget, typename TResult, typename... TParams>
class CCallbackHandler<TResult (TTarget::*)(TParams...)> : public ICallbackHandler {
public:
    using MemberFunction = TResult (TTarget::*)(TParams...);

    CCallbackHandler(TTarget* pTarget, MemberFunction pfnMember) : m_pTarget(pTarget), m_pfnMember(pfnMember) {}

    void Invoke(CKetraCEFResponseBuilder* pBuilder) override
    {
        std::tuple<std::decay_t<TParams>...> args;
        ReadArguments(*pBuilder, args, std::index_sequence_for<TParams...>{});
        if constexpr (std::is_void_v<TResult>) {
            std::apply([this](auto&... values) { (m_pTarget->*m_pfnMember)(std::move(values)...); }, args);
            pBuilder->SetResultVoid();
        } else {
            const TResult result =
                std::apply([this](auto&... values) { return (m_pTarget->*m_pfnMember)(std::move(values)...); }, args);
            pBuilder->SetResultInternal(result);
        }
    }

    void* GetTarget() const override { return m_pTarget; }

private:
    template <typename TTuple, size_t... nIndex>
    static void ReadArguments(const CKetraCEFResponseBuilder& builder, TTuple& args, std::index_sequence<nIndex...>)
    {
        (builder.GetArgumentInternal(static_cast<int>(nIndex), std::get<nIndex>(args)), ...);
    }

    TTarget* m_pTarget;
    MemberFunction m_pfnMember;
};

} // namespace KetraGaming::CEFBrowser
