// Content types of served assets: by file extension and by the bytes themselves.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace shell {

// By the text after the last "." (or the whole path without one), compared exactly; anything not
// in the table is "text/html".
std::string_view content_type_by_extension(std::string_view path) noexcept;

// The MIME Sniffing standard's rules for a resource of unknown type (scriptable types included):
// markup, PDF and PostScript, byte-order marks, images, audio and video, archives. Nothing when no
// signature matches.
std::optional<std::string_view> sniff_content_type(std::span<const std::uint8_t> bytes) noexcept;

// A path ending in ".svg" goes by its extension; otherwise the bytes decide unless they say
// nothing or only "text/plain".
std::string_view detect_content_type(std::span<const std::uint8_t> bytes,
                                     std::string_view path) noexcept;

}  // namespace shell
