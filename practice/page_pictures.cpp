/*
 * Lists the picture names for one character's page: a fixed set, the character's own pictures and
 * the stamps, 20 names in all, or 39 with thumbnails.
 */
#include "practice/page_pictures.h"

std::vector<std::string> pagePictures(int character, bool withThumbnails) {
  const std::string number = std::to_string(character);
  std::vector<std::string> names = {
      "back1.png",
      "back2.png",
      "backBtn.png",
      "black.png",
      "btn_left.png",
      "btn_right.png",
      "container.png",
      "frame.png",
      "guideBtn.png",
      "incollect.png",
      "miss.png",
      "saikaiBtn.png",
      "stamp/stamp1_1.png",
      "score/score0-2.png",
      "character/ca" + number + ".png",
      "character/ca" + number + "_l.png",
      "guide/guide_ca" + number + ".png",
  };
  // The judgement's stamps.
  for (int grade = 1; grade <= 3; ++grade) names.push_back("stamp/stamp" + std::to_string(grade) + ".png");
  if (!withThumbnails) return names;
  // The nine stamps and ten digits added from here include stamp1_1 and score0-2, which the list
  // already holds, so a caller can't count on distinct names.
  for (int grade = 1; grade <= 3; ++grade)
    for (int variant = 1; variant <= 3; ++variant)
      names.push_back("stamp/stamp" + std::to_string(grade) + "_" + std::to_string(variant) + ".png");
  for (int digit = 0; digit <= 9; ++digit) names.push_back("score/score" + std::to_string(digit) + "-2.png");
  return names;
}
