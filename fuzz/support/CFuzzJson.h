#pragma once
// The JSON payload of a fuzz input as the server reader builds it: empty (no value) when the input is empty, too
// long for the reader, or refused by it.

#include <cstddef>
#include <cstdint>

#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvVariant.h"

class CFuzzJson {
public:
    static CKtvVariant Parse(const uint8_t* pData, size_t nSize)
    {
        CKtvVariant value;
        if (nSize == 0 || nSize > static_cast<size_t>(INT32_MAX))
            return value;
        try {
            ktvdefparser::CKtvDefinitionParser2 parser(reinterpret_cast<const char*>(pData), static_cast<int>(nSize),
                                                       {}, {});
            parser.ParseJson(value);
        } catch (...) {
            value.Clear();
        }
        return value;
    }
};
