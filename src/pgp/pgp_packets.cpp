/*
 * Turns PGP packets into bytes and back, and supplies the layers around them: armour, IDEA-CFB,
 * MD5, random bytes and raw deflate. TPGPSource pulls packet headers from a stream, be it a view
 * or an inflater, while TPGPReader takes fields off a body already in memory. The views that
 * ReadPGPPacketViews and TPGPReader hand out point into the caller's data, which must outlive
 * them. Cipher and zlib objects carry state from call to call, so pieces must arrive in stream
 * order. Bad input found on the way goes through RaisePGPError.
 */
#include "pgp/pgp_packets.h"

#include <gcrypt.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

#include "util/encoders.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"

namespace qv {

void RaisePGPError(const std::string& message) {
  ExceptionFactory().RaiseError<EHL7EncryptionError>(nullptr, message);
}

// Big-endian, filled from the last byte back: PGPNumber(0x1234, 2) gives 12 34. High bytes that do
// not fit are dropped without an error.
std::string PGPNumber(uint32_t value, int bytes) {
  std::string out(bytes, '\0');
  for (int i = bytes - 1; i >= 0; --i, value >>= 8) out[i] = static_cast<char>(value & 0xFF);
  return out;
}

// Takes the shortest of three length fields; the low two bits of the first byte say which. Tag 11
// with 300 bytes gives AD 01 2C. The tag has four bits here, so it must be below 16, and n must
// fit 32 bits.
std::string PGPPacketHeader(uint8_t tag, size_t n) {
  std::string out;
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
  return out;
}

std::string PGPPacket(uint8_t tag, std::string_view body) {
  std::string out = PGPPacketHeader(tag, body.size());
  out.append(body);
  return out;
}

// Loops because one Read may return fewer bytes than asked, as an inflater does.
void TPGPSource::ReadAll(char* out, size_t count) {
  while (count > 0) {
    const size_t n = Read(out, count);
    if (n == 0) RaisePGPError("Truncated PGP packet");
    out += n;
    count -= n;
  }
}

// Only an end before the first byte is a normal end of data; once a header has begun, ReadAll
// raises if its length bytes are missing.
bool TPGPSource::Header(uint8_t& tag, size_t& length, bool& toEnd) {
  char c = 0;
  if (Read(&c, 1) == 0) return false;
  const uint8_t head = static_cast<uint8_t>(c);
  if (!(head & 0x80)) RaisePGPError("Not PGP data");
  auto number = [this](int bytes) {
    char b[4];
    ReadAll(b, bytes);
    return TPGPReader(std::string_view(b, bytes)).Number(bytes);
  };
  toEnd = false;
  if (head & 0x40) {  // new format
    tag = head & 0x3F;
    // Below 192 the first byte is the length itself. From 192 to 223 a second byte joins it: 193
    // then 10 gives (1 << 8) + 10 + 192 = 458.
    const uint32_t first = number(1);
    if (first < 192)
      length = first;
    else if (first < 224)
      length = ((first - 192) << 8) + number(1) + 192;
    else if (first == 255)
      length = number(4);
    else
      RaisePGPError("Partial PGP packet lengths are not supported");
  } else {
    tag = (head >> 2) & 0x0F;
    switch (head & 3) {
      case 0: length = number(1); break;
      case 1: length = number(2); break;
      case 2: length = number(4); break;
      default: toEnd = true; length = 0; break;
    }
  }
  return true;
}

size_t TPGPViewSource::Read(char* out, size_t count) {
  const size_t n = std::min(count, data_.size());
  std::copy_n(data_.data(), n, out);
  data_.remove_prefix(n);
  return n;
}

std::vector<TPGPPacketView> ReadPGPPacketViews(std::string_view data) {
  std::vector<TPGPPacketView> packets;
  TPGPViewSource source(data);
  TPGPPacketView p;
  size_t length = 0;
  bool toEnd = false;
  while (!source.Rest().empty()) {
    if (packets.size() == kPGPMaxPackets) RaisePGPError("Too many PGP packets");
    source.Header(p.tag, length, toEnd);
    const std::string_view rest = source.Rest();
    if (toEnd) length = rest.size();
    // Skip clamps to what is left without complaint, so a length past the end has to be caught
    // here.
    if (length > rest.size()) RaisePGPError("Truncated PGP packet");
    p.body = rest.substr(0, length);
    source.Skip(length);
    packets.push_back(p);
  }
  return packets;
}

// Copies the bodies, so the result may outlive data.
std::vector<TPGPPacket> ReadPGPPackets(std::string_view data) {
  std::vector<TPGPPacket> packets;
  for (const TPGPPacketView& p : ReadPGPPacketViews(data)) packets.push_back({p.tag, std::string(p.body)});
  return packets;
}

uint8_t TPGPReader::Byte() { return static_cast<uint8_t>(Bytes(1)[0]); }

// The result holds 32 bits, so bytes must be at most 4.
uint32_t TPGPReader::Number(int bytes) {
  std::string_view b = Bytes(bytes);
  uint32_t v = 0;
  for (char c : b) v = (v << 8) | static_cast<uint8_t>(c);
  return v;
}

std::string_view TPGPReader::Bytes(size_t count) {
  // Compares with what remains instead of adding to pos_, since a huge count could wrap the sum.
  // pos_ never passes the end, so the subtraction cannot wrap.
  if (count > data_.size() - pos_) RaisePGPError("Truncated PGP packet");
  std::string_view out = data_.substr(pos_, count);
  pos_ += count;
  return out;
}

// The bit count is rounded up to bytes: 9 bits take 2. Leading zeros are dropped so that equal
// numbers are equal strings, and zero becomes the empty string.
std::string TPGPReader::Mpi() {
  const uint32_t bits = Number(2);
  if (bits > 8192) RaisePGPError("PGP number too large");
  std::string out(Bytes((bits + 7) / 8));
  size_t zeros = out.find_first_not_of('\0');
  out.erase(0, zeros == std::string::npos ? out.size() : zeros);
  return out;
}

std::string_view TPGPReader::Rest() { return Bytes(data_.size() - pos_); }

// Counts bits from the highest one set: 01 00 01 has 2 * 8 + 1 = 17, written 00 11 01 00 01. Zero
// is just 00 00. The count is a 16-bit field, so larger magnitudes do not fit.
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
  // A byte at a time from a table: bit by bit it cost as much as the cipher.
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t b = 0; b < 256; ++b) {
      uint32_t crc = b << 16;
      for (int i = 0; i < 8; ++i) {
        crc <<= 1;
        // Bit 24 is the one shifted out of the 24-bit register; the polynomial has that bit set
        // too, so the XOR also clears it.
        if (crc & 0x1000000) crc ^= 0x1864CFB;
      }
      t[b] = crc & 0xFFFFFF;
    }
    return t;
  }();
  uint32_t crc = 0xB704CE;
  // The register's top byte, mixed with the next data byte, picks the table entry; the other 16
  // bits move up. Empty data leaves the start value.
  for (char c : data) crc = ((crc << 8) & 0xFFFFFF) ^ table[((crc >> 16) ^ static_cast<uint8_t>(c)) & 0xFF];
  return crc;
}

std::string PGPArmour(std::string_view data, const std::string& kind) {
  std::string out = "-----BEGIN PGP " + kind + "-----\r\nVersion: 2.6\r\n\r\n";
  // 48 bytes make one line of 64 characters, 66 with its line end: 100 bytes need 3 lines.
  const size_t lines = (data.size() + 47) / 48;
  out.reserve(out.size() + lines * 66 + 64 + kind.size());
  // A piece at a time, so that the Base64 of the whole is never held besides.
  constexpr size_t kPiece = 48 * 1024;
  // The piece size is a multiple of 48, so no padding falls inside the text and only the last line
  // can be short.
  for (size_t i = 0; i < data.size(); i += kPiece) {
    const std::string b64 = Base64Encode(data.substr(i, kPiece));
    for (size_t j = 0; j < b64.size(); j += 64) out.append(b64, j, 64).append("\r\n");
  }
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
  // The empty line is required even when there are no headers; blanks and a carriage return still
  // count as empty.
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
    // The last line may run straight into the END marker without a line break.
    if (eol == std::string_view::npos || eol > end) eol = end;
    std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    // Only a line that starts with '=' is the checksum; padding at the end of a Base64 line stays
    // in the body.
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
  // The checksum line is optional, but one that is present must decode to exactly three bytes and
  // match.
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
  // libgcrypt is set up once per process. If the host program has already finished that, its
  // settings are left alone; otherwise gcry_check_version must come before the other calls.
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
  // The tests run left to right, so the handle is opened only for right sizes and used only once
  // open.
  if (key.size() != 16 || iv.size() != 8 || gcry_cipher_open(&h, GCRY_CIPHER_IDEA, GCRY_CIPHER_MODE_CFB, 0) ||
      gcry_cipher_setkey(h, key.data(), 16) || gcry_cipher_setiv(h, iv.data(), 8)) {
    // The destructor does not run when a constructor throws, so the handle is closed here.
    if (h) gcry_cipher_close(h);
    RaisePGPError("IDEA cipher not available");
  }
  handle_ = h;
  // A Resync before any data therefore starts from the IV again.
  std::copy_n(iv.data(), 8, last_);
}

TPGPIdeaCfb::~TPGPIdeaCfb() { gcry_cipher_close(static_cast<gcry_cipher_hd_t>(handle_)); }

void TPGPIdeaCfb::Track(const char* cipher, size_t size) {
  if (size >= 8) {
    std::copy_n(cipher + size - 8, 8, last_);
  } else {
    // A short piece pushes out the oldest bytes: after 01 to 08, the piece A B C leaves 04 05 06
    // 07 08 A B C.
    std::copy(last_ + size, last_ + 8, last_);
    std::copy_n(cipher, size, last_ + 8 - size);
  }
}

void TPGPIdeaCfb::Encrypt(char* data, size_t size) {
  if (size == 0) return;
  // A null input with length 0 makes libgcrypt work in place, so data holds cipher text by the
  // time Track sees it.
  gcry_cipher_encrypt(static_cast<gcry_cipher_hd_t>(handle_), data, size, nullptr, 0);
  Track(data, size);
}

void TPGPIdeaCfb::Decrypt(char* data, size_t size) {
  if (size == 0) return;
  char tail[8];
  const size_t n = std::min<size_t>(8, size);
  // Decryption overwrites the cipher text, so its end is saved first for Track.
  std::copy_n(data + size - n, n, tail);
  gcry_cipher_decrypt(static_cast<gcry_cipher_hd_t>(handle_), data, size, nullptr, 0);
  Track(tail, n);
}

// Setting the IV also drops key stream left from a partial block. After 10 bytes, the next part
// starts a fresh block from cipher bytes 3 to 10.
void TPGPIdeaCfb::Resync() { gcry_cipher_setiv(static_cast<gcry_cipher_hd_t>(handle_), last_, 8); }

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
  // Only 1 means success. The count is passed as an int and must fit one.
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

namespace {
z_stream* Z(void* stream) { return static_cast<z_stream*>(stream); }
}  // namespace

TPGPDeflater::TPGPDeflater(std::string& out) : out_(out) {
  auto z = std::make_unique<z_stream>();
  // Negative window bits mean raw deflate, with no zlib header or checksum. Until release, the
  // unique_ptr frees the stream if this raises.
  if (deflateInit2(z.get(), Z_DEFAULT_COMPRESSION, Z_DEFLATED, -13, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    RaisePGPError("Cannot compress");
  stream_ = z.release();
}

TPGPDeflater::~TPGPDeflater() {
  deflateEnd(Z(stream_));
  delete Z(stream_);
}

// Used to reserve the output once; Run still grows the string if the room runs out.
size_t TPGPDeflater::Bound(size_t size) { return size + size / 1000 + (size >> 12) + 64; }

void TPGPDeflater::Run(std::string_view data, int flush) {
  z_stream* z = Z(stream_);
  z->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z->avail_in = static_cast<uInt>(data.size());
  for (;;) {
    // Straight into the spare room of out, grown only when it is full.
    if (out_.capacity() - out_.size() < 4096) out_.reserve(out_.capacity() * 2 + 65536);
    // A piece at a time: resizing zero-fills, and a page touched stays.
    const size_t had = out_.size();
    const size_t room = std::min<size_t>(out_.capacity() - had, 65536);
    out_.resize(had + room);
    z->next_out = reinterpret_cast<Bytef*>(out_.data() + had);
    z->avail_out = static_cast<uInt>(room);
    const int rc = deflate(z, flush);
    // Cuts off the room zlib left unused, so out_ ends at the real data after each pass.
    out_.resize(had + room - z->avail_out);
    if (rc == Z_STREAM_END) return;
    // Z_BUF_ERROR only means no progress was possible in this pass, so the loop goes on.
    if (rc != Z_OK && rc != Z_BUF_ERROR) RaisePGPError("Cannot compress");
    // With output room left over, zlib has nothing more to hand out for now. A full buffer may
    // hide pending output and needs another pass; Z_FINISH leaves only at Z_STREAM_END.
    if (z->avail_in == 0 && z->avail_out != 0 && flush == Z_NO_FLUSH) return;
  }
}

void TPGPDeflater::Add(std::string_view data) {
  // zlib counts in 32 bits.
  constexpr size_t kPiece = 1u << 30;
  for (size_t i = 0; i < data.size(); i += kPiece) Run(data.substr(i, kPiece), Z_NO_FLUSH);
}

// Must follow the last Add: zlib holds data back until it is told to finish.
void TPGPDeflater::Finish() { Run({}, Z_FINISH); }

std::string PGPDeflate(std::string_view data) {
  std::string out;
  out.reserve(TPGPDeflater::Bound(data.size()));
  TPGPDeflater deflater(out);
  deflater.Add(data);
  deflater.Finish();
  return out;
}

TPGPInflater::TPGPInflater(std::string_view data) {
  auto z = std::make_unique<z_stream>();
  // The largest window, 15 bits, also reads streams written with a smaller one, such as the 13
  // bits used above.
  if (inflateInit2(z.get(), -15) != Z_OK) RaisePGPError("Cannot decompress");
  // The input is not copied and must stay alive as long as the inflater.
  z->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z->avail_in = static_cast<uInt>(data.size());
  stream_ = z.release();
}

TPGPInflater::~TPGPInflater() {
  inflateEnd(Z(stream_));
  delete Z(stream_);
}

size_t TPGPInflater::Read(char* out, size_t count) {
  z_stream* z = Z(stream_);
  if (ended_ || count == 0) return 0;
  z->next_out = reinterpret_cast<Bytef*>(out);
  z->avail_out = static_cast<uInt>(std::min<size_t>(count, 1u << 30));
  const uInt asked = z->avail_out;
  const int rc = inflate(z, Z_NO_FLUSH);
  if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) RaisePGPError("Corrupt compressed PGP data");
  const size_t n = asked - z->avail_out;
  // Input that ends without a final block ends the data.
  if (rc == Z_STREAM_END || n == 0) ended_ = true;
  // Counted over all reads, so small pieces cannot get round the limit.
  total_ += n;
  if (total_ > kPGPMaxData) RaisePGPError("Compressed PGP data too large");
  return n;
}

std::string PGPInflate(std::string_view data) {
  TPGPInflater inflater(data);
  std::string out;
  char buffer[65536];
  while (const size_t n = inflater.Read(buffer, sizeof buffer)) out.append(buffer, n);
  return out;
}

}  // namespace qv
