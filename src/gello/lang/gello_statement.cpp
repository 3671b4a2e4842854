/*
 * Runs GELLO statements in two ways: directly, where a block executes its children in order until
 * the result slot fills, and as a flat list of instructions walked by a program counter.
 * BuildProgram turns the statement tree into that list: let and conclude wrap themselves in one
 * instruction, while an if becomes two branches whose targets are filled in once the code they
 * skip has been added. The result slot is the signal shared by both ways, so a step that does not
 * conclude must leave it empty. A program continues from its current counter, so it has to be
 * Reset before it can run again from the top.
 */
#include "gello/lang/gello_statement.h"

#include <stdexcept>

#include "gello/values/ocl_string.h"

namespace qv {

namespace {
[[noreturn]] void IndexError(int32_t index) {
  throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}
}  // namespace

// ---- Blocks ----

void TGelloStatements::Execute(Ref<IOCLAny>& result) {
  // A direct run starts at the first statement and neither reads nor moves current_, which belongs
  // to Step.
  for (const auto& s : statements_) {
    s->Execute(result);
    if (result) return;
  }
  result.reset();
}

void TGelloStatements::Step(Ref<IOCLAny>& result) {
  if (current_ >= Count()) {
    result.reset();
    return;
  }
  statements_[static_cast<size_t>(current_)]->Execute(result);
  // A conclusion jumps to the end, so later steps do nothing until Reset or SetCurrent moves the
  // index back. With 5 statements and a conclusion at index 1, current_ becomes 5.
  current_ = result ? Count() : current_ + 1;
}

void TGelloStatements::BuildProgram(const Ref<IGelloProgram>& program) {
  for (const auto& s : statements_) s->BuildProgram(program);
}

Ref<IGelloStatement> TGelloStatements::GetStatement(int32_t index) {
  if (index < 0 || index >= Count()) IndexError(index);
  return statements_[static_cast<size_t>(index)];
}

void TGelloStatements::AddAll(const Ref<IGelloStatements>& statements) {
  if (!statements) return;
  // The count is read once before the loop, so adding a block to itself doubles it instead of
  // looping forever.
  for (int32_t i = 0, n = statements->Count(); i < n; ++i) statements_.push_back(statements->GetStatement(i));
}

// ---- let, if, conclude ----

void TGelloLetStatement::Execute(Ref<IOCLAny>& result) {
  Ref<IOCLAny> v = expression_->Evaluate();
  variable_->SetValue(v);
  // Null may go into a variable of either kind; only real values are checked. A variable with no
  // type counts as not being a collection.
  if (v && !v->IsNull()) {
    Ref<IGelloType> type = variable_->GetType();
    const bool declaredCollection = type && type->IsCollectionType();
    if (v->IsCollection() != declaredCollection) throw EGelloException("collection type mismatch on assignment");
  }
  result.reset();
}

void TGelloLetStatement::BuildProgram(const Ref<IGelloProgram>& program) {
  // The instruction holds this same statement, so a compiled run uses the same expression and
  // variable as a direct one.
  program->Add(Ref<IGelloInstruction>(new TGelloStatementInstruction(Ref<IGelloStatement>(this))));
}

void TGelloIfStatement::Execute(Ref<IOCLAny>& result) {
  switch (GelloCast<IOCLBoolean>(condition_->Evaluate())->GetValue()) {
    case TOCLBool::oclTrue:
      if (then_) then_->Execute(result);
      else result.reset();
      break;
    case TOCLBool::oclFalse:
      if (else_) else_->Execute(result);
      else result.reset();
      break;
    default: throw EGelloException("undefined conditional");
  }
}

// Layout: test, then part, jump, else part. Starting from an empty program with a then part of 2
// instructions and an else part of 1, the test is at 0, the then part at 1 and 2, the jump at 3
// and the else part at 4; the test's target becomes 4 and the jump's 5.
void TGelloIfStatement::BuildProgram(const Ref<IGelloProgram>& program) {
  Ref<TGelloBranchIfFalseInstruction> test(new TGelloBranchIfFalseInstruction(condition_, 0));
  test->SetLine(GetLine());
  program->Add(test);
  if (then_) then_->BuildProgram(program);
  Ref<TGelloBranchInstruction> jump(new TGelloBranchInstruction(0));
  jump->SetLine((else_ ? else_->GetLine() : GetLine()) - 1);
  program->Add(jump);
  // Set only after the jump is added, so that a false condition lands behind it and not on it.
  test->SetTarget(program->Count());
  if (else_) else_->BuildProgram(program);
  // This may equal the final Count(), which simply ends the run.
  jump->SetTarget(program->Count());
}

void TGelloConcludeStatement::BuildProgram(const Ref<IGelloProgram>& program) {
  program->Add(Ref<IGelloInstruction>(new TGelloStatementInstruction(Ref<IGelloStatement>(this))));
}

// ---- Instructions ----

TGelloStatementInstruction::TGelloStatementInstruction(Ref<IGelloStatement> statement)
    : statement_(std::move(statement)) {
  // The line is copied here, so a later SetLine on the statement does not reach the instruction.
  SetLine(statement_->GetLine());
}

void TGelloStatementInstruction::Execute(const Ref<IGelloProgram>&, Ref<IOCLAny>& result) {
  statement_->Execute(result);
}

void TGelloBranchInstruction::Branch(const Ref<IGelloProgram>& program, Ref<IOCLAny>& result) {
  // A negative target means the end of the program. The counter set here replaces the one Step has
  // already advanced.
  program->SetPC(target_ < 0 ? program->Count() : target_);
  result.reset();
}

void TGelloBranchInstruction::Execute(const Ref<IGelloProgram>& program, Ref<IOCLAny>& result) {
  Branch(program, result);
}

void TGelloBranchIfFalseInstruction::Execute(const Ref<IGelloProgram>& program, Ref<IOCLAny>& result) {
  if (GelloCast<IOCLBoolean>(condition_->Evaluate())->IsTrue()) result.reset();
  else Branch(program, result);
}

// ---- Program ----

Ref<IGelloInstruction> TGelloProgram::GetInstruction(int32_t index) {
  if (index < 0 || index >= Count()) IndexError(index);
  return instructions_[static_cast<size_t>(index)];
}

void TGelloProgram::SetInstruction(int32_t index, const Ref<IGelloInstruction>& instruction) {
  if (index < 0 || index >= Count()) IndexError(index);
  instructions_[static_cast<size_t>(index)] = instruction;
}

void TGelloProgram::Clear() {
  pc_ = 0;
  instructions_.clear();
}

void TGelloProgram::Step(Ref<IOCLAny>& result) {
  if (pc_ < 0 || pc_ >= Count()) {
    result.reset();
    return;
  }
  // This local reference keeps the instruction alive even if it replaces itself or clears the
  // program while running.
  Ref<IGelloInstruction> instruction = instructions_[static_cast<size_t>(pc_)];
  // Advanced before executing, so that a branch can overwrite the counter and any other
  // instruction falls through to the next.
  ++pc_;
  try {
    instruction->Execute(Ref<IGelloProgram>(this), result);
  } catch (...) {
    // The failing instruction stays the current one.
    --pc_;
    throw;
  }
}

void TGelloProgram::Run(Ref<IOCLAny>& result) {
  // A result left from an earlier run would stop the loop before its first step.
  result.reset();
  while (pc_ >= 0 && pc_ < Count() && !result) Step(result);
}

int32_t TGelloProgram::CurrentLine() {
  return pc_ >= 0 && pc_ < Count() ? instructions_[static_cast<size_t>(pc_)]->GetLine() : 0;
}

int32_t TGelloProgram::Pop() {
  if (stack_.empty()) IndexError(-1);
  const int32_t v = stack_.back();
  stack_.pop_back();
  return v;
}

}  // namespace qv
