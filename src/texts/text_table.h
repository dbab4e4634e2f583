// Every text the system shows or writes, spelled once, in UTF-8. Each row
// names a Text and its words; texts.h makes the enum from the same rows, so a
// text without words cannot exist. Code page 936 is made from these by the
// codec (texts.cpp), never spelled by hand.
//
// Line breaks inside a text are CR LF, as the message boxes of both windows
// expect. A text that takes values holds {0}, {1}... where they go, so that a
// translation may put them in its own order (see FormatText).
#pragma once

// clang-format off
#define ZORVANEL_TEXTS(X)                                                        \
  /* Messages */                                                                 \
  X(EnterPassword, "请输入密码！")                                                \
  X(PasswordsDiffer, "对不起，两次密码不一致！")                                  \
  X(FileMissing, "指定文件不存在！")                                              \
  X(CreateEncryptedFailed, "创建加密文件失败！")                                  \
  X(OpenEncryptedFailed, "打开指定加密文件失败！")                                \
  X(NotEncrypted, "指定文件不是加密文件！")                                       \
  X(WrongPassword, "不正确的密码！")                                              \
  X(ContentTampered, "文件已经被非法篡改！")                                      \
  X(ReadSourceFailed, "读取源文件失败！")                                         \
  X(WriteEncryptedFailed, "写入加密文件失败！")                                   \
  X(WriteDecryptedFailed, "写入解密文件失败！")                                   \
  X(TargetIsSource, "目标文件不能是源文件！")                                     \
  X(TooLarge, "文件太大，不能超过2GB！")                                          \
  X(PasswordUnrepresentable, "密码含有无法使用的字符！")                          \
  X(TargetExists, "目标文件已经存在！")                                           \
  X(PasswordFileUnreadable, "读取密码文件失败！")                                 \
  X(PasswordTooLong, "密码太长！")                                                \
  X(PasswordHasNul, "密码不能含有零字节！")                                       \
  X(PasswordInputEnded, "没有输入密码！")                                         \
  X(TargetNotRegular, "目标不是普通文件！")                                       \
  X(TargetTaken, "目标文件重名！")                                                \
  X(VerifiedGood, "校验通过！")                                                   \
  X(FolderUnreadable, "无法读取文件夹！")                                         \
  X(FolderNotEnterable, "无法进入文件夹！")                                       \
  X(PathTooLong, "路径太长！")                                                    \
  X(TargetFolderIsSource, "目标文件夹不能是要处理的文件夹！")                     \
  X(TargetFolderNotFolder, "目标文件夹不是文件夹！")                              \
  X(RememberNotSaved, "无法保存密码：程序所在的文件夹不可写！")                   \
  X(TargetFolderUnwritable, "无法在目标文件夹中创建文件！")                       \
  X(TargetFolderLeftOut, "这是目标文件夹，其中的文件没有处理")                    \
  /* The summary after many files: {0} files done, {1} failed */                \
  X(Summary, "完成 {0} 个，失败 {1} 个")                                          \
  X(FolderDialogTitle, "选择保存文件夹")                                          \
  X(CannotCreateWindow, "无法创建窗口！")                                         \
  /* A usage error of zorvanel-cli, in English like its usage text:           */ \
  /* "-p, --password-file" + this                                             */ \
  X(OptionGivenTwice, " may be given only once")                                 \
  /* Message box titles */                                                       \
  X(ErrorTitle, "错误")                                                           \
  X(SuccessTitle, "成功")                                                         \
  X(AboutTitle, "Zorvanel 最终版")                                                \
  /* Window captions while a job works, and the product caption */              \
  X(ProductCaption, "Zorvanel")                                                   \
  X(EncryptingCaption, "正在加密")                                                \
  X(VerifyingCaption, "正在校验数据")                                             \
  X(DecryptingCaption, "正在解密")                                                \
  /* Success messages: {0} is the path written */                                \
  X(EncryptedSuccess, "创建加密文件“{0}”成功！")                                  \
  X(DecryptedSuccess, "创建解密文件“{0}”成功！")                                  \
  /* Output name prefixes */                                                     \
  X(EncryptedPrefix, "已加密_")                                                   \
  X(DecryptedPrefix, "已解密_")                                                   \
  /* Controls of the window */                                                   \
  X(BrowseCaption, "选择")                                                        \
  X(EncryptCaption, "加密")                                                       \
  X(DecryptCaption, "解密")                                                       \
  X(OnTopCaption, "置顶")                                                         \
  X(AboutCaption, "关于")                                                         \
  X(ShowPasswordCaption, "查看密码")                                              \
  X(RememberCaption, "记住密码")                                                  \
  X(ForgetCaption, "删除密码")                                                    \
  X(PasswordLabel, "密码：")                                                      \
  X(ConfirmLabel, "确认：")                                                       \
  X(PathBoxInitial, "可直接拖拽文件到这里")                                       \
  X(AllFilesFilter, "所有文件|*.*")                                               \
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
    "From:https://downloads.example.org/zorvanel")
// clang-format on
