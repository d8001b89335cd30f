#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gallery.hpp"
#include "tests/support/temp_files.hpp"

namespace torvane::gallery {
namespace {

namespace fs = std::filesystem;
using test_support::readAll;
using test_support::TempDir;

TEST(GalleryExport, WritesTheMenuAndEveryScreenWithItsFurtherViews) {
  TempDir dir;
  const fs::path out = dir.path() / "shots";  // made by the export
  std::string whyNot;
  ASSERT_TRUE(exportScreens(allScreens(), out.string(), whyNot)) << whyNot;

  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(out)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 1 + allScreens().size() + 3 + 1) << "menu, screens, 3 more desktops, "
                                                              "a message box";
  EXPECT_EQ(names.front(), "00-menu.svg");

  struct Expect {
    const char* file;
    const char* fragment;
  };
  const Expect kExpect[] = {
      {"00-menu.svg", ">gallery</text>"},
      {"01-boxes-and-fill.svg", ">Boxes</text>"},
      {"05-character-table.svg", ">ASCII-Tabelle</text>"},
      {"06-desktops-25-and-43-lines.svg", "height=\"400\""},
      {"06-desktops-25-and-43-lines-3.svg", "height=\"688\""},  // 43 lines
      {"06-desktops-25-and-43-lines-3.svg", ">paintDesktop(3):</text>"},
      {"10-message-box-2.svg", ">Wiederholen</text>"},
      {"14-error-texts.svg", ">Weiter</text>"},
      {"19-floppy-drives.svg", ">readFloppyType:</text>"},
      {"21-format-dialog.svg", ">Formatieren</text>"},
  };
  for (const auto& e : kExpect) {
    const std::string svg = readAll(out / e.file);
    EXPECT_NE(svg.find(e.fragment), std::string::npos) << e.file << " lacks " << e.fragment;
    EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7) << e.file;
  }
}

TEST(GalleryExport, SaysWhyWhenTheDirectoryCannotBeMade) {
  TempDir dir;
  test_support::writeAll(dir.path() / "file");
  std::string whyNot;
  EXPECT_FALSE(exportScreens(allScreens(), (dir.path() / "file" / "shots").string(), whyNot));
  EXPECT_NE(whyNot.find("file/shots"), std::string::npos) << whyNot;
}

}  // namespace
}  // namespace torvane::gallery
