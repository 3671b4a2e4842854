/*
 * Walks an archetype's item tree and adds matching nodes to an XML tree. ProduceHTML makes the
 * page and ProduceDocument fills it, calling ProduceBody for the form and then placing the
 * presentation's header and footer. ProduceItem is the recursive step: it resolves an item, then
 * passes an element to ProduceElement, or builds a group's block and goes on to the children. Item
 * ids grow on the way down, as subid-1, subid-1-2, subid-1-2-1, and tie nodes, links and inputs to
 * their item. The current archetype, group stack and item count belong to one run, so a producer
 * handles one run at a time.
 */
#include "forms/archetype_html_producer.h"

#include <algorithm>

#include "archetype/description.h"
#include "archetype/domain_data_type.h"
#include "archetype/ontology.h"
#include "config/framework_config.h"
#include "forms/forms_log.h"
#include "platform/sys_exceptions.h"
#include "util/exceptions.h"
#include "util/string_utils.h"
#include "xml/native_html.h"

namespace qv {

// A "-" counts only once a digit has been seen, which drops the one after "subid". One with no
// digits behind it still gives a dot: "subid-1-2-data" becomes "1.2.", while "subid-1-2.units"
// becomes "1.2".
std::string IDToSubIDPath(const std::string& ID) {
  std::string out;
  bool digitSeen = false;
  for (char c : ID) {
    if (c >= '0' && c <= '9') {
      out += c;
      digitSeen = true;
    } else if (c == '-' && digitSeen) {
      out += '.';
    }
  }
  return out;
}

std::string ArchetypeLink(const std::string& ArchetypeID, const std::string& ID) {
  return "archetype://" + ArchetypeID + "/" + ID;
}

void ParseArchetypeLink(const std::string& Link, std::string& ArchetypeID, std::string& ID) {
  const std::string rest = Link.size() > 12 ? Link.substr(12) : std::string();
  const size_t slash = rest.find('/');
  ArchetypeID = rest.substr(0, slash);
  ID = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
}

// The configuration is read once, here, and replaces the defaults given in the class; a later
// change to it reaches this producer only through the setters.
TebArchetypeHtmlProducer::TebArchetypeHtmlProducer() {
  Ref<IArchetypeConfig> config = GetFrameworkConfig()->GetArchetypeConfig();
  language_ = config->GetDefaultLanguage();
  terminology_ = config->GetDefaultOntology();
  levelOfDetail_ = config->GetLevelOfDetail();
}

// Looks the code up in the ontology of current_, which ProduceBody or ProduceExtension must have
// set. With no archetype or an empty code the result is empty, which gives a group no heading and
// an element a blank label.
std::string TebArchetypeHtmlProducer::Term(const std::string& Code, const std::string& Language) {
  if (!current_ || Code.empty()) return {};
  return current_->GetOntology()->GetTerminologyDefinition()->GetTermText(Code, Language);
}

std::string TebArchetypeHtmlProducer::Description(const std::string& Code) {
  if (!current_ || Code.empty()) return {};
  return current_->GetOntology()->GetTerminologyDefinition()->GetTermDescription(Code, "en");
}

// current_ has to be set before the first item, as Term and Description read it. It is cleared on
// both ways out, so no pointer to the caller's archetype stays behind.
void TebArchetypeHtmlProducer::ProduceBody(TArchetype& Archetype, TXMLNode& Node, const std::string& IDPrefix) {
  current_ = &Archetype;
  // An exception in an earlier run skips the pop_back in ProduceItem, so the stack and the count
  // start afresh.
  producing_.clear();
  produced_ = 0;
  try {
    // Header and footer start as empty divs in their final places; ProduceDocument later finds
    // them by id and fills them.
    Node.AddChild("div")->AddAttribute("id", "header");
    TDataGroup* root = Archetype.GetDefinition()->GetRootGroup();
    for (int32_t i = 0; i < root->ItemCount(); ++i) ProduceItem(root->GetItem(i), Node, 1, IDPrefix);
    Node.AddChild("div")->AddAttribute("id", "footer");
  } catch (...) {
    current_ = nullptr;
    throw;
  }
  current_ = nullptr;
}

// The archetype is taken from the item itself, since no other is passed in. Depth 100 keeps the
// item out of the special cases for depths 1 and 2 in ProduceGroup.
void TebArchetypeHtmlProducer::ProduceExtension(TXMLNode& Node, TDataItem* Item, const std::string& ID) {
  Assert(Item != nullptr, "Bad extension path");
  current_ = Item->GetArchetype();
  producing_.clear();
  produced_ = 0;
  ProduceItem(Item, Node, 100, ID);
}

void TebArchetypeHtmlProducer::ProduceHTML(TArchetype& Archetype, std::string& Text) {
  TNativeHTML page;
  page.SetTitle(Archetype.GetDisplayText());
  ProduceDocument(Archetype, *page.GetRoot());
  // Assigned last, so the caller's string keeps its old value if production throws.
  Text = page.GetHTML();
}

namespace {

// Reuses a child that is already there, so a page that comes with its own head or body does not
// get a second one.
TXMLNode* FirstOrNew(TXMLNode& parent, const char* name) {
  TXMLNode* found = parent.FindChild(name);
  return found ? found : parent.AddChild(name);
}

// Blanks and control characters off both ends.
std::string TrimControls(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return text.substr(b, e - b);
}

}  // namespace

void TebArchetypeHtmlProducer::InsertPresentationPart(TXMLNode& Body, const std::string& ID, const std::string& Text,
                                                      const std::string& Failure) {
  // Blank text leaves the placeholder div empty. The trimming serves only this test; the text goes
  // in as it was given.
  if (TrimControls(Text).empty()) return;
  TXMLNode* target = nullptr;
  if (!Body.FindByID(ID, target) || !target) return;
  // A standard exception from the text is logged and goes no further, so the rest of the form
  // survives and this div is left empty.
  try {
    target->SetInnerXML(Text);
  } catch (const std::exception& e) {
    FormsLog("xml error", ExceptionClassName(e) + ":" + e.what());
    FormsLog("bad xml", Text);
    FormsLog(Failure, "");
    FormsLogException(e);
    target->Children()->Clear();
  }
}

void TebArchetypeHtmlProducer::ProduceDocument(TArchetype& Archetype, TXMLNode& HTML) {
  TXMLNode* head = FirstOrNew(HTML, "head");
  TXMLNode* style = FirstOrNew(*head, "style");
  TXMLNode* title = FirstOrNew(*head, "title");
  title->SetString(Archetype.GetDisplayText());
  TXMLNode* body = FirstOrNew(HTML, "body");
  // The body has to come before the presentation parts: it makes the header and footer divs that
  // InsertPresentationPart looks up.
  ProduceBody(Archetype, *body, "subid-1");
  TPresentation* presentation = Archetype.GetPresentation();
  // A missing presentation and an empty style sheet both lead to the built-in style.
  const std::string css = presentation ? presentation->GetCSS().GetText() : std::string();
  style->SetString(!css.empty() ? css : "\r\nbody{font-family: sans-serif;}\r\nimg{border: none;}");
  if (presentation) {
    InsertPresentationPart(*body, "header", presentation->GetHeader().GetText(), "Bad header");
    InsertPresentationPart(*body, "footer", presentation->GetFooter().GetText(), "Bad footer");
  }
}

// Turns one item, and by recursion what lies under it, into nodes. References are resolved first,
// so a reference yields its target under the id of the place where the reference stands. An item
// that is null or resolves to null adds nothing.
void TebArchetypeHtmlProducer::ProduceItem(TDataItem* Item, TXMLNode& Parent, int32_t Depth, const std::string& ID) {
  TDataItem* resolved = Item ? Item->Resolve() : nullptr;
  if (!resolved) return;
  // The count covers the whole run, not one branch: item 20000 is still produced and the next one
  // throws. The cycle check below cannot replace it, since references without a cycle also
  // multiply: if each group referred twice to the next, the fifteenth doubling alone would give
  // 32768 items.
  if (++produced_ > kMaxItems)
    throw std::runtime_error("The archetype makes a form of more than " + std::to_string(kMaxItems) + " items");
  if (resolved->IsElement()) {
    TXMLNode* div = Parent.AddChild("div");
    div->AddAttribute("id", ID);
    ProduceElement(*static_cast<TDataElement*>(resolved), *div, ID);
    return;
  }
  auto* group = static_cast<TDataGroup*>(resolved);
  bool events = false;
  TXMLNode* block = ProduceGroup(*group, Parent, Depth, ID, events);
  // The block is already made here, so an events group, or a group met again inside itself, still
  // shows but without its children. A group used twice side by side is expanded both times, as it
  // is popped before the second use.
  if (events || std::find(producing_.begin(), producing_.end(), group) != producing_.end()) return;
  producing_.push_back(group);
  // The number is the child's position, from 1, and a child that yields nothing still uses up its
  // own: three children of subid-1, the second null, give subid-1-1 and subid-1-3.
  for (int32_t k = 0; k < group->ItemCount(); ++k)
    ProduceItem(group->GetItem(k), *block, Depth + 1, ID + "-" + std::to_string(k + 1));
  producing_.pop_back();
}

// Makes the block and its heading only; ProduceItem adds the children to the returned node. A
// group without a term gets a block with no heading, and an events group gets its controls
// instead.
TXMLNode* TebArchetypeHtmlProducer::ProduceGroup(TDataGroup& Group, TXMLNode& Parent, int32_t Depth,
                                                 const std::string& ID, bool& Events) {
  Events = Group.GetOpenEHRName() == "events";
  TXMLNode* block = nullptr;
  if (Events) {
    block = ProduceEvents(Group, Parent, ID);
  } else {
    block = Parent.AddChild("div");
    const std::string term = Term(Group.GetLocalCode(), "en");
    if (!term.empty()) {
      if (Depth == 2) {
        if (!Group.GetLocalCode().empty()) block->AddAttribute("name", Group.GetLocalCode());
        TXMLNode* h2 = block->AddChild("h2");
        h2->SetString(term);
        h2->AddAttribute("class", "sectionheader");
      } else {
        // The level follows the depth but stays within h1 to h6: depth 3 gives h3, and depth 100
        // gives h6.
        block->AddChild("h" + std::to_string(std::min(6, std::max(1, Depth))))->SetString(term);
      }
    }
  }
  block->AddAttribute("id", ID);
  if (Depth == 1) block->AddAttribute("class", "reporttitle");
  // Hiding is by style only, so the block and its children are still in the page. With a level of
  // detail of 2, a group asking for 3 is hidden and one asking for 2 is not.
  if (!Group.GetVisibleAtStart() || levelOfDetail_ < Group.GetLevelOfDetail())
    block->AddAttribute("style", "display:none;");
  return block;
}

// Makes just the controls for adding an event. The group's children appear at most as options of
// the list, because ProduceItem does not descend into an events group.
TXMLNode* TebArchetypeHtmlProducer::ProduceEvents(TDataGroup& Group, TXMLNode& Parent, const std::string& ID) {
  TXMLNode* div = Parent.AddChild("div");
  TXMLNode* row = div->AddChild("table")->AddChild("tr");
  TXMLNode* link = row->AddChild("td")->AddChild("a");
  link->AddAttribute("href", "ADDEVENT[" + ArchetypeLink(Group.GetArchetypeID(), ID) + "]");
  TXMLNode* img = link->AddChild("img");
  img->AddAttribute("src", "images/ADD.png");
  img->AddAttribute("height", "16px");
  // With one item or none there is nothing to choose between, and the link stands alone.
  if (Group.ItemCount() > 1) {
    TXMLNode* select = row->AddChild("TD")->AddChild("select");
    select->AddAttribute("size", "1");
    select->AddAttribute("name", ID);
    select->AddAttribute("id", ID + "-Select");
    for (int32_t k = 0; k < Group.ItemCount(); ++k) {
      TDataItem* child = Group.GetItem(k) ? Group.GetItem(k)->Resolve() : nullptr;
      if (!child) continue;
      TXMLNode* option = select->AddChild("option");
      // One value per option: the child's local code identifies it.
      option->AddAttribute("value", child->GetLocalCode());
      option->SetString(Term(child->GetLocalCode(), language_));
    }
  }
  return div;
}

// The cell is added even when the term is empty, so the row keeps its columns.
void TebArchetypeHtmlProducer::LabelCell(TDataElement& Element, TXMLNode& Row, const std::string& Class,
                                         const std::string& ID) {
  TXMLNode* th = Row.AddChild("th");
  th->AddAttribute("class", Class);
  TXMLNode* label = th->AddChild("label");
  label->SetString(Term(Element.GetLocalCode(), "en"));
  label->AddAttribute("for", ID);
}

namespace {

TXMLNode* Cell(TXMLNode& row, const char* cls) {
  TXMLNode* td = row.AddChild("td");
  td->AddAttribute("class", cls);
  return td;
}

// The name is the plain id, but the control's own id gets "-data", because ProduceItem has already
// put the plain id on the enclosing div.
TXMLNode* DataInput(TXMLNode& parent, const char* type, const std::string& id) {
  TXMLNode* input = parent.AddChild("input");
  input->AddAttribute("type", type);
  input->AddAttribute("name", id);
  input->AddAttribute("id", id + "-data");
  return input;
}

// A null onclick leaves the attribute off, as the date input does.
void Panel(TXMLNode& parent, const char* type, const std::string& link, const std::string* onclick) {
  TXMLNode* panel = parent.AddChild("panel");
  panel->AddAttribute("type", type);
  panel->AddAttribute("src", link);
  if (onclick) panel->AddAttribute("onclick", *onclick);
}

}  // namespace

// Chooses the controls by match type and adds them to Parent, the div made by ProduceItem. A type
// without a case adds nothing and leaves that div empty.
void TebArchetypeHtmlProducer::ProduceElement(TDataElement& Element, TXMLNode& Parent, const std::string& ID) {
  // Taken before anything is added, so it is also the index of the first node this call adds,
  // which the hiding at the end relies on.
  const int32_t before = Parent.Children()->Count();
  const std::string link = ArchetypeLink(Element.GetArchetypeID(), ID);
  using K = TcADLMatchType;
  const K kind = Element.GetADLMatchType();
  // Returns the new table's row, which the cells go into, not the table.
  auto table = [&](const char* cls) {
    TXMLNode* t = Parent.AddChild("table");
    t->AddAttribute("class", cls);
    return t->AddChild("tr");
  };
  switch (kind) {
    case K::mtIntegerRange: case K::mtIntegerList: case K::mtExtendedrange: case K::mtExtendedList:
    case K::mtCharacter: case K::mtDuration: case K::mtNumericalComparator: case K::mtRegex: case K::mtURI:
    case K::mtRatio: case K::mtIntervalCount: case K::mtString: case K::mtOrdinalDay: {
      TXMLNode* row = table("table-string");
      LabelCell(Element, *row, "label-string", ID);
      TXMLNode* td = Cell(*row, "input-string");
      if (plainInputs_)
        DataInput(*td, "text", ID);
      else
        Panel(*td, "input-string", link, &ID);
      break;
    }
    case K::mtAny: case K::mtStringlist: {
      TXMLNode* row = table("table-text");
      LabelCell(Element, *row, "label-text", ID);
      TXMLNode* area = Cell(*row, "input-text")->AddChild("textarea");
      area->AddAttribute("rows", "2");
      area->AddAttribute("cols", "80");
      area->AddAttribute("wrap", "virtual");
      area->AddAttribute("value", "");
      area->AddAttribute("name", ID);
      area->AddAttribute("id", ID + "-data");
      area->SetString("specify...");
      break;
    }
    case K::mtBoolean: {
      TXMLNode* row = table("table-boolean");
      LabelCell(Element, *row, "label-boolean", ID);
      TXMLNode* td = Cell(*row, "input-boolean");
      if (plainInputs_)
        DataInput(*td, "checkbox", ID);
      else
        Panel(*td, "input-checkbox", link, &ID);
      break;
    }
    case K::mtDate: case K::mtDateTime: {
      TXMLNode* row = table("table-date");
      LabelCell(Element, *row, "label-date", ID);
      TXMLNode* td = Cell(*row, "input-date");
      if (plainInputs_)
        DataInput(*td, "text", ID)->AddRawAttribute("onclick", "window.external.ProcessRestCommand('GET /test')");
      else
        Panel(*td, "input-date", link, nullptr);
      Cell(*row, "info-date")->SetString(Description(Element.GetLocalCode()));
      break;
    }
    case K::mtReferenceSection:
      ProduceReferenceSection(Element, Parent, ID);
      break;
    case K::mtQuantity: {
      TXMLNode* row = table("quantity");
      LabelCell(Element, *row, "label-quantity", ID);
      // The amount is a plain input whatever plainInputs_ says.
      DataInput(*Cell(*row, "input-quantity"), "text", ID);
      TXMLNode* units = Cell(*row, "units-quantity");
      // Domain data of another type gives null and so n = 0, which leaves the units cell empty. A
      // single unit such as mg is shown as the text "Units: mg"; two, such as mg and g, give a
      // list.
      auto* quantity = dynamic_cast<TQuantityData*>(Element.GetDomainDataType());
      const int32_t n = quantity ? quantity->QuantityItemCount() : 0;
      if (n > 1) {
        TXMLNode* label = units->AddChild("label");
        label->AddAttribute("class", "label-units");
        label->SetString("Units");
        label->AddAttribute("for", ID + ".units");
        TXMLNode* select = units->AddChild("select");
        select->AddAttribute("class", "units");
        select->AddAttribute("size", "1");
        select->AddAttribute("id", ID + ".units");
        // The suffix keeps unit and amount apart: subid-1-3 names the amount, subid-1-3.units its
        // unit.
        select->AddAttribute("name", ID + ".units");
        for (int32_t i = 0; i < n; ++i) {
          TXMLNode* option = select->AddChild("option");
          option->AddAttribute("value", quantity->GetQuantityItem(i)->GetUnits());
          option->SetString(quantity->GetQuantityItem(i)->GetUnits());
        }
      } else if (n == 1) {
        TXMLNode* span = units->AddChild("span");
        span->AddAttribute("class", "units");
        span->SetString("Units: " + quantity->GetQuantityItem(0)->GetUnits());
      }
      break;
    }
    case K::mtOrdinalChoice:
      Parent.AddChild("div")->SetString("TBA for Ordinal");
      break;
    case K::mtCount:
      Parent.AddChild("div")->SetString("TBA for Calculated Node");
      break;
    default:
      break;
  }
  // The count is tested first because a case may have added nothing, and there would then be no
  // node at this index.
  if (Parent.Children()->Count() > before &&
      (!Element.GetVisibleAtStart() || levelOfDetail_ < Element.GetLevelOfDetail()))
    Parent.Children()->GetNode(before)->AddAttribute("style", "display:none");
}

// Draws the choices as a list, a column of radio buttons or a row of them. A choice whose code
// equals the element's assumed value is preselected; without a match none is marked. Domain data
// of another type adds nothing, which the count test in ProduceElement allows for.
void TebArchetypeHtmlProducer::ProduceReferenceSection(TDataElement& Element, TXMLNode& Parent,
                                                       const std::string& ID) {
  auto* ref = dynamic_cast<TReferenceSectionData*>(Element.GetDomainDataType());
  if (!ref) return;
  const std::vector<std::string>& choices = ref->GetChoices().Items();
  const std::string& assumed = Element.GetAssumedValue();
  const std::string term = Term(Element.GetLocalCode(), "en");
  switch (ref->GetDisplayStyle()) {
    case TCodeDisplayStyle::dsList: {
      TXMLNode* t = Parent.AddChild("table");
      t->AddAttribute("class", "reference-section");
      TXMLNode* row = t->AddChild("tr");
      LabelCell(Element, *row, "label-referencesection", ID);
      TXMLNode* select = Cell(*row, "select-dslist")->AddChild("select");
      select->AddAttribute("size", "1");
      select->AddAttribute("name", ID);
      if (!plainInputs_) select->AddAttribute("onclick", ID);
      for (const std::string& c : choices) {
        TXMLNode* option = select->AddChild("option");
        option->AddAttribute("value", c);
        option->SetString(Term(c, "en"));
        if (c == assumed) option->AddAttribute("selected", "selected");
      }
      Cell(*row, "info-dslist")->SetString(Description(Element.GetLocalCode()));
      break;
    }
    case TCodeDisplayStyle::dsRadio: {
      TXMLNode* div = Parent.AddChild("div");
      div->AddAttribute("class", "label-dsradio");
      TXMLNode* label = div->AddChild("label");
      label->SetString(term);
      label->AddAttribute("for", ID);
      TXMLNode* t = Parent.AddChild("table");
      t->AddAttribute("class", "reference-section");
      int n = 0;
      for (const std::string& c : choices) {
        // Choices are numbered from 1 under the element's id: the second choice of subid-1-4 is
        // subid-1-4-2.
        const std::string id = ID + "-" + std::to_string(++n);
        TXMLNode* row = t->AddChild("tr");
        TXMLNode* l = Cell(*row, "label-dsradio-vertical")->AddChild("label");
        l->SetString(Term(c, "en"));
        l->AddAttribute("hint", Description(c));
        l->AddAttribute("for", id);
        TXMLNode* input = Cell(*row, "input-dsradio-vertical")->AddChild("input");
        input->AddAttribute("type", "radio");
        // The shared name makes the buttons one group, so choosing one releases the others; the
        // value tells which was chosen.
        input->AddAttribute("name", ID);
        input->AddAttribute("id", id);
        input->AddAttribute("value", c);
        if (!plainInputs_) input->AddAttribute("onclick", id);
        if (c == assumed) input->AddAttribute("checked", "checked");
        Cell(*row, "info-dsradio-vertical")->SetString(Description(c));
      }
      break;
    }
    case TCodeDisplayStyle::dsRadioHorizontal: {
      TXMLNode* div = Parent.AddChild("div");
      div->AddAttribute("class", "label-dsradio-horizontal");
      TXMLNode* label = div->AddChild("label");
      label->SetString(term);
      label->AddAttribute("for", ID);
      TXMLNode* t = Parent.AddChild("table");
      t->AddAttribute("class", "reference-section");
      // Two parallel rows: each choice adds one cell to both, so a label and its button share a
      // column.
      TXMLNode* labels = t->AddChild("tr");
      labels->AddAttribute("class", "label-radio-horizontal");
      TXMLNode* inputs = t->AddChild("tr");
      inputs->AddAttribute("class", "input-radio-horizontal");
      int n = 0;
      for (const std::string& c : choices) {
        const std::string id = ID + "-" + std::to_string(++n);
        TXMLNode* td = labels->AddChild("td");
        td->SetString(Term(c, "en"));
        td->AddAttribute("for", id);
        TXMLNode* input = inputs->AddChild("td")->AddChild("input");
        input->AddAttribute("type", "radio");
        input->AddAttribute("name", ID);
        input->AddAttribute("value", c);
        if (!plainInputs_) input->AddAttribute("onclick", id);
        input->AddAttribute("id", id);
        if (c == assumed) input->AddAttribute("checked", "checked");
      }
      break;
    }
  }
}

}  // namespace qv
