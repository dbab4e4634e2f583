/*
 * Maps the numbered open and share modes onto the files seam's Access, Disposition and Share, then
 * hands the opened file to EncryptedFile::Adopt. It writes or checks the payload content as a
 * digest text followed by a content block.
 */
#include "support/reference_payload.h"

#include "container/digest_text.h"
#include "payload/payload_layout.h"

namespace zorvanel {
namespace {

struct OpenMeaning {
  Access access;
  Disposition disposition;
};

// Indexed by open mode - 1.
constexpr OpenMeaning kOpenMeanings[] = {
    {Access::Read, Disposition::OpenExisting},      {Access::Write, Disposition::OpenExisting},
    {Access::ReadWrite, Disposition::OpenExisting}, {Access::Write, Disposition::CreateAlways},
    {Access::Write, Disposition::OpenAlways},       {Access::ReadWrite, Disposition::OpenAlways},
};

// Indexed by share mode - 1.
constexpr Share kShareMeanings[] = {Share::ReadWrite, Share::WriteOnly, Share::ReadOnly, Share::None};

}  // namespace

std::unique_ptr<EncryptedFile> OpenEncryptedFile(Files& files, const std::string& path, OpenMode openMode,
                                                 ShareMode shareMode, std::string_view password,
                                                 std::int32_t plainPrefix) {
  const auto open = static_cast<std::int32_t>(openMode);
  const auto share = static_cast<std::int32_t>(shareMode);
  // Both numbers are checked before they index the tables: CreateWrite is 4, giving
  // kOpenMeanings[3], Write with CreateAlways, and ShareMode::None is 4, giving Share::None.
  if (path.empty() || open < 1 || open > 6 || share < 1 || share > 4) return nullptr;
  const OpenMeaning& mode = kOpenMeanings[open - 1];
  return EncryptedFile::Adopt(files.Open(path, mode.access, mode.disposition, kShareMeanings[share - 1]), password,
                              plainPrefix);
}

bool WriteWholeContent(EncryptedFile& file, std::span<const std::uint8_t> content) {
  if (content.size() > static_cast<std::uint64_t>(kMaxContentLength)) return false;
  // The length is checked before anything is written, and && leaves the block unwritten when the
  // digest text fails.
  return WriteText(file, DigestText(content)) && WriteBlock(file, content);
}

PayloadCheck ReadWholeContent(EncryptedFile& file, ByteBlock& content) {
  const std::string stored = ReadText(file, static_cast<std::int32_t>(kDigestTextLength));
  // A block that cannot be read whole leaves the content empty; it is then
  // judged like any other content, by its digest.
  content.clear();
  (void)ReadBlock(file, content);
  if (stored == DigestText(content)) return PayloadCheck::Good;
  content.clear();
  // The mismatching content is dropped and shrink_to_fit asks for its storage to be released, so
  // the caller gets an empty block back.
  content.shrink_to_fit();
  return PayloadCheck::ContentTampered;
}

}  // namespace zorvanel
