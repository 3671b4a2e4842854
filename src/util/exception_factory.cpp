/*
 * Creates, raises and serialises exceptions of the EHL7Exception family, and decides what becomes
 * of exceptions the crash handler reports. CreateByName turns a class name into an object through
 * a map filled on first use; Reraise and RaiseSerialized build on it. ExceptionToText writes the
 * name=value lines that RaiseSerialized reads, so the names and codes in both must stay in step.
 * For a crash report, ShownException may show the error and mark it handled, while HiddenException
 * passes over handled reports and family exceptions and mails the others. One static factory
 * registers both callbacks.
 */
#include "util/exception_factory.h"

#include <charconv>
#include <filesystem>

#include "platform/text_case.h"
#include "util/email_manager.h"
#include "util/module_version.h"

namespace qv {

namespace {

// A decimal number, or the default when the text is not one.
int32_t IntOrDefault(std::string_view s, int32_t def) {
  int32_t v = 0;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  // from_chars takes no plus sign, so one is skipped here. The whole text must be used up: "+12"
  // gives 12, while "12x", a lone "+" or a number too large for int32_t gives the default.
  if (b != e && *b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, v);
  return ec == std::errc() && p == e && b != e ? v : def;
}

TApplicationTier TierFromCode(int32_t code) {
  switch (code) {
    case 0: return TApplicationTier::atDatabase;
    case 1: return TApplicationTier::atServer;
    case 2: return TApplicationTier::atClient;
    default: return TApplicationTier::atUnknown;
  }
}

// Lines split at CR LF, CR or LF.
std::vector<std::string_view> SplitLines(std::string_view text) {
  // The views point into text, which must outlive them.
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

// The value of the first line "name=value" whose name matches in any case.
bool FindValue(const std::vector<std::string_view>& lines, std::string_view name, std::string& value) {
  for (auto line : lines) {
    auto eq = line.find('=');
    // Only the first "=" splits, so a value may hold more of them. Without a match, value keeps
    // what the caller put in.
    if (eq != std::string_view::npos && SameText(line.substr(0, eq), name)) {
      value = std::string(line.substr(eq + 1));
      return true;
    }
  }
  return false;
}

void AddLine(std::string& out, const char* name, const std::string& value) {
  if (value.empty()) return;
  out += name;
  out += '=';
  out += value;
  out += "\r\n";
}

// The title the program runs under: its file name without extension.
std::string ApplicationTitle(const std::string& programFile) {
  return std::filesystem::path(programFile).stem().string();
}

std::string SenderName(const TObject* sender) { return sender ? sender->ClassName() : "Unknown"; }

template <class... E>
void AddAll(TClassMap& map) {
  (map.Add(ExceptionClass<E>().Name(), ExceptionClass<E>()), ...);
}

}  // namespace

void TClassMap::Add(std::string_view name, const TExceptionClass& cls) {
  // Only the address of cls is kept, so it must outlive the map. Names are stored in upper case
  // because Find compares them that way.
  entries_.emplace_back(AsciiUpper(name), &cls);
}

const TExceptionClass* TClassMap::Find(std::string_view name) const {
  std::string key = AsciiUpper(name);
  for (const auto& [n, cls] : entries_)
    if (n == key) return cls;
  // A default wins over MustFind, so the throw is reached only without one. Of two entries with
  // the same name, the earlier is found.
  if (DefaultClass) return DefaultClass;
  if (MustFind) throw EClassMapException("No Implementing Class or Default class");
  return nullptr;
}

std::string TierName(TApplicationTier tier) {
  switch (tier) {
    case TApplicationTier::atClient: return "Client Application";
    case TApplicationTier::atServer: return "Application Server";
    case TApplicationTier::atDatabase: return "Database Layer";
    default: return "Unknown";
  }
}

// ExceptionToText puts these digits into the LOCATION line and TierFromCode reads them back, so
// change both together. "3" comes back as atUnknown through the default case there.
std::string TierCode(TApplicationTier tier) {
  switch (tier) {
    case TApplicationTier::atClient: return "2";
    case TApplicationTier::atServer: return "1";
    case TApplicationTier::atDatabase: return "0";
    default: return "3";
  }
}

std::string SeverityName(int severity) {
  static const char* const names[] = {"Normal", "Warning", "Validation", "Critical", "System"};
  return severity >= 0 && severity < 5 ? names[severity] : "Other";
}

std::string FrameworkTypeName(int frameworkType) {
  static const char* const names[] = {"Setup", "Client", "Server", "Remote", "Simple"};
  if (frameworkType < 0 || frameworkType >= 5) throw std::runtime_error("Unknown Framework Type");
  return names[frameworkType];
}

void TE_Factory::FillMap() {
  // A name missing from the list below is created as a plain EHL7Exception, so a new class must be
  // added there for CreateByName to give its own type.
  map_.DefaultClass = &ExceptionClass<EHL7Exception>();
  AddAll<EHL7Exception, EHL7Overloaded, EHL7ServerNotAccessible, EHL7AccessException, EHL7AuthenticationError,
         EHL7UnknownMessage, EHL7UnknownMethod, EDelphiError, EHL7BadExceptionClass, EHL7EncryptionError,
         EHL7ParserException, EHL7ResponseException, EHL7ValidationError, EHL7FailedMethod, EHL7ParameterError,
         EHL7SocketError, EHL7ConfigError, EHL7RoutingException, EHL7RoutingInsufficientConfiguration,
         EHL7RoutingRecipientUnroutable, EHL7RoutingServerIsInactive, EHL7RoutingBadHL7Exception,
         EHL7RoutingExternalError, EHL7RoutingInternalError, EHL7RoutingEncryptionError,
         EHL7RoutingBadSourceDataFormat, EHL7RoutingCommandFailed, EPGP_DKError, EGNUPGError,
         EHL7RoutingHTTPForwardException, EHL7PoolError, EHL7PoolUnableToLockConnectionShuttingDown,
         EHL7PoolOverflow, EHL7PoolShutdownError, EHL7PoolShutdownErorrConnectionInUse, EHL7ConnectException,
         EHL7NetworkError, EADLNotAvailableError>(map_);
}

TE_Factory::TE_Factory() {
  // The version is read now, from the program file as it is at start; the
  // class map (a demangled name per class) waits for the first look-up.
  const std::string programFile = ThisProgramFile();
  try {
    TModuleVersion v = TModuleVersion::CreateForFile(programFile);
    version_ = ApplicationTitle(programFile) + " : " + v.GetVersionText();
  } catch (const std::exception&) {
    version_ = ApplicationTitle(programFile);
  }
  InstallCrashHandler();
  // The callbacks hold this, which is why the destructor must unregister them.
  shownHook_ = RegisterShownExceptionCallback([this](TCrashReport& r) { ShownException(r); });
  hiddenHook_ = RegisterHiddenExceptionCallback([this](TCrashReport& r) { HiddenException(r); });
}

TE_Factory::~TE_Factory() {
  UnregisterExceptionCallback(shownHook_);
  UnregisterExceptionCallback(hiddenHook_);
}

std::unique_ptr<EHL7Exception> TE_Factory::CreateByName(std::string_view className, const std::string& message) {
  const TExceptionClass* cls;
  {
    // The lock covers the one-time filling and the look-up; the object is created outside it.
    std::lock_guard<std::mutex> g(lock_);
    if (!mapFilled_) {
      FillMap();
      mapFilled_ = true;
    }
    cls = map_.Find(className);
  }
  Assert(cls != nullptr, "No exception class for the name");
  std::unique_ptr<std::exception> made = cls->Create(message);
  auto* hl7 = dynamic_cast<EHL7Exception*>(made.get());
  Assert(hl7 != nullptr, "Mapped exception class is not of the family");
  // made owns the object until the cast has proved its type, so a throw before this point frees
  // it; e takes over at once.
  made.release();
  std::unique_ptr<EHL7Exception> e(hl7);
  e->Tier = Tier;
  e->Version = version_;
  return e;
}

void TE_Factory::RaiseError(const TObject* sender, const TExceptionClass& cls, const std::string& message) {
  std::string senderName = SenderName(sender);
  if (cls.IsFamily()) {
    std::unique_ptr<std::exception> made = cls.Create(message);
    auto* e = dynamic_cast<EHL7Exception*>(made.get());
    Assert(e != nullptr, "Exception class is not of the family");
    e->Tier = Tier;
    e->RaisedBy = senderName;
    e->Raise();
  }
  // A class outside the family is wrapped, with its own name kept in DelphiClassName. Without a
  // message, a class X gives "Unknown Error (Type: X)".
  EDelphiError e(message.empty() ? "Unknown Error (Type: " + cls.Name() + ")" : message);
  e.DelphiClassName = cls.Name();
  e.Tier = Tier;
  e.RaisedBy = senderName;
  throw e;
}

void TE_Factory::RaiseHL7Response(const TObject* sender, const std::vector<THL7ErrorEntry>* errors) {
  Assert(errors != nullptr, "No ERR segment list");
  EHL7ResponseException e(errors->empty() ? "Unknown HL7 Error" : errors->front().Text);
  // The first entry sets the exception's own text and code; the loop below copies every entry,
  // that one included. An identifier that is not a number counts as 0.
  if (!errors->empty()) e.ErrorCode = IntOrDefault(errors->front().Identifier, 0);
  for (const auto& entry : *errors) e.Errors.push_back({entry.Text, IntOrDefault(entry.Identifier, 0)});
  e.Tier = Tier;
  e.RaisedBy = SenderName(sender);
  throw e;
}

void TE_Factory::Reraise(const TObject* sender, const std::exception& caught) {
  auto* hl7 = dynamic_cast<const EHL7Exception*>(&caught);
  // The new exception takes only class and message from the caught one; its tier and version are
  // the factory's. Outside the family the class becomes EDelphiError.
  CreateByName(hl7 ? hl7->ClassName() : std::string("EDelphiError"), caught.what())->Raise();
}

std::string TE_Factory::ExceptionToText(const std::exception* e) const {
  Assert(e != nullptr, "No exception to write");
  std::string out;
  AddLine(out, "MESSAGE", e->what());
  // Tier and version are those of the factory writing the text, even if e carries others.
  AddLine(out, "LOCATION", TierCode(Tier));
  AddLine(out, "VERSION", version_);
  if (auto* hl7 = dynamic_cast<const EHL7Exception*>(e)) {
    AddLine(out, "RAISEDBY", hl7->RaisedBy);
    AddLine(out, "ERRORCODE", std::to_string(hl7->ErrorCode));
    AddLine(out, "DELPHICLASSNAME", hl7->DelphiClassName);
    AddLine(out, "CLASSNAME", hl7->ClassName());
  } else {
    AddLine(out, "RAISEDBY", "UNKNOWN");
    AddLine(out, "ERRORCODE", "-1");
    // The real class name travels here, while CLASSNAME names EDelphiError, which the map in
    // FillMap can create.
    AddLine(out, "DELPHICLASSNAME", ExceptionClassName(*e));
    AddLine(out, "CLASSNAME", "EDelphiError");
  }
  return out;
}

void TE_Factory::RaiseSerialized(const std::string& text) {
  auto lines = SplitLines(text);
  std::string className, code, raisedBy, delphiClass, version, location, message;
  FindValue(lines, "CLASSNAME", className);
  FindValue(lines, "ERRORCODE", code);
  FindValue(lines, "RAISEDBY", raisedBy);
  FindValue(lines, "DELPHICLASSNAME", delphiClass);
  FindValue(lines, "VERSION", version);
  FindValue(lines, "LOCATION", location);
  FindValue(lines, "MESSAGE", message);
  // A missing or unreadable LOCATION counts as 1, the server; a number other than 0, 1 or 2 gives
  // atUnknown.
  TApplicationTier tier = TierFromCode(IntOrDefault(location, 1));
  // Text without a MESSAGE line becomes the message as a whole.
  if (message.empty()) message = text;
  // LOCATION=0 and MESSAGE=Full give "Error in Database Layer", a line break and "Full". An empty
  // class name falls back to EHL7Exception.
  auto e = CreateByName(className, "Error in " + TierName(tier) + "\r\n" + message);
  e->ErrorCode = IntOrDefault(code, -1);
  // Must follow CreateByName, which has already stamped the local tier and version; this and the
  // Version line below replace them with the values from the text.
  e->Tier = tier;
  e->DelphiClassName = delphiClass;
  e->RaisedBy = raisedBy;
  e->Version = version;
  e->Raise();
}

void TE_Factory::ShownException(TCrashReport& report) const {
  if (!report.Exception) {
    report.ReportText = "\r\n" + report.ReportText;
    return;
  }
  try {
    // Rethrowing lets the handlers below sort the stored exception by its type.
    std::rethrow_exception(report.Exception);
  } catch (const EHL7Exception& e) {
    // Returns with Handled unchanged and nothing shown; HiddenException does not mail the family
    // either.
    if (!report.MainThread || SameText(e.DelphiClassName, "EAbort")) return;
    std::string text = e.Message();
    if (e.Tier != TApplicationTier::atClient) {
      // Indexed by the enumerator's own value, not by the digits of TierCode. The mask keeps the
      // index within the four names.
      static const char* const names[] = {"Client", "Server", "Database", "Unknown"};
      text = std::string(names[static_cast<int>(e.Tier) & 3]) + " reports an error\r\n\r\n" + text;
    }
    ShowInformation(text);
    report.Handled = true;
  } catch (const EPKIException& e) {
    // Shown, and the crash report follows.
    if (report.MainThread) ShowInformation(e.what());
    else report.ReportText = "\r\n" + report.ReportText;
  } catch (...) {
    report.ReportText = "\r\n" + report.ReportText;
  }
}

void TE_Factory::HiddenException(TCrashReport& report) const {
  if (report.Handled) return;
  if (report.Exception) try {
    // A family exception ends here without a mail. Others fall through the empty handler to the
    // mail below, as does a report with no exception.
    std::rethrow_exception(report.Exception);
  } catch (const EHL7Exception&) {
    return;
  } catch (...) {
  }
  // The manager is asked for at each report, so one installed after start is used.
  GetEMailManager()->QueueEMail(report.ReportText, std::string(), std::string(), nullptr, false);
  report.Handled = true;
}

// Other static initialisers may call this before g_factoryAtStart is set up, since the first call
// makes the object.
TE_Factory& ExceptionFactory() {
  // Created once, under the initialisation lock the language gives statics.
  static TE_Factory factory;
  return factory;
}

namespace {
// Created when the library loads, so the crash-reporter callbacks are in place
// from the start.
[[maybe_unused]] const TE_Factory& g_factoryAtStart = ExceptionFactory();
}  // namespace

}  // namespace qv
