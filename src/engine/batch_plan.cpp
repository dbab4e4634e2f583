#include "engine/batch_plan.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/path_names.h"

namespace zorvanel {
namespace {

// The name a folder's files are gathered under in the target folder; empty
// for names that would not make a folder of their own ("/", ".", "..", "C:").
std::string FolderName(std::string folder, const PathConventions& conventions) {
  while (folder.size() > 1 && EndsWithSeparator(folder, conventions)) folder.pop_back();
  std::string name = FileNamePart(folder, conventions);
  if (name == "." || name == ".." || name.ends_with(':')) return {};
  return name;
}

// The file system's key for the name where it ignores case (Windows); the
// name itself where names are compared byte for byte.
std::string NameKey(const std::string& path, const PathConventions& conventions) {
  return conventions.nameKey != nullptr ? conventions.nameKey(path) : path;
}

// Whether the target folder can take outputs. A missing one is made by the
// run, so the nearest folder on the way that exists is asked instead.
std::optional<TargetFolderRefusal> CheckTargetFolder(const std::string& targetFolder, Folders& folders,
                                                     const PathConventions& conventions) {
  std::string folder = targetFolder.empty() ? "." : targetFolder;
  for (;;) {
    const PathFacts facts = folders.Facts(folder);
    if (facts.kind == PathKind::Folder) {
      if (folders.MayEnterAndWrite(folder)) return std::nullopt;
      return TargetFolderRefusal::Unwritable;
    }
    if (facts.kind != PathKind::Missing || facts.trouble != LookTrouble::None) {
      return facts.kind == PathKind::Missing ? TargetFolderRefusal::Unwritable : TargetFolderRefusal::NotAFolder;
    }
    std::string parent = ParentOf(folder, conventions);
    if (parent.empty() || parent == folder) return TargetFolderRefusal::Unwritable;
    folder = std::move(parent);
  }
}

// What a failed look at a source tells the user.
PlanRefusal RefusalOf(const PathFacts& facts) {
  switch (facts.trouble) {
    case LookTrouble::None: return PlanRefusal::SourceMissing;
    case LookTrouble::Denied: return PlanRefusal::FolderNotEnterable;
    case LookTrouble::TooLong: return PlanRefusal::PathTooLong;
  }
  return PlanRefusal::SourceMissing;
}

class Planner {
 public:
  Planner(const BatchRequest& request, Folders& folders, const PathConventions& conventions)
      : request_(request), folders_(folders), conventions_(conventions) {
    plan_.kind = request.kind;
    plan_.targetFolder = request.targetFolder;
    plan_.replaceExisting = request.replaceExisting;
    plan_.removeSources = request.removeSources;
    plan_.passwordFile = request.passwordFile;
    plan_.format = request.format;
    if (!writes()) return;
    plan_.targetFolderRefusal = CheckTargetFolder(request.targetFolder, folders_, conventions_);
    const PathFacts targetFolder = folders_.Facts(request.targetFolder);
    if (targetFolder.kind == PathKind::Folder) targetFolderIdentity_ = targetFolder.identity;
  }

  BatchPlan Make() {
    if (plan_.targetFolderRefusal) return std::move(plan_);
    for (const std::string& source : request_.sources) addSource(source);
    if (plan_.targetFolderRefusal) {
      plan_.items.clear();
      plan_.leftOut.clear();
      return std::move(plan_);
    }
    if (writes()) {
      for (BatchItem& item : plan_.items) {
        if (claimsFirst(item)) checkTarget(item);
      }
      for (BatchItem& item : plan_.items) {
        if (!claimsFirst(item)) checkTarget(item);
      }
    }
    return std::move(plan_);
  }

 private:
  [[nodiscard]] bool writes() const { return request_.kind != BatchKind::Verify; }

  // Decrypting, a file named as an encrypted file claims its output before
  // the others: in a folder encrypted in place, "a.txt" stands beside
  // "已加密_a.txt", and both would be decrypted to "已解密_a.txt", but only
  // the second is an encrypted file. Otherwise the order given decides.
  [[nodiscard]] bool claimsFirst(const BatchItem& item) const {
    if (request_.kind != BatchKind::Decrypt) return false;
    return FileNamePart(item.source, conventions_).starts_with(TextOf(Text::EncryptedPrefix));
  }

  [[nodiscard]] bool isTargetFolder(const FileIdentity& identity) const {
    return targetFolderIdentity_ && identity == *targetFolderIdentity_;
  }

  void addSource(const std::string& source) {
    const PathFacts facts = folders_.Facts(source);
    if (facts.kind == PathKind::Folder && isTargetFolder(facts.identity)) {
      plan_.targetFolderRefusal = TargetFolderRefusal::IsSourceFolder;
      return;
    }
    if (facts.kind == PathKind::Folder) {
      std::vector<std::string> subFolders;
      if (std::string name = FolderName(source, conventions_); !name.empty()) subFolders.push_back(std::move(name));
      walk(source, facts.identity, subFolders);
    } else {
      addFile(source, facts, {}, false);
    }
  }

  void addFile(const std::string& source, const PathFacts& facts, const std::vector<std::string>& subFolders,
               bool foundInFolder) {
    BatchItem item;
    item.source = source;
    item.subFolders = subFolders;
    item.foundInFolder = foundInFolder;
    item.size = facts.size;
    if (facts.kind == PathKind::Other) {
      item.refusal = PlanRefusal::SourceNotRegular;
    } else if (facts.kind != PathKind::RegularFile) {
      item.refusal = RefusalOf(facts);
    } else {
      sourceIdentities_.insert(facts.identity);
    }
    if (writes()) item.target = targetOf(source, subFolders);
    plan_.items.push_back(std::move(item));
  }

  // Depth first, entries by name. A link is followed only to a file; the
  // target folder, met inside a walked folder, is left out (and reported),
  // and no folder is walked twice.
  void walk(const std::string& folder, const FileIdentity& identity, std::vector<std::string>& subFolders) {
    if (!walked_.insert(identity).second) return;
    std::optional<std::vector<FolderEntry>> entries = folders_.List(folder);
    if (!entries) return refuseFolder(folder, PlanRefusal::FolderUnreadable, subFolders);
    std::sort(entries->begin(), entries->end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    for (const FolderEntry& entry : *entries) {
      const std::string path = JoinPath(folder, entry.name, conventions_);
      PathFacts facts = folders_.Facts(path);
      // Nothing in a folder that may be read but not entered can be looked
      // at: one line for the folder says so, not one per entry.
      if (facts.trouble == LookTrouble::Denied && !entry.isLink) {
        return refuseFolder(folder, PlanRefusal::FolderNotEnterable, subFolders);
      }
      if (facts.kind == PathKind::Folder && entry.isLink) facts.kind = PathKind::Other;
      if (facts.kind == PathKind::Folder) {
        if (isTargetFolder(facts.identity)) {
          plan_.leftOut.push_back(path);
          continue;
        }
        subFolders.push_back(entry.name);
        walk(path, facts.identity, subFolders);
        subFolders.pop_back();
      } else {
        addFile(path, facts, subFolders, true);
      }
    }
  }

  // The folder stands in the plan as one refused entry.
  void refuseFolder(const std::string& folder, PlanRefusal refusal, const std::vector<std::string>& subFolders) {
    BatchItem item;
    item.source = folder;
    item.subFolders = subFolders;
    item.refusal = refusal;
    plan_.items.push_back(std::move(item));
  }

  std::string targetOf(const std::string& source, const std::vector<std::string>& subFolders) const {
    std::string folder = request_.targetFolder;
    for (const std::string& name : subFolders) folder = JoinPath(folder, name, conventions_);
    const std::string name = FileNamePart(source, conventions_);
    if (request_.kind == BatchKind::Encrypt) {
      return JoinPath(folder, EncryptedName(name, request_.format), conventions_);
    }
    // The format decides a decrypted file's name: read from the source's marker.
    const std::optional<FileFormat> format = request_.formatOf ? request_.formatOf(source) : std::nullopt;
    return JoinPath(folder, DecryptedName(name, format.value_or(FileFormat::Compatible)), conventions_);
  }

  // No output may replace a source of the run or another output of it; an
  // existing file is replaced only when asked.
  void checkTarget(BatchItem& item) {
    if (item.refusal) return;
    const PathFacts existing = targetFacts(item.target);
    if (existing.kind != PathKind::Missing && sourceIdentities_.contains(existing.identity)) {
      item.refusal = PlanRefusal::TargetIsSource;
    } else if (!targets_.insert(NameKey(item.target, conventions_)).second) {
      item.refusal = PlanRefusal::TargetTaken;
    } else if (existing.kind != PathKind::Missing && !request_.replaceExisting) {
      item.refusal = PlanRefusal::TargetExists;
    }
  }

  // What is at a target. Nothing is inside a folder that is missing: in a
  // target folder the run is still to make (nearly every run into a fresh
  // one) a look at each folder settles all of its files, instead of a look
  // at every target.
  PathFacts targetFacts(const std::string& target) {
    const std::string folder = ParentOf(target, conventions_);
    if (folder.empty()) return folders_.Facts(target);
    const auto [known, added] = folderMissing_.try_emplace(folder, false);
    if (added) {
      const PathFacts facts = folders_.Facts(folder);
      known->second = facts.kind == PathKind::Missing && facts.trouble == LookTrouble::None;
    }
    return known->second ? PathFacts{} : folders_.Facts(target);
  }

  const BatchRequest& request_;
  Folders& folders_;
  const PathConventions& conventions_;
  BatchPlan plan_;
  std::optional<FileIdentity> targetFolderIdentity_;
  std::set<FileIdentity> sourceIdentities_;
  std::set<FileIdentity> walked_;
  std::set<std::string> targets_;
  std::map<std::string, bool> folderMissing_;  // by the folder's path: nothing there when the plan looked
};

}  // namespace

BatchPlan PlanBatch(const BatchRequest& request, Folders& folders, const PathConventions& conventions) {
  return Planner(request, folders, conventions).Make();
}

std::function<std::optional<FileFormat>(const std::string&)> FormatReader(Files& files) {
  return [&files](const std::string& source) { return FormatOfFile(files, source); };
}

}  // namespace zorvanel
