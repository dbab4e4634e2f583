// Every text the system shows or writes, spelled once per language, in UTF-8.
// Each row names a Text and its words in every language, one column per
// language in the order of ZORVANEL_LANGUAGES; texts.h makes the enums from
// the same rows, so a text without words cannot exist, and texts_test fails
// on an empty cell. Code page 936 is made from these by the codec
// (texts.cpp), never spelled by hand.
//
// Line breaks inside a text are CR LF, as the message boxes of both windows
// expect. A text that takes values holds {0}, {1}... where they go, so that a
// translation may put them in its own order (see FormatText); every language
// holds the same placeholders.
//
// The output-name prefixes are the same bytes in every language: builds
// recognise each other's files by them.
#pragma once

// clang-format off
// The languages: the name of each column and the code ZORVANEL_LANGUAGE takes.
#define ZORVANEL_LANGUAGES(L) \
  L(Chinese, "zh")            \
  L(English, "en")

#define ZORVANEL_TEXTS(X)                                                        \
  /* Messages */                                                                 \
  X(EnterPassword, "请输入密码！", "Please enter the password!")                                                \
  X(PasswordsDiffer, "对不起，两次密码不一致！", "Sorry, the two passwords differ!")                                  \
  X(FileMissing, "指定文件不存在！", "The file does not exist!")                                              \
  X(CreateEncryptedFailed, "创建加密文件失败！", "Could not create the encrypted file!")                                  \
  X(OpenEncryptedFailed, "打开指定加密文件失败！", "Could not open the encrypted file!")                                \
  X(NotEncrypted, "指定文件不是加密文件！", "The file is not an encrypted file!")                                       \
  X(WrongPassword, "不正确的密码！", "Wrong password!")                                              \
  X(ContentTampered, "文件已经被非法篡改！", "The file has been tampered with!")                                      \
  X(ReadSourceFailed, "读取源文件失败！", "Could not read the source file!")                                         \
  X(WriteEncryptedFailed, "写入加密文件失败！", "Could not write the encrypted file!")                                   \
  X(WriteDecryptedFailed, "写入解密文件失败！", "Could not write the decrypted file!")                                   \
  X(TargetIsSource, "目标文件不能是源文件！", "The target cannot be the source file!")                                     \
  X(TooLarge, "文件太大，不能超过2GB！", "The file is too large: it must be under 2 GB!")                                          \
  X(PasswordUnrepresentable, "密码含有无法使用的字符！", "The password has characters that cannot be used!")                          \
  X(TargetExists, "目标文件已经存在！", "The target file already exists!")                                           \
  X(PasswordFileUnreadable, "读取密码文件失败！", "Could not read the password file!")                                 \
  X(PasswordTooLong, "密码太长！", "The password is too long!")                                                \
  X(PasswordHasNul, "密码不能含有零字节！", "The password cannot hold a zero byte!")                                       \
  X(PasswordInputEnded, "没有输入密码！", "No password was entered!")                                         \
  X(TargetNotRegular, "目标不是普通文件！", "The target is not a regular file!")                                       \
  X(TargetTaken, "目标文件重名！", "The target name is taken twice!")                                                \
  X(VerifiedGood, "校验通过！", "Verified!")                                                   \
  X(FolderUnreadable, "无法读取文件夹！", "Cannot read the folder!")                                         \
  X(FolderNotEnterable, "无法进入文件夹！", "Cannot enter the folder!")                                       \
  X(PathTooLong, "路径太长！", "The path is too long!")                                                    \
  X(TargetFolderIsSource, "目标文件夹不能是要处理的文件夹！", "The target folder cannot be a folder being processed!")                     \
  X(TargetFolderNotFolder, "目标文件夹不是文件夹！", "The target folder is not a folder!")                              \
  X(RememberNotSaved, "无法保存密码：程序所在的文件夹不可写！", "Cannot keep the password: the program's folder cannot be written!") \
  X(TargetFolderUnwritable, "无法在目标文件夹中创建文件！", "Cannot create files in the target folder!")                       \
  X(TargetFolderLeftOut, "这是目标文件夹，其中的文件没有处理", "This is the target folder; its files were not processed")                    \
  /* The summary after many files: {0} files done, {1} failed */                \
  X(Summary, "完成 {0} 个，失败 {1} 个", "{0} done, {1} failed")                                          \
  X(FolderDialogTitle, "选择保存文件夹", "Choose a folder to save in")                                          \
  X(CannotCreateWindow, "无法创建窗口！", "Cannot create the window!")                                         \
  /* A usage error of zorvanel-cli, in English like its usage text:           */ \
  /* "-p, --password-file" + this                                             */ \
  X(OptionGivenTwice, " may be given only once", " may be given only once")                                 \
  /* Message box titles */                                                       \
  X(ErrorTitle, "错误", "Error")                                                           \
  X(SuccessTitle, "成功", "Success")                                                         \
  X(AboutTitle, "Zorvanel 最终版", "Zorvanel Final")                                                \
  /* Window captions while a job works, and the product caption */              \
  X(ProductCaption, "Zorvanel", "Zorvanel")                                                   \
  X(EncryptingCaption, "正在加密", "Encrypting")                                                \
  X(VerifyingCaption, "正在校验数据", "Verifying")                                             \
  X(DecryptingCaption, "正在解密", "Decrypting")                                                \
  /* Success messages: {0} is the path written */                                \
  X(EncryptedSuccess, "创建加密文件“{0}”成功！", "Created the encrypted file \"{0}\"!")                                  \
  X(DecryptedSuccess, "创建解密文件“{0}”成功！", "Created the decrypted file \"{0}\"!")                                  \
  /* A job cancelled: its box; {0} is the file not finished */                 \
  X(CancelledTitle, "已取消", "Cancelled")                                                   \
  X(CancelledNothingLeft, "已取消，没有留下任何文件。", "Cancelled: nothing was left behind.")            \
  X(CancelledFile, "已取消：“{0}”没有完成，没有留下任何文件。", "Cancelled: \"{0}\" was not finished, and nothing of it was left.") \
  /* Several files cancelled: {0} done, {1} failed, {2} not done */             \
  X(CancelledSummary, "已取消：完成 {0} 个，失败 {1} 个，未完成 {2} 个", "Cancelled: {0} done, {1} failed, {2} not done") \
  X(FilesDoneHeading, "已完成并保留：", "Done and kept:")                                     \
  X(FilesNotDoneHeading, "未完成，没有留下任何文件：", "Not done, nothing of them left:")            \
  /* The progress window of a job: {0} of {1} files, {2} the file */            \
  X(ProgressFileOf, "第 {0} 个，共 {1} 个：{2}", "File {0} of {1}: {2}")                          \
  /* {0} megabytes a second, {1} the time left as m:ss */                       \
  X(ProgressSpeed, "{0} MB/秒，剩余 {1}", "{0} MB/s, {1} left")                                 \
  X(ProgressEstimating, "正在估算剩余时间", "Estimating the time left")                           \
  X(CancelCaption, "取消", "Cancel")                                                          \
  X(CancellingCaption, "正在取消", "Cancelling")                                               \
  /* The path box's tooltip when it holds several files: {0} is their count */  \
  X(QueuedFiles, "{0} 个文件：", "{0} files:")                                                \
  /* Output name prefixes */                                                     \
  X(EncryptedPrefix, "已加密_", "已加密_")                                                   \
  X(DecryptedPrefix, "已解密_", "已解密_")                                                   \
  /* Controls of the window */                                                   \
  X(BrowseCaption, "选择", "Browse")                                                        \
  X(EncryptCaption, "加密", "Encrypt")                                                       \
  X(DecryptCaption, "解密", "Decrypt")                                                       \
  X(OnTopCaption, "置顶", "On top")                                                         \
  X(AboutCaption, "关于", "About")                                                         \
  X(ShowPasswordCaption, "查看密码", "Show")                                              \
  X(RememberCaption, "记住密码", "Remember")                                                  \
  X(ForgetCaption, "删除密码", "Forget")                                                    \
  X(PasswordLabel, "密码：", "Pass:")                                                      \
  X(ConfirmLabel, "确认：", "Again:")                                                       \
  X(PathBoxInitial, "可直接拖拽文件到这里", "Drop a file here")                                       \
  X(AllFilesFilter, "所有文件|*.*", "All files|*.*")                                               \
  /* The about box */                                                            \
  X(AboutText,                                                                   \
    "简介：\r\n\r\n"                                                              \
    "本软件可对任何文件进行加密和解密，具有操作方便，加密迅速等特点。\r\n"       \
    "测试加密191M的电影只要20秒。软件支持拖放文件，可快速选择要加密的文件。\r\n" \
    "文件加密后，必须用本软件解密才可正常使用。\r\n"                             \
    "本软件适合少量及小量文件的加密，批量及大量文件建议使用隐藏类加密工具。\r\n\r\n" \
    "用法：\r\n\r\n"                                                              \
    "可直接拖拽文件到窗口上，\r\n"                                                \
    "也可以拖拽文件到软件的图标上启动软件，\r\n"                                  \
    "软件会自动获取文件的路径。\r\n\r\n"                                          \
    "联系方式：\r\n\r\n"                                                          \
    "Mail:zorvanel@example.org\r\n"                                               \
    "Home:https://www.example.org/zorvanel\r\n"                                   \
    "From:https://downloads.example.org/zorvanel",                                 \
    /* English */                                                                \
    "About:\r\n\r\n"                                                             \
    "Zorvanel encrypts and decrypts any file with a password, quickly and\r\n"  \
    "simply. Drop a file on the window to choose it.\r\n"                        \
    "An encrypted file must be decrypted with Zorvanel before it can be used.\r\n\r\n" \
    "Use:\r\n\r\n"                                                               \
    "Drop files on the window,\r\n"                                              \
    "or on the program's icon to start it with them;\r\n"                        \
    "the program takes their paths.\r\n\r\n"                                     \
    "Contact:\r\n\r\n"                                                           \
    "Mail:zorvanel@example.org\r\n"                                               \
    "Home:https://www.example.org/zorvanel\r\n"                                   \
    "From:https://downloads.example.org/zorvanel")
// clang-format on
