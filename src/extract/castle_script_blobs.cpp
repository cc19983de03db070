/*
 * Maps each blob kind to the text written in the manifest's "kind" field; a value outside the
 * enumerators gives an empty string.
 */
#include "extract/castle_script_blobs.hpp"

namespace orv2::extract {

std::string_view blob_kind_name(BlobKind kind) {
  switch (kind) {
    case BlobKind::Code:
      return "code";
    case BlobKind::Fixed:
      return "fixed";
    case BlobKind::FfTable:
      return "ff_table";
    case BlobKind::SpriteList:
      return "sprite_list";
  }
  return "";
}

}  // namespace orv2::extract
