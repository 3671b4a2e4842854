// The local terminology database: "QVSNOMED.db3" in the configured table
// folder, built from the ".rdt" files of a folder (one ZSN segment a
// concept), searched by processors on pooled connections (at most 10, each
// waited for 3 s). The process-wide manager is GetSnomedLiteManager().
//
//   Ref<ISnomedLiteManager> m = GetSnomedLiteManager();
//   if (m->IsReady(false)) {                        // holds SNOMED CT data
//     std::string xml;
//     m->CreateProcessor()->SimpleSearch("heart*", "xml", xml, 0);
//   }
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/interfaced.h"

struct sqlite3;

namespace qv {

class THL7MsgTranslator;
class TPooledItem;

class ISnomedLiteProcessor : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{F5784C86-12C8-45BE-89F8-866D23C64A4E}"};
  // Concepts whose descriptions hold Text's words in order ("*" ending a
  // word makes it a prefix), of one top-level concept unless topLevel is 0;
  // at most 150. Format "" or "hl7", "JSON", "HTML", anything else XML.
  virtual void SimpleSearch(const std::string& text, const std::string& format, std::string& result,
                            int64_t topLevel) = 0;
  // The same over the descendants of the comma-separated concept
  // identifiers parentIDs, all of them when text is empty. A list that is
  // not made of decimal identifiers is refused before any SQL runs.
  virtual void ChildOfSearch(const std::string& text, const std::string& parentIDs, std::string& result,
                             const std::string& format) = 0;
  // Rows read by the last search.
  virtual int32_t Count() = 0;
};

class ISnomedLiteManager : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{6624850D-E495-44A1-A0FA-99DEF7C2C639}"};
  // Opens the database file, creating it with its tables when missing.
  virtual void EnsureOpen() = 0;
  // Imports the folder's data files. While another build runs it raises
  // EHL7FailedMethod "Database already being built".
  virtual void BuildFromFolder(const std::string& folder) = 0;
  // Whether a test search finds data: SNOMED CT content, or with amt the
  // Australian medicines extension. The answer is kept for two minutes.
  virtual bool IsReady(bool amt) = 0;
  // An open connection of the pool and the item that owns it; hand the item
  // back through ReleaseConnection on every path.
  virtual sqlite3* AcquireConnection(TPooledItem*& item) = 0;
  virtual Ref<ISnomedLiteProcessor> CreateProcessor() = 0;
  // The ZSN segments of the translator's message, in one transaction.
  virtual void ImportMessage(THL7MsgTranslator& translator) = 0;
  virtual void Close() = 0;
  virtual void ReleaseConnection(TPooledItem* item) = 0;
};

// Keeps builds apart: a second BuildFromFolder is refused while DoBuild runs
// (on whatever thread), and the next one is accepted once it has ended, by
// an error too. The database operations of a manager without a database
// raise kNoTerminologyInstalled.
class TSnomedLiteManagerBase : public TebInterfacedObject, public ISnomedLiteManager {
 public:
  void BuildFromFolder(const std::string& folder) override;
  bool Building() const { return building_; }

  void EnsureOpen() override {}
  sqlite3* AcquireConnection(TPooledItem*& item) override;
  Ref<ISnomedLiteProcessor> CreateProcessor() override;
  void ImportMessage(THL7MsgTranslator& translator) override;
  void ReleaseConnection(TPooledItem*) override {}

 protected:
  virtual void DoBuild(const std::string& folder) = 0;

 private:
  std::atomic<bool> building_{false};
};

// The refusal of a manager that has no database.
inline constexpr const char* kNoTerminologyInstalled = "No local terminology database is installed in this build";

// The process-wide manager: the real database manager unless a test
// installed another.
Ref<ISnomedLiteManager> GetSnomedLiteManager();
// Installs the manager GetSnomedLiteManager answers (an empty Ref puts the
// database manager back); answers the one it replaces.
Ref<ISnomedLiteManager> SetSnomedLiteManager(Ref<ISnomedLiteManager> manager);

}  // namespace qv
