// The messaging client's HL7 registrar, installed in place of the local
// one when the library loads: it keeps the practice's identities (loaded
// as the local registrar loads them), hands out query identifiers and
// sequence numbers from the shared counter store in blocks of 100, order
// numbers from the block the server hands out, the login's security token,
// the display names of assigning authorities, and the server's lists of
// known servers and assigning-authority values.
//
//   std::string tag = GetHL7Registrar()->NewQueryID();     // "XX12281025123-17"
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "hl7/hl7_registrar.h"
#include "hl7/hl7_segments.h"
#include "hl7/service_id_list.h"
#include "util/mem_table.h"

namespace qv {

class ILOINCNameManager : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{1ACF5F3C-D165-42A0-8B33-4431FE1C91BA}"};
  // The display name of a coded value by its LOINC code (or alternate
  // LOINC code); otherwise its text, or its identifier.
  virtual void GetName(const Ref<IHL7CE>& CE, std::string& Name) = 0;
};

class THL7Registrar : public THL7LocalRegistrar {
 public:
  // Counters at their largest: the next block starts again at 1.
  static constexpr int32_t kCounterWrap = 2147483548;

  // The settings, counters and main directory of the framework given (the
  // messaging client's when none).
  explicit THL7Registrar(Ref<IFramework> Framework = {});
  Ref<IFramework> Framework() const;

  // True only for the own authority (namespace, universal ID and type equal).
  bool IsOwnAuthority(const Ref<IHL7HD>& HD);
  bool IsOwnFacility(const Ref<IHL7HD>& HD);

  std::string NewQueryID() override;
  // The "SEQUENCENO" and "CDSSEQUENCENO" counters of section GENERAL.
  int32_t NextMessageSequence();
  int32_t NextBatchSequence();

  // GENERAL/TIMEZONE, "+1000" when missing or not a sign and four digits.
  std::string GetTimeZone();
  // SERVER/FILE_PREFIX, "XX" when not set.
  std::string GetFilePrefix();
  int32_t GetBatchSize();
  int32_t GetServerType();
  bool IsServerAvailable();
  bool IsDefaultServerUnencrypted();

  // HDNAMES: "namespace^universal ID^type" = "long|short"; else the
  // namespace as words, else the universal ID.
  std::string GetHDDisplayName(const Ref<IHL7HD>& HD, bool Long);
  std::string GetHDDisplayText(const Ref<IHL7HD>& HD, bool Before) override { return GetHDDisplayName(HD, Before); }
  std::string GetUniversalIDName(const std::string& UniversalID);
  // The HDNAMES value of the HD ("long|short"), or empty.
  std::string RegisteredHDName(const Ref<IHL7HD>& HD);

  // PREFIX, "-" and CURRENT_VALUE in 8 digits from section ORDER_NUMBER;
  // a new block from the server when none is left (or fewer than 50).
  std::string NewOrderNumber();
  std::string NextOrderNumber() override { return NewOrderNumber(); }

  // The cached token, else the one the server gives ("ALL" without one).
  std::string GetSecurityToken();
  void ClearSecurityToken();
  void ClearServerCache() override;

  // The logged-in user as an XCN (ID number, family and given name from the
  // login's "id=family^given"); logs in first when nobody is. Raises
  // EHL7ServerNotAccessible "Unable to contact Server" without a server.
  Ref<IHL7XCN> GetCurrentUser();
  // Forgets the user and the token of the login that ended.
  void UserHasLoggedOut();

  // The practice's record on the server (the "CONTACT_INFO" query).
  Ref<IZDL> GetPracticeContact();
  std::vector<Ref<IHL7XCN>> GetPracticeDoctorsUnfiltered() override;
  // Kept once made; the unfiltered list (and a log line) when filtering fails.
  std::vector<Ref<IHL7XCN>> GetPracticeDoctors() override;
  void SetPracticeContact(const Ref<IZDL>& ZDL);
  // The known servers (the "ROUTING_LIST" reply, kept in "KnownServers.zdl").
  Ref<IZDL> FindKnownServer(const Ref<IHL7HD>& HD);
  // The routable assigning-authority values ("HD_LOOKUP", kept in
  // "HDValues.hl7"), with the configured laboratories added.
  Ref<IHL7HDList> GetHDValues();
  // Section "LOINC COMMENTS" holds the code as a key.
  bool IsLOINCComment(const std::string& Code);
  // With that section, a LOINC code (or alternate code) it lists; otherwise
  // (and for other codes) a text and alternate text that are empty or
  // hold "COMMENT".
  bool IsComment(const Ref<IHL7CE>& CE);
  // The server's service-ID lists "LOINC_CODES", "RESULT_SERVICEID",
  // "DISEASE_GROUPS", "GRAPHING_GROUPS" and "PROVIDER_COMPOSITE" (any
  // case): made on first use, from the server when it is on line, else
  // from their stored copy. ResetList drops one so that it loads again.
  void ResetList(const std::string& Name);
  // "name=value" per entry of one of the first four lists; other names add
  // nothing.
  void ListAll(const std::string& Name, std::vector<std::string>& Target);
  // The items of one entry; a missing entry raises EHL7ConfigError
  // "No Entries for: " and the entry's name.
  void GetEntries(const std::string& Name, const std::string& Entry, std::vector<std::string>& Target);
  void GetEntriesAt(const std::string& Name, int32_t Index, std::vector<std::string>& Target);
  // By the key identifier "-" coding system in RESULT_SERVICEID; a value
  // without coding system is its own code and name.
  void GetResultService(const Ref<IHL7CE>& CE, std::string& Code, std::string& Name);
  void GetResultServiceIDs(const Ref<IHL7CE>& CE, std::vector<std::string>& Target);
  // The code itself when the list cannot be had.
  void GetProviderComposite(const std::string& Code, std::vector<std::string>& Target);
  // The default, the local name ("AUSPRPv0.1.csv") over it, the server's
  // LOINC name over that.
  std::string GetCodeName(const std::string& Code, const std::string& Default);
  void DescribeCode(const std::string& Code, const std::string& Default, std::vector<std::string>& Target,
                    std::string& Name);
  // A new cache of LOINC display names over this registrar.
  Ref<ILOINCNameManager> NewLOINCNameManager();
  // The document types offered to the user.
  void GetDocumentTypes(const Ref<IHL7CEList>& List);
  // The CX defaults (section "CX_DEFAULTS", one row per value "code,
  // description, then the assigning authority's and the assigning
  // facility's namespace, universal ID and type"), in the order of the
  // descriptions. Made on first use: outside "DESIGN" mode the server's
  // copy replaces the section first, when the server is on line (a failure
  // is logged and the stored section serves).
  TMemTable& GetCXDefaults();
  // Empties the table and fills it again from the section.
  void ReloadCXDefaults();
  // The description of the row with that code; else the code itself; else
  // "Unspecified".
  std::string GetCXDescription(const std::string& Code);
  // Reads the identities again from the configuration.
  void ReloadIdentity();
  // REGISTRAR/OWN_AUTHORITY_GUID, the organisation's GUID by default: the
  // own authority's universal ID until the stored identity says otherwise.
  std::string AuthorityPresetGUID() override;

 private:
  int32_t NextFromCounter(const char* Key, int32_t& Cached);
  // The named list (made when first asked), or null for another name.
  TServiceIDList* List(const std::string& Name);
  void LoadHDNames();
  void FetchOrderBlock();
  void FetchCXDefaults();
  // A master-file reply, fetched once per process when the server is on
  // line, else loaded from the file it was kept in.
  std::string FetchedReply(const char* FileName, bool& Fetched, std::string& Cache,
                           const std::function<std::string()>& Fetch);

  Ref<IFramework> framework_;
  std::recursive_mutex registrarLock_;
  std::mutex counterLock_;
  std::mutex queryIDLock_;
  int32_t nextMessageSequence_ = -1;
  int32_t nextBatchSequence_ = -1;
  std::optional<std::string> timeZone_;
  std::optional<std::string> securityToken_;
  bool hdNamesLoaded_ = false;
  std::map<std::string, std::string> hdNames_;
  std::map<std::string, std::string> universalIDNames_;
  Ref<IZDL> practiceContact_;
  std::optional<std::vector<Ref<IHL7XCN>>> practiceDoctors_;
  Ref<IHL7XCN> currentUser_;
  bool knownServersFetched_ = false, hdValuesFetched_ = false;
  std::string knownServers_, hdValues_;
  std::map<std::string, std::unique_ptr<TServiceIDList>> lists_;  // upper-case name
  bool localNamesLoaded_ = false;
  std::map<std::string, std::string> localCodeNames_;
  std::unique_ptr<TMemTable> cxDefaults_;
};

// Names found once are kept: comments (section "LOINC COMMENTS") have
// none, others come from the registrar's code names while the server is on
// line, else from the value's own text.
class TLOINCNameManager : public TebInterfacedObject, public ILOINCNameManager {
 public:
  explicit TLOINCNameManager(Ref<THL7Registrar> Registrar) : registrar_(std::move(Registrar)) {}
  void GetName(const Ref<IHL7CE>& CE, std::string& Name) override;

 private:
  std::string NameOf(const std::string& Code, const std::string& Text);
  Ref<THL7Registrar> registrar_;
  std::map<std::string, std::string> names_;  // upper-case code
};

}  // namespace qv
