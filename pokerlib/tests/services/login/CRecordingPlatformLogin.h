#pragma once
// The platform login with its broadcasts kept for the test instead of sent to windows.

#include "pokerlib/services/login/CKtvPokerKetraPlatformLogin.h"
#include "pokerlib/tests/support/TBroadcastRecorder.h"

namespace ktvpokertest {

using CRecordingPlatformLogin = TBroadcastRecorder<ktvpokerlib::CKtvPokerKetraPlatformLogin>;

} // namespace ktvpokertest
