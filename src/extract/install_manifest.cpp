/*
 * Maps the installation's manifest record to and from JSON by key, using the project's record
 * reader and value types.
 */
#include "extract/install_manifest.hpp"

namespace orv2::extract {

json::JsonResult<void> read_json(const json::Node& node, VanillaManifest& out) {
  // Skip lets extra keys pass. Each required() call notes its own failure, and finish() gives the
  // result, so a missing key is reported by name.
  json::RecordReader r(node, json::UnknownKeys::Skip);
  r.required("revision", out.revision);
  r.required("sha256", out.sha256);
  r.required("importer_version", out.importer_version);
  r.required("schema", out.schema);
  return r.finish();
}

json::JsonResult<VanillaManifest> read_install_manifest(std::string_view text) {
  return json::read_document<VanillaManifest>(text);
}

json::Value write_json(const VanillaManifest& manifest) {
  json::Value v = json::Value::object();
  v["revision"] = manifest.revision;
  v["sha256"] = manifest.sha256;
  v["importer_version"] = manifest.importer_version;
  // The test expects the text in this insertion order, not sorted by key.
  v["schema"] = manifest.schema;
  return v;
}

}  // namespace orv2::extract
