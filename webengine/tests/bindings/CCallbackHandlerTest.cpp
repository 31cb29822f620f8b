// Page calls bound to member functions of the six shapes the program binds.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "webengine/bindings/CCallbackHandler.h"

namespace KetraGaming::CEFBrowser {
namespace {

struct STarget {
    std::vector<std::string> vecCalls;
    void None() { vecCalls.push_back("None()"); }
    void OneText(const std::string& a) { vecCalls.push_back("OneText(" + a + ")"); }
    void TwoTexts(std::string a, const std::string& b) { vecCalls.push_back("TwoTexts(" + a + "," + b + ")"); }
    void TwoInts(int a, int b) { vecCalls.push_back("TwoInts(" + std::to_string(a) + "," + std::to_string(b) + ")"); }
    void IntText(int a, const std::string& b) { vecCalls.push_back("IntText(" + std::to_string(a) + "," + b + ")"); }
    std::string Echo(const std::string& a)
    {
        vecCalls.push_back("Echo(" + a + ")");
        return "got " + a + "\n";
    }
};

template <typename TFn>
std::unique_ptr<ICallbackHandler> Bind(STarget& target, TFn pfn)
{
    return std::make_unique<CCallbackHandler<TFn>>(&target, pfn);
}

struct SCase {
    std::function<std::unique_ptr<ICallbackHandler>(STarget&)> fnBind;
    std::function<void(CefListValue&)> fnArgs;
    std::string strCall;
    std::string strScript;
};

TEST(KetraCEFCallbackHandler, EveryShapeReadsItsArgumentsInOrderAndRepliesOnce)
{
    const auto noArgs = [](CefListValue&) {};
    const std::vector<SCase> vecCases = {
        {[](STarget& t) { return Bind(t, &STarget::None); }, noArgs, "None()", R"(engine._trigger("_Result",9);)"},
        {[](STarget& t) { return Bind(t, &STarget::OneText); }, [](CefListValue& l) { l.SetString(4, "a"); },
         "OneText(a)", R"(engine._trigger("_Result",9);)"},
        {[](STarget& t) { return Bind(t, &STarget::TwoTexts); }, [](CefListValue& l) { l.SetString(4, "a"); },
         "TwoTexts(a,)", R"(engine._trigger("_Result",9);)"},
        {[](STarget& t) { return Bind(t, &STarget::TwoInts); },
         [](CefListValue& l) { l.SetInt(4, 3); l.SetString(5, "x"); }, "TwoInts(3,0)",
         R"(engine._trigger("_Result",9);)"},
        {[](STarget& t) { return Bind(t, &STarget::IntText); },
         [](CefListValue& l) { l.SetInt(4, -2); l.SetString(5, "b"); l.SetString(6, "extra"); }, "IntText(-2,b)",
         R"(engine._trigger("_Result",9);)"},
        {[](STarget& t) { return Bind(t, &STarget::Echo); }, [](CefListValue& l) { l.SetString(4, "<q>"); },
         "Echo(<q>)", R"(engine._trigger("_Result",9,"got \u003cq\u003e\n");)"},
        {[](STarget& t) { return Bind(t, &STarget::Echo); }, noArgs, "Echo()",
         R"(engine._trigger("_Result",9,"got \n");)"},
    };
    for (const SCase& c : vecCases) {
        STarget target;
        std::unique_ptr<ICallbackHandler> spHandler = c.fnBind(target);
        EXPECT_EQ(spHandler->GetTarget(), &target);
        CefRefPtr<CefListValue> spList = CefListValue::Create();
        spList->SetString(0, "main");
        spList->SetInt(1, 0);
        spList->SetString(2, "name");
        spList->SetInt(3, 9);
        c.fnArgs(*spList);
        CKetraCEFResponseBuilder builder(spList.get());
        ASSERT_TRUE(builder.StartResponseScript());
        spHandler->Invoke(&builder);
        ASSERT_TRUE(builder.FinishResponseScript());
        EXPECT_EQ(target.vecCalls, std::vector<std::string>{c.strCall});
        EXPECT_EQ(builder.GetScript(), c.strScript);
    }
}

} // namespace
} // namespace KetraGaming::CEFBrowser
