#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gallery.hpp"
#include "tests/support/temp_files.hpp"

namespace torvane::gallery {
namespace {

namespace fs = std::filesystem;
using test_support::readAll;
using test_support::TempDir;

// The temporary directory of this test's process, for as long as it lives: TMPDIR, which
// the export's example drive goes into, points at a directory of the test's own.
class OwnTemporaryDirectory {
 public:
  OwnTemporaryDirectory() {
    const char* previous = std::getenv("TMPDIR");
    if (previous != nullptr) previous_ = previous;
    ::setenv("TMPDIR", dir_.str().c_str(), 1);
  }
  ~OwnTemporaryDirectory() {
    if (previous_) {
      ::setenv("TMPDIR", previous_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }
  const fs::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::optional<std::string> previous_;
};

TEST(GalleryExport, WritesTheMenuAndEveryScreenWithItsFurtherViews) {
  TempDir dir;
  const fs::path out = dir.path() / "shots";  // made by the export
  std::string whyNot;
  {
    const OwnTemporaryDirectory temporary;
    ASSERT_TRUE(exportScreens(allScreens(), out.string(), whyNot)) << whyNot;
    EXPECT_TRUE(fs::is_empty(temporary.path())) << "the example drive is removed afterwards";
  }

  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(out)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 1 + allScreens().size() + 3 + 1 + 4)
      << "menu, screens, 3 more desktops, a message box, the results of 4 file screens";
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
      // The example form and buttons are found from the export's drive D: too.
      {"12-buttons.svg", ">Newsletter</text>"},
      {"13-form-from-einfeld-dat.svg", ">Stammkunde</text>"},
      {"14-error-texts.svg", ">Weiter</text>"},
      // The file screens with their results, on the export's own drive D:.
      {"15-directory-tree-2.svg", ">SCHACH</text>"},
      {"16-pick-a-file-2.svg", ">LIESMICH</text>"},
      {"17-directory-scan-2.svg", ">1234</text>"},
      {"18-number-conversion-2.svg", ">0012-3456</text>"},
      {"19-floppy-drives.svg", ">readFloppyType:</text>"},
      {"21-format-dialog.svg", ">Formatieren</text>"},
  };
  for (const auto& e : kExpect) {
    const std::string svg = readAll(out / e.file);
    EXPECT_NE(svg.find(e.fragment), std::string::npos) << e.file << " lacks " << e.fragment;
    EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7) << e.file;
  }
}

TEST(GalleryExport, SaysWhyWhenADirectoryCannotBeMade) {
  TempDir dir;
  test_support::writeAll(dir.path() / "file");
  std::string whyNot;
  EXPECT_FALSE(exportScreens(allScreens(), (dir.path() / "file" / "shots").string(), whyNot));
  EXPECT_NE(whyNot.find("file/shots"), std::string::npos) << whyNot;

  // No room for the example drive: the temporary directory is a file.
  const OwnTemporaryDirectory temporary;
  ::setenv("TMPDIR", (dir.path() / "file").c_str(), 1);
  EXPECT_FALSE(exportScreens(allScreens(), (dir.path() / "shots").string(), whyNot));
  EXPECT_NE(whyNot.find("a temporary folder for the example drive"), std::string::npos) << whyNot;
}

}  // namespace
}  // namespace torvane::gallery
