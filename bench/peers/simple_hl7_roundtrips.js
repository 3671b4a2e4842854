// simple-hl7's TCP client against the listener on 127.0.0.1:PORT: N round
// trips of the message in FILE over one kept connection; prints the seconds
// the round trips took (start-up and connecting left out).
//   node simple_hl7_roundtrips.js PEERS_DIR PORT N FILE
const path = require('path');
const fs = require('fs');
const hl7 = require(path.join(process.argv[2], 'node_modules', 'simple-hl7'));
const port = parseInt(process.argv[3], 10);
const n = parseInt(process.argv[4], 10);
const text = fs.readFileSync(process.argv[5], 'latin1');

const client = hl7.Server.createTcpClient({host: '127.0.0.1', port: port, keepalive: true});
const message = new hl7.Parser({segmentSeperator: '\r'}).parse(text);
// One round trip to connect, then the timed ones.
client.send(message, (err) => {
  if (err) throw err;
  setImmediate(run);
});
const run = () => {
  let left = n;
  const start = process.hrtime.bigint();
  const next = () => {
    if (left-- === 0) {
      const seconds = Number(process.hrtime.bigint() - start) / 1e9;
      process.stdout.write(seconds + '\n');
      client.close();
      process.exit(0);
    }
    // The client clears its busy flag after the callback returns.
    client.send(message, (e) => {
      if (e) throw e;
      setImmediate(next);
    });
  };
  next();
};
