// Drawing with cairo, PNG decoding with libpng, and the icon file layout.
#include "draw.hpp"

#include <cairo.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace gen {
namespace {

// White parts replace the background (operator SOURCE) at this alpha, so no pixel of the
// picture ever drops below it.
constexpr double white_alpha = 248.0 / 255.0;

void indigo(cairo_t* cr) { cairo_set_source_rgb(cr, 0x53 / 255.0, 0x4A / 255.0, 0xB7 / 255.0); }

void rounded_rectangle(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Drawn on a 256-unit square: an inset rounded frame, a tree of three nodes (an inverted V) and
// the shell's short name below it.
void draw_design(cairo_t* cr, int size) {
  // Maps the 256-unit design onto size pixels; at size 48, s is 0.1875, so the frame's 4-unit line
  // becomes 0.75 pixels wide.
  const double s = size / 256.0;
  cairo_scale(cr, s, s);
  indigo(cr);
  cairo_paint(cr);

  // This operator and colour stay in force for every stroke, fill and text call below.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, 1, 1, 1, white_alpha);

  cairo_set_line_width(cr, 4);
  rounded_rectangle(cr, 24, 24, 208, 208, 40);
  cairo_stroke(cr);

  const double top_x = 128, top_y = 84, low_y = 156, left_x = 76, right_x = 180;
  cairo_set_line_width(cr, 7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, left_x, low_y);
  cairo_line_to(cr, top_x, top_y);
  cairo_line_to(cr, right_x, low_y);
  cairo_stroke(cr);
  // The three radius-15 circles are separate sub-paths filled by the one cairo_fill after the
  // loop, and they cover the ends of the lines.
  for (const auto& [x, y] : {std::pair{top_x, top_y}, {left_x, low_y}, {right_x, low_y}}) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, 15, 0, 2 * M_PI);
  }
  cairo_fill(cr);

  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 30);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, "ORVANE", &ext);
  // Subtracting x_bearing centres the glyphs' inked box, not their origin, on x = 128; 216 is the
  // baseline.
  cairo_move_to(cr, 128 - ext.width / 2 - ext.x_bearing, 216);
  cairo_show_text(cr, "ORVANE");
}

// Cairo calls this once for each chunk of the encoded stream, and each chunk is appended to the
// png_bytes passed as closure.
cairo_status_t append_png(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<png_bytes*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

void put_le16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

// Writes the low 16 bits and then the high 16 bits, so bits above 32 are dropped.
void put_le32(std::vector<std::uint8_t>& out, std::size_t v) {
  put_le16(out, static_cast<unsigned>(v & 0xffff));
  put_le16(out, static_cast<unsigned>((v >> 16) & 0xffff));
}

std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) |
         (std::uint32_t{b[at + 3]} << 24);
}

// Uses libpng's simplified API: the begin call reads only the header, and setting format to RGBA
// asks finish_read for 8-bit RGBA, with stride 0 meaning packed rows.
shell::result<rgba_image> decode_png(std::span<const std::uint8_t> data) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size()))
    return shell::make_error(std::string("not a PNG: ") + image.message);
  image.format = PNG_FORMAT_RGBA;
  rgba_image out{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr))
    return shell::make_error(std::string("PNG decoding failed: ") + image.message);
  return out;
}

}  // namespace

shell::result<png_bytes> draw_icon_png(int size) {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size), cairo_surface_destroy);
  // Cairo errors stick to the context, so the single status check after drawing covers every
  // drawing call, and the unique_ptrs free both objects on each return path.
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
  draw_design(cr.get(), size);
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
    return shell::make_error(cairo_status_to_string(cairo_status(cr.get())));
  png_bytes png;
  if (cairo_surface_write_to_png_stream(surface.get(), append_png, &png) != CAIRO_STATUS_SUCCESS)
    return shell::make_error("PNG encoding failed");
  return png;
}

// Writes the 6-byte header (0, type 1, count), then one 16-byte entry per image, then the PNGs in
// the same order; sizes needs at least as many elements as images.
std::vector<std::uint8_t> make_ico(std::span<const png_bytes> images, std::span<const int> sizes) {
  std::vector<std::uint8_t> out;
  put_le16(out, 0);
  put_le16(out, 1);
  put_le16(out, static_cast<unsigned>(images.size()));
  // Image data starts after the header and directory, so with six images the first offset is 102
  // and each entry adds its PNG's length.
  std::size_t offset = 6 + 16 * images.size();
  for (std::size_t i = 0; i < images.size(); ++i) {
    // A size of 256 or more is stored as 0, which the format reads as 256.
    const auto dimension = static_cast<std::uint8_t>(sizes[i] >= 256 ? 0 : sizes[i]);
    out.push_back(dimension);
    out.push_back(dimension);
    out.push_back(0);  // no palette
    out.push_back(0);
    put_le16(out, 1);   // planes
    put_le16(out, 32);  // bits per pixel
    put_le32(out, images[i].size());
    put_le32(out, offset);
    offset += images[i].size();
  }
  for (const auto& png : images) out.insert(out.end(), png.begin(), png.end());
  return out;
}

// Picks the first entry whose width byte (0 read as 256) equals size; the height is only checked
// against the decoded PNG.
shell::result<rgba_image> decode_ico_image(std::span<const std::uint8_t> ico, std::uint32_t size) {
  if (ico.size() < 6 || ico[0] != 0 || ico[1] != 0 || ico[2] != 1 || ico[3] != 0)
    return shell::make_error("not an icon file");
  const std::size_t count = ico[4] | (std::size_t{ico[5]} << 8);
  if (ico.size() < 6 + 16 * count) return shell::make_error("icon directory cut short");
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * i;
    const std::uint32_t w = ico[entry] == 0 ? 256 : ico[entry];
    if (w != size) continue;
    const std::uint32_t length = le32(ico, entry + 8), offset = le32(ico, entry + 12);
    if (std::size_t{offset} + length > ico.size()) return shell::make_error("icon image cut short");
    auto image = decode_png(ico.subspan(offset, length));
    // A decoding error passes through unchanged, and only a decoded image is checked against size.
    if (image && (image->width != size || image->height != size))
      return shell::make_error("icon image has the wrong size");
    return image;
  }
  // Also reached when the directory holds no entries.
  return shell::make_error("no " + std::to_string(size) + "-pixel image in the icon file");
}

}  // namespace gen
