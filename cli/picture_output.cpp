/*
 * Turns the output options shared by the picture commands into a target and later writes the
 * finished image to it. Both steps report their own errors and hand back an exit status, so a
 * command just returns what it gets.
 */
#include "cli/picture_output.h"

#include "render/png_file.h"

int PictureTargetFromOptions(const ParsedArguments& parsed, PictureTarget* target) {
  const auto out = parsed.options.find("--out");
  // A missing --out and an empty value are refused alike.
  if (out == parsed.options.end() || out->second.empty()) return ReportUsageError("--out FILE.png is needed");
  target->path = out->second;
  // Set here so that a target used before does not keep an older scale when --scale is absent.
  target->scale = 1;
  const auto scale = parsed.options.find("--scale");
  if (scale == parsed.options.end()) return kExitOk;
  long long value = 0;
  if (!ParseCount(scale->second, 1, kMaxScale, &value)) {
    return ReportUsageError("--scale takes a whole number from 1 to 8");
  }
  target->scale = static_cast<int>(value);
  return kExitOk;
}

int WritePicture(const PictureTarget& target, const IndexedImage& image) {
  std::string error;
  // At scale 1 the image goes straight to the writer, without a scaled copy.
  const bool written = target.scale > 1 ? WritePngFile(target.path, ScaleImage(image, target.scale), &error)
                                        : WritePngFile(target.path, image, &error);
  return written ? kExitOk : ReportFailure(target.path, error);
}
