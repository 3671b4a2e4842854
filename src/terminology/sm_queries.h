// A question about the attributes of a concept ("FIND_ATTRIBUTES"): which
// attribute identifiers, defining relationships only, and whether to follow
// them down. The concept search itself is TsmQuery of the GELLO values'
// terminology header, shared with GELLO.
#pragma once

#include <string>
#include <vector>

#include "gello/values/gello_terminology.h"
#include "hl7/hl7_segments.h"

namespace qv {

class ISMAttributeQuery : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{46AEE58D-A3AC-4D97-8430-37A1AC410476}"};
  virtual std::string Concept() = 0;
  virtual bool Defining() = 0;
  virtual bool Recursive() = 0;
  virtual std::vector<std::string>& Attributes() = 0;
  virtual std::string Key() = 0;
  // "ATTRIB:" concept ":" each attribute ended by CR LF ":" Defining ":"
  // Recursive, the flags as "True" or "False".
  virtual std::string AsText() = 0;
  virtual void ReadFromQRD(const Ref<IQRD>& QRD) = 0;
  virtual void SetConcept(const std::string& Value) = 0;
  virtual void SetDefining(bool Value) = 0;
  virtual void SetRecursive(bool Value) = 0;
  virtual void SetAttributes(const std::vector<std::string>& Value) = 0;
  // "DEFINING" first in QRD-11 when Defining, the attributes after it.
  virtual void WriteToQRD(const Ref<IQRD>& QRD) = 0;
};

class TsmAttributeQuery : public TebInterfacedObject, public ISMAttributeQuery {
 public:
  TsmAttributeQuery() = default;
  explicit TsmAttributeQuery(const Ref<IQRD>& QRD) { ReadFromQRD(QRD); }

  std::string Concept() override { return concept_; }
  bool Defining() override { return defining_; }
  bool Recursive() override { return recursive_; }
  std::vector<std::string>& Attributes() override { return attributes_; }
  std::string Key() override;
  std::string AsText() override;
  // A first QRD-11 repetition "DEFINING" is the flag, not an attribute.
  void ReadFromQRD(const Ref<IQRD>& QRD) override;
  void SetConcept(const std::string& Value) override { concept_ = Value; }
  void SetDefining(bool Value) override { defining_ = Value; }
  void SetRecursive(bool Value) override { recursive_ = Value; }
  void SetAttributes(const std::vector<std::string>& Value) override { attributes_ = Value; }
  void WriteToQRD(const Ref<IQRD>& QRD) override;

 private:
  std::string concept_;
  bool defining_ = false;
  bool recursive_ = false;
  std::vector<std::string> attributes_;
};

}  // namespace qv
