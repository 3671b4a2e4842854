// GELLO statements (let, if, conclude, blocks), run directly or compiled into
// an instruction program that runs with a program counter and can stop after
// any instruction. A statement fills the result slot when it concludes; a
// filled slot ends the run.
#pragma once

#include <vector>

#include "gello/lang/gello_expression.h"

namespace qv {

class IGelloProgram;

// A piece of GELLO code that can be executed at once or compiled. After Execute or Step an empty
// slot means carry on. Any object in the slot ends the run, even one whose IsNull is true, because
// the callers test the reference and not the value.
class IGelloStatement : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{03EB4BDB-21C4-4D2F-853F-A560DE0BDAFD}"};
  virtual int32_t GetLine() = 0;
  virtual void SetLine(int32_t line) = 0;
  virtual void Execute(Ref<IOCLAny>& result) = 0;
  virtual void Step(Ref<IOCLAny>& result) = 0;
  // Appends to whatever the program already holds. Branch targets are absolute indexes taken from
  // the program's count at that moment, so built instructions cannot be moved to another position
  // without changing their targets.
  virtual void BuildProgram(const Ref<IGelloProgram>& program) = 0;
};

// Keeps the source line and makes a step of a simple statement the same as its full execution; a
// block overrides Step to advance by one child.
class TGelloStatement : public TebInterfacedObject, public virtual IGelloStatement {
 public:
  explicit TGelloStatement(int32_t line) : line_(line) {}
  int32_t GetLine() override { return line_; }
  void SetLine(int32_t line) override { line_ = line; }
  void Step(Ref<IOCLAny>& result) override { Execute(result); }

 private:
  int32_t line_;
};

// A block of statements with a position for stepping. The position matters to Step alone; Execute
// and BuildProgram cover the whole block.
class IGelloStatements : public virtual IGelloStatement {
 public:
  static constexpr TGUID IID{"{7E075BAB-F669-4E31-A0C6-56C369B5A628}"};
  virtual Ref<IGelloStatement> GetStatement(int32_t index) = 0;
  virtual void Add(const Ref<IGelloStatement>& statement) = 0;
  virtual void AddAll(const Ref<IGelloStatements>& statements) = 0;
  virtual void Clear() = 0;
  virtual int32_t Count() = 0;
  virtual int32_t GetCurrent() = 0;
  virtual void SetCurrent(int32_t index) = 0;
  virtual void Reset() = 0;
};

// Both bases inherit IGelloStatement virtually, so there is one shared copy of it and the line
// methods of TGelloStatement serve the block interface as well.
class TGelloStatements : public TGelloStatement, public virtual IGelloStatements {
 public:
  explicit TGelloStatements(int32_t line) : TGelloStatement(line) {}
  void Execute(Ref<IOCLAny>& result) override;
  void Step(Ref<IOCLAny>& result) override;
  void BuildProgram(const Ref<IGelloProgram>& program) override;
  Ref<IGelloStatement> GetStatement(int32_t index) override;
  // The statement must not be null, since Execute, Step and BuildProgram call it without checking.
  void Add(const Ref<IGelloStatement>& statement) override { statements_.push_back(statement); }
  void AddAll(const Ref<IGelloStatements>& statements) override;
  void Clear() override { statements_.clear(); }
  int32_t Count() override { return static_cast<int32_t>(statements_.size()); }
  int32_t GetCurrent() override { return current_; }
  // Any value is accepted; one at or past Count() makes the next Step leave an empty result.
  void SetCurrent(int32_t index) override { current_ = index; }
  void Reset() override { current_ = 0; }

 private:
  std::vector<Ref<IGelloStatement>> statements_;
  // Index of the next statement for Step; a value of Count() or more means the block is finished.
  int32_t current_ = 0;
};

// Assigns the expression's value to the variable and leaves the result slot empty, so the run goes
// on. A collection assigned to a variable not declared as one, or the reverse, raises
// EGelloException.
class TGelloLetStatement : public TGelloStatement {
 public:
  TGelloLetStatement(int32_t line, Ref<IGelloVariable> variable, Ref<IGelloExpression> expression)
      : TGelloStatement(line), expression_(std::move(expression)), variable_(std::move(variable)) {}
  void Execute(Ref<IOCLAny>& result) override;
  void BuildProgram(const Ref<IGelloProgram>& program) override;

 private:
  Ref<IGelloExpression> expression_;
  Ref<IGelloVariable> variable_;
};

// Runs one of two parts, either of which may be null; a missing part leaves the result empty and
// the run goes on. The result of the chosen part passes through, so a conclude nested inside ends
// the enclosing block too.
class TGelloIfStatement : public TGelloStatement {
 public:
  TGelloIfStatement(int32_t line, Ref<IGelloExpression> condition, Ref<IGelloStatement> thenPart,
                    Ref<IGelloStatement> elsePart)
      : TGelloStatement(line), condition_(std::move(condition)), else_(std::move(elsePart)), then_(std::move(thenPart)) {}
  void Execute(Ref<IOCLAny>& result) override;
  void BuildProgram(const Ref<IGelloProgram>& program) override;

 private:
  Ref<IGelloExpression> condition_;
  Ref<IGelloStatement> else_;
  Ref<IGelloStatement> then_;
};

// Fills the result slot with the expression's value, which is what ends the run. The let and if
// statements never fill it on their own account.
class TGelloConcludeStatement : public TGelloStatement {
 public:
  TGelloConcludeStatement(int32_t line, Ref<IGelloExpression> expression)
      : TGelloStatement(line), expression_(std::move(expression)) {}
  void Execute(Ref<IOCLAny>& result) override { result = expression_->Evaluate(); }
  void BuildProgram(const Ref<IGelloProgram>& program) override;

 private:
  Ref<IGelloExpression> expression_;
};

// One step of a compiled program. It receives the program so that a branch can move the counter;
// the result slot follows the same rule as for statements.
class IGelloInstruction : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{42ADE35F-4AEF-4595-9CB2-CC7496DFF8BD}"};
  virtual void Execute(const Ref<IGelloProgram>& program, Ref<IOCLAny>& result) = 0;
  virtual int32_t GetLine() = 0;
  virtual void SetLine(int32_t line) = 0;
};

// Used as it is, this does nothing but clear the result, so the program moves on to the next
// instruction.
class TGelloInstruction : public TebInterfacedObject, public virtual IGelloInstruction {
 public:
  void Execute(const Ref<IGelloProgram>&, Ref<IOCLAny>& result) override { result.reset(); }
  int32_t GetLine() override { return line_; }
  void SetLine(int32_t line) override { line_ = line; }

 private:
  int32_t line_ = 0;
};

// Lets a statement run inside a program by passing the result slot on to it. The statement must
// not be null, as the constructor reads its line.
class TGelloStatementInstruction : public TGelloInstruction {
 public:
  explicit TGelloStatementInstruction(Ref<IGelloStatement> statement);
  void Execute(const Ref<IGelloProgram>& program, Ref<IOCLAny>& result) override;
  Ref<IGelloStatement> GetStatement() const { return statement_; }

 private:
  Ref<IGelloStatement> statement_;
};

// An unconditional jump. The target is an absolute index into the program, and a negative one
// means the end.
class TGelloBranchInstruction : public TGelloInstruction {
 public:
  explicit TGelloBranchInstruction(int32_t target) : target_(target) {}
  void Execute(const Ref<IGelloProgram>& program, Ref<IOCLAny>& result) override;
  int32_t GetTarget() const { return target_; }
  // Lets a forward jump be created first and given its target when the code it skips has been
  // built.
  void SetTarget(int32_t target) { target_ = target; }

 protected:
  void Branch(const Ref<IGelloProgram>& program, Ref<IOCLAny>& result);

 private:
  int32_t target_;
};

// Goes on to the next instruction when the condition is true and otherwise takes the inherited
// jump.
class TGelloBranchIfFalseInstruction : public TGelloBranchInstruction {
 public:
  TGelloBranchIfFalseInstruction(Ref<IGelloExpression> condition, int32_t target)
      : TGelloBranchInstruction(target), condition_(std::move(condition)) {}
  void Execute(const Ref<IGelloProgram>& program, Ref<IOCLAny>& result) override;

 private:
  Ref<IGelloExpression> condition_;
};

// A list of instructions with a program counter and a stack of integers. The counter names the
// instruction that runs next, not the one that ran last.
class IGelloProgram : public virtual IInterface {
 public:
  static constexpr TGUID IID{"{70EE8FE0-DC95-4624-B2D2-85E3875DADA2}"};
  virtual Ref<IGelloInstruction> GetInstruction(int32_t index) = 0;
  virtual void SetInstruction(int32_t index, const Ref<IGelloInstruction>& instruction) = 0;
  virtual int32_t GetPC() = 0;
  virtual void SetPC(int32_t pc) = 0;
  virtual void Clear() = 0;
  virtual void Add(const Ref<IGelloInstruction>& instruction) = 0;
  virtual int32_t Count() = 0;
  virtual void Reset() = 0;
  virtual void Run(Ref<IOCLAny>& result) = 0;
  virtual void Step(Ref<IOCLAny>& result) = 0;
  virtual int32_t CurrentLine() = 0;
  virtual int32_t Pop() = 0;
  virtual void Push(int32_t value) = 0;
};

class TGelloProgram : public TebInterfacedObject, public IGelloProgram {
 public:
  Ref<IGelloInstruction> GetInstruction(int32_t index) override;
  void SetInstruction(int32_t index, const Ref<IGelloInstruction>& instruction) override;
  int32_t GetPC() override { return pc_; }
  // Not range checked: a counter outside the list makes Step do nothing and ends Run.
  void SetPC(int32_t pc) override { pc_ = pc; }
  void Clear() override;
  void Add(const Ref<IGelloInstruction>& instruction) override { instructions_.push_back(instruction); }
  int32_t Count() override { return static_cast<int32_t>(instructions_.size()); }
  // Only rewinds; the instructions and the stack stay as they are.
  void Reset() override { pc_ = 0; }
  void Run(Ref<IOCLAny>& result) override;
  void Step(Ref<IOCLAny>& result) override;
  // The line of the instruction about to run, or 0 when the counter is outside the program.
  int32_t CurrentLine() override;
  // An empty stack raises "List index out of bounds (-1)".
  int32_t Pop() override;
  void Push(int32_t value) override { stack_.push_back(value); }

 private:
  std::vector<Ref<IGelloInstruction>> instructions_;
  // Runnable from 0 to Count() - 1; after an instruction throws it points at that instruction
  // again.
  int32_t pc_ = 0;
  std::vector<int32_t> stack_;
};

}  // namespace qv
