// The library's side of the whole-process GELLO comparison with fhirpath.js
// (bench/peers/run_gello_units_peers.py):
//   qv_gello_cli QUERIES NAME [--rule-data]
//       makes the data of query NAME of the table QUERIES, runs the query
//       and prints the summary of its answer. The program makes the data,
//       as gello_peer.js does for fhirpath.js, and hands it to the rule as
//       variables; with --rule-data the rule's first statements make it.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "gello/lang/gello_parser.h"
#include "gello_peer.h"

int main(int argc, char** argv) {
  const bool ruleData = argc == 4 && std::string(argv[3]) == "--rule-data";
  if (argc != 3 && !ruleData) {
    std::fprintf(stderr, "usage: qv_gello_cli QUERIES NAME [--rule-data]\n");
    return 2;
  }
  for (const qv::bench::TGelloPeerQuery& q : qv::bench::ReadGelloPeerQueries(argv[1])) {
    if (q.name != argv[2]) continue;
    try {
      qv::Ref<qv::TGelloParser> parser = qv::NewGelloParserObject();
      qv::Ref<qv::IOCLAny> result;
      if (ruleData) {
        parser->Parse(qv::bench::GelloPeerData(q.data) + q.gello);
        parser->Run(result);
      } else {
        parser->ExecuteWithVariables(q.gello, nullptr, qv::MakeRef<qv::bench::TGelloPeerVariables>(q.data), result);
      }
      std::printf("%s\n", qv::bench::GelloPeerSummary(result).c_str());
      // Ends as node does, leaving the data to the system instead of
      // freeing it object by object.
      std::fflush(stdout);
      std::_Exit(0);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", q.name.c_str(), e.what());
      return 1;
    }
  }
  std::fprintf(stderr, "no query %s\n", argv[2]);
  return 2;
}
