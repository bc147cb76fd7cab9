#include "lang/instr.h"

namespace vantrel {

std::string_view instrClassName(InstrClass op) {
  switch (op) {
#define VANTREL_INSTR_NAME(name, value) \
  case InstrClass::name:                \
    return #name;
    VANTREL_INSTR_CLASSES(VANTREL_INSTR_NAME)
#undef VANTREL_INSTR_NAME
  }
  return "?";
}

}  // namespace vantrel
