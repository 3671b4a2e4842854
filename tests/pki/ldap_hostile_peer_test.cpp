// Searches of the public directory against an LDAP peer written here that
// answers the bind and then misbehaves: more entries than asked for, one
// reply of hundreds of megabytes, a reply cut off. The client stops at its
// own limits and says what was wrong.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "pki/ldap_directory.h"
#include "util/exceptions.h"
#include "util/loopback_server.h"

namespace qv {
namespace {

using test::TLoopbackServer;

std::string Length(size_t n) {
  if (n < 128) return std::string(1, static_cast<char>(n));
  std::string bytes = "\x84";
  for (int i = 3; i >= 0; --i) bytes += static_cast<char>((n >> (8 * i)) & 0xFF);
  return bytes;
}
std::string Tlv(unsigned char tag, const std::string& content) {
  return std::string(1, static_cast<char>(tag)) + Length(content.size()) + content;
}
std::string Message(int id, const std::string& op) { return Tlv(0x30, Tlv(0x02, std::string(1, static_cast<char>(id))) + op); }
std::string Done(unsigned char tag) { return Tlv(tag, Tlv(0x0A, std::string(1, '\0')) + Tlv(0x04, "") + Tlv(0x04, "")); }
std::string Entry(int id, const std::string& cn) {
  return Message(id, Tlv(0x64, Tlv(0x04, "cn=" + cn + ",c=au") +
                                   Tlv(0x30, Tlv(0x30, Tlv(0x04, "cn") + Tlv(0x31, Tlv(0x04, cn))))));
}

// The head of an entry whose one certificate value has the size given; the
// value's bytes follow.
std::string HugeEntryHead(int id, size_t valueSize) {
  const std::string valueHead = "\x04" + Length(valueSize);
  const size_t set = valueHead.size() + valueSize;
  const std::string setHead = "\x31" + Length(set);
  const std::string type = Tlv(0x04, "userCertificate;binary");
  const size_t attribute = type.size() + setHead.size() + set;
  const std::string attributeHead = "\x30" + Length(attribute);
  const size_t list = attributeHead.size() + attribute;
  const std::string listHead = "\x30" + Length(list);
  const std::string dn = Tlv(0x04, "cn=big,c=au");
  const size_t entry = dn.size() + listHead.size() + list;
  const std::string entryHead = "\x64" + Length(entry);
  const std::string idTlv = Tlv(0x02, std::string(1, static_cast<char>(id)));
  const size_t message = idTlv.size() + entryHead.size() + entry;
  return "\x30" + Length(message) + idTlv + entryHead + dn + listHead + attributeHead + type + setHead + valueHead;
}

enum class TMode { mWellBehaved, mIgnoresSizeLimit, mHugeValue, mCutOff };

// The length of a BER element whose head is at the text's start, and
// where its content begins; false until the head is all there.
bool ElementSize(const std::string& text, size_t& content, size_t& size) {
  if (text.size() < 2) return false;
  const unsigned char first = static_cast<unsigned char>(text[1]);
  if (first < 0x80) {
    content = 2;
    size = 2 + first;
    return true;
  }
  const size_t count = first & 0x7F;
  if (count == 0 || count > 4 || text.size() < 2 + count) return false;
  size_t length = 0;
  for (size_t i = 0; i < count; ++i) length = length << 8 | static_cast<unsigned char>(text[2 + i]);
  content = 2 + count;
  size = content + length;
  return true;
}

// Reads whole requests; answers a bind with success and a search as the
// mode says.
void Serve(int c, const std::atomic<bool>& stop, TMode mode) {
  std::string buffer;
  while (!stop) {
    size_t content = 0, size = 0;
    while (!(ElementSize(buffer, content, size) && buffer.size() >= size))
      if (!TLoopbackServer::ReadSome(c, buffer, stop)) return;
    const std::string request = buffer.substr(0, size);
    buffer.erase(0, size);
    // MessageID: INTEGER of one byte, then the operation's tag.
    if (request.size() < content + 4 || request[content] != 0x02 || request[content + 1] != 0x01) return;
    const int id = static_cast<unsigned char>(request[content + 2]);
    const unsigned char tag = static_cast<unsigned char>(request[content + 3]);
    if (tag == 0x60) {
      TLoopbackServer::Send(c, Message(id, Done(0x61)));
    } else if (tag == 0x63) {
      switch (mode) {
        case TMode::mWellBehaved:
          for (const char* cn : {"Ann Smith", "Bob Smith"}) TLoopbackServer::Send(c, Entry(id, cn));
          TLoopbackServer::Send(c, Message(id, Done(0x65)));
          break;
        case TMode::mIgnoresSizeLimit:
          for (int i = 0; i < 200000 && !stop; ++i)
            if (!TLoopbackServer::Send(c, Entry(id, "Smith " + std::to_string(i)))) return;
          TLoopbackServer::Send(c, Message(id, Done(0x65)));
          break;
        case TMode::mHugeValue: {
          constexpr size_t kValue = 200u * 1024 * 1024;
          if (!TLoopbackServer::Send(c, HugeEntryHead(id, kValue))) return;
          const std::string chunk(1024 * 1024, 'A');
          for (size_t sent = 0; sent < kValue && !stop; sent += chunk.size())
            if (!TLoopbackServer::Send(c, chunk)) return;
          break;
        }
        case TMode::mCutOff: {
          const std::string entry = Entry(id, "Ann Smith");
          TLoopbackServer::Send(c, entry.substr(0, entry.size() / 2));
          return;
        }
      }
    } else if (tag == 0x42) {
      return;  // unbind
    }
  }
}

TEST(LdapHostilePeer, TheClientStopsAtItsOwnLimitsAndSaysWhy) {
  const struct {
    const char* name;
    TMode mode;
    std::string reason;  // empty: the two entries arrive
  } cases[] = {
      {"well behaved", TMode::mWellBehaved, ""},
      {"ignores the size limit", TMode::mIgnoresSizeLimit, "it sent more than the 50 entries asked for"},
      {"a 200 MB value", TMode::mHugeValue, "a reply of more than 16 MiB was refused"},
      {"a reply cut off", TMode::mCutOff, "the connection ended before the reply was complete"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TMode mode = c.mode;
    TLoopbackServer peer([mode](int fd, const std::atomic<bool>& stop) { Serve(fd, stop, mode); });
    TLdapSettings s;
    s.host = "127.0.0.1";
    s.port = peer.Port();
    s.timeLimit = 5;
    try {
      const auto entries = LdapSearchByName("smith", s);
      EXPECT_EQ(c.reason, "");
      EXPECT_EQ(entries.size(), 2u);
    } catch (const EHL7FailedMethod& e) {
      const std::string what = e.what();
      EXPECT_NE(c.reason, "") << what;
      EXPECT_NE(what.find("could not be searched: " + c.reason), std::string::npos) << what;
      EXPECT_EQ(what.find("Can't contact LDAP server"), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace qv
