// The client log's start-up trimming of an existing file: the bytes become the file, trimmed once with the whole
// file read and once through a small read cap. A file of KEPT_RUNS runs or fewer stays byte for byte; otherwise
// the result is the content from the fourth-last header on without CR, never longer than the input.

#include <filesystem>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "client/log/CClientLog.h"

namespace {

std::string Path()
{
    static const std::string s_path =
        (std::filesystem::temp_directory_path() / ("ktv-fuzz-client-log-" + std::to_string(getpid()) + ".txt")).string();
    return s_path;
}

void Put(const std::string& content)
{
    std::ofstream out(Path(), std::ios::binary | std::ios::trunc);
    out << content;
}

std::string Get()
{
    std::ifstream in(Path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t CountHeaders(const std::string& content)
{
    size_t n = 0;
    std::string_view header = CClientLog::LOG_HEADER;
    for (size_t at = content.find(header); at != std::string::npos; at = content.find(header, at + 1))
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    Put(input);
    bool bChanged = CClientLog::PreprocessLogFile(Path());
    std::string result = Get();
    std::string expected;
    if (CClientLog::TrimRuns(input, true, expected)) {
        if (!bChanged || result != expected)
            std::abort();
    } else if (bChanged || result != input) {
        std::abort();
    }
    // Overlapping headers can count more than runs; the kept part must never grow.
    if (result.size() > input.size() || (CountHeaders(input) <= 4 && result != input))
        std::abort();

    // Through a cap smaller than the file: only the end is read, and the result comes from that end.
    Put(input);
    CClientLog::PreprocessLogFile(Path(), 64);
    std::string capped = Get();
    if (capped.size() > input.size() || (input.size() <= 64 && capped != result))
        std::abort();
    return 0;
}
