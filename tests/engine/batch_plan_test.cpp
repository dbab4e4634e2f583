// The batch planner's checks before the first byte, over a folder tree held
// in memory (so that troubles the tests' user cannot make on a real disk, such
// as a folder root may not enter, are in reach), and the run's own record of
// its outputs on a file system that folds the case of names.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/batch_plan.h"
#include "engine/run_outputs.h"
#include "platform/files.h"

namespace zorvanel {
namespace {

constexpr PathConventions kLinuxPaths{'/'};

// A folder tree in memory: each path has its facts, each folder its entries.
// Paths are looked up as spelled ("a/b"), or folded to lower case when the
// tree stands for a case-folding file system.
class TreeFolders final : public Folders {
 public:
  explicit TreeFolders(bool foldsCase = false) : foldsCase_(foldsCase) {}

  void AddFolder(const std::string& path) { add(path, PathKind::Folder); }
  void AddFile(const std::string& path) { add(path, PathKind::RegularFile); }
  // The same folder under a second name (a link given on the command line).
  void AddAlias(const std::string& alias, const std::string& path) { facts_[key(alias)] = facts_.at(key(path)); }
  void MakeUnlistable(const std::string& folder) { unlistable_.push_back(key(folder)); }
  void MakeUnenterable(const std::string& folder) { unenterable_.push_back(key(folder)); }
  void MakeUnwritable(const std::string& folder) { unwritable_.push_back(key(folder)); }

  std::optional<std::vector<FolderEntry>> List(const std::string& folder) override {
    if (contains(unlistable_, key(folder)) || !entries_.contains(key(folder))) return std::nullopt;
    return entries_.at(key(folder));
  }
  PathFacts Facts(const std::string& path) override {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && contains(unenterable_, key(path.substr(0, slash)))) {
      return PathFacts{.trouble = LookTrouble::Denied};
    }
    if (path.size() > 255) return PathFacts{.trouble = LookTrouble::TooLong};
    const auto found = facts_.find(key(path));
    return found == facts_.end() ? PathFacts{} : found->second;
  }
  bool Make(const std::string&) override { return false; }
  bool RemoveEmpty(const std::string&) override { return false; }
  bool MayEnterAndWrite(const std::string& folder) override {
    return Facts(folder).kind == PathKind::Folder && !contains(unwritable_, key(folder));
  }

 private:
  static bool contains(const std::vector<std::string>& list, const std::string& item) {
    for (const std::string& entry : list) {
      if (entry == item) return true;
    }
    return false;
  }
  // Spellings of one path meet: "./a", "a/" and "a" are the same.
  std::string key(std::string path) const {
    while (path.starts_with("./")) path.erase(0, 2);
    while (path.size() > 1 && path.ends_with('/')) path.pop_back();
    if (path.empty()) path = ".";
    if (foldsCase_) {
      for (char& byte : path) byte = static_cast<char>(std::tolower(static_cast<unsigned char>(byte)));
    }
    return path;
  }
  void add(const std::string& path, PathKind kind) {
    facts_[key(path)] = PathFacts{.kind = kind, .identity = {1, ++lastFile_}, .size = 10};
    if (kind == PathKind::Folder) entries_[key(path)];
    if (path == ".") return;
    const std::size_t slash = path.rfind('/');
    const std::string parent = slash == std::string::npos ? "." : path.substr(0, slash);
    entries_[key(parent)].push_back({path.substr(slash == std::string::npos ? 0 : slash + 1), false});
  }

  bool foldsCase_;
  std::uint64_t lastFile_ = 0;
  std::map<std::string, PathFacts> facts_;
  std::map<std::string, std::vector<FolderEntry>> entries_;
  std::vector<std::string> unlistable_;
  std::vector<std::string> unenterable_;
  std::vector<std::string> unwritable_;
};

// src/a.txt, src/sub/b.txt, src/vault/ (the usual target), lone.txt, a file named like a folder.
TreeFolders MakeTree() {
  TreeFolders tree;
  tree.AddFolder(".");
  tree.AddFolder("src");
  tree.AddFile("src/a.txt");
  tree.AddFolder("src/sub");
  tree.AddFile("src/sub/b.txt");
  tree.AddFolder("src/vault");
  tree.AddFile("lone.txt");
  tree.AddAlias("src-link", "src");
  return tree;
}

BatchPlan Plan(TreeFolders& tree, const std::string& targetFolder, std::vector<std::string> sources,
               BatchKind kind = BatchKind::Encrypt) {
  BatchRequest request;
  request.kind = kind;
  request.targetFolder = targetFolder;
  request.sources = std::move(sources);
  return PlanBatch(request, tree, kLinuxPaths);
}

TEST(BatchPlanTest, TheTargetFolderIsRefusedOrReportedNeverSkippedInSilence) {
  struct Case {
    const char* name;
    std::string targetFolder;
    std::vector<std::string> sources;
    std::optional<TargetFolderRefusal> refusal;
    std::vector<std::string> leftOut;
  };
  const Case cases[] = {
      {"a source folder itself", "src", {"src"}, TargetFolderRefusal::IsSourceFolder, {}},
      {"a source folder through a link", "src-link", {"lone.txt", "src"}, TargetFolderRefusal::IsSourceFolder, {}},
      {"a source folder, spelled with a slash", "src/", {"src"}, TargetFolderRefusal::IsSourceFolder, {}},
      {"inside a walked folder", "src/vault", {"src"}, std::nullopt, {"src/vault"}},
      {"inside the current folder walked", "src", {"."}, std::nullopt, {"./src"}},
      {"a regular file", "lone.txt", {"src"}, TargetFolderRefusal::NotAFolder, {}},
      {"under a regular file", "lone.txt/out", {"src"}, TargetFolderRefusal::NotAFolder, {}},
      {"missing, under a folder that takes it", "new/deeper", {"src"}, std::nullopt, {}},
      {"elsewhere, not walked", "src/vault", {"lone.txt"}, std::nullopt, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    TreeFolders tree = MakeTree();
    const BatchPlan plan = Plan(tree, test.targetFolder, test.sources);
    EXPECT_EQ(plan.targetFolderRefusal, test.refusal);
    EXPECT_EQ(plan.leftOut, test.leftOut);
    if (plan.targetFolderRefusal) EXPECT_TRUE(plan.items.empty()) << "a refused run plans nothing";
  }
}

TEST(BatchPlanTest, AnUnwritableTargetFolderIsRefusedWhereverTheRunWouldMakeIt) {
  TreeFolders tree = MakeTree();
  tree.MakeUnwritable(".");
  EXPECT_EQ(Plan(tree, "out/deeper", {"lone.txt"}).targetFolderRefusal, TargetFolderRefusal::Unwritable);
  EXPECT_EQ(Plan(tree, "src", {"lone.txt"}).targetFolderRefusal, std::nullopt) << "src itself is writable";
  EXPECT_EQ(Plan(tree, "out", {"lone.txt"}, BatchKind::Verify).targetFolderRefusal, std::nullopt)
      << "verifying writes nothing";
}

TEST(BatchPlanTest, FoldersThatCannotBeReadOrEnteredAreOneRefusalEach) {
  TreeFolders tree = MakeTree();
  tree.MakeUnlistable("src/sub");
  tree.AddFolder("closed");
  tree.AddFile("closed/x.txt");
  tree.AddFile("closed/y.txt");
  tree.MakeUnenterable("closed");
  const std::string tooLong = "src/" + std::string(300, 'n');

  const BatchPlan plan = Plan(tree, "out", {"src", "closed", tooLong, "missing.txt"});
  std::vector<std::pair<std::string, std::optional<PlanRefusal>>> seen;
  for (const BatchItem& item : plan.items) seen.emplace_back(item.source, item.refusal);
  using Seen = decltype(seen);
  EXPECT_EQ(seen, (Seen{{"src/a.txt", std::nullopt},
                        {"src/sub", PlanRefusal::FolderUnreadable},
                        {"closed", PlanRefusal::FolderNotEnterable},
                        {tooLong, PlanRefusal::PathTooLong},
                        {"missing.txt", PlanRefusal::SourceMissing}}));
  EXPECT_EQ(plan.leftOut, (std::vector<std::string>{}));
}

// Where the file system ignores case, two sources whose outputs differ only
// in case meet at one output before any work: the one listed first keeps it,
// whichever file of a run side by side would have finished first.
TEST(BatchPlanTest, OutputsThatDifferOnlyInCaseAreOneTargetOnWindows) {
  TreeFolders tree;
  tree.AddFolder(".");
  tree.AddFile("d1\\Notes.TXT");
  tree.AddFile("d2\\notes.txt");
  BatchRequest request;
  request.targetFolder = "out";
  request.sources = {"d1\\Notes.TXT", "d2\\notes.txt"};
  const BatchPlan plan = PlanBatch(request, tree, kWindowsPaths);
  ASSERT_EQ(plan.items.size(), 2u);
  EXPECT_EQ(plan.items[0].refusal, std::nullopt);
  EXPECT_EQ(plan.items[1].refusal, PlanRefusal::TargetTaken);

  // Byte for byte where names are compared so.
  request.sources = {"d1/Notes.TXT", "d2/notes.txt"};
  tree.AddFolder("d1");
  tree.AddFile("d1/Notes.TXT");
  tree.AddFolder("d2");
  tree.AddFile("d2/notes.txt");
  for (const BatchItem& item : PlanBatch(request, tree, kLinuxPaths).items) EXPECT_EQ(item.refusal, std::nullopt);
}

// Names the plan cannot tell apart by spelling are caught where they are
// named: the second output would land on the first, and is refused, whether
// the run may replace files (looked at first) or not (refused by the naming).
// A folder encrypted in place holds "a.txt" beside "已加密_a.txt"; decrypted,
// both would become "已解密_a.txt". The file named as an encrypted one keeps
// the output whatever the order, and the plan records which files the walk
// found.
TEST(BatchPlanTest, DecryptingTheFileNamedAsEncryptedKeepsTheOutputBothWouldGet) {
  TreeFolders tree;
  tree.AddFolder(".");
  tree.AddFolder("docs");
  tree.AddFile("docs/a.txt");
  tree.AddFile("docs/已加密_a.txt");
  tree.AddFile("b.txt");
  tree.AddFile("已加密_b.txt");
  for (const BatchKind kind : {BatchKind::Decrypt, BatchKind::Encrypt}) {
    const BatchPlan plan = Plan(tree, "out", {"docs", "b.txt", "已加密_b.txt"}, kind);
    ASSERT_EQ(plan.items.size(), 4u);
    std::vector<std::optional<PlanRefusal>> refusals;
    std::vector<bool> found;
    for (const BatchItem& item : plan.items) {
      refusals.push_back(item.refusal);
      found.push_back(item.foundInFolder);
    }
    EXPECT_EQ(found, (std::vector<bool>{true, true, false, false}));
    if (kind == BatchKind::Decrypt) {
      EXPECT_EQ(refusals, (std::vector<std::optional<PlanRefusal>>{PlanRefusal::TargetTaken, std::nullopt,
                                                                   PlanRefusal::TargetTaken, std::nullopt}));
    } else {
      // Encrypting, the names meet too ("已加密_" is exchanged, not doubled):
      // the order given decides.
      EXPECT_EQ(refusals, (std::vector<std::optional<PlanRefusal>>{std::nullopt, PlanRefusal::TargetTaken,
                                                                   std::nullopt, PlanRefusal::TargetTaken}));
    }
  }
}

TEST(RunOutputsTest, AnOutputNeverReplacesAnotherOfTheSameRunOnACaseFoldingFileSystem) {
  for (const bool mayReplace : {true, false}) {
    SCOPED_TRACE(mayReplace ? "may replace" : "create only");
    TreeFolders disk(/*foldsCase=*/true);
    disk.AddFolder("out");
    RunOutputs outputs(disk);
    int named = 0;
    const auto publishAs = [&](const std::string& path) {
      return [&, path] {
        if (!mayReplace && disk.Facts(path).kind != PathKind::Missing) return Publication::TargetExists;
        ++named;
        disk.AddFile(path);
        return Publication::Published;
      };
    };

    EXPECT_EQ(outputs.Publish("out/Report.txt", mayReplace, publishAs("out/Report.txt")), Publication::Published);
    EXPECT_TRUE(outputs.Holds("out/REPORT.txt"));
    EXPECT_EQ(outputs.Publish("out/report.TXT", mayReplace, publishAs("out/report.TXT")), std::nullopt);
    EXPECT_EQ(named, 1) << "the second output was never named";
    EXPECT_EQ(outputs.Publish("out/other.txt", mayReplace, publishAs("out/other.txt")), Publication::Published);
    EXPECT_FALSE(outputs.Holds("out/third.txt"));
  }
}

}  // namespace
}  // namespace zorvanel
