// Building and writing a table request with four parameters (CreateTableMsg and the wire text) against writing
// the same request prebuilt (the bare JSON writer). Goal: at most 1.3 times the bare writer.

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
    const CKtvObject prebuilt = pokerapi::helpers::CreateTableMsg("raise", 1844674407ULL, "cg00002a", params);
    ktvbench::RunPaired(
        state,
        [&] {
            const CKtvObject request = pokerapi::helpers::CreateTableMsg("raise", 1844674407ULL, "cg00002a", params);
            TKtvString<char> strText;
            pokerapi::helpers::WriteRequestText(request, strText);
            benchmark::DoNotOptimize(strText);
        },
        [&] {
            TKtvString<char> strText = KtvJsonStringify(prebuilt, false);
            benchmark::DoNotOptimize(strText);
        });
}

} // namespace

BENCHMARK(BuildAndWrite)->Name("table_request_4_params")->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"table_request_4_params", 1.3}});
}
