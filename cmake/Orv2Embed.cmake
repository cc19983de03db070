# Binary files compiled into the program: each becomes a generated .cpp that defines a function
# returning the bytes, declared by a header in the source tree.

# orv2_embed_file(target file namespace function): adds to `target` a source that defines
# `std::span<const std::uint8_t> namespace::function()` over the bytes of `file`.
function(orv2_embed_file target file namespace function)
  set(out "${CMAKE_BINARY_DIR}/generated/${function}.cpp")
  if(NOT EXISTS "${out}" OR "${file}" IS_NEWER_THAN "${out}")
    file(READ "${file}" hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR byte_count "${hex_length} / 2")
    # 32 bytes a line.
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
    file(WRITE "${out}"
      "// Generated from ${file} by cmake/Orv2Embed.cmake.\n"
      "#include <cstddef>\n#include <cstdint>\n#include <span>\n\n"
      "namespace ${namespace} {\nnamespace {\nconstexpr std::uint8_t kBytes[${byte_count}] = {\n${bytes}\n};\n}  // namespace\n\n"
      "std::span<const std::uint8_t> ${function}() { return {kBytes, ${byte_count}}; }\n\n}  // namespace ${namespace}\n")
  endif()
  target_sources(${target} PRIVATE "${out}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
endfunction()
