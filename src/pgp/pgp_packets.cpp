#include "pgp/pgp_packets.h"

#include <gcrypt.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <mutex>

#include "util/encoders.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {

void RaisePGPError(const std::string& message) {
  ExceptionFactory().RaiseError<EHL7EncryptionError>(nullptr, message);
}

std::string PGPNumber(uint32_t value, int bytes) {
  std::string out(bytes, '\0');
  for (int i = bytes - 1; i >= 0; --i, value >>= 8) out[i] = static_cast<char>(value & 0xFF);
  return out;
}

std::string PGPPacket(uint8_t tag, std::string_view body) {
  std::string out;
  const size_t n = body.size();
  if (n < 0x100) {
    out += static_cast<char>(0x80 | (tag << 2));
    out += PGPNumber(static_cast<uint32_t>(n), 1);
  } else if (n < 0x10000) {
    out += static_cast<char>(0x80 | (tag << 2) | 1);
    out += PGPNumber(static_cast<uint32_t>(n), 2);
  } else {
    out += static_cast<char>(0x80 | (tag << 2) | 2);
    out += PGPNumber(static_cast<uint32_t>(n), 4);
  }
  out.append(body);
  return out;
}

std::vector<TPGPPacket> ReadPGPPackets(std::string_view data) {
  std::vector<TPGPPacket> packets;
  TPGPReader r(data);
  while (!r.AtEnd()) {
    if (packets.size() == kPGPMaxPackets) RaisePGPError("Too many PGP packets");
    const uint8_t head = r.Byte();
    if (!(head & 0x80)) RaisePGPError("Not PGP data");
    TPGPPacket p;
    size_t length = 0;
    if (head & 0x40) {  // new format
      p.tag = head & 0x3F;
      const uint8_t first = r.Byte();
      if (first < 192)
        length = first;
      else if (first < 224)
        length = ((first - 192) << 8) + r.Byte() + 192;
      else if (first == 255)
        length = r.Number(4);
      else
        RaisePGPError("Partial PGP packet lengths are not supported");
    } else {
      p.tag = (head >> 2) & 0x0F;
      switch (head & 3) {
        case 0: length = r.Byte(); break;
        case 1: length = r.Number(2); break;
        case 2: length = r.Number(4); break;
        default: length = data.size() - r.Position(); break;  // to the end
      }
    }
    p.body = std::string(r.Bytes(length));
    packets.push_back(std::move(p));
  }
  return packets;
}

uint8_t TPGPReader::Byte() { return static_cast<uint8_t>(Bytes(1)[0]); }

uint32_t TPGPReader::Number(int bytes) {
  std::string_view b = Bytes(bytes);
  uint32_t v = 0;
  for (char c : b) v = (v << 8) | static_cast<uint8_t>(c);
  return v;
}

std::string_view TPGPReader::Bytes(size_t count) {
  if (count > data_.size() - pos_) RaisePGPError("Truncated PGP packet");
  std::string_view out = data_.substr(pos_, count);
  pos_ += count;
  return out;
}

std::string TPGPReader::Mpi() {
  const uint32_t bits = Number(2);
  if (bits > 8192) RaisePGPError("PGP number too large");
  std::string out(Bytes((bits + 7) / 8));
  size_t zeros = out.find_first_not_of('\0');
  out.erase(0, zeros == std::string::npos ? out.size() : zeros);
  return out;
}

std::string_view TPGPReader::Rest() { return Bytes(data_.size() - pos_); }

std::string PGPMpi(std::string_view magnitude) {
  size_t zeros = magnitude.find_first_not_of('\0');
  magnitude.remove_prefix(zeros == std::string_view::npos ? magnitude.size() : zeros);
  uint32_t bits = 0;
  if (!magnitude.empty()) {
    uint8_t top = static_cast<uint8_t>(magnitude[0]);
    int topBits = 0;
    while (top) ++topBits, top >>= 1;
    bits = static_cast<uint32_t>((magnitude.size() - 1) * 8 + topBits);
  }
  return PGPNumber(bits, 2) + std::string(magnitude);
}

// Armour.

uint32_t Crc24(std::string_view data) {
  uint32_t crc = 0xB704CE;
  for (char c : data) {
    crc ^= static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16;
    for (int i = 0; i < 8; ++i) {
      crc <<= 1;
      if (crc & 0x1000000) crc ^= 0x1864CFB;
    }
  }
  return crc & 0xFFFFFF;
}

std::string PGPArmour(std::string_view data, const std::string& kind) {
  std::string out = "-----BEGIN PGP " + kind + "-----\r\nVersion: 2.6\r\n\r\n";
  const std::string b64 = Base64Encode(data);
  for (size_t i = 0; i < b64.size(); i += 64) out += b64.substr(i, 64) + "\r\n";
  out += "=" + Base64Encode(PGPNumber(Crc24(data), 3)) + "\r\n";
  out += "-----END PGP " + kind + "-----\r\n";
  return out;
}

bool IsPGPArmoured(std::string_view text) { return text.find("-----BEGIN PGP ") != std::string_view::npos; }

std::string PGPDearmour(std::string_view text) {
  size_t begin = text.find("-----BEGIN PGP ");
  if (begin == std::string_view::npos) RaisePGPError("No PGP armour");
  size_t headerEnd = text.find('\n', begin);
  if (headerEnd == std::string_view::npos) RaisePGPError("Truncated PGP armour");
  // Header lines up to the first empty one.
  size_t pos = headerEnd + 1;
  for (;;) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) RaisePGPError("Truncated PGP armour");
    std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) break;
  }
  size_t end = text.find("-----END PGP ", pos);
  if (end == std::string_view::npos) RaisePGPError("Truncated PGP armour");
  std::string body;
  std::string crc;
  bool haveCrc = false;
  while (pos < end) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos || eol > end) eol = end;
    std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (!line.empty() && line[0] == '=') {
      crc = std::string(line.substr(1));
      haveCrc = true;
    } else {
      body.append(line);
    }
  }
  for (char c : body)
    if (!isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=')
      RaisePGPError("Bad character in PGP armour");
  std::string data = Base64Decode(body);
  if (haveCrc) {
    std::string sum = Base64Decode(crc);
    if (sum.size() != 3 || TPGPReader(sum).Number(3) != Crc24(data)) RaisePGPError("PGP armour CRC error");
  }
  return data;
}

std::string PGPBinary(std::string_view text) {
  return IsPGPArmoured(text) ? PGPDearmour(text) : std::string(text);
}

// IDEA-CFB.

namespace {

void InitGcrypt() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
      gcry_check_version(nullptr);
      gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
      gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    }
  });
}

}  // namespace

TPGPIdeaCfb::TPGPIdeaCfb(std::string_view key, std::string_view iv) {
  InitGcrypt();
  gcry_cipher_hd_t h = nullptr;
  if (key.size() != 16 || iv.size() != 8 || gcry_cipher_open(&h, GCRY_CIPHER_IDEA, GCRY_CIPHER_MODE_CFB, 0) ||
      gcry_cipher_setkey(h, key.data(), 16) || gcry_cipher_setiv(h, iv.data(), 8)) {
    if (h) gcry_cipher_close(h);
    RaisePGPError("IDEA cipher not available");
  }
  handle_ = h;
  last_ = std::string(iv);
}

TPGPIdeaCfb::~TPGPIdeaCfb() { gcry_cipher_close(static_cast<gcry_cipher_hd_t>(handle_)); }

void TPGPIdeaCfb::Track(std::string_view cipher) {
  if (cipher.size() >= 8)
    last_ = std::string(cipher.substr(cipher.size() - 8));
  else
    last_ = last_.substr(cipher.size()) + std::string(cipher);
}

void TPGPIdeaCfb::Encrypt(std::string& data) {
  if (data.empty()) return;
  gcry_cipher_encrypt(static_cast<gcry_cipher_hd_t>(handle_), data.data(), data.size(), nullptr, 0);
  Track(data);
}

void TPGPIdeaCfb::Decrypt(std::string& data) {
  if (data.empty()) return;
  std::string_view tail(data.data() + (data.size() > 8 ? data.size() - 8 : 0), std::min<size_t>(8, data.size()));
  std::string cipherTail(tail);
  gcry_cipher_decrypt(static_cast<gcry_cipher_hd_t>(handle_), data.data(), data.size(), nullptr, 0);
  Track(cipherTail);
}

void TPGPIdeaCfb::Resync() { gcry_cipher_setiv(static_cast<gcry_cipher_hd_t>(handle_), last_.data(), 8); }

std::string PGPHex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    out += digits[static_cast<uint8_t>(c) >> 4];
    out += digits[static_cast<uint8_t>(c) & 15];
  }
  return out;
}

std::string PGPRandom(size_t count) {
  std::string out(count, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1)
    RaisePGPError("No random numbers");
  return out;
}

std::string PGPMD5(std::string_view data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(data.data(), data.size(), md, &len, EVP_md5(), nullptr) != 1) RaisePGPError("MD5 not available");
  return std::string(reinterpret_cast<char*>(md), len);
}

// Deflate.

std::string PGPDeflate(std::string_view data) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -13, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    RaisePGPError("Cannot compress");
  std::string out(deflateBound(&z, data.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) RaisePGPError("Cannot compress");
  return out;
}

std::string PGPInflate(std::string_view data) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) RaisePGPError("Cannot decompress");
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  std::string out;
  char buffer[65536];
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      inflateEnd(&z);
      RaisePGPError("Corrupt compressed PGP data");
    }
    out.append(buffer, sizeof buffer - z.avail_out);
    if (out.size() > kPGPMaxData) {
      inflateEnd(&z);
      RaisePGPError("Compressed PGP data too large");
    }
    if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) break;  // input ends without a final block
  }
  inflateEnd(&z);
  return out;
}

}  // namespace qv
