#include "practice/stroke_judge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Points each line is resampled to, evenly along its length, so that the
// speed of the finger does not count, only the way it went.
constexpr int kSamples = 32;
using Samples = std::array<engine::Vec2, kSamples>;

// Order: the touches follow another stroke, at most this far on average, and
// at most this share of their distance from the stroke due.
constexpr float kOrderMatch = 45;
constexpr float kOrderRatio = 0.5f;
// Backwards: run end to start, the stroke's shape fits at most this share of
// its fit run forwards, and at least this many units better.
constexpr float kBackwardsRatio = 0.55f;
constexpr float kBackwardsMargin = 8;
// Path: somewhere the written line and the model line stand this far apart,
// or this far on average, either way round, once the written line is moved by
// how far its ends stand off (at most kPathShift): a hand that writes the
// whole stroke a little aside has followed the line, one that joins the right
// ends by another way has not. A careful hand a few percent off in place and
// size stays well inside both.
constexpr float kPathFarthest = 40;
constexpr float kPathMean = 20;
constexpr float kPathShift = 40;

// A whole character written a little larger, smaller or aside is no fault:
// the model is fitted to the touches first, within these bounds.
constexpr float kFitScaleLow = 0.88f, kFitScaleHigh = 1.12f;
constexpr float kFitShift = 36;

float length(engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

template <typename Point>
engine::Vec2 vec(const Point& p) {
  return {p.x, p.y};
}

template <typename Line>
Samples resample(const Line& line) {
  Samples out{};
  if (line.empty()) return out;
  float total = 0;
  for (std::size_t k = 1; k < line.size(); ++k) total += length(vec(line[k]) - vec(line[k - 1]));
  if (total <= 0) {
    out.fill(vec(line.front()));
    return out;
  }
  std::size_t segment = 1;
  float walked = 0;
  for (int i = 0; i < kSamples; ++i) {
    const float wanted = total * static_cast<float>(i) / (kSamples - 1);
    while (segment + 1 < line.size() &&
           walked + length(vec(line[segment]) - vec(line[segment - 1])) < wanted) {
      walked += length(vec(line[segment]) - vec(line[segment - 1]));
      ++segment;
    }
    const engine::Vec2 a = vec(line[segment - 1]), b = vec(line[segment]);
    const float piece = length(b - a);
    const float t = piece > 0 ? std::clamp((wanted - walked) / piece, 0.0f, 1.0f) : 0.0f;
    out[i] = a + (b - a) * t;
  }
  return out;
}

engine::Vec2 centroid(const Samples& s) {
  engine::Vec2 sum{0, 0};
  for (engine::Vec2 p : s) sum = sum + p;
  return sum * (1.0f / kSamples);
}

// Mean distance between the points of two lines taken in step, the second run
// forwards or backwards, optionally with each line's centroid moved onto the other's.
float inStep(const Samples& a, const Samples& b, bool reversed, bool centred) {
  const engine::Vec2 shift = centred ? centroid(b) - centroid(a) : engine::Vec2{0, 0};
  float sum = 0;
  for (int i = 0; i < kSamples; ++i) sum += length(a[i] + shift - b[reversed ? kSamples - 1 - i : i]);
  return sum / kSamples;
}

float toSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
  const engine::Vec2 ab = b - a;
  const float span = ab.x * ab.x + ab.y * ab.y;
  const float t = span > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / span, 0.0f, 1.0f) : 0.0f;
  return length(p - (a + ab * t));
}

float toLine(engine::Vec2 p, const Samples& line) {
  float nearest = std::numeric_limits<float>::max();
  for (int k = 1; k < kSamples; ++k) nearest = std::min(nearest, toSegment(p, line[k - 1], line[k]));
  return nearest;
}

struct Apart {
  float farthest = 0;
  float mean = 0;
};

// How far the two lines stand apart along their whole length, each measured to the other.
Apart apart(Samples written, const Samples& model) {
  engine::Vec2 aside = ((written.front() - model.front()) + (written.back() - model.back())) * 0.5f;
  if (const float off = length(aside); off > kPathShift) aside = aside * (kPathShift / off);
  for (engine::Vec2& p : written) p -= aside;
  Apart result;
  float sum = 0;
  for (int k = 0; k < kSamples; ++k) {
    const float there = toLine(written[k], model), back = toLine(model[k], written);
    result.farthest = std::max({result.farthest, there, back});
    sum += there + back;
  }
  result.mean = sum / (2 * kSamples);
  return result;
}

// The model's size and place that best fit the touches of all strokes taken
// together, each stroke against the one due; swapped strokes pull it both
// ways and cancel out.
struct Fit {
  float scale = 1;
  engine::Vec2 modelCentre{0, 0}, writtenCentre{0, 0};
  engine::Vec2 apply(engine::Vec2 p) const { return writtenCentre + (p - modelCentre) * scale; }
};

Fit fitted(const std::vector<Samples>& model, const std::vector<Samples>& written,
           const std::vector<bool>& present) {
  Fit fit;
  int count = 0;
  for (std::size_t i = 0; i < model.size(); ++i) {
    if (!present[i]) continue;
    fit.modelCentre += centroid(model[i]);
    fit.writtenCentre += centroid(written[i]);
    ++count;
  }
  if (count == 0) return fit;
  fit.modelCentre = fit.modelCentre * (1.0f / count);
  fit.writtenCentre = fit.writtenCentre * (1.0f / count);
  float across = 0, spread = 0;
  for (std::size_t i = 0; i < model.size(); ++i) {
    if (!present[i]) continue;
    for (int k = 0; k < kSamples; ++k) {
      const engine::Vec2 m = model[i][k] - fit.modelCentre, w = written[i][k] - fit.writtenCentre;
      across += m.x * w.x + m.y * w.y;
      spread += m.x * m.x + m.y * m.y;
    }
  }
  fit.scale = spread > 0 ? std::clamp(across / spread, kFitScaleLow, kFitScaleHigh) : 1;
  engine::Vec2 shift = fit.writtenCentre - fit.modelCentre;
  if (const float off = length(shift); off > kFitShift) shift = shift * (kFitShift / off);
  fit.writtenCentre = fit.modelCentre + shift;
  return fit;
}

}  // namespace

std::vector<StrokeJudgement> judgeStrokes(std::span<const chardata::CentreLine> model,
                                          std::span<const WrittenStroke> written) {
  const int strokes = static_cast<int>(model.size());
  std::vector<Samples> lines(strokes), touched(strokes);
  std::vector<bool> present(strokes, false);
  for (int j = 0; j < strokes; ++j) {
    lines[j] = resample(model[j]);
    present[j] = j < static_cast<int>(written.size()) && !written[j].points.empty();
    if (present[j]) touched[j] = resample(written[j].points);
  }
  const Fit fit = fitted(lines, touched, present);
  for (Samples& line : lines)
    for (engine::Vec2& p : line) p = fit.apply(p);

  std::vector<StrokeJudgement> judgements(strokes);
  for (int i = 0; i < strokes; ++i) {
    StrokeJudgement& judgement = judgements[i];
    judgement.writtenAs = i;
    if (!present[i]) {
      judgement.verdict = StrokeVerdict::Path;
      continue;
    }
    const Samples& touches = touched[i];

    const float due = inStep(touches, lines[i], false, false);
    for (int j = 0; j < strokes; ++j) {
      if (j == i) continue;
      const float other = inStep(touches, lines[j], false, false);
      if (other < kOrderMatch && other < kOrderRatio * due &&
          (judgement.writtenAs == i || other < inStep(touches, lines[judgement.writtenAs], false, false)))
        judgement.writtenAs = j;
    }
    if (judgement.writtenAs != i) {
      judgement.verdict = StrokeVerdict::Order;
      continue;
    }

    const float forwards = inStep(touches, lines[i], false, true);
    const float backwards = inStep(touches, lines[i], true, true);
    if (backwards < kBackwardsRatio * forwards && forwards - backwards > kBackwardsMargin) {
      judgement.verdict = StrokeVerdict::Backwards;
      continue;
    }

    const Apart distance = apart(touches, lines[i]);
    if (distance.farthest > kPathFarthest || distance.mean > kPathMean)
      judgement.verdict = StrokeVerdict::Path;
    else if (written[i].startMissed)
      judgement.verdict = StrokeVerdict::Start;
    else if (written[i].endMissed)
      judgement.verdict = StrokeVerdict::End;
  }
  return judgements;
}
