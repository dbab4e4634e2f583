// Fuzz target: the naming functions on arbitrary paths, with the Windows
// conventions ("\") and the native ones.
// The name is a tail of the path and the folder a head, joined by one
// separator; the extension is a tail starting with "."; a suggested name
// carries its prefix once and naming it again changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "jobs/output_namer.h"
#include "engine/path_names.h"
#include "platform/path_conventions.h"

namespace {

using zorvanel::PathConventions;

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool StartsWith(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}

void CheckParts(std::string_view path, const PathConventions& conventions) {
  const std::string name = zorvanel::FileNamePart(path, conventions);
  const std::string folder = zorvanel::FolderPart(path, conventions);
  const std::string extension = zorvanel::ExtensionPart(path, conventions);

  FUZZ_CHECK(EndsWith(path, name));
  FUZZ_CHECK(StartsWith(path, folder));
  if (!folder.empty()) {
    FUZZ_CHECK(folder.size() + 1 + name.size() == path.size());
    FUZZ_CHECK(path[folder.size()] == conventions.separator);
  }
  FUZZ_CHECK(EndsWith(path, extension));
  FUZZ_CHECK(extension.empty() || extension.front() == '.');
  FUZZ_CHECK(extension.size() <= name.size());
}

void CheckSuggestion(std::string_view name, zorvanel::Text prefix) {
  const std::string_view prefixText = zorvanel::TextOf(prefix);
  const std::string suggested = zorvanel::SuggestedName(name, prefix);
  FUZZ_CHECK(StartsWith(suggested, prefixText));
  FUZZ_CHECK(EndsWith(suggested, name.substr(std::min(name.size(), prefixText.size()))));
  FUZZ_CHECK(suggested.size() == prefixText.size() + name.size() ||
             suggested.size() == name.size());
  FUZZ_CHECK(zorvanel::SuggestedName(suggested, prefix) == suggested);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  CheckParts(path, zorvanel::kWindowsPaths);
  CheckParts(path, zorvanel::NativeConventions());
  for (const auto prefix : {zorvanel::Text::EncryptedPrefix, zorvanel::Text::DecryptedPrefix}) {
    CheckSuggestion(path, prefix);
  }
  return 0;
}
