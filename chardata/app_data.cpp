/*
 * Looks up stroke and check point data in constant tables and turns it into the types the scenes
 * use. The counts go through tableAtIndex; the point lookups go through entry, whose null becomes
 * an empty or zero result.
 */
#include "chardata/app_data.h"

#include <cstddef>

#include "chardata/stroke_tables.h"

namespace {

// Index 149 reads table 150, while -1 and 150 become 0 and 151, which get the empty table.
const chardata::CharacterTable& tableAtIndex(int index) { return chardata::characterTable(index + 1); }

template <class T>
const T* entry(std::span<const T> items, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < items.size() ? &items[index] : nullptr;
}

}  // namespace

bool AppData::init() { return engine::Layer::init(); }

int AppData::charaLength(int index) const { return static_cast<int>(tableAtIndex(index).strokes.size()); }

int AppData::addLength(int index) const { return static_cast<int>(tableAtIndex(index).checks.size()); }

std::vector<int> AppData::loadPoint(int number, int stroke) const {
  const chardata::StrokeRecord* record = entry(chardata::characterTable(number).strokes, stroke);
  if (!record) return {};
  return pushVector(record->startX, record->startY, record->endX, record->endY);
}

engine::Vec2 AppData::loadAddPoint(int number, int point) const {
  const chardata::CheckPoint* check = entry(chardata::characterTable(number).checks, point);
  if (!check) return {};
  return {static_cast<float>(check->x), static_cast<float>(check->y)};
}

std::vector<int> AppData::pushVector(int a, int b, int c, int d) { return {a, b, c, d}; }
