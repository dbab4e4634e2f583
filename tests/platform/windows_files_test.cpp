#include "platform/files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>
#include <string_view>

#include "platform/password_spelling.h"
#include "platform/path_conventions.h"
#include "platform/source_removal.h"
#include "platform/text_codec.h"
#include "platform/windows/system_path.h"
#include "platform/windows/windows_file.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::TempFolder;

Bytes BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

Files& files() { return SystemFiles(); }

// The one name in the folder that is not the target, or "".
std::string StagedName(const TempFolder& folder, const std::string& target) {
  for (const std::string& name : folder.Names()) {
    if (name != target) return name;
  }
  return {};
}

// Only a file on a disk is opened for reading: a pipe (which another process
// serves), the null device and a folder are refused, and nothing is read
// from them.
TEST(WindowsFilesTest, OpenRegularOpensOnlyFilesOnADisk) {
  TempFolder folder;
  const std::string file = folder.File("file.bin");
  testing::WriteBytes(file, BytesOf("content"));
  const std::string pipeName = "\\\\.\\pipe\\zorvanel-open-regular-" + std::to_string(GetCurrentProcessId());
  const HANDLE pipe = CreateNamedPipeA(pipeName.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 64,
                                       64, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);

  for (const std::string& refused : {pipeName, std::string("NUL"), folder.path().string(), folder.File("missing")}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(files().OpenRegular(refused, Share::ReadWrite), nullptr);
  }
  CloseHandle(pipe);
  auto reader = files().OpenRegular(file, Share::ReadOnly);
  ASSERT_NE(reader, nullptr);
  Bytes bytes(7);
  EXPECT_EQ(reader->Read(bytes), 7u);
  EXPECT_EQ(bytes, BytesOf("content"));
}

// Folders made for an output go again when it is never named; with it, they stay.
TEST(WindowsFilesTest, FoldersMadeForAnOutputStayOnlyWithIt) {
  TempFolder folder;
  {
    auto abandoned = files().StageMakingFolders(folder.File("out\\deep\\x.bin"));
    ASSERT_NE(abandoned, nullptr);
    ASSERT_TRUE(abandoned->content().Write(BytesOf("half")));
  }
  EXPECT_TRUE(folder.Names().empty());
  auto staged = files().StageMakingFolders(folder.File("out\\deep\\x.bin"));
  ASSERT_NE(staged, nullptr);
  ASSERT_TRUE(staged->content().Write(BytesOf("whole")));
  ASSERT_EQ(staged->Publish(false), Publication::Published);
  staged.reset();
  EXPECT_EQ(testing::ReadBytes(folder.File("out\\deep\\x.bin")), BytesOf("whole"));
}

TEST(WindowsFilesTest, StagedOutputReplacesTheTargetOnlyWhenPublished) {
  TempFolder folder;
  const std::string target = folder.File("out.bin");
  testing::WriteBytes(target, BytesOf("old content"));
  auto staged = files().Stage(target);
  ASSERT_NE(staged, nullptr);
  ASSERT_TRUE(staged->content().Write(BytesOf("new")));
  const std::string staging = StagedName(folder, "out.bin");
  EXPECT_EQ(staging.rfind("~out.bin.zorvanel-", 0), 0u) << staging;
  EXPECT_EQ(files().Open(folder.File(staging), Access::Read, Disposition::OpenExisting, Share::ReadWrite), nullptr)
      << "nobody else may open it meanwhile";
  EXPECT_EQ(testing::ReadBytes(target), BytesOf("old content"));
  ASSERT_EQ(staged->Publish(true), Publication::Published);
  EXPECT_EQ(testing::ReadBytes(target), BytesOf("new"));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.bin"});
}

TEST(WindowsFilesTest, StagedOutputVanishesUnlessPublished) {
  TempFolder folder;
  {
    auto staged = files().Stage(folder.File("out.bin"));
    ASSERT_NE(staged, nullptr);
    ASSERT_TRUE(staged->content().Write(BytesOf("partial")));
  }
  EXPECT_TRUE(folder.Names().empty());

  auto staged = files().Stage(folder.File("new.bin"));
  ASSERT_NE(staged, nullptr);
  ASSERT_TRUE(staged->content().Write(BytesOf("new")));
  testing::WriteBytes(folder.File("new.bin"), BytesOf("theirs"));
  EXPECT_EQ(staged->Publish(false), Publication::TargetExists) << "appeared meanwhile: not replaced";
  staged.reset();
  EXPECT_EQ(testing::ReadBytes(folder.File("new.bin")), BytesOf("theirs"));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"new.bin"});
}

TEST(WindowsFilesTest, StagedOutputNeverReplacesAFolder) {
  TempFolder folder;
  ASSERT_TRUE(SystemFolders().Make(folder.File("sub")));
  auto staged = files().Stage(folder.File("sub"));
  ASSERT_NE(staged, nullptr);
  EXPECT_EQ(staged->Publish(true), Publication::TargetNotRegular);
  staged.reset();
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"sub"});
  EXPECT_EQ(files().Stage(folder.File(std::string(256, 'n'))), nullptr) << "a name NTFS cannot hold";
  EXPECT_EQ(files().Stage(folder.File("missing\\out.bin")), nullptr);
}

TEST(WindowsFilesTest, FindFirstExistenceKindAndIdentity) {
  TempFolder folder;
  const std::string file = folder.File("file.bin");
  testing::WriteBytes(file, BytesOf("x"));
  testing::WriteBytes(folder.File("twin.bin"), BytesOf("x"));

  EXPECT_TRUE(files().Exists(file));
  EXPECT_TRUE(files().Exists(folder.path().string()));
  EXPECT_TRUE(files().Exists(folder.File("*.bin"))) << "a matching wildcard counts";
  EXPECT_FALSE(files().Exists(folder.File("*.txt")));
  EXPECT_FALSE(files().Exists(folder.File("missing")));

  EXPECT_EQ(files().Kind(file), PathKind::RegularFile);
  EXPECT_EQ(files().Kind(folder.path().string()), PathKind::Folder);
  EXPECT_EQ(files().Kind(folder.File("missing")), PathKind::Missing);

  std::string otherSpelling = file;
  std::replace(otherSpelling.begin(), otherSpelling.end(), '\\', '/');
  std::transform(otherSpelling.begin(), otherSpelling.end(), otherSpelling.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
  EXPECT_TRUE(files().SameFile(file, otherSpelling));
  EXPECT_FALSE(files().SameFile(file, folder.File("twin.bin")));
  EXPECT_FALSE(files().SameFile(file, folder.File("missing")));

  EXPECT_TRUE(files().Remove(file));
  EXPECT_FALSE(files().Exists(file));
  EXPECT_TRUE(files().Remove(file));
}

// A source opened to be removed goes through the handle it was read by: its
// name is gone when the removal returns. While it is open, an opener that
// would not let it be deleted is kept out.
TEST(WindowsFilesTest, ASourceOpenedToBeRemovedGoesThroughItsOwnHandle) {
  TempFolder folder;
  const std::string source = folder.File("源文件.bin");
  testing::WriteBytes(source, BytesOf("content"));
  std::unique_ptr<File> read = files().OpenRegularToRemove(source, Share::ReadOnly);
  ASSERT_NE(read, nullptr);
  ASSERT_TRUE(read->NativeHandle().has_value());
  EXPECT_EQ(files().Open(source, Access::Read, Disposition::OpenExisting, Share::ReadWrite), nullptr);

  const std::optional<FileState> before = StateOf(*read);
  ASSERT_TRUE(before.has_value());
  Bytes bytes(7);
  EXPECT_EQ(read->Read(bytes), 7u);
  EXPECT_EQ(RemoveFileRead(source, *read, *before), Removal::Removed);
  EXPECT_EQ(files().Kind(source), PathKind::Missing);
}

// A source another program holds open, not letting it be deleted, is still
// read; only its removal is refused, and it stays.
TEST(WindowsFilesTest, ASourceHeldByAnotherProgramIsReadAndKept) {
  TempFolder folder;
  const std::string source = folder.File("held.bin");
  testing::WriteBytes(source, BytesOf("content"));
  std::unique_ptr<File> holder = files().Open(source, Access::Read, Disposition::OpenExisting, Share::ReadWrite);
  ASSERT_NE(holder, nullptr);

  std::unique_ptr<File> read = files().OpenRegularToRemove(source, Share::ReadOnly);
  ASSERT_NE(read, nullptr);
  const std::optional<FileState> before = StateOf(*read);
  ASSERT_TRUE(before.has_value());
  Bytes bytes(7);
  EXPECT_EQ(read->Read(bytes), 7u);
  EXPECT_EQ(bytes, BytesOf("content"));
  EXPECT_EQ(RemoveFileRead(source, *read, *before), Removal::NotPermitted);
  read.reset();
  holder.reset();
  EXPECT_EQ(files().Kind(source), PathKind::RegularFile);
}

// Names no ANSI code page spells, through every operation of the seam: each
// file lands under its own name and is listed back under it.
TEST(WindowsFilesTest, NamesInEveryScriptWorkThroughTheWholeSeam) {
  TempFolder folder;
  for (const std::string name : {"한국어 파일.txt", "😀 smile.txt", "已加密_文件.bin"}) {
    SCOPED_TRACE(name);
    const std::string target = folder.File("sub\\" + name);
    auto staged = files().StageMakingFolders(target);
    ASSERT_NE(staged, nullptr);
    ASSERT_TRUE(staged->content().Write(BytesOf(name)));
    ASSERT_EQ(staged->Publish(false), Publication::Published);
    staged.reset();
    EXPECT_TRUE(files().Exists(target));
    EXPECT_EQ(files().Kind(target), PathKind::RegularFile);
    EXPECT_EQ(SystemFolders().Facts(target).size, static_cast<std::int64_t>(name.size()));
    EXPECT_NE(files().OpenRegular(target, Share::ReadWrite), nullptr);
    EXPECT_EQ(testing::ReadBytes(target), BytesOf(name));
  }
  const std::optional<std::vector<FolderEntry>> listed = SystemFolders().List(folder.File("sub"));
  ASSERT_TRUE(listed);
  std::vector<std::string> names;
  for (const FolderEntry& entry : *listed) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"已加密_文件.bin", "한국어 파일.txt", "😀 smile.txt"}));
  for (const std::string& name : names) EXPECT_TRUE(files().Remove(folder.File("sub\\" + name)));
  EXPECT_TRUE(SystemFolders().RemoveEmpty(folder.File("sub")));
  EXPECT_TRUE(folder.Names().empty());
}

// A whole path far beyond 260 characters: folders made, an output staged and
// named, opened, looked at, listed, removed.
TEST(WindowsFilesTest, PathsBeyondTwoHundredSixtyCharactersWork) {
  TempFolder folder;
  std::string deep = folder.File(std::string(100, 'a'));
  deep += "\\" + std::string(100, 'b') + "\\" + std::string(100, 'c');
  const std::string target = deep + "\\한국어 " + std::string(40, 'n') + ".txt";
  ASSERT_GT(target.size(), 300u);
  auto staged = files().StageMakingFolders(target);
  ASSERT_NE(staged, nullptr);
  ASSERT_TRUE(staged->content().Write(BytesOf("far away")));
  ASSERT_EQ(staged->Publish(false), Publication::Published);
  staged.reset();
  EXPECT_EQ(files().Kind(target), PathKind::RegularFile);
  EXPECT_TRUE(files().Exists(target));
  EXPECT_EQ(SystemFolders().Facts(deep).kind, PathKind::Folder);
  const std::optional<std::vector<FolderEntry>> listed = SystemFolders().List(deep);
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ(deep + "\\" + listed->front().name, target);
  std::unique_ptr<File> opened = files().Open(target, Access::Read, Disposition::OpenExisting, Share::ReadWrite);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Size(), 8);
  opened.reset();
  EXPECT_TRUE(files().SameFile(target, deep + "\\..\\" + std::string(100, 'c') + "\\" + listed->front().name));
  EXPECT_TRUE(files().Remove(target));
  EXPECT_EQ(files().Kind(target), PathKind::Missing);
  EXPECT_TRUE(SystemFolders().RemoveEmpty(deep));
}

// Bytes that are not UTF-8 name no file: refused everywhere, and never
// written to the disk under a name with "?" or U+FFFD in it.
TEST(WindowsFilesTest, APathThatDoesNotConvertIsRefusedNotGuessed) {
  TempFolder folder;
  const std::string bad = folder.File("bad") + "\xff";
  const std::string broken = bad + " name.txt";
  EXPECT_EQ(files().Stage(broken), nullptr);
  EXPECT_EQ(files().StageMakingFolders(bad + "\\x.txt"), nullptr);
  EXPECT_EQ(files().Open(broken, Access::Write, Disposition::CreateAlways, Share::None), nullptr);
  EXPECT_FALSE(files().Exists(broken));
  EXPECT_EQ(files().Kind(broken), PathKind::Missing);
  EXPECT_FALSE(SystemFolders().Make(bad));
  EXPECT_TRUE(folder.Names().empty());
}

// The two ends of an anonymous pipe, each a borrowed Stream, as the
// standard handles are when a shell pipes the program.
struct Pipe {
  HANDLE reading = INVALID_HANDLE_VALUE;
  HANDLE writing = INVALID_HANDLE_VALUE;
  Pipe() { EXPECT_TRUE(CreatePipe(&reading, &writing, nullptr, 0)); }
  ~Pipe() {
    if (reading != INVALID_HANDLE_VALUE) CloseHandle(reading);
    if (writing != INVALID_HANDLE_VALUE) CloseHandle(writing);
  }
  void CloseWriting() {
    CloseHandle(writing);
    writing = INVALID_HANDLE_VALUE;
  }
};

// More than the 16 MiB one call moves through a pipe goes across whole, in
// both directions, bytes as they are (no CR LF made of LF, no end at 0x1A).
// The writer's end gone, the reader reads to the end, not to a failure, and
// stays there. A stream does not seek; a borrowed handle stays open.
TEST(WindowsFileTest, AStreamCarriesEveryByteToItsEndAndNeverSeeks) {
  Pipe pipe;
  Bytes sent = testing::PatternBytes((std::size_t{1} << 24) + 1000, 29);
  const Bytes marks = BytesOf("\n\r\n\x1a\x1a!");
  std::copy(marks.begin(), marks.end(), sent.begin());
  std::copy(marks.begin(), marks.end(), sent.end() - static_cast<std::ptrdiff_t>(marks.size()));

  std::thread writer([&] {
    WindowsFile out(pipe.writing, HandleKind::Stream, HandleOwnership::Borrowed);
    EXPECT_TRUE(out.Write(sent));
    EXPECT_TRUE(out.Close());
    pipe.CloseWriting();
  });
  WindowsFile in(pipe.reading, HandleKind::Stream, HandleOwnership::Borrowed);
  Bytes received(sent.size() + 10);
  const std::optional<std::size_t> count = in.Read(received);
  writer.join();
  ASSERT_EQ(count, sent.size());
  received.resize(*count);
  EXPECT_TRUE(received == sent);
  Bytes more(4);
  EXPECT_EQ(in.Read(more), 0u) << "ended, and it stays so";
  EXPECT_FALSE(in.Seek(0, Origin::Begin));
  EXPECT_EQ(in.Position(), std::nullopt);
  EXPECT_EQ(in.Size(), std::nullopt);
  EXPECT_EQ(in.NativeHandle(), std::nullopt) << "the handle is not the file's to give";
  EXPECT_TRUE(in.Close());
  EXPECT_FALSE(in.Close());
  DWORD flags = 0;
  EXPECT_TRUE(GetHandleInformation(pipe.reading, &flags)) << "a borrowed handle stays open";
}

// A missing standard handle: the stream reads as empty and takes no write,
// and closing it tells of the write that failed.
TEST(WindowsFileTest, AStreamWithoutAHandleReadsAsEndedAndTakesNoWrite) {
  for (const HANDLE missing : {INVALID_HANDLE_VALUE, HANDLE{nullptr}}) {
    WindowsFile stream(missing, HandleKind::Stream, HandleOwnership::Borrowed);
    Bytes bytes(4);
    EXPECT_EQ(stream.Read(bytes), 0u);
    EXPECT_FALSE(stream.Write(BytesOf("x")));
    EXPECT_FALSE(stream.Close());
  }
  WindowsFile unused(nullptr, HandleKind::Stream, HandleOwnership::Borrowed);
  EXPECT_TRUE(unused.Close()) << "nothing was lost";
}

// A file on a disk, owned: it seeks, has a size, gives its handle for the
// system's operations on it, and closes it.
TEST(WindowsFileTest, AnOwnedDiskFileSeeksAndClosesItsHandle) {
  TempFolder folder;
  const std::optional<std::wstring> path = SystemPath(folder.File("disk.bin"));
  ASSERT_TRUE(path);
  const HANDLE handle = CreateFileW(path->c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  WindowsFile file(handle, HandleKind::Disk, HandleOwnership::Owned);
  ASSERT_TRUE(file.Write(BytesOf("a\r\n\x1a" "b")));
  EXPECT_EQ(file.Size(), 5);
  ASSERT_TRUE(file.Seek(1, Origin::Begin));
  Bytes bytes(8);
  EXPECT_EQ(file.Read(bytes), 4u);
  bytes.resize(4);
  EXPECT_EQ(bytes, BytesOf("\r\n\x1a" "b"));
  EXPECT_EQ(file.NativeHandle(), reinterpret_cast<std::intptr_t>(handle));
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(file.NativeHandle(), std::nullopt);
  EXPECT_EQ(testing::ReadBytes(folder.File("disk.bin")), BytesOf("a\r\n\x1a" "b")) << "closed: others may open it";
}

TEST(SystemPathTest, MakesAbsoluteLongFormPaths) {
  EXPECT_EQ(SystemPath("C:\\docs\\a.txt"), L"\\\\?\\C:\\docs\\a.txt");
  EXPECT_EQ(SystemPath("C:/docs/../x/./b.txt"), L"\\\\?\\C:\\x\\b.txt");
  EXPECT_EQ(SystemPath("\\\\server\\share\\d\\e.txt"), L"\\\\?\\UNC\\server\\share\\d\\e.txt");
  EXPECT_EQ(SystemPath("\\\\?\\C:\\as\\given"), L"\\\\?\\C:\\as\\given");
  EXPECT_EQ(SystemPath("\\\\.\\pipe\\name"), L"\\\\.\\pipe\\name");
  EXPECT_EQ(SystemPath("D:\\한국어\\😀.txt"), L"\\\\?\\D:\\\uD55C\uAD6D\uC5B4\\\xD83D\xDE00.txt");
  EXPECT_EQ(SystemPath(""), std::nullopt);
  EXPECT_EQ(SystemPath("C:\\a\xff"), std::nullopt);

  const std::optional<std::wstring> relative = SystemPath("rel.txt");
  ASSERT_TRUE(relative);
  EXPECT_TRUE(relative->starts_with(L"\\\\?\\")) << "made absolute against the current folder";
  EXPECT_TRUE(relative->ends_with(L"\\rel.txt"));
}

TEST(SystemPathTest, FindsRootsAndParents) {
  EXPECT_EQ(RootLength(L"\\\\?\\C:\\a\\b"), 7u);
  EXPECT_EQ(RootLength(L"\\\\?\\UNC\\srv\\share\\a"), 18u);
  EXPECT_EQ(ParentOf(L"\\\\?\\C:\\a\\b"), L"\\\\?\\C:\\a");
  EXPECT_EQ(ParentOf(L"\\\\?\\C:\\a"), L"") << "the drive's root is no folder to make";
  EXPECT_EQ(ParentOf(L"\\\\?\\UNC\\srv\\share\\a\\b"), L"\\\\?\\UNC\\srv\\share\\a");
  EXPECT_EQ(ParentOf(L"\\\\?\\UNC\\srv\\share\\a"), L"");
  EXPECT_EQ(NtPathOf(L"\\\\?\\C:\\a"), L"\\??\\C:\\a");
  EXPECT_EQ(NtPathOf(L"\\\\?\\UNC\\srv\\share\\a"), L"\\??\\UNC\\srv\\share\\a");
}

// The older builds' spelling of a password follows the system's ANSI code page.
TEST(WindowsTextCodecTest, OlderSpellingIsTheAnsiCodePage) {
  if (GetACP() == 936) EXPECT_EQ(Utf8ToAnsiCodePage("密码"), "\xC3\xDC\xC2\xEB");
  if (GetACP() == 1252) EXPECT_EQ(Utf8ToAnsiCodePage("café"), "caf\xE9");
  EXPECT_EQ(Utf8ToAnsiCodePage("plain"), "plain");
  EXPECT_EQ(Utf8ToAnsiCodePage("a\xff"), std::nullopt);
  EXPECT_EQ(Utf8ToAnsiCodePage("a\xED\xA0\x80"), std::nullopt) << "a lone surrogate is no password character";
  EXPECT_EQ(NativePasswordSpelling().older, &Utf8ToAnsiCodePage);
  if (GetACP() == 1252) {
    EXPECT_EQ(AnsiCodePageToUtf8("caf\xE9"), "café");
  }
}

TEST(WindowsTextCodecTest, StrictBothWays) {
  EXPECT_EQ(Utf8ToCp936("\xE5\xAF\x86\xE7\xA0\x81"), "\xC3\xDC\xC2\xEB");
  EXPECT_EQ(Utf8ToCp936(""), "");
  EXPECT_EQ(Utf8ToCp936("a\xFF" "b"), std::nullopt);
  EXPECT_EQ(Utf8ToCp936("a\xF0\x9F\x98\x80" "b"), std::nullopt) << "no code, no \"?\"";
  EXPECT_EQ(Utf8ToCp936("a\xED\xA0\x80"), std::nullopt) << "a lone surrogate";
  EXPECT_EQ(Cp936ToUtf8("\xC3\xDC\xC2\xEB"), "\xE5\xAF\x86\xE7\xA0\x81");
  EXPECT_EQ(Cp936ToUtf8("ab\x81"), std::nullopt);
  EXPECT_EQ(NativeConventions().separator, '\\');
  EXPECT_EQ(NativePasswordSpelling().current("\xE5\xAF\x86\xE7\xA0\x81"), "\xC3\xDC\xC2\xEB");
}

}  // namespace
}  // namespace zorvanel
