// The binary file a form carries.
#include "framework/binary_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "framework/settings_test_support.h"

namespace qv {
namespace {

using BinaryFile = test::TempFolderTest;

TEST_F(BinaryFile, LoadsKeepsTheNameAndComparesData) {
  // The explicit length keeps the zero byte and what follows it; without it the string would end
  // after A.
  const std::string bytes("A\0B\xff", 4);
  WriteFile(Path("blob.bin"), bytes);
  TebBinaryFile f;
  EXPECT_TRUE(f.IsEmpty());
  f.SetBinaryName(Path("blob.bin").string());
  EXPECT_EQ(f.BinaryName(), "blob.bin");
  EXPECT_EQ(BinaryFileToString(f), bytes);

  TebBinaryFile g;
  EXPECT_FALSE(f.SameData(&g));
  TebBinaryFile empty;
  EXPECT_TRUE(g.SameData(&empty));
  std::stringstream s;
  f.SaveToStream(s);
  g.LoadFromStream(s);
  EXPECT_TRUE(f.SameData(&g));
  EXPECT_FALSE(f.ShouldWriteData(&g));
  // With nothing to compare against, the answer depends on whether there is data at all.
  EXPECT_TRUE(f.ShouldWriteData(nullptr));
  EXPECT_FALSE(TebBinaryFile().ShouldWriteData(nullptr));

  // An empty name also drops the data loaded before.
  f.SetBinaryName("");
  EXPECT_TRUE(f.IsEmpty());
  f.SetBinaryName("missing.bin");  // no such file: name only
  EXPECT_EQ(f.BinaryName(), "missing.bin");
  EXPECT_TRUE(f.IsEmpty());
  // Loading by path throws for a missing file, where setting the name does not.
  EXPECT_THROW(f.LoadFromFile(Path("missing.bin").string()), std::runtime_error);
}

}  // namespace
}  // namespace qv
