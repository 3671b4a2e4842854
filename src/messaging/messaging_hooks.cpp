// What the lower libraries leave for the messaging client, installed when
// this library loads: the resets of the server configuration, the release
// of blocked connections at shut-down, the login's server calls, the
// combo's transport, the upgrade's requests, remote procedure calls, the
// service identifier lists, the HL7 look-up tables' fetch, the thread
// status reply, the file manager and the HL7 registrar.
#include <atomic>

#include "config/auto_upgrade.h"
#include "config/server_groups.h"
#include "security/login.h"
#include "framework/framework.h"
#include "framework/hl7_registrar_link.h"
#include "framework/post_code.h"
#include "framework/thread_manager.h"
#include "hl7/hl7_combo.h"
#include "hl7/hl7_lookup_tables.h"
#include "hl7/service_id_list.h"
#include "messaging/connection_manager.h"
#include "messaging/dm_tbr.h"
#include "messaging/dm_vqq.h"
#include "messaging/hl7_files.h"
#include "messaging/hl7_registrar.h"
#include "hl7/hl7_routines.h"
#include "hl7/hl7_services.h"
#include "platform/sys_exceptions.h"
#include "messaging/hl7_spr_create.h"
#include "messaging/socket_pool.h"

namespace qv {
namespace {

void DisconnectAll() { GetSocketPool()->DisconnectAll(); }

bool SendAdminMessage(const std::string& call, const std::string& body, std::string& reply) {
  GetConnectionManager()->GetConnection("DEFAULT")->AdminQuery(call, body, daDOZ_A, reply);
  return reply == "OK";
}

// A combo's message goes to the named server or group.
class TConnectionTransport : public TebInterfacedObject, public IHL7ComboTransport {
 public:
  std::string SendHL7(const std::string& text, THL7MessageType msgType, const std::string& serverName) override {
    std::string reply;
    GetConnectionManager()->GetConnection(serverName)->SendHL7(text, msgType, reply);
    return reply;
  }
};


TRemoteRows CallProcedure(const TRemoteProcedureCall& call) {
  THL7SPRCreate spr;
  Ref<ISPR> segment;
  spr.NewCall(call.Event, call.QueryTag, call.Procedure, segment);
  for (const auto& [name, value] : call.Parameters) spr.AddParameter(name, value);
  std::string reply;
  spr.SendTo(daDOZ_A, call.Server, reply);
  return spr.ResultRows();
}

// The upgrade's administration requests and its version record go to the
// default server; the download stays with the requests installed before.
class TUpgradeAdminRequests : public TebInterfacedObject, public IUpgradeRequests {
 public:
  explicit TUpgradeAdminRequests(Ref<IUpgradeRequests> before) : before_(std::move(before)) {}
  std::vector<std::vector<std::string>> GetClientVersion(const std::string& clientName, THL7MessageType role) override {
    THL7SPRCreate call;
    Ref<ISPR> spr;
    call.NewCall("", "CLIENTS", "Client_Version", spr);
    call.AddParameter("ClientName", clientName);
    std::string reply;
    call.SendTo(role, "DEFAULT", reply);
    return call.ResultRows();
  }
  std::string SendAdminRequest(const std::string& request, THL7MessageType role) override {
    std::string reply;
    GetConnectionManager()->GetConnection("DEFAULT")->AdminQuery(request, "", role, reply);
    return reply;
  }
  std::string HttpsGet(const std::string& url, const std::function<bool()>& cancelled) override {
    return before_->HttpsGet(url, cancelled);
  }

 private:
  Ref<IUpgradeRequests> before_;
};

class TServiceIDServer : public TebInterfacedObject, public IServiceIDConnection {
 public:
  std::string GetServiceIDText(const std::string& codeset) override {
    THL7SPQConnection call;
    std::string data;
    call.GetServiceIdComposite(codeset, data);
    return data;
  }
  void SaveServiceIDText(const std::string& codeset, const std::string& data) override {
    THL7SPQConnection().SaveServiceIdComposite(codeset, data);
  }
};

// A table missing from memory and cache is the reply of the virtual table
// "HL7_MASTER_TABLE" of the default server.
class TMasterTableFetcher : public TebInterfacedObject, public IHL7LookupFetcher {
 public:
  void FetchTable(int tableNumber, THL7TableRows& table) override {
    TdmVQQ query;
    query.MasterTableQuery(tableNumber);
    query.Execute(daDOZ_A);
    table.SetMessageText(query.GetMessageText());
  }
};

// The messaging client's registrar, whatever the caller replaced it with
// since (tests install their own).
THL7Registrar* Registrar() { return ObjectOf<THL7Registrar>(GetHL7Registrar()); }

// What the framework asks of this registrar: whether the default server takes
// the server login (a connection without encryption: its HTTP calls carry the
// user's name and password), so that the framework's login service is the one
// that asks for them. The rest is the stand-in's.
class TRegistrarLink : public THL7RegistrarStandIn {
 public:
  bool UsesServerLogin() override {
    THL7Registrar* r = Registrar();
    if (!r) return false;
    try {
      return r->IsDefaultServerUnencrypted();
    } catch (const std::exception&) {
      return false;  // no default server configured
    }
  }
};

void InstallRegistrar() {
  SetHL7Registrar(MakeRef<THL7Registrar>());
  SetHL7RegistrarProvider([link = Ref<IHL7RegistrarLink>(MakeRef<TRegistrarLink>())] { return link; });
  TLoginRemote remote = GetLoginRemote();
  auto token = remote.getSecurityToken;
  remote.getSecurityToken = [token] {
    if (THL7Registrar* r = Registrar()) return r->GetSecurityToken();
    return token ? token() : std::string("ALL");
  };
  auto clear = remote.clearSecurityToken;
  remote.clearSecurityToken = [clear] {
    if (THL7Registrar* r = Registrar()) r->ClearSecurityToken();
    else if (clear) clear();
  };
  SetLoginRemote(std::move(remote));
  THL7RoutineHooks routines;
  routines.NextCounterValue = [] {
    static std::atomic<int> local{0};
    try {
      if (THL7Registrar* r = Registrar()) return static_cast<int>(r->NextMessageSequence());
    } catch (const std::exception&) {
      // no counter store (no settings yet): this process's count serves
    }
    return ++local;
  };
  SetHL7RoutineHooks(std::move(routines));
  SetHL7AuthorityDisplayNameHook([](const Ref<IHL7HD>& hd) {
    THL7Registrar* r = Registrar();
    return r ? r->RegisteredHDName(hd) : std::string();
  });
  THL7HomeDesignators home;
  home.Authority = [] { return GetHL7Registrar()->AssigningAuthority(); };
  home.Facility = [] { return GetHL7Registrar()->GetHomeFacilityHD(); };
  SetHL7HomeDesignators(std::move(home));
}

const bool installed = [] {
  TConnectionHooks hooks;
  hooks.closeSocketPool = DisconnectAll;
  hooks.forgetServers = [] { GetConnectionManager()->Reset(false); };
  hooks.forgetOnlineStates = ClearOnlineCache;
  SetConnectionHooks(std::move(hooks));
  SetShutdownConnectionRelease(DisconnectAll);
  TLoginRemote remote = GetLoginRemote();
  remote.dropPooledConnections = DisconnectAll;
  remote.sendAdminMessage = SendAdminMessage;
  SetLoginRemote(std::move(remote));
  SetHL7ComboTransport(MakeRef<TConnectionTransport>());
  SetUpgradeRequests(MakeRef<TUpgradeAdminRequests>(GetUpgradeRequests()));
  SetRemoteProcedureCall(CallProcedure);
  SetServiceIDConnection(MakeRef<TServiceIDServer>());
  SetHL7LookupFetcher(MakeRef<TMasterTableFetcher>());
  SetThreadStatusWriter(std::make_shared<TThreadStatusTBRWriter>());
  SetFileManager(MakeRef<TClientHL7Files>());
  InstallRegistrar();
  GetFramework()->RegisterStartStop(
      90, "HL7VirtualFiles",
      [] {
        Ref<IFileManager> files = GetFileManager();
        Assert(dynamic_cast<THL7Files*>(files.get()) != nullptr, "Virtual File manager not created");
        files->LoadList();
      },
      [] { SetFileManager(nullptr); });
  return true;
}();

}  // namespace
}  // namespace qv
