#pragma once
// Whether this client was built for the test suite and the local sandbox (the KTV_TEST_BUILD build option): only
// such a build trusts the sandbox's update-signing test key and lets STANDIN_BUNDLE_DIR choose its bundle folder.

class CTestBuild {
public:
    static bool IsTestBuild();

    CTestBuild() = delete;
};
