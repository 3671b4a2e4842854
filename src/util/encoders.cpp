/*
 * Turns bytes and values into the text forms used in messages and mail, and checks or decodes some
 * of them. The functions stand alone, apart from Base64EncodeStream, which reads a stream for
 * Base64Encode, and RFC822Now, which calls RFC822DateTime. The only state kept between calls is
 * the OpenSSL binding that Crypto makes for MD5Hex. Failures of the system or of OpenSSL are
 * thrown, while the checks answer false.
 */
#include "util/encoders.h"
#include "platform/sys_exceptions.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/random.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "util/lazy_library.h"

namespace qv {

namespace {

// OpenSSL's digest, opened on the first digest (see lazy_library.h); null
// when it cannot be opened.
struct TCrypto {
  decltype(&EVP_Digest) Digest;
  decltype(&EVP_md5) MD5;
};
const TCrypto* Crypto() {
  // The initialiser runs once, even with several threads calling. A failure is kept as well: after
  // one null every later digest fails without another try.
  static const TCrypto* const crypto = []() -> const TCrypto* {
    void* lib = OpenLazyLibrary(QV_CRYPTO_LIBRARY);
    static TCrypto c;
    if (!lib || !BindLazyFunction(lib, "EVP_Digest", c.Digest) || !BindLazyFunction(lib, "EVP_md5", c.MD5))
      return nullptr;
    return &c;
  }();
  return crypto;
}

// T[n] is the remainder of n x 2^8 under 0x1021, most significant bit first.
constexpr std::array<uint16_t, 256> MakeCrcTable() {
  std::array<uint16_t, 256> T{};
  for (unsigned N = 0; N < 256; ++N) {
    uint16_t V = static_cast<uint16_t>(N << 8);
    // One shift for each bit of N. For N = 1, 0x0100 reaches 0x8000 after seven; the eighth drops
    // the top bit and leaves 0x1021.
    for (int K = 0; K < 8; ++K) V = static_cast<uint16_t>(V & 0x8000 ? (V << 1) ^ 0x1021 : V << 1);
    T[N] = V;
  }
  return T;
}
constexpr auto CrcTable = MakeCrcTable();

const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char C) {
  if (C >= 'A' && C <= 'Z') return C - 'A';
  if (C >= 'a' && C <= 'z') return C - 'a' + 26;
  if (C >= '0' && C <= '9') return C - '0' + 52;
  if (C == '+') return 62;
  if (C == '/') return 63;
  return -1;
}

}  // namespace

uint16_t Crc16String(std::string_view Text, uint16_t Initial) {
  // The update is the reflected (low byte first) form over the unreflected
  // table; odd, but identifiers already issued carry check characters made
  // this way.
  uint16_t V = Initial;
  // Bytes 01 01 from 0: the first gives T[0x01] = 0x1021; the second looks up 0x21 ^ 0x01 = 0x20,
  // and 0x2462 ^ 0x10 = 0x2472. Passing a result as Initial continues the sum over further text.
  for (unsigned char B : Text) V = static_cast<uint16_t>(CrcTable[(V ^ B) & 0xFF] ^ (V >> 8));
  return V;
}

std::string Base64Encode(std::string_view Bytes) {
  std::string R;
  R.reserve((Bytes.size() + 2) / 3 * 4);
  size_t I = 0;
  for (; I + 3 <= Bytes.size(); I += 3) {
    // The uint8_t casts keep a byte of 0x80 or more from being sign-extended over its neighbours.
    const uint32_t G = uint32_t(uint8_t(Bytes[I])) << 16 | uint32_t(uint8_t(Bytes[I + 1])) << 8 | uint8_t(Bytes[I + 2]);
    R += Alphabet[G >> 18];
    R += Alphabet[(G >> 12) & 63];
    R += Alphabet[(G >> 6) & 63];
    R += Alphabet[G & 63];
  }
  const size_t Left = Bytes.size() - I;
  // One byte left gives two characters and "==", two give three and "=": "M" becomes "TQ==", "Ma"
  // becomes "TWE=".
  if (Left) {
    uint32_t G = uint32_t(uint8_t(Bytes[I])) << 16;
    if (Left == 2) G |= uint32_t(uint8_t(Bytes[I + 1])) << 8;
    R += Alphabet[G >> 18];
    R += Alphabet[(G >> 12) & 63];
    R += Left == 2 ? Alphabet[(G >> 6) & 63] : '=';
    R += '=';
  }
  return R;
}

bool IsBase64Text(std::string_view Text) {
  bool padding = false;
  for (unsigned char c : Text) {
    if (c == '\r' || c == '\n' || c == ' ' || c == '\t') continue;
    if (c == '=') {
      padding = true;
      continue;
    }
    const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                          c == '/';
    // Once an "=" was seen, only blanks, tabs, line breaks and more "=" may follow. The length is
    // not checked, and an empty text passes.
    if (!alphabet || padding) return false;
  }
  return true;
}

std::string Base64Decode(std::string_view Text) {
  std::string R;
  R.reserve(Text.size() / 4 * 3 + 2);
  uint32_t G = 0;
  int N = 0;
  for (char C : Text) {
    const int V = Base64Value(C);
    // Padding is skipped here too, so the count left in N alone decides how the text ends.
    if (V < 0) continue;
    G = G << 6 | uint32_t(V);
    if (++N == 4) {
      R += char(G >> 16);
      R += char(G >> 8);
      R += char(G);
      G = 0;
      N = 0;
    }
  }
  // Three characters hold 18 bits, which is two bytes and 2 spare bits; two hold 12, one byte and
  // 4 spare. The shifts drop the spare bits.
  if (N == 3) {
    R += char(G >> 10);
    R += char(G >> 2);
  } else if (N == 2) {
    R += char(G >> 4);
  }
  return R;
}

std::string Base64EncodeStream(std::istream* Stream) {
  if (!Stream) throw EAssertionFailed("Passes nil stream to Base64EncodeStream (tcputils)");
  // A stream read to its end carries failure bits, and seekg does not move a failed stream, so
  // clear comes first.
  Stream->clear();
  Stream->seekg(0);
  const std::string Bytes((std::istreambuf_iterator<char>(*Stream)), std::istreambuf_iterator<char>());
  return Base64Encode(Bytes);
}

std::string MD5Hex(std::string_view Text) {
  unsigned char Digest[EVP_MAX_MD_SIZE];
  unsigned int Len = 0;
  const TCrypto* C = Crypto();
  if (!C || C->Digest(Text.data(), Text.size(), Digest, &Len, C->MD5(), nullptr) != 1)
    throw std::runtime_error("MD5 digest failed");
  static const char Hex[] = "0123456789abcdef";
  std::string R;
  for (unsigned int I = 0; I < Len; ++I) {
    R += Hex[Digest[I] >> 4];
    R += Hex[Digest[I] & 15];
  }
  return R;
}

std::string RFC822DateTime(std::time_t When) {
  std::tm Local{};
  if (!localtime_r(&When, &Local)) throw std::runtime_error("RFC822DateTime: time out of range");
  // The names are fixed: a mail date is English whatever the user's locale.
  static const char* Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The whole offset, minutes included (Adelaide is +0930).
  const long Offset = Local.tm_gmtoff / 60;
  // The sign is printed apart from the digits, because a negative remainder would spoil the
  // minutes: -210 gives "-", 3 and 30, so -0330.
  const long Abs = std::labs(Offset);
  char Buf[64];
  std::snprintf(Buf, sizeof Buf, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", Days[Local.tm_wday], Local.tm_mday,
                Months[Local.tm_mon], Local.tm_year + 1900, Local.tm_hour, Local.tm_min, Local.tm_sec,
                Offset < 0 ? '-' : '+', Abs / 60, Abs % 60);
  return Buf;
}

std::string RFC822Now() { return RFC822DateTime(std::time(nullptr)); }

bool IsValidEmailAddress(std::string_view S) {
  const size_t At = S.find('@');
  if (At == std::string_view::npos || At < 1) return false;
  for (char C : S) {
    const bool Ok = C == '&' || C == '-' || C == '.' || (C >= '0' && C <= '9') || C == '@' ||
                    (C >= 'A' && C <= 'Z') || C == '_' || (C >= 'a' && C <= 'z') || C == '~';
    if (!Ok) return false;
  }
  for (std::string_view Bad : {"..", "@.", ".@"})
    if (S.find(Bad) != std::string_view::npos) return false;
  const char Last = S.back();
  if (Last == '.' || (Last >= '0' && Last <= '9') || S.front() == '-' || S.front() == '.') return false;
  const std::string_view Domain = S.substr(At + 1, 255);
  if (Domain.size() <= 3) return false;
  const size_t Dot = Domain.find('.', 1);
  return Dot != std::string_view::npos;
}

std::string ResolveHost(const std::string& HostName) {
  addrinfo Hints{};
  // The cast to sockaddr_in and the buffer size below rely on IPv4 results only.
  Hints.ai_family = AF_INET;
  Hints.ai_socktype = SOCK_STREAM;
  addrinfo* Found = nullptr;
  const int Rc = getaddrinfo(HostName.c_str(), nullptr, &Hints, &Found);
  if (Rc != 0 || !Found)
    throw std::runtime_error("Cannot resolve host \"" + HostName + "\": " + (Rc ? gai_strerror(Rc) : "no address"));
  // Frees the whole list on the throw below as well as on return.
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> Guard(Found, freeaddrinfo);
  char Buf[INET_ADDRSTRLEN];
  const auto* Addr = reinterpret_cast<const sockaddr_in*>(Found->ai_addr);
  if (!inet_ntop(AF_INET, &Addr->sin_addr, Buf, sizeof Buf)) throw std::runtime_error("Cannot format address");
  return Buf;
}

std::string NewGuidText() {
  unsigned char b[16];
  // The kernel's generator (OpenSSL's is seeded from it); up to 256 bytes
  // come whole once it is ready, and a signal can only cut the wait for that.
  ssize_t Got;
  do Got = getrandom(b, sizeof b, 0);
  while (Got < 0 && errno == EINTR);
  if (Got != static_cast<ssize_t>(sizeof b)) throw std::runtime_error("No random bytes for a new GUID");
  // The high four bits become 4, the version: 0xAB turns into 0x4B.
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
  // The top two bits become 10, so this digit is 8, 9, A or B: 0xFF turns into 0xBF.
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
  char text[40];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

}  // namespace qv
