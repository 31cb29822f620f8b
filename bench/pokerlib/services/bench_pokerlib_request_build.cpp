// Building and writing a table request with four parameters (CreateTableMsg and the wire text) against building
// the same request by hand from the same action, table, instance and parameters and handing it to the bare JSON
// writer: the request has to be built either way, so a writer of a request built once, outside the loop, would
// leave out work the result needs. Goal: at most 1.3 times the bare side.

#include <benchmark/benchmark.h>

#include "bench/PairedRatio.h"
#include "pokerlib/connection/PokerApiHelpers.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

CKtvObject Params()
{
    CKtvObject params;
    params.SetParameter("amount", 125000LL);
    params.SetParameter("seat", 4);
    return params;
}

void BuildAndWrite(benchmark::State& state)
{
    const CKtvObject params = Params();
    const TKtvString<char> strAction = "raise", strInstance = "cg00002a";
    ktvbench::RunPaired(
        state,
        [&] {
            const CKtvObject request = pokerapi::helpers::CreateTableMsg(strAction, 1844674407ULL, strInstance, params);
            TKtvString<char> strText;
            pokerapi::helpers::WriteRequestText(request, strText);
            benchmark::DoNotOptimize(strText);
        },
        [&] {
            CKtvVariant::VariantMap mapParams = params.GetParameters();
            mapParams.emplace("tid", std::make_shared<CKtvVariant>(1844674407ULL));
            mapParams.emplace("instance", std::make_shared<CKtvVariant>(strInstance));
            CKtvObject request;
            request.AddParameter("action", CKtvVariant(strAction));
            request.AddParameter("params", CKtvVariant(std::move(mapParams)));
            TKtvString<char> strText = KtvJsonStringify(request, false);
            benchmark::DoNotOptimize(strText);
        });
}

} // namespace

BENCHMARK(BuildAndWrite)->Name("table_request_4_params")->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"table_request_4_params", 1.3}});
}
