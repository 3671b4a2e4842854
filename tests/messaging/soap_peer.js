// The HL7 remote service of the tests over npm's "soap" server, on
// 127.0.0.1 only.
//   node soap_peer.js DIR WSDL PATH
// Serves the service described by WSDL at PATH; writes its port to DIR/port
// and each request envelope to DIR/req-NNNN. SendHL7Message answers
// "ECHO:" and the message, or a SOAP fault for the message "FAULT";
// ServerAlive answers true.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const peers = process.env.QV_PEERS_DIR || "/tmp/qv-peers";
const soap = require(path.join(peers, "node_modules", "soap"));

const [dir, wsdlFile, servicePath] = process.argv.slice(2);
let count = 0;

const service = {
  HL7: {
    HL7Port: {
      SendHL7Message(args) {
        const text = typeof args.HL7Message === "object" ? args.HL7Message.$value : args.HL7Message;
        if (text === "FAULT")
          throw { Fault: { faultcode: "SOAP-ENV:Server", faultstring: "The server refused the message" } };
        return { Result: "ECHO:" + text };
      },
      ServerAlive() {
        return { Result: true };
      },
    },
  },
};

const server = http.createServer((req, res) => {
  res.statusCode = 404;
  res.end();
});
server.listen(0, "127.0.0.1", () => {
  const s = soap.listen(server, servicePath, service, fs.readFileSync(wsdlFile, "utf8"));
  s.on("request", (request) => {
    count += 1;
    fs.writeFileSync(path.join(dir, "req-" + String(count).padStart(4, "0")), JSON.stringify(request));
  });
  fs.writeFileSync(path.join(dir, "port.tmp"), String(server.address().port));
  fs.renameSync(path.join(dir, "port.tmp"), path.join(dir, "port"));
});
