#pragma once

#include "records/record_book.h"
#include "records/stored_attempts.h"
#include "screens/records_frame.h"

// One player's record book: the four figures a grown-up asks first, the
// attempts of each of the last four weeks as bars, and every character in the
// menu's kana-table grid, the tried ones with their best stamp and how often
// they were written. A tap on a character opens its page; back returns to the
// title.
class RecordBookPage : public RecordsFrame {
 public:
  static RecordBookPage* create(int player, const RecordCalendar& calendar) {
    return engine::create<RecordBookPage>(player, calendar);
  }
  static engine::Scene* createScene(int player, const RecordCalendar& calendar);
  bool init(int player, const RecordCalendar& calendar);

  const RecordBook& book() const { return book_; }
  // The centre of a character's cell, for taps.
  engine::Vec2 cellCentre(int character) const;
  void openCharacter(int character);
  void back() override;

  static constexpr int kGridMenuTag = 102;

 private:
  void makeHeader(float top);
  void makeRecentDays(float top);
  void makeGrid(float top, float bottom);

  RecordBook book_;
  struct Grid {
    float top = 0, rowHeight = 0, headingHeight = 0, firstColumnX = 0;
  } grid_;
  bool leaving_ = false;
};
