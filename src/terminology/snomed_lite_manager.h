// The local terminology database as its users see it: build it from the
// data files of a folder, ask whether it holds data, close it so that the
// next use opens it at the folder then configured. The process-wide manager
// is GetSnomedLiteManager(); until the database itself is part of the build,
// a stand-in answers that holds no data and whose build says so.
//
//   if (!GetSnomedLiteManager()->IsReady(false)) ...   // no SNOMED CT data
#pragma once

#include <atomic>
#include <string>

#include "platform/interfaced.h"

namespace qv {

class ISnomedLiteManager : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{6624850D-E495-44A1-A0FA-99DEF7C2C639}"};
  // Imports the folder's data files. While another build runs it raises
  // EHL7FailedMethod "Database already being built".
  virtual void BuildFromFolder(const std::string& folder) = 0;
  // Whether a test search finds data: SNOMED CT content, or with amt the
  // Australian medicines extension.
  virtual bool IsReady(bool amt) = 0;
  virtual void Close() = 0;
};

// Keeps builds apart: a second BuildFromFolder is refused while DoBuild runs
// (on whatever thread), and the next one is accepted once it has ended, by
// an error too.
class TSnomedLiteManagerBase : public TebInterfacedObject, public ISnomedLiteManager {
 public:
  void BuildFromFolder(const std::string& folder) override;
  bool Building() const { return building_; }

 protected:
  virtual void DoBuild(const std::string& folder) = 0;

 private:
  std::atomic<bool> building_{false};
};

// The stand-in's build refusal.
inline constexpr const char* kNoTerminologyInstalled = "No local terminology database is installed in this build";

Ref<ISnomedLiteManager> GetSnomedLiteManager();
// Installs the manager GetSnomedLiteManager answers (an empty Ref puts the
// stand-in back); answers the one it replaces.
Ref<ISnomedLiteManager> SetSnomedLiteManager(Ref<ISnomedLiteManager> manager);

}  // namespace qv
