// svgToPng: an SVG picture rendered to PNG in this process, with librsvg and cairo.
//
// Given:    svgText  the SVG document (a map's whole text)
//           widthPx  the picture's width, pixels, 1 .. kMaxPngSide
// Returned: *png     the PNG file's bytes: 8-bit RGBA, widthPx wide and
//                    round(widthPx * height / width) high (at least 1), height / width the
//                    SVG's own aspect (its width and height, else its viewBox)
//           (value)  ok when *png holds the picture (*png is untouched otherwise)
// Statuses: kBadSize for a width, or the height it gives, outside 1 .. kMaxPngSide;
//           kBadSvg when librsvg cannot read the text or it has no size; kLibraryFailed when
//           librsvg or cairo fails to render or to encode.
// Notes:    1. The document is drawn scaled to fit the picture, as rsvg-convert --width
//              draws it; what the SVG leaves unpainted stays transparent (the maps paint
//              their own white background).
//           2. Text is set with the system's fonts through fontconfig: the maps ask for
//              DejaVu Sans (Debian fonts-dejavu-core).
//           3. The text is read with no base location, so the document cannot pull in files
//              or URLs; each call has its own handle and surface.
//           4. Calls from many threads are serialised here: the text layout beneath librsvg
//              (pango, fontconfig, harfbuzz, cairo's font caches) shares process-wide state
//              whose safety under concurrent drawing this build does not rely on.
//           Calls: rsvg_handle_new_from_data, rsvg_handle_get_intrinsic_size_in_pixels,
//           rsvg_handle_get_intrinsic_dimensions, rsvg_handle_render_document,
//           cairo_surface_write_to_png_stream.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <mutex>
#include <string>

#include "gis_internal.h"

namespace kova {

namespace {

using gisdetail::failure;

cairo_status_t appendBytes(void *closure, const unsigned char *data, unsigned int length) {
  static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string takeMessage(GError *error) {
  std::string text = error != nullptr && error->message != nullptr ? error->message : "";
  if (error != nullptr) g_error_free(error);
  for (char &c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

struct Drawing {
  RsvgHandle *handle = nullptr;
  cairo_surface_t *surface = nullptr;
  cairo_t *cr = nullptr;
  ~Drawing() {
    if (cr != nullptr) cairo_destroy(cr);
    if (surface != nullptr) cairo_surface_destroy(surface);
    if (handle != nullptr) g_object_unref(handle);
  }
};

}  // namespace

GisStatus svgToPng(const std::string &svgText, int widthPx, std::string *png) {
  if (widthPx < 1 || widthPx > kMaxPngSide) {
    return failure(GisCode::kBadSize, "PNG width " + std::to_string(widthPx) + " is not 1 .. " +
                                          std::to_string(kMaxPngSide) + " pixels");
  }
  static std::mutex drawing;
  std::lock_guard<std::mutex> one(drawing);
  Drawing d;
  GError *error = nullptr;
  d.handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8 *>(svgText.data()),
                                       svgText.size(), &error);
  if (d.handle == nullptr) {
    return failure(GisCode::kBadSvg, "PNG: the SVG cannot be read: " + takeMessage(error));
  }
  double width = 0.0, height = 0.0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(d.handle, &width, &height)) {
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength w, h;
    RsvgRectangle box;
    rsvg_handle_get_intrinsic_dimensions(d.handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox,
                                         &box);
    if (hasViewBox) {
      width = box.width;
      height = box.height;
    }
  }
  if (!(std::isfinite(width) && std::isfinite(height) && width > 0.0 && height > 0.0)) {
    return failure(GisCode::kBadSvg,
                   "PNG: the SVG has no size (give its root a width and height or a viewBox)");
  }
  const double heightPx = std::round(static_cast<double>(widthPx) * height / width);
  if (!(heightPx <= static_cast<double>(kMaxPngSide))) {
    return failure(GisCode::kBadSize, "PNG: a width of " + std::to_string(widthPx) +
                                          " pixels makes the picture more than " +
                                          std::to_string(kMaxPngSide) + " pixels high");
  }
  const int pixelsHigh = heightPx < 1.0 ? 1 : static_cast<int>(heightPx);

  d.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, widthPx, pixelsHigh);
  if (cairo_surface_status(d.surface) != CAIRO_STATUS_SUCCESS) {
    return failure(
        GisCode::kLibraryFailed,
        std::string("PNG: cairo: ") + cairo_status_to_string(cairo_surface_status(d.surface)));
  }
  d.cr = cairo_create(d.surface);
  const RsvgRectangle viewport = {0.0, 0.0, static_cast<double>(widthPx),
                                  static_cast<double>(pixelsHigh)};
  if (!rsvg_handle_render_document(d.handle, d.cr, &viewport, &error)) {
    return failure(GisCode::kLibraryFailed, "PNG: the SVG cannot be drawn: " + takeMessage(error));
  }
  cairo_surface_flush(d.surface);
  std::string bytes;
  const cairo_status_t written = cairo_surface_write_to_png_stream(d.surface, appendBytes, &bytes);
  if (written != CAIRO_STATUS_SUCCESS) {
    return failure(GisCode::kLibraryFailed,
                   std::string("PNG: cairo: ") + cairo_status_to_string(written));
  }
  *png = std::move(bytes);
  return GisStatus{};
}

}  // namespace kova
