#include "util/lazy_library.h"

#include <gtest/gtest.h>

#include "util/encoders.h"
#include "util/http_get.h"

namespace qv {
namespace {

TEST(LazyLibrary, AMissingLibraryOrFunctionIsReportedNotCalled) {
  EXPECT_EQ(OpenLazyLibrary("libqv-no-such-library.so.0"), nullptr);
  void* libc = OpenLazyLibrary("libc.so.6");
  ASSERT_NE(libc, nullptr);
  size_t (*length)(const char*) = nullptr;
  EXPECT_TRUE(BindLazyFunction(libc, "strlen", length));
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("four"), 4u);
  int (*missing)() = nullptr;
  EXPECT_FALSE(BindLazyFunction(libc, "qv_no_such_function", missing));
  EXPECT_EQ(missing, nullptr);
}

// The digest and the HTTP client reach their libraries on first use.
TEST(LazyLibrary, TheDigestAndTheHttpClientOpenTheirLibraries) {
  EXPECT_EQ(MD5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // Refused by the client before any connection is made, and a closed port.
  for (const char* url : {"ftp://127.0.0.1:9/x", "http://127.0.0.1:9/x"}) {
    try {
      HttpGet(url);
      ADD_FAILURE() << url;
    } catch (const EHttpError& e) {
      EXPECT_EQ(e.Status, 0) << url;
      EXPECT_NE(std::string(e.what()).find(url), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace qv
