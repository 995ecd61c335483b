#pragma once

#include <future>
#include <map>
#include <string>

#include "app/screen_fit.h"
#include "engine/core/input.h"
#include "engine/core/node.h"
#include "engine/text/label.h"
#include "records/pictures_folder.h"

// What the two pages of the record book share: the paper and banner of the
// menu, the page's title on the banner, the back button and back key, and on
// the desktop a button that saves the page as it is shown as a picture.
//
// Pages lay out in the practice page's rectangle, at least 3:4 tall: on
// squarer screens the page is laid out as on a 3:4 screen of the same width
// and shown smaller about the centre.
class RecordsFrame : public engine::Layer {
 public:
  bool init(int player);
  void update(float dt) override;

  // The stored player number (1 or −130) whose records are shown.
  int player() const { return player_; }
  // 1 or 2, as the player is named on screen and in saved pictures.
  int playerOrdinal() const;
  const ScreenFit& fit() const { return fit_; }
  float pageScale() const { return pageScale_; }
  // Top of the room below the banner, and the bottom of the room above the footer.
  float contentTop() const;
  float contentBottom() const;

  // Saves the page as it is next drawn, without the footer's line, and says where.
  void savePicture();
  engine::Label* footerLine() const { return footerLine_; }
  // The save running on a worker, if any.
  bool saving() const { return pending_.valid(); }
  // Where saved pictures go; the user's pictures folder unless set.
  void setPicturesFolder(std::string folder) { folder_ = std::move(folder); }

  virtual void back() = 0;

  static constexpr const char* kFont = "Yu Mincho Demibold.ttf";
  static constexpr engine::Color3 kInk{40, 34, 30};
  static constexpr engine::Color3 kFaint{120, 110, 100};
  static constexpr int kBackMenuTag = 100;
  static constexpr int kSaveMenuTag = 101;

 protected:
  // The paper, banner, title, back button, and the footer with the save button.
  void makeFrame(const std::string& title);
  engine::Label* addLabel(const std::string& text, float size, engine::Vec2 position, engine::Vec2 anchor,
                          engine::Color3 colour = kInk, int z = 3);

 private:
  int player_ = 1;
  ScreenFit fit_;
  float pageScale_ = 1;
  engine::Label* footerLine_ = nullptr;
  std::string folder_;
  std::future<SavedPicture> pending_;
  int framesSaving_ = 0;
  static constexpr int kFramesToSave = 6;
};

// A text of the strings files with each "{name}" replaced by its value.
std::string recordsText(const char* key, const std::map<std::string, std::string>& values = {});
