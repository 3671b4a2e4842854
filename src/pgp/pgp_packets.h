// The PGP 2.6 wire format: old-format packets, multi-precision integers,
// ASCII armour with its CRC-24, IDEA in PGP's CFB mode and raw deflate.
// Every reader is bounded and raises EHL7EncryptionError on bad input.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum TPGPPacketTag : uint8_t {
  pgpSessionKey = 1,
  pgpSignature = 2,
  pgpOnePassSignature = 4,
  pgpSecretKey = 5,
  pgpPublicKey = 6,
  pgpCompressed = 8,
  pgpEncrypted = 9,
  pgpLiteral = 11,
  pgpTrust = 12,
  pgpUserId = 13,
};

struct TPGPPacket {
  uint8_t tag = 0;
  std::string body;
};

// A packet whose body lies in the data it was read from.
struct TPGPPacketView {
  uint8_t tag = 0;
  std::string_view body;
};

// Inflated data and whole messages are never larger than this.
constexpr size_t kPGPMaxData = 64u << 20;
// A message or key block holds no more packets than this (tiny packets would
// otherwise cost far more memory than their bytes).
constexpr size_t kPGPMaxPackets = 1u << 17;

[[noreturn]] void RaisePGPError(const std::string& message);

// Old-format header (new-format headers with definite lengths are read too).
std::string PGPPacket(uint8_t tag, std::string_view body);
std::string PGPPacketHeader(uint8_t tag, size_t length);
std::vector<TPGPPacket> ReadPGPPackets(std::string_view data);
std::vector<TPGPPacketView> ReadPGPPacketViews(std::string_view data);

// Bytes read a piece at a time; Read returns 0 at the end.
class TPGPSource {
 public:
  virtual ~TPGPSource() = default;
  virtual size_t Read(char* out, size_t count) = 0;
  // Exactly count bytes, else a truncated packet raises.
  void ReadAll(char* out, size_t count);
  // The header of the next packet; false at the end of the data. toEnd: the
  // packet runs to the end of the data (length then means nothing).
  bool Header(uint8_t& tag, size_t& length, bool& toEnd);
};

class TPGPViewSource : public TPGPSource {
 public:
  explicit TPGPViewSource(std::string_view data) : data_(data) {}
  size_t Read(char* out, size_t count) override;
  std::string_view Rest() const { return data_; }
  void Skip(size_t count) { data_.remove_prefix(std::min(count, data_.size())); }

 private:
  std::string_view data_;
};

// Reads big-endian numbers and MPIs off the front of a packet body.
class TPGPReader {
 public:
  explicit TPGPReader(std::string_view data) : data_(data) {}
  uint8_t Byte();
  uint32_t Number(int bytes);
  std::string_view Bytes(size_t count);
  // The magnitude, without its bit count; at most 8192 bits.
  std::string Mpi();
  std::string_view Rest();
  size_t Position() const { return pos_; }
  bool AtEnd() const { return pos_ == data_.size(); }

 private:
  std::string_view data_;
  size_t pos_ = 0;
};

std::string PGPNumber(uint32_t value, int bytes);
// The bit count and the magnitude (leading zero bytes dropped).
std::string PGPMpi(std::string_view magnitude);

uint32_t Crc24(std::string_view data);
// kind: "MESSAGE", "PUBLIC KEY BLOCK", "SIGNATURE".
std::string PGPArmour(std::string_view data, const std::string& kind);
bool IsPGPArmoured(std::string_view text);
// The bytes of the first armoured block; a bad CRC raises.
std::string PGPDearmour(std::string_view text);
// Armoured or binary, the binary bytes.
std::string PGPBinary(std::string_view text);

// IDEA in CFB mode with PGP's resynchronisation between parts.
class TPGPIdeaCfb {
 public:
  TPGPIdeaCfb(std::string_view key, std::string_view iv);
  ~TPGPIdeaCfb();
  TPGPIdeaCfb(const TPGPIdeaCfb&) = delete;
  TPGPIdeaCfb& operator=(const TPGPIdeaCfb&) = delete;
  void Encrypt(std::string& data) { Encrypt(data.data(), data.size()); }
  void Decrypt(std::string& data) { Decrypt(data.data(), data.size()); }
  void Encrypt(char* data, size_t size);
  void Decrypt(char* data, size_t size);
  // The next part starts from the last eight bytes of cipher text.
  void Resync();

 private:
  void Track(const char* cipher, size_t size);
  void* handle_ = nullptr;
  char last_[8];  // the last eight bytes of cipher text
};

// Upper-case hexadecimal digits, two a byte.
std::string PGPHex(std::string_view bytes);

std::string PGPRandom(size_t count);
std::string PGPMD5(std::string_view data);

// Raw deflate with a 13-bit window, as PGP 2.6 writes it.
std::string PGPDeflate(std::string_view data);
// At most kPGPMaxData bytes out.
std::string PGPInflate(std::string_view data);

// Deflates piece by piece, appending to out (which the caller may have
// reserved, so that a large text is never held twice while it compresses).
class TPGPDeflater {
 public:
  explicit TPGPDeflater(std::string& out);
  ~TPGPDeflater();
  TPGPDeflater(const TPGPDeflater&) = delete;
  TPGPDeflater& operator=(const TPGPDeflater&) = delete;
  void Add(std::string_view data);
  void Finish();
  // An upper bound of what size bytes deflate to.
  static size_t Bound(size_t size);

 private:
  void Run(std::string_view data, int flush);
  void* stream_ = nullptr;
  std::string& out_;
};

// Inflates the data as it is read, at most kPGPMaxData bytes in all.
class TPGPInflater : public TPGPSource {
 public:
  explicit TPGPInflater(std::string_view data);
  ~TPGPInflater() override;
  TPGPInflater(const TPGPInflater&) = delete;
  TPGPInflater& operator=(const TPGPInflater&) = delete;
  size_t Read(char* out, size_t count) override;

 private:
  void* stream_ = nullptr;
  size_t total_ = 0;
  bool ended_ = false;
};

}  // namespace qv
