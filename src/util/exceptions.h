// The library's own errors: one family under EHL7Exception. Every member
// carries an error code, the tier that raised it, the class name of an
// underlying foreign exception, the raiser's class name and the program
// version, so that an error raised on one tier reaches another as the same
// class with the same code (see exception_factory.h).
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interfaced.h"
#include "platform/sys_exceptions.h"

namespace qv {

enum class TApplicationTier : uint8_t { atClient, atServer, atDatabase, atUnknown };

// The class name of any exception, without namespace ("EHL7FailedMethod",
// "invalid_argument").
std::string ExceptionClassName(const std::exception& e);

// Root of the family. It is the platform's plain exception as well, so a
// handler for std::runtime_error catches family members too.
class EHL7Exception : public std::runtime_error, public TObject {
 public:
  explicit EHL7Exception(const std::string& message = std::string(), int32_t helpContext = 0)
      : std::runtime_error(message), HelpContext(helpContext) {}

  std::string Message() const { return what(); }

  // Copies of the dynamic type, so that the factory can hand on and raise a
  // member whose class is only known at run time.
  virtual std::unique_ptr<EHL7Exception> Clone() const { return std::make_unique<EHL7Exception>(*this); }
  // Throws a copy of the dynamic type.
  [[noreturn]] void Raise() const {
    RaiseSelf();
    throw *this;  // not reached: every member throws itself
  }

 protected:
  virtual void RaiseSelf() const { throw *this; }

 public:

  int32_t HelpContext = 0;
  int32_t ErrorCode = 0;
  TApplicationTier Tier = TApplicationTier::atClient;
  std::string DelphiClassName;  // the class of an underlying foreign exception
  std::string RaisedBy;         // class name of the raiser, or "Unknown"
  std::string Version;          // version text of the program that raised it
};

// Gives a member its copy and raise for its own dynamic type.
template <class Self, class Parent>
class TExceptionOf : public Parent {
 public:
  using Parent::Parent;
  std::unique_ptr<EHL7Exception> Clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }

 protected:
  void RaiseSelf() const override { throw static_cast<const Self&>(*this); }
};

#define QV_HL7_EXCEPTION(Name, Parent)                   \
  class Name : public TExceptionOf<Name, Parent> {       \
   public:                                               \
    using TExceptionOf<Name, Parent>::TExceptionOf;      \
  }

QV_HL7_EXCEPTION(EHL7Overloaded, EHL7Exception);
QV_HL7_EXCEPTION(EHL7ServerNotAccessible, EHL7Exception);
QV_HL7_EXCEPTION(EHL7AccessException, EHL7Exception);
QV_HL7_EXCEPTION(EHL7AuthenticationError, EHL7Exception);
QV_HL7_EXCEPTION(EHL7UnknownMessage, EHL7Exception);
QV_HL7_EXCEPTION(EHL7UnknownMethod, EHL7Exception);
QV_HL7_EXCEPTION(EHL7MethodNotImplemented, EHL7Exception);
// Stands for any exception outside the family: its message is the foreign
// exception's, DelphiClassName the foreign class's name.
QV_HL7_EXCEPTION(EDelphiError, EHL7Exception);
QV_HL7_EXCEPTION(EHL7BadExceptionClass, EHL7Exception);
QV_HL7_EXCEPTION(EHL7EncryptionError, EHL7Exception);
QV_HL7_EXCEPTION(EHL7ParserException, EHL7Exception);
QV_HL7_EXCEPTION(EHL7ValidationError, EHL7Exception);
QV_HL7_EXCEPTION(EHL7FailedMethod, EHL7Exception);
QV_HL7_EXCEPTION(EHL7ParameterError, EHL7Exception);
QV_HL7_EXCEPTION(EHL7SocketError, EHL7Exception);
QV_HL7_EXCEPTION(EHL7ConfigError, EHL7Exception);
QV_HL7_EXCEPTION(EHL7RoutingException, EHL7Exception);
QV_HL7_EXCEPTION(EHL7PoolError, EHL7Exception);
QV_HL7_EXCEPTION(EHL7ConnectException, EHL7Exception);
QV_HL7_EXCEPTION(EADLNotAvailableError, EHL7Exception);
QV_HL7_EXCEPTION(EHL7DateTimeConversion, EHL7Exception);

// One entry of an HL7 ERR segment: its text, and its identifier as a number.
struct TResponseErrorLine {
  std::string Text;
  int32_t Code = 0;
  bool operator==(const TResponseErrorLine&) const = default;
};

// The error of an HL7 reply; one line per entry of its ERR segment.
class EHL7ResponseException : public TExceptionOf<EHL7ResponseException, EHL7Exception> {
 public:
  using TExceptionOf::TExceptionOf;
  std::vector<TResponseErrorLine> Errors;
};

QV_HL7_EXCEPTION(EHL7RoutingInsufficientConfiguration, EHL7RoutingException);
QV_HL7_EXCEPTION(EHL7RoutingRecipientUnroutable, EHL7RoutingException);
QV_HL7_EXCEPTION(EHL7RoutingServerIsInactive, EHL7RoutingException);
QV_HL7_EXCEPTION(EHL7RoutingBadHL7Exception, EHL7RoutingException);
QV_HL7_EXCEPTION(EHL7RoutingExternalError, EHL7RoutingException);
QV_HL7_EXCEPTION(EHL7RoutingInternalError, EHL7RoutingException);
QV_HL7_EXCEPTION(EHL7RoutingEncryptionError, EHL7RoutingException);
QV_HL7_EXCEPTION(EHL7RoutingBadSourceDataFormat, EHL7RoutingException);
QV_HL7_EXCEPTION(EHL7RoutingCommandFailed, EHL7RoutingException);
QV_HL7_EXCEPTION(EHL7RoutingHTTPForwardException, EHL7RoutingException);

QV_HL7_EXCEPTION(EHL7PoolUnableToLockConnectionShuttingDown, EHL7PoolError);
QV_HL7_EXCEPTION(EHL7PoolOverflow, EHL7PoolError);
QV_HL7_EXCEPTION(EHL7PoolShutdownError, EHL7PoolError);
QV_HL7_EXCEPTION(EHL7NetworkError, EHL7PoolError);
QV_HL7_EXCEPTION(EHL7PoolShutdownErorrConnectionInUse, EHL7PoolShutdownError);

class EPGP_DKError : public TExceptionOf<EPGP_DKError, EHL7EncryptionError> {
 public:
  explicit EPGP_DKError(const std::string& message = std::string()) : TExceptionOf(message) {}
  EPGP_DKError(const std::string& message, int32_t errorCode) : TExceptionOf(message) {
    ErrorCode = errorCode;
  }
};
QV_HL7_EXCEPTION(EGNUPGError, EHL7EncryptionError);

QV_HL7_EXCEPTION(EHL7ParserTooFewSegmentsException, EHL7ParserException);
QV_HL7_EXCEPTION(EHL7ParserNoMSHFHSException, EHL7ParserException);
QV_HL7_EXCEPTION(EHl7ParserSegmentTooShortException, EHL7ParserException);
QV_HL7_EXCEPTION(EHl7ParserInvalidSegmentTooShortException, EHL7ParserException);
QV_HL7_EXCEPTION(EHl7ParserInvalidDelimitersInMSHFHSException, EHL7ParserException);
QV_HL7_EXCEPTION(EHL7ParserFieldSeparatorNotFoundException, EHL7ParserException);

#undef QV_HL7_EXCEPTION

// Error of the certificate layer; not of the family.
class EPKIException : public std::runtime_error {
 public:
  EPKIException(int32_t errorCode, const std::string& message)
      : std::runtime_error(message), ErrorCode(errorCode) {}
  int32_t ErrorCode;
};

// A class reference: the name of an exception class and how to make one.
// Family classes and foreign ones alike (the factory wraps foreign ones).
class TExceptionClass {
 public:
  using TCreate = std::function<std::unique_ptr<std::exception>(const std::string& message)>;
  TExceptionClass(std::string name, TCreate create, bool family)
      : name_(std::move(name)), create_(std::move(create)), family_(family) {}
  const std::string& Name() const { return name_; }
  std::unique_ptr<std::exception> Create(const std::string& message) const { return create_(message); }
  bool IsFamily() const { return family_; }
  bool operator==(const TExceptionClass& o) const { return this == &o; }

 private:
  std::string name_;
  TCreate create_;
  bool family_;
};

// The one class reference of E. Never destroyed: it is made on first use,
// perhaps after a finaliser that still raises errors at the end of the
// process, and the factory's map points at it.
template <class E>
const TExceptionClass& ExceptionClass() {
  static const TExceptionClass& cls = *new TExceptionClass(
      ClassNameOf(typeid(E)),
      [](const std::string& message) -> std::unique_ptr<std::exception> { return std::make_unique<E>(message); },
      std::is_base_of_v<EHL7Exception, E>);
  return cls;
}

}  // namespace qv
