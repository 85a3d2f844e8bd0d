// Choosing where a download is saved.
#include "shell/download_name.hpp"

#include <gtest/gtest.h>

#include <set>

namespace shell {
namespace {

// Each case gives a suggested name and the names already taken. The number goes before the last
// extension only, so "archive.tar.gz" becomes "archive.tar (1).gz". A name with no dot, or only a
// leading dot like "README" or ".profile", gets the number at its end.
TEST(DownloadName, AFreeNameNumberedAsBrowsersDo) {
  struct name_case {
    const char* suggested;
    std::set<std::string> taken;
    const char* chosen;
  };
  // The later cases show that any folder part in the suggestion is dropped, backslashes included,
  // and that a line break is removed. A name left empty, or equal to "..", falls back to
  // "download".
  const name_case cases[] = {
      {"mcda-edge-scales.json", {}, "mcda-edge-scales.json"},
      {"mcda-edge-scales.json", {"mcda-edge-scales.json"}, "mcda-edge-scales (1).json"},
      {"mcda-edge-scales.json",
       {"mcda-edge-scales.json", "mcda-edge-scales (1).json"},
       "mcda-edge-scales (2).json"},
      {"Izbor dobavljača.json", {"Izbor dobavljača.json"}, "Izbor dobavljača (1).json"},
      {"archive.tar.gz", {"archive.tar.gz"}, "archive.tar (1).gz"},
      {"README", {"README"}, "README (1)"},
      {".profile", {".profile"}, ".profile (1)"},
      // The page names the file, not the folder it goes to.
      {"../../.bashrc", {}, ".bashrc"},
      {"a/b\\c.json", {}, "c.json"},
      {"..", {}, "download"},
      {"", {}, "download"},
      {"line\nbreak.json", {}, "linebreak.json"},
  };
  const std::filesystem::path folder = "/home/u/Downloads";
  for (const name_case& c : cases) {
    // The taken check receives whole candidate paths. It counts a name as taken only inside the
    // target folder, so numbering advances only past the names listed in the case.
    const auto path = free_download_path(folder, c.suggested, [&](const auto& p) {
      return p.parent_path() == folder && c.taken.count(p.filename().string()) > 0;
    });
    // The suggested name goes into the failure message so a failing case names itself.
    EXPECT_EQ(path, folder / c.chosen) << c.suggested;
  }
}

// Candidate folders are given in order of preference. The first one whose name is valid UTF-8 is
// chosen; when none is, the first candidate is returned anyway.
TEST(DownloadName, AFolderTheWebViewCanWriteInto) {
  // Made under a Latin-1 locale: the byte 0xE9 alone, not UTF-8.
  const std::filesystem::path odd = "/home/u/Preuzimanja-\xe9";
  // The same folder name, with the accented letter written in UTF-8.
  const std::filesystem::path downloads = "/home/u/Preuzimanja-\u00e9";
  const std::filesystem::path home = "/home/u";
  // A home folder whose name is also not UTF-8, so in the third case no candidate qualifies.
  const std::filesystem::path odd_home = "/home/\xe9";
  struct folder_case {
    const char* name;
    std::vector<std::filesystem::path> folders;
    std::filesystem::path chosen;
  };
  const folder_case cases[] = {
      {"the download folder", {downloads, home}, downloads},
      {"its name not UTF-8: the home folder", {odd, home}, home},
      {"neither will do: the download folder still", {odd, odd_home}, odd},
      {"no download folder", {home}, home},
  };
  for (const folder_case& c : cases)
    EXPECT_EQ(writable_download_folder(c.folders), c.chosen) << c.name;
}

}  // namespace
}  // namespace shell
