// The library's side of the result-model comparison of bench/peers/run_peers.sh:
//   qv_orx_cli FILE   every observation of every order group of every message
//                     of the file's batch read through IMESSAGE_ORX: OBX-3
//                     identifier and coding system, OBX-5 and OBX-6 (the peer
//                     reads the same fields of every OBX)
// It prints the characters read so that the work cannot be skipped.
#include <cstdio>
#include <string>

#include "processing/orx_handler.h"
#include "util/string_utils.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qv_orx_cli FILE\n");
    return 2;
  }
  qv::Ref<qv::IORXHandler> handler = qv::CreateORXHandler(qv::FileToString(argv[1]));
  size_t n = 0, observations = 0;
  for (int32_t m = 0, messages = handler->GetMessageCount(); m < messages; ++m) {
    qv::Ref<qv::IMESSAGE_ORX> orx = handler->SelectResult(m, 0, 0);
    for (int32_t p = 0, patients = orx->GetPIDCount(); p < patients; ++p) {
      orx->SetPIDIndex(p);
      for (int32_t o = 0, orders = orx->GetOBRCount(); o < orders; ++o) {
        orx->SetOBRIndex(o);
        for (int32_t k = 0, count = orx->GetOBXCount(); k < count; ++k) {
          orx->SetOBXIndex(k);
          qv::Ref<qv::IOBX> obx = orx->GetOBX();
          qv::Ref<qv::IHL7CE> id = obx->GetObservation_Identifier();
          n += id->GetIdentifier().size() + id->GetNameOfCodingSystem().size();
          n += obx->GetObservation_Value(0).size() + obx->GetUnits()->GetIdentifier().size();
          ++observations;
        }
      }
    }
  }
  std::printf("%zu %zu\n", observations, n);
  return 0;
}
