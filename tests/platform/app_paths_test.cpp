/*
 * Checks what the program reports about its own file, folder and user, and that replaced command
 * line arguments come back unchanged.
 */
#include "platform/app_paths.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(AppPaths, ProgramFileAndFolder) {
  EXPECT_EQ(ProgramFileName(), "test_platform");
  EXPECT_TRUE(ProgramPath().is_absolute());
  EXPECT_EQ(ProgramDirectory() / ProgramFileName(), ProgramPath());
  EXPECT_FALSE(CurrentUserName().empty());
}

TEST(AppPaths, ReplacedArgumentsAreReturned) {
  // The empty argument must survive, and "two words" must stay one.
  SetCommandLineArguments({"t=/srv/x.ini", "", "two words"});
  EXPECT_EQ(CommandLineArguments(), (std::vector<std::string>{"t=/srv/x.ini", "", "two words"}));
}

}  // namespace
}  // namespace qv
