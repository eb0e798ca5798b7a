/*
 * Checks how asset paths, folders and files are resolved and how images and zip bundles are
 * decoded. Two helpers make the input at run time: MakeImage writes a tiny picture through SDL and
 * MakeZip an archive through libzip, and both read the temporary file back as bytes. The fixture
 * points the global resource and streaming folders at a temporary tree and clears them afterwards.
 * A missing resource gives an empty result with no log entry, while refused paths and damaged data
 * must also log an error, which the tests read through a RecordingLogSink.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <zip.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/bundle.hpp"
#include "engine/assets/image.hpp"
#include "engine/assets/paths.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/log.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using Bytes = std::vector<std::uint8_t>;

using testsupport::TempFolder;

using testsupport::WriteFile;

Bytes AsBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

enum class Format { Png, Jpeg, Bmp };

// A 3x2 image whose pixel (x, y) is (x*80, y*100, 7, 255).
Bytes MakeImage(Format format) {
  // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, which is what lets the
  // loop write p[0] to p[3] directly.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
  auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      // Rows are stepped by pitch, not by width * 4, because SDL may pad them.
      std::uint8_t* p = pixels + y * surface->pitch + x * 4;
      p[0] = static_cast<std::uint8_t>(x * 80);
      p[1] = static_cast<std::uint8_t>(y * 100);
      p[2] = 7;
      p[3] = 255;
    }
  }
  TempFolder dir;
  const fs::path file = dir.path / "image";
  if (format == Format::Png) IMG_SavePNG(surface, file.c_str());
  else if (format == Format::Jpeg) IMG_SaveJPG(surface, file.c_str(), 95);
  else SDL_SaveBMP(surface, file.c_str());
  SDL_FreeSurface(surface);
  std::ifstream in(file, std::ios::binary);
  // The result is built before the locals are destroyed, so the file is still there while it is
  // read.
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A zip archive holding the given entries (a name ending in "/" is a folder).
Bytes MakeZip(const std::vector<std::pair<std::string, Bytes>>& entries) {
  TempFolder dir;
  const fs::path file = dir.path / "bundle.zip";
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const auto& [name, data] : entries) {
    if (!name.empty() && name.back() == '/') {
      zip_dir_add(archive, name.c_str(), 0);
      continue;
    }
    zip_source_t* source = nullptr;
    if (data.empty()) {
      source = zip_source_buffer(archive, nullptr, 0, 0);
    } else {
      // The last argument of zip_source_buffer, 1, makes libzip own the buffer and release it with
      // free(), so it must come from malloc and not point into the vector. libzip reads it only
      // when the archive is closed.
      void* copy = std::malloc(data.size());
      std::memcpy(copy, data.data(), data.size());
      source = zip_source_buffer(archive, copy, data.size(), 1);
    }
    zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  }
  // The archive is written to disk here, so the file can be read only after this call.
  zip_close(archive);
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Gives each test its own resource and streaming folders. These paths are global state, so a test
// that needs them has to use this fixture rather than a plain TEST.
class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    engine::Paths::SetResourcesDir(root_.path / "resources");
    engine::Paths::SetStreamingDir(root_.path / "streaming");
  }
  void TearDown() override {
    // An empty path drops the override, so later tests do not look in a folder that belonged to
    // this one.
    engine::Paths::SetResourcesDir({});
    engine::Paths::SetStreamingDir({});
    engine::Log::SetConsoleEnabled(true);
  }
  TempFolder root_;
};

TEST(AssetPaths, UnsafePathsAreRefusedAndLogged) {
  engine::Log::SetConsoleEnabled(false);
  const char* refused[] = {"",        "..",         "../secret", "a/../../b", "/etc/passwd", "a\\..\\b",
                           "C:/x",    "file://x",   "a//b",      "./a",       "a/.",         "a/",
                           "\\\\srv", "Tables/../..", "a/.."};
  for (const char* path : refused) {
    // A new sink for each path proves that this very path was logged, not an earlier one.
    engine::RecordingLogSink log;
    EXPECT_FALSE(engine::JoinInside("/root", path, "Test")) << path;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Test: refused the path")) << path;
  }
  // The explicit length 3 keeps the NUL inside the view; as a plain C string it would end after
  // "a" and look like a valid name.
  EXPECT_FALSE(engine::IsSafeRelativePath(std::string_view("a\0b", 3)));
  EXPECT_EQ(engine::JoinInside("/root", "Tables/PlaneData", "Test"), fs::path("/root/Tables/PlaneData"));
  // Dots are refused only when they make up a whole path part, so names that merely contain ".."
  // pass.
  EXPECT_TRUE(engine::IsSafeRelativePath("..hidden/a.b..c"));
  engine::Log::SetConsoleEnabled(true);
}

TEST_F(AssetsTest, ResourcesResolveExtensionsInTheirOrder) {
  const fs::path res = root_.path / "resources";
  WriteFile(res / "Tables/PlaneData.txt", "txt");
  WriteFile(res / "Tables/PlaneData.xml", "<Table/>");
  WriteFile(res / "Tables/MiscConfig.json", "{}");
  WriteFile(res / "Data/blob.txt", "as text");
  WriteFile(res / "Data/blob.bytes", "as bytes");
  fs::create_directories(res / "Tables/Folder.xml");  // a folder is never a resource

  engine::RecordingLogSink log;
  // Without an extension the kind of load decides the order: text prefers .xml to .txt here, and
  // .txt to .bytes for Data/blob, while LoadBytes takes Data/blob.bytes.
  EXPECT_EQ(engine::Resources::LoadText("Tables/PlaneData"), "<Table/>");
  EXPECT_EQ(engine::Resources::LoadText("Tables/PlaneData.txt"), "txt");  // a full name is taken as it is
  EXPECT_EQ(engine::Resources::LoadText("Tables/MiscConfig"), "{}");
  EXPECT_EQ(engine::Resources::LoadText("Data/blob"), "as text");
  EXPECT_EQ(engine::Resources::LoadBytes("Data/blob"), AsBytes("as bytes"));
  EXPECT_EQ(engine::Resources::LoadText("Tables/Missing"), std::nullopt);
  EXPECT_EQ(engine::Resources::LoadText("Tables/Folder"), std::nullopt);
  EXPECT_FALSE(engine::Resources::Exists("Tables/PlaneData", engine::AssetKind::Image));
  EXPECT_EQ(log.Entries().size(), 0u);  // missing resources are not errors

  WriteFile(root_.path / "secret.txt", "outside");
  // The file exists just outside the resource folder, so the empty result comes from the refused
  // path and not from a missing file.
  EXPECT_EQ(engine::Resources::LoadText("../secret"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Resources: refused the path \"../secret\""));
}

TEST_F(AssetsTest, ImagesDecodeToRgbaAndBadImagesAreErrors) {
  const fs::path res = root_.path / "resources";
  const Bytes png = MakeImage(Format::Png);
  fs::create_directories(res / "Icons");
  std::ofstream(res / "Icons/plane.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                                  static_cast<std::streamsize>(png.size()));
  WriteFile(res / "Icons/broken.png", "not a png at all");

  auto image = engine::Resources::LoadImage("Icons/plane");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  ASSERT_EQ(image->rgba.size(), 3u * 2u * 4u);
  // The index is (3 + 2) * 4 = 20, the start of the last pixel, whose red is 2 * 80 = 160 and
  // green 1 * 100 = 100.
  const std::size_t lastPixel = (1 * 3 + 2) * 4;  // x 2, y 1
  EXPECT_EQ(image->rgba[lastPixel + 0], 160);
  EXPECT_EQ(image->rgba[lastPixel + 1], 100);
  EXPECT_EQ(image->rgba[lastPixel + 2], 7);
  EXPECT_EQ(image->rgba[lastPixel + 3], 255);

  engine::RecordingLogSink log;
  EXPECT_FALSE(engine::Resources::LoadImage("Icons/broken"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.png is not a PNG, JPEG or BMP image"));

  // A header that declares a huge image is refused before decoding.
  Bytes huge = png;
  const std::uint8_t side[4] = {0x00, 0x01, 0x86, 0xa0};  // 100000
  // In a PNG the width is the big-endian number at byte 16 and the height the one at byte 20. The
  // rest of the file still describes 3x2 pixels, so the "larger than" message must come from the
  // declared size.
  std::memcpy(huge.data() + 16, side, 4);
  std::memcpy(huge.data() + 20, side, 4);
  EXPECT_FALSE(engine::DecodeImage(huge, "huge.png"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "huge.png is larger than"));
  EXPECT_FALSE(engine::DecodeImage({}, "empty.png"));
  EXPECT_FALSE(engine::DecodeImage(AsBytes("P3\n3 2\n255\n"), "image.ppm"));  // formats outside the list
  EXPECT_TRUE(log.Contains(LogLevel::Error, "image.ppm is not a PNG, JPEG or BMP image"));
}

TEST(Images, JpegAndBmpDecodeWithTheirSizes) {
  for (Format format : {Format::Jpeg, Format::Bmp}) {
    auto image = engine::DecodeImage(MakeImage(format), "image");
    // JPEG is lossy, so only the sizes are compared and not the colours: 3 * 2 pixels of 4 bytes
    // make 24.
    ASSERT_TRUE(image) << static_cast<int>(format);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->rgba.size(), 24u);
  }
}

TEST_F(AssetsTest, StreamingAssetsAreReadByFileName) {
  WriteFile(root_.path / "streaming/Config.json", "{\"a\":1}");
  EXPECT_EQ(engine::StreamingAssets::LoadText("Config.json"), "{\"a\":1}");
  // PathOf builds the path whether or not the file exists; the load on the next line finds nothing
  // there.
  EXPECT_EQ(engine::StreamingAssets::PathOf("language.txt"), root_.path / "streaming/language.txt");
  EXPECT_EQ(engine::StreamingAssets::LoadText("language.txt"), std::nullopt);
  engine::RecordingLogSink log;
  EXPECT_EQ(engine::StreamingAssets::LoadText("/etc/hostname"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "StreamingAssets: refused the path"));
}

TEST_F(AssetsTest, FoldersFollowOverridesInOrder) {
  TempFolder xdg, env, flag;
  // The value is copied into a string because setenv below may invalidate the pointer that getenv
  // returned.
  std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  unsetenv(engine::Paths::kDataDirEnv);
  setenv("XDG_DATA_HOME", xdg.path.c_str(), 1);
  // The empty path clears any folder set earlier, so the next call works it out from the
  // environment. The same step follows each change of a variable in this test.
  engine::Paths::SetPersistentDataDir({});
  EXPECT_EQ(engine::Paths::PersistentDataDir(), xdg.path / "skyraid");
  EXPECT_TRUE(fs::is_directory(xdg.path / "skyraid"));  // made on first use

  setenv(engine::Paths::kDataDirEnv, (env.path / "data").c_str(), 1);
  engine::Paths::SetPersistentDataDir({});
  // XDG_DATA_HOME is still set here, so this shows that the program's own variable wins. Its value
  // is used as it stands, with no "skyraid" added.
  EXPECT_EQ(engine::Paths::PersistentDataDir(), env.path / "data");

  // Both variables are still set, so an explicit folder ranks above either of them.
  engine::Paths::SetPersistentDataDir(flag.path / "from-flag");
  EXPECT_EQ(engine::Paths::PersistentDataDir(), flag.path / "from-flag");
  EXPECT_TRUE(fs::is_directory(flag.path / "from-flag"));

  unsetenv(engine::Paths::kDataDirEnv);
  // The environment belongs to the whole process, so the old value is put back for the tests that
  // follow.
  if (savedXdg.empty()) unsetenv("XDG_DATA_HOME");
  else setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  engine::Paths::SetPersistentDataDir({});

  setenv(engine::Paths::kResourcesEnv, env.path.c_str(), 1);
  engine::Paths::SetResourcesDir({});
  EXPECT_EQ(engine::Paths::ResourcesDir(), env.path);
  unsetenv(engine::Paths::kResourcesEnv);
  engine::Paths::SetResourcesDir({});
  // Without the variable the shipped folder is found beside the program or in the source tree.
  EXPECT_EQ(engine::Paths::ResourcesDir().filename(), "resources");
  EXPECT_EQ(engine::Paths::StreamingDir().filename(), "streaming");
}

TEST(Bundles, ListAndLoadByName) {
  engine::Log::SetConsoleEnabled(false);
  const Bytes png = MakeImage(Format::Png);
  auto bundle = engine::Bundle::FromBytes(MakeZip({{"Atlas/", {}},
                                                   {"Atlas/ItemIcon.png", png},
                                                   {"Tables/PlaneData.xml", AsBytes("<Table/>")},
                                                   {"Tables/PlaneData.bytes", AsBytes("raw")},
                                                   {"readme.txt", AsBytes("hello")},
                                                   {"empty.txt", {}}}),
                                          "test bundle");
  ASSERT_TRUE(bundle);
  // Files are listed in archive order under their full names; the folder entry "Atlas/" is left
  // out, and Contains does not find it either.
  EXPECT_EQ(bundle->Names(), (std::vector<std::string>{"Atlas/ItemIcon.png", "Tables/PlaneData.xml",
                                                       "Tables/PlaneData.bytes", "readme.txt", "empty.txt"}));
  EXPECT_EQ(bundle->LoadText("readme.txt"), "hello");
  // A bare name matches an entry in any of these folders, and the kind of load picks between equal
  // names: text takes the .xml entry, bytes the .bytes one.
  EXPECT_EQ(bundle->LoadText("PlaneData"), "<Table/>");
  EXPECT_EQ(bundle->LoadBytes("PlaneData"), AsBytes("raw"));
  // An entry of zero length is found and gives an empty string, unlike a missing name, which gives
  // nullopt.
  EXPECT_EQ(bundle->LoadText("empty"), "");
  auto icon = bundle->LoadImage("ItemIcon");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width, 3);
  EXPECT_TRUE(bundle->Contains("Atlas/ItemIcon.png"));
  EXPECT_FALSE(bundle->Contains("Atlas"));
  EXPECT_EQ(bundle->LoadText("Missing"), std::nullopt);
  EXPECT_EQ(bundle->LoadText(""), std::nullopt);
  engine::Log::SetConsoleEnabled(true);
}

TEST(Bundles, BytesThatAreNoZipAreAnError) {
  engine::Log::SetConsoleEnabled(false);
  Bytes zip = MakeZip({{"a.txt", AsBytes(std::string(1000, 'a'))}});
  // A zip keeps its directory at the end, so the first half alone cannot be opened.
  Bytes cut(zip.begin(), zip.begin() + static_cast<std::ptrdiff_t>(zip.size() / 2));
  Bytes damaged = zip;
  // The local header takes 30 bytes and the name a.txt 5 more, so without extra fields the data
  // starts at 35. XOR with 0xff flips every bit, so the byte is sure to change.
  damaged[40] ^= 0xff;  // inside the entry's data: the archive opens, the entry fails its check
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"empty", {}}, {"text", AsBytes("this is not a zip archive")}, {"cut", cut}};
  for (const auto& [name, bytes] : cases) {
    engine::RecordingLogSink log;
    EXPECT_EQ(engine::Bundle::FromBytes(bytes, name), nullptr) << name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Bundle: ") + name + " is not a readable zip archive"))
        << name;
  }
  engine::RecordingLogSink log;
  auto bundle = engine::Bundle::FromBytes(damaged, "damaged");
  // Opening reads only the directory, so this damage shows up when the entry itself is loaded.
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->LoadText("a"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the entry a.txt of damaged is damaged"));
  engine::Log::SetConsoleEnabled(true);
}

}  // namespace
