// The library's side of the whole-process comparisons run by
// bench/peers/run_peers.sh, doing what each peer does:
//   qv_peer_cli xml-load FILE        TXMLDoc::LoadFromFile (as xmllint --noout)
//   qv_peer_cli xml-walk FILE        the same, then every node, attribute and
//                                    text reached through the node interface
//   qv_peer_cli hl7-roundtrip FILE   parse the message and write it (as the
//                                    JavaScript and Python HL7 parsers do)
//   qv_peer_cli hl7-parse FILE       parse only, for the memory the message holds
//   qv_peer_cli hl7-walk FILE        parse and read every value, for the memory
//                                    a message holds once read through
//   qv_peer_cli read FILE            read the file only: the floor of both
// It prints a count so that the work cannot be skipped.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hl7/hl7_message.h"
#include "util/string_utils.h"
#include "xml/xml_doc.h"
// The walk over every value, shared with the tests.
#include "../../tests/hl7/fuzz/message_roundtrip.h"
#include "../xml_walk.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qv_peer_cli xml-load|xml-walk|hl7-roundtrip|hl7-parse|hl7-walk|read FILE\n");
    return 2;
  }
  if (std::strcmp(argv[1], "xml-load") == 0) {
    qv::TXMLDoc doc;
    doc.LoadFromFile(argv[2]);
    std::printf("%d\n", doc.GetRoot()->NodeCount());
    return 0;
  }
  if (std::strcmp(argv[1], "xml-walk") == 0) {
    qv::TXMLDoc doc;
    doc.LoadFromFile(argv[2]);
    const size_t bytes = qv::bench::WalkAll(doc.GetRoot());
    std::printf("%zu\n", bytes);
    return 0;
  }
  if (std::strcmp(argv[1], "read") == 0) {
    std::printf("%zu\n", qv::FileToString(argv[2]).size());
    return 0;
  }
  if (std::strcmp(argv[1], "hl7-parse") == 0) {
    qv::Ref<qv::THL7_Message> m = qv::MakeRef<qv::THL7_Message>();
    m->LoadFromFile(argv[2]);
    std::printf("%d\n", m->GetSegmentCount());
    return 0;
  }
  if (std::strcmp(argv[1], "hl7-walk") == 0) {
    qv::Ref<qv::THL7_Message> m = qv::MakeRef<qv::THL7_Message>();
    m->LoadFromFile(argv[2]);
    size_t bytes = 0;
    qv::fuzz::ForEachValue(*m, [&](int32_t s, int32_t f, int32_t, int32_t, int32_t) {
      if (f == 1 && s >= 0) {
        const std::string name = m->GetSegmentName(s);
        if (name == "MSH" || name == "FHS" || name == "BHS") return;  // the encoding characters
      }
      bytes += m->GetText().size();
    });
    std::printf("%zu\n", bytes);
    return 0;
  }
  if (std::strcmp(argv[1], "hl7-roundtrip") == 0) {
    qv::Ref<qv::THL7_Message> m = qv::MakeRef<qv::THL7_Message>();
    m->LoadFromFile(argv[2]);
    std::printf("%zu\n", m->GetMessageString().size());
    return 0;
  }
  return 2;
}
