// An archetype's definition as an xHTML data-entry form: one block per data
// group, one small table per element with its label, input and choices,
// style classes on every block for a style sheet to lay out. Inputs are
// `panel` elements that the HTML form window replaces by editing controls,
// or plain HTML inputs; events groups get an "ADDEVENT[archetype://...]"
// link that adds one more event.
//
//   auto producer = MakeRef<TebArchetypeHtmlProducer>();
//   std::string html;
//   producer->ProduceHTML(archetype, html);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archetype/archetype.h"
#include "archetype/data_item.h"
#include "platform/interfaced.h"
#include "xml/xml_node.h"

namespace qv {

class IArchetypeToHTMLForm : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{907AC641-54CB-4983-82F4-FE136C098AE2}"};
  // A "header" div, the item tree of every child of the root group (each
  // with the id prefix, at depth 1) and a "footer" div, into the node.
  virtual void ProduceBody(TArchetype& Archetype, TXMLNode& Node, const std::string& IDPrefix) = 0;
  virtual void ProduceHTML(TArchetype& Archetype, std::string& Text) = 0;
  // The item's tree at depth 100; a missing item is the assertion failure
  // "Bad extension path".
  virtual void ProduceExtension(TXMLNode& Node, TDataItem* Item, const std::string& ID) = 0;
  virtual std::string GetLanguage() = 0;
  virtual std::string GetTerminology() = 0;
  virtual bool GetPlainInputs() = 0;
  virtual int32_t GetLevelOfDetail() = 0;
  virtual void SetLanguage(const std::string& Value) = 0;
  virtual void SetTerminology(const std::string& Value) = 0;
  virtual void SetPlainInputs(bool Value) = 0;
  virtual void SetLevelOfDetail(int32_t Value) = 0;
};

class TebArchetypeHtmlProducer : public TebInterfacedObject, public IArchetypeToHTMLForm {
 public:
  // Language, terminology and level of detail from "ARCHETYPE_SETUP".
  TebArchetypeHtmlProducer();

  void ProduceBody(TArchetype& Archetype, TXMLNode& Node, const std::string& IDPrefix) override;
  void ProduceHTML(TArchetype& Archetype, std::string& Text) override;
  void ProduceExtension(TXMLNode& Node, TDataItem* Item, const std::string& ID) override;
  // Fills an html element: head, title, style and body, the header and
  // footer of the archetype's presentation.
  void ProduceDocument(TArchetype& Archetype, TXMLNode& HTML);
  std::string GetLanguage() override { return language_; }
  std::string GetTerminology() override { return terminology_; }
  bool GetPlainInputs() override { return plainInputs_; }
  int32_t GetLevelOfDetail() override { return levelOfDetail_; }
  void SetLanguage(const std::string& Value) override { language_ = Value; }
  void SetTerminology(const std::string& Value) override { terminology_ = Value; }
  void SetPlainInputs(bool Value) override { plainInputs_ = Value; }
  void SetLevelOfDetail(int32_t Value) override { levelOfDetail_ = Value; }

 private:
  void ProduceItem(TDataItem* Item, TXMLNode& Parent, int32_t Depth, const std::string& ID);
  // The block the group's children go into; Events tells an events block.
  TXMLNode* ProduceGroup(TDataGroup& Group, TXMLNode& Parent, int32_t Depth, const std::string& ID, bool& Events);
  TXMLNode* ProduceEvents(TDataGroup& Group, TXMLNode& Parent, const std::string& ID);
  void ProduceElement(TDataElement& Element, TXMLNode& Parent, const std::string& ID);
  void ProduceReferenceSection(TDataElement& Element, TXMLNode& Parent, const std::string& ID);
  void LabelCell(TDataElement& Element, TXMLNode& Row, const std::string& Class, const std::string& ID);
  void InsertPresentationPart(TXMLNode& Body, const std::string& ID, const std::string& Text,
                              const std::string& Failure);
  std::string Term(const std::string& Code, const std::string& Language);
  std::string Description(const std::string& Code);

  // The groups being produced, outermost first: a reference back into one
  // of them is shown without its children, so a cycle ends. The items of
  // one production are bounded, as references that fan out multiply them.
  std::vector<TDataGroup*> producing_;
  int64_t produced_ = 0;
  static constexpr int64_t kMaxItems = 20000;
  TArchetype* current_ = nullptr;
  std::string language_ = "en";
  std::string terminology_ = "SNOMED-CT";
  bool plainInputs_ = false;
  int32_t levelOfDetail_ = 2;
};

// "subid-1-2-3" gives "1.2.3": digits kept, "-" a "." after the first
// digit, everything else dropped.
std::string IDToSubIDPath(const std::string& ID);
// "archetype://" + archetype ID + "/" + item id, and back.
std::string ArchetypeLink(const std::string& ArchetypeID, const std::string& ID);
void ParseArchetypeLink(const std::string& Link, std::string& ArchetypeID, std::string& ID);

}  // namespace qv
