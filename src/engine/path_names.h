// Path names: splitting a path into its folder, name and extension, joining
// them, and the usual names of outputs, which carry "已加密_" or "已解密_"
// (exchanged, never doubled). Every rule for taking a path apart is here, for
// the command line, the runs over many files and the windows alike. With
// double-byte leads (code page 936) a byte >= 0x80 takes the next byte with
// it, so a second byte of 0x5C ("\") or "." is never taken for a separator
// or a dot.
#pragma once

#include <string>
#include <string_view>

#include "engine/file_format.h"
#include "platform/path_conventions.h"
#include "texts/texts.h"

namespace zorvanel {

// The text from the last "." of the last path component, dot included; empty if none.
[[nodiscard]] std::string ExtensionPart(std::string_view path, const PathConventions& conventions);
// The part after the last separator (the whole path when there is none).
[[nodiscard]] std::string FileNamePart(std::string_view path, const PathConventions& conventions);
// The part before the last separator; empty when there is none or it is first.
[[nodiscard]] std::string FolderPart(std::string_view path, const PathConventions& conventions);
// Whether the path's last character is a separator.
[[nodiscard]] bool EndsWithSeparator(const std::string& path, const PathConventions& conventions);
// The folder that holds path: "a/b" gives "a", "b" gives "." and "/b" gives
// "/" ("C:\b" gives "C:\"); empty when path is a root already.
[[nodiscard]] std::string ParentOf(std::string path, const PathConventions& conventions);
// path + separator + name, with no second separator when path ends in one.
[[nodiscard]] std::string JoinPath(const std::string& path, const std::string& name,
                                   const PathConventions& conventions);

// prefix + name, with a leading "已加密_" or "已解密_" of name replaced by prefix.
// REQUIRES: prefix is Text::EncryptedPrefix or Text::DecryptedPrefix.
[[nodiscard]] std::string SuggestedName(std::string_view name, Text prefix);
// The output's usual path beside its source: the source's folder kept exactly
// as spelled (separator included, so "/x" and "C:\x" keep their roots and a
// bare name stays in the current folder), and SuggestedName of its name.
// REQUIRES: prefix is Text::EncryptedPrefix or Text::DecryptedPrefix.
[[nodiscard]] std::string DefaultTarget(std::string_view source, Text prefix, const PathConventions& conventions);

// The strong format's suffix: encrypting NAME gives NAME.zvn.
inline constexpr std::string_view kStrongSuffix = ".zvn";

// Whether name ends in ".zvn" in any case and has something before it.
[[nodiscard]] bool HasStrongSuffix(std::string_view name);
// The name an output of encrypting in format gets: compatible,
// SuggestedName(name, EncryptedPrefix); strong, name + ".zvn", a prefix
// "已加密_" or "已解密_" left as it is.
[[nodiscard]] std::string EncryptedName(std::string_view name, FileFormat format);
// The name an output of decrypting a file in format gets: a strong file whose
// name HasStrongSuffix loses the suffix; any other file,
// SuggestedName(name, DecryptedPrefix).
[[nodiscard]] std::string DecryptedName(std::string_view name, FileFormat format);
// DefaultTarget for the format: the source's folder as spelled and
// EncryptedName or DecryptedName of its name.
[[nodiscard]] std::string DefaultEncryptTarget(std::string_view source, FileFormat format,
                                               const PathConventions& conventions);
[[nodiscard]] std::string DefaultDecryptTarget(std::string_view source, FileFormat format,
                                               const PathConventions& conventions);

}  // namespace zorvanel
