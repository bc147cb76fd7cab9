// libFuzzer target: reads arbitrary bytes as an archive the way the notebook
// and settings readers do (a count, sections of every field type, a settings
// record), checking that hostile content never crashes, hangs or allocates
// without bound.
#include "app/archive.h"
#include "app/settings.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vantrel;
  std::string bytes(reinterpret_cast<const char*>(data), size);

  Archive archive;
  archive.openBufferForReading(bytes);
  int count = 0;
  archive.serialize(count);
  for (int i = 0; i < count && !archive.hasFailed(); ++i) {
    archive.beginSection();
    int number = 0;
    unsigned flags = 0;
    bool flag = false;
    double x = 0;
    WString text, instruction;
    archive.serialize(number);
    archive.serialize(flags);
    archive.serialize(flag);
    archive.serialize(x);
    archive.serialize(text);
    archive.serializeShortString(instruction);
    Archive::Position position = archive.readPosition();
    archive.backUpLines(number & 7);
    archive.serialize(text);
    archive.setReadPosition(position);
    archive.endSection();
  }

  Settings settings;
  Archive settingsArchive;
  settingsArchive.openBufferForReading(bytes);
  serializeSettings(settingsArchive, settings);
  return 0;
}
