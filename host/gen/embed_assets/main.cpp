// Build-time generator: compresses page files with brotli into a constant asset table, or embeds
// one text file as read-only data.
//
//   embed_assets --function ns::name --asset /key=file [--asset ...] --output out.cpp
//   embed_assets --function ns::name --text file --output out.cpp
#include <brotli/encode.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/cpp_writer.hpp"
#include "perfect_hash/perfect_hash.hpp"
#include "shell/asset_table.hpp"

namespace {

constexpr std::uint64_t first_hash_key = 0xe207de9eb6020399ULL;

struct asset_input {
  std::string key;
  std::string file;
};

struct options {
  std::string function;
  std::vector<asset_input> assets;
  std::string text_file;
  std::string output;
};

shell::result<options> parse_options(int argc, char** argv) {
  options o;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) return shell::make_error("missing value after " + flag);
    const std::string value = argv[++i];
    if (flag == "--function") {
      o.function = value;
    } else if (flag == "--output") {
      o.output = value;
    } else if (flag == "--text") {
      o.text_file = value;
    } else if (flag == "--asset") {
      const std::size_t eq = value.find('=');
      if (eq == std::string::npos) return shell::make_error("--asset wants key=file: " + value);
      o.assets.push_back({value.substr(0, eq), value.substr(eq + 1)});
    } else {
      return shell::make_error("unknown option " + flag);
    }
  }
  if (o.function.empty() || o.output.empty())
    return shell::make_error("--function and --output are required");
  if (o.text_file.empty() == o.assets.empty())
    return shell::make_error("give either --text or at least one --asset");
  return o;
}

// Quality 11 with a 22-bit window; the size hint is left out so the window is not shrunk.
shell::result<std::string> compress(const std::string& data) {
  BrotliEncoderState* enc = BrotliEncoderCreateInstance(nullptr, nullptr, nullptr);
  if (enc == nullptr) return shell::make_error("brotli encoder unavailable");
  BrotliEncoderSetParameter(enc, BROTLI_PARAM_QUALITY, 11);
  BrotliEncoderSetParameter(enc, BROTLI_PARAM_LGWIN, 22);
  BrotliEncoderSetParameter(enc, BROTLI_PARAM_LGBLOCK, 24);
  std::string out;
  std::size_t avail_in = data.size();
  const auto* next_in = reinterpret_cast<const std::uint8_t*>(data.data());
  bool ok = true;
  while (ok) {
    std::uint8_t buffer[1 << 16];
    std::size_t avail_out = sizeof buffer;
    std::uint8_t* next_out = buffer;
    ok = BrotliEncoderCompressStream(enc, BROTLI_OPERATION_FINISH, &avail_in, &next_in, &avail_out,
                                     &next_out, nullptr) != 0;
    out.append(reinterpret_cast<const char*>(buffer), sizeof buffer - avail_out);
    if (BrotliEncoderIsFinished(enc)) break;
  }
  BrotliEncoderDestroyInstance(enc);
  if (!ok) return shell::make_error("brotli compression failed");
  return out;
}

shell::result<std::string> table_source(const options& o, const gen::qualified_name& fn) {
  std::vector<std::string> keys;
  for (const auto& a : o.assets) {
    if (shell::table_key_from_path(a.key) != a.key)
      return shell::make_error("'" + a.key + "' is not a table key (try '" +
                               shell::table_key_from_path(a.key) + "')");
    keys.push_back(a.key);
  }
  auto layout = gen::build_perfect_hash(keys, first_hash_key);
  if (!layout) return layout.error();

  std::string data;
  std::string entries;
  for (std::size_t pos = 0; pos < layout->order.size(); ++pos) {
    const asset_input& a = o.assets[layout->order[pos]];
    auto content = gen::read_file(a.file);
    if (!content) return content.error();
    auto stream = compress(*content);
    if (!stream) return stream.error();
    const std::string n = std::to_string(pos);
    data += "// " + a.key + ": " + std::to_string(content->size()) + " bytes, compressed to " +
            std::to_string(stream->size()) + "\n";
    data += "constexpr std::uint8_t value_" + n + "[] = " + gen::cpp_byte_array(*stream) + ";\n";
    entries += "    {std::string_view{" + gen::cpp_string_literal(a.key) + ", " +
               std::to_string(a.key.size()) + "}, value_" + n + "},\n";
  }
  std::string pairs;
  for (const auto& d : layout->displacements)
    pairs += "    {" + std::to_string(d.d1) + "u, " + std::to_string(d.d2) + "u},\n";

  char hash_key[32];
  std::snprintf(hash_key, sizeof hash_key, "0x%016llxULL",
                static_cast<unsigned long long>(layout->hash_key));
  std::string body = "namespace {\n\n" + data + "\nconstexpr shell::asset_entry entries[] = {\n" +
                     entries + "};\n\nconstexpr shell::displacement displacements[] = {\n" + pairs +
                     "};\n\n}  // namespace\n";
  body += gen::in_namespace(fn.space, "shell::asset_table " + fn.name +
                                          "() noexcept {\n  return {{displacements, entries, " +
                                          hash_key + "}, {}, {{}, {}, " + hash_key + "}};\n}\n");
  return "// Generated by embed_assets; do not edit.\n#include <cstdint>\n#include "
         "<string_view>\n\n"
         "#include \"shell/asset_table.hpp\"\n\n" +
         body;
}

shell::result<std::string> text_source(const options& o, const gen::qualified_name& fn) {
  auto content = gen::read_file(o.text_file);
  if (!content) return content.error();
  const std::string size = std::to_string(content->size());
  return "// Generated by embed_assets; do not edit.\n#include <cstdint>\n#include "
         "<string_view>\n\n"
         "namespace {\n\nconstexpr char text[" +
         size + " + 1] = " + gen::cpp_byte_array(*content + '\0') + ";\n\n}  // namespace\n\n" +
         gen::in_namespace(fn.space, "std::string_view " + fn.name +
                                         "() noexcept { return {text, " + size + "}; }\n");
}

}  // namespace

int main(int argc, char** argv) {
  auto o = parse_options(argc, argv);
  if (!o) {
    std::fprintf(stderr, "embed_assets: %s\n", o.error().message.c_str());
    return 2;
  }
  auto fn = gen::split_qualified_name(o->function);
  auto source = !fn                 ? shell::result<std::string>(fn.error())
                : o->assets.empty() ? text_source(*o, *fn)
                                    : table_source(*o, *fn);
  if (!source) {
    std::fprintf(stderr, "embed_assets: %s\n", source.error().message.c_str());
    return 1;
  }
  if (auto w = gen::write_file(o->output, *source); !w) {
    std::fprintf(stderr, "embed_assets: %s\n", w.error().message.c_str());
    return 1;
  }
  return 0;
}
