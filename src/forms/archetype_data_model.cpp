/*
 * Keeps the widget-free data tree of one or more archetypes and drives it from outside: loading
 * definitions, applying versioned edits, validating and writing results. The model owns a
 * controller, the controller owns one root, and each loaded archetype becomes a host under that
 * root. An incoming update is resolved by its dotted path to one data object, checked against that
 * object's version and then read into it. A separate helper builds a throwaway model to find what
 * a single rule receives as parameters.
 */
#include "forms/archetype_data_model.h"

#include <charconv>
#include <stdexcept>

#include "archetype/archetype.h"
#include "editing/hl7_result_builder.h"
#include "forms/forms_log.h"
#include "framework/framework.h"
#include "platform/sys_exceptions.h"
#include "util/date_time.h"
#include "util/string_utils.h"

namespace qv {

namespace {

void ModelLog(std::string_view caption, std::string_view text) { FormsLog(caption, text); }

std::string ItemCode(const TArchetypeData& data) {
  return data.GetItem() ? data.GetItem()->GetLocalCode() : std::string();
}

}  // namespace

// --- controller

TArchetypeController::TArchetypeController() = default;

TArchetypeController::~TArchetypeController() = default;

// Made on first use. Create has to follow construction at once because it gives the root its
// controller.
TRootArchetypeData& TArchetypeController::RootData() {
  if (!root_) {
    root_ = std::make_unique<TRootArchetypeData>();
    root_->Create(nullptr, this);
  }
  return *root_;
}

void TArchetypeController::QueueUpdate(const Ref<IOutGoingUpdate>& Update) {
  ModelLog("Data at " + Update->GetPath() + " edited by " + Update->GetEditedBy() + " and now at version " +
               std::to_string(Update->GetVersion()),
           Update->GetSegmentName());
  OutgoingUpdates.push_back(Update);
}

// Reads root_ directly, so validating before anything is loaded reports nothing and creates no
// root.
void TArchetypeController::Validate(TebErrors& Errors) {
  if (root_) root_->Validate(&Errors);
}

// Path starts with the 1-based number of a host, followed by child positions below it. For "2.1.3"
// the parts are "2", "1", "3": the host is GetChild(1), and FindByPath receives "1", "3". A bare
// "2" yields that host's entry group.
bool TArchetypeController::FindTarget(const std::string& Path, TArchetypeData*& Target) {
  ModelLog("Looking for this path", Path);
  Assert(!Trim(Path).empty());
  std::deque<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t dot = Path.find('.', start);
    parts.push_back(Trim(std::string_view(Path).substr(start, dot == std::string::npos ? std::string::npos
                                                                                      : dot - start)));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  const std::string first = parts.front();
  parts.pop_front();
  int64_t number = 0;
  std::string_view digits = first;
  // std::from_chars accepts a minus sign but no plus sign, so a leading plus is dropped here.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // A number too large for int64 still consumes its digits, so it passes this test and is caught
  // by the range assertion below instead.
  if (digits.empty() || ec == std::errc::invalid_argument || end != digits.data() + digits.size())
    throw EConvertError("'" + first + "' is not a valid integer value");
  TRootArchetypeData& root = RootData();
  Assert(ec != std::errc::result_out_of_range && number <= root.GetChildCount(), "Root path is out of range");
  // A number of 0 passes the assertion but becomes index -1, which GetChild rejects. A child that
  // is not a host gives null and ends in the entry group error.
  auto* host = dynamic_cast<TArchetypeContainerHost*>(root.GetChild(static_cast<int32_t>(number) - 1));
  TDataGroupData* entry = host ? host->GetEntryGroup() : nullptr;
  if (!entry) throw std::runtime_error("No entry group for this archetype");
  ModelLog("Root is", entry->ClassName() + " atcode is " + ItemCode(*entry));
  // The parts after the host number are positions below the host, the
  // entry group's own first, as the paths of outgoing updates are.
  Target = parts.empty() ? entry : host->FindByPath(parts);
  ModelLog("Target Observation is: ", Target->ClassName() + ":" + ItemCode(*Target));
  return true;
}

bool TArchetypeController::ApplyUpdate(const Ref<IIncomingUpdate>& Update) {
  Assert(Update != nullptr);
  LastError.clear();
  try {
    TArchetypeData* target = nullptr;
    FindTarget(Update->GetPath(), target);
    ModelLog("Target", target->ClassName());
    // Optimistic locking: with the target at version 3, an update carrying 3 is applied and moves
    // it to 4, and a second one still carrying 3 is refused. A refusal is reported on the update
    // alone; LastError stays empty.
    if (Update->GetVersion() != target->GetVersion()) {
      Update->SetError("Current version is " + std::to_string(target->GetVersion()) + ", your version is " +
                       std::to_string(Update->GetVersion()) + ", last edited by \"" + target->GetEditedBy() + "\"");
      return false;
    }
    ModelLog("about to Apply Update to", target->ClassName());
    // Read before the version moves, so a segment that raises leaves version and editor as they
    // were. PublishChange comes last and sees the new ones.
    target->ReadOBX(As<IOBX>(Update->GetSegment()));
    target->SetVersion(Update->GetVersion() + 1);
    target->SetEditedBy(Update->GetEditedBy());
    target->PublishChange();
    return true;
  } catch (const std::exception& e) {
    LastError = ClassNameOf(typeid(e)) + ":" + e.what();
    Update->SetError(LastError);
    return false;
  }
}

// --- model

TQvArchetypeDataModel::TQvArchetypeDataModel() : controller_(std::make_unique<TArchetypeController>()) {}

TQvArchetypeDataModel::~TQvArchetypeDataModel() = default;

TArchetypeController& TQvArchetypeDataModel::GetController() {
  if (!controller_) controller_ = std::make_unique<TArchetypeController>();
  return *controller_;
}

TArchetypeContainerHost& TQvArchetypeDataModel::LoadArchetype(const Ref<IArchetypeCollection>& Collection,
                                                              int32_t Index) {
  Assert(Collection != nullptr);
  TArchetype* archetype = Collection->GetArchetype(Index);
  Assert(archetype != nullptr);
  // The data objects hold plain pointers into the archetype, so its collection is kept with the
  // model.
  collections_.push_back(Collection);
  TRootArchetypeData& root = GetController().RootData();
  auto* host = static_cast<TArchetypeContainerHost*>(root.AddChild("TArchetypeContainerHost"));
  try {
    host->BuildFrom(*archetype);
  } catch (...) {
    // The archetypes loaded before stay as they were.
    root.RemoveChild(host);
    collections_.pop_back();
    throw;
  }
  // Sent only after BuildFrom, when the new host's objects exist to receive it.
  root.Command(kCmdLevelOfDetail, "", ConfiguredLevelOfDetail(), root.GetPath());
  lastHost_ = host;
  return *host;
}

void TQvArchetypeDataModel::WriteResult(IHL7ResultBuilder& Writer, const std::string& Prefix) {
  Writer.GetLines().push_back(Prefix + ": " + ClassName());
  GetController().RootData().WriteResult(Writer, Prefix);
  std::string notes;
  for (const std::string& line : Writer.GetLines()) notes += line + "\r\n";
  ModelLog("Building Notes", notes);
}

void TQvArchetypeDataModel::Validate(TebErrors& Errors) { GetController().Validate(Errors); }


// --- a rule's parameters

namespace {

// Depth-first search, parent before children. RuleParameters is empty for a rule that is not the
// item's, so a non-empty sequence identifies the owner.
TArchetypeData* DataOfRule(TArchetypeData& data, const TConstraint& rule) {
  if (data.GetItem() && data.RuleParameters(&rule)->Count() > 0) return &data;
  for (int32_t i = 0; i < data.GetChildCount(); ++i)
    if (TArchetypeData* found = DataOfRule(*data.GetChild(i), rule)) return found;
  return nullptr;
}

}  // namespace

// parameters_ starts as an empty sequence and stays so, never null, when no object owns the rule.
TFormRuleParameters::TFormRuleParameters(const Ref<IArchetypeCollection>& Collection, int32_t Index,
                                         const TConstraint& Rule)
    : model_(std::make_unique<TQvArchetypeDataModel>()), parameters_(NewOCLSequence()) {
  TArchetypeContainerHost& host = model_->LoadArchetype(Collection, Index);
  if (TArchetypeData* data = DataOfRule(host, Rule)) parameters_ = data->RuleParameters(&Rule);
}

TFormRuleParameters::~TFormRuleParameters() {
  // The observations go before the data objects they read.
  parameters_ = nullptr;
}

}  // namespace qv
