// The terminology server the tests talk to: terminology_peer.py started with
// python3 on a free loopback port over the hand-made RF2 snapshot in rf2/,
// and the combo transport that frames each request for it with MLLP.
#pragma once

#include <string>
#include <vector>

#include "hl7/hl7_combo.h"
#include "util/mllp_test_transport.h"

namespace qv {

// One peer process; its answers acknowledge as Reply says (see the script).
// It ends when its standard input closes, so a test that dies leaves none.
class TTerminologyPeer {
 public:
  // Extra: further options of the script (--version, --split-tree).
  explicit TTerminologyPeer(const std::string& Reply, const std::vector<std::string>& Extra = {})
      : process_(Arguments(Reply, Extra)) {}
  int Port() const { return process_.Port(); }
  // The options that load the ICD-10 tabular list and the LOINC table.
  static std::vector<std::string> WithICD10AndLoinc() {
    const std::string dir = QV_TERMINOLOGY_TEST_DIR;
    return {"--icd10", dir + "/icd10/icd10_tabular.xml", "--loinc", dir + "/loinc/Loinc.csv"};
  }

 private:
  static std::vector<std::string> Arguments(const std::string& Reply, const std::vector<std::string>& Extra) {
    const std::string dir = QV_TERMINOLOGY_TEST_DIR;
    std::vector<std::string> args{dir + "/terminology_peer.py", dir + "/rf2", "--reply", Reply};
    args.insert(args.end(), Extra.begin(), Extra.end());
    return args;
  }
  TPythonPeer process_;
};

}  // namespace qv
