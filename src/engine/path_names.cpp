#include "engine/path_names.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace zorvanel {
namespace {

// Offset of the last byte equal to an ASCII `wanted`. No byte of a
// multi-byte UTF-8 character is ASCII, so every such byte begins a character.
std::optional<std::size_t> LastCharacter(std::string_view text, char wanted) {
  const std::size_t at = text.rfind(wanted);
  if (at == std::string_view::npos) return std::nullopt;
  return at;
}

}  // namespace

std::string FileNamePart(std::string_view path, const PathConventions& conventions) {
  const auto separator = LastCharacter(path, conventions.separator);
  if (!separator) return std::string(path);
  return std::string(path.substr(*separator + 1));
}

std::string FolderPart(std::string_view path, const PathConventions& conventions) {
  const std::string name = FileNamePart(path, conventions);
  const auto folderLength = static_cast<std::ptrdiff_t>(path.size()) - static_cast<std::ptrdiff_t>(name.size()) - 1;
  if (folderLength <= 0) return {};
  return std::string(path.substr(0, static_cast<std::size_t>(folderLength)));
}

std::string ExtensionPart(std::string_view path, const PathConventions& conventions) {
  const std::string name = FileNamePart(path, conventions);
  const auto dot = LastCharacter(name, '.');
  if (!dot) return {};
  return name.substr(*dot);
}

std::string SuggestedName(std::string_view name, Text prefix) {
  const std::string_view encrypted = TextOf(Text::EncryptedPrefix);
  const std::string_view decrypted = TextOf(Text::DecryptedPrefix);
  std::string suggested(TextOf(prefix));
  // Both prefixes have the same length, so one cut serves either.
  if (name.starts_with(encrypted) || name.starts_with(decrypted)) {
    suggested += name.substr(encrypted.size());
  } else {
    suggested += name;
  }
  return suggested;
}

bool EndsWithSeparator(const std::string& path, const PathConventions& conventions) {
  return !path.empty() && path.back() == conventions.separator;
}

std::string ParentOf(std::string path, const PathConventions& conventions) {
  while (path.size() > 1 && EndsWithSeparator(path, conventions)) path.pop_back();
  const std::string name = FileNamePart(path, conventions);
  if (name == path) return name.ends_with(':') ? "" : ".";
  if (name.empty()) return "";
  std::string parent = path.substr(0, path.size() - name.size());
  // A root keeps its separator ("/", "C:\\"); any other folder loses it.
  const bool root = parent.size() == 1 || parent.ends_with(std::string(":") + conventions.separator);
  if (!root) parent.pop_back();
  return parent;
}

std::string JoinPath(const std::string& path, const std::string& name, const PathConventions& conventions) {
  if (path.empty() || EndsWithSeparator(path, conventions)) return path + name;
  return path + conventions.separator + name;
}

std::string DefaultTarget(std::string_view source, Text prefix, const PathConventions& conventions) {
  const std::string name = FileNamePart(source, conventions);
  // The folder is kept exactly as spelled, separator included, so "/x" and
  // "C:\x" keep their roots and a bare name stays in the current folder.
  std::string target(source.substr(0, source.size() - name.size()));
  target += SuggestedName(name, prefix);
  return target;
}

bool HasStrongSuffix(std::string_view name) {
  if (name.size() <= kStrongSuffix.size()) return false;
  const std::string_view tail = name.substr(name.size() - kStrongSuffix.size());
  // A "." is never the second byte of a double-byte character, so a tail
  // that starts with one holds single-byte characters only.
  for (std::size_t index = 0; index < tail.size(); ++index) {
    const char letter = tail[index];
    const char lower = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
    if (lower != kStrongSuffix[index]) return false;
  }
  return true;
}

std::string EncryptedName(std::string_view name, FileFormat format) {
  if (format == FileFormat::Compatible) return SuggestedName(name, Text::EncryptedPrefix);
  std::string strong(name);
  strong += kStrongSuffix;
  return strong;
}

std::string DecryptedName(std::string_view name, FileFormat format) {
  if (format == FileFormat::Strong && HasStrongSuffix(name)) {
    return std::string(name.substr(0, name.size() - kStrongSuffix.size()));
  }
  return SuggestedName(name, Text::DecryptedPrefix);
}

namespace {

// The folder as spelled, separator included, then the output's name.
std::string BesideSource(std::string_view source, const std::string& name, const std::string& outputName) {
  std::string target(source.substr(0, source.size() - name.size()));
  target += outputName;
  return target;
}

}  // namespace

std::string DefaultEncryptTarget(std::string_view source, FileFormat format, const PathConventions& conventions) {
  const std::string name = FileNamePart(source, conventions);
  return BesideSource(source, name, EncryptedName(name, format));
}

std::string DefaultDecryptTarget(std::string_view source, FileFormat format, const PathConventions& conventions) {
  const std::string name = FileNamePart(source, conventions);
  return BesideSource(source, name, DecryptedName(name, format));
}

}  // namespace zorvanel
