// S/MIME: MIME entities signed with CMS SignedData, then enveloped.
#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <cstring>

#include "pki/pki.h"
#include "pki/pki_internal.h"
#include "util/encoders.h"
#include "util/exception_factory.h"
#include "util/exceptions.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {
namespace {

// Messages larger than this are refused before they are parsed.
constexpr size_t kMaxMessage = 64u * 1024 * 1024;

// Header values never carry a line break of their own.
std::string HeaderValue(const std::string& value) {
  std::string out;
  for (char c : value) out += c == '\r' || c == '\n' ? ' ' : c;
  return out;
}

std::string Base64Lines(std::string_view data) {
  const std::string b64 = Base64Encode(data);
  std::string out;
  for (size_t i = 0; i < b64.size(); i += 76) out += b64.substr(i, 76) + "\r\n";
  return out;
}

struct TBio {
  BIO* bio;
  explicit TBio(BIO* b) : bio(b) {}
  TBio(std::string_view data) : bio(BIO_new_mem_buf(data.data(), static_cast<int>(data.size()))) {}
  ~TBio() { BIO_free(bio); }
  TBio(const TBio&) = delete;
  TBio& operator=(const TBio&) = delete;
};

// A BIO of ours that is written to; its method's write is the caller's.
BIO_METHOD* NewSinkMethod(const char* name) {
  BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, name);
  BIO_meth_set_ctrl(m, [](BIO*, int cmd, long, void*) -> long { return cmd == BIO_CTRL_FLUSH ? 1 : 0; });
  BIO_meth_set_create(m, [](BIO* b) {
    BIO_set_init(b, 1);
    return 1;
  });
  return m;
}

// A BIO that appends what is written to it to a string: a message is built
// once, in its place, not in a memory BIO and then copied out of it.
BIO_METHOD* StringSinkMethod() {
  static BIO_METHOD* method = [] {
    BIO_METHOD* m = NewSinkMethod("string sink");
    BIO_meth_set_write(m, [](BIO* b, const char* data, int n) {
      if (n <= 0) return 0;
      static_cast<std::string*>(BIO_get_data(b))->append(data, static_cast<size_t>(n));
      return n;
    });
    BIO_meth_set_puts(m, [](BIO* b, const char* text) {
      const std::string_view t(text);
      static_cast<std::string*>(BIO_get_data(b))->append(t);
      return static_cast<int>(t.size());
    });
    return m;
  }();
  return method;
}

struct TStringSink : TBio {
  explicit TStringSink(std::string& out) : TBio(BIO_new(StringSinkMethod())) {
    if (bio) BIO_set_data(bio, &out);
  }
};

// A BIO that reads pieces of text one after the other where they lie.
struct TPieces {
  std::vector<std::string_view> pieces;
  size_t at = 0;
};

BIO_METHOD* PiecesMethod() {
  static BIO_METHOD* method = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "pieces");
    BIO_meth_set_read(m, [](BIO* b, char* out, int size) {
      auto* p = static_cast<TPieces*>(BIO_get_data(b));
      int n = 0;
      while (n < size && p->at < p->pieces.size()) {
        std::string_view& piece = p->pieces[p->at];
        const size_t take = std::min(piece.size(), static_cast<size_t>(size - n));
        std::copy_n(piece.data(), take, out + n);
        n += static_cast<int>(take);
        piece.remove_prefix(take);
        if (piece.empty()) ++p->at;
      }
      return n;
    });
    BIO_meth_set_ctrl(m, [](BIO* b, int cmd, long, void*) -> long {
      auto* p = static_cast<TPieces*>(BIO_get_data(b));
      return cmd == BIO_CTRL_EOF ? p->at == p->pieces.size() : 0;
    });
    BIO_meth_set_create(m, [](BIO* b) {
      BIO_set_init(b, 1);
      return 1;
    });
    return m;
  }();
  return method;
}

struct TPiecesSource : TBio {
  explicit TPiecesSource(TPieces& pieces) : TBio(BIO_new(PiecesMethod())) {
    if (bio) BIO_set_data(bio, &pieces);
  }
};

// Base64 of the data in lines of 64 with their breaks, and the BER chunks'
// headers: a little over.
size_t SMimeSize(size_t data) { return data / 48 * 66 + 4096; }

struct TCms {
  CMS_ContentInfo* cms = nullptr;
  ~TCms() { CMS_ContentInfo_free(cms); }
};

// A MIME entity's headers (names upper-cased) and its body.
struct TMimeEntity {
  std::vector<std::pair<std::string, std::string>> headers;
  std::string_view body;  // in the text read: a large body is not copied
  std::string Header(const std::string& name) const {
    for (const auto& [n, v] : headers)
      if (n == name) return v;
    return std::string();
  }
};

TMimeEntity ParseEntity(std::string_view text) {
  TMimeEntity e;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line(text.substr(pos, end - pos));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    pos = end + 1;
    if (line.empty()) break;
    if ((line[0] == ' ' || line[0] == '\t') && !e.headers.empty()) {
      e.headers.back().second += " " + Trim(line);
      continue;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
      // Not a header: the text is a body without headers.
      e.headers.clear();
      e.body = text;
      return e;
    }
    e.headers.emplace_back(AsciiUpper(Trim(line.substr(0, colon))), Trim(line.substr(colon + 1)));
  }
  e.body = pos < text.size() ? text.substr(pos) : std::string_view();
  return e;
}

std::string Parameter(const std::string& header, const std::string& name) {
  const std::string upper = AsciiUpper(header);
  const std::string key = AsciiUpper(name) + "=";
  size_t p = upper.find(key);
  while (p != std::string::npos && p > 0 && upper[p - 1] != ';' && upper[p - 1] != ' ') p = upper.find(key, p + 1);
  if (p == std::string::npos) return std::string();
  p += key.size();
  if (p < header.size() && header[p] == '"') {
    const size_t q = header.find('"', p + 1);
    return header.substr(p + 1, q == std::string::npos ? std::string::npos : q - p - 1);
  }
  const size_t q = header.find(';', p);
  return Trim(header.substr(p, q == std::string::npos ? std::string::npos : q - p));
}

bool StartsText(const std::string& text, const char* prefix);

std::string DecodedBody(const TMimeEntity& e) {
  if (SameText(e.Header("CONTENT-TRANSFER-ENCODING"), "base64")) return Base64Decode(e.body);
  return std::string(e.body);
}

// The first text part of an entity, at most a few levels deep.
std::string FirstText(std::string_view text, int depth = 0) {
  const TMimeEntity e = ParseEntity(text);
  const std::string type = e.Header("CONTENT-TYPE");
  if (depth < 4 && StartsText(type, "multipart/")) {
    const std::string boundary = Parameter(type, "boundary");
    if (boundary.empty()) return std::string();
    const std::string delimiter = "--" + boundary;
    size_t p = e.body.find(delimiter);
    while (p != std::string_view::npos) {
      size_t start = e.body.find('\n', p);
      if (start == std::string_view::npos || e.body.compare(p + delimiter.size(), 2, "--") == 0) break;
      ++start;
      size_t next = e.body.find("\n" + delimiter, start);
      if (next == std::string_view::npos) break;
      std::string_view part = e.body.substr(start, next - start);
      if (!part.empty() && part.back() == '\r') part.remove_suffix(1);
      const TMimeEntity pe = ParseEntity(part);
      const std::string pt = pe.Header("CONTENT-TYPE");
      if (!StartsText(pe.Header("CONTENT-DISPOSITION"), "attachment") &&
          (pt.empty() || StartsText(pt, "text/") || StartsText(pt, "multipart/")))
        return FirstText(part, depth + 1);
      p = next + 1;
    }
    return std::string();
  }
  return DecodedBody(e);
}

bool StartsText(const std::string& text, const char* prefix) {
  const std::string_view p(prefix);
  return text.size() >= p.size() && SameText(std::string_view(text).substr(0, p.size()), p);
}

enum TCmsForm { cfSMime, cfPEM, cfDER };

TCmsForm FormOf(std::string_view text) {
  if (!text.empty() && static_cast<unsigned char>(text[0]) == 0x30) return cfDER;
  const size_t begin = text.find("-----BEGIN ");
  const size_t header = text.find(':');
  if (begin != std::string::npos && (header == std::string::npos || begin < header)) return cfPEM;
  return cfSMime;
}

// Reads CMS in any of its three forms; a detached signature gives its
// content in `content`.
CMS_ContentInfo* ReadCms(std::string_view text, std::string& content) {
  TBio in(text);
  content.clear();
  switch (FormOf(text)) {
    case cfDER: return d2i_CMS_bio(in.bio, nullptr);
    case cfPEM: return PEM_read_bio_CMS(in.bio, nullptr, nullptr, nullptr);
    case cfSMime: {
      BIO* detached = nullptr;
      CMS_ContentInfo* cms = SMIME_read_CMS(in.bio, &detached);
      if (detached) {
        std::string data;
        char buf[4096];
        int n;
        while ((n = BIO_read(detached, buf, sizeof buf)) > 0 && data.size() <= kMaxMessage) data.append(buf, n);
        BIO_free(detached);
        content = std::move(data);
      }
      return cms;
    }
  }
  return nullptr;
}

// A buffer of OpenSSL's heap that can shrink in place.
struct TBuffer {
  char* data = nullptr;
  size_t size = 0;
  TBuffer() = default;
  TBuffer(const TBuffer&) = delete;
  TBuffer& operator=(const TBuffer&) = delete;
  ~TBuffer() { Release(); }
  bool Allocate(size_t n) {
    Release();
    data = static_cast<char*>(OPENSSL_malloc(n ? n : 1));
    return data != nullptr;
  }
  void Shrink(size_t n) {
    size = n;
    if (void* smaller = OPENSSL_realloc(data, n ? n : 1)) data = static_cast<char*>(smaller);
  }
  void Release() {
    OPENSSL_free(data);
    data = nullptr;
    size = 0;
  }
  std::string_view View() const { return {data, size}; }
};

// Base64 decoded into `out` from its start as it comes; false on a fault or
// when the decoded bytes would not fit.
struct TBase64Decoder {
  EVP_ENCODE_CTX* ctx = EVP_ENCODE_CTX_new();
  TBase64Decoder() {
    if (ctx) EVP_DecodeInit(ctx);
  }
  ~TBase64Decoder() { EVP_ENCODE_CTX_free(ctx); }
  TBase64Decoder(const TBase64Decoder&) = delete;
  TBase64Decoder& operator=(const TBase64Decoder&) = delete;
  bool Update(std::string_view in, char* out, size_t room, size_t& at) {
    while (!in.empty()) {
      const int n = static_cast<int>(std::min<size_t>(in.size(), 1u << 20));
      // What one step can give: three bytes for every four it holds.
      if (!ctx || static_cast<size_t>(EVP_ENCODE_CTX_num(ctx) + n) / 4 * 3 > room - at) return false;
      int got = 0;
      if (EVP_DecodeUpdate(ctx, reinterpret_cast<unsigned char*>(out + at), &got,
                           reinterpret_cast<const unsigned char*>(in.data()), n) < 0)
        return false;
      at += static_cast<size_t>(got);
      in.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }
  bool Final(char* out, size_t room, size_t& at) {
    if (!ctx || room - at < 3) return false;
    int got = 0;
    if (EVP_DecodeFinal(ctx, reinterpret_cast<unsigned char*>(out + at), &got) < 0) return false;
    at += static_cast<size_t>(got);
    return true;
  }
};

bool IsCmsMime(const TMimeEntity& e) {
  const std::string type = e.Header("CONTENT-TYPE");
  return (StartsText(type, "application/pkcs7-mime") || StartsText(type, "application/x-pkcs7-mime")) &&
         SameText(e.Header("CONTENT-TRANSFER-ENCODING"), "base64");
}

// The DER of an S/MIME text in Base64 (application/pkcs7-mime), decoded
// once into its buffer; false for any other form.
bool SMimeDer(const std::string& text, TBuffer& der) {
  if (FormOf(text) != cfSMime) return false;
  const TMimeEntity e = ParseEntity(text);
  if (!IsCmsMime(e)) return false;
  const size_t room = e.body.size() / 4 * 3 + 84;
  TBase64Decoder decoder;
  size_t at = 0;
  if (!der.Allocate(room) || !decoder.Update(e.body, der.data, room, at) || !decoder.Final(der.data, room, at) || !at)
    return false;
  der.Shrink(at);
  return true;
}

// An element of DER or BER: where it starts, its content and where it ends
// (past its end-of-contents when its length is indefinite).
struct TTlv {
  size_t start = 0, content = 0, contentEnd = 0, end = 0;
  unsigned char tag = 0;
};

// Streamed CMS nests about six indefinite lengths; OpenSSL itself stops at 30.
constexpr int kMaxDepth = 16;

bool ReadTlv(std::string_view d, size_t pos, size_t limit, TTlv& t, int depth = 0) {
  if (depth > kMaxDepth || limit > d.size() || pos >= limit || limit - pos < 2) return false;
  t.start = pos;
  t.tag = static_cast<unsigned char>(d[pos++]);
  if ((t.tag & 0x1f) == 0x1f) {
    for (int n = 0; pos < limit && (d[pos] & 0x80); ++pos)
      if (++n > 4) return false;
    ++pos;
  }
  if (pos >= limit) return false;
  const unsigned char first = static_cast<unsigned char>(d[pos++]);
  t.content = pos;
  if (first == 0x80) {  // indefinite: the children up to the end-of-contents
    if (!(t.tag & 0x20)) return false;
    while (true) {
      if (limit - pos < 2) return false;
      if (d[pos] == 0 && d[pos + 1] == 0) {
        t.contentEnd = pos;
        t.end = pos + 2;
        return true;
      }
      TTlv child;
      if (!ReadTlv(d, pos, limit, child, depth + 1)) return false;
      pos = child.end;
    }
  }
  size_t length = first;
  if (first & 0x80) {
    const int n = first & 0x7f;
    if (n > 4) return false;  // far beyond the largest message
    length = 0;
    for (int i = 0; i < n; ++i) {
      if (pos >= limit) return false;
      length = length << 8 | static_cast<unsigned char>(d[pos++]);
    }
    t.content = pos;
  }
  if (length > limit - pos) return false;
  t.contentEnd = t.end = pos + length;
  return true;
}

bool Child(std::string_view d, const TTlv& parent, size_t index, TTlv& child) {
  size_t pos = parent.content;
  for (size_t i = 0; i <= index; ++i, pos = child.end)
    if (!ReadTlv(d, pos, parent.contentEnd, child, 1)) return false;
  return true;
}

// The content octets of an OCTET STRING (primitive, or BER chunks) moved
// together in place from `at` on; false when a chunk is not one.
bool Compact(char* d, size_t size, const TTlv& t, size_t& at, int depth = 0) {
  if (!(t.tag & 0x20)) {
    std::memmove(d + at, d + t.content, t.contentEnd - t.content);
    at += t.contentEnd - t.content;
    return true;
  }
  if (depth > kMaxDepth) return false;
  const std::string_view view(d, size);
  for (size_t pos = t.content; pos < t.contentEnd;) {
    TTlv chunk;
    if (!ReadTlv(view, pos, t.contentEnd, chunk, depth + 1) || (chunk.tag & 0xdf) != 0x04) return false;
    pos = chunk.end;  // read before the move overwrites the header
    if (!Compact(d, size, chunk, at, depth + 1)) return false;
  }
  return true;
}

void AppendLength(std::string& out, unsigned char tag, size_t length) {
  out += static_cast<char>(tag);
  if (length < 0x80) {
    out += static_cast<char>(length);
    return;
  }
  int n = 0;
  for (size_t l = length; l; l >>= 8) ++n;
  out += static_cast<char>(0x80 | n);
  while (n--) out += static_cast<char>(length >> (8 * n) & 0xff);
}

// CMS whose content (the enveloped data's ciphertext, the signed data's
// entity) stays in the caller's buffer: it is cut out of the structure, which
// is read without it, and moved together in place, so that it is not copied.
struct TCutCms {
  TCms cms;
  int type = NID_undef;
  std::string_view content;
  bool damaged = false;
};

const std::string kEnvelopedOid("\x06\x09\x2a\x86\x48\x86\xf7\x0d\x01\x07\x03", 11);
const std::string kSignedOid("\x06\x09\x2a\x86\x48\x86\xf7\x0d\x01\x07\x02", 11);

// False when the buffer is not enveloped or signed data with its content in
// the form these take: the caller reads it whole then.
bool CutContent(TBuffer& der, TCutCms& cut) {
  const std::string_view d = der.View();
  std::vector<TTlv> chain(1);
  TTlv oid, next;
  if (!ReadTlv(d, 0, d.size(), chain[0]) || chain[0].tag != 0x30 || !Child(d, chain[0], 0, oid)) return false;
  const std::string_view oidBytes = d.substr(oid.start, oid.end - oid.start);
  const bool enveloped = oidBytes == kEnvelopedOid;
  if (!enveloped && oidBytes != kSignedOid) return false;
  // [0] and the data's SEQUENCE.
  for (unsigned char tag : {0xa0, 0x30}) {
    if (!Child(d, chain.back(), tag == 0xa0 ? 1 : 0, next) || next.tag != tag) return false;
    chain.push_back(next);
  }
  // Enveloped: the EncryptedContentInfo follows the RecipientInfos' SET, its
  // [0] IMPLICIT ciphertext is third. Signed: the EncapsulatedContentInfo is
  // third, its [0] EXPLICIT OCTET STRING second.
  // One walk: a structure of very many elements costs no more than its size.
  bool afterSet = false, found = false;
  for (size_t i = 0, pos = chain.back().content;
       !found && (enveloped || i <= 2) && ReadTlv(d, pos, chain.back().contentEnd, next, 1); ++i, pos = next.end) {
    found = enveloped ? afterSet && next.tag == 0x30 : i == 2;
    afterSet = afterSet || next.tag == 0x31;
  }
  if (!found || next.tag != 0x30) return false;
  chain.push_back(next);
  TTlv octets;
  if (!Child(d, chain.back(), enveloped ? 2 : 1, next) || (next.tag & 0xdf) != 0x80) return false;
  if (enveloped) {
    octets = next;
  } else if (next.tag != 0xa0 || !Child(d, next, 0, octets) || (octets.tag & 0xdf) != 0x04) {
    return false;
  }
  // The structure without the content, each enclosing length written again.
  std::string head;
  for (size_t level = chain.size(); level-- > 0;) {
    const TTlv& t = chain[level];
    const TTlv& inner = level + 1 < chain.size() ? chain[level + 1] : next;
    std::string content(d.substr(t.content, inner.start - t.content));
    content += head;
    content += d.substr(inner.end, t.contentEnd - inner.end);
    head.clear();
    AppendLength(head, t.tag, content.size());
    head += content;
  }
  const unsigned char* p = reinterpret_cast<const unsigned char*>(head.data());
  cut.cms.cms = d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(head.size()));
  if (!cut.cms.cms) return false;
  size_t at = next.start;
  // A bad chunk is found only once the chunks before it have moved: the
  // buffer can no longer be read whole.
  if (!Compact(der.data, der.size, octets, at)) {
    cut.damaged = true;
    return false;
  }
  cut.type = enveloped ? NID_pkcs7_enveloped : NID_pkcs7_signed;
  cut.content = std::string_view(der.data + next.start, at - next.start);
  return true;
}

// Where the decrypted entity goes as it comes: a signed entity in Base64
// (application/pkcs7-mime) is decoded, anything else kept as it is; both
// into the buffer the ciphertext is read from, from its start. What is
// written never passes what has been read: the plain text is no longer than
// the ciphertext before it, Base64 decoded shorter still.
struct TInnerSink {
  TInnerSink(char* into, size_t size) : out(into), room(size) {}
  char* out;
  size_t room;
  size_t at = 0;
  std::string headers;
  bool inBody = false;
  bool decode = false;
  TBase64Decoder decoder;

  bool Raw(std::string_view data) {
    if (data.size() > room - at) return false;
    std::memmove(out + at, data.data(), data.size());
    at += data.size();
    return true;
  }
  bool Body(std::string_view data) { return decode ? decoder.Update(data, out, room, at) : Raw(data); }
  bool Write(std::string_view data) {
    if (inBody) return Body(data);
    const size_t from = headers.size() < 3 ? 0 : headers.size() - 3;
    headers.append(data);
    size_t end = headers.find("\n\n", from);
    size_t skip = 2;
    const size_t crlf = headers.find("\r\n\r\n", from);
    if (crlf != std::string::npos && (end == std::string::npos || crlf < end)) {
      end = crlf;
      skip = 4;
    }
    if (end == std::string::npos) return headers.size() < 65536 || Flush();
    inBody = true;
    decode = IsCmsMime(ParseEntity(std::string_view(headers).substr(0, end + skip)));
    const std::string rest = headers.substr(end + skip);
    if (!decode && !Raw(std::string_view(headers).substr(0, end + skip))) return false;
    headers.clear();
    return Body(rest);
  }
  // The end: what is still held as headers is text without a body.
  bool Flush() {
    if (!inBody) {
      inBody = true;
      const bool ok = Raw(headers);
      headers.clear();
      return ok;
    }
    return !decode || decoder.Final(out, room, at);
  }
};

BIO_METHOD* InnerSinkMethod() {
  static BIO_METHOD* method = [] {
    BIO_METHOD* m = NewSinkMethod("decrypted entity");
    BIO_meth_set_write(m, [](BIO* b, const char* data, int n) {
      if (n <= 0) return 0;
      return static_cast<TInnerSink*>(BIO_get_data(b))->Write(std::string_view(data, static_cast<size_t>(n))) ? n : -1;
    });
    return m;
  }();
  return method;
}

int VerifyCallback(int ok, X509_STORE_CTX* ctx) {
  // A CA for which the trust file holds no CRL is not checked for revocation.
  if (!ok && X509_STORE_CTX_get_error(ctx) == X509_V_ERR_UNABLE_TO_GET_CRL) return 1;
  return ok;
}

class TPKI : public TebInterfacedObject, public IPKI {
 public:
  bool FindCertificate(const std::string& name, int32_t usage, Ref<TPKICertificate>& cert) override {
    Prepare();
    TPKILockGuard guard;
    for (const auto& c : Store().certificates) {
      if (c->CommonName() == name && c->Fits(static_cast<TPKIUsage>(usage))) {
        cert = c;
        return true;
      }
    }
    cert = nullptr;
    return false;
  }

  Ref<TPKIMimeMessage> CreateMimeMessage() override { return MakeRef<TPKIMimeMessage>(); }

  std::string BuildSMime(TPKIMimeMessage& message) override {
    TPKILockGuard guard;
    if (!message.signingCertificate || !message.encryptionCertificate)
      ExceptionFactory().RaiseError<EHL7EncryptionError>(this, "The message needs a signing and an encryption certificate");
    EVP_PKEY* key = message.signingCertificate->PrivateKey();
    if (!key)
      ExceptionFactory().RaiseError<EHL7EncryptionError>(
          this, "No private key for " + message.signingCertificate->CommonName());
    // Streamed: the entity is signed as it is read from its pieces, and the
    // signed text goes straight into the envelope as it is written, so that
    // neither is held whole; the output is written once, into the string
    // returned.
    std::deque<std::string> held;
    TPieces entity{message.MimeEntity(held)};
    size_t entitySize = 0;
    for (std::string_view piece : entity.pieces) entitySize += piece.size();
    const int flags = CMS_BINARY | CMS_STREAM;
    TCms signedData;
    signedData.cms = CMS_sign(message.signingCertificate->Certificate(), key, nullptr, nullptr, flags);
    if (!signedData.cms) RaisePKI("The message could not be signed");
    TCms enveloped;
    {
      STACK_OF(X509)* recipients = sk_X509_new_null();
      sk_X509_push(recipients, message.encryptionCertificate->Certificate());
      for (const auto& more : message.moreRecipients)
        if (more) sk_X509_push(recipients, more->Certificate());
      enveloped.cms = CMS_encrypt(recipients, nullptr, EVP_aes_256_cbc(), flags);
      sk_X509_free(recipients);
      if (!enveloped.cms) RaisePKI("The message could not be encrypted");
    }
    std::string text;
    if (!message.sender.empty()) text += "From: " + HeaderValue(message.sender) + "\r\n";
    if (!message.recipient.empty()) text += "To: " + HeaderValue(message.recipient) + "\r\n";
    if (!message.subject.empty()) text += "Subject: " + HeaderValue(message.subject) + "\r\n";
    // The headers SMIME_write_CMS gives enveloped data.
    text +=
        "MIME-Version: 1.0\nContent-Disposition: attachment; filename=\"smime.p7m\"\nContent-Type: "
        "application/pkcs7-mime; smime-type=enveloped-data; name=\"smime.p7m\"\nContent-Transfer-Encoding: "
        "base64\n\n";
    text.reserve(text.size() + SMimeSize(SMimeSize(entitySize + 4096)));
    TStringSink sink(text);
    TPiecesSource in(entity);
    BIO* b64 = BIO_new(BIO_f_base64());
    if (!sink.bio || !in.bio || !b64) {
      BIO_free(b64);
      RaisePKI("The message could not be written");
    }
    BIO_push(b64, sink.bio);
    BIO* cms = BIO_new_CMS(b64, enveloped.cms);
    bool ok = cms && SMIME_write_CMS(cms, signedData.cms, in.bio, flags) && BIO_flush(cms) > 0;
    while (cms && cms != b64) {  // the envelope's filters, down to the Base64
      BIO* next = BIO_pop(cms);
      BIO_free(cms);
      cms = next;
    }
    ok = ok && BIO_flush(b64) > 0;
    BIO_pop(b64);
    BIO_free(b64);
    if (!ok) RaisePKI("The message could not be signed and encrypted");
    text += '\n';
    return text;
  }

  TPKIReadMessage ReadSMime(const std::string& text, bool verify) override {
    Prepare();
    TPKILockGuard guard;
    if (text.size() > kMaxMessage) Fail("The message is too large");
    TBuffer der;
    if (SMimeDer(text, der)) return ReadDer(der, verify, true);
    std::string detached;
    TCms cms;
    cms.cms = ReadCms(text, detached);
    if (!cms.cms) Fail("The message is not S/MIME");
    return ReadWhole(cms, detached, verify);
  }

  TPKIReadMessage VerifySignedData(const std::string& der) override {
    Prepare();
    TPKILockGuard guard;
    if (der.size() > kMaxMessage) Fail("The signature is too large");
    TBio in(der);
    TCms cms;
    cms.cms = d2i_CMS_bio(in.bio, nullptr);
    if (!cms.cms) Fail("The signature is not CMS SignedData");
    return WithText(Verified(cms.cms, nullptr, true));
  }

  std::vector<Ref<TPKICertificate>> Certificates() override {
    Prepare();
    TPKILockGuard guard;
    return Store().certificates;
  }

  void Reload() override {
    TPKILockGuard guard;
    store_.Clear();
  }

 private:
  TPKIStoreData& Store() {
    if (!store_.loaded) store_.Load(GetPKISettings());
    return store_;
  }

  // The store's files are read aside, without the lock (a key file's MAC
  // and key derivation take time), and put in place under it; the tokens
  // are listed under it, as every call into libp11 is.
  void Prepare() {
    {
      TPKILockGuard guard;
      if (store_.loaded) return;
    }
    const TPKISettings settings = GetPKISettings();
    TPKIStoreData fresh;
    fresh.Load(settings, false);
    TPKILockGuard guard;
    if (store_.loaded) return;  // another thread was first
    store_.Swap(fresh);
    if (!settings.pkcs11Module.empty()) LoadTokens(store_, settings.pkcs11Module);
  }

  [[noreturn]] void Fail(const std::string& message) {
    const std::string detail = PKIErrorText();
    ExceptionFactory().RaiseError<EHL7EncryptionError>(this, detail.empty() ? message : message + " (" + detail + ")");
  }

  // Read from its DER, decoded from the message's Base64 into `der`: the
  // ciphertext is decrypted in place, the signed entity decoded in place
  // as it comes and its content given to the check where it lies, so that
  // the message is held once in each form and the forms one at a time.
  TPKIReadMessage ReadDer(TBuffer& der, bool verify, bool outer) {
    TCutCms cut;
    if (!CutContent(der, cut)) {
      if (cut.damaged) Fail(outer ? "The message is not S/MIME" : "The decrypted message is not signed");
      TCms cms;
      const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data);
      cms.cms = d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(der.size));
      der.Release();
      if (!cms.cms) Fail(outer ? "The message is not S/MIME" : "The decrypted message is not signed");
      if (!outer) return WithText(Verified(cms.cms, nullptr, verify));
      return ReadWhole(cms, std::string(), verify);
    }
    if (cut.type == NID_pkcs7_signed) {
      // Not a memory BIO: CMS_verify would wrap one in another that it
      // loses when the structure fails it.
      TPieces pieces{{cut.content}};
      TPiecesSource content(pieces);
      if (!content.bio) Fail("The message could not be read");
      TPKIReadMessage read = Verified(cut.cms.cms, content.bio, verify, cut.content.size());
      der.Release();
      return WithText(std::move(read));
    }
    if (!outer) Fail("The message is not signed");
    TInnerSink inner(der.data, der.size);
    {
      TBio content(BIO_new_mem_buf(cut.content.data(), static_cast<int>(cut.content.size())));
      TBio out(BIO_new(InnerSinkMethod()));
      if (out.bio) BIO_set_data(out.bio, &inner);
      if (!content.bio || !out.bio) Fail("The message could not be decrypted");
      Decrypt(cut.cms.cms, content.bio, out.bio);
      if (!inner.Flush()) Fail("The decrypted message is not signed");
    }
    CMS_ContentInfo_free(cut.cms.cms);
    cut.cms.cms = nullptr;
    der.Shrink(inner.at);
    if (inner.decode) return ReadDer(der, verify, false);
    // Signed in another form (clear-signed text, say): read as it stands.
    std::string detached;
    TCms signedData;
    {
      const std::string text(der.View());
      der.Release();
      signedData.cms = ReadCms(text, detached);
    }
    if (!signedData.cms) Fail("The decrypted message is not signed");
    return WithDetached(signedData.cms, detached, verify);
  }

  // CMS read whole, in any form.
  TPKIReadMessage ReadWhole(TCms& cms, std::string detached, bool verify) {
    if (OBJ_obj2nid(CMS_get0_type(cms.cms)) == NID_pkcs7_enveloped) {
      // Each form is let go as soon as the next is read: a large message is
      // not held three times over.
      TCms signedData;
      {
        std::string inner;
        {
          TStringSink out(inner);
          if (!out.bio) Fail("The message could not be decrypted");
          Decrypt(cms.cms, nullptr, out.bio);
        }
        CMS_ContentInfo_free(cms.cms);
        cms.cms = nullptr;
        signedData.cms = ReadCms(inner, detached);
      }
      if (!signedData.cms) Fail("The decrypted message is not signed");
      return WithDetached(signedData.cms, detached, verify);
    }
    return WithDetached(cms.cms, detached, verify);
  }

  TPKIReadMessage WithDetached(CMS_ContentInfo* cms, const std::string& detached, bool verify) {
    TPieces pieces{{detached}};
    TPiecesSource content(pieces);  // not a memory BIO, as above
    if (!content.bio) Fail("The message could not be read");
    return WithText(Verified(cms, detached.empty() ? nullptr : content.bio, verify));
  }

  static TPKIReadMessage WithText(TPKIReadMessage read) {
    read.text = FirstText(read.mime);
    return read;
  }

  // Decrypts the content (in the CMS, or given apart) into `out` with the
  // first certificate of ours with a private key that the message is
  // enveloped for.
  void Decrypt(CMS_ContentInfo* cms, BIO* content, BIO* out) {
    STACK_OF(CMS_RecipientInfo)* infos = CMS_get0_RecipientInfos(cms);
    for (const auto& c : Store().certificates) {
      if (!c->HasPrivateKey()) continue;
      bool mine = false;
      for (int i = 0; infos && i < sk_CMS_RecipientInfo_num(infos) && !mine; ++i) {
        CMS_RecipientInfo* ri = sk_CMS_RecipientInfo_value(infos, i);
        mine = CMS_RecipientInfo_type(ri) == CMS_RECIPINFO_TRANS && CMS_RecipientInfo_ktri_cert_cmp(ri, c->Certificate()) == 0;
      }
      if (!mine) continue;
      EVP_PKEY* key = c->PrivateKey();
      if (!key || !CMS_decrypt(cms, key, c->Certificate(), content, out, CMS_BINARY))
        Fail("The message could not be decrypted");
      return;
    }
    Fail("The message is not encrypted for a certificate of this store");
  }

  // The signed entity into read.mime (the content given apart, or in the
  // CMS); its first text part is left to the caller, once what it read from
  // is let go.
  TPKIReadMessage Verified(CMS_ContentInfo* cms, BIO* content, bool verify, size_t size = 0) {
    if (OBJ_obj2nid(CMS_get0_type(cms)) != NID_pkcs7_signed) Fail("The message is not signed");
    X509_STORE* trust = X509_STORE_new();
    for (X509* c : Store().trusted) X509_STORE_add_cert(trust, c);
    for (X509_CRL* c : Store().crls) X509_STORE_add_crl(trust, c);
    if (!Store().crls.empty()) X509_STORE_set_flags(trust, X509_V_FLAG_CRL_CHECK | X509_V_FLAG_CRL_CHECK_ALL);
    X509_STORE_set_verify_cb(trust, VerifyCallback);
    STACK_OF(X509)* extra = sk_X509_new_null();
    for (const auto& c : Store().certificates) sk_X509_push(extra, c->Certificate());
    TPKIReadMessage read;
    read.mime.reserve(size);
    TStringSink out(read.mime);
    const int flags = CMS_BINARY | (verify ? 0 : CMS_NO_SIGNER_CERT_VERIFY | CMS_NO_ATTR_VERIFY | CMS_NO_CONTENT_VERIFY);
    const int ok = CMS_verify(cms, extra, trust, content, out.bio, flags);
    if (ok == 1 && verify) {
      STACK_OF(X509)* signers = CMS_get0_signers(cms);
      if (signers && sk_X509_num(signers) > 0) {
        X509* s = sk_X509_value(signers, 0);
        X509_up_ref(s);
        read.signer = TPKICertificate(s, nullptr, "", false).CommonName();
      }
      sk_X509_free(signers);
    }
    sk_X509_free(extra);
    X509_STORE_free(trust);
    if (ok != 1) Fail("The signature of the message does not hold");
    return read;
  }

  TPKIStoreData store_;
};

}  // namespace

std::vector<std::string_view> TPKIMimeMessage::MimeEntity(std::deque<std::string>& held) const {
  static constexpr std::string_view kText =
      "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: binary\r\n\r\n";
  if (parts_.size() == 1 && parts_[0].fileName.empty()) return {kText, parts_[0].Text()};
  std::vector<std::string_view> out;
  auto hold = [&](std::string text) { out.push_back(held.emplace_back(std::move(text))); };
  const std::string boundary = "----=_QvPart_" + NewGuidText();
  hold("Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n");
  for (const TPKIMimePart& p : parts_) {
    if (p.fileName.empty()) {
      hold("--" + boundary + "\r\n" + std::string(kText));
      out.push_back(p.Text());
      out.push_back("\r\n");
    } else {
      const std::string name = HeaderValue(p.fileName);
      std::string quoted;
      for (char c : name) quoted += c == '"' || c == '\\' ? '_' : c;
      hold("--" + boundary + "\r\nContent-Type: application/octet-stream; name=\"" + quoted +
           "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + quoted +
           "\"\r\n\r\n" + Base64Lines(p.Text()));
    }
  }
  hold("--" + boundary + "--\r\n");
  return out;
}

Ref<IPKI> GetPKIInterface() {
  static Ref<IPKI> pki(MakeRef<TPKI>());
  return pki;
}

}  // namespace qv
