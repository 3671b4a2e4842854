// The exception factory: every error of the family is raised through it. It
// creates an exception of a named class and stamps it with this program's
// tier and version, writes any exception as a short name=value text and
// rebuilds it from such a text on another tier, and decides with the crash
// reporter what the user sees of an exception nobody handled.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "util/crash_reporter.h"
#include "util/exceptions.h"

namespace qv {

class EClassMapException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Upper-cased names with a class reference each; the first of equal names
// wins. Unknown names give the default class.
class TClassMap : public TObject {
 public:
  void Add(std::string_view name, const TExceptionClass& cls);
  // The class of that name (any case), else the default class; empty when
  // there is none (raises EClassMapException when MustFind is set).
  const TExceptionClass* Find(std::string_view name) const;

  const TExceptionClass* DefaultClass = nullptr;
  bool MustFind = false;

 private:
  std::vector<std::pair<std::string, const TExceptionClass*>> entries_;
};

// One entry of the ERR segment of an HL7 reply: the identifier and text of
// its error code element.
struct THL7ErrorEntry {
  std::string Identifier;
  std::string Text;
};

// "Client Application", "Application Server", "Database Layer", "Unknown".
std::string TierName(TApplicationTier tier);
// The code written as "LOCATION": "2", "1", "0", "3".
std::string TierCode(TApplicationTier tier);
// "Normal", "Warning", "Validation", "Critical", "System"; "Other" otherwise.
std::string SeverityName(int severity);
// "Setup", "Client", "Server", "Remote", "Simple"; other numbers raise
// "Unknown Framework Type".
std::string FrameworkTypeName(int frameworkType);

class TE_Factory : public TObject {
 public:
  // The tier of this program: stamped on everything the factory makes.
  static constexpr TApplicationTier Tier = TApplicationTier::atClient;

  TE_Factory();
  ~TE_Factory() override;
  TE_Factory(const TE_Factory&) = delete;
  TE_Factory& operator=(const TE_Factory&) = delete;

  // Raises an exception of the class; a class outside the family is raised
  // as EDelphiError carrying that class's name.
  [[noreturn]] void RaiseError(const TObject* sender, const TExceptionClass& cls, const std::string& message);
  template <class E>
  [[noreturn]] void RaiseError(const TObject* sender, const std::string& message) {
    RaiseError(sender, ExceptionClass<E>(), message);
  }
  // Raises EHL7ResponseException for the ERR entries of a reply (the list
  // must be given).
  [[noreturn]] void RaiseHL7Response(const TObject* sender, const std::vector<THL7ErrorEntry>* errors);
  // Passes a caught exception on through the factory, as the class of the
  // same name (EDelphiError for foreign ones).
  [[noreturn]] void Reraise(const TObject* sender, const std::exception& caught);

  // The text form: "NAME=value" lines ended by CR LF; empty values left out.
  std::string ExceptionToText(const std::exception* e) const;
  // Rebuilds and raises the exception a text form describes.
  [[noreturn]] void RaiseSerialized(const std::string& text);
  // A new exception of the named class (EHL7Exception when the name is not
  // mapped), stamped with tier and version; not raised.
  std::unique_ptr<EHL7Exception> CreateByName(std::string_view className, const std::string& message);

  const std::string& VersionText() const { return version_; }

  // The crash reporter's decisions, registered while the factory lives.
  void ShownException(TCrashReport& report) const;
  void HiddenException(TCrashReport& report) const;

 private:
  void FillMap();

  TClassMap map_;
  bool mapFilled_ = false;
  std::string version_;
  mutable std::mutex lock_;  // guards map_ and mapFilled_
  int shownHook_ = 0;
  int hiddenHook_ = 0;
};

// The one factory of the process.
TE_Factory& ExceptionFactory();

}  // namespace qv
