// Texts: every message, caption and prefix the system shows or writes, in
// both encodings the front ends use (UTF-8 on Linux, code page 936 on Windows).
#pragma once

#include <string>
#include <string_view>

namespace zorvanel {

enum class Charset { Utf8, Cp936 };

enum class Text {
  EnterPassword,
  PasswordsDiffer,
  FileMissing,
  CreateEncryptedFailed,
  OpenEncryptedFailed,
  NotEncrypted,
  WrongPassword,
  ContentTampered,
  ReadSourceFailed,
  WriteEncryptedFailed,
  WriteDecryptedFailed,
  TargetIsSource,
  TooLarge,
  PasswordUnrepresentable,
  ErrorTitle,
  SuccessTitle,
  ProductCaption,
  EncryptingCaption,
  VerifyingCaption,
  DecryptingCaption,
  EncryptedSuccessHead,
  DecryptedSuccessHead,
  SuccessTail,
  EncryptedPrefix,
  DecryptedPrefix,
  RememberCaption,
  ForgetCaption,
  PathBoxInitial,
  TargetExists,
  PasswordFileUnreadable,
  PasswordLabel,
  ConfirmLabel,
  TargetTaken,        // two files of one run would get the same output name
  VerifiedGood,
  SummaryDone,        // "完成 " N " 个，失败 " M " 个"
  SummaryFailed,
  SummaryTail,
  FolderDialogTitle,
};

// The text in the given encoding, byte for byte.
[[nodiscard]] std::string_view TextOf(Text text, Charset charset);

// "创建加密文件“" + path + "”成功！" and its decrypting twin; path in the same charset.
[[nodiscard]] std::string EncryptedSuccessMessage(std::string_view path, Charset charset);
[[nodiscard]] std::string DecryptedSuccessMessage(std::string_view path, Charset charset);

// "完成 " + done + " 个，失败 " + failed + " 个": the closing line of a run over many files.
[[nodiscard]] std::string SummaryMessage(std::size_t done, std::size_t failed, Charset charset);

}  // namespace zorvanel
