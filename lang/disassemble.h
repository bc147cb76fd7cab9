// The disassembler: Instr arrays as text, for the command line, for tests that
// compare compiled code, and for debugging.
//
// disassemble() gives one instruction per line: class name, code, argc, then
// the number (number and constant instructions) or the text. disassembleBrief()
// gives the whole array on one line in a short postfix notation:
//   stmt0@0  statement start (code 0, line 0)   2  number      x  name
//   =x  target   "abc"  string   f'  user name (with its derivative order)
//   sin/1  call (id name, argc)   def/1, user/1  definition head, user call
//   + - * / ^ neg == != <= >= += -= *= /= ++ -- && || ! ' : < > = ~ ᴇ ∠  operators
//   ⅈ  imaginary unit   list/3   π ℯ γ ∞  constants   cinf undef
//   $degrees  setting word   $ans/4  "ans" with its entry index
// Text goes out as UTF-8 with the system's signs mapped to Unicode.
#pragma once

#include "lang/instr.h"

#include <string>
#include <vector>

namespace vantrel {

std::string disassemble(const std::vector<Instr>& code);
std::string disassembleBrief(const std::vector<Instr>& code);

// The shortest text that reads back as the same double ("2", "0.5", "1e+300").
std::string formatNumber(double value);

}  // namespace vantrel
