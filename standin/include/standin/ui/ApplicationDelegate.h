#pragma once
// What the application asks of its delegate. Every method runs on the main thread; the defaults are those of an
// application without a delegate.
namespace standin::ui {

enum class TerminateReply { Cancel, Now };

class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;

  virtual TerminateReply ShouldTerminate() { return TerminateReply::Now; }
  virtual bool ShouldTerminateAfterLastWindowClosed() { return false; }
  virtual void WillFinishLaunching() {}
  virtual void DidFinishLaunching() {}
  virtual void DidChangeScreenParameters() {}
  virtual void DidHide() {}
  virtual void DidUnhide() {}
  virtual void DidBecomeActive() {}
  virtual void DidResignActive() {}
};

}  // namespace standin::ui
