/*
 * Copies a rectangle of the root window into an image over an X connection of its own, scaling
 * each pixel's colour fields to 8 bits by the masks of the fetched picture.
 */
#include "screen_grab.h"

#include <wx/image.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The 8-bit value of one colour channel of a pixel, whatever the channel's mask.
unsigned char Channel(unsigned long pixel, unsigned long mask) {
  // With no bit set in the mask, the loop below would find no place to stop.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  // The channel's largest value: mask 0xF800 gives shift 11 and max 31, so a field of 31 becomes
  // 31 * 255 / 31 = 255.
  const unsigned long max = mask >> shift;
  return static_cast<unsigned char>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

bool GrabScreen(const wxRect& rect, wxImage* image) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  // X does not clip a rectangle reaching outside the root window; it raises a BadMatch error.
  XImage* shot = XGetImage(display, DefaultRootWindow(display), rect.x, rect.y,
                           static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height),
                           AllPlanes, ZPixmap);
  if (shot == nullptr) {
    XCloseDisplay(display);
    return false;
  }
  // False skips clearing the pixels, since the loops set each one.
  image->Create(rect.width, rect.height, false);
  for (int y = 0; y < rect.height; ++y) {
    for (int x = 0; x < rect.width; ++x) {
      const unsigned long pixel = XGetPixel(shot, x, y);
      image->SetRGB(x, y, Channel(pixel, shot->red_mask), Channel(pixel, shot->green_mask),
                    Channel(pixel, shot->blue_mask));
    }
  }
  XDestroyImage(shot);
  XCloseDisplay(display);
  return true;
}
