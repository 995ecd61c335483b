#pragma once

#include <span>
#include <vector>

#include "chardata/centre_tables.h"
#include "engine/base/geometry.h"
#include "practice/stroke_verdict.h"

// One stroke as the finger wrote it: its touches in the 480-unit grid (x
// right, y down), and whether tracing recorded its start or end as missed.
struct WrittenStroke {
  std::vector<engine::Vec2> points;
  bool startMissed = false;
  bool endMissed = false;
};

struct StrokeJudgement {
  StrokeVerdict verdict = StrokeVerdict::Ok;
  // The stroke of the model these touches follow: the stroke due, except for
  // a stroke judged `order`, where it is the stroke that was written instead.
  int writtenAs = 0;
};

// Judges every written stroke against the character's centre lines, one
// judgement per model stroke in writing order; a stroke without touches is
// judged `path`. Imprecision of a few percent of the box in place, size and
// steadiness is no fault.
std::vector<StrokeJudgement> judgeStrokes(std::span<const chardata::CentreLine> model,
                                          std::span<const WrittenStroke> written);
