#pragma once
// The render passes a thread has recorded and not yet run, in the order they began. A pass runs when its command
// buffer commits, or earlier when something on the same thread touches a texture it uses (an upload, mipmaps, a
// read-back), so that every operation sees the texels it would have seen had each draw run at once.
#include <memory>
#include <mutex>
#include <vector>

namespace standin::gpu {
class Texture;
}

namespace standin::gpu::detail {

struct EncoderState;

class PendingPasses {
 public:
  // The calling thread's list.
  static std::shared_ptr<PendingPasses> Current();

  void Add(EncoderState* pass);
  // Runs this thread's passes that began before `pass` and then `pass` itself.
  static void RunThrough(EncoderState& pass);
  // Runs this thread's passes up to the last one that uses `texture`.
  static void RunFor(const Texture* texture);

 private:
  std::vector<EncoderState*> TakeThrough(size_t last);
  static void RunEach(const std::vector<EncoderState*>& passes);

  std::mutex m_mutex;
  std::vector<EncoderState*> m_passes;
};

}  // namespace standin::gpu::detail
