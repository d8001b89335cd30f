#pragma once
// What the tests of the gallery's screens share: a screen run by its title against the
// keys already given to the headless PC, and the screens snapped on the way, by name.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gallery.hpp"
#include "torvane/platform/headless/headless.hpp"

namespace torvane::gallery::testing {

class ScreenScript {
 protected:
  virtual ~ScreenScript() = default;
  virtual platform::Headless& headless() = 0;
  virtual std::vector<GalleryScreen> screens() const = 0;

  // Runs screen `title`; every key given must have been read by the time it is left.
  void show(const std::string& title) {
    for (const auto& s : screens()) {
      if (s.title == title) {
        s.show();
        EXPECT_TRUE(headless().scriptDone()) << title;
        return;
      }
    }
    ADD_FAILURE() << "no screen " << title;
  }
  std::function<void(platform::Headless&)> snap(const std::string& name) {
    return [this, name](platform::Headless& h) { seen_[name] = h.text(); };
  }
  void expectShown(const std::string& name, const std::string& fragment) {
    EXPECT_NE(seen_[name].find(fragment), std::string::npos)
        << name << " lacks: " << fragment << "\n"
        << seen_[name];
  }

  std::map<std::string, std::string> seen_;
};

}  // namespace torvane::gallery::testing
