// ScopedAngleMode: forces radians for the lifetime of the object (when asked)
// and restores the angle mode it found. Sampling and the refinements of graph
// analysis use it for the option "Always graph in radians".
#pragma once

#include "core/eval_mode.h"

namespace vantrel {

class ScopedAngleMode {
 public:
  explicit ScopedAngleMode(bool radians) : m_saved(angleMode()), m_active(radians) {
    if (m_active) setAngleMode(AngleMode::Radians);
  }
  ~ScopedAngleMode() {
    if (m_active) setAngleMode(m_saved);
  }
  ScopedAngleMode(const ScopedAngleMode&) = delete;
  ScopedAngleMode& operator=(const ScopedAngleMode&) = delete;

 private:
  AngleMode m_saved;
  bool m_active;
};

}  // namespace vantrel
