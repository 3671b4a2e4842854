// Server groups: the named sets of server configurations the messaging
// client sends through, kept in the shared settings storage under
// "SERVER_GROUPS\" + name (ORU: the practice servers joined by ",", in
// order; ORUBACKUP, STF, MASTER: the backup, staff and master-files
// servers). Server configurations are the sections "SERVERS\" + name.
//
// The connection manager and the pooled client connections belong to the
// messaging client; it installs what they do on a reset, and until then
// there is nothing to close or forget.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/framework.h"

namespace qv {

class THL7GroupSettings : public TObject {
 public:
  // Over the shared storage of the framework (the process's when empty). A
  // missing group is made with ACTIVE=1 when asked, else it raises.
  THL7GroupSettings(std::string groupName, Ref<IFramework> framework = {}, bool createIfMissing = false);

  const std::string& GroupName() const { return name_; }
  const std::vector<std::string>& GetServerList() const { return servers_; }
  void SetServerList(std::vector<std::string> servers) { servers_ = std::move(servers); }
  const std::string& GetBackupServer() const { return backup_; }
  void SetBackupServer(std::string name) { backup_ = std::move(name); }
  const std::string& GetStaffServer() const { return staff_; }
  void SetStaffServer(std::string name) { staff_ = std::move(name); }
  const std::string& GetMasterFilesServer() const { return master_; }
  void SetMasterFilesServer(std::string name) { master_ = std::move(name); }
  // Writes the four keys and flushes the shared storage.
  void Save();

  static std::string SectionName(const std::string& groupName) { return "SERVER_GROUPS\\" + groupName; }

 private:
  std::string name_;
  Ref<IFramework> framework_;
  std::vector<std::string> servers_;
  std::string backup_, staff_, master_;
};

// The configured server names (the sub-sections of "SERVERS"), in the
// storage's order; the list is replaced.
void ListServerNames(std::vector<std::string>& names, const Ref<IFramework>& framework = {});

// What the messaging client does on a reset.
struct TConnectionHooks {
  // Disconnects and frees every pooled client connection.
  std::function<void()> closeSocketPool;
  // Forgets the current group, the server and group lists, the online-check
  // times and every server's online state; they are read again on next use.
  std::function<void()> forgetServers;
  // Forgets every server's cached online state.
  std::function<void()> forgetOnlineStates;
};
void SetConnectionHooks(TConnectionHooks hooks);

void CloseSocketPool();
// With closeConnections the pool is closed first.
void ResetConnectionManager(bool closeConnections);
// The pool closed and the online states forgotten.
void CloseServerConnections();

}  // namespace qv
