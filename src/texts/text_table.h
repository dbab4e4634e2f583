// Every text the system shows or writes, spelled once per language, in UTF-8.
// Each row names a Text and its words in every language, one column per
// language in the order of ZORVANEL_LANGUAGES; texts.h makes the enums from
// the same rows, so a text without words cannot exist, and texts_test fails
// on an empty cell.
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

// This is an X-macro: a user defines X(name, chinese, english) and expands the table to build
// enums or arrays. The text columns must follow the order of ZORVANEL_LANGUAGES, Chinese then
// English. Long texts are adjacent string literals that the compiler joins into one. Every line
// but the last ends in a backslash, so the table is a single macro; a missing backslash cuts it
// off. Some rows, such as OptionGivenTwice, repeat the same text in both columns.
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
  X(PasswordLooksLikeUtf16, "密码文件含有零字节，像是没有字节顺序标记的UTF-16文本！", "The password file holds zero bytes: it looks like UTF-16 text without a byte order mark!") \
  X(PasswordInputEnded, "没有输入密码！", "No password was entered!")                                         \
  X(TargetNotRegular, "目标不是普通文件！", "The target is not a regular file!")                                       \
  X(SourceNotRegular, "指定文件不是普通文件！", "The file is not a regular file!")                                     \
  X(TargetTaken, "目标文件重名！", "The target name is taken twice!")                                                \
  X(VerifiedGood, "校验通过！", "Verified!")                                                   \
  X(FolderUnreadable, "无法读取文件夹！", "Cannot read the folder!")                                         \
  X(FolderNotEnterable, "无法进入文件夹！", "Cannot enter the folder!")                                       \
  X(PathTooLong, "路径太长！", "The path is too long!")                                                    \
  X(TargetFolderIsSource, "目标文件夹不能是要处理的文件夹！", "The target folder cannot be a folder being processed!")                     \
  X(TargetFolderNotFolder, "目标文件夹不是文件夹！", "The target folder is not a folder!")                              \
  X(RememberNotSaved, "无法保存密码：程序所在的文件夹不可写！", "Cannot keep the password: the program's folder cannot be written!") \
  X(RememberNotHeld, "密码含有无法记住的字符，未记住密码！", "The password has characters that cannot be remembered; it was not remembered!") \
  X(LanguageNotSaved, "无法保存语言：程序所在的文件夹不可写！", "Cannot keep the language: the program's folder cannot be written!") \
  X(FormatNotSaved, "无法保存格式：程序所在的文件夹不可写！", "Cannot keep the format: the program's folder cannot be written!") \
  X(TargetFolderUnwritable, "无法在目标文件夹中创建文件！", "Cannot create files in the target folder!")                       \
  X(TargetFolderLeftOut, "这是目标文件夹，其中的文件没有处理", "This is the target folder; its files were not processed")                    \
  X(NeitherFileNorFolder, "指定的路径既不是文件也不是文件夹！", "The path is neither a file nor a folder!")        \
  X(SpoolFailed, "临时文件夹空间不足，无法暂存数据！", "No room in the temporary folder to hold the data!")             \
  X(SpoolFolderMissing, "临时文件夹不存在，无法暂存数据！", "The temporary folder does not exist, so the data cannot be held!") \
  X(SpoolNotAFolder, "临时文件夹不是文件夹，无法暂存数据！", "The temporary folder is not a folder, so the data cannot be held!") \
  X(SpoolNotWritable, "临时文件夹不可写，无法暂存数据！", "The temporary folder cannot be written, so the data cannot be held!") \
  X(OutputIsTerminal, "不能把文件内容写到终端！", "File contents are not written to a terminal!")                        \
  X(OutputClosed, "标准输出已关闭，无法写出文件内容！", "Standard output is closed: the file contents cannot be written!") \
  /* The strong format's own refusals */                                         \
  X(NewerFormat, "此文件由更新版本的Zorvanel生成，请用新版本打开！", "The file was made by a newer Zorvanel; open it with a newer build!") \
  X(CostRefused, "文件要求的密钥生成代价超出允许范围！", "The file asks for a key derivation beyond the limits this build takes!") \
  X(PasswordNotUtf8, "此文件需要UTF-8编码的密码：请把密码文件存为UTF-8！", "This file needs the password as UTF-8: save the password file as UTF-8!") \
  X(KeyNotDerived, "内存不足，无法生成密钥！", "Not enough memory to derive the key!")                     \
  /* --remove-source: why the source stays although its output is written     */ \
  X(SourceKeptUnsettled, "输出文件未能写入磁盘，源文件未删除！", "The output could not be flushed to the disk; the source was kept!") \
  X(SourceKeptUnconfirmed, "输出文件回读不一致，源文件未删除！", "The output did not read back the same; the source was kept!") \
  X(SourceKeptChanged, "源文件在处理期间已改变，未删除！", "The source changed during the run; it was kept!")                 \
  X(SourceKeptLinked, "源文件还有其他硬链接，未删除！", "The source has other hard links; it was kept!")                     \
  X(SourceKeptNotPermitted, "无权删除源文件，源文件未删除！", "Not allowed to remove the source; it was kept!")               \
  X(SourceKeptPasswordFile, "源文件是密码文件，未删除！", "The source is the password file; it was kept!")                  \
  X(SourceKeptLink, "源文件是链接，链接和它指向的文件都未删除！", "The source is a link; kept, and so is the file it points to!") \
  X(SourceKeptLinkedTo, "源文件是本次处理中某个链接指向的文件，未删除！", "A link among the sources points to the source; it was kept!") \
  X(SourceKeptInterrupted, "处理已中断，源文件未删除！", "The run was interrupted; the source was kept!")                   \
  /* Single-file messages of zorvanel-cli that name the file: {0} is its path */ \
  X(FileMissingNamed, "指定文件“{0}”不存在！", "The file \"{0}\" does not exist!")                                  \
  X(SourceNotRegularNamed, "“{0}”不是普通文件！", "\"{0}\" is not a regular file!")                                  \
  X(OpenEncryptedFailedNamed, "打开加密文件“{0}”失败！", "Could not open the encrypted file \"{0}\"!")              \
  X(TargetExistsNamed, "目标文件“{0}”已经存在！", "The target file \"{0}\" already exists!")                         \
  X(TargetNotRegularNamed, "目标“{0}”不是普通文件！", "The target \"{0}\" is not a regular file!")                  \
  /* A name handed to a window (its arguments, a drop, the browse dialog) that  */ \
  /* the path box cannot take: {0} is the name, escaped                        */ \
  X(NameHoldsLineBreak, "文件名“{0}”含有换行符，不能使用！", "The file name \"{0}\" holds a line break and cannot be used!") \
  X(PasswordFileUnreadableNamed, "读取密码文件“{0}”失败！", "Could not read the password file \"{0}\"!")       \
  /* The summary after many files: {0} files done, {1} failed */                \
  X(Summary, "完成 {0} 个，失败 {1} 个", "{0} done, {1} failed")                                          \
  X(FolderDialogTitle, "选择保存文件夹", "Choose a folder to save in")                                          \
  X(CannotCreateWindow, "无法创建窗口！", "Cannot create the window!")                                         \
  /* A usage error of zorvanel-cli, in English like its usage text:           */ \
  /* "-p, --password-file" + this                                             */ \
  X(OptionGivenTwice, " may be given only once", " may be given only once")                                 \
  /* An unknown option or command of zorvanel-cli: {0} is it, as typed        */ \
  X(UnknownOption, "未知选项 {0}，请见 --help", "unknown option {0}; see --help")                          \
  X(UnknownCommand, "未知命令 {0}，请见 --help", "unknown command {0}; see --help")                        \
  /* Message box titles */                                                       \
  X(ErrorTitle, "错误", "Error")                                                           \
  X(SuccessTitle, "成功", "Success")                                                         \
  X(AboutTitle, "Zorvanel 最终版", "Zorvanel Final")                                                \
  /* Window captions while a job works, and the product caption */              \
  X(ProductCaption, "Zorvanel", "Zorvanel")                                                   \
  X(EncryptingCaption, "正在加密", "Encrypting")                                                \
  X(VerifyingCaption, "正在校验数据", "Verifying")                                             \
  X(DecryptingCaption, "正在解密", "Decrypting")                                                \
  X(DerivingKeyCaption, "正在生成密钥", "Deriving the key")                                      \
  /* Success messages: {0} is the path written */                                \
  X(EncryptedSuccess, "创建加密文件“{0}”成功！", "Created the encrypted file \"{0}\"!")                                  \
  X(DecryptedSuccess, "创建解密文件“{0}”成功！", "Created the decrypted file \"{0}\"!")                                  \
  /* A job cancelled: its box; {0} is the output not made, {1} the source */   \
  X(CancelledTitle, "已取消", "Cancelled")                                                   \
  X(CancelledNothingLeft, "已取消，没有留下任何文件。", "Cancelled: nothing was left behind.")            \
  X(CancelledFile, "已取消：没有生成“{0}”，源文件“{1}”没有改动。", "Cancelled: \"{0}\" was not made; the source \"{1}\" is untouched.") \
  /* Cancelled before an output was chosen: {0} is the source */               \
  X(CancelledBeforeOutput, "已取消：没有生成任何文件，源文件“{0}”没有改动。", "Cancelled: no file was made; the source \"{0}\" is untouched.") \
  /* Several files cancelled: {0} done, {1} failed, {2} not done */             \
  X(CancelledSummary, "已取消：完成 {0} 个，失败 {1} 个，未完成 {2} 个", "Cancelled: {0} done, {1} failed, {2} not done") \
  X(FilesDoneHeading, "已完成并保留：", "Done and kept:")                                     \
  X(FilesNotDoneHeading, "没有生成（源文件没有改动）：", "Not made (their sources are untouched):")            \
  /* A folder being decrypted: its files that are no encrypted files */         \
  X(FilesLeftAloneHeading, "不是加密文件，保持原样：", "Not encrypted files, left as they are:")      \
  /* The progress window of a job: {0} of {1} files, {2} the file */            \
  X(ProgressFileOf, "第 {0} 个，共 {1} 个：{2}", "File {0} of {1}: {2}")                          \
  /* The same while several files are at work side by side: {3} of them */        \
  X(ProgressFilesAtOnce, "第 {0} 个，共 {1} 个，同时 {3} 个：{2}", "File {0} of {1}, {3} at once: {2}") \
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
  X(RememberCaption, "记住密码", "Keep")                                                      \
  X(ForgetCaption, "删除密码", "Forget")                                                    \
  X(PasswordLabel, "密码：", "Pass:")                                                      \
  X(ConfirmLabel, "确认：", "Conf:")                                                        \
  X(PathBoxInitial, "可直接拖拽文件到这里", "Drop a file here")                                       \
  X(AllFilesFilter, "所有文件|*.*", "All files|*.*")                                               \
  /* Full wording of each control, shown as its tooltip where a caption is short */ \
  X(BrowseTooltip, "选择要加密或解密的文件", "Choose the file to encrypt or decrypt")                 \
  X(EncryptTooltip, "加密文件（兼容格式，每个版本都能打开）", "Encrypt the file in the compatible format, which every build opens") \
  X(EncryptStrongTooltip, "加密文件（强加密，新格式：写出 .zvn 文件，旧版本打不开）", "Encrypt the file with strong encryption, the new format: a .zvn file older builds cannot open") \
  X(DecryptTooltip, "解密文件", "Decrypt the file")                                             \
  X(OnTopTooltip, "窗口总在其他窗口之上", "Keep the window on top of the others")                   \
  X(AboutTooltip, "关于本软件", "About Zorvanel")                                               \
  X(ShowPasswordTooltip, "显示输入的密码", "Show the password as typed")                          \
  X(RememberTooltip, "记住密码，下次启动时自动填入", "Remember the password for the next start")     \
  X(ForgetTooltip, "删除记住的密码", "Forget the remembered password")                            \
  X(PasswordTooltip, "密码", "Password")                                                       \
  X(ConfirmTooltip, "再次输入密码", "Type the password again")                                   \
  /* The format a window encrypts in: the menu that holds the language choice */ \
  X(StrongFormatMenu, "强加密（新格式）", "Strong encryption (new format)")                        \
  X(AboutFormatsMenu, "关于两种格式…", "About the two formats…")                                \
  X(AboutFormatsTitle, "两种格式", "The two formats")                                           \
  X(AboutFormatsText,                                                            \
    "兼容格式（默认）：每个版本的 Zorvanel 都能打开，包括旧版本。它挡不住有心人："       \
    "密码的指纹每秒可被试猜数百万次，同一密码的两个文件会互相泄露，文件可被伪造，"       \
    "且不能超过2GB。\r\n\r\n"                                                     \
    "强加密（新格式，.zvn 文件）：密码经 Argon2id 加盐处理，每次猜测都很慢；"          \
    "每个文件有自己的密钥流，任何改动都会被发现，没有大小限制。\r\n\r\n"           \
    "本版本及以后的版本能打开两种格式；旧版本只能打开兼容格式，"                        \
    "对强加密文件会说“指定文件不是加密文件！”。",                                    \
    "The compatible format (the default) opens in every build of Zorvanel, old "   \
    "ones included. It does not stop someone who sets out to read or change a "    \
    "file: its password fingerprint can be tested millions of times a second, "    \
    "two files under one password give each other away, a file can be forged, "    \
    "and files must be under 2 GB.\r\n\r\n"                                        \
    "Strong encryption (the new format, .zvn files) salts the password with "      \
    "Argon2id, so every guess is slow; each file gets its own keystream, any "      \
    "change is found, and there is no size limit.\r\n\r\n"                          \
    "This build and later ones open both formats; older builds open only the "     \
    "compatible one and call a strong file \"not an encrypted file\".")              \
  /* A weak password when encrypting: the windows' box, and zorvanel-cli's line */ \
  X(WeakPasswordTitle, "密码太弱", "Weak password")                                            \
  X(WeakPasswordQuestion,                                                        \
    "这个密码很容易被猜中：用电脑试常用密码的人很快就能找到它。"                       \
    "建议使用更长、不是单词或名字的密码。\r\n\r\n仍然用这个密码加密吗？",             \
    "This password is easy to guess: anyone who tries common passwords with a "    \
    "computer would soon find it. A longer password that is not a word or a name " \
    "is better.\r\n\r\nEncrypt with this password anyway?")                         \
  X(ContinueCaption, "继续", "Continue")                                                      \
  X(WeakPasswordWarning, "警告：这个密码很容易被猜中，建议使用更长、不是单词或名字的密码。", \
    "Warning: this password is easy to guess; a longer one that is not a word or a name is better.") \
  /* Each language's own name, as the window's language menu lists it */       \
  X(LanguageName, "中文", "English")                                                           \
  /* zorvanel-cli's password prompts on the terminal */                         \
  X(PasswordPrompt, "密码：", "Password: ")                                                    \
  X(ConfirmPrompt, "确认：", "Password again: ")                                               \
  /* zorvanel-cli --help: {0} and {1} are the output-name prefixes */           \
  X(Usage,                                                                       \
    "用法：\r\n"                                                                   \
    "  zorvanel-cli encrypt [-f] [-q] [-s] [-p FILE] SOURCE [TARGET]\r\n"          \
    "  zorvanel-cli decrypt [-f] [-q] [-p FILE] SOURCE [TARGET]\r\n"               \
    "  zorvanel-cli encrypt [-f] [-q] [-s] [-p FILE] -t DIR SOURCE...\r\n"         \
    "  zorvanel-cli decrypt [-f] [-q] [-p FILE] -t DIR SOURCE...\r\n"              \
    "  zorvanel-cli verify  [-q] [-p FILE] SOURCE...\r\n"                          \
    "  zorvanel-cli --help | --version\r\n"                                        \
    "\r\n"                                                                         \
    "用密码加密文件，或校验并还原加密文件。\r\n"                                   \
    "TARGET 默认在 SOURCE 所在的文件夹，名字是 SOURCE 的名字加上前缀\r\n"          \
    "“{0}”（encrypt）或“{1}”（decrypt）。\r\n"                                     \
    "verify 做 decrypt 的全部校验，不写任何文件。\r\n"                             \
    "有 -t 时，每个 SOURCE 以原来的名字写入 DIR（DIR 不存在时创建）；\r\n"         \
    "SOURCE 是文件夹时处理其中的全部文件，写入 DIR/<文件夹名>/ 下\r\n"             \
    "相同的子文件夹。每个文件一行，最后一行汇总；返回第一个失败的\r\n"             \
    "退出码，其余的文件照常处理。\r\n"                                             \
    "\r\n"                                                                         \
    "选项：\r\n"                                                                   \
    "  -f, --force               替换已经存在的 TARGET（或 DIR 中的文件）\r\n"     \
    "  -t, --target-dir DIR      全部输出写入 DIR\r\n"                             \
    "  -q, --quiet               不显示成功信息和进度条\r\n"                       \
    "  -s, --strong              用强加密（新格式）：Argon2id 生成密钥，每块\r\n"     \
    "                            都经认证，没有大小限制，TARGET 默认加“.zvn”；\r\n" \
    "                            只有本版本起的 Zorvanel 能打开（decrypt 和\r\n"     \
    "                            verify 自动识别两种格式）\r\n"                    \
    "  -p, --password-file FILE  密码是 FILE 的第一行；\r\n"                       \
    "                            “-”表示从标准输入读取\r\n"                       \
    "      --remove-source       输出写好、写入磁盘并读回核对一致后，\r\n"                           \
    "                            删除对应的 SOURCE 文件（文件夹保留；\r\n"                       \
    "                            删除不等于粉碎）\r\n"                                     \
    "不用 -p 时在终端上询问密码（encrypt 询问两次）。\r\n"                         \
    "\r\n"                                                                         \
    "标准输入输出，每次一个文件：\r\n"                                                           \
    "  SOURCE -  读取标准输入（此时必须给出 TARGET；键入的密码来自终端，\r\n"                              \
    "            不能用 -p -）\r\n"                                                    \
    "  TARGET -  写到标准输出，只在全部内容校验通过之后（不能是终端；\r\n"                                   \
    "            不显示成功信息）\r\n"                                                     \
    "  名为 - 的文件写作 ./-。在管道中请检查每个退出码\r\n"                                            \
    "  （set -o pipefail）。等待中的数据以加密形式暂存在 $TMPDIR（或 /tmp）。\r\n"                      \
    "\r\n"                                                                         \
    "退出码：\r\n"                                                                 \
    "  0  成功\r\n"                                                                \
    "  1  用法错误或输入有误（密码为空、不一致、太长或无法使用，\r\n"              \
    "     TARGET 已经存在而没有 -f，TARGET 是 SOURCE 或不是普通文件，\r\n"         \
    "     SOURCE 有 2 GB 或更大）\r\n"                                             \
    "  2  SOURCE 不存在或无法读取，或（--remove-source）源文件保留：\r\n"                            \
    "     已改变、另有链接或无权删除\r\n"                                                       \
    "  3  SOURCE 不是加密文件\r\n"                                                 \
    "  4  密码不正确\r\n"                                                          \
    "  5  内容已经被篡改\r\n"                                                      \
    "  6  无法创建或写入 TARGET，或没有空间暂存（不留下任何文件）；\r\n"                                    \
    "     有 --remove-source 时，TARGET 读回不一致\r\n",                             \
    /* English */                                                                \
    "Usage:\r\n"                                                                   \
    "  zorvanel-cli encrypt [-f] [-q] [-s] [-p FILE] SOURCE [TARGET]\r\n"          \
    "  zorvanel-cli decrypt [-f] [-q] [-p FILE] SOURCE [TARGET]\r\n"               \
    "  zorvanel-cli encrypt [-f] [-q] [-s] [-p FILE] -t DIR SOURCE...\r\n"         \
    "  zorvanel-cli decrypt [-f] [-q] [-p FILE] -t DIR SOURCE...\r\n"              \
    "  zorvanel-cli verify  [-q] [-p FILE] SOURCE...\r\n"                          \
    "  zorvanel-cli --help | --version\r\n"                                        \
    "\r\n"                                                                         \
    "Encrypts files with a password, or checks and restores encrypted ones.\r\n"  \
    "TARGET defaults to SOURCE's folder and name with the prefix \"{0}\" (encrypt)\r\n" \
    "or \"{1}\" (decrypt).\r\n"                                                    \
    "verify runs every check of decrypt and writes nothing.\r\n"                   \
    "With -t every SOURCE goes into DIR under that name (DIR is made if missing);\r\n" \
    "a SOURCE folder is walked, its files landing in DIR/<folder name>/ with the\r\n" \
    "same sub-folders. One line per file, then a summary; the first failure's\r\n" \
    "exit code is returned, and the other files are still done.\r\n"               \
    "\r\n"                                                                         \
    "Options:\r\n"                                                                 \
    "  -f, --force               replace an existing TARGET (or file in DIR)\r\n"  \
    "  -t, --target-dir DIR      write every output into DIR\r\n"                  \
    "  -q, --quiet               no success message and no progress bar\r\n"       \
    "  -s, --strong              write the strong format (Argon2id key, every\r\n" \
    "                            chunk authenticated, no size limit; TARGET\r\n"   \
    "                            defaults to SOURCE + \".zvn\"); only builds from\r\n" \
    "                            this version on open it (decrypt and verify\r\n"  \
    "                            tell the two formats apart themselves)\r\n"       \
    "  -p, --password-file FILE  the password is the first line of FILE;\r\n"      \
    "                            \"-\" reads it from standard input\r\n"           \
    "      --remove-source       remove each SOURCE file once its output is written,\r\n"\
    "                            flushed and read back the same (folders stay;\r\n"\
    "                            removing is not shredding)\r\n"                   \
    "Without -p the password is asked on the terminal (twice for encrypt).\r\n"    \
    "\r\n"                                                                         \
    "Standard streams, one file at a time:\r\n"                                    \
    "  SOURCE -  reads standard input (TARGET must then be given; a typed\r\n"     \
    "            password comes from the terminal, never from -p -)\r\n"           \
    "  TARGET -  writes standard output, only after the whole content checked\r\n" \
    "            out (never to a terminal; no success line)\r\n"                   \
    "  A file named - is ./-. In a pipeline, check every exit status\r\n"          \
    "  (set -o pipefail). What waits is kept enciphered in $TMPDIR (or /tmp).\r\n" \
    "\r\n"                                                                         \
    "Exit codes:\r\n"                                                              \
    "  0  success\r\n"                                                             \
    "  1  usage error or bad input (empty, mismatched, too long or unusable\r\n"   \
    "     password, existing TARGET without -f, TARGET is SOURCE or not a\r\n"     \
    "     regular file, SOURCE of 2 GB or more)\r\n"                               \
    "  2  SOURCE missing or unreadable, or (--remove-source) kept: changed,\r\n"   \
    "     linked elsewhere or not removable\r\n"                                   \
    "  3  SOURCE is not an encrypted file\r\n"                                     \
    "  4  wrong password\r\n"                                                      \
    "  5  content tampered\r\n"                                                    \
    "  6  TARGET cannot be created or written, or no room to hold it (nothing\r\n" \
    "     is left behind); with --remove-source, TARGET did not read back the same\r\n") \
  /* The system's file and folder dialogs stop at 260 characters */             \
  X(DialogPathTooLong, "路径超过260个字符，系统对话框无法打开。请拖放文件或使用命令行。", \
    "The path is longer than 260 characters, which the system's dialog cannot open. Drop the files on the window or use the command line instead.") \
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
