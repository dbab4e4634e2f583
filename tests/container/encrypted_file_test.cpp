#include "container/encrypted_file.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::TempFolder;

TEST(EncryptedFileTest, RecordsRoundTripThroughTheCipher) {
  TempFolder folder;
  const std::string path = folder.File("records.bin");
  const ByteBlock content = testing::PatternBytes(10000, 7);
  {
    auto file = EncryptedFile::Open(SystemFiles(), path, kOpenCreateWrite, kShareReadWrite, "secret", 4);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(WriteInt32(*file, 20071217));
    ASSERT_TRUE(WriteText(*file, "0123456789abcdef0123456789abcdef"));
    ASSERT_TRUE(WriteBlock(*file, content));
    ASSERT_TRUE(file->Close());
  }
  const auto onDisk = testing::ReadBytes(path);
  ASSERT_EQ(onDisk.size(), 4u + 32u + 4u + content.size());
  EXPECT_EQ(onDisk[0], 0x31);
  EXPECT_EQ(onDisk[3], 0x01);

  auto file = EncryptedFile::Open(SystemFiles(), path, kOpenRead, kShareReadWrite, "secret", 4);
  ASSERT_NE(file, nullptr);
  std::int32_t magic = 0;
  ASSERT_TRUE(ReadInt32(*file, magic));
  EXPECT_EQ(magic, 20071217);
  EXPECT_EQ(ReadText(*file, 32), "0123456789abcdef0123456789abcdef");
  ByteBlock block;
  ASSERT_TRUE(ReadBlock(*file, block));
  EXPECT_EQ(block, content);
}

}  // namespace
}  // namespace zorvanel
