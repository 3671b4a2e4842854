// The library's side of the whole-process MLLP pair with the bare client
// (bench/peers/mllp_bare.c, whose listener both send to):
//   qv_mllp_cli PORT BYTES CLIENTS N
// CLIENTS threads sending N times each an ORU^R01 of about BYTES through one
// MLLP server entry (TIdHL7Server::SendHL7, no encryption), as the program's
// senders share one; the socket pool gives each thread its connection.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "messaging/mllp_server.h"
#include "messaging/socket_pool.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: qv_mllp_cli PORT BYTES CLIENTS N\n");
    return 2;
  }
  const int port = std::atoi(argv[1]);
  const size_t bytes = std::strtoul(argv[2], nullptr, 10);
  const int clients = std::atoi(argv[3]);
  const long n = std::atol(argv[4]);
  // The same message as the bare client's.
  std::string oru =
      "MSH|^~\\&|QV|LAB|HUB|HOSP|20261227120000||ORU^R01|MSG0001|P|2.3.1\r"
      "PID|1||12345^^^HOSP^MR||Citizen^Jane^Q||19700101|F|||1 Main St^^Town^ST^12345\r"
      "OBR|1|ORD1|FIL1|24331-1^Lipid panel^LN|||20261227110000\r";
  char line[160];
  for (int i = 1; oru.size() < bytes; ++i) {
    std::snprintf(line, sizeof line, "OBX|%d|NM|%d-1^Observation %d^LN||%g|mmol/L|3.5-5.5|N|||F\r", i, 10000 + i, i,
                  i * 1.5);
    oru += line;
  }
  auto server = qv::MakeRef<qv::TIdHL7Server>("BENCH", nullptr);
  server->SetHostName("127.0.0.1");
  server->SetPort(port);
  server->SetEncryptionType(qv::etNone);
  server->SetKey("bench key");
  int failed = 0;
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&] {
      std::string reply;
      try {
        for (long r = 0; r < n; ++r) server->SendHL7(oru, qv::daDOZ_A, reply);
      } catch (...) {
        failed = 1;
      }
    });
  for (std::thread& t : threads) t.join();
  qv::GetSocketPool()->DisconnectAll();
  std::printf("%zu\n", oru.size() + 3);
  return failed ? 1 : 0;
}
