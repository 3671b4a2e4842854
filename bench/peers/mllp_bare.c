/* The bare MLLP client of the whole-process pair with qv_mllp_cli, and the
 * listener both send to:
 *   mllp_bare listen                       prints its port, answers every
 *                                          frame with a fixed acknowledgement
 *                                          (a thread per connection) until killed
 *   mllp_bare send PORT BYTES CLIENTS N    CLIENTS threads, each with one
 *                                          connection, each N round trips of an
 *                                          ORU^R01 of about BYTES
 * The client is what a C program that only sends does: one blocking socket,
 * the frame built once, a write, a poll for the reply, reads to its end. */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

static const char kAck[] =
    "\x0bMSH|^~\\&|HUB|HOSP|QV|LAB|20261227120001||ACK^R01|ACK0001|P|2.3.1\rMSA|AA|MSG0001\r\x1c\r";

static void* Serve(void* arg) {
  int c = (int)(long)arg;
  static __thread char buffer[1 << 18];
  int afterEnd = 0;
  for (;;) {
    ssize_t n = recv(c, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (afterEnd && buffer[i] == '\r') send(c, kAck, sizeof kAck - 1, MSG_NOSIGNAL);
      afterEnd = buffer[i] == '\x1c';
    }
  }
  close(c);
  return NULL;
}

static int Listen(void) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  struct sockaddr_in a;
  memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, (struct sockaddr*)&a, sizeof a) != 0 || listen(fd, 64) != 0) return 1;
  socklen_t len = sizeof a;
  getsockname(fd, (struct sockaddr*)&a, &len);
  printf("%d\n", ntohs(a.sin_port));
  fflush(stdout);
  for (;;) {
    int c = accept(fd, NULL, NULL);
    if (c < 0) continue;
    int one = 1;
    setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    pthread_t t;
    pthread_create(&t, NULL, Serve, (void*)(long)c);
    pthread_detach(t);
  }
}

static int port;
static long roundTrips;
static char* frame;
static size_t frameSize;

/* The same ORU as qv_mllp_cli builds, framed. */
static void BuildFrame(size_t bytes) {
  size_t cap = bytes + 4096;
  frame = malloc(cap);
  size_t n = (size_t)sprintf(frame,
                             "\x0bMSH|^~\\&|QV|LAB|HUB|HOSP|20261227120000||ORU^R01|MSG0001|P|2.3.1\r"
                             "PID|1||12345^^^HOSP^MR||Citizen^Jane^Q||19700101|F|||1 Main St^^Town^ST^12345\r"
                             "OBR|1|ORD1|FIL1|24331-1^Lipid panel^LN|||20261227110000\r");
  for (int i = 1; n - 1 < bytes; ++i)
    n += (size_t)sprintf(frame + n, "OBX|%d|NM|%d-1^Observation %d^LN||%g|mmol/L|3.5-5.5|N|||F\r", i, 10000 + i,
                         i, i * 1.5);
  frame[n++] = '\x1c';
  frame[n++] = '\r';
  frameSize = n;
}

static void* Client(void* arg) {
  (void)arg;
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  struct sockaddr_in a;
  memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons((unsigned short)port);
  if (connect(fd, (struct sockaddr*)&a, sizeof a) != 0) exit(3);
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  char buffer[4096];
  for (long r = 0; r < roundTrips; ++r) {
    for (size_t sent = 0; sent < frameSize;) {
      ssize_t n = send(fd, frame + sent, frameSize - sent, MSG_NOSIGNAL);
      if (n <= 0) exit(4);
      sent += (size_t)n;
    }
    for (int afterEnd = 0, done = 0; !done;) {
      struct pollfd p = {fd, POLLIN, 0};
      if (poll(&p, 1, 30000) != 1) exit(5);
      ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) exit(6);
      for (ssize_t i = 0; i < n && !done; ++i) {
        done = afterEnd && buffer[i] == '\r';
        afterEnd = buffer[i] == '\x1c';
      }
    }
  }
  close(fd);
  return NULL;
}

int main(int argc, char** argv) {
  if (argc == 2 && strcmp(argv[1], "listen") == 0) return Listen();
  if (argc != 6 || strcmp(argv[1], "send") != 0) {
    fprintf(stderr, "usage: mllp_bare listen | mllp_bare send PORT BYTES CLIENTS N\n");
    return 2;
  }
  port = atoi(argv[2]);
  BuildFrame((size_t)atol(argv[3]));
  int clients = atoi(argv[4]);
  roundTrips = atol(argv[5]);
  pthread_t threads[64];
  if (clients < 1 || clients > 64) return 2;
  for (int i = 0; i < clients; ++i) pthread_create(&threads[i], NULL, Client, NULL);
  for (int i = 0; i < clients; ++i) pthread_join(threads[i], NULL);
  printf("%zu\n", frameSize);
  return 0;
}
