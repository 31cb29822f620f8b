// The shared application on the headless backend: creation, the pump, menus and their key equivalents,
// application events, the bundle, process arguments, percent decoding and URL opening.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/UiTestSupport.h"

namespace {

using namespace uitest;
using standin::ui::EventType;
namespace mf = standin::ui::ModifierFlags;

// The base fixture's TearDown still has to run, so the override below ends by calling it. m_temp
// stays empty until a test asks for a folder, and tests without bundle files then skip the
// removal.
class UiApplication : public HeadlessAppTest {
 protected:
  // A fresh folder for bundle files, removed after the test.
  std::filesystem::path TempFolder() {
    // The process id keeps test programs running side by side apart, and the test name keeps tests
    // of one program apart: process 812 running BundleInformation gets
    // standin-ui-812-BundleInformation. current_test_info() is null outside a running test, so
    // call this only from a test body or its set-up.
    auto dir = std::filesystem::temp_directory_path() /
               ("standin-ui-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An existing folder is no error here, so a second call in the same test returns the same
    // folder with its files still in it.
    std::filesystem::create_directories(dir);
    m_temp = dir;
    return dir;
  }
  void TearDown() override {
    if (!m_temp.empty()) std::filesystem::remove_all(m_temp);
    HeadlessAppTest::TearDown();
  }
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file. A bundle opened on the next line therefore reads the whole text.
  static void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

 private:
  std::filesystem::path m_temp;
};

class SubclassedApp : public ui::Application {
 public:
  bool handlingSendEvent = false;
};

// A plain TEST, because this one creates and destroys the shared application itself and has to see
// the state before any exists.
TEST(UiApplicationLifetime, OneAtATimeAndSubclassable) {
  standin::headless::Reset();
  EXPECT_EQ(ui::Application::Shared(), nullptr);
  EXPECT_EQ(standin::ActiveBackend(), standin::Backend::Auto);
  auto* app = ui::Application::CreateShared<SubclassedApp>(standin::Backend::Headless);
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(ui::Application::Shared(), app);
  EXPECT_EQ(standin::ActiveBackend(), standin::Backend::Headless);
  // A second creation is refused with null while one application lives, and the first stays the
  // shared one. It does not replace it.
  EXPECT_EQ(ui::Application::CreateShared<SubclassedApp>(standin::Backend::Headless), nullptr);
  EXPECT_EQ(ui::Application::Shared(), app);
  EXPECT_EQ(app->NextEvent(), nullptr);  // nothing pending: never blocks
  EXPECT_EQ(ui::Screen::Screens().size(), 1u);
  EXPECT_DOUBLE_EQ(ui::Screen::Main()->PhysicalSizeMM().width, 508);
  // Destroying clears the shared pointer and the screen list, and it is what lets the next
  // CreateShared succeed where the second one above returned null.
  ui::Application::DestroyShared();
  EXPECT_EQ(ui::Application::Shared(), nullptr);
  EXPECT_TRUE(ui::Screen::Screens().empty());
  // And again, as a new process would.
  ASSERT_NE(ui::Application::CreateShared(standin::Backend::Headless), nullptr);
  ui::Application::DestroyShared();
}

// Without a display the choice is headless, even when SDL2 was asked for (SDL's display-less drivers do not
// count).
TEST(UiApplicationLifetime, NoDisplayMeansHeadless) {
  struct Saved {
    const char* name;
    // Tells an unset variable from one set to an empty string, so that the loop at the end can put
    // back exactly what was there.
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "STANDIN_BACKEND", "SDL_VIDEODRIVER"}) {
    const char* v = std::getenv(name);
    // The value is copied into a string because the pointer from getenv may go stale once the
    // environment is changed, which the next line does.
    saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    unsetenv(name);
  }
  for (const char* request : {"", "sdl2", "bogus"}) {
    // The empty request stands for an unset variable and works only as the first entry: nothing
    // unsets STANDIN_BACKEND between rounds. The later rounds overwrite it, "sdl2" first and then
    // "bogus".
    if (*request) setenv("STANDIN_BACKEND", request, 1);
    ASSERT_NE(ui::Application::CreateShared(), nullptr) << request;
    EXPECT_EQ(standin::ActiveBackend(), standin::Backend::Headless) << request;
    ui::Application::DestroyShared();
  }
  for (const auto& s : saved) {
    if (s.value) {
      setenv(s.name, s.value->c_str(), 1);
    } else {
      unsetenv(s.name);
    }
  }
}

TEST_F(UiApplication, DefaultMenuQuitsThroughTheDelegate) {
  RecordingAppDelegate ad;
  app->SetDelegate(&ad);
  // The folder is empty, so no MainMenu.menu.json can be found. LoadNib still succeeds and
  // installs a default main menu and windows menu, whose quit item answers to Command-q.
  ASSERT_TRUE(ui::Bundle(TempFolder()).LoadNib("MainMenu", app));
  ASSERT_NE(app->MainMenu(), nullptr);
  ASSERT_NE(app->WindowsMenu(), nullptr);
  auto w = NewWindow();
  w->MakeKeyAndOrderFront();
  standin::headless::InjectKey(w.get(), true, 12, u"q", mf::Command);
  Pump();
  EXPECT_EQ(ad.shouldTerminate, 1);
  EXPECT_TRUE(w->events.empty()) << "a key equivalent does not reach the window";
  // Modifiers must match exactly. Command-Shift-q and a bare q both miss the quit item and go to
  // the window instead, hence two window events and a delegate count still at 1.
  standin::headless::InjectKey(w.get(), true, 12, u"q", mf::Command | mf::Shift);  // other modifiers: no match
  standin::headless::InjectKey(w.get(), true, 12, u"q", 0);
  Pump();
  EXPECT_EQ(ad.shouldTerminate, 1);
  EXPECT_EQ(w->events.size(), 2u);
  // A termination request from outside the menu asks the same delegate question, taking the count
  // from 1 to 2.
  standin::headless::PostTerminate();
  Pump();
  EXPECT_EQ(ad.shouldTerminate, 2);
}

// The client adds a hidden "Toggle Full Screen" item (Command-Control-f) that must fire while hidden.
TEST_F(UiApplication, HiddenKeyEquivalentsFireOnlyWhenAllowed) {
  ASSERT_TRUE(ui::Bundle(TempFolder()).LoadNib("MainMenu", app));
  ui::MenuItem item;
  item.title = "Toggle Full Screen";
  item.action = "toggleFullScreen:";
  item.keyEquivalent = "f";
  // This is 0x100000 plus 0x040000, the Command and Control bits that the injected keys below
  // carry together.
  item.modifierMask = 0x140000;
  item.hidden = true;
  app->WindowsMenu()->AddItem(item);
  auto w = NewWindow();
  w->MakeKeyAndOrderFront();
  standin::headless::InjectKey(w.get(), true, 3, u"f", mf::Command | mf::Control);
  Pump();
  // While the item is hidden and not allowed to fire, its key equivalent is ignored, so the key
  // arrives at the window as an ordinary event.
  EXPECT_FALSE(w->GetStyleMask() & ui::StyleMask::FullScreen);
  EXPECT_EQ(w->events.size(), 1u);
  // The flag is set on the menu's own entry, reached through ItemAt, and not on the local item it
  // was added from.
  app->WindowsMenu()->ItemAt(0)->allowsKeyEquivalentWhenHidden = true;
  standin::headless::InjectKey(w.get(), true, 3, u"F", mf::Command | mf::Control);  // Caps Lock on
  Pump();
  EXPECT_TRUE(w->GetStyleMask() & ui::StyleMask::FullScreen);
  // Still 1 from the first key press: this time the menu consumed the key. The capital F also
  // shows that letter case does not matter when matching "f".
  EXPECT_EQ(w->events.size(), 1u);
}

TEST_F(UiApplication, MenusComeFromTheBundlesDescription) {
  const auto dir = TempFolder();
  // The file name is the name passed to LoadNib plus ".menu.json". The modifiers value 1048576 is
  // 1 << 20, the Command bit, and "windowsMenu" marks the submenu that WindowsMenu() returns.
  Write(dir / "MainMenu.menu.json", R"({"items": [
      {"title": "App", "submenu": {"title": "App", "items": [
          {"title": "Quit", "action": "terminate:", "key": "x", "modifiers": 1048576}]}},
      {"title": "Window", "windowsMenu": true, "submenu": {"title": "Window", "items": []}}]})");
  ASSERT_TRUE(ui::Bundle(dir).LoadNib("MainMenu", app));
  ASSERT_EQ(app->MainMenu()->ItemCount(), 2);
  EXPECT_EQ(app->MainMenu()->ItemAt(0)->submenu->ItemAt(0)->keyEquivalent, "x");
  // Compares addresses: the windows menu is the very submenu in the main menu, so an item added
  // through either is seen in both.
  EXPECT_EQ(app->WindowsMenu(), app->MainMenu()->ItemAt(1)->submenu.get());
  EXPECT_EQ(app->MainMenu()->ItemAt(2), nullptr);
  // A file that exists but does not parse makes the load fail, unlike a missing MainMenu file,
  // which gives the default menus.
  Write(dir / "Broken.menu.json", "{not json");
  EXPECT_FALSE(ui::Bundle(dir).LoadNib("Broken", app));
  EXPECT_EQ(app->MainMenu()->ItemCount(), 2) << "a failed load leaves the menus alone";
}

TEST_F(UiApplication, BundleInformation) {
  const auto dir = TempFolder();
  Write(dir / "Info.json", R"({"CFBundleShortVersionString": "2.5.1", "CFBundleVersion": "4711",
      "CFBundleDisplayName": "Kartenraum", "CFBundleIdentifier": 42, "Bad": "\u00e4"})");
  standin::headless::SetMainBundleFolder(dir);
  const auto b = ui::Bundle::Main();
  EXPECT_EQ(b.InfoValue("CFBundleShortVersionString"), "2.5.1");
  EXPECT_EQ(b.InfoValue("CFBundleVersion"), "4711");
  EXPECT_EQ(b.InfoValue("CFBundleDisplayName"), "Kartenraum");
  EXPECT_EQ(b.InfoValue("CFBundleIdentifier"), std::nullopt) << "not a string";
  EXPECT_EQ(b.InfoValue("Missing"), std::nullopt);
  EXPECT_EQ(b.InfoValue("Bad"), "\xc3\xa4");
  EXPECT_EQ(ui::Bundle(dir / "nowhere").InfoValue("CFBundleVersion"), std::nullopt);
  EXPECT_EQ(b.DefaultLibrary(), nullptr);
}

TEST_F(UiApplication, ApplicationEventsReachTheDelegate) {
  RecordingAppDelegate ad;
  app->SetDelegate(&ad);
  std::vector<std::string> urls;
  ui::AppleEvents::SetGetURLHandler([&](const std::string& u) { urls.push_back(u); });
  standin::headless::PostURLEvent("pokerapp://table/7");
  standin::headless::PostAppActive(true);
  standin::headless::PostAppActive(true);  // no change: no news
  standin::headless::PostAppActive(false);
  standin::headless::PostAppHidden(true);
  standin::headless::PostAppHidden(false);
  // The second rectangle is the one VisibleFrame returns. Its height of 700 differs from the first
  // one's 720, so the last check can tell them apart.
  standin::headless::SetScreens({{{{0, 0}, {1280, 720}}, {{0, 0}, {1280, 700}}, 1, {}}});
  standin::headless::PostScreenChange();
  Pump();
  EXPECT_EQ(urls, std::vector<std::string>{"pokerapp://table/7"});
  EXPECT_EQ(ad.active, 1);
  EXPECT_EQ(ad.inactive, 1);
  EXPECT_FALSE(app->IsActive());
  EXPECT_EQ(ad.hidden, 1);
  EXPECT_EQ(ad.unhidden, 1);
  EXPECT_EQ(ad.screens, 1);
  EXPECT_DOUBLE_EQ(ui::Screen::Main()->VisibleFrame().size.height, 700);
}

TEST_F(UiApplication, ProcessArgumentsAndPercentDecoding) {
  // Read before SetArguments replaces the list. The program name is searched for and not compared
  // whole, since its path depends on how the tests were started.
  const auto real = ui::ProcessInfo::Arguments();
  ASSERT_FALSE(real.empty());
  EXPECT_NE(real[0].find("standin_tests"), std::string::npos);
  standin::headless::SetArguments({"/app", "a%20b", "c"});
  EXPECT_EQ(ui::ProcessInfo::Arguments(), (std::vector<std::string>{"/app", "a%20b", "c"}));
  EXPECT_FALSE(ui::ProcessInfo::OperatingSystemVersionString().empty());

  struct Case {
    const char* in;
    std::optional<std::string> out;
  };
  // An empty input decodes to an empty string, not to nullopt. Nullopt is for escapes that are cut
  // short ("100%", "%4"), have non-hex digits ("%zz"), or decode to bytes that are not UTF-8: ff
  // never occurs in it, c3 lacks its second byte, and ed a0 80 would be the surrogate U+D800.
  const Case cases[] = {{"a%20b", "a b"},         {"plain", "plain"},       {"%41%42", "AB"},
                        {"%c3%a4", "\xc3\xa4"},   {"", ""},                 {"100%", std::nullopt},
                        {"%4", std::nullopt},     {"%zz", std::nullopt},    {"%ff", std::nullopt},
                        {"%c3", std::nullopt},    {"%ed%a0%80", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ui::RemovePercentEncoding(c.in), c.out) << c.in;
}

TEST_F(UiApplication, OpeningURLs) {
  struct Case {
    const char* url;
    bool valid;
  };
  // The mailto case shows that slashes are not required. Refused are a missing scheme or one
  // starting with a digit, nothing after the colon, and a raw space, line break or non-ASCII byte
  // anywhere.
  const Case cases[] = {{"https://example.org/a?b=c#d", true}, {"mailto:a@b.c", true},
                        {"pokerapp://join/1", true},           {"", false},
                        {"no scheme", false},                  {"://x", false},
                        {"http://a b", false},                 {"http://\xc3\xa4", false},
                        {"http:", false},                      {"1http://x", false},
                        {"http://x\n", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(ui::Workspace::IsValidURL(c.url), c.valid) << c.url;
    EXPECT_EQ(ui::Workspace::OpenURL(c.url), c.valid) << c.url;
  }
  // The record holds just the accepted URLs in call order, so a refused one leaves no trace.
  EXPECT_EQ(standin::headless::OpenedURLs(),
            (std::vector<std::string>{"https://example.org/a?b=c#d", "mailto:a@b.c", "pokerapp://join/1"}));
}

TEST_F(UiApplication, PassHookRunsInEveryUpdate) {
  int passes = 0;
  standin::headless::SetPassHook([&] { ++passes; });
  Pump();
  Pump();
  EXPECT_EQ(passes, 2);
  // A registered default answers Get when nothing else has set the key; an unregistered key gives
  // nullopt.
  ui::UserDefaults::Standard().RegisterDefaults({{"NSFullScreenMenuItemEverywhere", "0"}});
  EXPECT_EQ(ui::UserDefaults::Standard().Get("NSFullScreenMenuItemEverywhere"), "0");
  EXPECT_EQ(ui::UserDefaults::Standard().Get("Other"), std::nullopt);
}

}  // namespace
