// The two global evaluation settings that steer the algebra engine and the
// numeric functions: whether results stay exact or become numbers, and the
// unit of angles. The stack machine and the graphing code set them; the
// engine only reads them. Everything runs on one thread, so plain globals do.
#pragma once

#include <cstdint>

namespace vantrel {

enum class EvalMode : uint8_t {
  Exact = 0,         // constants, surds and calls on numbers stay symbolic
  Numerical = 1,     // everything computable becomes a number
  FixedNumeric = 2,  // numerical, forced by the graphing code while it samples
};

enum class AngleMode : uint8_t {
  Radians = 0,
  Degrees = 1,
  Gradians = 2,
};

EvalMode evalMode();
void setEvalMode(EvalMode mode);
AngleMode angleMode();
void setAngleMode(AngleMode mode);

// Sets both modes for a scope and restores the previous ones when it ends.
class ScopedEvalModes {
 public:
  ScopedEvalModes(EvalMode eval, AngleMode angle)
      : m_eval(evalMode()), m_angle(angleMode()) {
    setEvalMode(eval);
    setAngleMode(angle);
  }
  ~ScopedEvalModes() {
    setEvalMode(m_eval);
    setAngleMode(m_angle);
  }
  ScopedEvalModes(const ScopedEvalModes&) = delete;
  ScopedEvalModes& operator=(const ScopedEvalModes&) = delete;

 private:
  EvalMode m_eval;
  AngleMode m_angle;
};

}  // namespace vantrel
