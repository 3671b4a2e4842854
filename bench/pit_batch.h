// The result batch of the PIT benchmarks (pit_bench and the whole-process
// comparison of bench/peers/run_peers.sh): an FHS/BHS batch of ORU^R01
// messages, each one patient, one visit, one OBR and its OBX segments
// (numeric results with units, ranges and flags, and a text note in every
// tenth place).
#pragma once

#include <string>

namespace qv::bench {

inline std::string PITBatch(int Messages = 500, int Observations = 20) {
  std::string t = "FHS|^~\\&|LAB|LABFAC|EHR|CLINIC|20240105101500||results.hl7||42\r"
                  "BHS|^~\\&|LAB|LABFAC|EHR|CLINIC|20240105101500\r";
  for (int m = 1; m <= Messages; ++m) {
    const std::string n = std::to_string(m);
    t += "MSH|^~\\&|LAB|LABFAC|EHR|CLINIC|20240105101500||ORU^R01|MSG" + n + "|P|2.3.1\r";
    t += "PID|1||S" + n + "^^^CLINIC^SR~21234567" + std::to_string(10 + m % 90) +
         "^^^AUSHIC^MC||Patient" + n + "^Jane^Q||19800215|F|||12 High St^^Springfield^VIC^3000||^PRN^PH^^^03^98765432\r";
    t += "PV1|1|O|||||||0191324T^Allan^John^Andrew^^Dr|||||||V1\r";
    t += "OBR|1|P" + n + "|F" + n + "^LAB|FBC^Full blood count|||202401041030|||||||||0211111A^Brown^Mary^^^Dr||||LN=L" +
         n + "||202401051000|||F||^^^^^R|0312222B^Green^Tom^^^Dr\r";
    for (int o = 1; o <= Observations; ++o) {
      const std::string k = std::to_string(o);
      if (o % 10 == 0)
        t += "OBX|" + k + "|ST|8251-1^Comment^LN||Result " + k + " reviewed\\.br\\by the laboratory||||||F\r";
      else
        t += "OBX|" + k + "|NM|" + std::to_string(700 + o) + "-" + std::to_string(o % 10) + "^Analyte number " + k +
             "^LN||" + std::to_string(100 + o * 3) + "." + std::to_string(o % 10) + "|mmol/L|" + std::to_string(90 + o) +
             "-" + std::to_string(120 + o) + "|" + (o % 4 == 0 ? "H" : "N") + "|||F\r";
    }
  }
  t += "BTS|" + std::to_string(Messages) + "\rFTS|1\r";
  return t;
}

}  // namespace qv::bench
