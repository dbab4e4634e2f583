// zorvanel-cli over many files: -t DIR with files and folders, verify of
// several files, one line per file and a summary, the first failure's exit
// code, and everything refused before the first byte left as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_folder.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::CliFolder;
using testing::CliRun;
using testing::FolderSnapshot;

// Two loose files and a folder with a sub-folder, and the password file.
void MakeSources(const CliFolder& folder) {
  // Every run reads this password file through -p pw. The wrongpw file written later differs only
  // in the case of its first letter.
  folder.Write("pw", "secret kx7mpq\n");
  // The sources range from an empty file (docs/c.txt) through 1000 and 70000 bytes up to 300000
  // bytes, each with its own second argument to PatternText.
  folder.Write("a.txt", testing::PatternText(1000, 1));
  folder.Write("b.bin", testing::PatternText(300000, 2));
  folder.MakeFolder("docs/sub");
  folder.Write("docs/c.txt", testing::PatternText(0, 3));
  folder.Write("docs/sub/d.txt", testing::PatternText(70000, 4));
}

// Only the entries under one folder of the snapshot.
FolderSnapshot Under(const FolderSnapshot& snapshot, const std::string& folder) {
  // Keeps the entries named folder/... with that prefix cut. With "dec", "dec/docs/sub" becomes
  // "docs/sub", and "dec" itself, lacking the slash, is dropped.
  FolderSnapshot under;
  for (const auto& [name, bytes] : snapshot) {
    if (name.starts_with(folder + "/")) under[name.substr(folder.size() + 1)] = bytes;
  }
  return under;
}

TEST(CliBatchTest, FilesAndAFolderRoundTripThroughTwoFolders) {
  CliFolder folder;
  MakeSources(folder);

  // A folder given is walked into the target with its own name kept (docs/... goes to
  // enc/docs/...). Each output name gets the 已加密_ prefix.
  const CliRun encrypted = folder.Run("encrypt -p pw -t enc a.txt b.bin docs");
  EXPECT_EQ(encrypted.exitCode, 0);
  EXPECT_EQ(encrypted.standardError,
            "a.txt: 创建加密文件“enc/已加密_a.txt”成功！\n"
            "b.bin: 创建加密文件“enc/已加密_b.bin”成功！\n"
            "docs/c.txt: 创建加密文件“enc/docs/已加密_c.txt”成功！\n"
            "docs/sub/d.txt: 创建加密文件“enc/docs/sub/已加密_d.txt”成功！\n"
            "完成 4 个，失败 0 个\n");
  // An empty source still encrypts to 72 bytes.
  EXPECT_EQ(folder.Read("enc/docs/已加密_c.txt").size(), 72u);

  const CliRun decrypted = folder.Run("decrypt -p pw --target-dir dec enc/已加密_a.txt enc/已加密_b.bin enc/docs");
  EXPECT_EQ(decrypted.exitCode, 0) << decrypted.standardError;
  const FolderSnapshot snapshot = folder.Snapshot();
  // Folders show in a snapshot as "<folder>". The empty source decrypts back to an empty file.
  EXPECT_EQ(Under(snapshot, "dec"), (FolderSnapshot{{"docs", "<folder>"},
                                                    {"docs/sub", "<folder>"},
                                                    {"docs/sub/已解密_d.txt", folder.Read("docs/sub/d.txt")},
                                                    {"docs/已解密_c.txt", ""},
                                                    {"已解密_a.txt", folder.Read("a.txt")},
                                                    {"已解密_b.bin", folder.Read("b.bin")}}));

  // Verify takes the folder alone and writes nothing. The expected order matches the byte order of
  // the names: 's' (0x73) sorts before 0xE5, the first UTF-8 byte of 已.
  const CliRun verified = folder.Run("verify -p pw enc");
  EXPECT_EQ(verified.exitCode, 0);
  EXPECT_EQ(verified.standardError,
            "enc/docs/sub/已加密_d.txt: 校验通过！\n"
            "enc/docs/已加密_c.txt: 校验通过！\n"
            "enc/已加密_a.txt: 校验通过！\n"
            "enc/已加密_b.bin: 校验通过！\n"
            "完成 4 个，失败 0 个\n");
}

// The outputs of a run are the files one file at a time would make, and the
// two forms read each other's files.
TEST(CliBatchTest, BatchOutputsMatchTheSingleFileForm) {
  CliFolder folder;
  MakeSources(folder);
  // -q drops the success lines and the summary; the quiet verify further on shows that only
  // failures are printed.
  ASSERT_EQ(folder.Run("encrypt -q -p pw -t enc a.txt docs").exitCode, 0);
  ASSERT_EQ(folder.Run("encrypt -q -p pw docs/sub/d.txt single.enc").exitCode, 0);
  // The same source and password give byte-identical files in the batch and single forms here.
  EXPECT_EQ(folder.Read("enc/docs/sub/已加密_d.txt"), folder.Read("single.enc"));

  ASSERT_EQ(folder.Run("decrypt -q -p pw enc/已加密_a.txt a.back").exitCode, 0);
  EXPECT_EQ(folder.Read("a.back"), folder.Read("a.txt"));
  ASSERT_EQ(folder.Run("decrypt -q -p pw -t dec single.enc").exitCode, 0);
  EXPECT_EQ(folder.Read("dec/已解密_single.enc"), folder.Read("docs/sub/d.txt"));
}

TEST(CliBatchTest, AMissingFileIsReportedFirstAndTheOthersAreDone) {
  CliFolder folder;
  MakeSources(folder);

  const CliRun run = folder.Run("encrypt -p pw -t enc a.txt missing.txt b.bin");

  EXPECT_EQ(run.exitCode, 2);
  // A refusal found before any work is printed first, even though missing.txt is named second. The
  // files follow in argument order, and exit 2 is the code of this first listed failure.
  EXPECT_EQ(run.standardError,
            "missing.txt: 指定文件不存在！\n"
            "a.txt: 创建加密文件“enc/已加密_a.txt”成功！\n"
            "b.bin: 创建加密文件“enc/已加密_b.bin”成功！\n"
            "完成 2 个，失败 1 个\n");
  EXPECT_EQ(folder.Run("decrypt -q -p pw enc/已加密_b.bin b.back").exitCode, 0);
  EXPECT_EQ(folder.Read("b.back"), folder.Read("b.bin"));
}

TEST(CliBatchTest, AWrongPasswordForTheWholeRunWritesNothing) {
  CliFolder folder;
  MakeSources(folder);
  ASSERT_EQ(folder.Run("encrypt -q -p pw -t enc a.txt b.bin docs").exitCode, 0);
  folder.Write("wrongpw", "Secret\n");
  const FolderSnapshot before = folder.Snapshot();

  const CliRun run = folder.Run("decrypt -p wrongpw -t dec enc");

  // Every file fails the password check, so the run exits 4 with 0 done. The unchanged snapshot
  // shows no target folder is left.
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(run.standardError,
            "enc/docs/sub/已加密_d.txt: 不正确的密码！\n"
            "enc/docs/已加密_c.txt: 不正确的密码！\n"
            "enc/已加密_a.txt: 不正确的密码！\n"
            "enc/已加密_b.bin: 不正确的密码！\n"
            "完成 0 个，失败 4 个\n");
  EXPECT_EQ(folder.Snapshot(), before) << "not even the target folder is left";
}

TEST(CliBatchTest, VerifyReportsTheTamperedFileAmongGoodOnes) {
  CliFolder folder;
  MakeSources(folder);
  ASSERT_EQ(folder.Run("encrypt -q -p pw -t enc a.txt b.bin").exitCode, 0);
  std::string tampered = folder.Read("enc/已加密_a.txt");
  // Flips one bit (0x40) in the last byte of a.txt's encrypted file.
  tampered.back() = static_cast<char>(tampered.back() ^ 0x40);
  folder.Write("enc/已加密_a.txt", tampered);
  const FolderSnapshot before = folder.Snapshot();

  const CliRun run = folder.Run("verify -p pw enc/已加密_b.bin enc/已加密_a.txt a.txt");

  // There are two failures, tampered and then not an encrypted file. The run exits 5, the code of
  // the first failure in line order.
  EXPECT_EQ(run.exitCode, 5);
  EXPECT_EQ(run.standardError,
            "enc/已加密_b.bin: 校验通过！\n"
            "enc/已加密_a.txt: 文件已经被非法篡改！\n"
            "a.txt: 指定文件不是加密文件！\n"
            "完成 1 个，失败 2 个\n");
  EXPECT_EQ(folder.Snapshot(), before);

  const CliRun quiet = folder.Run("verify -q -p pw enc/已加密_b.bin enc/已加密_a.txt");
  EXPECT_EQ(quiet.exitCode, 5);
  // With -q only the failure line is left; neither the good file nor the summary is printed.
  EXPECT_EQ(quiet.standardError, "enc/已加密_a.txt: 文件已经被非法篡改！\n");
}

TEST(CliBatchTest, AnExistingOutputIsKeptWithoutForceAndReplacedWithIt) {
  CliFolder folder;
  MakeSources(folder);
  folder.MakeFolder("enc");
  folder.Write("enc/已加密_a.txt", "an older file in the way");

  const CliRun kept = folder.Run("encrypt -p pw -t enc a.txt b.bin");
  // An output already present counts as a failure with exit 1 and is left untouched, while the
  // other file is still done.
  EXPECT_EQ(kept.exitCode, 1);
  EXPECT_EQ(kept.standardError,
            "a.txt: 目标文件已经存在！\n"
            "b.bin: 创建加密文件“enc/已加密_b.bin”成功！\n"
            "完成 1 个，失败 1 个\n");
  EXPECT_EQ(folder.Read("enc/已加密_a.txt"), "an older file in the way");

  // -f and -q are clustered as -fq: the old file is replaced and nothing is printed.
  const CliRun replaced = folder.Run("encrypt -fq -p pw -t enc a.txt b.bin");
  EXPECT_EQ(replaced.exitCode, 0);
  EXPECT_EQ(replaced.standardError, "");
  ASSERT_EQ(folder.Run("decrypt -q -p pw enc/已加密_a.txt a.back").exitCode, 0);
  EXPECT_EQ(folder.Read("a.back"), folder.Read("a.txt"));
}

// Outputs of one run never land on each other or on a source of the run,
// not even with -f.
TEST(CliBatchTest, OutputsNeverReplaceEachOtherOrASource) {
  CliFolder folder;
  folder.Write("pw", "secret kx7mpq\n");
  folder.MakeFolder("one");
  folder.MakeFolder("two");
  folder.Write("one/x.txt", "first");
  folder.Write("two/x.txt", "second");
  folder.Write("y.txt", "plain");
  folder.Write("已加密_y.txt", "a source named like an output");
  const FolderSnapshot before = folder.Snapshot();

  // With -t . both x.txt sources map to ./已加密_x.txt, so the second is refused as a duplicate and
  // the first is done. y.txt would write ./已加密_y.txt, which is a source of this run, so even -f
  // does not let it through. 已加密_y.txt is refused with the same message.
  const CliRun run = folder.Run("encrypt -f -p pw -t . one/x.txt two/x.txt y.txt 已加密_y.txt");

  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.standardError,
            "two/x.txt: 目标文件重名！\n"
            "y.txt: 目标文件不能是源文件！\n"
            "已加密_y.txt: 目标文件不能是源文件！\n"
            "one/x.txt: 创建加密文件“./已加密_x.txt”成功！\n"
            "完成 1 个，失败 3 个\n");
  // Apart from the one output, every file is unchanged, including the source named like an output.
  FolderSnapshot after = folder.Snapshot();
  after.erase("已加密_x.txt");
  EXPECT_EQ(after, before);
}

TEST(CliBatchTest, FoldersAreWalkedWithoutFollowingLinksIntoOtherFolders) {
  CliFolder folder;
  folder.Write("pw", "secret kx7mpq\n");
  folder.MakeFolder("tree/inner");
  folder.MakeFolder("elsewhere");
  folder.Write("tree/inner/kept.txt", "kept");
  folder.Write("elsewhere/secret.txt", "not to be reached");
  folder.Write("plain.txt", "linked file");
  // Adds a link to a folder, a link to a file and a named pipe inside the walked folder.
  std::filesystem::create_directory_symlink("../elsewhere", folder.path() / "tree/linked-folder");
  std::filesystem::create_symlink("../plain.txt", folder.path() / "tree/linked-file.txt");
  ASSERT_EQ(::mkfifo(folder.File("tree/pipe").c_str(), 0600), 0);

  const CliRun run = folder.Run("encrypt -p pw -t enc tree");

  // The folder link and the pipe are refused as not regular files and listed first, with exit 2 as
  // for a missing source. The file link is encrypted under the link's own name.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.standardError,
            "tree/linked-folder: 指定文件不是普通文件！\n"
            "tree/pipe: 指定文件不是普通文件！\n"
            "tree/inner/kept.txt: 创建加密文件“enc/tree/inner/已加密_kept.txt”成功！\n"
            "tree/linked-file.txt: 创建加密文件“enc/tree/已加密_linked-file.txt”成功！\n"
            "完成 2 个，失败 2 个\n");
  // Nothing is made for the folder link, so elsewhere/secret.txt is never reached.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "enc/tree/linked-folder"));
}

// The target folder is never passed over in silence. One that is itself a
// folder given to walk would take the outputs among their sources: the run is
// refused before the password file is even read (its own message would show
// otherwise). One met inside a walked folder is not walked into, so a second
// run does not encrypt the first run's outputs, and a line says so.
TEST(CliBatchTest, TheTargetFolderIsRefusedOrNamedNeverSkippedInSilence) {
  CliFolder folder;
  folder.Write("pw", "secret kx7mpq\n");
  folder.MakeFolder("src/sub");
  folder.Write("src/a.txt", "a");
  folder.Write("src/sub/b.txt", "b");
  // src-link points at src, so a target named through it is the walked folder too.
  ASSERT_EQ(::symlink("src", folder.File("src-link").c_str()), 0);
  const FolderSnapshot before = folder.Snapshot();
  struct Refused {
    const char* commandLine;
    int exitCode;
    const char* said;
  };
  // The password file no-such-pw does not exist, so each expected line shows that the run stopped
  // before reading it. The cases are a target equal to the walked folder, directly or through the
  // link with a trailing slash, a target that is a file, and a target below a file.
  const Refused refusals[] = {
      {"encrypt -p no-such-pw -t src src", 1, "src: 目标文件夹不能是要处理的文件夹！\n"},
      {"decrypt -p no-such-pw -t src-link/ src", 1, "src-link/: 目标文件夹不能是要处理的文件夹！\n"},
      {"encrypt -f -p no-such-pw -t src/a.txt src/sub", 1, "src/a.txt: 目标文件夹不是文件夹！\n"},
      {"encrypt -p no-such-pw -t src/a.txt/out src/sub", 1, "src/a.txt/out: 目标文件夹不是文件夹！\n"},
  };
  for (const Refused& refused : refusals) {
    SCOPED_TRACE(refused.commandLine);
    const CliRun run = folder.Run(refused.commandLine);
    EXPECT_EQ(run.exitCode, refused.exitCode);
    EXPECT_EQ(run.standardError, refused.said);
  }
  EXPECT_EQ(folder.Snapshot(), before);

  // The target lies inside the walked folder. src/sub is not walked, a line names it, and only
  // src/a.txt is encrypted, into src/sub/src/.
  const CliRun inside = folder.Run("encrypt -p pw -t src/sub src");
  EXPECT_EQ(inside.exitCode, 0);
  EXPECT_EQ(inside.standardError,
            "src/sub: 这是目标文件夹，其中的文件没有处理\n"
            "src/a.txt: 创建加密文件“src/sub/src/已加密_a.txt”成功！\n");
  // The second run, even with -f, does not re-encrypt the first run's output, because src/sub is
  // still not walked.
  const CliRun quietly = folder.Run("encrypt -q -f -p pw -t src/sub src");
  EXPECT_EQ(quietly.exitCode, 0);
  EXPECT_EQ(quietly.standardError, "src/sub: 这是目标文件夹，其中的文件没有处理\n") << "work not done is told even with -q";
}

// A run whose files all fail has made no folder, however deep its target
// folder: output folders are made only when an output is named in them.
TEST(CliBatchTest, AFailedRunMakesNoFolder) {
  CliFolder folder;
  folder.Write("pw", "secret kx7mpq\n");
  folder.Write("plain.txt", "not encrypted");
  const FolderSnapshot before = folder.Snapshot();
  // Decrypting a plain file fails with exit 3, and none of out, out/deeper or out/deeper/still is
  // made.
  const CliRun run = folder.Run("decrypt -p pw -t out/deeper/still plain.txt");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(folder.Snapshot(), before);
}

// A name longer than the system takes is said to be one, not "missing".
TEST(CliBatchTest, AnOverlongPathIsCalledThat) {
  CliFolder folder;
  folder.Write("pw", "secret kx7mpq\n");
  // A 300-character name fails with exit 2, like a missing source, but gets its own message.
  const std::string overlong(300, 'n');
  const CliRun run = folder.Run("encrypt -p pw -t out " + overlong);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.standardError, overlong + ": 路径太长！\n");
}

TEST(CliBatchTest, OptionsFollowTheUsualConventions) {
  struct Form {
    const char* commandLine;
    const char* output;
  };
  // Equivalent spellings. --target-dir=VALUE gives the value inline. In -qpout1pw, p takes the
  // rest of the cluster, so the password file is out1pw and out2 is the target. In -qt out3, t
  // takes the next argument. -qtout4 attaches the value, and -- comes before a name starting with
  // a dash. The last row puts an option after the sources.
  const Form forms[] = {
      {"encrypt --target-dir=out1 -p pw a.txt", "out1/已加密_a.txt"},
      {"encrypt -qpout1pw -t out2 a.txt", nullptr},
      {"encrypt -qt out3 --password-file pw a.txt", "out3/已加密_a.txt"},
      {"encrypt -qtout4 -p pw -- -dash.txt", "out4/已加密_-dash.txt"},
      {"encrypt -p pw a.txt -t out5", "out5/已加密_a.txt"},
  };
  CliFolder folder;
  folder.Write("pw", "secret kx7mpq\n");
  folder.Write("out1pw", "secret kx7mpq\n");
  folder.Write("a.txt", "a");
  folder.Write("-dash.txt", "dash");
  for (const Form& form : forms) {
    SCOPED_TRACE(form.commandLine);
    const CliRun run = folder.Run(form.commandLine);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    if (form.output != nullptr) {
      EXPECT_FALSE(folder.Read(form.output).empty());
    }
  }
  EXPECT_FALSE(folder.Read("out2/已加密_a.txt").empty());
}

TEST(CliBatchTest, UsageMistakesAreRefusedBeforeAnything) {
  CliFolder folder;
  folder.Write("pw", "secret kx7mpq\n");
  folder.Write("a.txt", "a");
  const FolderSnapshot before = folder.Snapshot();
  // Each is a usage mistake: -t with verify, -t with no value, an empty --target-dir=, -t with no
  // sources, three names without -t, an unknown x in a cluster, and a value given to --quiet.
  for (const char* commandLine : {"verify -t out -p pw a.txt", "encrypt -p pw a.txt -t", "encrypt -p pw --target-dir= a.txt",
                                  "encrypt -p pw -t out", "encrypt -p pw a.txt b.txt c.txt", "encrypt -qx -p pw a.txt",
                                  "encrypt --quiet=yes -p pw -t out a.txt"}) {
    SCOPED_TRACE(commandLine);
    const CliRun run = folder.Run(commandLine);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.standardError.starts_with("zorvanel-cli: ")) << run.standardError;
  }
  EXPECT_EQ(folder.Snapshot(), before);
}

// With nothing to work on, no password is needed: the refusals are all there is.
TEST(CliBatchTest, NothingToDoAsksForNoPassword) {
  CliFolder folder;
  // No -p is given, yet both missing sources are simply refused with exit 2 and nothing is
  // created.
  const CliRun run = folder.Run("encrypt -t out missing.txt gone.txt");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.standardError, "missing.txt: 指定文件不存在！\ngone.txt: 指定文件不存在！\n完成 0 个，失败 2 个\n");
  EXPECT_TRUE(folder.Snapshot().empty());
}

}  // namespace
}  // namespace zorvanel
