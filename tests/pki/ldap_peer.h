// slapd on 127.0.0.1 with the test directory (base c=au), and the settings
// that reach it.
#pragma once

#include "pki/ldap_directory.h"
#include "util/python_peer.h"

namespace qv::test {

class TLdapPeer {
 public:
  TLdapPeer() : peer_({QV_SOURCE_DIR "/tests/pki/slapd_peer.py", QV_SOURCE_DIR "/tests/pki/directory.ldif"}) {}
  TLdapSettings Settings() const {
    TLdapSettings s;
    s.host = "127.0.0.1";
    s.port = peer_.Port();
    s.timeLimit = 5;
    return s;
  }

 private:
  TPythonPeer peer_;
};

}  // namespace qv::test
