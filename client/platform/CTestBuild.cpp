/*
 * Turns a compile-time switch into a runtime answer, false by default.
 */
#include "client/platform/CTestBuild.h"

#ifndef KTV_TEST_BUILD
#define KTV_TEST_BUILD 0
#endif

bool CTestBuild::IsTestBuild()
{
    return KTV_TEST_BUILD != 0;
}
