#pragma once
// The process-wide registry of shader libraries: functions registered per library id, and the stable blob
// texts that stand for them. A function-local singleton, so registration from static initialisers of any
// translation unit is safe; every member takes the registry's mutex.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standin/shader.h"

namespace standin::gpu::detail {

class ShaderRegistry {
 public:
  static ShaderRegistry& Instance();

  void Register(std::string id, std::vector<shader::FunctionDecl> functions);
  // The text "STANDIN-LIB:<id>", kept for the life of the process.
  gpu::LibraryBlob Blob(const std::string& id);
  // The functions of a library id as registered now; nothing for an unknown id.
  std::optional<std::vector<shader::FunctionDecl>> Snapshot(const std::string& id) const;

  static constexpr std::string_view kBlobPrefix = "STANDIN-LIB:";

 private:
  mutable std::mutex m_mutex;
  std::map<std::string, std::vector<shader::FunctionDecl>> m_libraries;
  std::map<std::string, std::unique_ptr<const std::string>> m_blobs;
};

}  // namespace standin::gpu::detail
