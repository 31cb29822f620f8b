#pragma once
// __SHttpRequestParams__: one queued HTTP request: the libcurl options to apply in order, the body, extra header
// lines, the target file (empty for transfers into memory), whether to append to it, the id stamped at queuing and
// whether an abort dropped it.

#include <utility>
#include <vector>

#include "shared/variant/CKtvVariant.h"
#include "shared/text/TKtvString.h"

struct __SHttpRequestParams__
{
    // (libcurl option number, value); a string value passes its text, a raw pointer its pointer, others a number.
    std::vector<std::pair<int, CKtvVariant>> vecOptions;
    TKtvString<char> strBody;
    // Complete header lines such as "Accept: text/html".
    std::vector<TKtvString<char>> vecHeaders;
    // A scheme path; empty when the body goes into the response data.
    TKtvString<char> strFileName;
    bool bAppend = false;
    // The most bytes the target file may hold (with what an appended download finds there); larger: result 63.
    long long llMaxFileBytes = 0;
    long long llRequestId = 0;
    // Dropped by an abort before it started: the worker does not perform it, it only reports the abort.
    bool bAborted = false;
};
