/*
 * Builds the presentation only to learn whether it fails, passing on the build's error and
 * dropping the result.
 */
#include "vivid/presentation_trial.hpp"

#include "vivid/presentation.hpp"

namespace orv2::vivid {

VividResult<void> trial_presentation_build(const Bundle& bundle, std::string_view supported_sha256) {
  auto presentation = Presentation::build(bundle, supported_sha256);
  if (!presentation) return std::unexpected(presentation.error());
  return {};
}

}  // namespace orv2::vivid
