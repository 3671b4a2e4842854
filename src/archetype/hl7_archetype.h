// An archetype in the shape of the HL7 archetype message ADL^A01: the ZAD
// header, a tree of definition nodes each holding its ZDG (group) or ZDE
// (element) segment, and the four ontology tables. It loads itself from
// message text or a translator, writes itself back as a whole message, and
// answers term look-ups, archetype paths and new local codes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hl7/hl7_datatypes.h"
#include "hl7/hl7_object.h"
#include "platform/interfaced.h"
#include "hl7/hl7_segments.h"

namespace qv {

class THL7MsgTranslator;
class THL7ComboBase;
class TQvArchetype;

struct TQvTermRow {
  std::string atCode, Language_Code, Text, Description, Quality_Control, Provenance;
};
struct TQvTermBindingRow {
  std::string atCode, Terminology, Code, Text, Coding_Scheme;
};
struct TQvConstraintRow {
  std::string acCode, Language_Code, Text, Description;
};
struct TQvConstraintBindingRow {
  std::string acCode, Terminology, Terminology_Query;
};

// One node of the definition tree: the invisible root (no segment), a group
// (a ZDG) or an element (a ZDE). Groups and the root own their children.
class TDefinitionNode {
 public:
  TDefinitionNode(TQvArchetype* controller, Ref<IZDG> group);
  TDefinitionNode(TQvArchetype* controller, Ref<IZDE> element);

  // Raise "Adding Datagroup to Element" / "Adding Element to Element" on an element.
  TDefinitionNode* AddGroup(Ref<IZDG> group);
  TDefinitionNode* AddElement(Ref<IZDE> element);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  TDefinitionNode* Child(int index) const;
  const Ref<IZDG>& GetGroup() const { return group_; }
  const Ref<IZDE>& GetElement() const { return element_; }
  bool IsElement() const { return static_cast<bool>(element_); }
  TDefinitionNode* GetParent() const { return parent_; }
  // The path of child index below a node of that path ("1.2" + "." + index + 1).
  static std::string ChildPath(const std::string& parentPath, int index);
  // Sets the SubIDs from the node positions and appends copies of the segments.
  void WriteSegments(THL7MsgTranslator& translator, const std::string& path);
  // "Add Data Group" (0), "Add Element" (1), "Delete" (2); an element has "Delete" only.
  std::vector<std::pair<std::string, int>> Commands() const;

 private:
  TQvArchetype* controller_;
  Ref<IZDG> group_;
  Ref<IZDE> element_;
  TDefinitionNode* parent_ = nullptr;
  std::vector<std::unique_ptr<TDefinitionNode>> children_;
};

// Turns openEHR ADL text into an archetype message in the combo under the
// sub-ID; installed by the ADL library. Without it ADL text cannot be read.
using TADLToHL7Converter = std::function<void(const std::string& adlText, THL7ComboBase& combo,
                                              const std::string& subID)>;
void SetADLToHL7Converter(TADLToHL7Converter converter);

class IQvArchetype : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{964BBD6A-F8F4-4016-B398-B055F20E4E90}"};
  virtual Ref<IZAD> GetZAD() = 0;
  virtual std::string GetMessageText() = 0;
  virtual void SaveToTranslator(THL7MsgTranslator& translator) = 0;
  // Kind 0 terms (English), 1 term bindings, 2 constraints, 3 constraint bindings.
  virtual void ExportCodes(const Ref<IHL7CEList>& list, int kind) = 0;
  virtual bool LookupConstraint(const std::string& acCode, const Ref<IHL7CE>& ce, const std::string& language) = 0;
  virtual bool LookupBoundTerm(const std::string& atCode, const Ref<IHL7CE>& ce, const std::string& language,
                               const std::string& terminology) = 0;
  virtual bool LookupBoundTerms(const Ref<IHL7CEList>& list, const std::string& language,
                                const std::string& terminology) = 0;
  virtual bool LookupTerm(const std::string& atCode, const Ref<IHL7CE>& ce, const std::string& language) = 0;
  virtual TDefinitionNode* FindNodeByPath(const std::string& path) = 0;
  virtual std::vector<TQvConstraintBindingRow>& GetConstraintBindings() = 0;
  virtual std::vector<TQvConstraintRow>& GetConstraintDefinitions() = 0;
  virtual TDefinitionNode* GetRootNode() = 0;
  virtual std::vector<TQvTermBindingRow>& GetTermBindings() = 0;
  virtual std::vector<TQvTermRow>& GetTermDefinitions() = 0;
  virtual std::string NextConstraintCode() = 0;
  virtual std::string NextTermCode() = 0;
  virtual void LoadFromText(const std::string& text) = 0;
  virtual void LoadFromFile(const std::string& fileName) = 0;
  virtual void LoadFromADLText(const std::string& text) = 0;
  virtual void LoadFromADLFile(const std::string& fileName) = 0;
  virtual void LoadFromTranslator(THL7MsgTranslator& translator, int start) = 0;
  virtual TDefinitionNode* ResolveNode(TDefinitionNode* node) = 0;
  virtual void SetZAD(const Ref<IZAD>& zad) = 0;
  virtual void NewArchetype(const std::string& rootType) = 0;
  virtual bool HasBinding(const std::string& code, const std::string& terminology) = 0;
};

class TQvArchetype : public TebInterfacedObject, public IQvArchetype {
 public:
  TQvArchetype();
  ~TQvArchetype() override;

  Ref<IZAD> GetZAD() override { return zad_; }
  std::string GetMessageText() override;
  void SaveToTranslator(THL7MsgTranslator& translator) override;
  void ExportCodes(const Ref<IHL7CEList>& list, int kind) override;
  bool LookupConstraint(const std::string& acCode, const Ref<IHL7CE>& ce, const std::string& language) override;
  bool LookupBoundTerm(const std::string& atCode, const Ref<IHL7CE>& ce, const std::string& language,
                       const std::string& terminology) override;
  bool LookupBoundTerms(const Ref<IHL7CEList>& list, const std::string& language,
                        const std::string& terminology) override;
  bool LookupTerm(const std::string& atCode, const Ref<IHL7CE>& ce, const std::string& language) override;
  TDefinitionNode* FindNodeByPath(const std::string& path) override;
  std::vector<TQvConstraintBindingRow>& GetConstraintBindings() override { return constraintBindings_; }
  std::vector<TQvConstraintRow>& GetConstraintDefinitions() override { return constraints_; }
  TDefinitionNode* GetRootNode() override { return root_.get(); }
  std::vector<TQvTermBindingRow>& GetTermBindings() override { return termBindings_; }
  std::vector<TQvTermRow>& GetTermDefinitions() override { return terms_; }
  std::string NextConstraintCode() override;
  std::string NextTermCode() override;
  void LoadFromText(const std::string& text) override;
  void LoadFromFile(const std::string& fileName) override;
  void LoadFromADLText(const std::string& text) override;
  void LoadFromADLFile(const std::string& fileName) override;
  void LoadFromTranslator(THL7MsgTranslator& translator, int start) override;
  TDefinitionNode* ResolveNode(TDefinitionNode* node) override;
  void SetZAD(const Ref<IZAD>& zad) override { zad_ = zad; }
  void NewArchetype(const std::string& rootType) override;
  bool HasBinding(const std::string& code, const std::string& terminology) override;

  // A new root and empty tables; the ZAD stays.
  void Clear();

 private:
  // The node a position path's parts but the last lead to.
  TDefinitionNode* ParentByPath(const std::string& subID);

  Ref<IZAD> zad_;
  std::unique_ptr<TDefinitionNode> root_;
  std::vector<TQvTermRow> terms_;
  std::vector<TQvTermBindingRow> termBindings_;
  std::vector<TQvConstraintRow> constraints_;
  std::vector<TQvConstraintBindingRow> constraintBindings_;
};

}  // namespace qv
