#pragma once

#include <memory>
#include <vector>

#include "practice/archive_layer.h"
#include "practice/practice_session.h"
#include "records/character_record.h"
#include "screens/records_frame.h"

// One character's page of a player's record book: the scores of every attempt
// in order against the grade bands, the first, the best and the latest
// attempt's papers side by side, and the fault that came back most often. A
// tap on a paper opens that attempt on the practice page; back returns to the
// book.
class RecordCharacterPage : public RecordsFrame {
 public:
  static RecordCharacterPage* create(int player, int character) {
    return engine::create<RecordCharacterPage>(player, character);
  }
  static engine::Scene* createScene(int player, int character);
  bool init(int player, int character);
  void update(float dt) override;

  const CharacterRecord& record() const { return record_; }
  // The papers shown, left to right, and the attempt each stands for.
  const std::vector<ArchiveLayer*>& papers() const { return papers_; }
  // Columns the chart draws: one per attempt up to kChartColumns, then
  // attempts share columns (their range drawn as a bar, their mean as a dot).
  int chartColumns() const { return chartColumns_; }
  void openAttempt(int attempt);
  void back() override;

  static constexpr int kChartColumns = 90;
  static constexpr int kPaperMenuTag = 103;

 private:
  void makeTitle(float top);
  void makeChart(float top, float bottom);
  void makePapers(float top);
  void makeMistake(float y);

  CharacterRecord record_;
  std::shared_ptr<PracticeSession> session_;
  std::vector<ArchiveLayer*> papers_;
  float paperScale_ = 1;
  int chartColumns_ = 0;
  bool leaving_ = false;
};
