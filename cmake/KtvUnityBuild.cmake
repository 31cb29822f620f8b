# Unity builds of the test programs: their sources are compiled a batch at a time in one unit, which spares each
# of them parsing the same headers and instantiating the same templates again. The libraries are never built so,
# so that a missing include in them still shows in every preset.
option(KTV_UNITY_TESTS "Compile the test programs' sources in batches (unity build)" ON)
set(KTV_UNITY_BATCH 8 CACHE STRING "Test sources per unit of a unity build of the test programs")

# Test sources compiled on their own (paths from the project's root): each defines, in its anonymous namespace or as
# a macro, a name that a source of its batch defines differently, or includes a header that clashes with one of
# theirs. A batch is fixed by the sources' order in the program, so listing a source here changes no other batch.
set(KTV_UNITY_SKIP
  assets/tests/platform/AccountReferenceFramesTest.cpp
  assets/tests/platform/BannerReferenceFramesTest.cpp
  assets/tests/platform/LobbyMenusReferenceFramesTest.cpp
  assets/tests/platform/LobbyPopupsReferenceFramesTest.cpp
  assets/tests/platform/NotificationsReferenceFramesTest.cpp
  assets/tests/platform/ReferenceFramesTest.cpp
  assets/tests/platform/TableMenuReferenceFramesTest.cpp
  framework/tests/assets/AssetsManagerEnqueueTest.cpp
  framework/tests/assets/AssetsManagerFontsTest.cpp
  framework/tests/assets/AssetsManagerLoadTest.cpp
  framework/tests/assets/AssetsManagerRemovalTest.cpp
  framework/tests/assets/AssetsManagerThreadsTest.cpp
  framework/tests/assets/ColorConverterTest.cpp
  framework/tests/assets/loaders/BitmapLoaderBMPTest.cpp
  framework/tests/assets/loaders/BitmapLoaderChoiceTest.cpp
  framework/tests/assets/loaders/BitmapLoaderJPGTest.cpp
  framework/tests/assets/loaders/BitmapLoaderPNGTest.cpp
  framework/tests/assets/loaders/BitmapLoaderThreadsTest.cpp
  framework/tests/displayobj/DisplayObjectRenderTest.cpp
  framework/tests/displayobj/LayoutParamsTest.cpp
  framework/tests/displayobj/controls/ThumbScrollBarTest.cpp
  framework/tests/displayobj/images/ImageAssetsTest.cpp
  framework/tests/displayobj/images/ImageTest.cpp
  framework/tests/displayobj/images/ProgressBarTest.cpp
  framework/tests/displayobj/layouts/LayoutBaseTest.cpp
  framework/tests/displayobj/layouts/LinearLayoutTest.cpp
  framework/tests/displayobj/lists/WheelViewTest.cpp
  framework/tests/displayobj/pages/PageSwitchMovesTest.cpp
  framework/tests/displayobj/pages/PageSwitchTest.cpp
  framework/tests/displayobj/scene3d/PerspectiveTextFieldTest.cpp
  framework/tests/displayobj/text/EditBoxTest.cpp
  framework/tests/filters/FilterCacheAndTreeTest.cpp
  framework/tests/filters/FragmentFilterFactoryTest.cpp
  framework/tests/platform/metal/MetalGPUProgramTest.cpp
  framework/tests/sounds/platform/MP3DataProviderTest.cpp
  framework/tests/window/WindowThreadsTest.cpp
  pokerlib/tests/crypt/ProtectionKeyFileKeychainTest.cpp
  pokerlib/tests/crypt/SecureStorageKeychainTest.cpp
  pokerlib/tests/displayobject/PlayerTurnTimerTest.cpp
  pokerlib/tests/displayobject/PlayingCard3DTest.cpp
  pokerlib/tests/displayobject/PokerAvatarTest.cpp
  pokerlib/tests/displayobject/ToggleTest.cpp
  pokerlib/tests/displayobject/platform/SpineAnimationTest.cpp
  pokerlib/tests/services/xmpp/XmppReconnectionSandboxTest.cpp
  pokerlib/tests/table/mtt/MttPokerTableTest.cpp
  pokerlib/tests/table/mtt/MttTableSandboxTest.cpp
  pokerlib/tests/ui/buyin/MttBuyInPopupLogoSandboxTest.cpp
  pokerlib/tests/ui/buyin/MttBuyInPopupSandboxTest.cpp
  pokerlib/tests/ui/buyin/MttBuyInPopupTest.cpp
  pokerlib/tests/ui/buyin/SngBuyInPopupSandboxTest.cpp
  pokerlib/tests/ui/buyin/SngBuyInPopupTest.cpp
  pokerlib/tests/ui/loadingscreen/LoadingScreenTest.cpp
  pokerlib/tests/ui/lobby/PromoBannersCarouselPointerSandboxTest.cpp
  pokerlib/tests/ui/lobby/StaticPromoBannerPageTest.cpp
  pokerlib/tests/ui/lobby/ZentrixPromoBannerPageTest.cpp
  pokerlib/tests/ui/lobby/account/BalanceViewsTest.cpp
  pokerlib/tests/ui/lobby/account/IdentityCreateViewTest.cpp
  pokerlib/tests/ui/lobby/account/IdentityQuickSelectorSandboxTest.cpp
  pokerlib/tests/ui/lobby/platform/ZentrixBannerCarouselPointerTest.cpp
  pokerlib/tests/ui/loyalty/LoyaltyBriefInfoPopupTest.cpp
  pokerlib/tests/ui/loyalty/LoyaltyWidgetCtrlTest.cpp
  pokerlib/tests/ui/loyalty/LoyaltyWidgetFramesTest.cpp
  pokerlib/tests/ui/menus/PagerStripDataProviderTest.cpp
  pokerlib/tests/ui/menus/SlideMenuPointerRaceTest.cpp
  pokerlib/tests/ui/menus/TableSlideMenuTest.cpp
  pokerlib/tests/ui/notifications/NotificationNudgeCtrlTest.cpp
  pokerlib/tests/ui/pages/StatsViewPageSandboxTest.cpp
  pokerlib/tests/ui/pages/StatsViewPageTest.cpp
  pokerlib/tests/ui/status/DisconnectionViewTest.cpp
  pokerlib/tests/ui/widgets/TableCIPWidgetFramesTest.cpp
  pokerlib/tests/utils/AvailabilityFilterTest.cpp
  pokerlib/tests/utils/TimeZoneDatabaseTest.cpp
  sandbox/tests/SandboxSmokeTest.cpp
  sandbox/tests/SandboxTableEngineTest.cpp
  sandbox/tests/SandboxWorldTest.cpp
  shared/tests/http/CKtvHttpListener2Test.cpp
  shared/tests/json/JsonBridgeTest.cpp
  shared/tests/variant/CKtvVariantBinaryTest.cpp
  standin/tests/GpuFrameReuseTest.cpp
  standin/tests/GpuGoldenTest.cpp
  standin/tests/GpuPartRedrawTest.cpp
  standin/tests/UiCoordinatesTest.cpp
)

# ktv_unity_tests(<target>): a test program's sources compiled in batches of KTV_UNITY_BATCH, by their order in the
# program; a source listed above keeps its place in the count but is compiled alone.
function(ktv_unity_tests target)
  if(NOT KTV_UNITY_TESTS)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # A source included into a unit is no longer the main file, so GCC takes the test fixtures of its anonymous
  # namespace for a header's and warns that the tests derived from them use it: they are one unit, as before.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  get_target_property(_sources ${target} SOURCES)
  set(_index 0)
  foreach(_source ${_sources})
    if(NOT _source MATCHES "\\.cpp$")
      continue()
    endif()
    math(EXPR _batch "${_index} / ${KTV_UNITY_BATCH}")
    math(EXPR _index "${_index} + 1")
    get_filename_component(_full ${_source} ABSOLUTE)
    file(RELATIVE_PATH _path ${PROJECT_SOURCE_DIR} ${_full})
    if(NOT _path IN_LIST KTV_UNITY_SKIP)
      set_source_files_properties(${_source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP batch${_batch})
    endif()
  endforeach()
endfunction()
