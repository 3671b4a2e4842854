/*
 * Shows the groups of an archetype as rows with nested child panels and writes their header
 * observations into the HL7 result. Binding a generic group sets its caption, creates and binds a
 * panel for each child element or group, and then settles folding and visibility, so a whole
 * subtree grows from one BindGroup call. Whether a group holds a value is asked of its children;
 * the answer feeds validation and, for section headers and redundant panels, the choice to write a
 * header OBX. The coded-text panel stands apart: it keeps its value in its own boxes instead of
 * child panels.
 */
#include "forms/ui/group_panels.h"

#include <exception>

#include "archetype/archetype.h"
#include "archetype/domain_data_type.h"
#include "editing/ui/hl7_combos.h"
#include "hl7/hl7_copy.h"
#include "hl7/hl7_dt_decoder.h"
#include "terminology/ui/snomed_lookup_combo.h"
#include "archetype/ontology.h"
#include "forms/ui/data_element_panel.h"
#include "forms/ui/panel_factory.h"
#include "framework/framework.h"
#include "framework/ui/collapsed_panel.h"
#include "hl7/hl7_values.h"
#include "platform/text_case.h"
#include "util/string_utils.h"

namespace qv {

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s); }

// Gives null for a null OBX and for one that does not offer the values interface, so callers test
// the result before they set or read a value.
IOBXValues* Values(const Ref<IOBX>& obx) { return dynamic_cast<IOBXValues*>(obx.get()); }

}  // namespace

// ---- base ----

TDataGroup* TDataGroupBasePanel::GetGroup() const { return dynamic_cast<TDataGroup*>(GetItem()); }

// Each true adds one. Only direct children count: a child group with three filled elements adds 1,
// not 3.
int32_t TDataGroupBasePanel::CountWithValue() {
  int32_t n = 0;
  for (int32_t i = 0; i < Children().Count(); ++i) n += Children().Items(i)->HasValue();
  return n;
}

bool TDataGroupBasePanel::HasValue() {
  for (int32_t i = 0; i < Children().Count(); ++i)
    if (Children().Items(i)->HasValue()) return true;
  return false;
}

// Separates groups that mean something to a reader from those that only hold others together.
// Structural groups and those without a local code do not count; a group without an archetype, or
// whose code has no English text, does. Otherwise the text decides, in lower case: "Tree" and
// "Item structure" are out, while "Family tree" is in, because "tree" matters only at the start.
bool TDataGroupBasePanel::IsSignificantGroup() const {
  TDataGroup* group = GetGroup();
  if (!group) return true;
  if (group->GetStructural() || group->GetLocalCode().empty()) return false;
  TArchetype* archetype = group->GetArchetype();
  if (!archetype) return true;
  const std::string text =
      AsciiLower(Trim(archetype->GetOntology()->GetTerminologyDefinition()->GetTermText(group->GetLocalCode(), "en")));
  if (text.empty()) return true;
  return !(text.find('@') != std::string::npos || text.starts_with("tree") || text.find("structure") != std::string::npos);
}

// In the openEHR style a group that merely holds others together counts too, so its header can be
// written.
bool TDataGroupBasePanel::Significant(IHL7ResultBuilder& builder) const {
  return IsSignificantGroup() || builder.GetHL7Style() == hsOpenEHR;
}

void TDataGroupBasePanel::BindGroup(TDataGroup* group) {
  TArchetypePanel::BindGroup(group);
  SetBubbleUp(group->GetBubbleEventsUp());
}

// A term without wording is shown by its identifier; the result is empty only when there is no
// term or both parts are empty.
std::string TDataGroupBasePanel::TermDisplayText() const {
  if (!GetTerm()) return {};
  return GetTerm()->GetText().empty() ? GetTerm()->GetIdentifier() : GetTerm()->GetText();
}

void TDataGroupBasePanel::WriteResult(IHL7ResultBuilder& builder, const std::string& path) {
  // At-codes play no part here, unlike for elements: English with SNOMED-CT keeps the existing
  // term, and another pair makes a new one before the base class writes.
  if (TDataGroup* group = GetGroup(); group && !(builder.GetLanguage() == "en" && builder.GetOntology() == "SNOMED-CT")) {
    term_ = MakeRef<TDefaultCE>();
    group->TermAsCE(term_, builder.GetOntology(), builder.GetLanguage());
  }
  TArchetypePanel::WriteResult(builder, path);
}

void TDataGroupBasePanel::Validate(TRzErrorHandler* handler) {
  TArchetypePanel::Validate(handler);
  TDataGroup* group = GetGroup();
  if (!handler || !IsShown() || !group) return;
  if (group->GetCardinalityLow() > 0 && !HasValue()) {
    const bool coded = GetTerm() && !GetTerm()->GetIdentifier().empty();
    handler->AddError(coded ? TermDisplayText() + " must have values"
                            : ClassName() + ":" + group->GetOpenEHRName() + " must have values",
                      TRzErrorKind::Validation);
  }
  // The upper bound is checked for redundant panels only, against the number of direct children
  // with a value. A bound of 1 with two filled children ends in "has too many values allows 1 has
  // 2".
  if (dynamic_cast<TRedundantPanel*>(this)) {
    const int32_t count = CountWithValue();
    if (group->GetCardinalityHigh() < count) {
      std::string name = TermDisplayText();
      if (name.empty()) name = ClassName() + " : " + group->GetOpenEHRName();
      handler->AddError(name + " has too many values allows " + std::to_string(group->GetCardinalityHigh()) + " has " +
                            std::to_string(count),
                        TRzErrorKind::Validation);
    }
  }
}

// Each call draws the next observation ID from the builder, so callers first make sure that the
// group is to be written. They then fetch the identifier, add their alternate part and set it
// again.
Ref<IOBX> TDataGroupBasePanel::AddHeaderOBX(IHL7ResultBuilder& builder, const std::string& path) {
  Ref<IOBX> obx = builder.GetModel().AddOBX();
  obx->SetObservation_SubID(path);
  Ref<IHL7CE> id = MakeRef<TDefaultCE>();
  builder.NextObservationID(id);
  obx->SetObservation_Identifier(id);
  return obx;
}

// The term is made from the group in the builder's ontology and language. Without a group an empty
// term is still set as the value.
void TDataGroupBasePanel::WriteGroupTerm(IHL7ResultBuilder& builder, const Ref<IOBX>& obx) {
  Ref<IHL7CE> term = MakeRef<TDefaultCE>();
  if (TDataGroup* group = GetGroup()) group->TermAsCE(term, builder.GetOntology(), builder.GetLanguage());
  obx->SetValue_Type("CE");
  if (IOBXValues* values = Values(obx)) values->SetObservationValue(0, term);
}

// ---- captioned ----

void TDataGroupPanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) {
  TDataGroupBasePanel::Create(parentPanel, parentControl, controller);
  TopRow()->resize(TopRow()->width(), 21);
  resize(width(), 21);
}

// The label is made at the first request. Its place is worked out at each call, so a changed depth
// takes effect at the next one: depth 4 gives 4 * 2 + 50 = 58.
QLabel* TDataGroupPanel::GetCaption() {
  if (!caption_) {
    caption_ = new QLabel("testing", TopRow());
    caption_->setObjectName(Q(NextControlName("lb")));
    QFont f = caption_->font();
    f.setBold(true);
    caption_->setFont(f);
    caption_->show();
  }
  caption_->move(GetDepth() * 2 + 50, 5);
  return caption_;
}

// ---- generic ----

void TGenericGroupArchetypePanel::BindGroup(TDataGroup* group) {
  TDataGroupPanel::BindGroup(group);
  const std::string caption = ProperCase(TermDisplayText());
  GetCaption()->setText(Q(caption + ":"));
  GetCaption()->adjustSize();
  for (int i = 0; i < group->ItemCount(); ++i) {
    // The panel is chosen for, and bound to, the item that ResolveForForm returns, not the one
    // listed in the group. An item that is neither an element nor a group gets no panel.
    TDataItem* item = ResolveForForm(group->GetItem(i));
    if (auto* element = dynamic_cast<TDataElement*>(item)) {
      AddChildPanel(ChooseElementPanelClass(*element, ClassName()))->BindElement(element);
    } else if (auto* child = dynamic_cast<TDataGroup*>(item)) {
      // For a child that is itself a generic group this runs the same method again, so the tree is
      // built depth first, each subtree complete before the next sibling starts.
      AddChildPanel(ChooseGroupPanelClass(*child, false))->BindGroup(child);
    }
  }
  if (group->GetCollapsedAtStart()) {
    SetCollapsedMessage(caption);
    SetCollapsed(true);
    // A folded group's row takes its height from the header's glyph: a glyph of 20 pixels gives a
    // row of 21.
    if (Header() && Header()->Glyph()) TopRow()->resize(TopRow()->width(), Header()->Glyph()->pixmap().height() + 1);
  }
  // Comes after the children are made and folding is settled, so a change of visibility meets a
  // complete subtree.
  SetShown(group->GetVisibleAtStart());
}

void TGenericGroupArchetypePanel::Command(uint8_t kind, const std::string& text, int32_t level, const std::string& path,
                                          TRzErrorHandler* handler) {
  TDataGroupPanel::Command(kind, text, level, path, handler);
  // GetGroup() is null until a group is bound, and a command may arrive before that. Groups that
  // did not start folded keep their picture.
  if (kind == pcHostCommand && GetGroup() && GetGroup()->GetCollapsedAtStart() && Header()) Header()->ShowNormalPicture();
}

// ---- section header ----

void TSectionHeaderArchetypePanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                                          TArchetypeUIController* controller) {
  TGenericGroupArchetypePanel::Create(parentPanel, parentControl, controller);
  QLabel* caption = GetCaption();
  QFont f = caption->font();
  f.setPointSize(8);
  caption->setFont(f);
  caption->adjustSize();
  // Leaves the same space below the caption as above it: at y 5 with a height of 13 the row
  // becomes 5 * 2 + 13 = 23.
  const int h = caption->y() * 2 + caption->height();
  TopRow()->resize(TopRow()->width(), h);
  resize(width(), h);
}

void TSectionHeaderArchetypePanel::BindGroup(TDataGroup* group) {
  TGenericGroupArchetypePanel::BindGroup(group);
  // The base class has already set a caption ending in a colon, and this replaces it for sections
  // that are not structural. One with term text shows that text unchanged. One without shows its
  // OpenEHR name and, unless it is the entry's own, starts folded whatever GetCollapsedAtStart
  // says.
  if (!group->GetStructural()) {
    if (GetTerm() && !GetTerm()->GetText().empty()) {
      GetCaption()->setText(Q(TermDisplayText()));
    } else {
      const std::string caption = ProperCase(group->GetOpenEHRName());
      GetCaption()->setText(Q(caption));
      // The entry's own section has no row to show a caption or glyph in:
      // folded, the whole form would be one bar.
      if (!IsEntryRoot()) {
        SetCollapsedMessage(caption);
        SetCollapsable(true);
        SetCollapsed(true);
      }
    }
    GetCaption()->adjustSize();
  }
  // The entry's own section and structural ones give up their row, so only their children take up
  // space. This has to follow the base binding, which may set the row to the height of the glyph.
  if (IsEntryRoot() || group->GetStructural()) TopRow()->resize(TopRow()->width(), 0);
  else MakeBanner();
  SetShown(group->GetVisibleAtStart());
}

// The banner copies the caption's text and position, so the caption has to be final before this
// runs; a later change to it shows only after another call. The caption label is hidden, not
// deleted, because GetCaption() goes on handing it out. A second call reuses the same banner.
void TSectionHeaderArchetypePanel::MakeBanner() {
  QLabel* caption = GetCaption();
  if (caption->text().isEmpty()) return;
  caption->hide();
  if (!banner_) banner_ = new QLabel(TopRow());
  banner_->setGeometry(caption->x(), 0, 250, 21);
  banner_->setText(caption->text());
  banner_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  banner_->setStyleSheet(
      "QLabel { font-weight: bold; padding-left: 10px; border: none;"
      " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #A6CBF0, stop:1 palette(base)); }");
  banner_->show();
}

void TSectionHeaderArchetypePanel::VisibilityChanged() {
  try {
    GetFramework()->GetLog()->LogMessage(3, "Sectionheader visible updated", IsShown() ? "True" : "False");
  } catch (const std::exception&) {
  }
}

void TSectionHeaderArchetypePanel::SetEnteredMark(bool flag) { TGenericGroupArchetypePanel::SetEnteredMark(flag); }

// Writes one of three shapes: an RP value for an archetype root when the builder uses RP, a CE
// value naming the archetype for another root, and a header with the group's own term for a
// section that is no root. A section with no value in it is written only when empty ones must be.
void TSectionHeaderArchetypePanel::WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) {
  TDataGroup* group = GetGroup();
  if (!group || !(HasValue() || GetWriteIfEmpty())) return;
  const bool root = GetArchetypeRoot();
  // A root is written even if its group counts as insignificant; the test applies to inner
  // sections alone.
  if (!root && !Significant(builder)) return;
  if (root && builder.GetUseRPSegment()) {
    // This OBX is built by hand and not through AddHeaderOBX: its identifier is the fixed "ENTRY",
    // and no observation ID is drawn from the builder.
    Ref<IOBX> obx = builder.GetModel().AddOBX();
    obx->SetObservation_SubID(path);
    Ref<IHL7CE> id = MakeRef<TDefaultCE>();
    id->SetIdentifier("ENTRY");
    id->SetNameOfCodingSystem(kEN13606);
    obx->SetObservation_Identifier(id);
    obx->SetValue_Type("RP");
    // The value is fetched after the type is set and has to offer the RP interface. If it does
    // not, the OBX goes out with just its sub-ID, identifier and type.
    if (Ref<IHL7RP> rp = Values(obx) ? Supports<IHL7RP>(Values(obx)->GetObservationValue(0)) : nullptr) {
      rp->SetPointer(group->GetArchetypeID());
      Ref<IHL7HD> app = MakeRef<TDefaultHD>();
      app->SetNameSpaceID(group->GetEnglishTerm());
      app->SetUniversalID(group->GetArchetypeHashCode());
      app->SetUniversalIDType("L");
      rp->SetApplicationID(app);
      rp->SetTypeOfData("TX");
      rp->SetSubType("Octet-stream");
    }
    return;
  }
  Ref<IOBX> obx = AddHeaderOBX(builder, path);
  Ref<IHL7CE> id = obx->GetObservation_Identifier();
  if (root) {
    id->SetAlternateIdentifier("ARCHETYPE");
    id->SetNameOfAlternateCodingSystem("L");
    obx->SetObservation_Identifier(id);
    Ref<IHL7CE> value = MakeRef<TDefaultCE>();
    // With hashes in use the archetype ID does not appear in this value, but the English term and
    // the OpenEHR name still do.
    value->SetIdentifier(builder.GetUseArchetypeHash() ? group->GetArchetypeHashCode() : group->GetArchetypeID());
    value->SetText(group->GetEnglishTerm());
    value->SetNameOfCodingSystem(group->GetSubmissionNamespace());
    value->SetAlternateIdentifier(group->GetOpenEHRName());
    value->SetNameOfAlternateCodingSystem("OpenEHR");
    obx->SetValue_Type("CE");
    if (IOBXValues* values = Values(obx)) values->SetObservationValue(0, value);
    return;
  }
  // The archetype path takes precedence as alternate identifier. Only when none was written does
  // the OpenEHR name go there, or "CLUSTER" for a group without such a name.
  if (!WriteArchetypePath(builder, id)) {
    id->SetAlternateIdentifier(group->GetOpenEHRName().empty() ? "CLUSTER" : group->GetOpenEHRName());
    id->SetNameOfAlternateCodingSystem(kEN13606);
  }
  obx->SetObservation_Identifier(id);
  WriteGroupTerm(builder, obx);
}

// ---- structural ----

void TRedundantPanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl, TArchetypeUIController* controller) {
  // The base class gives the row the height of its caption line, so the sizes below have to come
  // after it. With the caption hidden and the row at zero the group adds no line of its own to the
  // form; its children still show.
  TGenericGroupArchetypePanel::Create(parentPanel, parentControl, controller);
  GetCaption()->hide();
  TopRow()->resize(TopRow()->width(), 0);
  resize(width(), 1);
}

void TRedundantPanel::WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) {
  TDataGroup* group = GetGroup();
  // The order to write empty groups overrides both other tests: with it even a group that is empty
  // or insignificant gets its header.
  if (!group || !((HasValue() && Significant(builder)) || GetWriteIfEmpty())) return;
  Ref<IOBX> obx = AddHeaderOBX(builder, path);
  Ref<IHL7CE> id = obx->GetObservation_Identifier();
  // A path is written only for a group that has an archetype ID; another one falls back to its
  // OpenEHR name even when full paths are asked for.
  if (builder.GetUseFullPath() && !group->GetArchetypeID().empty()) {
    id->SetAlternateIdentifier(GetPath());
    id->SetAlternateText(group->GetTerm());
  } else {
    id->SetAlternateIdentifier(group->GetOpenEHRName());
  }
  id->SetNameOfAlternateCodingSystem(kEN13606);
  obx->SetObservation_Identifier(id);
  // Without a local code there is no coded term to give, so the OBX is typed ST and no value is
  // set.
  if (group->GetLocalCode().empty()) obx->SetValue_Type("ST");
  else WriteGroupTerm(builder, obx);
}

void TReportHeaderArchetypePanel::BindGroup(TDataGroup* group) {
  // The base class leaves a caption in proper case with a colon; here the term's wording is put
  // back as it stands. A label outside a layout keeps its old size when its text changes, hence
  // adjustSize().
  TGenericGroupArchetypePanel::BindGroup(group);
  GetCaption()->setText(Q(TermDisplayText()));
  GetCaption()->adjustSize();
}

void TEVENTArchetypePanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                                  TArchetypeUIController* controller) {
  TGenericGroupArchetypePanel::Create(parentPanel, parentControl, controller);
  GetCaption()->hide();
  TopRow()->resize(TopRow()->width(), 0);
  resize(width(), 1);
}

void TEVENTArchetypePanel::WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) {
  TDataGroup* group = GetGroup();
  // An event is written without asking whether its children hold a value. A structural one is left
  // out, except in the openEHR style or when empty groups must be written.
  if (!group || !(builder.GetHL7Style() == hsOpenEHR || !group->GetStructural() || GetWriteIfEmpty())) return;
  Ref<IOBX> obx = AddHeaderOBX(builder, path);
  Ref<IHL7CE> id = obx->GetObservation_Identifier();
  id->SetAlternateIdentifier("EVENT");
  id->SetNameOfAlternateCodingSystem(kEN13606);
  obx->SetObservation_Identifier(id);
  if (group->GetLocalCode().empty()) obx->SetValue_Type("ST");
  else WriteGroupTerm(builder, obx);
}

// ---- coded text ----

void TCodedTextArchetypePanel::Create(TArchetypePanel* parentPanel, QWidget* parentControl,
                                      TArchetypeUIController* controller) {
  TDataGroupBasePanel::Create(parentPanel, parentControl, controller);
  search_ = new TSnomedLookupCombo(TopRow());
  search_->setGeometry(50, 0, 300, 21);
  search_->setObjectName(Q(NextControlName("lb")));
  search_->SearchMode = smSearch;
  search_->SetTopLevelConcept(tlClinicalFinding);
  search_->show();
  list_ = new THL7CEComboBox(TopRow());
  list_->setGeometry(300, 0, 260, 21);
  list_->setObjectName(Q(NextControlName("ceList")));
  list_->Sorted = false;
  list_->show();
  TopRow()->resize(TopRow()->width(), 28);
  resize(width(), 28);
}

void TCodedTextArchetypePanel::BindGroup(TDataGroup* group) {
  TDataGroupBasePanel::BindGroup(group);
  const int left = GetDepth() * 2 + 50;
  // The box starts at the indent for the depth and ends 10 pixels before the list: with the list
  // at 300, depth 5 gives a left edge of 60 and a width of 300 - 10 - 60 = 230. The width of 300
  // from Create would run into the list. The floor of 10 keeps the width positive when groups are
  // nested deeply.
  search_->setGeometry(left, 0, std::max(10, list_->x() - 10 - left), search_->height());
  // Only the first item matters, and it has to resolve to an element, whose codes then fill the
  // list. For an empty group or another kind of item the list is not touched.
  if (group->ItemCount() > 0)
    if (auto* element = dynamic_cast<TDataElement*>(group->GetItem(0)->Resolve())) BindElement(element);
}

// The codes are always asked for as English SNOMED-CT, whatever a builder wants later. An element
// whose data type is no reference section puts a list without added codes in the box.
void TCodedTextArchetypePanel::BindElement(TDataElement* element) {
  Ref<IHL7CEList> list = MakeRef<TCEDecoder>();
  if (auto* codes = dynamic_cast<TReferenceSectionData*>(element->GetDomainDataType()))
    element->CodesAsCEs(codes->GetChoices().Items(), list, "SNOMED-CT", "en");
  list_->SetItems(list);
}

// Replaces the base class's question to the children, since the value lives in this panel's own
// boxes. A concept without an identifier does not count as a value.
bool TCodedTextArchetypePanel::HasValue() {
  Ref<IHL7CE> chosen = search_->Value();
  return list_->currentIndex() >= 0 && chosen && !chosen->GetIdentifier().empty();
}

void TCodedTextArchetypePanel::WriteOwnValue(IHL7ResultBuilder& builder, const std::string& path) {
  if (!HasValue() && !GetWriteIfEmpty()) return;
  Ref<IOBX> obx = builder.GetModel().AddOBX();
  obx->SetObservation_SubID(path);
  if (GetTerm()) obx->SetObservation_Identifier(GetTerm());
  obx->SetValue_Type("CE");
  Ref<IHL7CE> value = MakeRef<TDefaultCE>();
  // The concept is copied into a fresh CE, so the OBX does not share an object with the search
  // box. When an empty value must be written and nothing is chosen, the CE stays empty.
  if (Ref<IHL7CE> chosen = search_->Value()) CopyCE(chosen, value);
  if (IOBXValues* values = Values(obx)) values->SetObservationValue(0, value);
  Ref<IHL7CE> id = obx->GetObservation_Identifier();
  if (WriteArchetypePath(builder, id)) obx->SetObservation_Identifier(id);
}

}  // namespace qv
