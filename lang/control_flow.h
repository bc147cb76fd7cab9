// Control flow of scripts: the frames of open blocks and the forward skips
// over statements.
//
// Every statement starts with a StatementInstr whose code names the call that
// ends it (if, else if, while, loop/for) or the control word (else, break,
// end), so blocks are found by walking statement starts only. A run keeps at
// most kMaxControlFrames blocks open; opening one more fails the run with a
// message instead of overflowing.
#pragma once

#include "core/wstring.h"
#include "lang/instr.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantrel {

inline constexpr size_t kMaxControlFrames = 10;

enum class FrameType : uint8_t {
  Counted = 0,   // "if" (counter 1), "else", or loop(n)
  ForLoop = 1,   // loop over a variable
  While = 2,
};

struct ControlFrame {
  double start = 0, end = 0, step = 1;
  size_t jumpTarget = 0;  // instruction index to jump back to
  long long counter = 0;
  FrameType type = FrameType::Counted;
  bool countedLoop = false;  // a Counted frame of loop(n), which "break" leaves
  WString variable;       // the loop variable of a ForLoop
};

class FrameStack {
 public:
  // False when kMaxControlFrames are already open.
  bool push(const ControlFrame& frame);
  void pop() { if (m_size > 0) --m_size; }
  bool empty() const { return m_size == 0; }
  size_t size() const { return m_size; }
  ControlFrame& top() { return m_frames[m_size - 1]; }
  void clear() { m_size = 0; }

 private:
  std::array<ControlFrame, kMaxControlFrames> m_frames;
  size_t m_size = 0;
};

// Whether a statement code opens a block (loop, if, while).
bool opensBlock(uint8_t statementCode);

// From instruction `from`, the index just after the statement start of the
// "end" that closes the current block (nested blocks are counted); `code`'s
// size when there is none.
size_t skipToMatchingEnd(const std::vector<Instr>& code, size_t from);

// Where a false "if" / "else if" condition continues.
struct FalseBranch {
  size_t pc = 0;        // next instruction to run
  int line = -1;        // line of the statement landed in, -1 when unchanged
  bool openElse = false;  // landed after "else": push a frame for its branch
};
FalseBranch skipFalseBranch(const std::vector<Instr>& code, size_t from);

}  // namespace vantrel
