/*
 * Holds the two mode settings as file-local globals behind plain getters and setters; they start
 * as exact evaluation in radians.
 */
#include "core/eval_mode.h"

namespace vantrel {

namespace {
EvalMode g_evalMode = EvalMode::Exact;
AngleMode g_angleMode = AngleMode::Radians;
}  // namespace

EvalMode evalMode() { return g_evalMode; }
void setEvalMode(EvalMode mode) { g_evalMode = mode; }
AngleMode angleMode() { return g_angleMode; }
void setAngleMode(AngleMode mode) { g_angleMode = mode; }

}  // namespace vantrel
