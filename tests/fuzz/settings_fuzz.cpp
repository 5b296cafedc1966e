// The settings file as the app finds it on start: any bytes read as settings or as none, with a
// log line, and what was read saves and reads back the same.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/file_settings_store.h"
#include "engine/platform/headless_platform.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const std::filesystem::path& SettingsFile() {
  static const std::filesystem::path file = fuzz::ScratchDir() / "settings.json";
  return file;
}

engine::HeadlessPlatform& Platform() {
  static engine::HeadlessPlatform* platform = [] {
    auto* p = new engine::HeadlessPlatform();
    p->SetQuiet(true);
    engine::SetCurrentPlatform(p);
    return p;
  }();
  return *platform;
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::HeadlessPlatform& platform = Platform();
  fuzz::WriteBytes(SettingsFile(), data, size);
  engine::FileSettingsStore store(SettingsFile().string());
  for (const char* key : {"ServeAds", "SubstractionsStyle"}) (void)store.GetInt(key, 1);
  for (const char* key : {"EffectsVolume", "VoiceVolume"})
    if (!std::isfinite(store.GetFloat(key, 0.5f))) Fail(std::string("non-finite ") + key);

  if (store.values().empty()) {
    // Nothing read: any complaint names the file.
    for (const std::string& line : platform.logLines())
      if (line.find(SettingsFile().string()) == std::string::npos) Fail("log line without the file: " + line);
  } else {
    // What was read is written back whole and reads back the same.
    const auto before = store.values();
    // A key of its own forces two writes: with it, and back without it.
    std::string probe = "FuzzProbe";
    while (store.HasKey(probe)) probe += "_";
    store.SetInt(probe, 1);
    store.DeleteKey(probe);
    engine::FileSettingsStore again(SettingsFile().string());
    if (again.values() != before) Fail("settings changed on a save and reload");
  }
  platform.ClearLog();
  return 0;
}
