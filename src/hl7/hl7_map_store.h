// The message-map store: named message templates in bracket notation (one
// text of many maps, each introduced by a line "$$$" and its name), aliases
// of template names, the built-in structure REF_I12, and templates kept as
// custom handlers in the global settings ("Customhandler/<type>_<event>").
// Given a template and a translator holding a parsed message it validates
// the message and answers positions and counts by path:
//
//   THL7Map store;
//   store.SetAllTemplates(lines);
//   store.ParseMessage("ORUR01", translator);        // raises when it does not fit
//   store.HL7SegmentIndex("REPEAT1=0,REPEAT2=1,OBR=0,OBX=0");
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hl7/interface_map.h"
#include "hl7/message_map.h"
#include "hl7/structure_node.h"
#include "platform/interfaced.h"
#include "platform/published.h"

namespace qv {

class THL7Translator;

class THL7Map : public TObject, public IPublished {
 public:
  THL7Map();
  ~THL7Map() override;

  const std::vector<std::string>& GetAllTemplates() const { return FAllTemplates; }
  void SetAllTemplates(const std::vector<std::string>& Lines) { FAllTemplates = Lines; }
  const std::vector<std::string>& GetTemplateMaps() const { return FTemplateMaps; }
  void SetTemplateMaps(const std::vector<std::string>& Lines) { FTemplateMaps = Lines; }
  const std::vector<std::string>& GetCurrentTemplate() const { return FCurrentTemplate; }
  // Raises std::logic_error "Can not set them via this - only view them".
  void SetCurrentTemplate(const std::vector<std::string>& Lines);
  const std::string& GetTemplateName() const { return FTemplateName; }
  // Selects a template: the structure REF_I12, a template of AllTemplates
  // (directly or through an alias line alias=template), else a custom
  // handler's map; none raises std::runtime_error
  // `No Message map defined for "<name>"`. The empty name selects nothing
  // and forgets the last match: paths then reach no segment.
  void SetTemplateName(const std::string& Name);
  bool GetStructureMode() const { return FStructureMode; }

  // Validates the translator's segment names against the template.
  void ParseMessage(const std::string& Name, THL7Translator& Translator);
  // As ParseMessage, but an RDT segment contributes its first column.
  void ParseMessageRows(const std::string& Name, THL7Translator& Translator);
  int32_t HL7SegmentCount(const std::string& Path) const;
  int32_t HL7SegmentIndex(const std::string& Path) const;

  // The published list properties as text, one line each.
  std::string GetAllTemplatesText() const;
  void SetAllTemplatesText(const std::string& Text);
  std::string GetTemplateMapsText() const;
  void SetTemplateMapsText(const std::string& Text);
  std::string GetCurrentTemplateText() const;
  void SetCurrentTemplateText(const std::string& Text);

  static const TPropertyTable& PropertyTable();
  const TPropertyTable* GetPropertyTable() const override { return &PropertyTable(); }

 private:
  TRootNode* LookupStructure(const std::string& Name);
  // The line after "$$$" + Name, or -1.
  int FindTemplate(const std::string& Name) const;
  std::string AliasOf(const std::string& Name) const;
  void Parse(const std::string& Name, const std::vector<std::string>& Names);

  TebMapRoot FMapRoot;
  std::vector<std::string> FAllTemplates;
  std::string FTemplateName;
  std::vector<std::string> FCurrentTemplate;
  std::vector<std::pair<std::string, std::unique_ptr<TRootNode>>> FStructures;
  TRootNode* FStructure = nullptr;
  std::vector<std::string> FTemplateMaps;
  bool FStructureMode = false;
};

class ICustomHandler : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{57D941C1-E22F-4B52-9279-B26F69D2C027}"};
  virtual std::string GetInMessageType() = 0;
  virtual std::string GetInTriggerEvent() = 0;
  // A template in comma text, one item per line.
  virtual std::string GetMap() = 0;
  virtual std::string GetOutputPath() = 0;
  virtual std::string GetOutMessageType() = 0;
  virtual std::string GetOutTriggerEvent() = 0;
};

class TCustomHandler : public TebInterfacedObject, public ICustomHandler {
 public:
  TCustomHandler(std::string InMessageType, std::string InTriggerEvent, std::string Map, std::string OutputPath,
                 std::string OutMessageType, std::string OutTriggerEvent);
  std::string GetInMessageType() override { return FInMessageType; }
  std::string GetInTriggerEvent() override { return FInTriggerEvent; }
  std::string GetMap() override { return FMap; }
  std::string GetOutputPath() override { return FOutputPath; }
  std::string GetOutMessageType() override { return FOutMessageType; }
  std::string GetOutTriggerEvent() override { return FOutTriggerEvent; }

 private:
  std::string FInMessageType, FInTriggerEvent, FMap, FOutputPath, FOutMessageType, FOutTriggerEvent;
};

class ICustomHandlerList : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{934E09AF-73B7-41D9-BD8B-9BB22C03167A}"};
  virtual int Count() = 0;
  // Added under type "_" event; a second handler of the same key is added
  // too and look-ups find the first.
  virtual void AddHandler(const Ref<ICustomHandler>& Handler) = 0;
  virtual void Delete(int Index) = 0;
  virtual Ref<ICustomHandler> GetHandler(int Index) = 0;
  virtual bool FindHandler(const std::string& MessageType, const std::string& TriggerEvent,
                           Ref<ICustomHandler>& Handler) = 0;
  // Adds the handlers of the settings to those held.
  virtual void LoadHandlers() = 0;
  // Rewrites the "Customhandler/" sections from the list.
  virtual void SaveHandlers() = 0;
};

class TCustomHandlerList : public TebInterfacedObject, public ICustomHandlerList {
 public:
  // The sections' common start.
  static constexpr const char* kSectionPrefix = "Customhandler/";

  int Count() override { return FHandlers.Count(); }
  void AddHandler(const Ref<ICustomHandler>& Handler) override;
  void Delete(int Index) override { FHandlers.Delete(Index); }
  Ref<ICustomHandler> GetHandler(int Index) override;
  bool FindHandler(const std::string& MessageType, const std::string& TriggerEvent,
                   Ref<ICustomHandler>& Handler) override;
  void LoadHandlers() override;
  void SaveHandlers() override;

 private:
  TInterfaceMap FHandlers;
};

// The process-wide list, made and loaded from the settings on first use.
Ref<ICustomHandlerList> GetCustomHandlerList();

}  // namespace qv
