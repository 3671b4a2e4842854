// The library's side of the whole-process GELLO comparison with fhirpath.js
// (bench/peers/run_gello_units_peers.py):
//   qv_gello_cli QUERIES NAME   makes the data of query NAME of the table
//                               QUERIES inside the rule, runs the query and
//                               prints the summary of its answer
#include <cstdio>
#include <exception>

#include "gello/lang/gello_parser.h"
#include "gello_peer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qv_gello_cli QUERIES NAME\n");
    return 2;
  }
  for (const qv::bench::TGelloPeerQuery& q : qv::bench::ReadGelloPeerQueries(argv[1])) {
    if (q.name != argv[2]) continue;
    try {
      qv::Ref<qv::TGelloParser> parser = qv::NewGelloParserObject();
      parser->Parse(qv::bench::GelloPeerData(q.data) + q.gello);
      qv::Ref<qv::IOCLAny> result;
      parser->Run(result);
      std::printf("%s\n", qv::bench::GelloPeerSummary(result).c_str());
      return 0;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", q.name.c_str(), e.what());
      return 1;
    }
  }
  std::fprintf(stderr, "no query %s\n", argv[2]);
  return 2;
}
